/*
 * Tests the paragraph-level formatting commands on small QTextDocuments built by a fixture: list
 * toggling and list settings, indent steps, paragraph settings and their limits, horizontal lines,
 * page breaks and their on-screen markers, paragraph backgrounds, font choices and picture sizes.
 * Most tests lay out plain paragraphs, select some with paragraphs(first, last), run one command
 * and read block or list formats back. Several check that a command on part of a list or a
 * page-broken paragraph leaves the rest alone. The last test saves the result as RVF and RTF and
 * loads it again to see which settings survive.
 */
#include "documents/richtext/RichTextFormatting.h"

#include "support/DocumentCompare.h"
#include "documents/richtext/RichTextCommands.h"
#include "documents/rtf/Rtf.h"
#include "documents/rvf/Rvf.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// A document of the given paragraphs; the cursor selects paragraphs
// [first, last].
class RichTextFormattingTest : public ::testing::Test
{
protected:
    // Replaces the whole document with one paragraph per string; each test calls this before
    // selecting.
    void setParagraphs(const QStringList &paragraphs) { m_doc.setPlainText(paragraphs.join(u'\n')); }

    // Builds a selection touching paragraphs first through last; callers rely on the last
    // paragraph being non-empty so that its start + 1 stays inside the document.
    QTextCursor paragraphs(int first, int last)
    {
        QTextCursor c(m_doc.findBlockByNumber(first));
        // Anchor at the start of the first block, position one character into the last block, so
        // the last paragraph is inside the selection without taking the block after it.
        c.setPosition(m_doc.findBlockByNumber(last).position() + 1, QTextCursor::KeepAnchor);
        return c;
    }

    QTextBlock block(int number) const { return m_doc.findBlockByNumber(number); }
    // Returns the list style of a paragraph, or 0 when it is in no list; Qt's list styles are
    // negative values, so 0 never matches one.
    int listStyle(int number) const
    {
        const QTextList *list = block(number).textList();
        return list ? list->format().style() : 0;
    }

    // Fresh for each test, since gtest builds a new fixture object per TEST_F.
    QTextDocument m_doc;
};

} // namespace

// Bullets on the first two paragraphs must form one shared QTextList in disc style while the third
// paragraph stays plain.
TEST_F(RichTextFormattingTest, bulletToggleMakesOneListAndTakesItAwayAgain)
{
    setParagraphs({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    QTextCursor c = paragraphs(0, 1);
    ToggleList(c, false);
    EXPECT_EQ(listStyle(0), QTextListFormat::ListDisc);
    EXPECT_EQ(block(0).textList(), block(1).textList());
    EXPECT_EQ(listStyle(2), 0);

    // Numbers on bullets turn them into a numbered list, not off.
    ToggleList(c, true);
    // Toggling numbers over bullets switches the style of the existing list to decimal.
    EXPECT_EQ(listStyle(0), QTextListFormat::ListDecimal);
    EXPECT_EQ(listStyle(1), QTextListFormat::ListDecimal);

    // Toggling numbers again on a numbered selection removes the list and resets the indent it
    // carried.
    ToggleList(c, true);
    EXPECT_EQ(listStyle(0), 0);
    EXPECT_EQ(listStyle(1), 0);
    EXPECT_EQ(block(0).blockFormat().indent(), 0) << "leaving the list does not leave its indent behind";

    // A selection partly in a list becomes one list as a whole.
    QTextCursor first = paragraphs(0, 0);
    // With only paragraph 0 in a list, toggling bullets on all three must join the plain
    // paragraphs to that list rather than remove it.
    ToggleList(first, false);
    QTextCursor all = paragraphs(0, 2);
    ToggleList(all, false);
    EXPECT_EQ(block(0).textList(), block(2).textList());
    EXPECT_EQ(listStyle(2), QTextListFormat::ListDisc);
}

TEST_F(RichTextFormattingTest, listSettingsAreAppliedReadAndValidated)
{
    setParagraphs({ QStringLiteral("a"), QStringLiteral("b") });
    QTextCursor c = paragraphs(0, 1);
    const ListSettings roman { QTextListFormat::ListUpperRoman, QStringLiteral("("), QStringLiteral(")") };
    // Roman numerals with a prefix and a suffix; the second item must render as "(II)".
    ApplyListSettings(c, roman);
    EXPECT_EQ(ListSettingsAt(QTextCursor(block(1))), roman);
    EXPECT_EQ(block(1).textList()->itemText(block(1)), QStringLiteral("(II)"));

    // Changing the style of a whole list keeps it one list.
    const QTextList *list = block(0).textList();
    // Settings covering the whole list change its format in place, so the QTextList pointer stays
    // the same.
    ApplyListSettings(c, { QTextListFormat::ListSquare, {}, {} });
    EXPECT_EQ(block(0).textList(), list);
    EXPECT_EQ(ListSettingsAt(QTextCursor(block(0))).style, QTextListFormat::ListSquare);

    // A default ListSettings removes the list, and reading at a paragraph outside any list gives a
    // default ListSettings back.
    ApplyListSettings(c, ListSettings());
    EXPECT_FALSE(block(0).textList());
    EXPECT_EQ(ListSettingsAt(QTextCursor(block(0))), ListSettings());

    EXPECT_TRUE(ListSettingsValid(roman));
    // A style value that is not a list style, a line break in the prefix and an eleven-character
    // suffix are each refused.
    EXPECT_FALSE(ListSettingsValid({ 7, {}, {} }));
    EXPECT_FALSE(ListSettingsValid({ QTextListFormat::ListDecimal, QStringLiteral("a\nb"), {} }));
    EXPECT_FALSE(ListSettingsValid({ QTextListFormat::ListDecimal, {}, QString(11, u'x') }));
}

TEST_F(RichTextFormattingTest, indentStepsMoveParagraphsAndListsWithinTheirLimits)
{
    setParagraphs({ QStringLiteral("text"), QStringLiteral("item"), QStringLiteral("item 2") });
    QTextCursor item = paragraphs(1, 2);
    // Making the last two paragraphs a list gives that list indent 1, while the plain first
    // paragraph stays at indent 0.
    ToggleList(item, false);

    QTextCursor all = paragraphs(0, 2);
    // One step moves the plain paragraph's block indent from 0 to 1 and the list's format indent
    // from 1 to 2, the list counted once.
    ASSERT_TRUE(ChangeIndent(all, +1));
    EXPECT_EQ(block(0).blockFormat().indent(), 1);
    EXPECT_EQ(block(1).textList()->format().indent(), 2) << "the list moves once, not once a paragraph";
    ASSERT_TRUE(ChangeIndent(all, -1));
    EXPECT_EQ(block(0).blockFormat().indent(), 0);
    EXPECT_EQ(block(1).textList()->format().indent(), 1);
    // Nothing goes further out than no indent, or the list's first level.
    EXPECT_FALSE(ChangeIndent(all, -1));

    // A plain paragraph is stepped in kMaxIndentSteps times; the next step must fail and leave the
    // indent at that limit.
    QTextCursor text = paragraphs(0, 0);
    for (int i = 0; i < kMaxIndentSteps; ++i)
        ChangeIndent(text, +1);
    EXPECT_FALSE(ChangeIndent(text, +1));
    EXPECT_EQ(block(0).blockFormat().indent(), kMaxIndentSteps);
}

// List commands on some items of a longer list act on those items only:
// the others keep their list, their style and their numbering.
TEST_F(RichTextFormattingTest, listCommandsOnSomeItemsLeaveTheRestOfTheList)
{
    // Three bullet items in one list, the list whose identity is then followed through the partial
    // edits.
    setParagraphs({ QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") });
    QTextCursor all = paragraphs(0, 2);
    ToggleList(all, false);
    const QTextList *outer = block(0).textList();

    // One step in: the middle item nests under the first.
    QTextCursor middle = paragraphs(1, 1);
    // Indenting only the middle item moves it into a new list at indent 2 while the outer list
    // keeps indent 1 and the other two items.
    ASSERT_TRUE(ChangeIndent(middle, +1));
    EXPECT_EQ(block(0).textList(), outer);
    EXPECT_EQ(block(2).textList(), outer);
    ASSERT_NE(block(1).textList(), outer);
    EXPECT_EQ(block(1).textList()->format().indent(), 2);
    EXPECT_EQ(outer->format().indent(), 1);
    EXPECT_EQ(listStyle(1), QTextListFormat::ListCircle) << "a nested bullet list gets the next shape";

    // And out again: back into the list it came from, in its place.
    middle = paragraphs(1, 1);
    // Stepping out puts the item back into the outer list at its old place: three items again, and
    // the middle one has item number 1, counting from 0.
    ASSERT_TRUE(ChangeIndent(middle, -1));
    EXPECT_EQ(block(1).textList(), outer);
    EXPECT_EQ(outer->count(), 3);
    EXPECT_EQ(outer->itemNumber(block(1)), 1);

    // Numbers on the last item only: the first two stay bullets.
    QTextCursor last = paragraphs(2, 2);
    // Numbers on the last item alone take it out of the outer list into a decimal list of its own,
    // leaving the outer list with two items.
    ToggleList(last, true);
    EXPECT_EQ(listStyle(0), QTextListFormat::ListDisc);
    EXPECT_EQ(listStyle(1), QTextListFormat::ListDisc);
    EXPECT_EQ(listStyle(2), QTextListFormat::ListDecimal);
    EXPECT_EQ(outer->count(), 2);

    // Settings for the first item only do not restyle the second.
    QTextCursor first = paragraphs(0, 0);
    // Square style on the first item alone changes that item only; the second stays a disc bullet.
    ApplyListSettings(first, { QTextListFormat::ListSquare, {}, {} });
    EXPECT_EQ(listStyle(0), QTextListFormat::ListSquare);
    EXPECT_EQ(listStyle(1), QTextListFormat::ListDisc);
}

TEST_F(RichTextFormattingTest, paragraphSettingsApplyToEverySelectedParagraphAndReadBack)
{
    setParagraphs({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    struct Case
    {
        LineSpacing spacing;
        double value;
    };
    // Each line-spacing kind with a value in its range, checked so that applying and reading back
    // give the same settings.
    for (const Case &k : { Case { LineSpacing::Single, 100 }, Case { LineSpacing::OneAndHalf, 100 },
             Case { LineSpacing::Double, 100 }, Case { LineSpacing::Proportional, 120 },
             Case { LineSpacing::AtLeast, 14 }, Case { LineSpacing::Exactly, 18 } }) {
        ParagraphSettings s;
        s.alignment = Qt::AlignRight;
        s.leftIndent = 40;
        s.rightIndent = 10;
        s.firstLineIndent = -20;
        s.spaceBefore = 6;
        s.spaceAfter = 8;
        s.lineSpacing = k.spacing;
        s.lineSpacingValue = k.value;
        ASSERT_TRUE(ParagraphSettingsValid(s));
        QTextCursor c = paragraphs(0, 1);
        ApplyParagraphSettings(c, s);
        // Read back from the second selected paragraph, with the document's indent width used to
        // turn indent steps into a length.
        const ParagraphSettings back = ParagraphSettingsOf(block(1).blockFormat(), m_doc.indentWidth());
        EXPECT_EQ(back.lineSpacing, k.spacing);
        EXPECT_DOUBLE_EQ(back.lineSpacingValue, k.value);
        EXPECT_EQ(back, s);
        // The unselected third paragraph must read back as default settings.
        EXPECT_EQ(ParagraphSettingsOf(block(2).blockFormat(), m_doc.indentWidth()), ParagraphSettings());
    }
}

TEST_F(RichTextFormattingTest, indentStepsShowAsLeftIndentAndBecomeOne)
{
    setParagraphs({ QStringLiteral("a") });
    QTextCursor c = paragraphs(0, 0);
    // Two indent steps with no explicit margin; read at an indent width of 40 they show as a left
    // indent of 2 × 40 = 80.
    ChangeIndent(c, +2);
    ParagraphSettings s = ParagraphSettingsOf(block(0).blockFormat(), 40);
    EXPECT_EQ(s.leftIndent, 80);
    ApplyParagraphSettings(c, s);
    // Applying the settings turns the steps into a left margin of 80 and clears the step count, so
    // the indent is not counted twice.
    EXPECT_EQ(block(0).blockFormat().indent(), 0);
    EXPECT_EQ(block(0).blockFormat().leftMargin(), 80);
}

TEST_F(RichTextFormattingTest, paragraphSettingsOutsideTheirRangesAreRefused)
{
    // Builds default settings, lets the lambda change one field and returns whether the result is
    // valid.
    const auto with = [](auto change) {
        ParagraphSettings s;
        change(s);
        return ParagraphSettingsValid(s);
    };
    EXPECT_TRUE(with([](ParagraphSettings &) {}));
    // A first-line indent of −1 with no left indent would put the first line to the left of the
    // page.
    EXPECT_FALSE(with([](ParagraphSettings &s) { s.firstLineIndent = -1; })) << "left of the page";
    // A hanging first line exactly as deep as the left indent is allowed.
    EXPECT_TRUE(with([](ParagraphSettings &s) {
        s.leftIndent = 30;
        s.firstLineIndent = -30;
    }));
    EXPECT_FALSE(with([](ParagraphSettings &s) { s.rightIndent = kMaxParagraphLength + 1; }));
    EXPECT_FALSE(with([](ParagraphSettings &s) { s.spaceBefore = -2; }));
    // A proportional spacing of 20 and an exact spacing of 0 lie outside their ranges.
    EXPECT_FALSE(with([](ParagraphSettings &s) {
        s.lineSpacing = LineSpacing::Proportional;
        s.lineSpacingValue = 20;
    }));
    EXPECT_FALSE(with([](ParagraphSettings &s) {
        s.lineSpacing = LineSpacing::Exactly;
        s.lineSpacingValue = 0;
    }));
    // The flag picks the unit: false is centimetres, 2.54 of which are 96 pixels; true is inches,
    // so 48 pixels are 0.5.
    EXPECT_NEAR(LengthToPixels(2.54, false), 96, 1e-9);
    EXPECT_NEAR(PixelsToLength(48, true), 0.5, 1e-9);
}

TEST_F(RichTextFormattingTest, horizontalLineSplitsTheParagraphAndTheCaretFollowsIt)
{
    setParagraphs({ QStringLiteral("abcd") });
    QTextCursor c(&m_doc);
    // Position 2 lies between "ab" and "cd".
    c.setPosition(2);
    InsertHorizontalLine(c);
    ASSERT_EQ(m_doc.blockCount(), 3);
    EXPECT_EQ(block(0).text(), QStringLiteral("ab"));
    EXPECT_TRUE(block(1).text().isEmpty());
    EXPECT_TRUE(IsHorizontalLine(block(1).blockFormat()));
    EXPECT_EQ(block(2).text(), QStringLiteral("cd"));
    // After the insertion the caret stands at the start of "cd", the paragraph after the line.
    EXPECT_EQ(c.block(), block(2));
    EXPECT_TRUE(c.atBlockStart());

    // In a list the line stands outside it; the items go on around it.
    setParagraphs({ QStringLiteral("item") });
    // A single list item, with the line then inserted at the end of the document.
    QTextCursor item(&m_doc);
    ToggleList(item, false);
    item.movePosition(QTextCursor::End);
    InsertHorizontalLine(item);
    // The line's own paragraph is outside the list, and the paragraph after it is still a list
    // item but not a line.
    EXPECT_FALSE(block(1).textList());
    EXPECT_TRUE(IsHorizontalLine(block(1).blockFormat()));
    EXPECT_TRUE(block(2).textList());
    EXPECT_FALSE(IsHorizontalLine(block(2).blockFormat()));
}

TEST_F(RichTextFormattingTest, pageBreakStartsTheSecondPartOnANewPage)
{
    setParagraphs({ QStringLiteral("page one page two") });
    QTextCursor c(&m_doc);
    // Position 9 is just after "page one ", so the break-before policy goes to the new second
    // paragraph, not the first.
    c.setPosition(9);
    InsertPageBreak(c);
    ASSERT_EQ(m_doc.blockCount(), 2);
    EXPECT_EQ(block(0).text(), QStringLiteral("page one "));
    EXPECT_FALSE(block(0).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_TRUE(block(1).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(c.block(), block(1));

    // At a paragraph's start that paragraph itself begins the page.
    QTextCursor start(block(1));
    // A page break at the start of a paragraph sets the policy on that paragraph and adds no
    // block.
    InsertPageBreak(start);
    EXPECT_EQ(m_doc.blockCount(), 2);
}

// The page break belongs to the paragraph that begins the page; the
// paragraphs made by splitting it do not begin further pages.
TEST_F(RichTextFormattingTest, splittingAParagraphOnANewPageKeepsOnePageBreak)
{
    // Encodes each paragraph as one letter, upper case where it carries a break-before policy, l
    // or L for horizontal lines, so a whole document compares as a short string.
    const auto pageBreaks = [this] {
        QString marks;
        for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next()) {
            const bool pageBreak = b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
            marks
                += IsHorizontalLine(b.blockFormat()) ? (pageBreak ? u'L' : u'l') : (pageBreak ? u'P' : u'p');
        }
        return marks.toStdString();
    };
    struct Case
    {
        const char *name;
        int position; // in "one" + "page two"
        std::function<void(QTextCursor &)> run;
        const char *expected; // per paragraph: p / P (page break), l / L a horizontal line
    };
    // Inserting a line at position 4 gives "pLp": the line's paragraph begins the page and "page
    // two" drops its break.
    const auto line = [](QTextCursor &c) { InsertHorizontalLine(c); };
    // A plain paragraph split followed by EndParagraphSplit; in every case exactly one paragraph
    // keeps the page break.
    const auto split = [](QTextCursor &c) {
        c.insertBlock();
        EndParagraphSplit(c);
    };
    // Pasted text, an inserted text file, user texts and sorted lines.
    const auto lines = [](QTextCursor &c) { InsertPlainText(c, QStringLiteral("\r\n\r\n")); };
    // Positions in "one" + "page two": 4 is the start of "page two", 8 the blank after "page", 12
    // its end.
    const Case cases[] = {
        { "line at the start", 4, line, "pLp" },
        { "line in the middle", 8, line, "pPlp" },
        { "line at the end", 12, line, "pPlp" },
        { "split at the start", 4, split, "pPp" },
        { "split in the middle", 8, split, "pPp" },
        { "split at the end", 12, split, "pPp" },
        { "lines at the start", 4, lines, "pPpp" },
        { "lines in the middle", 8, lines, "pPpp" },
        { "lines at the end", 12, lines, "pPpp" },
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Each case starts again from two paragraphs with a page break before the second, checked
        // as "pP" before the command runs.
        setParagraphs({ QStringLiteral("one"), QStringLiteral("page two") });
        QTextCursor page(block(1));
        InsertPageBreak(page);
        ASSERT_EQ(pageBreaks(), "pP");
        QTextCursor c(&m_doc);
        c.setPosition(k.position);
        k.run(c);
        EXPECT_EQ(pageBreaks(), k.expected);
        // Whatever the command, the text itself must be unchanged once the paragraph breaks are
        // removed.
        EXPECT_EQ(m_doc.toPlainText().remove(u'\n'), QStringLiteral("onepage two"));
    }

    // A paragraph that was not split keeps its page break.
    setParagraphs({ QStringLiteral("one"), QStringLiteral("two") });
    QTextCursor second(block(1));
    InsertPageBreak(second);
    EndParagraphSplit(second);
    // EndParagraphSplit on a paragraph that was not split must not clear its break.
    EXPECT_EQ(pageBreaks(), "pP");
}

TEST_F(RichTextFormattingTest, pageBreakMarkersStandAtTheTopOfEveryParagraphThatBeginsAPage)
{
    m_doc.setTextWidth(400);
    setParagraphs({ QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") });
    // No paragraph begins a page yet, so there are no markers.
    EXPECT_TRUE(PageBreakMarkerLines(m_doc).isEmpty());

    QTextCursor two(block(1));
    InsertPageBreak(two);
    QTextCursor first(block(0));
    InsertPageBreak(first);
    QTextCursor end(&m_doc);
    end.movePosition(QTextCursor::End);
    // A one-row table is appended so that one marker falls inside a cell.
    QTextTable *table = end.insertTable(1, 2);
    QTextCursor cell = table->cellAt(0, 1).firstCursorPosition();
    cell.insertText(QStringLiteral("cell"));
    // The cell's paragraph gets a page break of its own and must get a marker inside the table.
    InsertPageBreak(cell);

    const QList<QLineF> lines = PageBreakMarkerLines(m_doc);
    // Markers come in document order: first paragraph, second paragraph, then the cell.
    ASSERT_EQ(lines.size(), 3);
    const auto rectOf = [this](const QTextBlock &b) { return m_doc.documentLayout()->blockBoundingRect(b); };
    // The cell's paragraph is found through the cell's last cursor position, since the cell holds
    // only "cell".
    const QTextBlock cellBlock = table->cellAt(0, 1).lastCursorPosition().block();
    const QTextBlock marked[] = { block(0), block(1), cellBlock };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRectF rect = rectOf(marked[i]);
        EXPECT_DOUBLE_EQ(lines[i].y1(), rect.top());
        EXPECT_DOUBLE_EQ(lines[i].y2(), rect.top());
        EXPECT_DOUBLE_EQ(lines[i].x1(), rect.left());
        EXPECT_DOUBLE_EQ(lines[i].x2(), rect.right());
    }
    EXPECT_GT(lines[1].y1(), lines[0].y1());
    // Each marker is a horizontal line along the top edge of its paragraph's layout rectangle, so
    // the cell's marker is narrower than the first paragraph's.
    EXPECT_GT(lines[0].length(), lines[2].length()) << "a cell's marker spans the cell only";

    // Within an area only the markers whose paragraph begins in it.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // A two-pixel band around one marker's height must return exactly that marker.
        const QList<QLineF> inArea = PageBreakMarkerLines(m_doc, QRectF(0, lines[i].y1() - 1, 400, 2));
        ASSERT_EQ(inArea.size(), 1);
        EXPECT_EQ(inArea[0], lines[i]);
    }
    // An area from just above the first marker down past the last returns all three, in the same
    // order.
    EXPECT_EQ(PageBreakMarkerLines(m_doc, QRectF(0, lines[0].y1() - 1, 400, lines[2].y1() + 2)), lines);
    EXPECT_TRUE(PageBreakMarkerLines(m_doc, QRectF(0, lines[2].y1() + 50, 400, 100)).isEmpty());

    // The markers follow the layout.
    const double before = lines[1].length();
    // Halving the text width lays the second paragraph out narrower, so its marker must shrink
    // too.
    m_doc.setTextWidth(200);
    EXPECT_LT(PageBreakMarkerLines(m_doc)[1].length(), before);
}

TEST_F(RichTextFormattingTest, paragraphBackgroundIsSetAndRemoved)
{
    setParagraphs({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    QTextCursor c = paragraphs(0, 1);
    SetParagraphBackground(c, QColor(255, 255, 200));
    EXPECT_EQ(ParagraphBackgroundAt(QTextCursor(block(1))), QColor(255, 255, 200));
    EXPECT_FALSE(ParagraphBackgroundAt(QTextCursor(block(2))).isValid());
    // An invalid QColor clears the background; the brush property is removed, not set to an
    // invalid colour.
    SetParagraphBackground(c, QColor());
    EXPECT_FALSE(ParagraphBackgroundAt(QTextCursor(block(0))).isValid());
    EXPECT_FALSE(block(0).blockFormat().hasProperty(QTextFormat::BackgroundBrush));
}

TEST_F(RichTextFormattingTest, fontChoiceReadsWhatTheFormatLeavesOpenFromTheDefault)
{
    QTextCharFormat f;
    f.setFontItalic(true);
    f.setForeground(QColor(0, 128, 0));
    // The format sets only italic and colour, so family and size come from the default font passed
    // in and bold stays off.
    const FontChoice choice = FontChoiceOf(f, QFont(QStringLiteral("Verdana"), 11));
    EXPECT_EQ(choice.family, QStringLiteral("Verdana"));
    EXPECT_EQ(choice.pointSize, 11);
    EXPECT_TRUE(choice.italic);
    EXPECT_FALSE(choice.bold);
    EXPECT_EQ(choice.color, QColor(0, 128, 0));

    // No colour is chosen, so the format built from this choice must not carry a foreground brush.
    FontChoice wanted { QStringLiteral("Courier New"), 14, true, false, true, true, QColor() };
    const QTextCharFormat applied = FontChoiceFormat(wanted);
    // Reading the built format back against a default QFont must give the same choice, since every
    // other field is set in the format.
    EXPECT_FALSE(applied.hasProperty(QTextFormat::ForegroundBrush)) << "no colour chosen, none changed";
    EXPECT_EQ(FontChoiceOf(applied, QFont()), wanted);
    EXPECT_TRUE(FontChoiceValid(wanted));
    // A blank family, a size of 0.5 and a size of 5000 are each refused.
    for (const auto &[family, size] : { std::pair(QStringLiteral(" "), 10.0),
             std::pair(QStringLiteral("Verdana"), 0.5), std::pair(QStringLiteral("Verdana"), 5000.0) }) {
        FontChoice bad = wanted;
        bad.family = family;
        bad.pointSize = size;
        EXPECT_FALSE(FontChoiceValid(bad)) << family.toStdString() << " " << size;
    }
}

TEST_F(RichTextFormattingTest, pictureAtTheCaretIsFoundAndResized)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The 40 × 20 image is registered as a document resource under the name the image format
    // refers to, so its natural size can be looked up.
    m_doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")), image);
    QTextCursor c(&m_doc);
    c.insertText(QStringLiteral("ab"));
    QTextImageFormat pic;
    pic.setName(QStringLiteral("pic"));
    c.insertImage(pic);
    c.insertText(QStringLiteral("cd"));

    c.setPosition(1);
    // The picture is the character at position 2, so the caret at 1 has it neither before nor
    // after.
    EXPECT_FALSE(PictureAtCursor(c));
    c.setPosition(2);
    // With the caret at 2 the picture follows it, and the result reports the picture's position as
    // 2.
    ASSERT_TRUE(PictureAtCursor(c));
    EXPECT_EQ(PictureAtCursor(c)->position, 2);
    c.setPosition(3);
    ASSERT_TRUE(PictureAtCursor(c)) << "just before the caret";
    c.setPosition(1);
    c.setPosition(3, QTextCursor::KeepAnchor);
    // A selection wider than the picture does not count as selecting it.
    EXPECT_FALSE(PictureAtCursor(c)) << "a selection of more than the picture";

    EXPECT_EQ(PictureShownSize(m_doc, pic), QSizeF(40, 20));
    // Resizing to 80 × 40 sets the shown size but keeps the name, and the natural size is still
    // read from the 40 × 20 resource.
    ASSERT_TRUE(SetPictureSize(m_doc, 2, QSizeF(80, 40)));
    c.setPosition(2);
    EXPECT_EQ(PictureShownSize(m_doc, PictureAtCursor(c)->format), QSizeF(80, 40));
    EXPECT_EQ(PictureAtCursor(c)->format.name(), QStringLiteral("pic"));
    EXPECT_EQ(PictureNaturalSize(m_doc, PictureAtCursor(c)->format), QSizeF(40, 20));
    EXPECT_FALSE(SetPictureSize(m_doc, 0, QSizeF(10, 10))) << "no picture there";
    // Position 0 holds a letter, not a picture, and a zero width is refused.
    EXPECT_FALSE(SetPictureSize(m_doc, 2, QSizeF(0, 10)));

    QTextImageFormat onlyWidth = pic;
    onlyWidth.setWidth(20);
    // With only the width set, the height follows the natural ratio: 20 wide gives 20 × 20/40 = 10
    // high.
    EXPECT_EQ(PictureShownSize(m_doc, onlyWidth), QSizeF(20, 10));
}

// What the dialogs set is kept by the note format and, as far as RTF has
// words for it, by RTF.
TEST_F(RichTextFormattingTest, whatTheDialogsSetSurvivesTheNoteFormatAndRtf)
{
    // Four paragraphs: the first gets paragraph settings and a background, the middle two a list,
    // the last a page break and a horizontal line after it.
    setParagraphs(
        { QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("four") });
    QTextCursor c = paragraphs(0, 0);
    ParagraphSettings s;
    s.alignment = Qt::AlignHCenter;
    s.leftIndent = 30;
    s.spaceBefore = 12;
    s.lineSpacing = LineSpacing::Exactly;
    s.lineSpacingValue = 15;
    ApplyParagraphSettings(c, s);
    SetParagraphBackground(c, QColor(240, 230, 140));
    QTextCursor list = paragraphs(1, 2);
    ApplyListSettings(list, { QTextListFormat::ListLowerAlpha, QString(), QStringLiteral(")") });
    QTextCursor end(block(3));
    InsertPageBreak(end);
    end.movePosition(QTextCursor::EndOfBlock);
    InsertHorizontalLine(end);

    QTextDocument loaded;
    // The note format must load again with no difference at all from the original document.
    ASSERT_TRUE(LoadRvf(SaveRvf(m_doc), loaded).loaded());
    EXPECT_EQ(test::DocumentDifference(m_doc, loaded), QString());

    QTextDocument rtf;
    // RTF is checked only for the settings it can carry.
    ASSERT_TRUE(LoadRtf(SaveRtf(m_doc), rtf).ok);
    const QTextBlockFormat first = rtf.findBlockByNumber(0).blockFormat();
    EXPECT_EQ(first.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(first.background().color(), QColor(240, 230, 140));
    EXPECT_EQ(first.lineHeightType(), QTextBlockFormat::FixedHeight);
    // The exact spacing of 15 reads back as a fixed height of 20, which is 15 × 96 / 72.
    EXPECT_NEAR(first.lineHeight(), 20, 0.1);
    EXPECT_NEAR(first.leftMargin(), 30, 0.1);
    const QTextList *rtfList = rtf.findBlockByNumber(1).textList();
    ASSERT_TRUE(rtfList);
    EXPECT_EQ(rtfList->format().style(), QTextListFormat::ListLowerAlpha);
    EXPECT_EQ(rtfList->format().numberSuffix(), QStringLiteral(")"));
    EXPECT_TRUE(
        rtf.findBlockByNumber(3).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    // The horizontal line may land in any paragraph after the RTF round trip, so all paragraphs
    // are searched for it.
    bool line = false;
    for (QTextBlock b = rtf.begin(); b.isValid(); b = b.next())
        line = line || IsHorizontalLine(b.blockFormat());
    EXPECT_TRUE(line);
}
