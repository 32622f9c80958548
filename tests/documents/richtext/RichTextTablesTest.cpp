/*
 * Tests the rich-text table helpers against a live QTextDocument: inserting tables from settings,
 * adding and deleting rows and columns, merging and splitting cells, table and cell-border
 * properties, and Tab moves between cells. Most tests use the fixture, whose makeTable fills m_doc
 * with a numbered grid. Each cell's text names its original row and column, so later checks can
 * see where cells moved. Results are read back through Qt's table API and, for persistence,
 * through RVF and RTF save-and-load round trips. Case arrays under SCOPED_TRACE drive the
 * merged-cell and border-command checks, each case on a freshly built table.
 */
#include "documents/richtext/RichTextTables.h"

#include "support/DocumentCompare.h"
#include "core/Settings.h"
#include "documents/richtext/LinkTargets.h"
#include "documents/rtf/Rtf.h"
#include "documents/rvf/Rvf.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>

using namespace ov;

namespace {

QTextTable *firstTable(const QTextDocument &doc)
{
    // Only the root frame's direct children are searched, and only the first one counts; no
    // frames, or a first frame that is not a table, gives nullptr.
    const QList<QTextFrame *> frames = doc.rootFrame()->childFrames();
    return frames.isEmpty() ? nullptr : qobject_cast<QTextTable *>(frames.first());
}

// Fixture owning the document every TEST_F works in, with helpers to build a numbered table, place
// cursors in cells and read cell text back.
class RichTextTablesTest : public ::testing::Test
{
protected:
    // A 3 x 3 table after a paragraph "before", each cell holding "rc".
    QTextTable *makeTable(int rows = 3, int columns = 3)
    {
        // Cell texts such as "12" (row 1, column 2) let later checks trace where each original
        // cell ended up after rows or columns move.
        QTextCursor c(&m_doc);
        c.insertText(QStringLiteral("before"));
        c.insertBlock();
        // A best width of 0 gives a variable-width table, and default caret formats mean the cells
        // hold only the numbered text.
        QTextTable *table = InsertTable(c, { rows, columns, 0 }, QTextCharFormat(), QTextBlockFormat());
        for (int r = 0; r < rows; ++r) {
            for (int col = 0; col < columns; ++col)
                table->cellAt(r, col).firstCursorPosition().insertText(
                    QStringLiteral("%1%2").arg(r).arg(col));
        }
        // The pointer belongs to m_doc and is usable only until the document is cleared or the
        // table deleted.
        return table;
    }

    QTextCursor inCell(QTextTable *table, int row, int column)
    {
        // lastCursorPosition puts the caret after the cell's text.
        return table->cellAt(row, column).lastCursorPosition();
    }

    QTextCursor cellSelection(QTextTable *table, int row1, int col1, int row2, int col2)
    {
        QTextCursor c = table->cellAt(row1, col1).firstCursorPosition();
        // The anchor stays at the first corner and the position moves to the second, so the
        // caret's cell, which toggle commands follow, is (row2, col2); equal corners select
        // nothing.
        c.setPosition(table->cellAt(row2, col2).firstPosition(), QTextCursor::KeepAnchor);
        return c;
    }

    static QString cellText(QTextTable *table, int row, int column)
    {
        QTextCursor c = table->cellAt(row, column).firstCursorPosition();
        // A cell with several paragraphs comes back with U+2029 separators from selectedText.
        c.setPosition(table->cellAt(row, column).lastPosition(), QTextCursor::KeepAnchor);
        return c.selectedText();
    }

    // The caret's text style: bold red Courier, and a paragraph indented.
    static QTextCharFormat caretText()
    {
        // expectNewCell checks each attribute set here, so a change to this style must be matched
        // there.
        QTextCharFormat f;
        f.setFontFamilies(QStringList { QStringLiteral("Courier New") });
        f.setFontWeight(QFont::Bold);
        f.setForeground(QColor(255, 0, 0));
        return f;
    }
    static QTextBlockFormat caretParagraph()
    {
        QTextBlockFormat f;
        f.setAlignment(Qt::AlignHCenter);
        f.setLeftMargin(12);
        return f;
    }

    static void expectNewCell(const QTextTableCell &cell)
    {
        const QTextCursor c = cell.firstCursorPosition();
        // Equal first and last positions mean the cell holds no characters; the format checks then
        // read what the empty cell's caret would type with.
        EXPECT_EQ(cell.firstPosition(), cell.lastPosition()) << "new cells are empty";
        EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
        EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 0, 0));
        EXPECT_EQ(
            c.charFormat().fontFamilies().toStringList(), QStringList { QStringLiteral("Courier New") });
        EXPECT_EQ(c.blockFormat().alignment(), Qt::AlignHCenter);
        EXPECT_EQ(c.blockFormat().leftMargin(), 12);
    }

    QTextDocument m_doc;
};

} // namespace

TEST_F(RichTextTablesTest, insertTableGivesEveryCellTheCaretStyleAndTheCaretGoesIn)
{
    QTextCursor c(&m_doc);
    c.insertText(QStringLiteral("ab"));
    c.setPosition(1);
    // Inserting at position 1 puts the table between "a" and "b"; a best width of -50 is read as
    // 50 percent.
    QTextTable *table = InsertTable(c, { 2, 3, -50 }, caretText(), caretParagraph());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_EQ(c.currentTable(), table);
    EXPECT_EQ(table->cellAt(c.position()).row(), 0);
    EXPECT_EQ(table->format().width(), QTextLength(QTextLength::PercentageLength, 50));
    for (int r = 0; r < 2; ++r) {
        for (int col = 0; col < 3; ++col)
            expectNewCell(table->cellAt(r, col));
    }
    // Stripping separators leaves "ab": the table added no characters and the split lost none,
    // since every cell is empty.
    EXPECT_EQ(m_doc.toPlainText().remove(QChar::ParagraphSeparator).remove(u'\n'), QStringLiteral("ab"));
}

TEST_F(RichTextTablesTest, insertWithSettingsStoresTheValuesOnlyForARealInsertion)
{
    AAA_STRUCT settings;
    QTextCursor c(&m_doc);
    // Settings are stored only because this insertion succeeds; the failing calls below leave
    // theirs untouched.
    ASSERT_TRUE(InsertTableWithSettings(c, { 4, 5, 300 }, settings));
    EXPECT_EQ(settings.newTableRows, 4);
    EXPECT_EQ(settings.newTableCols, 5);
    EXPECT_EQ(settings.newTableBestWidth, 300);
    EXPECT_EQ(NewTableSettingsFrom(settings), (NewTableSettings { 4, 5, 300 }));

    // Values no table can be made of insert nothing and store nothing.
    AAA_STRUCT untouched;
    QTextDocument other;
    QTextCursor d(&other);
    // Zero rows cannot make a table, and -101 asks for more than 100 percent, so both calls insert
    // and store nothing.
    EXPECT_FALSE(InsertTableWithSettings(d, { 0, 5, 0 }, untouched));
    EXPECT_FALSE(InsertTableWithSettings(d, { 2, 2, -101 }, untouched));
    EXPECT_EQ(untouched.newTableRows, AAA_STRUCT().newTableRows);
    EXPECT_EQ(untouched.newTableBestWidth, AAA_STRUCT().newTableBestWidth);
    EXPECT_FALSE(d.currentTable());
}

TEST_F(RichTextTablesTest, settingsOutOfRangeStartTheDialogWithinItsRange)
{
    AAA_STRUCT s;
    s.newTableRows = 0;
    s.newTableCols = 5000;
    s.newTableBestWidth = -400;
    // Each field is pulled into range on its own: 0 rows becomes 1, 5000 columns becomes
    // kMaxNewTableColumns, and -400 becomes 0, the variable width, not -100.
    EXPECT_EQ(NewTableSettingsFrom(s), (NewTableSettings { 1, kMaxNewTableColumns, 0 }));
    EXPECT_EQ(TableWidthLength(0).type(), QTextLength::VariableLength);
    // Negative and positive widths survive TableWidthLength and BestWidthOf unchanged, so -100 and
    // 250 come back as given.
    EXPECT_EQ(BestWidthOf(TableWidthLength(-100)), -100);
    EXPECT_EQ(BestWidthOf(TableWidthLength(250)), 250);
}

TEST_F(RichTextTablesTest, rowsAreInsertedAboveAndBelowEmptyWithTheCaretStyle)
{
    QTextTable *table = makeTable();
    QTextCursor c = inCell(table, 1, 1);
    // false inserts above the caret's row: the new row is index 1 and the old row "10" moves to
    // index 2.
    ASSERT_TRUE(InsertTableRow(c, false, caretText(), caretParagraph()));
    ASSERT_EQ(table->rows(), 4);
    EXPECT_EQ(cellText(table, 0, 0), QStringLiteral("00"));
    EXPECT_EQ(cellText(table, 2, 0), QStringLiteral("10"));
    for (int col = 0; col < 3; ++col)
        expectNewCell(table->cellAt(1, col));
    // The caret stays in its cell, now one row lower.
    EXPECT_EQ(table->cellAt(c.position()).row(), 2);

    // true inserts below the caret's row, now 2, so the new row is index 3 and "21" moves to 4.
    ASSERT_TRUE(InsertTableRow(c, true, caretText(), caretParagraph()));
    ASSERT_EQ(table->rows(), 5);
    EXPECT_EQ(cellText(table, 2, 1), QStringLiteral("11"));
    EXPECT_EQ(cellText(table, 4, 1), QStringLiteral("21"));
    for (int col = 0; col < 3; ++col)
        expectNewCell(table->cellAt(3, col));
}

TEST_F(RichTextTablesTest, newCellsKeepTheCellLookOfTheirNeighbourButNoLinkOrBookmark)
{
    QTextTable *table = makeTable(2, 2);
    QTextTableCell shaded = table->cellAt(1, 0);
    QTextTableCellFormat look;
    look.setBackground(QColor(200, 220, 240));
    look.setLeftPadding(7);
    shaded.setFormat(look);

    // Making the caret format a link with an anchor name lets the test show neither of them leaks
    // into the new cells.
    QTextCharFormat caret = LinkFormat(caretText(), QStringLiteral("https://example.org"));
    caret.setAnchorNames({ QStringLiteral("#8") });
    QTextCursor c = inCell(table, 1, 0);
    // The row added below row 1 becomes row 2, and its cell (2,0) copies the look of (1,0):
    // background and left padding 7.
    ASSERT_TRUE(InsertTableRow(c, true, caret, caretParagraph()));
    const QTextCharFormat added = table->cellAt(2, 0).format();
    EXPECT_EQ(added.background().color(), QColor(200, 220, 240));
    EXPECT_EQ(added.toTableCellFormat().leftPadding(), 7);
    EXPECT_FALSE(added.isAnchor());
    EXPECT_TRUE(added.anchorNames().isEmpty());
    EXPECT_FALSE(IsLinkFormat(table->cellAt(2, 0).firstCursorPosition().charFormat()));
    // The new row's other cell copies its own neighbour, which has no shade.
    EXPECT_EQ(table->cellAt(2, 1).format().background().style(), Qt::NoBrush);
}

TEST_F(RichTextTablesTest, columnToTheRightOfASelectionIsEmptyWithTheCaretStyle)
{
    QTextTable *table = makeTable();
    // The selection spans columns 0 and 1, so the new column lands at index 2 and the old column 2
    // shifts to index 3.
    QTextCursor c = cellSelection(table, 0, 0, 1, 1);
    ASSERT_TRUE(InsertTableColumn(c, true, caretText(), caretParagraph()));
    ASSERT_EQ(table->columns(), 4);
    for (int r = 0; r < 3; ++r) {
        expectNewCell(table->cellAt(r, 2));
        EXPECT_EQ(cellText(table, r, 3), QString::number(r) + u'2');
    }
    QTextCursor left = inCell(table, 0, 0);
    // false inserts left of column 0, so "00" moves to column 1.
    ASSERT_TRUE(InsertTableColumn(left, false, caretText(), caretParagraph()));
    EXPECT_EQ(table->columns(), 5);
    EXPECT_EQ(cellText(table, 0, 1), QStringLiteral("00"));
}

TEST_F(RichTextTablesTest, rowThroughAMergedCellMakesItTaller)
{
    QTextTable *table = makeTable();
    table->mergeCells(0, 0, 2, 1);
    QTextCursor c = inCell(table, 0, 1);
    // A row added below row 0 falls inside the merged cell's span, which grows from 2 to 3 rows.
    ASSERT_TRUE(InsertTableRow(c, true, caretText(), caretParagraph()));
    EXPECT_EQ(table->cellAt(0, 0).rowSpan(), 3);
    expectNewCell(table->cellAt(1, 1));
}

TEST_F(RichTextTablesTest, deletingRowsAndColumnsOfTheSelection)
{
    QTextTable *table = makeTable();
    // The selection covers rows 0 and 1, so both go, leaving only the row starting "20".
    QTextCursor c = cellSelection(table, 0, 1, 1, 1);
    ASSERT_TRUE(DeleteTableRows(c));
    ASSERT_EQ(table->rows(), 1);
    EXPECT_EQ(cellText(table, 0, 0), QStringLiteral("20"));
    QTextCursor col = inCell(table, 0, 2);
    // Without a selection only the caret's column 2 is deleted.
    ASSERT_TRUE(DeleteTableColumns(col));
    EXPECT_EQ(table->columns(), 2);

    // The last row goes with its table; the text around stays.
    QTextCursor last = inCell(table, 0, 0);
    ASSERT_TRUE(DeleteTableRows(last));
    EXPECT_FALSE(QTextCursor(&m_doc).currentTable());
    EXPECT_FALSE(last.currentTable());
    EXPECT_TRUE(m_doc.toPlainText().startsWith(QStringLiteral("before")));

    QTextCursor outside(&m_doc);
    // A cursor outside any table makes both commands return false.
    EXPECT_FALSE(DeleteTableRows(outside));
    EXPECT_FALSE(InsertTableRow(outside, true, {}, {}));
}

TEST_F(RichTextTablesTest, mergeNeedsSeveralSelectedCellsAndSplitUndoesIt)
{
    QTextTable *table = makeTable();
    QTextCursor caret = inCell(table, 1, 1);
    // A bare caret covers one plain cell: nothing to merge and nothing to split.
    EXPECT_FALSE(CanMergeTableCells(caret));
    EXPECT_FALSE(MergeTableCells(caret));
    EXPECT_FALSE(CanSplitTableCells(caret));

    QTextCursor c = cellSelection(table, 0, 0, 1, 1);
    ASSERT_TRUE(CanMergeTableCells(c));
    // The 2 x 2 block becomes one cell that keeps the text of the former cells, "11" among it.
    ASSERT_TRUE(MergeTableCells(c));
    const QTextTableCell merged = table->cellAt(0, 0);
    EXPECT_EQ(merged.rowSpan(), 2);
    EXPECT_EQ(merged.columnSpan(), 2);
    EXPECT_TRUE(cellText(table, 0, 0).contains(QStringLiteral("11")));

    // (1,1) now lies inside the merged cell, so the split applies to the whole merged cell.
    QTextCursor inMerged = inCell(table, 1, 1);
    ASSERT_TRUE(CanSplitTableCells(inMerged));
    ASSERT_TRUE(SplitTableCells(inMerged));
    EXPECT_EQ(table->cellAt(0, 0).rowSpan(), 1);
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 1);
    EXPECT_NE(table->cellAt(1, 1).firstPosition(), table->cellAt(0, 0).firstPosition());
}

TEST_F(RichTextTablesTest, mergeRefusesARangeCuttingAMergedCell)
{
    QTextTable *table = makeTable();
    table->mergeCells(0, 1, 2, 1);
    QTextCursor c = cellSelection(table, 0, 0, 0, 1);
    // The selection reaches the merged cell; Qt widens it or refuses, never
    // cutting it in half.
    MergeTableCells(c);
    const QTextTableCell cell = table->cellAt(1, 1);
    EXPECT_EQ(cell.row(), 0);
    EXPECT_GE(cell.rowSpan(), 2);
}

TEST_F(RichTextTablesTest, selectAndDeleteTheWholeTable)
{
    QTextTable *table = makeTable();
    QTextCursor c = inCell(table, 2, 2);
    ASSERT_TRUE(SelectTable(c));
    // Sentinel starting values make the check fail if selectedTableCells writes nothing.
    int row = -1, rows = 0, column = -1, columns = 0;
    c.selectedTableCells(&row, &rows, &column, &columns);
    EXPECT_EQ(std::tuple(row, rows, column, columns), std::tuple(0, 3, 0, 3));

    QTextCursor d = inCell(table, 1, 1);
    ASSERT_TRUE(DeleteTable(d));
    EXPECT_FALSE(d.currentTable());
    // trimmed drops the line breaks left where the table stood.
    EXPECT_EQ(m_doc.toPlainText().trimmed(), QStringLiteral("before"));
    EXPECT_FALSE(SelectTable(d));
}

TEST_F(RichTextTablesTest, propertiesRoundTripThroughTheTableAndTheNoteFormat)
{
    QTextTable *table = makeTable(2, 2);
    TableProperties p;
    p.borderWidth = 3;
    p.borderColor = QColor(10, 20, 30);
    p.cellPadding = 6;
    p.cellSpacing = 2;
    // -80 means 80 percent, the same negative-percentage rule as for new tables.
    p.bestWidth = -80;
    p.background = QColor(255, 255, 200);
    p.alignment = Qt::AlignHCenter;
    ASSERT_TRUE(TablePropertiesValid(p));
    ApplyTableProperties(*table, p);
    EXPECT_EQ(TablePropertiesOf(*table), p);

    QTextDocument loaded;
    // The RVF round trip must give a document that DocumentDifference finds equal, with the same
    // properties on its table.
    ASSERT_TRUE(LoadRvf(SaveRvf(m_doc), loaded).loaded());
    EXPECT_EQ(test::DocumentDifference(m_doc, loaded), QString());
    QTextTable *again = firstTable(loaded);
    ASSERT_TRUE(again);
    EXPECT_EQ(TablePropertiesOf(*again), p);

    // RTF keeps border, padding, spacing, background and width too.
    QTextDocument fromRtf;
    ASSERT_TRUE(LoadRtf(SaveRtf(m_doc), fromRtf).ok);
    QTextTable *rtf = firstTable(fromRtf);
    ASSERT_TRUE(rtf);
    // Fields are compared one by one, so cell spacing and alignment are not required to survive
    // RTF here.
    const TableProperties r = TablePropertiesOf(*rtf);
    EXPECT_EQ(r.borderWidth, 3);
    EXPECT_EQ(r.borderColor, QColor(10, 20, 30));
    EXPECT_EQ(r.cellPadding, 6);
    EXPECT_EQ(r.background, QColor(255, 255, 200));
    EXPECT_EQ(r.bestWidth, -80);

    ApplyTableProperties(*table, DefaultTableProperties());
    EXPECT_EQ(TablePropertiesOf(*table), DefaultTableProperties());
}

TEST_F(RichTextTablesTest, propertiesOutsideTheirRangesAreRefused)
{
    // Each call changes one field of a default TableProperties, so a false result points at that
    // field; the first check shows the defaults are valid.
    const auto with = [](auto change) {
        TableProperties p;
        change(p);
        return TablePropertiesValid(p);
    };
    EXPECT_TRUE(with([](TableProperties &) {}));
    EXPECT_FALSE(with([](TableProperties &p) { p.borderWidth = -1; }));
    // One past each maximum is refused, and so is a negative value, even -0.5.
    EXPECT_FALSE(with([](TableProperties &p) { p.borderWidth = kMaxTableBorder + 1; }));
    EXPECT_FALSE(with([](TableProperties &p) { p.cellPadding = kMaxCellPadding + 1; }));
    EXPECT_FALSE(with([](TableProperties &p) { p.cellSpacing = -0.5; }));
    EXPECT_FALSE(with([](TableProperties &p) { p.bestWidth = kMaxTableWidthPixels + 1; }));
    EXPECT_FALSE(with([](TableProperties &p) { p.alignment = Qt::AlignJustify; }));
}

namespace {

// Every cell's text, row by row, cells by "|", a merged cell once.
QString tableOutline(QTextTable *table)
{
    QStringList rows;
    for (int r = 0; r < table->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt returns the covering merged cell for every slot it spans, so only its
            // top-left slot prints it; a row of covered slots prints as an empty line.
            if (cell.row() != r || cell.column() != c)
                continue;
            QTextCursor text = cell.firstCursorPosition();
            text.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
            cells << text.selectedText().replace(QChar::ParagraphSeparator, u'/');
        }
        rows << cells.join(u'|');
    }
    return rows.join(u'\n');
}

struct MergedTableCase
{
    const char *name;
    int mergeRow, mergeColumn, mergeRows, mergeColumns; // the merged cell of a 3 x 3 table
    int caretRow, caretColumn; // the caret's cell
    std::function<bool(QTextCursor &)> run;
    QString expected; // tableOutline afterwards
};

} // namespace

// Qt keeps a merged cell that lies wholly in deleted rows or columns, and
// puts a new last column in the wrong place beside a cell spanning the
// whole width: the table broke and lost text at the next save.
TEST_F(RichTextTablesTest, rowsAndColumnsAroundMergedCellsKeepTheTableWhole)
{
    const auto deleteRows = [](QTextCursor &c) { return DeleteTableRows(c); };
    const auto deleteColumns = [](QTextCursor &c) { return DeleteTableColumns(c); };
    const auto columnRight
        = [](QTextCursor &c) { return InsertTableColumn(c, true, QTextCharFormat(), QTextBlockFormat()); };
    // In the deletion cases the caret is in the merged cell, so every row or column it spans goes.
    // In the last case, merging rows 1 and 2 full width and adding column 3 gives "00|01|02|",
    // then the merged text with an empty cell, then an empty line for row 2.
    const MergedTableCase cases[] = {
        { "rows of a merged column cell", 0, 0, 2, 1, 0, 0, deleteRows, QStringLiteral("20|21|22") },
        { "rows of a merged block", 1, 1, 2, 2, 1, 1, deleteRows, QStringLiteral("00|01|02") },
        { "rows of a full-width cell", 0, 0, 2, 3, 0, 0, deleteRows, QStringLiteral("20|21|22") },
        { "columns of a merged row cell", 0, 1, 1, 2, 0, 1, deleteColumns, QStringLiteral("00\n10\n20") },
        { "columns of a merged block", 0, 1, 2, 2, 0, 1, deleteColumns, QStringLiteral("00\n10\n20") },
        { "column right of the whole table merged", 0, 0, 3, 3, 0, 0, columnRight,
            QStringLiteral("00 01 02/10 11 12/20 21 22|\n\n") },
        { "column right of a full-width cell", 1, 0, 2, 3, 0, 2, columnRight,
            QStringLiteral("00|01|02|\n10 11 12/20 21 22|\n") },
    };
    for (const MergedTableCase &k : cases) {
        SCOPED_TRACE(k.name);
        // Each case builds its own document, so a broken table cannot reach the next case.
        QTextDocument doc;
        QTextCursor at(&doc);
        QTextTable *table = InsertTable(at, { 3, 3, 0 }, QTextCharFormat(), QTextBlockFormat());
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                table->cellAt(r, c).firstCursorPosition().insertText(QStringLiteral("%1%2").arg(r).arg(c));
        }
        table->mergeCells(k.mergeRow, k.mergeColumn, k.mergeRows, k.mergeColumns);
        // Clearing the undo stacks leaves the command under test as the only step, so one undo
        // must bring back the merged starting table byte for byte.
        doc.clearUndoRedoStacks();
        const QByteArray before = SaveRvf(doc);

        QTextCursor c = table->cellAt(k.caretRow, k.caretColumn).firstCursorPosition();
        ASSERT_TRUE(k.run(c));
        EXPECT_EQ(tableOutline(table).toStdString(), k.expected.toStdString());
        QTextDocument loaded;
        ASSERT_TRUE(LoadRvf(SaveRvf(doc), loaded).loaded());
        // An empty difference after the RVF round trip shows the changed table saves and loads
        // without losing text.
        EXPECT_EQ(test::DocumentDifference(doc, loaded).toStdString(), "");

        doc.undo();
        EXPECT_EQ(SaveRvf(doc), before) << "one undo step restores the table";
    }
}

// A new table must be seen: its grid is drawn in the border colour the table
// dialog offers, one pixel wide, not left to a brush that draws nothing.
TEST(NewTableLook, bordersAreDrawnOnePixelInTheDialogsColour)
{
    QTextDocument doc;
    doc.setDocumentMargin(4);
    QTextCursor cursor(&doc);
    QTextTable *table = InsertTable(cursor, NewTableSettings{2, 2, 0}, QTextCharFormat(), QTextBlockFormat());
    ASSERT_NE(table, nullptr);
    const TableProperties p = TablePropertiesOf(*table);
    // The new table stores a border 1 wide in dark gray, the values the dialog starts from.
    EXPECT_EQ(p.borderWidth, 1);
    EXPECT_EQ(p.borderColor, QColor(Qt::darkGray));

    doc.setTextWidth(200);
    QImage image(220, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        doc.drawContents(&painter);
    }
    // Down the first cell there must be the dark lines above and below it.
    const QRectF cell = doc.documentLayout()->frameBoundingRect(table);
    ASSERT_GT(cell.width(), 2);
    // The scan runs 3 pixels in from the table's left edge, past the left border, so it crosses
    // the horizontal grid lines.
    const int x = int(cell.left() + 3);
    int darkRows = 0;
    for (int y = 0; y < image.height(); ++y)
        if (qGray(image.pixel(x, y)) < 200)
            ++darkRows;
    EXPECT_GE(darkRows, 2) << "no table border was drawn";
}

// Tab walks the cells row by row; at the last cell it adds a row first.
TEST(MoveToNeighbourCell, tabWalksTheCellsAndAddsARowAtTheEnd)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextTable *table = InsertTable(cursor, NewTableSettings{2, 2, 0}, QTextCharFormat(), QTextBlockFormat());
    ASSERT_NE(table, nullptr);
    // Cell texts A B / C D; merging nothing yet.
    const QStringList texts{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    for (int i = 0; i < 4; ++i) {
        // i / 2 and i % 2 lay the texts out row by row: 2 goes to (1,0), 3 to (1,1).
        QTextCursor in = table->cellAt(i / 2, i % 2).firstCursorPosition();
        in.insertText(texts[i]);
    }
    auto cellOf = [&](const QTextCursor &c) {
        const QTextTableCell cell = table->cellAt(c.position());
        return QPair<int, int>(cell.row(), cell.column());
    };
    QTextCursor caret = table->cellAt(0, 0).firstCursorPosition();
    // The second argument picks the direction (false is Tab, forward) and the third allows a row
    // to be added at the end.
    ASSERT_TRUE(MoveToNeighbourCell(caret, false, true, QTextCharFormat(), QTextBlockFormat()));
    EXPECT_EQ(cellOf(caret), qMakePair(0, 1));
    EXPECT_EQ(caret.position(), table->cellAt(0, 1).lastPosition()) << "the caret goes after the cell's text";
    ASSERT_TRUE(MoveToNeighbourCell(caret, false, true, QTextCharFormat(), QTextBlockFormat()));
    // Forward from the end of row 0 wraps to row 1; backward from (1,0) wraps back to (0,1).
    EXPECT_EQ(cellOf(caret), qMakePair(1, 0));
    ASSERT_TRUE(MoveToNeighbourCell(caret, true, true, QTextCharFormat(), QTextBlockFormat()));
    EXPECT_EQ(cellOf(caret), qMakePair(0, 1));

    // Shift+Tab in the first cell stays; Tab in the last cell adds a row.
    caret = table->cellAt(0, 0).firstCursorPosition();
    // Backward from the first cell still returns true, so the key is taken, but the caret stays.
    ASSERT_TRUE(MoveToNeighbourCell(caret, true, true, QTextCharFormat(), QTextBlockFormat()));
    EXPECT_EQ(cellOf(caret), qMakePair(0, 0));
    caret = table->cellAt(1, 1).firstCursorPosition();
    // From the last cell with adding forbidden, the call returns true yet adds no row.
    ASSERT_TRUE(MoveToNeighbourCell(caret, false, false, QTextCharFormat(), QTextBlockFormat()));
    EXPECT_EQ(table->rows(), 2) << "no row without permission (a read-only note)";
    ASSERT_TRUE(MoveToNeighbourCell(caret, false, true, QTextCharFormat(), QTextBlockFormat()));
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(cellOf(caret), qMakePair(2, 0));
    EXPECT_TRUE(table->cellAt(2, 0).firstCursorPosition().block().text().isEmpty());
    EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("D"));

    // A merged cell is one stop.
    table->mergeCells(0, 0, 1, 2);
    caret = table->cellAt(0, 0).firstCursorPosition();
    // (0,0) and (0,1) are now one cell, so forward skips straight to row 1.
    ASSERT_TRUE(MoveToNeighbourCell(caret, false, true, QTextCharFormat(), QTextBlockFormat()));
    EXPECT_EQ(cellOf(caret), qMakePair(1, 0));

    // Outside a table the key is not ours.
    QTextDocument plain(QStringLiteral("text"));
    QTextCursor outside(&plain);
    EXPECT_FALSE(MoveToNeighbourCell(outside, false, true, QTextCharFormat(), QTextBlockFormat()));
}

// Which sides of a cell show a border: "L", "R", "T", "B" in that order.
static QString shownSides(QTextTable *table, int row, int column)
{
    QString sides;
    const QTextTableCell cell = table->cellAt(row, column);
    // The fixed order keeps the letters in L, R, T, B sequence.
    const std::pair<CellBorderCommand, char> order[] = { { CellBorderCommand::Left, 'L' },
        { CellBorderCommand::Right, 'R' }, { CellBorderCommand::Top, 'T' }, { CellBorderCommand::Bottom, 'B' } };
    for (const auto &[side, letter] : order) {
        if (CellShowsBorder(*table, cell, side))
            sides += QLatin1Char(letter);
    }
    return sides;
}

TEST_F(RichTextTablesTest, cellBorderCommandsActOnTheSelectedCellsOnly)
{
    struct Case
    {
        const char *name;
        bool bare; // every border removed first
        CellBorderCommand command;
        int row1, col1, row2, col2; // the selection; the caret's cell when equal
        // Sides shown afterwards by cells (0,0), (1,1) and (2,2).
        const char *cell00, *cell11, *cell22;
    };
    // On a bare table, Frame over (0,0)-(1,1) sets only the outer edges: left and top for (0,0),
    // right and bottom for (1,1). Left at a caret whose cell shows a left border removes it,
    // leaving "RTB".
    const Case cases[] = {
        { "none over a block", false, CellBorderCommand::None, 0, 0, 1, 1, "", "", "LRTB" },
        { "left toggled off at the caret", false, CellBorderCommand::Left, 1, 1, 1, 1, "LRTB", "RTB", "LRTB" },
        { "all over a block", true, CellBorderCommand::All, 1, 1, 2, 2, "", "LRTB", "LRTB" },
        { "frame around a block", true, CellBorderCommand::Frame, 0, 0, 1, 1, "LT", "RB", "" },
        { "frame around one cell", true, CellBorderCommand::Frame, 2, 2, 2, 2, "", "", "LRTB" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing m_doc gives each case a fresh 3 x 3 table with every border shown.
        m_doc.clear();
        QTextTable *table = makeTable();
        if (c.bare) {
            ASSERT_TRUE(ApplyCellBorders(cellSelection(table, 0, 0, 2, 2), CellBorderCommand::None));
        }
        const QTextCursor selection = c.row1 == c.row2 && c.col1 == c.col2
            ? inCell(table, c.row1, c.col1)
            : cellSelection(table, c.row1, c.col1, c.row2, c.col2);
        ASSERT_TRUE(ApplyCellBorders(selection, c.command));
        EXPECT_EQ(shownSides(table, 0, 0), QLatin1String(c.cell00));
        EXPECT_EQ(shownSides(table, 1, 1), QLatin1String(c.cell11));
        EXPECT_EQ(shownSides(table, 2, 2), QLatin1String(c.cell22));
    }
}

TEST_F(RichTextTablesTest, cellBorderToggleFollowsTheCaretCellAndSurvivesSaving)
{
    QTextTable *table = makeTable();
    ASSERT_TRUE(ApplyCellBorders(cellSelection(table, 0, 0, 2, 2), CellBorderCommand::None));
    // The caret's cell has no top border: every selected cell gets one.
    ASSERT_TRUE(ApplyCellBorders(cellSelection(table, 0, 0, 0, 2), CellBorderCommand::Top));
    EXPECT_EQ(shownSides(table, 0, 2), QStringLiteral("T"));
    // The caret's cell is now (0,1), which shows a top border, so the toggle removes it from (0,0)
    // and (0,1) and leaves (0,2) alone.
    ASSERT_TRUE(ApplyCellBorders(cellSelection(table, 0, 0, 0, 1), CellBorderCommand::Top));
    EXPECT_EQ(shownSides(table, 0, 0), QString());
    EXPECT_EQ(shownSides(table, 0, 2), QStringLiteral("T"));
    ASSERT_TRUE(ApplyCellBorders(inCell(table, 2, 2), CellBorderCommand::All));

    QTextDocument reloaded;
    // Reloading from RVF must keep each cell's own borders, checked for three cells below.
    ASSERT_TRUE(LoadRvf(SaveRvf(m_doc), reloaded).loaded());
    QTextTable *again = firstTable(reloaded);
    ASSERT_TRUE(again);
    EXPECT_EQ(shownSides(again, 0, 2), QStringLiteral("T"));
    EXPECT_EQ(shownSides(again, 2, 2), QStringLiteral("LRTB"));
    EXPECT_EQ(shownSides(again, 1, 1), QString());

    QTextCursor outside(&m_doc);
    EXPECT_FALSE(ApplyCellBorders(outside, CellBorderCommand::All));
}
