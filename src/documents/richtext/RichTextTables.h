#pragma once

// Tables of text notes: inserting a table with the start values of the
// settings, inserting and deleting rows and columns, merging and splitting
// cells, selecting and deleting a table, and the table's properties. They
// work on a QTextCursor and its document; the editor widget calls them.

#include <QColor>
#include <QTextCharFormat>
#include <QTextLength>
#include <optional>

class QTextBlockFormat;
class QTextCursor;
class QTextTable;
class QTextTableCell;

namespace ov {

struct AAA_STRUCT;

// --- inserting a table -------------------------------------------------------

// The width of a table as the settings keep it ("NewTableBestWidth"): 0 is
// automatic (as wide as the content needs), a positive value a fixed width
// in pixels, a negative value a share of the text width in percent (-100
// the full width).
inline constexpr int kMaxTableWidthPixels = 10000;
QTextLength TableWidthLength(int bestWidth);
int BestWidthOf(const QTextLength &width);

inline constexpr int kMaxNewTableRows = 1000;
inline constexpr int kMaxNewTableColumns = 64;

// The insert-table dialog's three values.
struct NewTableSettings
{
    int rows = 2;
    int columns = 2;
    int bestWidth = 0;
    bool operator==(const NewTableSettings &) const = default;
};

// Rows 1 to kMaxNewTableRows, columns 1 to kMaxNewTableColumns, a width of
// 1 to kMaxTableWidthPixels pixels or 1 to 100 percent, or 0.
bool NewTableSettingsValid(const NewTableSettings &settings);
// The dialog's start values: the settings, each held to its range.
NewTableSettings NewTableSettingsFrom(const AAA_STRUCT &settings);
void StoreNewTableSettings(AAA_STRUCT &settings, const NewTableSettings &values);

// Inserts a table at the cursor (replacing a selection). Every cell gets
// charFormat as its text style and blockFormat as its paragraph style; the
// caret goes into the first cell. Null when the values are not valid.
QTextTable *InsertTable(QTextCursor &cursor, const NewTableSettings &values,
    const QTextCharFormat &charFormat, const QTextBlockFormat &blockFormat);
// Inserts with the caret's own text and paragraph style and, only when a
// new table really stands at the caret afterwards, stores the values back
// into the settings. True when a table was inserted.
bool InsertTableWithSettings(QTextCursor &cursor, const NewTableSettings &values, AAA_STRUCT &settings);

// --- rows, columns and cells ---------------------------------------------------

// The cells a cursor covers in its table: the selected cells, or the cell
// of the caret (all of a merged cell).
struct CellRange
{
    int firstRow = 0;
    int rowCount = 0;
    int firstColumn = 0;
    int columnCount = 0;
};
std::optional<CellRange> CellsAtCursor(const QTextCursor &cursor);

// The text style a new cell gets: the caret's format without links and
// bookmarks; the cell's own properties (padding, borders, background)
// come from the reference cell.
QTextCharFormat NewCellFormat(const QTextCharFormat &caretFormat, const QTextCharFormat &referenceCell);

// Inserts one row above the caret's cells (below them with `below`), or one
// column to their left (right). The new cells are empty and get the given
// text and paragraph style; their cell properties are those of the
// neighbouring cell they were inserted beside. False outside a table.
bool InsertTableRow(
    QTextCursor &cursor, bool below, const QTextCharFormat &charFormat, const QTextBlockFormat &blockFormat);
bool InsertTableColumn(
    QTextCursor &cursor, bool right, const QTextCharFormat &charFormat, const QTextBlockFormat &blockFormat);
// Deletes the rows (columns) of the caret's cells; deleting all of them
// deletes the table. False outside a table.
bool DeleteTableRows(QTextCursor &cursor);
bool DeleteTableColumns(QTextCursor &cursor);

// Merging needs a selection of more than one cell; the text of the cells
// is kept in the merged cell.
bool CanMergeTableCells(const QTextCursor &cursor);
bool MergeTableCells(QTextCursor &cursor);
// Splitting takes merged cells among the caret's cells apart again into
// single cells (the text stays in the first of them). Cells that were never
// merged cannot be split: use insert row or column for more cells.
bool CanSplitTableCells(const QTextCursor &cursor);
bool SplitTableCells(QTextCursor &cursor);

// Tab and Shift+Tab inside a table: the caret goes to the end of the text of
// the next (previous) cell, row by row, over merged cells as one. Tab in the
// last cell first adds a row below, whose cells get the given styles, unless
// `mayAddRow` is off; Shift+Tab in the first cell stays. False outside a
// table (the key then means what it means elsewhere).
bool MoveToNeighbourCell(QTextCursor &cursor, bool backward, bool mayAddRow, const QTextCharFormat &charFormat,
    const QTextBlockFormat &blockFormat);

// Selects every cell of the caret's table.
bool SelectTable(QTextCursor &cursor);
// Deletes the caret's table with its content; the caret stands where it was.
bool DeleteTable(QTextCursor &cursor);

// --- cell borders --------------------------------------------------------------

// The cell-border commands over the selected cells (the caret's cell when no
// cells are selected):
// Left, Right, Top, Bottom: toggle that side on every cell; when the caret's
//   cell shows no such border all get it (1 px, black), else all lose it;
// All: four borders on every cell; None: no border on any cell;
// Frame: a 1 px black frame around the selected block.
// A cell without a border of its own shows the table's grid. False outside
// a table.
enum class CellBorderCommand { Left, Right, Top, Bottom, None, All, Frame };
bool ApplyCellBorders(const QTextCursor &cursor, CellBorderCommand command);
// Whether the cell shows a border on that side (Left, Right, Top or Bottom):
// its own border, else the table's grid.
bool CellShowsBorder(const QTextTable &table, const QTextTableCell &cell, CellBorderCommand side);

// --- properties ----------------------------------------------------------------

inline constexpr double kMaxTableBorder = 20;
inline constexpr double kMaxCellPadding = 100;
inline constexpr double kMaxCellSpacing = 100;

// The border colour a new table gets and the table dialog offers.
inline const QColor kDefaultTableBorderColor{Qt::darkGray};

struct TableProperties
{
    double borderWidth = 1;
    QColor borderColor; // invalid: the text colour
    double cellPadding = 3;
    double cellSpacing = 0;
    int bestWidth = 0; // as NewTableBestWidth
    QColor background; // invalid: none
    Qt::Alignment alignment = Qt::AlignLeft;
    bool operator==(const TableProperties &) const = default;
};

// What a new table looks like: a 1 px grid in kDefaultTableBorderColor (a
// table without a border brush is drawn without lines).
TableProperties DefaultTableProperties();
// Border 0 to kMaxTableBorder, padding and spacing 0 to their maximum, a
// width as NewTableSettingsValid and left, centre or right alignment.
bool TablePropertiesValid(const TableProperties &properties);
TableProperties TablePropertiesOf(const QTextTable &table);
// Applies the properties to the table; everything else of its format (the
// column widths, header rows) stays.
void ApplyTableProperties(QTextTable &table, const TableProperties &properties);

} // namespace ov
