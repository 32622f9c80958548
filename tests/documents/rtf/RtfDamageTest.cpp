// Damaged and hostile RTF: whatever can be read is loaded, nothing crashes,
// hangs or allocates without bound, and bytes that are no RTF at all leave
// the document as it was.

#include "documents/rtf/Rtf.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// A small document with a bit of everything our writer writes.
QByteArray SampleRtf()
{
    // Builds a document with a bold named anchor, text beyond ASCII, a numbered list, a table with
    // a merged row and a nested table, a picture and a link. Its written bytes then cover most of
    // what the reader must handle when they are cut short.
    QTextDocument doc;
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30));
    // Registers the image under the name "p", so the insertImage call further down can refer to
    // it.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")), image);
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setAnchor(true);
    bold.setAnchorNames({ QStringLiteral("top") });
    c.insertText(QStringLiteral("Title \u00e4\u4e2d"), bold);
    c.insertBlock();
    c.createList(QTextListFormat::ListDecimal);
    c.insertText(QStringLiteral("item"));
    // An empty block format leaves the list, so the table that follows is not a list item.
    c.insertBlock(QTextBlockFormat());
    QTextTable *t = c.insertTable(2, 2);
    // Joins both cells of the first row into one cell two columns wide. The text then goes into
    // that merged cell.
    t->mergeCells(0, 0, 1, 2);
    t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("wide"));
    t->cellAt(1, 1).firstCursorPosition().insertTable(1, 1);
    // lastCursorPosition is still inside the table. Moving to the next block puts the cursor in
    // the paragraph after the table's frame.
    c = t->lastCursorPosition();
    c.movePosition(QTextCursor::NextBlock);
    c.insertImage(QStringLiteral("p"));
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org"));
    c.insertText(QStringLiteral("end"), link);
    return SaveRtf(doc);
}

// Concatenates n copies of piece. An n of zero or less gives an empty array.
QByteArray Repeated(const char *piece, int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += piece;
    return out;
}

} // namespace

TEST(RtfDamage, bytesThatAreNoRtfFailAndLeaveTheDocument)
{
    // Each of these must be rejected: a cut header, plain text, another signature, or a header
    // with any byte before its opening brace, such as the leading space or the three bytes before
    // "{\rtf1".
    for (const QByteArray &bytes : { QByteArray(), QByteArray("{\\rt"), QByteArray("hello"),
             QByteArray(" {\\rtf1 a}"), QByteArray("OVRVF 1\n"), QByteArray("\xef\xbb\xbf{\\rtf1 a}") }) {
        SCOPED_TRACE(bytes.toStdString());
        QTextDocument doc;
        // Known content, so the last check can see that a failed load leaves the document as it
        // was.
        doc.setPlainText(QStringLiteral("before"));
        EXPECT_FALSE(LooksLikeRtf(bytes));
        const RtfLoadResult r = LoadRtf(bytes, doc);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.reason.isEmpty());
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("before"));
    }
    // A header is recognised when cut right after "rtf" and in upper case, so a five-byte prefix
    // is the shortest one that can load.
    EXPECT_TRUE(LooksLikeRtf("{\\rtf1\\ansi x}"));
    EXPECT_TRUE(LooksLikeRtf("{\\RTF"));
    EXPECT_TRUE(LooksLikeRtf("{\\rtf"));
}

TEST(RtfDamage, loadingReplacesTheDocumentWithoutUndoAndClearsModified)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("old text"));
    doc.addResource(
        QTextDocument::ImageResource, QUrl(QStringLiteral("old")), QImage(1, 1, QImage::Format_RGB32));
    doc.setModified(true);
    ASSERT_TRUE(LoadRtf("{\\rtf1 new}", doc).ok);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("new"));
    EXPECT_FALSE(doc.isModified());
    // Loading adds no undo step, yet the next line shows that undo and redo stay enabled for later
    // edits.
    EXPECT_FALSE(doc.isUndoAvailable());
    EXPECT_TRUE(doc.isUndoRedoEnabled());
}

TEST(RtfDamage, everyTruncationLoadsAPrefix)
{
    const QByteArray bytes = SampleRtf();
    QTextDocument full;
    ASSERT_TRUE(LoadRtf(bytes, full).ok);
    // The text with table cells and paragraphs alike as line ends and
    // without the picture, for comparing prefixes.
    auto flat = [](const QTextDocument &d) {
        QString t = d.toPlainText();
        t.remove(QChar::ObjectReplacementCharacter);
        while (t.endsWith(u'\n'))
            t.chop(1);
        return t;
    };
    const QString fullText = flat(full);
    // One past the last closing brace. For example, if the bytes end in "}\n" and there are 1000
    // of them, end is 999: a 998-byte prefix lacks the brace and counts as damaged, while a
    // 999-byte prefix does not.
    const qsizetype end = bytes.lastIndexOf('}') + 1;
    // Starts at 5, the length of "{\rtf", because any shorter prefix is not taken as RTF and would
    // fail to load.
    for (qsizetype n = 5; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        QTextDocument doc;
        const RtfLoadResult r = LoadRtf(QByteArrayView(bytes).first(n), doc);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.damaged, n < end);
        // A number cut short (\u22 of \u228) may end the text with
        // another character.
        const QString text = flat(doc);
        // Drops the loaded text's last character, if there is one, before the prefix check. "Title
        // x" is then checked as "Title ", which matches even when the cut number gave the wrong
        // character.
        EXPECT_TRUE(fullText.startsWith(text.chopped(qMin<qsizetype>(1, text.size()))))
            << text.toStdString() << "\n---\n"
            << fullText.toStdString();
        // Stops at the first failing length, so one fault does not repeat for every longer prefix.
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST(RtfDamage, unbalancedBracesMalformedEscapesAndStrayBytes)
{
    // Each case pairs the input bytes with the plain text expected and with whether the load must
    // report damage.
    const struct
    {
        const char *name;
        QByteArray rtf;
        QString text;
        bool damaged;
    } cases[] = {
        { "group never closed", "{\\rtf1 a{\\b b", QStringLiteral("ab"), true },
        { "destination never closed", "{\\rtf1 a{\\*\\foo b", QStringLiteral("a"), true },
        { "picture never closed", "{\\rtf1 a{\\pict\\pngblip 89504e47", QStringLiteral("a"), true },
        { "field never closed", "{\\rtf1 a{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt b",
            QStringLiteral("ab"), true },
        { "extra closing brace ends the document", "{\\rtf1 a}}b", QStringLiteral("a"), false },
        { "hex escape cut", "{\\rtf1 a\\'4", QStringLiteral("a4"), true },
        { "hex escape not hex", "{\\rtf1 a\\'zzb}", QStringLiteral("azzb"), true },
        { "backslash at the end", "{\\rtf1 a\\", QStringLiteral("a"), true },
        { "raw control bytes",
            QByteArray("{\\rtf1 a\x01\x00"
                       "b\tc}",
                14),
            QStringLiteral("ab\tc"), false },
        { "bytes beyond ASCII", "{\\rtf1 \xe4\xfc}", QStringLiteral("\u00e4\u00fc"), false },
    };
    // Text inside an unclosed group or picture is still kept. Content after the outermost group
    // closes is ignored without counting as damage.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        const RtfLoadResult r = LoadRtf(c.rtf, doc);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.damaged, c.damaged) << r.damage.toStdString();
        // Comparing as UTF-32 strings lets gtest print a readable mismatch for characters beyond
        // ASCII.
        EXPECT_EQ(doc.toPlainText().toStdU32String(), c.text.toStdU32String());
    }
}

TEST(RtfDamage, tableMarksOutsideTablesKeepTheText)
{
    QTextDocument doc;
    // Row and cell marks with no table around them must neither drop text nor count as damage.
    const RtfLoadResult r = LoadRtf("{\\rtf1 a\\row b\\nestrow c\\nestcell d\\cell\\row}", doc);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.damaged);
    // Newlines are removed because the marks may add paragraph breaks.
    EXPECT_EQ(doc.toPlainText().remove(u'\n'), QStringLiteral("abcd"));
}

TEST(RtfDamage, absurdNumbersSizesAndNestingAreBounded)
{
    const struct
    {
        const char *name;
        QByteArray rtf;
        QString text;
    } cases[] = {
        { "deep groups", "{\\rtf1 " + Repeated("{", 200000) + "x" + Repeated("}", 200000) + "y}",
            QStringLiteral("xy") },
        { "deep groups never closed", "{\\rtf1 " + Repeated("{\\b ", 100000) + "x", QStringLiteral("x") },
        { "deep skipped groups", "{\\rtf1 {\\*\\x " + Repeated("{", 100000) + Repeated("}", 100001) + "y}",
            QStringLiteral("y") },
        { "huge numbers",
            "{\\rtf1\\fs99999999999999999999\\li-99999999999\\sb99999999999\\uc99999999999 "
            "\\f-2147483648\\cf99999999999\\ls2147483647\\ilvl-5 x\\par}",
            QStringLiteral("x") },
        { "a number of a million digits", "{\\rtf1\\fs" + Repeated("9", 1000000) + " x}",
            QStringLiteral("x") },
        { "a word of a million letters", "{\\rtf1\\" + Repeated("a", 1000000) + " x}", QStringLiteral("x") },
        { "giant binary length", "{\\rtf1 a{\\pict\\pngblip\\bin99999999999999 xyz}}", QStringLiteral("a") },
        { "negative binary length", "{\\rtf1 a\\bin-5 b}", QStringLiteral("ab") },
        { "huge picture sizes",
            "{\\rtf1{\\pict\\pngblip\\picwgoal2147483647\\pichgoal-5\\picscalex99999999 00}}", QString() },
        { "huge cell boundaries",
            "{\\rtf1\\trowd\\cellx2147483647\\cellx-2147483647\\cellx5\\intbl a\\cell b\\cell\\row}",
            QStringLiteral("\na\nb\n") },
    };
    // Only success and the text are checked here. Damage reporting is left open for these inputs.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        const RtfLoadResult r = LoadRtf(c.rtf, doc);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(doc.toPlainText().toStdU32String(), c.text.toStdU32String());
    }
}

TEST(RtfDamage, manyDifferentOldStyleListsStayCheap)
{
    // Each paragraph numbered with another text: each is a list of its own,
    // and reading them must not compare each with all before it.
    QByteArray rtf = "{\\rtf1 ";
    // Each paragraph's number text differs, so no two paragraphs can share a list.
    for (int i = 0; i < 20000; ++i)
        rtf += "{\\*\\pn\\pnlvlbody\\pndec{\\pntxtb " + QByteArray::number(i) + "}}x\\par ";
    rtf += "}";
    QTextDocument doc;
    ASSERT_TRUE(LoadRtf(rtf, doc).ok);
    EXPECT_EQ(doc.blockCount(), 20000);
    // The first and last paragraphs must end up in different lists.
    EXPECT_NE(doc.begin().textList(), doc.lastBlock().textList());
}

TEST(RtfDamage, tooManyCellsColumnsAndTableLevelsAreKeptAsText)
{
    // A row of 5000 cells keeps 1000 columns; the rest joins the last cell.
    {
        QTextDocument doc;
        // One row of 5000 cells. The reader keeps 1000 columns and puts the remaining cells' text
        // into the last cell.
        ASSERT_TRUE(LoadRtf("{\\rtf1\\intbl " + Repeated("x\\cell ", 5000) + "\\row}", doc).ok);
        QTextTable *t = nullptr;
        // Searches only the root frame's direct children for the first table.
        for (QTextFrame::iterator it = doc.rootFrame()->begin(); !it.atEnd() && !t; ++it)
            t = qobject_cast<QTextTable *>(it.currentFrame());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->columns(), 1000);
        EXPECT_EQ(doc.toPlainText().count(u'x'), 5000);
    }
    // Tables nested 40 deep: the bound keeps the text.
    {
        QByteArray rtf = "{\\rtf1 ";
        // Each paragraph sits one table level deeper, from 1 up to 40.
        for (int level = 1; level <= 40; ++level)
            rtf += "\\pard\\intbl\\itap" + QByteArray::number(level) + " l" + QByteArray::number(level)
                + "\\par ";
        rtf += "}";
        QTextDocument doc;
        ASSERT_TRUE(LoadRtf(rtf, doc).ok);
        // The first, a middle and the deepest level must all keep their text, whatever depth the
        // tables stop at.
        EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("l1")));
        EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("l16")));
        EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("l40")));
    }
    // 201 rows of 1000 cells: beyond the document's bound of 200 000 table
    // cells the content stays as paragraphs.
    {
        QTextDocument doc;
        // 201 rows of 1000 cells make 201000 cells, which is over the 200000 bound.
        const QByteArray row = "\\intbl " + Repeated("c\\cell ", 1000) + "\\row ";
        ASSERT_TRUE(LoadRtf("{\\rtf1 " + Repeated(row.constData(), 201) + "}", doc).ok);
        EXPECT_EQ(doc.toPlainText().count(u'c'), 201000);
        // No child frame means no table was made at all, not even for the rows below the bound.
        // All cell text stays as paragraphs.
        EXPECT_EQ(doc.rootFrame()->childFrames().size(), 0);
    }
}
