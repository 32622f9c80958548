/*
 * Table editing for text notes: inserting a table from stored defaults, adding and deleting rows
 * and columns, moving between cells, merging and splitting cells, cell borders and whole-table
 * properties, all on a QTextCursor inside a QTextTable. Most commands first resolve the caret's
 * cells with CellsAtCursor into a CellRange (first row, row count, first column, column count) and
 * then change the table inside one edit block, so each command is one undo step. New cells get
 * their character format from NewCellFormat, built from the caret's format and a neighbouring
 * cell, and their first paragraph from the caret's block format. Around Qt's insertColumns and
 * removeRows/removeColumns, merged cells are split first and merged again where needed, so the
 * table stays consistent.
 */
#include "documents/richtext/RichTextTables.h"

#include "core/Settings.h"
#include "documents/richtext/LinkTargets.h"

#include <QSet>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace ov {

namespace {

// The horizontal alignments, without Qt's absolute flag.
constexpr Qt::Alignment kHorizontal = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify;

// The properties of a table cell's own format (QTextTableCellFormat).
bool isCellProperty(int id)
{
    // A property counts as a cell property when its id falls in the block that starts at
    // TableCellRowSpan, or when it is the background or the vertical alignment, which a cell keeps
    // in its character format.
    return (id >= QTextFormat::TableCellRowSpan && id < QTextFormat::TableCellRowSpan + 0x100)
        || id == QTextFormat::BackgroundBrush || id == QTextFormat::TextVerticalAlignment;
}

// The spans fix a cell's size in the grid, so they must never be copied from one cell to another.
bool isSpanProperty(int id)
{
    return id == QTextFormat::TableCellRowSpan || id == QTextFormat::TableCellColumnSpan;
}

// A new cell's paragraph style: the caret's, but not its list, page break
// or rule.
QTextBlockFormat newCellBlockFormat(QTextBlockFormat format)
{
    // ObjectIndex ties a paragraph to its list, so clearing it keeps the new cell out of the
    // caret's list.
    format.clearProperty(QTextFormat::ObjectIndex);
    format.clearProperty(QTextFormat::PageBreakPolicy);
    format.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    return format;
}

// Gives a fresh cell the merged character format and styles its first paragraph; the cell is
// copied because setFormat is not const.
void formatNewCell(const QTextTableCell &cell, const QTextCharFormat &charFormat,
    const QTextBlockFormat &blockFormat, const QTextCharFormat &reference)
{
    QTextTableCell target = cell;
    target.setFormat(NewCellFormat(charFormat, reference));
    QTextCursor c = cell.firstCursorPosition();
    c.setBlockFormat(newCellBlockFormat(blockFormat));
}

bool validBestWidth(int bestWidth)
{
    // Accepted encodings: 0 leaves the width open, 1..kMaxTableWidthPixels is a fixed width in
    // pixels, and -1..-100 is a percentage (-50 means 50 %).
    return (bestWidth >= 0 && bestWidth <= kMaxTableWidthPixels) || (bestWidth < 0 && bestWidth >= -100);
}

// Every distinct cell of a range, each once.
QList<QTextTableCell> cellsOf(const QTextTable &table, const CellRange &range)
{
    // cellAt returns a merged cell at every grid place it covers, so cells are told apart by their
    // first position; the list keeps reading order and skips invalid cells.
    QList<QTextTableCell> cells;
    QSet<int> seen;
    for (int r = range.firstRow; r < range.firstRow + range.rowCount; ++r) {
        for (int c = range.firstColumn; c < range.firstColumn + range.columnCount; ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.isValid() && !seen.contains(cell.firstPosition())) {
                seen.insert(cell.firstPosition());
                cells << cell;
            }
        }
    }
    return cells;
}

} // namespace

// --- inserting a table -------------------------------------------------------

QTextLength TableWidthLength(int bestWidth)
{
    // Example: 300 gives a fixed length of 300 pixels, -50 gives 50 %, -150 is cut to 100 %, and 0
    // gives a default (variable) length, which leaves the width open.
    if (bestWidth > 0)
        return QTextLength(QTextLength::FixedLength, std::min(bestWidth, kMaxTableWidthPixels));
    if (bestWidth < 0)
        return QTextLength(QTextLength::PercentageLength, std::min(-bestWidth, 100));
    return QTextLength();
}

// The inverse of TableWidthLength, rounded and clamped into the valid range. A fixed 300.4 gives
// 300, and a percentage of 0.2 rounds to 0 and is clamped to 1, giving -1, so a set width never
// reads back as "open".
int BestWidthOf(const QTextLength &width)
{
    switch (width.type()) {
    case QTextLength::FixedLength:
        return std::clamp(int(std::lround(width.rawValue())), 1, kMaxTableWidthPixels);
    case QTextLength::PercentageLength:
        return -std::clamp(int(std::lround(width.rawValue())), 1, 100);
    case QTextLength::VariableLength:
        break;
    }
    return 0;
}

bool NewTableSettingsValid(const NewTableSettings &settings)
{
    return settings.rows >= 1 && settings.rows <= kMaxNewTableRows && settings.columns >= 1
        && settings.columns <= kMaxNewTableColumns && validBestWidth(settings.bestWidth);
}

// Stored values may be out of range; they are clamped, and an invalid width falls back to 0
// (open), so the dialog always starts from valid settings.
NewTableSettings NewTableSettingsFrom(const AAA_STRUCT &settings)
{
    NewTableSettings values;
    values.rows = std::clamp(settings.newTableRows, 1, kMaxNewTableRows);
    values.columns = std::clamp(settings.newTableCols, 1, kMaxNewTableColumns);
    values.bestWidth = validBestWidth(settings.newTableBestWidth) ? settings.newTableBestWidth : 0;
    return values;
}

// Writes without checking; InsertTableWithSettings calls it only after a table was inserted from
// values that passed NewTableSettingsValid.
void StoreNewTableSettings(AAA_STRUCT &settings, const NewTableSettings &values)
{
    settings.newTableRows = values.rows;
    settings.newTableCols = values.columns;
    settings.newTableBestWidth = values.bestWidth;
}

// Returns nullptr, changing nothing, for invalid settings or a null cursor. Otherwise the
// selection is replaced by the table in one undo step and the caret ends in the first cell.
QTextTable *InsertTable(QTextCursor &cursor, const NewTableSettings &values,
    const QTextCharFormat &charFormat, const QTextBlockFormat &blockFormat)
{
    if (!NewTableSettingsValid(values) || cursor.isNull())
        return nullptr;
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    TableProperties properties = DefaultTableProperties();
    properties.bestWidth = values.bestWidth;
    QTextTableFormat format;
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    // The table starts from a solid border; ApplyTableProperties then sets width, padding, spacing
    // and colour from the defaults with the requested best width.
    QTextTable *table = cursor.insertTable(values.rows, values.columns, format);
    ApplyTableProperties(*table, properties);
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c)
            formatNewCell(table->cellAt(r, c), charFormat, blockFormat, QTextCharFormat());
    }
    cursor.endEditBlock();
    cursor.setPosition(table->cellAt(0, 0).firstPosition());
    return table;
}

// Success means the caret now stands in the inserted table and that table is not the one it stood
// in before. Only then are the values stored as the next defaults; a nested table counts, since it
// differs from the outer one.
bool InsertTableWithSettings(QTextCursor &cursor, const NewTableSettings &values, AAA_STRUCT &settings)
{
    const QTextTable *before = cursor.currentTable();
    const QTextTable *inserted = InsertTable(cursor, values, cursor.charFormat(), cursor.blockFormat());
    const QTextTable *after = cursor.currentTable();
    if (!inserted || after != inserted || after == before)
        return false;
    StoreNewTableSettings(settings, values);
    return true;
}

// --- rows, columns and cells ---------------------------------------------------

std::optional<CellRange> CellsAtCursor(const QTextCursor &cursor)
{
    // Without a multi-cell selection, the range is the caret's own cell with its spans. Example: a
    // cell merged over rows 2–3 in column 1 gives {2, 2, 1, 1}.
    const QTextTable *table = cursor.currentTable();
    if (!table)
        return std::nullopt;
    // An empty or degenerate cell selection falls through to the caret's cell.
    if (cursor.hasComplexSelection()) {
        CellRange range;
        cursor.selectedTableCells(&range.firstRow, &range.rowCount, &range.firstColumn, &range.columnCount);
        if (range.rowCount > 0 && range.columnCount > 0)
            return range;
    }
    const QTextTableCell cell = table->cellAt(cursor.position());
    if (!cell.isValid())
        return std::nullopt;
    return CellRange { cell.row(), cell.rowSpan(), cell.column(), cell.columnSpan() };
}

// Starts from the caret's format, stripped of any link as IsLinkFormat and UnlinkedFormat decide.
QTextCharFormat NewCellFormat(const QTextCharFormat &caretFormat, const QTextCharFormat &referenceCell)
{
    QTextCharFormat format = IsLinkFormat(caretFormat) ? UnlinkedFormat(caretFormat) : caretFormat;
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        // The caret may stand in another cell whose own properties (background, borders,
        // alignment) sit in the same character format; they are removed so they do not leak into
        // the new cell.
        if (isCellProperty(it.key()))
            format.clearProperty(it.key());
    }
    for (int id : { int(QTextFormat::ObjectIndex), int(QTextFormat::ObjectType), int(QTextFormat::IsAnchor),
             int(QTextFormat::AnchorHref), int(QTextFormat::AnchorName), kDetectedLinkProperty })
        format.clearProperty(id);
    // Cell properties come only from the reference, a neighbouring cell, leaving out its spans so
    // the new cell stays one grid place.
    const QMap<int, QVariant> cell = referenceCell.properties();
    for (auto it = cell.cbegin(); it != cell.cend(); ++it) {
        if (isCellProperty(it.key()) && !isSpanProperty(it.key()))
            format.setProperty(it.key(), it.value());
    }
    return format;
}

namespace {

// The cells that begin in the first column, span every column and more
// than one row, as (row, row span).
QList<std::pair<int, int>> fullWidthCells(const QTextTable &table)
{
    // Only the row where such a cell starts is recorded (cell.row() == r); the rows it covers
    // further down are skipped.
    QList<std::pair<int, int>> cells;
    for (int r = 0; r < table.rows(); ++r) {
        const QTextTableCell cell = table.cellAt(r, 0);
        if (cell.row() == r && cell.columnSpan() == table.columns() && cell.rowSpan() > 1)
            cells.append({ r, cell.rowSpan() });
    }
    return cells;
}

// QTextTable::insertColumns puts the cells of a new last column before a
// cell that covers the end of one row and the start of the next (one that
// spans every column and several rows), which breaks the table: its text
// is lost at the next save. Such cells are taken apart into one cell per
// row for the insertion and merged again after it.
void appendColumn(QTextTable &table)
{
    // Example: a 3-column table with a cell at row 1 spanning rows 1–2 and all columns. The cell
    // is split into two 1×3 rows, column 3 is appended, and rows 1–2 over columns 0–2 are merged
    // again. The new column's cells stay separate.
    const int columns = table.columns();
    const QList<std::pair<int, int>> spanning = fullWidthCells(table);
    for (const auto &[row, rowSpan] : spanning)
        table.splitCell(row, 0, 1, columns);
    table.insertColumns(columns, 1);
    for (const auto &[row, rowSpan] : spanning)
        table.mergeCells(row, 0, rowSpan, columns);
}

// QTextTable::removeRows (removeColumns) only shortens a merged cell by one
// line however many of its lines go, so a merged cell that lies wholly in
// the removed lines stays behind with its text and breaks the table. Such
// cells are split into single lines first; each of them then goes.
void splitCellsWithin(QTextTable &table, bool rows, int first, int count)
{
    // A cell is taken only at the grid place where it starts, so each cell is looked at once.
    QList<QTextTableCell> inside;
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            const int start = rows ? cell.row() : cell.column();
            const int span = rows ? cell.rowSpan() : cell.columnSpan();
            // Only cells wholly inside the removed lines and longer than one line along that axis
            // are split. Cells that reach beyond the removed lines are left for Qt to shorten.
            if (span > 1 && start >= first && start + span <= first + count)
                inside << cell;
        }
    }
    // Each cell is split along the removal axis only and keeps its span across. Example: removing
    // rows 2–3 with a 2×3 cell at row 2 leaves two 1×3 cells, one in each removed row.
    for (const QTextTableCell &cell : inside) {
        if (rows)
            table.splitCell(cell.row(), cell.column(), 1, cell.columnSpan());
        else
            table.splitCell(cell.row(), cell.column(), cell.rowSpan(), 1);
    }
}

// One new row (rows true) or column after or before the caret's cells.
bool insertLine(QTextCursor &cursor, bool rows, bool after, const QTextCharFormat &charFormat,
    const QTextBlockFormat &blockFormat)
{
    // Returns false outside a table. The new line goes before the first or after the last line of
    // the caret's range.
    const std::optional<CellRange> range = CellsAtCursor(cursor);
    if (!range)
        return false;
    QTextTable *table = cursor.currentTable();
    const int first = rows ? range->firstRow : range->firstColumn;
    const int count = rows ? range->rowCount : range->columnCount;
    const int at = after ? first + count : first;
    // beside is the existing line next to the new one, by index before the insertion. Example for
    // rows 2–3: after gives at = 4 and beside = 3; before gives at = 2 and beside = 2, the row
    // that moves down.
    const int beside = after ? at - 1 : at;
    const int across = rows ? table->columns() : table->rows();
    const auto cellAt
        = [&](int line, int i) { return rows ? table->cellAt(line, i) : table->cellAt(i, line); };
    // The neighbour formats are read before inserting, since the insertion shifts indexes and the
    // new cells then lie where `at` points.
    QList<QTextCharFormat> references;
    for (int i = 0; i < across; ++i)
        references << cellAt(beside, i).format();
    cursor.beginEditBlock();
    if (rows)
        table->insertRows(at, 1);
    else if (at == table->columns())
        appendColumn(*table);
    else
        table->insertColumns(at, 1);
    for (int i = 0; i < across; ++i) {
        const QTextTableCell cell = cellAt(at, i);
        // A merged cell across the new line just grew.
        const bool own
            = rows ? cell.row() == at && cell.column() == i : cell.row() == i && cell.column() == at;
        // references.value(i) yields an empty format if a line has fewer entries, so such a cell
        // copies no neighbour properties.
        if (own)
            formatNewCell(cell, charFormat, blockFormat, references.value(i));
    }
    cursor.endEditBlock();
    return true;
}

} // namespace

bool InsertTableRow(
    QTextCursor &cursor, bool below, const QTextCharFormat &charFormat, const QTextBlockFormat &blockFormat)
{
    return insertLine(cursor, true, below, charFormat, blockFormat);
}

bool InsertTableColumn(
    QTextCursor &cursor, bool right, const QTextCharFormat &charFormat, const QTextBlockFormat &blockFormat)
{
    return insertLine(cursor, false, right, charFormat, blockFormat);
}

// Returns false only when the caret is not in a table cell. At an edge, when no row may be added,
// it returns true and the caret stays.
bool MoveToNeighbourCell(QTextCursor &cursor, bool backward, bool mayAddRow, const QTextCharFormat &charFormat,
    const QTextBlockFormat &blockFormat)
{
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    const QTextTableCell here = table->cellAt(cursor.position());
    if (!here.isValid())
        return false;
    // Walk the grid in reading order from the caret's cell and take the
    // first position that belongs to another cell: a merged cell covers
    // several positions of the grid but is one stop.
    const int columns = table->columns();
    // Grid index in reading order. Example with 3 columns: cell (1, 2) has index 5, and moving
    // forward looks next at index 6, which is cell (2, 0).
    const int start = here.row() * columns + here.column();
    const int step = backward ? -1 : 1;
    for (int index = start + step; index >= 0 && index < table->rows() * columns; index += step) {
        const QTextTableCell cell = table->cellAt(index / columns, index % columns);
        if (!cell.isValid() || cell.firstPosition() == here.firstPosition())
            continue;
        // The caret lands at the end of the neighbouring cell's text.
        cursor.setPosition(cell.lastPosition());
        return true;
    }
    if (backward || !mayAddRow)
        return true; // at the edge of the table: stay
    // Placing the caret in its own cell drops any selection, so the row is added below that cell's
    // range. No later cell exists, so that range reaches the last row.
    cursor.setPosition(here.lastPosition());
    if (!InsertTableRow(cursor, true, charFormat, blockFormat))
        return true;
    // The caret goes to the first cell of the new last row. A failed insertion still counts as
    // handled.
    cursor.setPosition(table->cellAt(table->rows() - 1, 0).firstPosition());
    return true;
}

// Deletes every row the caret's cells touch. When that is all rows, removeRows takes the table
// itself away, which is why the table is not used after that.
bool DeleteTableRows(QTextCursor &cursor)
{
    const std::optional<CellRange> range = CellsAtCursor(cursor);
    if (!range)
        return false;
    QTextTable *table = cursor.currentTable();
    // rowCount can only reach rows() when the range covers the whole table.
    const bool whole = range->rowCount >= table->rows();
    cursor.beginEditBlock();
    if (!whole)
        splitCellsWithin(*table, true, range->firstRow, range->rowCount);
    table->removeRows(range->firstRow, range->rowCount);
    cursor.endEditBlock();
    // The caret goes on in the row that took the place of the deleted ones.
    if (!whole)
        cursor.setPosition(
            table->cellAt(std::min(range->firstRow, table->rows() - 1), range->firstColumn).firstPosition());
    return true;
}

// The column counterpart of DeleteTableRows: the same split-first removal, and the caret goes to
// the column now at the first removed place, or to the last column.
bool DeleteTableColumns(QTextCursor &cursor)
{
    const std::optional<CellRange> range = CellsAtCursor(cursor);
    if (!range)
        return false;
    QTextTable *table = cursor.currentTable();
    const bool whole = range->columnCount >= table->columns();
    cursor.beginEditBlock();
    if (!whole)
        splitCellsWithin(*table, false, range->firstColumn, range->columnCount);
    table->removeColumns(range->firstColumn, range->columnCount);
    cursor.endEditBlock();
    if (!whole)
        cursor.setPosition(table->cellAt(range->firstRow, std::min(range->firstColumn, table->columns() - 1))
                               .firstPosition());
    return true;
}

// Merging needs a multi-cell selection that covers at least two distinct cells; a selection wholly
// inside one merged cell does not count.
bool CanMergeTableCells(const QTextCursor &cursor)
{
    if (!cursor.hasComplexSelection() || !cursor.currentTable())
        return false;
    const std::optional<CellRange> range = CellsAtCursor(cursor);
    return range && cellsOf(*cursor.currentTable(), *range).size() > 1;
}

// Returns false without merging when CanMergeTableCells fails or when the merged spans do not
// match the range. On success the caret goes to the merged cell.
bool MergeTableCells(QTextCursor &cursor)
{
    if (!CanMergeTableCells(cursor))
        return false;
    const CellRange range = *CellsAtCursor(cursor);
    QTextTable *table = cursor.currentTable();
    table->mergeCells(range.firstRow, range.firstColumn, range.rowCount, range.columnCount);
    const QTextTableCell merged = table->cellAt(range.firstRow, range.firstColumn);
    // Qt refuses a range that cuts through a merged cell.
    if (merged.rowSpan() != range.rowCount || merged.columnSpan() != range.columnCount)
        return false;
    cursor.setPosition(merged.firstPosition());
    return true;
}

bool CanSplitTableCells(const QTextCursor &cursor)
{
    const std::optional<CellRange> range = CellsAtCursor(cursor);
    if (!range)
        return false;
    const QList<QTextTableCell> cells = cellsOf(*cursor.currentTable(), *range);
    return std::any_of(cells.cbegin(), cells.cend(),
        [](const QTextTableCell &cell) { return cell.rowSpan() > 1 || cell.columnSpan() > 1; });
}

// Every merged cell touched by the caret's range is split back into single cells, in one undo
// step. Their grid places are collected first, because splitting changes the cells the list refers
// to.
bool SplitTableCells(QTextCursor &cursor)
{
    if (!CanSplitTableCells(cursor))
        return false;
    QTextTable *table = cursor.currentTable();
    const QList<QTextTableCell> cells = cellsOf(*table, *CellsAtCursor(cursor));
    QList<std::pair<int, int>> merged;
    for (const QTextTableCell &cell : cells) {
        if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
            merged.append({ cell.row(), cell.column() });
    }
    cursor.beginEditBlock();
    for (const auto &[row, column] : merged)
        table->splitCell(row, column, 1, 1);
    cursor.endEditBlock();
    return true;
}

// The anchor goes to the table's first position and the caret to its last, so the whole table is
// selected.
bool SelectTable(QTextCursor &cursor)
{
    const QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    cursor.setPosition(table->firstPosition());
    cursor.setPosition(table->lastPosition(), QTextCursor::KeepAnchor);
    return true;
}

// Removing all rows takes the table out of the document as a whole.
bool DeleteTable(QTextCursor &cursor)
{
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    table->removeRows(0, table->rows());
    return true;
}

// --- cell borders --------------------------------------------------------------

namespace {

// The property ids for the width, style and brush of one side of a cell's border.
struct BorderSide
{
    int width;
    int style;
    int brush;
};

// Maps a side command to its ids; any command other than Left, Right or Top maps to the bottom
// side.
BorderSide borderSide(CellBorderCommand side)
{
    switch (side) {
    case CellBorderCommand::Left:
        return { QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
            QTextFormat::TableCellLeftBorderBrush };
    case CellBorderCommand::Right:
        return { QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
            QTextFormat::TableCellRightBorderBrush };
    case CellBorderCommand::Top:
        return { QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
            QTextFormat::TableCellTopBorderBrush };
    default:
        return { QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
            QTextFormat::TableCellBottomBorderBrush };
    }
}

constexpr CellBorderCommand kSides[] = { CellBorderCommand::Left, CellBorderCommand::Right,
    CellBorderCommand::Top, CellBorderCommand::Bottom };

// Off is written as width 0, style none and no brush rather than cleared. A cell with its own
// width no longer falls back to the table's border (see CellShowsBorder).
void setBorder(QTextTableCellFormat &format, CellBorderCommand side, bool on)
{
    const BorderSide ids = borderSide(side);
    format.setProperty(ids.width, on ? 1.0 : 0.0);
    format.setProperty(ids.style, int(on ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None));
    format.setProperty(ids.brush, on ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
}

} // namespace

// The cell's own width property wins when present. Otherwise the cell shows the table's grid
// border whenever that border has width, a style and a brush.
bool CellShowsBorder(const QTextTable &table, const QTextTableCell &cell, CellBorderCommand side)
{
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    const BorderSide ids = borderSide(side);
    if (format.hasProperty(ids.width)) {
        return format.doubleProperty(ids.width) > 0
            && format.intProperty(ids.style) != QTextFrameFormat::BorderStyle_None;
    }
    const QTextTableFormat grid = table.format();
    return grid.border() > 0 && grid.borderStyle() != QTextFrameFormat::BorderStyle_None
        && grid.borderBrush().style() != Qt::NoBrush;
}

// Returns false outside a cell. The range is the selected cells, or the caret's cell with its
// spans.
bool ApplyCellBorders(const QTextCursor &cursor, CellBorderCommand command)
{
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    int firstRow = 0;
    int rows = 0;
    int firstColumn = 0;
    int columns = 0;
    if (cursor.hasComplexSelection()) {
        cursor.selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
    } else {
        const QTextTableCell cell = table->cellAt(cursor);
        if (!cell.isValid())
            return false;
        firstRow = cell.row();
        rows = cell.rowSpan();
        firstColumn = cell.column();
        columns = cell.columnSpan();
    }
    const int lastRow = firstRow + rows - 1;
    const int lastColumn = firstColumn + columns - 1;
    bool toggleOn = false;
    // A side command toggles against the state of the caret's cell, and that one result is applied
    // to every cell, so a mixed selection ends up uniform.
    if (command == CellBorderCommand::Left || command == CellBorderCommand::Right
        || command == CellBorderCommand::Top || command == CellBorderCommand::Bottom)
        toggleOn = !CellShowsBorder(*table, table->cellAt(cursor), command);

    // A copy of the cursor opens the edit block, because the cursor passed in is const.
    QTextCursor edit(cursor);
    edit.beginEditBlock();
    QSet<int> done; // a merged cell covers several grid places
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            if (!cell.isValid() || done.contains(cell.firstPosition()))
                continue;
            done.insert(cell.firstPosition());
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            switch (command) {
            case CellBorderCommand::None:
            case CellBorderCommand::All:
                for (CellBorderCommand side : kSides)
                    setBorder(format, side, command == CellBorderCommand::All);
                break;
            // Frame turns on only the outer sides of the range and leaves inner sides as they are.
            // ">=" counts a cell that reaches past the last row or column as outer, so it gets its
            // right or bottom side.
            case CellBorderCommand::Frame:
                if (cell.column() == firstColumn)
                    setBorder(format, CellBorderCommand::Left, true);
                if (cell.column() + cell.columnSpan() - 1 >= lastColumn)
                    setBorder(format, CellBorderCommand::Right, true);
                if (cell.row() == firstRow)
                    setBorder(format, CellBorderCommand::Top, true);
                if (cell.row() + cell.rowSpan() - 1 >= lastRow)
                    setBorder(format, CellBorderCommand::Bottom, true);
                break;
            default:
                setBorder(format, command, toggleOn);
                break;
            }
            cell.setFormat(format);
        }
    }
    edit.endEditBlock();
    return true;
}

// --- properties ----------------------------------------------------------------

TableProperties DefaultTableProperties()
{
    // The defaults differ from a plain TableProperties only in the border colour.
    TableProperties p;
    p.borderColor = kDefaultTableBorderColor;
    return p;
}

bool TablePropertiesValid(const TableProperties &p)
{
    // Only left, centre or right is accepted; justify or a mix of flags fails.
    const Qt::Alignment horizontal = p.alignment & kHorizontal;
    return p.borderWidth >= 0 && p.borderWidth <= kMaxTableBorder && p.cellPadding >= 0
        && p.cellPadding <= kMaxCellPadding && p.cellSpacing >= 0 && p.cellSpacing <= kMaxCellSpacing
        && validBestWidth(p.bestWidth)
        && (horizontal == Qt::AlignLeft || horizontal == Qt::AlignHCenter || horizontal == Qt::AlignRight);
}

TableProperties TablePropertiesOf(const QTextTable &table)
{
    // A colour reads as invalid when the property is missing or has no brush, matching how
    // ApplyTableProperties clears it. Any alignment other than centre or right reads as left.
    const QTextTableFormat format = table.format();
    TableProperties p;
    p.borderWidth = format.border();
    p.borderColor
        = format.hasProperty(QTextFormat::FrameBorderBrush) && format.borderBrush().style() != Qt::NoBrush
        ? format.borderBrush().color()
        : QColor();
    p.cellPadding = format.cellPadding();
    p.cellSpacing = format.cellSpacing();
    p.bestWidth = BestWidthOf(format.width());
    p.background
        = format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush
        ? format.background().color()
        : QColor();
    const Qt::Alignment horizontal = format.alignment() & kHorizontal;
    p.alignment = horizontal == Qt::AlignHCenter || horizontal == Qt::AlignRight ? horizontal : Qt::AlignLeft;
    return p;
}

void ApplyTableProperties(QTextTable &table, const TableProperties &p)
{
    // Starts from the table's current format, so properties not handled here, such as the border
    // style, stay. An invalid colour removes the property instead of setting one.
    QTextTableFormat format = table.format();
    format.setBorder(p.borderWidth);
    if (p.borderColor.isValid())
        format.setBorderBrush(p.borderColor);
    else
        format.clearProperty(QTextFormat::FrameBorderBrush);
    format.setCellPadding(p.cellPadding);
    format.setCellSpacing(p.cellSpacing);
    format.setWidth(TableWidthLength(p.bestWidth));
    if (p.background.isValid())
        format.setBackground(p.background);
    else
        format.clearBackground();
    // Only the horizontal alignment bits are kept.
    format.setAlignment(p.alignment & kHorizontal);
    table.setFormat(format);
}

} // namespace ov
