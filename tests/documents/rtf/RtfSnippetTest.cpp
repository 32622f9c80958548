// Small hand-written RTF for the cases other programs write and ours does
// not: Unicode with fallback skipping, code pages, destinations to skip,
// binary data, fields, merged and nested table cells, old-style lists.

#include "support/DocumentCompare.h"
#include "documents/rtf/Rtf.h"

#include <QBuffer>
#include <QImage>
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

namespace {

// Encodes the image into memory in the given format at quality 100. The bytes are spliced into RTF
// either raw after \bin or as hex.
QByteArray Encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return bytes;
}

// A 3 × 2 blue image with a red top-left pixel, so both the size and the pixel orientation can be
// checked after decoding. JPEG is lossy, so only the size is checked for it.
QImage Sample()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    return image;
}

// Returns the format of the first character of the first match; the cursor is set one past the
// start because charFormat() reports the character before the cursor. When the text is not found,
// the result is an empty QTextCharFormat.
QTextCharFormat FormatAt(const QTextDocument &doc, const QString &text)
{
    const QTextCursor found = doc.find(text);
    if (found.isNull())
        return QTextCharFormat();
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

// Looks only at direct children of the root frame, so nested tables are not returned. Gives null
// when there is no table.
QTextTable *FirstTable(const QTextDocument &doc)
{
    for (QTextFrame::iterator it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto *t = qobject_cast<QTextTable *>(it.currentFrame()))
            return t;
    }
    return nullptr;
}

// Collects every picture run in document order. doc.begin() walks all blocks, including those
// inside table cells.
QList<QTextImageFormat> Pictures(const QTextDocument &doc)
{
    QList<QTextImageFormat> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                out << it.fragment().charFormat().toImageFormat();
        }
    }
    return out;
}

// Looks the picture up by the format's name. The result is a null QImage when no such resource
// holds an image.
QImage PictureOf(const QTextDocument &doc, const QTextImageFormat &f)
{
    return doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
}

// rtf is the input and text the expected plain text. check may stay empty, and readsEachCase skips
// it then.
struct Snippet
{
    const char *name;
    QByteArray rtf;
    QString text; // the document's plain text
    std::function<void(const QTextDocument &)> check = {};
};

// The PNG and JPEG bytes are built once, then inserted raw after \bin with their exact length or
// as hex text.
std::vector<Snippet> Snippets()
{
    const QByteArray png = Encoded(Sample(), "PNG");
    const QByteArray jpeg = Encoded(Sample(), "JPEG");
    return {
        { "unicodeWithoutFallback", "{\\rtf1 a\\uc0\\u252 b}", QStringLiteral("a\u00fcb") },
        { "unicodeWithOneFallback", "{\\rtf1 a\\uc1\\u252?b\\u8364\\'80c}",
            QStringLiteral("a\u00fcb\u20acc") },
        { "unicodeWithTwoFallbacks", "{\\rtf1\\uc2 a\\u252\\'fc\\'fcb\\u252xyc\\u252\\tab\\tab d}",
            QStringLiteral("a\u00fcb\u00fcc\u00fcd") },
        { "fallbackCountIsKeptPerGroup", "{\\rtf1 {\\uc2\\u252 xx}\\u252?z}",
            QStringLiteral("\u00fc\u00fcz") },
        { "fallbackSkippingEndsAtAGroup", "{\\rtf1\\uc3 \\u252{b}c}", QStringLiteral("\u00fcbc") },
        { "negativeUnicodeAndSurrogatePairs", "{\\rtf1 \\u-3913?\\u-10179?\\u-8704?\\u-1?}",
            QStringLiteral("\uf0b7\U0001F600\uffff") },
        { "unicodeOutOfRange", "{\\rtf1 a\\u99999999999?b\\u70000?c}", QStringLiteral("a\ufffdb\ufffdc") },
        { "hexInWindows1252", "{\\rtf1\\ansi\\ansicpg1252 \\'80\\'e4\\'9F\\'81}",
            QStringLiteral("\u20ac\u00e4\u0178\u0081") },
        { "hexInTheDocumentsCodePage", "{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}",
            QStringLiteral("\u0410\u0431") },
        { "hexInEachFontsCharset",
            "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}"
            "{\\f2\\fcharset128 MS Gothic;}{\\f3\\fcharset161\\cpg1251 Greek named, Cyrillic used;}}"
            "\\'e4 {\\f1\\'c0} {\\f2\\'82\\'a0} {\\f3\\'c0}}",
            QStringLiteral("\u00e4 \u0410 \u3042 \u0410"),
            [](const QTextDocument &d) {
                // The run in f1 reads its byte through that font's charset, and it also keeps that
                // font's family.
                EXPECT_EQ(FormatAt(d, QStringLiteral("\u0410")).fontFamilies().toStringList(),
                    QStringList { QStringLiteral("Arial Cyr") });
            } },
        { "unknownCodePageIsRead_asWindows1252", "{\\rtf1\\ansi\\ansicpg99999 \\'e4}",
            QStringLiteral("\u00e4") },
        { "nestedUnknownDestinationsAreSkipped",
            "{\\rtf1 a{\\*\\foo b{\\bar c}{\\*\\baz d}\\par}e{\\unknownword f}g}", QStringLiteral("aefg") },
        { "knownDestinationsAreSkipped",
            "{\\rtf1{\\fonttbl{\\f0 Arial{\\*\\panose 020b0604020202020204}{\\*\\falt Helvetica};}}"
            "{\\stylesheet{\\s0 Normal;}}{\\info{\\author me}{\\title The \\u228?title}}"
            "{\\header h}{\\footer f}{\\footnote n}{\\*\\generator g}{\\pntext p}{\\listtext l}x}",
            QStringLiteral("x"),
            [](const QTextDocument &d) {
                EXPECT_EQ(d.metaInformation(QTextDocument::DocumentTitle), QStringLiteral("The \u00e4title"));
                EXPECT_EQ(d.defaultFont().family(), QStringLiteral("Arial"));
            } },
        { "uprReadsTheUnicodeForm", "{\\rtf1 a{\\upr{b}{\\*\\ud{\\u228?}}}c}", QStringLiteral("a\u00e4c") },
        { "binaryDataOutsidePicturesIsSkipped", "{\\rtf1 a\\bin4 {}}xb{\\*\\x \\bin3 }}}}c}",
            QStringLiteral("abc") },
        { "pictureAsBinaryData",
            "{\\rtf1 a{\\pict\\pngblip\\picwgoal90\\pichgoal60\\bin" + QByteArray::number(png.size()) + " "
                + png + "}b}",
            QStringLiteral("a\ufffcb"),
            [](const QTextDocument &d) {
                // The PNG follows \bin with its exact byte count, so braces or backslashes among
                // those bytes are not read as RTF.
                const auto pictures = Pictures(d);
                ASSERT_EQ(pictures.size(), 1);
                EXPECT_EQ(PictureOf(d, pictures[0]).size(), QSize(3, 2));
                EXPECT_EQ(PictureOf(d, pictures[0]).pixelColor(0, 0), QColor(255, 0, 0));
                // 90 x 60 twips: 6 x 4 units.
                EXPECT_DOUBLE_EQ(pictures[0].width(), 6);
                EXPECT_DOUBLE_EQ(pictures[0].height(), 4);
            } },
        { "jpegPictureScaled",
            "{\\rtf1{\\*\\shppict{\\pict\\jpegblip\\picw3\\pich2\\picscalex50\\picscaley200\n" + jpeg.toHex()
                + "\n}}"
                  "{\\nonshppict{\\pict\\wmetafile8 0102}}}",
            QStringLiteral("\ufffc"),
            [](const QTextDocument &d) {
                // Only the \shppict picture is read; the \nonshppict alternative is skipped,
                // leaving one picture. Its size is the pixel size scaled by percent: 3 × 50/100 =
                // 1.5 wide and 2 × 200/100 = 4 high.
                const auto pictures = Pictures(d);
                ASSERT_EQ(pictures.size(), 1);
                EXPECT_EQ(PictureOf(d, pictures[0]).size(), QSize(3, 2));
                EXPECT_DOUBLE_EQ(pictures[0].width(), 1.5);
                EXPECT_DOUBLE_EQ(pictures[0].height(), 4);
            } },
        { "pictureAtItsOwnSizeKeepsNoSize",
            "{\\rtf1{\\pict\\pngblip\\picwgoal45\\pichgoal30 " + png.toHex() + "}}", QStringLiteral("\ufffc"),
            [](const QTextDocument &d) {
                // The goal size, 45 by 30 twips, is 3 by 2 units, the picture's own pixel size. In
                // that case no width or height is set at all.
                const auto pictures = Pictures(d);
                ASSERT_EQ(pictures.size(), 1);
                EXPECT_FALSE(pictures[0].hasProperty(QTextFormat::ImageWidth));
                EXPECT_FALSE(pictures[0].hasProperty(QTextFormat::ImageHeight));
            } },
        { "otherPictureKindsAreSkipped",
            "{\\rtf1 a{\\pict\\wmetafile8\\picw10\\pich10 0100090000}{\\pict\\emfblip 01000000}"
            "{\\pict\\pngblip 00112233}{\\pict\\dibitmap0 28000000}b}",
            QStringLiteral("ab") },
        { "hyperlinkField",
            "{\\rtf1 see {\\field{\\*\\fldinst{HYPERLINK \"https://example.org/?a=1\" \\\\o \"tip\"}}"
            "{\\fldrslt{\\ul here}}} now}",
            QStringLiteral("see here now"),
            [](const QTextDocument &d) {
                // The quoted target becomes the href and the \o tip is dropped. Only the result
                // text is linked, not the text that follows the field.
                EXPECT_EQ(FormatAt(d, QStringLiteral("here")).anchorHref(),
                    QStringLiteral("https://example.org/?a=1"));
                EXPECT_TRUE(FormatAt(d, QStringLiteral("here")).isAnchor());
                EXPECT_FALSE(FormatAt(d, QStringLiteral("now")).isAnchor());
            } },
        { "hyperlinkToABookmark", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \\\\l \"part2\"}{\\fldrslt go}}}",
            QStringLiteral("go"),
            [](const QTextDocument &d) {
                // The \l switch makes a link to a bookmark, which the href writes with a leading
                // '#'.
                EXPECT_EQ(FormatAt(d, QStringLiteral("go")).anchorHref(), QStringLiteral("#part2"));
            } },
        { "hyperlinkFieldWithoutResultShowsItsTarget",
            "{\\rtf1 a{\\field{\\*\\fldinst HYPERLINK http://x.y/}}b}", QStringLiteral("ahttp://x.y/b"),
            [](const QTextDocument &d) {
                // With no result group, the target itself is shown as linked text, and the link
                // ends with the field.
                EXPECT_EQ(FormatAt(d, QStringLiteral("http")).anchorHref(), QStringLiteral("http://x.y/"));
                EXPECT_FALSE(FormatAt(d, QStringLiteral("b")).isAnchor());
            } },
        { "otherFieldsShowTheirResultOrNothing",
            "{\\rtf1 a{\\field{\\*\\fldinst PAGE}}b{\\field{\\*\\fldinst DATE}{\\fldrslt 1.1.2000}}c}",
            QStringLiteral("ab1.1.2000c"),
            [](const QTextDocument &d) { EXPECT_FALSE(FormatAt(d, QStringLiteral("1.1")).isAnchor()); } },
        { "bookmarks",
            "{\\rtf1 {\\*\\bkmkstart one}a{\\*\\bkmkstart two}b{\\*\\bkmkend one}c{\\*\\bkmkend two}d"
            "{\\*\\bkmkstart point}{\\*\\bkmkend point}ef}",
            QStringLiteral("abcdef"),
            [](const QTextDocument &d) {
                // Overlapping bookmarks: a is inside one, b inside both, c inside two only, and d
                // inside none.
                EXPECT_EQ(
                    FormatAt(d, QStringLiteral("a")).anchorNames(), QStringList { QStringLiteral("one") });
                EXPECT_EQ(FormatAt(d, QStringLiteral("b")).anchorNames(),
                    (QStringList { QStringLiteral("one"), QStringLiteral("two") }));
                EXPECT_EQ(
                    FormatAt(d, QStringLiteral("c")).anchorNames(), QStringList { QStringLiteral("two") });
                EXPECT_FALSE(FormatAt(d, QStringLiteral("d")).isAnchor());
                // A bookmark around nothing marks the next character.
                EXPECT_EQ(
                    FormatAt(d, QStringLiteral("e")).anchorNames(), QStringList { QStringLiteral("point") });
                EXPECT_FALSE(FormatAt(d, QStringLiteral("f")).isAnchor());
            } },
        { "specialCharacters",
            "{\\rtf1 "
            "a\\~b\\-c\\_d\\{\\}\\\\\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\tab "
            "e\\line f\\\n"
            "g\r\nh}",
            QStringLiteral(
                "a\u00a0b\u00adc\u2011d{}\\\u2014\u2013\u2018\u2019\u201c\u201d\u2022\te\u2028f\ngh")
                .replace(QChar::Nbsp, u' ')
                .replace(QChar::LineSeparator, u'\n') },
        { "hiddenTextIsNotShown", "{\\rtf1 a{\\v hidden}b\\v c\\v0 d}", QStringLiteral("abd") },
        { "characterFormats",
            "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier "
            "New;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
            "\\f0\\fs20 {\\f1\\fs31\\b\\i\\ul\\strike\\cf1\\highlight2 A}{\\uldash\\super B}{\\chcbpat1\\sub "
            "C}"
            "{\\cb2 D}{\\b\\plain E}{\\b1\\b0 F}}",
            QStringLiteral("ABCDEF"),
            [](const QTextDocument &d) {
                // \fs counts half points, so 31 gives 15.5. Colour-table entry 0 is empty, so
                // index 1 is red and 2 is blue. \highlight, \cb and \chcbpat all set the
                // background.
                const QTextCharFormat a = FormatAt(d, QStringLiteral("A"));
                EXPECT_EQ(a.fontFamilies().toStringList(), QStringList { QStringLiteral("Courier New") });
                EXPECT_DOUBLE_EQ(a.fontPointSize(), 15.5);
                EXPECT_EQ(a.fontWeight(), QFont::Bold);
                EXPECT_TRUE(a.fontItalic());
                EXPECT_EQ(a.underlineStyle(), QTextCharFormat::SingleUnderline);
                EXPECT_TRUE(a.fontStrikeOut());
                EXPECT_EQ(a.foreground().color(), QColor(255, 0, 0));
                EXPECT_EQ(a.background().color(), QColor(0, 0, 255));
                EXPECT_EQ(FormatAt(d, QStringLiteral("B")).underlineStyle(), QTextCharFormat::DashUnderline);
                EXPECT_EQ(
                    FormatAt(d, QStringLiteral("B")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
                // B has no size of its own and inherits \fs20, 10 points, from outside its group.
                EXPECT_DOUBLE_EQ(FormatAt(d, QStringLiteral("B")).fontPointSize(), 10);
                EXPECT_EQ(FormatAt(d, QStringLiteral("C")).background().color(), QColor(255, 0, 0));
                EXPECT_EQ(FormatAt(d, QStringLiteral("D")).background().color(), QColor(0, 0, 255));
                // \plain: back to the defaults, no size of its own
                EXPECT_FALSE(FormatAt(d, QStringLiteral("E")).hasProperty(QTextFormat::FontWeight));
                EXPECT_FALSE(FormatAt(d, QStringLiteral("E")).hasProperty(QTextFormat::FontPointSize));
                // \b1 then \b0 leaves the weight at normal.
                EXPECT_EQ(FormatAt(d, QStringLiteral("F")).fontWeight(), QFont::Normal);
            } },
        { "paragraphFormats",
            "{\\rtf1\\pard\\qc\\li720\\ri360\\fi-360\\sb120\\sa240\\sl360\\slmult1 one\\par"
            "\\pard\\qj\\tqr\\tx1440\\tx2880 two\\par\\pard\\qr three\\par four}",
            QStringLiteral("one\ntwo\nthree\nfour"),
            [](const QTextDocument &d) {
                // Lengths are twips divided by 15: li720 gives 48, ri360 gives 24, fi-360 gives
                // -24, sb120 gives 8 and sa240 gives 16. \sl360 with \slmult1 is 360/240 of a
                // line, 150 percent. The tab at 2880 twips is 192 units.
                const QTextBlockFormat one = d.begin().blockFormat();
                EXPECT_EQ(one.alignment(), Qt::AlignHCenter);
                EXPECT_DOUBLE_EQ(one.leftMargin(), 48);
                EXPECT_DOUBLE_EQ(one.rightMargin(), 24);
                EXPECT_DOUBLE_EQ(one.textIndent(), -24);
                EXPECT_DOUBLE_EQ(one.topMargin(), 8);
                EXPECT_DOUBLE_EQ(one.bottomMargin(), 16);
                EXPECT_DOUBLE_EQ(one.lineHeight(), 150);
                EXPECT_EQ(one.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
                const QTextBlockFormat two = d.begin().next().blockFormat();
                EXPECT_EQ(two.alignment(), Qt::AlignJustify);
                ASSERT_EQ(two.tabPositions().size(), 2);
                EXPECT_EQ(two.tabPositions()[0].type, QTextOption::RightTab);
                EXPECT_DOUBLE_EQ(two.tabPositions()[1].position, 192);
                // Paragraph properties last until \pard: "four" is right-aligned too.
                EXPECT_EQ(d.lastBlock().blockFormat().alignment(), Qt::AlignRight);
            } },
        { "cellsMergedAcross",
            "{\\rtf1\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000\\pard\\intbl A\\cell\\cell "
            "C\\cell\\row"
            "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl x\\cell y\\cell z\\cell\\row\\pard after}",
            QStringLiteral("\nA\nC\nx\ny\nz\nafter"),
            [](const QTextDocument &d) {
                // \clmgf and \clmrg join the first two cells. The second \cell closes the empty
                // merged part, so C lands in the third column and no paragraph is added for it.
                QTextTable *t = FirstTable(d);
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(t->rows(), 2);
                EXPECT_EQ(t->columns(), 3);
                EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 2);
                EXPECT_EQ(t->cellAt(0, 2).firstCursorPosition().block().text(), QStringLiteral("C"));
            } },
        { "cellsMergedDown",
            "{\\rtf1\\trowd\\clvmgf\\clcbpat1\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row"
            "\\trowd\\clvmrg\\cellx1000\\cellx2000\\pard\\intbl\\cell D\\cell\\row"
            "\\trowd\\clvmrg\\cellx1000\\cellx2000\\pard\\intbl\\cell F\\cell\\row}",
            QStringLiteral("\nA\nB\nD\nF\n"),
            [](const QTextDocument &d) {
                // \clvmgf starts a vertical merge and each \clvmrg below extends it, so the first
                // column becomes one cell spanning all three rows.
                QTextTable *t = FirstTable(d);
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(t->rows(), 3);
                EXPECT_EQ(t->columns(), 2);
                EXPECT_EQ(t->cellAt(0, 0).rowSpan(), 3);
                EXPECT_EQ(t->cellAt(2, 1).firstCursorPosition().block().text(), QStringLiteral("F"));
            } },
        { "rowsOfDifferentCellsShareOneGrid",
            "{\\rtf1\\trowd\\cellx2000\\cellx3000\\pard\\intbl wide\\cell b\\cell\\row"
            "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl x\\cell y\\cell z\\cell\\row}",
            QStringLiteral("\nwide\nb\nx\ny\nz\n"),
            [](const QTextDocument &d) {
                // The boundaries of both rows are merged into one grid: 1000, 2000 and 3000 twips
                // give three columns, and the first row's 2000 boundary makes its first cell span
                // two.
                QTextTable *t = FirstTable(d);
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(t->columns(), 3);
                EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 2);
                // Widths from the cell boundaries: 1000 twips each.
                ASSERT_EQ(t->format().columnWidthConstraints().size(), 3);
                EXPECT_EQ(t->format().columnWidthConstraints()[0],
                    QTextLength(QTextLength::FixedLength, 1000 / 15.0));
            } },
        { "nestedTableAsWordWritesIt",
            "{\\rtf1\\trowd\\cellx4000\\cellx8000\\pard\\intbl\\itap1 outer\\par"
            "\\pard\\intbl\\itap2 in1\\nestcell in2\\nestcell"
            "{\\*\\nesttableprops\\trowd\\cellx2000\\cellx4000\\nestrow}{\\nonesttables\\par}"
            "\\pard\\intbl\\itap1 \\cell right\\cell\\trowd\\cellx4000\\cellx8000\\row\\pard end}",
            QStringLiteral("\nouter\nin1\nin2\n\nright\nend"),
            [](const QTextDocument &d) {
                // The \itap2 cells end with \nestcell and \nestrow inside \nesttableprops and form
                // a table within the outer cell; the \nonesttables group adds nothing. The outer
                // row is closed by \cell and \row with its own \trowd.
                QTextTable *outer = FirstTable(d);
                ASSERT_NE(outer, nullptr);
                EXPECT_EQ(outer->rows(), 1);
                EXPECT_EQ(outer->columns(), 2);
                QTextTable *inner = nullptr;
                const QTextTableCell cell = outer->cellAt(0, 0);
                for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it)
                    inner = inner ? inner : qobject_cast<QTextTable *>(it.currentFrame());
                ASSERT_NE(inner, nullptr);
                EXPECT_EQ(inner->rows(), 1);
                EXPECT_EQ(inner->columns(), 2);
            } },
        { "tableWithoutRowEndOrCellDefinitions", "{\\rtf1\\pard\\intbl a\\cell b\\cell\\row\\intbl c\\cell}",
            QStringLiteral("\na\nb\nc\n\n"),
            [](const QTextDocument &d) {
                // With no \trowd or \cellx, the grid comes from the \cell counts. The last row
                // ends without \row and still gets its two cells, the second one empty.
                QTextTable *t = FirstTable(d);
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(t->rows(), 2);
                EXPECT_EQ(t->columns(), 2);
            } },
        { "oldStyleNumbering",
            "{\\rtf1{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}\\li360\\fi-360 "
            "one\\par"
            "{\\pntext 2.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}two\\par\\pard"
            "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}bullet\\par\\pard"
            "{\\*\\pn\\pnlvlblt{\\pntxtb o}}circle\\par\\pard plain}",
            QStringLiteral("one\ntwo\nbullet\ncircle\nplain"),
            [](const QTextDocument &d) {
                // \pntext groups are skipped, since they only hold the number as shown. The two
                // \pndec body paragraphs form one decimal list, numbered "1." and "2.". A bullet
                // level whose text is the f1 byte becomes a disc, one whose text is the letter o
                // becomes a circle, and \pard ends the list for plain.
                const QTextBlock one = d.begin();
                const QTextBlock two = one.next();
                ASSERT_NE(one.textList(), nullptr);
                EXPECT_EQ(one.textList(), two.textList());
                EXPECT_EQ(one.textList()->format().style(), QTextListFormat::ListDecimal);
                EXPECT_EQ(two.textList()->itemText(two), QStringLiteral("2."));
                ASSERT_NE(two.next().textList(), nullptr);
                EXPECT_EQ(two.next().textList()->format().style(), QTextListFormat::ListDisc);
                ASSERT_NE(two.next().next().textList(), nullptr);
                EXPECT_EQ(two.next().next().textList()->format().style(), QTextListFormat::ListCircle);
                EXPECT_EQ(d.lastBlock().textList(), nullptr);
            } },
        { "listTableLevelsAndRestart",
            "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc4{\\leveltext\\'03(\\'00);}}"
            "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3929 ?;}}\\listid7}}"
            "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
            "\\pard\\ls1 a\\par\\pard\\ls1\\ilvl1 a1\\par\\pard\\ls1 b\\par\\pard\\ls1\\ilvl1 b1\\par"
            "\\pard\\ls9 unknown\\par}",
            QStringLiteral("a\na1\nb\nb1\nunknown"),
            [](const QTextDocument &d) {
                // \ls1 leads through the override table to list 7. Level 0 (\levelnfc4) wraps the
                // number in parentheses as lower-case letters; level 1 (\levelnfc23) becomes a
                // square bullet list with indent 2. \ls9 has no override, yet it still gives a
                // list, a disc.
                const QTextBlock a = d.begin();
                const QTextBlock a1 = a.next();
                const QTextBlock b = a1.next();
                const QTextBlock b1 = b.next();
                ASSERT_TRUE(a.textList() && a1.textList() && b.textList() && b1.textList());
                EXPECT_EQ(a.textList(), b.textList());
                EXPECT_EQ(a.textList()->format().style(), QTextListFormat::ListLowerAlpha);
                // a and b are items of the same level-0 list, so b is numbered second.
                EXPECT_EQ(b.textList()->itemText(b), QStringLiteral("(b)"));
                EXPECT_EQ(a1.textList()->format().style(), QTextListFormat::ListSquare);
                EXPECT_EQ(a1.textList()->format().indent(), 2);
                // A level-0 item restarts level 1.
                EXPECT_NE(a1.textList(), b1.textList());
                ASSERT_NE(b1.next().textList(), nullptr);
                EXPECT_EQ(b1.next().textList()->format().style(), QTextListFormat::ListDisc);
            } },
        { "trailingParagraphMarkAddsNoParagraph", "{\\rtf1 one\\par two\\par}", QStringLiteral("one\ntwo") },
        { "textAfterTheDocumentIsIgnored", "{\\rtf1 in}out{\\rtf1 more}", QStringLiteral("in") },
    };
}

} // namespace

// Each snippet must load as ok and undamaged. An ASSERT failure ends the whole loop, so snippets
// after a load failure are not run, and SCOPED_TRACE names the failing snippet.
TEST(RtfSnippet, readsEachCase)
{
    for (const Snippet &s : Snippets()) {
        SCOPED_TRACE(s.name);
        QTextDocument doc;
        const RtfLoadResult r = LoadRtf(s.rtf, doc);
        ASSERT_TRUE(r.ok) << r.reason.toStdString();
        EXPECT_FALSE(r.damaged) << r.damage.toStdString();
        // toPlainText turns no-break spaces into spaces and line separators into newlines, which
        // is why the expected texts are written that way. Comparing as UTF-32 keeps characters
        // outside the BMP whole.
        EXPECT_EQ(doc.toPlainText().toStdU32String(), s.text.toStdU32String())
            << ov::test::DocumentOutline(doc).toStdString();
        if (s.check)
            s.check(doc);
    }
}
