// Loading RTF: the parser reads the bytes into paragraphs and tables
// (RtfParser.cpp), and this builds the document from them. A table's column
// grid is made here from the cell boundaries of all its rows, so that rows
// with merged or differently sized cells line up.

#include "documents/rtf/Rtf.h"
#include "documents/rtf/RtfParser.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <set>

namespace ov {

namespace {

using namespace ov::rtf;

constexpr int kMaxDepth = 32; // tables inside tables
constexpr int kMaxColumns = 1000;
constexpr qint64 kMaxCells = 200000; // all tables of a document together
constexpr int kBoundaryTolerance = 10; // twips; boundaries closer than this are one

// One cell of the grid: where it stands, how far it reaches, what it holds.
struct Placed
{
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    const CellDef *def = nullptr;
    std::vector<const Cell *> cells; // its own and those merged into it
};

struct Grid
{
    int rows = 0, columns = 0;
    std::vector<Placed> cells;
    std::vector<int> boundaries; // twips, columns + 1 of them when known
    bool fromBoundaries = false;
    // For each column the definition of the first cell exactly as wide
    // (before merging: cells merged across keep a definition each).
    std::vector<const CellDef *> columnDefs;
};

int NearestIndex(const std::vector<int> &sorted, int value)
{
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), value);
    if (it == sorted.end())
        return int(sorted.size()) - 1;
    if (it == sorted.begin())
        return 0;
    const auto before = it - 1;
    return int((value - *before <= *it - value ? before : it) - sorted.begin());
}

Grid LayOut(const Table &table)
{
    Grid grid;
    grid.rows = int(table.rows.size());

    // The left and right edge of every cell of every row.
    std::vector<std::vector<std::pair<int, int>>> edges(table.rows.size());
    std::set<int> all;
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const Row &row = table.rows[r];
        int left = row.def.left;
        for (size_t c = 0; c < row.cells.size(); ++c) {
            int right = c < row.def.cells.size() ? row.def.cells[c].right : left + 1440;
            right = std::max(right, left + 1);
            edges[r].emplace_back(left, right);
            all.insert(left);
            all.insert(right);
            left = right;
        }
    }
    std::vector<int> boundaries;
    for (const int b : all) {
        if (boundaries.empty() || b - boundaries.back() >= kBoundaryTolerance)
            boundaries.push_back(b);
    }

    // Columns by boundaries; when that gives absurd results, one column a cell.
    std::vector<std::vector<std::pair<int, int>>> spans(table.rows.size());
    bool useBoundaries = boundaries.size() >= 2 && int(boundaries.size()) - 1 <= kMaxColumns;
    for (size_t r = 0; r < table.rows.size() && useBoundaries; ++r) {
        int previousEnd = 0;
        for (const auto &[left, right] : edges[r]) {
            const int start = std::max(NearestIndex(boundaries, left), previousEnd);
            const int end = std::max(NearestIndex(boundaries, right), start + 1);
            spans[r].emplace_back(start, end);
            previousEnd = end;
        }
        if (previousEnd > kMaxColumns)
            useBoundaries = false;
    }
    if (!useBoundaries) {
        for (size_t r = 0; r < table.rows.size(); ++r) {
            spans[r].clear();
            for (size_t c = 0; c < table.rows[r].cells.size(); ++c)
                spans[r].emplace_back(int(c), int(c) + 1);
        }
    } else {
        grid.boundaries = boundaries;
        grid.fromBoundaries = true;
    }
    for (const auto &row : spans) {
        if (!row.empty())
            grid.columns = std::max(grid.columns, row.back().second);
    }
    grid.columns = std::max(grid.columns, 1);
    grid.columnDefs.assign(size_t(grid.columns), nullptr);
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const Row &row = table.rows[r];
        for (size_t c = 0; c < row.cells.size() && c < row.def.cells.size(); ++c) {
            const auto [start, end] = spans[r][c];
            if (end == start + 1 && !grid.columnDefs[size_t(start)])
                grid.columnDefs[size_t(start)] = &row.def.cells[c];
        }
    }

    // Cells, with horizontal merges joined in each row, then vertical merges
    // joined with the cell above when it covers the same columns.
    std::vector<int> above(size_t(grid.columns), -1); // the cell covering each column of the row above
    static const CellDef kNoDef;
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const Row &row = table.rows[r];
        std::vector<int> here(size_t(grid.columns), -1);
        std::vector<size_t> rowCells; // indexes into grid.cells made in this row
        int lastAnchor = -1;
        for (size_t c = 0; c < row.cells.size(); ++c) {
            const CellDef &def = c < row.def.cells.size() ? row.def.cells[c] : kNoDef;
            const auto [start, end] = spans[r][c];
            if (def.mergePrevious && !def.mergeFirst && lastAnchor >= 0) {
                Placed &anchor = grid.cells[size_t(lastAnchor)];
                anchor.columnSpan = end - anchor.column;
                anchor.cells.push_back(&row.cells[c]);
                continue;
            }
            Placed p;
            p.row = int(r);
            p.column = start;
            p.columnSpan = end - start;
            p.def = &def;
            p.cells.push_back(&row.cells[c]);
            grid.cells.push_back(p);
            lastAnchor = int(grid.cells.size()) - 1;
            rowCells.push_back(grid.cells.size() - 1);
            if (def.vmergePrevious && !def.vmergeFirst)
                grid.cells.back().rowSpan = 0; // marks "joins the cell above" until checked
        }
        for (const size_t i : rowCells) {
            Placed &p = grid.cells[i];
            const bool joins = p.rowSpan == 0;
            p.rowSpan = 1;
            int target = joins ? above[size_t(p.column)] : -1;
            if (target >= 0) {
                Placed &a = grid.cells[size_t(target)];
                if (a.column == p.column && a.columnSpan == p.columnSpan && a.row + a.rowSpan == int(r)) {
                    a.rowSpan += 1;
                    for (const Cell *cell : p.cells)
                        a.cells.push_back(cell);
                    p.columnSpan = 0; // merged away
                } else {
                    target = -1;
                }
            }
            const int owner = target >= 0 ? target : int(i);
            const Placed &o = grid.cells[size_t(owner)];
            for (int x = o.column; x < o.column + o.columnSpan && x < grid.columns; ++x)
                here[size_t(x)] = owner;
        }
        above = std::move(here);
    }
    grid.cells.erase(std::remove_if(grid.cells.begin(), grid.cells.end(),
                         [](const Placed &p) { return p.columnSpan == 0; }),
        grid.cells.end());
    return grid;
}

bool HasText(const std::vector<Item> &items)
{
    for (const Item &item : items) {
        if (item.table || !item.paragraph.runs.empty())
            return true;
    }
    return false;
}

class Builder
{
public:
    Builder(QTextDocument &doc, const Content &content)
        : m_doc(doc)
        , m_content(content)
    { }

    void build()
    {
        m_doc.clear();
        if (m_content.defaultFamily || m_content.defaultPointSize) {
            QFont font = m_doc.defaultFont();
            if (m_content.defaultFamily)
                font.setFamily(*m_content.defaultFamily);
            if (m_content.defaultPointSize)
                font.setPointSizeF(*m_content.defaultPointSize);
            m_doc.setDefaultFont(font);
        }
        if (m_content.title)
            m_doc.setMetaInformation(QTextDocument::DocumentTitle, *m_content.title);
        for (auto it = m_content.images.cbegin(); it != m_content.images.cend(); ++it)
            m_doc.addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
        m_lists.assign(size_t(m_content.lists.size()), nullptr);
        QTextCursor cursor(&m_doc);
        cursor.beginEditBlock();
        bool fresh = true;
        bool first = true;
        buildItems(cursor, m_content.body, 0, false, fresh, first);
        cursor.endEditBlock();
    }

private:
    // Writes items at the cursor. fresh: the cursor's block is empty and not
    // yet used; first: it is the first block of its container (in a cell,
    // that block's character format is the cell's format).
    void buildItems(
        QTextCursor &cursor, const std::vector<Item> &items, int depth, bool inCell, bool &fresh, bool &first)
    {
        for (const Item &item : items) {
            if (item.table) {
                buildTable(cursor, *item.table, depth, inCell, fresh, first);
                continue;
            }
            const Paragraph &p = item.paragraph;
            QTextBlockFormat bf = p.block;
            if (p.list >= 0 && bf.hasProperty(QTextFormat::BlockLeftMargin))
                bf.setLeftMargin(bf.leftMargin() - p.listIndent * m_doc.indentWidth());
            if (fresh) {
                cursor.setBlockFormat(bf);
                if (!(inCell && first))
                    cursor.setBlockCharFormat(p.mark);
            } else {
                cursor.insertBlock(bf, p.mark);
            }
            if (p.list >= 0 && size_t(p.list) < m_lists.size()) {
                QTextList *&list = m_lists[size_t(p.list)];
                if (list)
                    list->add(cursor.block());
                else
                    list = cursor.createList(m_content.lists[p.list]);
            }
            for (const Run &run : p.runs)
                cursor.insertText(run.text, run.format);
            fresh = false;
            first = false;
        }
    }

    void buildTable(QTextCursor &cursor, const Table &table, int depth, bool inCell, bool &fresh, bool &first)
    {
        Grid grid = LayOut(table);
        const qint64 cells = qint64(grid.rows) * grid.columns;
        if (depth >= kMaxDepth || m_cells + cells > kMaxCells || grid.rows == 0) {
            // Too deep or too many cells: the content is kept as paragraphs.
            for (const Row &row : table.rows) {
                for (const Cell &cell : row.cells)
                    buildItems(cursor, cell.items, depth, inCell, fresh, first);
            }
            return;
        }
        m_cells += cells;
        QTextTable *t = cursor.insertTable(grid.rows, grid.columns, tableFormat(table, grid));
        for (const Placed &p : grid.cells) {
            if (p.rowSpan > 1 || p.columnSpan > 1)
                t->mergeCells(p.row, p.column, p.rowSpan, p.columnSpan);
        }
        for (const Placed &p : grid.cells) {
            QTextTableCell cell = t->cellAt(p.row, p.column);
            if (!cell.isValid() || cell.row() != p.row || cell.column() != p.column)
                continue;
            QTextCursor inner = cell.firstCursorPosition();
            bool cellFresh = true;
            bool cellFirst = true;
            for (size_t i = 0; i < p.cells.size(); ++i) {
                // Cells merged into this one rarely hold anything; what they
                // hold is kept after the cell's own content.
                if (i == 0 || HasText(p.cells[i]->items))
                    buildItems(inner, p.cells[i]->items, depth + 1, true, cellFresh, cellFirst);
            }
            // The cell's format is also the character format of its first
            // paragraph mark, which the cell's first paragraph gives.
            const std::vector<Item> &own = p.cells.front()->items;
            QTextCharFormat format
                = !own.empty() && !own.front().table ? own.front().paragraph.mark : QTextCharFormat();
            format.merge(cellFormat(p.def));
            if (cell.rowSpan() > 1)
                format.setTableCellRowSpan(cell.rowSpan());
            if (cell.columnSpan() > 1)
                format.setTableCellColumnSpan(cell.columnSpan());
            cell.firstCursorPosition().setBlockCharFormat(format);
        }
        cursor.setPosition(t->lastPosition() + 1);
        fresh = true;
        first = false;
    }

    static QTextCharFormat cellFormat(const CellDef *def)
    {
        QTextTableCellFormat f;
        if (!def)
            return f;
        if (def->background)
            f.setBackground(*def->background);
        if (def->verticalAlignment)
            f.setVerticalAlignment(QTextCharFormat::VerticalAlignment(*def->verticalAlignment));
        if (def->padding[0])
            f.setLeftPadding(TwipsToUnits(*def->padding[0]));
        if (def->padding[1])
            f.setTopPadding(TwipsToUnits(*def->padding[1]));
        if (def->padding[2])
            f.setRightPadding(TwipsToUnits(*def->padding[2]));
        if (def->padding[3])
            f.setBottomPadding(TwipsToUnits(*def->padding[3]));
        return f;
    }

    static QTextTableFormat tableFormat(const Table &table, const Grid &grid)
    {
        const RowDef &def = table.rows.front().def;
        QTextTableFormat f;
        // Borders: the row's, else the first cell's; none when neither has one.
        std::optional<int> border = def.borderWidth;
        if (def.borderStyle && !def.borderWidth)
            border = int(kTwipsPerUnit);
        if (!border && !def.cells.empty())
            border = def.cells.front().borderWidth;
        if (def.borderStyle == QTextFrameFormat::BorderStyle_None)
            border = 0;
        f.setBorder(TwipsToUnits(border.value_or(0)));
        if (def.borderStyle && *def.borderStyle != QTextFrameFormat::BorderStyle_None)
            f.setBorderStyle(QTextFrameFormat::BorderStyle(*def.borderStyle));
        if (def.borderColor)
            f.setBorderBrush(*def.borderColor);
        if (def.padding)
            f.setCellPadding(TwipsToUnits(*def.padding));
        f.setCellSpacing(TwipsToUnits(def.spacing.value_or(0)));
        if (def.alignment)
            f.setAlignment(Qt::Alignment(*def.alignment));
        if (def.background)
            f.setBackground(*def.background);
        if (def.widthType == 2 && def.width > 0)
            f.setWidth(QTextLength(QTextLength::PercentageLength, def.width / 50.0));
        else if (def.widthType == 3 && def.width > 0)
            f.setWidth(QTextLength(QTextLength::FixedLength, TwipsToUnits(def.width)));
        int headers = 0;
        while (headers < int(table.rows.size()) && table.rows[size_t(headers)].def.header)
            ++headers;
        if (headers > 0)
            f.setHeaderRowCount(headers);

        // Column widths, from the first cell of one column in each column.
        QList<QTextLength> widths(grid.columns, QTextLength(QTextLength::VariableLength, 0));
        bool any = false;
        for (int column = 0; column < grid.columns; ++column) {
            const CellDef *c = grid.columnDefs[size_t(column)];
            if (!c)
                continue;
            if (c->widthType == 3 && c->width > 0) {
                widths[column] = QTextLength(QTextLength::FixedLength, TwipsToUnits(c->width));
                any = true;
            } else if (c->widthType == 2 && c->width > 0) {
                widths[column] = QTextLength(QTextLength::PercentageLength, c->width / 50.0);
                any = true;
            } else if (c->widthType == 0 && grid.fromBoundaries
                && size_t(column) + 1 < grid.boundaries.size()) {
                // No preferred width: the cell's extent is its width.
                const int w = grid.boundaries[size_t(column) + 1] - grid.boundaries[size_t(column)];
                widths[column] = QTextLength(QTextLength::FixedLength, TwipsToUnits(w));
                any = true;
            }
        }
        if (any)
            f.setColumnWidthConstraints(widths);
        return f;
    }

    QTextDocument &m_doc;
    const Content &m_content;
    std::vector<QTextList *> m_lists;
    qint64 m_cells = 0;
};

} // namespace

bool LooksLikeRtf(QByteArrayView bytes)
{
    return bytes.size() >= 5 && bytes.first(5).compare("{\\rtf", Qt::CaseInsensitive) == 0;
}

RtfLoadResult LoadRtf(QByteArrayView bytes, QTextDocument &doc)
{
    RtfLoadResult result;
    if (!LooksLikeRtf(bytes)) {
        result.reason = QStringLiteral("not RTF (it does not begin with {\\rtf)");
        return result;
    }
    Content content;
    const ParseOutcome outcome = Parse(bytes, content);

    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    Builder(doc, content).build();
    doc.setUndoRedoEnabled(undo);
    doc.setModified(false);
    result.ok = true;
    result.damaged = outcome.damaged;
    result.damage = outcome.damage;
    return result;
}

} // namespace ov
