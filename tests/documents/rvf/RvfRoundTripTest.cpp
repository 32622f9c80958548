// Saving a document as ".rvf" and loading it back gives the same document:
// hand-made documents for each kind of content, then many random ones.

#include "support/DocumentCompare.h"
#include "support/RandomDocument.h"
#include "documents/rvf/Rvf.h"
#include "documents/rvf/RvfContainer.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

using namespace ov;
using ov::test::DocumentDifference;
using ov::test::DocumentOutline;

namespace {

// Saves, loads into a fresh document, compares; also checks the extractor
// against the loaded document's text.
void ExpectRoundTrip(const QTextDocument &doc)
{
    // This overload of SaveRvf fills bytes and reports success; the overload returning the bytes
    // directly is used further down.
    QByteArray bytes;
    ASSERT_TRUE(SaveRvf(doc, bytes));
    QTextDocument loaded;
    const RvfLoadResult result = LoadRvf(bytes, loaded);
    ASSERT_EQ(result.status, RvfLoadResult::Ok) << result.reason.toStdString();
    // An empty difference means the documents match; on a mismatch both outlines are printed so
    // the differing part can be found.
    const QString diff = DocumentDifference(doc, loaded);
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString() << "\nexpected:\n"
                                << DocumentOutline(doc).toStdString() << "actual:\n"
                                << DocumentOutline(loaded).toStdString();
    // The extractor returns no value when it cannot read the file; it must read every file the
    // writer produced.
    const std::optional<QString> text = ExtractRvfPlainText(bytes);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, loaded.toPlainText());
    // Saving the loaded document again gives the same bytes.
    EXPECT_EQ(SaveRvf(loaded).toStdString(), bytes.toStdString());
    // The structure is exactly the compact JSON Qt writes for it.
    const RvfContainer container = ParseRvfContainer(bytes);
    // The "document" section holds the structure as JSON, separate from the text section.
    const RvfSection *structure = container.find("document");
    ASSERT_NE(structure, nullptr);
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(structure->data.toByteArray(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    // Qt re-serialising the parsed structure in compact form must give back the stored bytes
    // exactly, so key order, number form and escapes all match Qt's writer.
    EXPECT_EQ(structure->data.toByteArray().toStdString(), json.toJson(QJsonDocument::Compact).toStdString());
}

// Each pixel is the seed XORed with a mix of its position, so neighbours differ: pixel (1,0) is
// seed ^ 0x10203 and (0,1) is seed ^ 0x30201. For the small sizes used here the mix stays below
// 0x1000000, so the alpha byte is the seed's own, 0xFF opaque or 0x80 half transparent.
QImage TestImage(int w, int h, QRgb seed)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, seed ^ QRgb(x * 0x10203 + y * 0x30201));
    }
    return image;
}

// The name becomes the parameterised test's suffix; build fills an empty document with one kind of
// content.
struct HandCase
{
    const char *name;
    std::function<void(QTextDocument &)> build;
};

const HandCase kHandCases[] = {
    { "empty", [](QTextDocument &) {} },
    { "plainParagraphs",
        [](QTextDocument &d) {
            // Double spaces, a tab, an empty paragraph and a character outside the Basic
            // Multilingual Plane, which QString holds as a surrogate pair.
            d.setPlainText(QStringLiteral("one\ntwo\n\nfour  with\ttab \u00e4\u4e2d\U0001F600"));
        } },
    { "characterFormats",
        [](QTextDocument &d) {
            QTextCursor c(&d);
            QTextCharFormat f;
            f.setFontFamilies({ QStringLiteral("Courier New") });
            f.setFontPointSize(14.5);
            f.setFontWeight(QFont::Bold);
            f.setFontItalic(true);
            f.setFontUnderline(true);
            f.setFontStrikeOut(true);
            f.setForeground(QColor(255, 0, 0));
            f.setBackground(QColor(0, 128, 0));
            c.insertText(QStringLiteral("styled"), f);
            // The plain run right after the styled one checks that the writer ends the format at
            // the run boundary.
            c.insertText(QStringLiteral(" plain"), QTextCharFormat());
        } },
    { "paragraphFormatsAndLineBreak",
        [](QTextDocument &d) {
            QTextCursor c(&d);
            QTextBlockFormat b;
            b.setAlignment(Qt::AlignRight);
            b.setLeftMargin(12);
            b.setRightMargin(3);
            // A negative first-line indent, so the value's sign must survive.
            b.setTextIndent(-8);
            b.setTopMargin(4);
            b.setBottomMargin(6);
            b.setBackground(QColor(255, 255, 225));
            c.setBlockFormat(b);
            c.insertText(
                QStringLiteral("line one") + QChar(QChar::LineSeparator) + QStringLiteral("line two"));
            b.setAlignment(Qt::AlignJustify);
            // The new block copies the margins and background of b and changes only the alignment.
            c.insertBlock(b);
            c.insertText(QStringLiteral("justified"));
        } },
    { "nestedLists",
        [](QTextDocument &d) {
            QTextCursor c(&d);
            c.insertText(QStringLiteral("before"));
            c.insertBlock();
            QTextListFormat outer;
            outer.setStyle(QTextListFormat::ListDecimal);
            QTextList *l1 = c.createList(outer);
            c.insertText(QStringLiteral("one"));
            c.insertBlock();
            QTextListFormat inner;
            inner.setStyle(QTextListFormat::ListCircle);
            inner.setIndent(2);
            // createList moves the current block out of the outer list into a new inner list.
            c.createList(inner);
            c.insertText(QStringLiteral("one.a"));
            c.insertBlock();
            // Putting the next block back into the outer list makes the outer list surround the
            // inner item, which the writer must keep as one list.
            l1->add(c.block());
            c.insertText(QStringLiteral("two"));
            // A second list with the same format stays a separate list.
            c.insertBlock(QTextBlockFormat());
            c.insertText(QStringLiteral("between"));
            c.insertBlock();
            // The same format again creates a new QTextList object, which must load back as a list
            // of its own.
            c.createList(outer);
            c.insertText(QStringLiteral("restart at one"));
        } },
    { "tableAtStartWithMergedCells",
        [](QTextDocument &d) {
            QTextCursor c(&d);
            QTextTableFormat tf;
            tf.setColumnWidthConstraints(
                { QTextLength(QTextLength::FixedLength, 50), QTextLength(QTextLength::PercentageLength, 30),
                    QTextLength(QTextLength::VariableLength, 0) });
            tf.setBorder(1);
            tf.setCellPadding(3);
            // The cursor is at position 0, so the table comes first in the document.
            QTextTable *t = c.insertTable(3, 3, tf);
            // The first merge joins rows 0-1 and columns 0-1; the second joins columns 1-2 of the
            // last row, leaving cell (1,2) unmerged.
            t->mergeCells(0, 0, 2, 2);
            t->mergeCells(2, 1, 1, 2);
            QTextTableCellFormat cf;
            cf.setBackground(QColor(10, 20, 30));
            cf.setPadding(7);
            t->cellAt(0, 0).setFormat(cf);
            t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("merged"));
            t->cellAt(2, 1).firstCursorPosition().insertText(QStringLiteral("wide"));
            t->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("x"));
        } },
    { "tablesBackToBackAndNested",
        [](QTextDocument &d) {
            QTextCursor c(&d);
            c.insertText(QStringLiteral("head"));
            QTextTable *t1 = c.insertTable(1, 2);
            // Text, then a nested table, inside the second cell of the outer table.
            QTextCursor in = t1->cellAt(0, 1).firstCursorPosition();
            in.insertText(QStringLiteral("outer"));
            QTextTable *nested = in.insertTable(2, 1);
            nested->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("inner"));
            c = t1->lastCursorPosition();
            // Moves past the first table to the block after it, so the second table follows
            // without text in between.
            c.movePosition(QTextCursor::NextBlock);
            c.insertTable(1, 1)->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("second"));
        } },
    { "picturesSharedAndSeparate",
        [](QTextDocument &d) {
            // The first two names hold pixel-identical images, and the third holds a
            // half-transparent one of another size.
            d.addResource(
                QTextDocument::ImageResource, QUrl(QStringLiteral("a.png")), TestImage(3, 2, 0xFF112233));
            d.addResource(
                QTextDocument::ImageResource, QUrl(QStringLiteral("same-as-a")), TestImage(3, 2, 0xFF112233));
            d.addResource(
                QTextDocument::ImageResource, QUrl(QStringLiteral("b")), TestImage(5, 4, 0x80445566));
            QTextCursor c(&d);
            c.insertText(QStringLiteral("pics: "));
            c.insertImage(QStringLiteral("a.png"));
            c.insertImage(QStringLiteral("same-as-a"));
            QTextImageFormat big;
            big.setName(QStringLiteral("b"));
            big.setWidth(40);
            big.setHeight(32);
            // The explicit 40x32 size differs from the 5x4 picture, so a stored size must override
            // the picture's own.
            c.insertImage(big);
            // a.png is used twice, so several references must share one picture.
            c.insertImage(QStringLiteral("a.png"));
        } },
    { "linksAndBookmarks",
        [](QTextDocument &d) {
            QTextCursor c(&d);
            QTextCharFormat link;
            link.setAnchor(true);
            // A space inside the href.
            link.setAnchorHref(QStringLiteral("file://Sub/Other note.rvf"));
            link.setFontUnderline(true);
            link.setForeground(QColor(0, 0, 255));
            c.insertText(QStringLiteral("a link"), link);
            c.insertText(QStringLiteral(" "), QTextCharFormat());
            QTextCharFormat mark;
            mark.setAnchor(true);
            // Three names, one of them beyond ASCII.
            mark.setAnchorNames(
                { QStringLiteral("#8"), QStringLiteral("chapter one"), QStringLiteral("\u00e4") });
            c.insertText(QStringLiteral("three bookmarks here"), mark);
            c.insertBlock();
            QTextCharFormat both = link;
            // A link and a bookmark on the same run.
            both.setAnchorNames({ QStringLiteral("#0") });
            c.insertText(QStringLiteral("link with bookmark"), both);
            QTextCharFormat emptyMark;
            emptyMark.setAnchor(true);
            emptyMark.setAnchorNames({ QStringLiteral("#9") });
            // The character format given to insertBlock becomes the format of the new, empty
            // block, which is the only place this bookmark can live.
            c.insertBlock(QTextBlockFormat(), emptyMark); // a bookmark on an empty paragraph
        } },
    { "frameWithTableInside",
        [](QTextDocument &d) {
            QTextCursor c(&d);
            c.insertText(QStringLiteral("before"));
            QTextFrameFormat ff;
            ff.setBorder(2);
            ff.setPadding(5);
            ff.setBackground(QColor(200, 220, 240));
            QTextFrame *frame = c.insertFrame(ff);
            QTextCursor in = frame->firstCursorPosition();
            in.insertText(QStringLiteral("in the frame"));
            in.insertTable(1, 2)->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("cell"));
            c = frame->lastCursorPosition();
            c.movePosition(QTextCursor::NextBlock);
            c.insertText(QStringLiteral("after"));
        } },
    // What the editor's HTML (toHtml/setHtml in Qt 6.4) loses; each is kept here.
    { "htmlLoss_horizontalRuleParagraphKeepsItsText",
        [](QTextDocument &d) {
            QTextCursor c(&d);
            QTextBlockFormat rule;
            // The ruler is set as a block property on a paragraph that also holds text.
            rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                QTextLength(QTextLength::PercentageLength, 100));
            c.setBlockFormat(rule);
            c.insertText(QStringLiteral("text on a ruled paragraph"));
        } },
    { "htmlLoss_tabStopsAndUnderlineStyles",
        [](QTextDocument &d) {
            QTextCursor c(&d);
            QTextBlockFormat b;
            // A right tab at 40 and a delimiter tab at 80 aligned on '.'.
            b.setTabPositions({ QTextOption::Tab(40, QTextOption::RightTab),
                QTextOption::Tab(80, QTextOption::DelimiterTab, QChar(u'.')) });
            c.setBlockFormat(b);
            QTextCharFormat wave;
            wave.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            wave.setUnderlineColor(QColor(255, 0, 0));
            c.insertText(QStringLiteral("a\twave"), wave);
            QTextCharFormat dots;
            dots.setUnderlineStyle(QTextCharFormat::DotLine);
            c.insertText(QStringLiteral("\tdots"), dots);
        } },
    { "htmlLoss_typingFormatOfEmptyParagraphs",
        [](QTextDocument &d) {
            QTextCursor c(&d);
            c.insertText(QStringLiteral("a"));
            QTextCharFormat big;
            big.setFontPointSize(20);
            big.setForeground(QColor(1, 2, 3));
            // This empty block carries a large coloured typing format, and the one after it
            // carries a default format; both must survive with no text to hold them.
            c.insertBlock(QTextBlockFormat(), big);
            c.insertBlock(QTextBlockFormat(), QTextCharFormat());
        } },
    { "htmlLoss_documentSettings",
        [](QTextDocument &d) {
            d.setIndentWidth(20);
            d.setDocumentMargin(2);
            d.setDefaultFont(QFont(QStringLiteral("Verdana"), 11));
            d.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Title"));
            QTextCursor c(&d);
            QTextBlockFormat b;
            // Indent level 2 with an indent width of 20.
            b.setIndent(2);
            c.setBlockFormat(b);
            c.insertText(QStringLiteral("indented twice"));
        } },
    { "htmlLoss_paragraphBackgroundNonBreakingAndListMargins",
        [](QTextDocument &d) {
            QTextCursor c(&d);
            QTextBlockFormat b;
            b.setBackground(QColor(255, 255, 225));
            b.setNonBreakableLines(true);
            c.setBlockFormat(b);
            c.insertText(QStringLiteral("kept   on one line"));
            QTextBlockFormat item;
            item.setTopMargin(6);
            item.setLeftMargin(10);
            c.insertBlock(item);
            // The list is created on the block that already has margins, so the margins must
            // survive list membership.
            c.createList(QTextListFormat::ListSquare);
            c.insertText(QStringLiteral("item with margins"));
        } },
};

// Lets gtest print a parameter by its name instead of dumping its bytes.
void PrintTo(const HandCase &c, std::ostream *os)
{
    *os << c.name;
}

class RvfHandRoundTrip : public ::testing::TestWithParam<HandCase>
{
};

} // namespace

TEST_P(RvfHandRoundTrip, loadsWhatWasSaved)
{
    QTextDocument doc;
    GetParam().build(doc);
    ExpectRoundTrip(doc);
}

// The name generator turns each case's name into its test name, so a failure names the content
// that failed.
INSTANTIATE_TEST_SUITE_P(Rvf, RvfHandRoundTrip, ::testing::ValuesIn(kHandCases),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RvfRoundTrip, randomDocuments)
{
    // Each seed rebuilds the same document every run, and SCOPED_TRACE reports the seed on
    // failure.
    for (quint32 seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        QRandomGenerator rng(seed);
        QTextDocument doc;
        // bounded(5, 60) excludes its upper bound, so the size argument runs from 5 to 59.
        ov::test::FillRandomDocument(doc, rng, int(rng.bounded(5, 60)));
        ExpectRoundTrip(doc);
        if (HasFailure())
            break; // one documented failure is enough
    }
}

TEST(RvfRoundTrip, loadingReplacesContentAndClearsUndoAndModified)
{
    QTextDocument source;
    source.setPlainText(QStringLiteral("new content"));
    const QByteArray bytes = SaveRvf(source);

    QTextDocument doc;
    // The target starts with a picture, text, undo history and the modified flag set, all of which
    // loading must replace.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("old.png")), TestImage(2, 2, 1));
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("old"));
    ASSERT_TRUE(doc.isUndoAvailable());
    ASSERT_TRUE(doc.isModified());

    // Loads into the same document, not a fresh one.
    ASSERT_EQ(LoadRvf(bytes, doc).status, RvfLoadResult::Ok);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("new content"));
    EXPECT_FALSE(doc.isUndoAvailable());
    EXPECT_FALSE(doc.isModified());
    // The undo stack is emptied while undo/redo itself is left on.
    EXPECT_TRUE(doc.isUndoRedoEnabled());
    // Resources from before the load are gone.
    EXPECT_TRUE(doc.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("old.png"))).isNull());
}

TEST(RvfRoundTrip, picturesAreStoredAsPngOncePerDistinctPicture)
{
    QTextDocument doc;
    // One QImage under two names must be stored once.
    const QImage image = TestImage(4, 4, 0xFF00FF00);
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("one")), image);
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("two")), image);
    // A picture held as encoded bytes of another format is converted.
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        // The BMP bytes are added as a raw QByteArray resource, not as a QImage, so the writer has
        // to decode them.
        ASSERT_TRUE(TestImage(2, 3, 0xFF0000FF).save(&buffer, "BMP"));
    }
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("bitmap")), bmp);
    QTextCursor c(&doc);
    c.insertImage(QStringLiteral("one"));
    c.insertImage(QStringLiteral("two"));
    c.insertImage(QStringLiteral("bitmap"));
    // A name with no resource behind it writes no picture section, and none appears after loading.
    c.insertImage(QStringLiteral("missing")); // no picture behind the name

    const QByteArray bytes = SaveRvf(doc);
    // Two image sections and two PNG signatures: one for the shared image and one for the
    // converted bitmap.
    EXPECT_EQ(bytes.count("\nimage:"), 2);
    EXPECT_EQ(bytes.count("\x89PNG"), 2);
    QTextDocument loaded;
    ASSERT_EQ(LoadRvf(bytes, loaded).status, RvfLoadResult::Ok);
    EXPECT_EQ(
        loaded.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("bitmap"))).value<QImage>().size(),
        QSize(2, 3));
    EXPECT_TRUE(loaded.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("missing"))).isNull());
    const QString diff = DocumentDifference(doc, loaded);
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

TEST(RvfRoundTrip, loneSurrogatesBecomeReplacementCharactersInTextAndDocument)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    // The lone high surrogate between "a" and "b" has no partner and becomes U+FFFD.
    c.insertText(QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"));
    // A whole pair split between two differently formatted runs stays whole.
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // A high surrogate and a low surrogate in two runs with different formats; together they form
    // one character that must stay whole.
    c.insertText(QString(QChar(0xD83D)), QTextCharFormat());
    c.insertText(QString(QChar(0xDE00)), bold);
    const QByteArray bytes = SaveRvf(doc);
    QTextDocument loaded;
    ASSERT_EQ(LoadRvf(bytes, loaded).status, RvfLoadResult::Ok);
    const QString expected = QStringLiteral("a\uFFFDb\U0001F600");
    EXPECT_EQ(loaded.toPlainText(), expected);
    EXPECT_EQ(ExtractRvfPlainText(bytes), expected);
}

// The text is stored once, in the text section: the runs of the structure
// give their lengths. Where the text section cannot hold a run's text
// exactly (a line separator, a non-breaking space), the run keeps it.
TEST(RvfRoundTrip, theTextIsStoredOnceAndRunsThatDifferKeepTheirOwnText)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // A string found nowhere else, so its count shows how often the text is stored.
    const QString marker = QStringLiteral("unrepeatedmarker");
    c.insertText(marker + QStringLiteral(" plain "));
    c.insertText(QStringLiteral("bold"), bold);
    c.insertText(QStringLiteral(" line") + QChar(QChar::LineSeparator) + QStringLiteral("break")
        + QChar(QChar::Nbsp) + QStringLiteral("space"), QTextCharFormat());
    QTextTable *table = c.insertTable(1, 2);
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("cellmarker"));
    const QByteArray bytes = SaveRvf(doc);
    EXPECT_TRUE(bytes.startsWith("OVRVF 2\n"));
    // One copy each means the runs of the structure do not repeat their text.
    EXPECT_EQ(bytes.count(marker.toUtf8()), 1);
    EXPECT_EQ(bytes.count("cellmarker"), 1);
    EXPECT_EQ(bytes.count("bold"), 1);
    // The run with a line separator and a non-breaking space is written out.
    EXPECT_TRUE(bytes.contains("\u2028break\u00a0space"));
    ExpectRoundTrip(doc);
}

// A run whose length reaches past the text section is damage, reported and
// survived.
TEST(RvfRoundTrip, aRunReachingPastTheTextSectionIsDamage)
{
    // Builds a file by hand: the header, a text section of five characters, and a structure whose
    // paragraph has a run reaching beyond them.
    QByteArray bytes = RvfHeaderLine();
    AppendRvfSection(bytes, "text", "short");
    AppendRvfSection(bytes, "document",
        R"({"body":[["p",0,1,-1,1,99]],"formats":[[1],[2]],"lists":[],"images":[],"rootFormat":[5]})");
    AppendRvfEnd(bytes);
    QTextDocument doc;
    const RvfLoadResult r = LoadRvf(bytes, doc);
    // Damage of this kind gives Recovered, not a failed load, and its reason names the cause.
    EXPECT_EQ(r.status, RvfLoadResult::Recovered);
    EXPECT_TRUE(r.reason.contains(QStringLiteral("outside the text section"))) << r.reason.toStdString();
}

// A large document of every kind of content, with runs whose text must be
// written out and escaped (quotes, backslashes, control characters, text
// beyond ASCII next to line separators), and a title that looks like the
// structure's first key.
TEST(RvfRoundTrip, aLargeMixedDocument)
{
    QTextDocument doc;
    // The title looks like the start of the structure and holds quotes and a backslash, so
    // escaping must keep it apart from real keys.
    doc.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("{\"body\":[]} \\ \"title\""));
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")), TestImage(6, 4, 0x123456));
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat red;
    red.setForeground(QColor(200, 30, 30));
    // "\\t" is a backslash and a 't', next to a real tab; the string also holds control character
    // 1, a line separator, an emoji and a no-break space.
    const QString odd = QStringLiteral("q\"b\\t\tc") + QChar(1) + QStringLiteral("\u00e9\u4e2d")
        + QChar(QChar::LineSeparator) + QStringLiteral("\U0001F600") + QChar(QChar::Nbsp);
    QTextList *list = nullptr;
    // 400 paragraphs, of which every fifth (i % 5 == 0) carries the odd run.
    for (int i = 0; i < 400; ++i) {
        c.insertText(QStringLiteral("para %1 ").arg(i));
        c.insertText(QStringLiteral("bold "), bold);
        c.insertText(i % 5 == 0 ? odd : QStringLiteral("red"), red);
        // Pictures go in at i = 10, 60, ... 360, eight in all, each sharing the one "pic"
        // resource.
        if (i % 50 == 10) {
            QTextImageFormat image;
            image.setName(QStringLiteral("pic"));
            c.insertImage(image);
        }
        // Blocks at i = 7, 27, ... 387 join a single list: the first creates it and the rest are
        // added, so one list spans blocks far apart.
        if (i % 20 == 7) {
            if (list)
                list->add(c.block());
            else
                list = c.createList(QTextListFormat::ListDisc);
        }
        c.insertBlock();
        // A table follows i = 30, 90, ... 390, seven in all, each with merged cells, the odd run
        // and a frame inside a cell.
        if (i % 60 == 30) {
            QTextTable *table = c.insertTable(3, 3);
            table->mergeCells(0, 0, 1, 2);
            table->cellAt(1, 1).firstCursorPosition().insertText(odd, bold);
            QTextCursor inner = table->cellAt(2, 2).firstCursorPosition();
            inner.insertFrame(QTextFrameFormat())->firstCursorPosition().insertText(QStringLiteral("framed"));
            // The cursor is still in the table's first cell, so moving to End places the next
            // paragraph after the table.
            c.movePosition(QTextCursor::End);
        }
    }
    ExpectRoundTrip(doc);
    const QByteArray bytes = SaveRvf(doc);
    // "para 399 " occurs only once in the document, so a single copy means the text is not
    // repeated.
    EXPECT_EQ(bytes.count("para 399 "), 1); // the text is held once
}
