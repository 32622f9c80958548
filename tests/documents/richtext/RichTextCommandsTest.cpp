/*
 * Tests the free functions behind the rich-text editor's text commands, checking each against
 * hand-built QTextDocuments or plain strings. Pure string transforms (JoinLines, SortLines,
 * CountPlainText, GroupThousands, FontSizeFromText, ExpandUserText) are fed tables of inputs
 * through parameterised suites. The cursor-based wrappers are checked on small documents for what
 * they change, which formats and tables they keep, and that an empty selection leaves the document
 * alone. Statistics, printer width and named-style helpers are checked with worked numbers and
 * with the defaults held in AAA_STRUCT.
 */
#include "documents/richtext/RichTextCommands.h"

#include "core/ColorValue.h"
#include "core/Settings.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// One row of a string-transform table: the text handed in and the exact text expected back, both
// as UTF-16 literals so separators such as U+2028 can be written directly.
struct TextCase
{
    const char16_t *input;
    const char16_t *expected;
};

// Turns a char16_t literal from a test table into a QString; an empty literal gives an empty
// QString.
QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Returns a cursor whose selection spans the whole document, the usual input for the selection
// commands below.
QTextCursor selectAll(QTextDocument &doc)
{
    QTextCursor cursor(&doc);
    cursor.select(QTextCursor::Document);
    return cursor;
}

// --- join lines ---------------------------------------------------------------

class JoinLinesTest : public ::testing::TestWithParam<TextCase>
{
};

// Each TextCase row runs through JoinLines alone, with no document involved.
TEST_P(JoinLinesTest, breaksBecomeAtMostOneBlank)
{
    EXPECT_EQ(JoinLines(s(GetParam().input)), s(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, JoinLinesTest,
    ::testing::Values(TextCase { u"a\r\nb", u"a b" },
        // A run of empty lines gives a single blank.
        TextCase { u"one\r\n\r\ntwo", u"one two" }, TextCase { u"one\r\n\r\n\r\n\r\ntwo", u"one two" },
        // A break beside a blank or tab adds nothing.
        TextCase { u"a \r\nb", u"a b" }, TextCase { u"a\r\n b", u"a b" }, TextCase { u"a\t\r\nb", u"a\tb" },
        // The editor's paragraph and line separators, and lone CR or LF.
        TextCase { u"a\u2029b\u2028c", u"a b c" }, TextCase { u"a\nb\rc", u"a b c" },
        // At the edges a missing neighbour counts as no blank.
        TextCase { u"\r\nx", u" x" }, TextCase { u"x\r\n", u"x " }, TextCase { u"", u"" }));

// The two inserted blocks make three paragraphs, "one", an empty one and "two", which must
// collapse into one paragraph joined by a single blank.
TEST(JoinSelectedLines, replacesTheSelectionInTheCaretsFormat)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("one"), bold);
    cursor.insertBlock();
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("two"), bold);

    QTextCursor all = selectAll(doc);
    ASSERT_TRUE(JoinSelectedLines(all));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("one two"));
    EXPECT_EQ(doc.blockCount(), 1);
    QTextCursor probe(&doc);
    // charFormat() reads the character before the cursor, so position 4 probes the inserted blank
    // (index 3) and shows that it took the bold format of the text around it.
    probe.setPosition(4);
    EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Bold);
}

// A table inside the selection stays a table with its cells; the lines
// before and after it are joined on their own, in one undo step.
TEST(JoinSelectedLines, leavesATableInTheSelectionWhole)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("a"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("b"));
    // The table goes in after the paragraph "b", so "a" and "b" lie before it and the text added
    // after End lies behind it.
    QTextTable *table = cursor.insertTable(2, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("x"));
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("y"));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("c"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("d"));
    const QString before = doc.toPlainText();

    QTextCursor all = selectAll(doc);
    ASSERT_TRUE(JoinSelectedLines(all));
    QTextCursor probe(&doc);
    // The table is found again through the position of "x" in the joined text, which shows that
    // the cell text survived the join.
    probe.setPosition(doc.toPlainText().indexOf(u'x'));
    const QTextTable *kept = probe.currentTable();
    ASSERT_NE(kept, nullptr) << doc.toPlainText().toStdString();
    EXPECT_EQ(kept->rows(), 2);
    EXPECT_EQ(kept->columns(), 2);
    EXPECT_EQ(doc.firstBlock().text(), QStringLiteral("a b"));
    EXPECT_EQ(doc.lastBlock().text(), QStringLiteral("c d"));

    // One undo must bring back the exact plain text, so both joins around the table have to share
    // a single edit block.
    doc.undo();
    EXPECT_EQ(doc.toPlainText(), before);

    // Lines inside one cell are joined as anywhere else.
    QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
    // Inserting before the existing "x" splits the cell into the paragraphs "1" and "2x"; joining
    // them gives "1 2x".
    cell.insertText(QStringLiteral("1\n2"));
    cell = table->cellAt(0, 0).firstCursorPosition();
    cell.setPosition(table->cellAt(0, 0).lastPosition(), QTextCursor::KeepAnchor);
    ASSERT_TRUE(JoinSelectedLines(cell));
    EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("1 2x"));
}

// A cursor with no selection makes JoinSelectedLines return false and leaves the text as it was.
TEST(JoinSelectedLines, withoutSelectionNothingChanges)
{
    QTextDocument doc(QStringLiteral("a\nb"));
    QTextCursor cursor(&doc);
    EXPECT_FALSE(JoinSelectedLines(cursor));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("a\nb"));
}

// --- user texts -----------------------------------------------------------------

const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));

// The first default user text has the current date and time put in, using the default date and
// time formats from AAA_STRUCT.
TEST(ExpandUserText, defaultTextOneGetsTheDateAndTime)
{
    const AAA_STRUCT defaults;
    EXPECT_EQ(ExpandUserText(defaults.userdefTexts[0], true, kNow, defaults.dateFormat, defaults.timeFormat),
        QStringLiteral(" - done (2024-03-05 14:07)"));
}

// Both placeholders are replaced wherever they occur, in any letter case, each time by kNow
// formatted with the format passed for it.
TEST(ExpandUserText, everyPlaceholderIgnoringCase)
{
    EXPECT_EQ(ExpandUserText(QStringLiteral("%DATE%|%Date%|%time%|%TiMe%"), true, kNow,
                  QStringLiteral("dd.mm."), QStringLiteral("hh")),
        QStringLiteral("05.03.|05.03.|14|14"));
}

TEST(ExpandUserText, backslashNBreaksLinesOnlyInTextNotes)
{
    // With the text-note flag set, both backslash-n and backslash-N become CRLF; without it the
    // two characters stay literally.
    EXPECT_EQ(ExpandUserText(QStringLiteral("a\\nb\\Nc"), true, kNow, {}, {}), QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(ExpandUserText(QStringLiteral("a\\nb"), false, kNow, {}, {}), QStringLiteral("a\\nb"));
    // The fifth default: fifteen hyphens and a line break.
    const AAA_STRUCT defaults;
    EXPECT_EQ(ExpandUserText(defaults.userdefTexts[4], true, kNow, {}, {}),
        QString(15, u'-') + QStringLiteral("\r\n"));
}

// InsertPlainText turns the CRLF that ExpandUserText produced into a paragraph break rather than
// inserting a line-break character.
TEST(InsertPlainText, lineBreaksBecomeParagraphs)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    InsertPlainText(cursor, ExpandUserText(QStringLiteral("a\\nb"), true, kNow, {}, {}));
    EXPECT_EQ(doc.blockCount(), 2);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("a\nb"));
    // A lone CR counts as a break as well and starts a third paragraph.
    InsertPlainText(cursor, QStringLiteral("\rc"));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("a\nb\nc"));
}

// --- sorting --------------------------------------------------------------------

struct SortCase
{
    const char16_t *input;
    bool ascending;
    const char16_t *expected;
};

class SortLinesTest : public ::testing::TestWithParam<SortCase>
{
};

// The expected results always join lines with CRLF, whatever break the input used.
TEST_P(SortLinesTest, sortsAndJoinsWithCrLf)
{
    EXPECT_EQ(SortLines(s(GetParam().input), GetParam().ascending), s(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, SortLinesTest,
    ::testing::Values(SortCase { u"b\r\nA\r\nc", true, u"A\r\nb\r\nc" },
        SortCase { u"b\r\nA\r\nc", false, u"c\r\nb\r\nA" },
        // A selection ending in a break keeps the break after the last line.
        SortCase { u"b\nA\nc\n", true, u"A\r\nb\r\nc\r\n" },
        SortCase { u"b\u2029A\u2029c\u2029", false, u"c\r\nb\r\nA\r\n" },
        // Without one, the result is trimmed at both ends.
        SortCase { u"b\r\n a", true, u"a\r\nb" }, SortCase { u"x", true, u"x" }));

// The selection wrapper replaces the paragraphs in sorted order in both directions and returns
// false when there is no selection.
TEST(SortSelectedLines, replacesTheSelectedParagraphs)
{
    QTextDocument doc(QStringLiteral("b\nA\nc"));
    QTextCursor all = selectAll(doc);
    ASSERT_TRUE(SortSelectedLines(all, true));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("A\nb\nc"));
    all = selectAll(doc);
    ASSERT_TRUE(SortSelectedLines(all, false));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("c\nb\nA"));
    QTextCursor none(&doc);
    EXPECT_FALSE(SortSelectedLines(none, true));
}

// --- statistics -------------------------------------------------------------------

struct CountCase
{
    const char16_t *text;
    qint64 words;
    qint64 characters;
    qint64 paragraphs;
};

class CountPlainTextTest : public ::testing::TestWithParam<CountCase>
{
};

// All three counts are compared for each row, so a change to one rule shows up in every row that
// depends on it.
TEST_P(CountPlainTextTest, countsWordsCharactersAndBreaks)
{
    const TextStatistics stats = CountPlainText(s(GetParam().text));
    EXPECT_EQ(stats.words, GetParam().words);
    EXPECT_EQ(stats.characters, GetParam().characters);
    EXPECT_EQ(stats.paragraphs, GetParam().paragraphs);
}

// Breaks are never counted as characters, and a run of empty lines counts as one break ("x\n\ny"
// gives 1), but a line holding only a blank stops the run ("x\n \ny" gives 2). Tabs and blanks
// inside the text are characters, and commas and dots do not split words ("a\tb,c.d" gives 2
// words, 7 characters).
INSTANTIATE_TEST_SUITE_P(Cases, CountPlainTextTest,
    ::testing::Values(CountCase { u"x\r\n\r\ny", 2, 2, 1 }, CountCase { u"x\n\ny", 2, 2, 1 },
        CountCase { u"x\n \ny", 2, 3, 2 },
        // Leading and trailing blanks and breaks do not count.
        CountCase { u"  hello   world \r\n", 2, 13, 0 }, CountCase { u"a\tb,c.d", 2, 7, 0 },
        // Characters beyond Latin-1 are word characters; a non-breaking
        // space is no separator.
        CountCase { u"\u20ac \u00e4\u00f6", 2, 4, 0 }, CountCase { u"a\u00a0b", 1, 3, 0 },
        CountCase { u"", 0, 0, 0 }, CountCase { u"a\u2029b", 2, 2, 1 }));

// The last row covers the most negative qint64, whose magnitude is one larger than the largest
// positive qint64.
TEST(GroupThousands, dotsBetweenGroupsOfThree)
{
    const std::pair<qint64, const char *> cases[] = { { 0, "0" }, { 999, "999" }, { 1000, "1.000" },
        { 1234, "1.234" }, { 100000, "100.000" }, { 1234567, "1.234.567" }, { -1234, "-1.234" },
        { std::numeric_limits<qint64>::min(), "-9.223.372.036.854.775.808" } };
    for (const auto &[number, text] : cases)
        EXPECT_EQ(GroupThousands(number), QString::fromLatin1(text)) << number;
}

// At a text width of 4000 pixels no paragraph wraps, so the displayed lines equal the block count;
// the three words are "first", "left" and "right".
TEST(DocumentStatistics, linesFollowTheLayoutAndIncludeTableCells)
{
    QTextDocument doc;
    doc.setTextWidth(4000);
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("first"));
    QTextTable *table = cursor.insertTable(1, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("left"));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("right"));
    // Every paragraph, those of the cells too, is one short line.
    const TextStatistics stats = DocumentStatistics(doc);
    EXPECT_EQ(stats.lines, doc.blockCount());
    EXPECT_GE(stats.lines, 3);
    EXPECT_EQ(stats.words, 3);

    // A long text in a cell wraps inside the cell.
    table->cellAt(0, 1).lastCursorPosition().insertText(QString(QStringLiteral(" word")).repeated(300));
    // Three hundred words added to one cell must wrap, so the layout gives more lines than there
    // are blocks.
    EXPECT_GT(CountDisplayedLines(doc), doc.blockCount());

    // The same 200 words laid out at 4000 and then 150 pixels wide: the narrower width must give
    // more displayed lines.
    QTextDocument narrow;
    narrow.setPlainText(QString(QStringLiteral("word ")).repeated(200));
    narrow.setTextWidth(4000);
    const qint64 wide = CountDisplayedLines(narrow);
    narrow.setTextWidth(150);
    EXPECT_GT(CountDisplayedLines(narrow), wide);
}

TEST(SelectionStatistics, countsOnlyTheSelectedPart)
{
    QTextDocument doc(QStringLiteral("one two\nthree four five\nsix"));
    QTextCursor cursor(&doc);
    // Position 8 is the start of the second paragraph; the selection runs to its end, "three four
    // five", giving 15 characters, 3 words, no break and 1 line.
    cursor.setPosition(8);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    const TextStatistics stats = SelectionStatistics(cursor, 4000);
    EXPECT_EQ(stats.words, 3);
    EXPECT_EQ(stats.characters, 15);
    EXPECT_EQ(stats.paragraphs, 0);
    EXPECT_EQ(stats.lines, 1);
    // A cursor without a selection gives a default-constructed TextStatistics.
    EXPECT_EQ(SelectionStatistics(QTextCursor(&doc), 4000), TextStatistics());
}

// --- printer margin ---------------------------------------------------------------

TEST(PrinterMarginTextWidth, marginsLessUnprintableBordersScaledToTheScreen)
{
    // 8 printable inches at 600 dpi with 100-pixel borders; print margins
    // 25 and 20 mm; the screen at 96 dpi; 10 pixels of inner margins.
    const PrinterPage page { 4800, 600, 100, 100 };
    // 25 mm at 600 dpi is about 590.55 pixels, less the 100-pixel border leaves 490.55; 20 mm
    // gives about 472.44, leaving 372.44.
    const double left = 25 * 600 / 25.4 - 100;
    const double right = 20 * 600 / 25.4 - 100;
    // 4800 − 490.55 − 372.44 ≈ 3937.01 printer pixels, times 96/600 ≈ 629.92, rounded to 630, less
    // the 10 inner pixels gives 620. With 1 mm margins both lie inside the border, so the whole
    // 4800 scales to 768.
    const int expected = int(std::lround((4800 - left - right) * 96 / 600)) - 10;
    EXPECT_EQ(PrinterMarginTextWidth(page, 25, 20, 96, 10), expected);
    // Margins inside the unprintable border take nothing away.
    EXPECT_EQ(PrinterMarginTextWidth(page, 1, 1, 96, 0), 768);
    // Absurd margins never give a width below 1.
    EXPECT_EQ(PrinterMarginTextWidth(page, 500, 500, 96, 0), 1);
    // A default PrinterPage is also clamped to the minimum width of 1.
    EXPECT_EQ(PrinterMarginTextWidth(PrinterPage {}, 25, 20, 96, 0), 1);
}

// --- named styles and font boxes -------------------------------------------------

TEST(NamedStyles, unusedAndUnnamedSlotsAreHidden)
{
    // Only a null string and "(unused)" are checked as hidden; any other name such as "Header" is
    // shown.
    EXPECT_FALSE(NamedStyleShown(QString()));
    EXPECT_FALSE(NamedStyleShown(QStringLiteral("(unused)")));
    EXPECT_TRUE(NamedStyleShown(QStringLiteral("Header")));

    // Renaming one slot to "(unused)" and naming another leaves four visible entries, listed in
    // slot order; the slot numbers in the results start at 1.
    AAA_STRUCT settings;
    settings.styles[1].name = QStringLiteral("(unused)");
    settings.styles[6].name = QStringLiteral("Mine");
    const QList<NamedStyleEntry> visible = VisibleNamedStyles(settings);
    ASSERT_EQ(visible.size(), 4);
    EXPECT_EQ(visible[0].slot, 1);
    EXPECT_EQ(visible[1].slot, 3);
    EXPECT_EQ(visible[2].slot, 4);
    EXPECT_EQ(visible[3].slot, 7);
    EXPECT_EQ(visible[3].name, QStringLiteral("Mine"));
}

TEST(NamedStyles, formatCarriesEveryPartOfTheFontText)
{
    // The decoded font text must set family, point size, weight, italic, underline, strike-out and
    // foreground colour; each is checked on its own below.
    const QTextCharFormat header = NamedStyleFormat(DecodeFontText(u"Verdana\t12\t1010\tcc0000\t0"));
    EXPECT_EQ(header.fontFamilies().toStringList(), QStringList { QStringLiteral("Verdana") });
    EXPECT_EQ(header.fontPointSize(), 12);
    EXPECT_EQ(header.fontWeight(), QFont::Bold);
    EXPECT_FALSE(header.fontItalic());
    EXPECT_TRUE(header.fontUnderline());
    EXPECT_FALSE(header.fontStrikeOut());
    EXPECT_EQ(header.foreground().color(), QColor(0xcc, 0, 0));

    // Applied to plain text, it turns off what the style does not have.
    QTextDocument doc(QStringLiteral("text"));
    QTextCursor all = selectAll(doc);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    all.mergeCharFormat(italic);
    // The selected text was italic beforehand; merging the style switches italic off because the
    // style's format sets it to false explicitly instead of leaving it open.
    MergeFormatAtCursor(all, header);
    QTextCursor probe(&doc);
    probe.setPosition(2);
    EXPECT_FALSE(probe.charFormat().fontItalic());
    EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Bold);
}

TEST(FontSizeFromText, theNumberFormedByTheDigits)
{
    // Every digit in the text counts and all else is skipped, so "1x2" gives 12 and " 14 pt" gives
    // 14; no digits, zero, anything above 1638 and overlong digit runs all give 0.
    const std::pair<const char *, int> cases[] = { { "12", 12 }, { "1x2", 12 }, { " 14 pt", 14 },
        { "abc", 0 }, { "0", 0 }, { "", 0 }, { "1638", 1638 }, { "1639", 0 }, { "99999999999999", 0 } };
    for (const auto &[text, size] : cases)
        EXPECT_EQ(FontSizeFromText(QString::fromLatin1(text)), size) << text;
    // The list of size choices has 16 entries, running from "8" to "72".
    EXPECT_EQ(FontSizeChoices().size(), 16);
    EXPECT_EQ(FontSizeChoices().front(), QStringLiteral("8"));
    EXPECT_EQ(FontSizeChoices().back(), QStringLiteral("72"));
}

} // namespace
