#include "ui/richtext/NoteTextEdit.h"

#include "documents/richtext/RichTextFormatting.h"
#include "documents/richtext/RichTextTables.h"
#include "documents/rvf/Rvf.h"

#include <QAbstractTextDocumentLayout>
#include <QPalette>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace ov;

namespace {

bool startsPage(const QTextBlock &block)
{
    return block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

} // namespace

// Typing on after a page break: Enter begins a paragraph on the same page,
// and one undo takes that paragraph break back whole.
TEST(NoteTextEditTest, enterAfterAPageBreakStaysOnTheNewPage)
{
    NoteTextEdit edit;
    edit.setPlainText(QStringLiteral("one"));
    QTextCursor c = edit.textCursor();
    c.movePosition(QTextCursor::End);
    InsertPageBreak(c);
    edit.setTextCursor(c);
    QTest::keyClicks(&edit, QStringLiteral("two"));
    const QByteArray beforeEnter = SaveRvf(*edit.document());

    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, QStringLiteral("three"));
    const QTextDocument &doc = *edit.document();
    ASSERT_EQ(doc.blockCount(), 3);
    EXPECT_FALSE(startsPage(doc.findBlockByNumber(0)));
    EXPECT_TRUE(startsPage(doc.findBlockByNumber(1)));
    EXPECT_FALSE(startsPage(doc.findBlockByNumber(2))) << "the paragraph after it is on the same page";

    edit.undo(); // the typing
    edit.undo(); // the paragraph break
    EXPECT_EQ(SaveRvf(doc), beforeEnter);

    // Enter at the start of the page's first paragraph leaves an empty one
    // at the top of the page.
    QTextCursor start(edit.document()->findBlockByNumber(1));
    edit.setTextCursor(start);
    QTest::keyClick(&edit, Qt::Key_Return);
    ASSERT_EQ(doc.blockCount(), 3);
    EXPECT_TRUE(doc.findBlockByNumber(1).text().isEmpty());
    EXPECT_TRUE(startsPage(doc.findBlockByNumber(1)));
    EXPECT_EQ(doc.findBlockByNumber(2).text(), QStringLiteral("two"));
    EXPECT_FALSE(startsPage(doc.findBlockByNumber(2)));
}

TEST(NoteTextEditTest, pageBreakMarkersShowOnLightAndDarkNotesWithoutChangingTheLayout)
{
    struct Case
    {
        QColor text, base;
    };
    for (const Case &k : { Case { Qt::black, QColor(0xff, 0xff, 0xe1) },
             Case { QColor(0xe0, 0xe0, 0xe0), QColor(0x20, 0x20, 0x20) } }) {
        QPalette palette;
        palette.setColor(QPalette::Text, k.text);
        palette.setColor(QPalette::Base, k.base);
        const QColor marker = NoteTextEdit::pageBreakMarkerColor(palette);
        for (const QColor &other : { k.text, k.base }) {
            const int distance = std::abs(marker.lightness() - other.lightness());
            EXPECT_GT(distance, 60) << "the marker stands apart from text and background";
        }
    }

    // Drawing the markers leaves the layout (and so printing) as it is.
    NoteTextEdit edit;
    edit.resize(300, 200);
    edit.setPlainText(QStringLiteral("one\ntwo\nthree"));
    edit.grab();
    const QSizeF plain = edit.document()->documentLayout()->documentSize();
    QTextCursor c(edit.document()->findBlockByNumber(1));
    InsertPageBreak(c);
    const QImage shown = edit.grab().toImage();
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(edit.document()->documentLayout()->documentSize(), plain);
    EXPECT_EQ(PageBreakMarkerLines(*edit.document()).size(), 1);
}

// Tab and Shift+Tab in a table go from cell to cell and type no tab
// character; Tab in the last cell adds a row, except on a read-only note.
TEST(NoteTextEditTest, tabKeysMoveBetweenTableCells)
{
    NoteTextEdit edit;
    QTextCursor c = edit.textCursor();
    QTextTable *table = InsertTable(c, NewTableSettings{1, 2, 0}, QTextCharFormat(), QTextBlockFormat());
    ASSERT_NE(table, nullptr);
    edit.setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    QTest::keyClicks(&edit, QStringLiteral("a"));
    QTest::keyClick(&edit, Qt::Key_Tab);
    QTest::keyClicks(&edit, QStringLiteral("b"));
    EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("a"));
    EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().block().text(), QStringLiteral("b"));

    QTest::keyClick(&edit, Qt::Key_Tab);
    EXPECT_EQ(table->rows(), 2);
    QTest::keyClicks(&edit, QStringLiteral("c"));
    EXPECT_EQ(table->cellAt(1, 0).firstCursorPosition().block().text(), QStringLiteral("c"));

    QTest::keyClick(&edit, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(table->cellAt(edit.textCursor().position()).row(), 0);
    EXPECT_EQ(table->cellAt(edit.textCursor().position()).column(), 1);

    edit.setReadOnly(true);
    edit.setTextCursor(table->cellAt(1, 1).firstCursorPosition());
    QTest::keyClick(&edit, Qt::Key_Tab);
    EXPECT_EQ(table->rows(), 2) << "a read-only note gets no new row";
    EXPECT_FALSE(edit.toPlainText().contains(QLatin1Char('\t')));

    // Outside a table Tab still types a tab.
    edit.setReadOnly(false);
    QTextCursor end = edit.textCursor();
    end.movePosition(QTextCursor::End);
    edit.setTextCursor(end);
    QTest::keyClick(&edit, Qt::Key_Tab);
    EXPECT_TRUE(edit.toPlainText().endsWith(QLatin1Char('\t')));
}
