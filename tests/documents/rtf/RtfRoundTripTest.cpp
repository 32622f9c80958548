// Saving a document as RTF and loading it back gives the same document, as
// far as RTF can carry it: hand-made documents for each kind of content,
// then many random ones.
//
// What RTF cannot carry, and so is left out of the comparison (RtfProperties
// below): lengths finer than a twip (1/15 of a unit) and percentages finer
// than 1/50; font weights other than bold and normal; the underline used for
// spelling; tool tips; a picture's resource name (pictures are compared by
// their pixels); a decimal tab's delimiter (RTF aligns on the decimal sign);
// indent steps and list indents apart from the whole left indent they make;
// a negative first-line indent of a list item (read as the room of its
// number); the prefix and suffix of bullet lists (which show none) and list
// levels beyond 9; links and bookmarks on the paragraph mark (which has no
// text for them); per-cell borders, border collapse and frame margins; the
// document's indent width, root frame format and default font beyond family
// and size.

#include "support/DocumentCompare.h"
#include "support/RandomDocument.h"
#include "documents/rtf/Rtf.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace ov;
using ov::test::CompareOptions;
using ov::test::DocumentDifference;
using ov::test::DocumentOutline;

namespace {

// A key of our own for the whole left indent of a paragraph.
constexpr int kWholeLeftIndent = QTextFormat::UserProperty + 1;

// Rounds a length in units to the nearest twip (15 per unit), so values that differ by less than
// RTF can store compare equal. For example, 12.04 becomes 180.6 twips, rounds to 181 and comes
// back as 181/15 ≈ 12.0667.
double Twip(double units)
{
    return std::round(units * 15) / 15;
}

// A brush with no style gives an invalid QVariant so callers can leave the key out. Any other
// brush is reduced to a colour rebuilt from its rgb() value, which is always opaque, so the brush
// style, alpha and colour spec play no part in the comparison.
QVariant ColorOf(const QBrush &brush)
{
    return brush.style() == Qt::NoBrush ? QVariant() : QVariant(QColor(brush.color().rgb()));
}

// Writes the key only when the format has the property and its brush has a style. A NoBrush
// property therefore compares the same as no property at all.
void PutColor(QMap<int, QVariant> &p, const QTextFormat &f, int id)
{
    if (f.hasProperty(id)) {
        const QVariant c = ColorOf(f.brushProperty(id));
        if (c.isValid())
            p[id] = c;
    }
}

// Absent stays absent, so an unset length and an explicit zero remain different keys.
void PutTwips(QMap<int, QVariant> &p, const QTextFormat &f, int id)
{
    if (f.hasProperty(id))
        p[id] = Twip(f.doubleProperty(id));
}

// Builds the key set compared for a table cell's own format: its object type, background, cell
// vertical alignment and the four paddings in twips.
QMap<int, QVariant> CellProperties(const QTextFormat &f)
{
    QMap<int, QVariant> p;
    // Always present, so a cell format never compares equal to an empty map from another kind of
    // format.
    p[QTextFormat::ObjectType] = f.objectType();
    PutColor(p, f, QTextFormat::BackgroundBrush);
    const int v = f.intProperty(QTextFormat::TextVerticalAlignment);
    // Only the three cell alignments count; any other stored value, such as AlignNormal or a
    // baseline, is dropped as if unset.
    if (f.hasProperty(QTextFormat::TextVerticalAlignment)
        && (v == QTextCharFormat::AlignTop || v == QTextCharFormat::AlignMiddle
            || v == QTextCharFormat::AlignBottom))
        p[QTextFormat::TextVerticalAlignment] = v;
    for (const int id : { QTextFormat::TableCellLeftPadding, QTextFormat::TableCellTopPadding,
             QTextFormat::TableCellRightPadding, QTextFormat::TableCellBottomPadding })
        PutTwips(p, f, id);
    return p;
}

// Builds the character keys. withAnchors is false for a paragraph mark, which drops link, bookmark
// and object type but keeps everything else.
QMap<int, QVariant> CharProperties(const QTextCharFormat &f, bool withAnchors)
{
    QMap<int, QVariant> p;
    QString family;
    // The family is the first entry of FontFamilies when that list is set, otherwise the older
    // FontFamily string. Either source is stored under FontFamilies, so the two ways of naming a
    // font compare alike.
    if (f.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = f.fontFamilies().toStringList();
        family = families.value(0);
    } else {
        family = f.stringProperty(QTextFormat::FontFamily);
    }
    if (!family.isEmpty())
        p[QTextFormat::FontFamilies] = family;
    // RTF sizes are half points. For example, 14.3 becomes round(28.6) = 29 and comes back as
    // 14.5, while 14.5 is kept as is.
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        p[QTextFormat::FontPointSize] = std::round(f.fontPointSize() * 2) / 2;
    // Collapses every weight to two values: DemiBold or heavier counts as Bold, anything lighter
    // as Normal.
    if (f.hasProperty(QTextFormat::FontWeight))
        p[QTextFormat::FontWeight]
            = f.fontWeight() >= QFont::DemiBold ? int(QFont::Bold) : int(QFont::Normal);
    if (f.hasProperty(QTextFormat::FontItalic))
        p[QTextFormat::FontItalic] = f.fontItalic();
    // Either the underline style or the older FontUnderline flag brings the key in, and
    // underlineStyle() answers for both.
    if (f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline)) {
        const int style = f.underlineStyle() == QTextCharFormat::SpellCheckUnderline
            ? int(QTextCharFormat::SingleUnderline)
            : int(f.underlineStyle());
        p[QTextFormat::TextUnderlineStyle] = style;
    }
    if (f.hasProperty(QTextFormat::FontStrikeOut))
        p[QTextFormat::FontStrikeOut] = f.fontStrikeOut();
    const int v = f.verticalAlignment();
    // Only normal, superscript and subscript are compared; other vertical alignments such as
    // baseline or top are left out.
    if (f.hasProperty(QTextFormat::TextVerticalAlignment)
        && (v == QTextCharFormat::AlignNormal || v == QTextCharFormat::AlignSuperScript
            || v == QTextCharFormat::AlignSubScript))
        p[QTextFormat::TextVerticalAlignment] = v;
    PutColor(p, f, QTextFormat::ForegroundBrush);
    PutColor(p, f, QTextFormat::BackgroundBrush);
    // A paragraph mark has no text to hold a link or bookmark; it may also
    // keep the object type of a table cell it once was next to, which means
    // nothing there (the cell's own format is compared with the cell).
    if (withAnchors && f.isAnchor()) {
        if (!f.anchorHref().isEmpty())
            p[QTextFormat::AnchorHref] = f.anchorHref();
        if (!f.anchorNames().isEmpty())
            p[QTextFormat::AnchorName] = f.anchorNames();
    }
    if (withAnchors && f.hasProperty(QTextFormat::ObjectType))
        p[QTextFormat::ObjectType] = f.objectType();
    // Only the set display size is compared, in twips; an image with no size of its own gets no
    // width or height key.
    if (f.isImageFormat()) {
        PutTwips(p, f, QTextFormat::ImageWidth);
        PutTwips(p, f, QTextFormat::ImageHeight);
    }
    return p;
}

// Builds the paragraph keys. The left indent is folded into one number, kWholeLeftIndent, so
// margin, indent steps and list indent can be split differently after loading.
QMap<int, QVariant> BlockProperties(const QTextBlockFormat &f, const QTextDocument &doc)
{
    QMap<int, QVariant> p;
    if (f.hasProperty(QTextFormat::BlockAlignment))
        p[QTextFormat::BlockAlignment] = int(f.alignment() & Qt::AlignHorizontal_Mask);
    // objectForFormat on a block format yields the list the block belongs to, if any; qobject_cast
    // turns anything else into null.
    auto *list = qobject_cast<QTextList *>(doc.objectForFormat(f));
    const int listIndent = list ? list->format().indent() : 0;
    // For example, with an indentWidth of 40, a left margin of 12, indent 2 and no list gives 12 +
    // 2 × 40 = 92 units. A list block always gets the key, even with no margin or indent of its
    // own.
    if (list || f.hasProperty(QTextFormat::BlockLeftMargin) || f.hasProperty(QTextFormat::BlockIndent))
        p[kWholeLeftIndent] = Twip(f.leftMargin() + (f.indent() + listIndent) * doc.indentWidth());
    PutTwips(p, f, QTextFormat::BlockRightMargin);
    if (f.hasProperty(QTextFormat::TextIndent))
        p[QTextFormat::TextIndent] = list && f.textIndent() < 0 ? 0.0 : Twip(f.textIndent());
    PutTwips(p, f, QTextFormat::BlockTopMargin);
    PutTwips(p, f, QTextFormat::BlockBottomMargin);
    // Proportional heights are percentages stored as 1/240 of a line, so they are rounded to steps
    // of 1/2.4 percent: 150 gives 360 and back 150. Fixed and minimum heights are compared in
    // twips. Other height types, and non-positive heights, are left out.
    if (f.hasProperty(QTextFormat::LineHeight) && f.lineHeight() > 0) {
        const int type = f.lineHeightType();
        if (type == QTextBlockFormat::ProportionalHeight)
            p[QTextFormat::LineHeight] = std::round(f.lineHeight() * 2.4) / 2.4;
        else if (type == QTextBlockFormat::FixedHeight || type == QTextBlockFormat::MinimumHeight)
            p[QTextFormat::LineHeight] = Twip(f.lineHeight());
        // The type is recorded only alongside a recorded height, so an unsupported type leaves no
        // stray key.
        if (p.contains(QTextFormat::LineHeight))
            p[QTextFormat::LineHeightType] = type;
    }
    PutColor(p, f, QTextFormat::BackgroundBrush);
    // Only the true case is recorded, so false and unset compare alike.
    if (f.nonBreakableLines())
        p[QTextFormat::BlockNonBreakableLines] = true;
    // Only the page-break-before bit is compared; other bits of the policy are ignored.
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        p[QTextFormat::PageBreakPolicy] = int(QTextFormat::PageBreak_AlwaysBefore);
    // Only the presence of a trailing ruler counts, not its width.
    if (f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
        p[QTextFormat::BlockTrailingHorizontalRulerWidth] = true;
    // Levels outside 1 to 9, including 0 for no heading, are left out.
    if (f.headingLevel() >= 1 && f.headingLevel() <= 9)
        p[QTextFormat::HeadingLevel] = f.headingLevel();
    // Each tab becomes "position:type" with the position in twips. Order is kept, and the
    // delimiter is not part of the string.
    if (f.hasProperty(QTextFormat::TabPositions)) {
        QStringList tabs;
        for (const QTextOption::Tab &t : f.tabPositions())
            tabs << QStringLiteral("%1:%2").arg(Twip(t.position)).arg(t.type);
        p[QTextFormat::TabPositions] = tabs;
    }
    return p;
}

// Builds the keys for a list's own format. Indent is clamped to 1..9, so 0 compares as 1 and 12 as
// 9.
QMap<int, QVariant> ListProperties(const QTextListFormat &f)
{
    QMap<int, QVariant> p;
    p[QTextFormat::ListStyle] = f.style();
    p[QTextFormat::ListIndent] = qBound(1, f.indent(), 9);
    const bool bullet = f.style() == QTextListFormat::ListDisc || f.style() == QTextListFormat::ListCircle
        || f.style() == QTextListFormat::ListSquare;
    // Numbered lists compare a prefix and suffix that always exist: a missing prefix counts as
    // empty and a missing suffix as ".". Bullet styles compare neither.
    if (!bullet) {
        p[QTextFormat::ListNumberPrefix]
            = f.hasProperty(QTextFormat::ListNumberPrefix) ? f.numberPrefix() : QString();
        p[QTextFormat::ListNumberSuffix]
            = f.hasProperty(QTextFormat::ListNumberSuffix) ? f.numberSuffix() : QStringLiteral(".");
    }
    return p;
}

// Builds the table keys. Columns, border, padding and spacing are always present, so an unset
// value compares as its Qt default.
QMap<int, QVariant> TableProperties(const QTextTableFormat &f)
{
    QMap<int, QVariant> p;
    p[QTextFormat::TableColumns] = f.columns();
    // A zero width or the None style both count as no border, and in that case the style and
    // colour of the border are not compared.
    if (f.border() > 0 && f.borderStyle() != QTextFrameFormat::BorderStyle_None) {
        p[QTextFormat::FrameBorder] = Twip(f.border());
        p[QTextFormat::FrameBorderStyle] = int(f.borderStyle());
        p[QTextFormat::FrameBorderBrush] = ColorOf(f.borderBrush());
    } else {
        p[QTextFormat::FrameBorder] = 0.0;
    }
    p[QTextFormat::TableCellPadding] = Twip(f.cellPadding());
    p[QTextFormat::TableCellSpacing] = Twip(f.cellSpacing());
    if (f.hasProperty(QTextFormat::BlockAlignment)) {
        // Alignment is reduced to one of three values, with centre winning over right. Anything
        // else, such as justify, compares as left.
        const Qt::Alignment a = f.alignment();
        p[QTextFormat::BlockAlignment] = int((a & Qt::AlignHCenter) ? Qt::AlignHCenter
                : (a & Qt::AlignRight)                              ? Qt::AlignRight
                                                                    : Qt::AlignLeft);
    }
    PutColor(p, f, QTextFormat::BackgroundBrush);
    const QTextLength w = f.width();
    // Percentages are rounded to 1/50: 12.345 becomes round(617.25) = 617 and comes back as 12.34.
    // Fixed widths are compared in twips, and a variable width adds no key.
    if (w.type() == QTextLength::PercentageLength)
        p[QTextFormat::FrameWidth] = std::round(w.rawValue() * 50) / 50;
    else if (w.type() == QTextLength::FixedLength)
        p[QTextFormat::FrameWidth] = Twip(w.rawValue());
    const QList<QTextLength> widths = f.columnWidthConstraints();
    QStringList columns;
    bool any = false;
    for (const QTextLength &l : widths) {
        if (l.type() == QTextLength::FixedLength)
            columns << QStringLiteral("fixed %1").arg(Twip(l.rawValue()));
        else if (l.type() == QTextLength::PercentageLength)
            columns << QStringLiteral("%1%").arg(std::round(l.rawValue() * 50) / 50);
        else
            columns << QStringLiteral("variable");
        any = any || l.type() != QTextLength::VariableLength;
    }
    // Constraints count only when at least one is not variable and there is exactly one per
    // column. An all-variable list therefore equals having none.
    if (any && widths.size() == f.columns())
        p[QTextFormat::TableColumnWidthConstraints] = columns;
    if (f.headerRowCount() > 0)
        p[QTextFormat::TableHeaderRowCount] = f.headerRowCount();
    return p;
}

// Picks the key builder by format kind. mark means the format of a paragraph mark and always goes
// to the character keys without anchors. The cell check must come before the character check,
// since a cell format is also a character format. Frame formats other than tables give an empty
// map and so always compare equal.
QMap<int, QVariant> RtfProperties(const QTextFormat &f, const QTextDocument &doc, bool mark)
{
    if (mark)
        return CharProperties(f.toCharFormat(), false);
    if (f.isTableCellFormat())
        return CellProperties(f);
    if (f.isTableFormat())
        return TableProperties(f.toTableFormat());
    if (f.isListFormat())
        return ListProperties(f.toListFormat());
    if (f.isBlockFormat())
        return BlockProperties(f.toBlockFormat(), doc);
    if (f.isCharFormat())
        return CharProperties(f.toCharFormat(), !mark);
    return {};
}

// Holds the two property callbacks used by DocumentDifference, one for ordinary formats and one
// for paragraph marks. allDocumentSettings is cleared.
CompareOptions RtfCompare()
{
    CompareOptions o;
    o.properties
        = [](const QTextFormat &f, const QTextDocument &doc) { return RtfProperties(f, doc, false); };
    o.markProperties
        = [](const QTextFormat &f, const QTextDocument &doc) { return RtfProperties(f, doc, true); };
    o.allDocumentSettings = false;
    return o;
}

// Runs one full trip and checks it. An ASSERT failure returns only from this helper, and the
// caller sees it through HasFailure.
void ExpectRoundTrip(const QTextDocument &doc)
{
    const QByteArray bytes = SaveRtf(doc);
    // The saved RTF may hold only printable ASCII and '\n': no carriage returns, tabs or bytes
    // above 0x7E. Everything else must be escaped.
    for (const char c : bytes)
        ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "not plain ASCII: " << int(c);
    QTextDocument loaded;
    const RtfLoadResult result = LoadRtf(bytes, loaded);
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_FALSE(result.damaged) << result.damage.toStdString();
    // An empty difference means the loaded document matches as far as RtfProperties compares. On
    // failure the message shows both outlines and the first 6000 bytes of RTF.
    const QString diff = DocumentDifference(doc, loaded, RtfCompare());
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString() << "\nexpected:\n"
                                << DocumentOutline(doc).toStdString() << "actual:\n"
                                << DocumentOutline(loaded).toStdString() << "\nRTF:\n"
                                << bytes.left(6000).toStdString();
    // After one trip nothing changes any more: what was loaded saves to
    // bytes that load and save to the same bytes. (The first trip may drop
    // what RTF cannot carry.)
    const QByteArray again = SaveRtf(loaded);
    QTextDocument reloaded;
    ASSERT_TRUE(LoadRtf(again, reloaded).ok);
    // Compared as std::string so gtest can print both texts on a mismatch.
    EXPECT_EQ(SaveRtf(reloaded).toStdString(), again.toStdString());
}

// Builds a deterministic ARGB32 picture whose neighbouring pixels differ. For the seeds and sizes
// used below, the top byte is 0 before the final XOR, so every pixel comes out fully opaque.
QImage TestImage(int w, int h, QRgb seed)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, seed ^ QRgb(x * 0x10203 + y * 0x30201) ^ 0xFF000000u);
    }
    return image;
}

// name becomes part of the gtest test name, so it may contain only letters, digits and
// underscores. build fills an empty document.
struct HandCase
{
    const char *name;
    std::function<void(QTextDocument &)> build;
};

const HandCase kHandCases[] = {
    { "empty", [](QTextDocument &) {} },
    { "plainParagraphsAndUnicode",
        [](QTextDocument &d) {
            // Covers characters that cannot pass as plain ASCII: braces, backslash, tab, Latin and
            // CJK letters, a character outside the BMP, a no-break space, a soft hyphen, a
            // non-breaking hyphen, U+FFFF and a control character.
            d.setPlainText(QStringLiteral("one\ntwo\n\nfour  with\ttab \u00e4\u4e2d\U0001F600 {braces} \\ "
                                          "nbsp\u00a0soft\u00adhyphen\u2011 \uffff\u0001"));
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
            // Values switched off explicitly must survive as explicit, because CharProperties
            // records any property that is present, even false or normal.
            QTextCharFormat off;
            off.setFontWeight(QFont::Normal);
            off.setFontItalic(false);
            off.setUnderlineStyle(QTextCharFormat::NoUnderline);
            off.setFontStrikeOut(false);
            off.setVerticalAlignment(QTextCharFormat::AlignNormal);
            c.insertText(QStringLiteral(" explicitly plain"), off);
            // One run per underline style; the style number in each run's text makes a mix-up
            // visible in the outline.
            for (const auto style :
                { QTextCharFormat::DashUnderline, QTextCharFormat::DotLine, QTextCharFormat::DashDotLine,
                    QTextCharFormat::DashDotDotLine, QTextCharFormat::WaveUnderline }) {
                QTextCharFormat u;
                u.setUnderlineStyle(style);
                c.insertText(QStringLiteral(" u%1").arg(style), u);
            }
            QTextCharFormat sup;
            sup.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            c.insertText(QStringLiteral("2"), sup);
            sup.setVerticalAlignment(QTextCharFormat::AlignSubScript);
            c.insertText(QStringLiteral("i"), sup);
            c.insertText(QStringLiteral(" plain"), QTextCharFormat());
            d.setDefaultFont(QFont(QStringLiteral("DejaVu Serif"), 11));
            d.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Title \u00e4"));
        } },
    { "paragraphFormatsAndLineBreak",
        [](QTextDocument &d) {
            QTextCursor c(&d);
            QTextBlockFormat b;
            b.setAlignment(Qt::AlignRight);
            b.setLeftMargin(12);
            b.setRightMargin(3);
            // A negative first-line indent on a block outside any list, so it is compared in twips
            // rather than as 0.
            b.setTextIndent(-8);
            b.setTopMargin(4);
            b.setBottomMargin(6);
            b.setBackground(QColor(255, 255, 225));
            b.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
            b.setTabPositions({ QTextOption::Tab(40, QTextOption::RightTab),
                QTextOption::Tab(100, QTextOption::CenterTab) });
            c.setBlockFormat(b);
            c.insertText(
                QStringLiteral("line one") + QChar(QChar::LineSeparator) + QStringLiteral("line two"));
            QTextBlockFormat j;
            j.setAlignment(Qt::AlignJustify);
            // Indent steps with no left margin; the result is compared through the whole left
            // indent.
            j.setIndent(2);
            j.setNonBreakableLines(true);
            j.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            j.setHeadingLevel(2);
            // 20 units is exactly 300 twips.
            j.setLineHeight(20, QTextBlockFormat::FixedHeight);
            c.insertBlock(j);
            c.insertText(QStringLiteral("justified"));
            QTextBlockFormat hr;
            hr.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                QTextLength(QTextLength::PercentageLength, 100));
            c.insertBlock(hr);
            QTextCharFormat mark;
            mark.setFontWeight(QFont::Bold);
            mark.setFontPointSize(20);
            c.insertBlock(QTextBlockFormat(), mark); // an empty paragraph with a typing format
        } },
    { "nestedLists",
        [](QTextDocument &d) {
            QTextCursor c(&d);
            c.insertText(QStringLiteral("before"));
            c.insertBlock();
            QTextListFormat outer;
            outer.setStyle(QTextListFormat::ListDecimal);
            // l1 is kept so that a later block can rejoin the outer list after the nested one.
            QTextList *l1 = c.createList(outer);
            c.insertText(QStringLiteral("one"));
            c.insertBlock();
            QTextListFormat inner;
            inner.setStyle(QTextListFormat::ListCircle);
            inner.setIndent(2);
            c.createList(inner);
            c.insertText(QStringLiteral("one.a"));
            c.insertBlock();
            // Puts "two" back into the outer decimal list after the circle list.
            l1->add(c.block());
            c.insertText(QStringLiteral("two"));
            // A second list with the same format stays a separate list.
            c.insertBlock(QTextBlockFormat());
            c.insertText(QStringLiteral("between"));
            c.insertBlock();
            c.createList(outer);
            c.insertText(QStringLiteral("again one"));
            // Each style gets its own new list with a prefix and a non-ASCII suffix. These must
            // survive for the letter and Roman styles, while the square and disc lists ignore
            // them.
            for (const auto style : { QTextListFormat::ListSquare, QTextListFormat::ListDisc,
                     QTextListFormat::ListLowerAlpha, QTextListFormat::ListUpperAlpha,
                     QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperRoman }) {
                c.insertBlock();
                QTextListFormat f;
                f.setStyle(style);
                f.setNumberPrefix(QStringLiteral("("));
                f.setNumberSuffix(QStringLiteral(")\u00e4"));
                c.createList(f);
                c.insertText(QStringLiteral("item"));
            }
        } },
    { "tableWithMergedCellsAndFormats",
        [](QTextDocument &d) {
            QTextCursor c(&d);
            c.insertText(QStringLiteral("above"));
            QTextTableFormat tf;
            tf.setBorder(2);
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_Dashed);
            tf.setBorderBrush(QColor(10, 20, 30));
            tf.setCellPadding(4);
            tf.setCellSpacing(0);
            tf.setAlignment(Qt::AlignHCenter);
            tf.setBackground(QColor(200, 200, 255));
            tf.setWidth(QTextLength(QTextLength::PercentageLength, 80));
            tf.setColumnWidthConstraints(
                { QTextLength(QTextLength::FixedLength, 100), QTextLength(QTextLength::PercentageLength, 30),
                    QTextLength(QTextLength::VariableLength, 0) });
            tf.setHeaderRowCount(1);
            // 4 rows by 3 columns. The merges below cover a span across, a span down and a 2 × 2
            // block, leaving cells (1,0) and (1,1) single.
            QTextTable *t = c.insertTable(4, 3, tf);
            t->mergeCells(0, 0, 1, 2); // across
            t->mergeCells(1, 2, 3, 1); // down
            t->mergeCells(2, 0, 2, 2); // both ways
            QTextTableCellFormat cf;
            cf.setBackground(QColor(255, 0, 255));
            cf.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            cf.setLeftPadding(7);
            cf.setTopPadding(1);
            t->cellAt(1, 0).setFormat(cf);
            // cellAt inside a merged area returns the spanning cell, so text is written only where
            // the cell starts. This gives each merged cell exactly one label.
            for (int r = 0; r < 4; ++r) {
                for (int col = 0; col < 3; ++col) {
                    QTextTableCell cell = t->cellAt(r, col);
                    if (cell.row() == r && cell.column() == col)
                        cell.firstCursorPosition().insertText(QStringLiteral("r%1c%2").arg(r).arg(col));
                }
            }
            // Gives a single cell two paragraphs.
            QTextCursor in = t->cellAt(1, 1).firstCursorPosition();
            in.insertBlock();
            in.insertText(QStringLiteral("second paragraph"));
            // Qt keeps a block after every table frame; moving to the next block after the table's
            // last position reaches it.
            c = t->lastCursorPosition();
            c.movePosition(QTextCursor::NextBlock);
            c.insertText(QStringLiteral("below"));
        } },
    { "tableInsideTableAndAtTheEnd",
        [](QTextDocument &d) {
            QTextCursor c(&d);
            // The table is the first thing in the document and nothing is typed after it, so the
            // document ends with the empty block after a table. Tables are nested three deep.
            QTextTable *outer = c.insertTable(2, 2);
            QTextCursor cc = outer->cellAt(0, 1).firstCursorPosition();
            cc.insertText(QStringLiteral("outer"));
            QTextTable *inner = cc.insertTable(2, 2);
            inner->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("inner"));
            QTextCursor deep = inner->cellAt(0, 0).firstCursorPosition();
            deep.insertTable(1, 1)->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("deep"));
            outer->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("last"));
        } },
    { "picturesLinksAndBookmarks",
        [](QTextDocument &d) {
            // Pictures are registered as resources by name. a.png is used three times, and b.png
            // has a different shape so the two cannot be swapped unnoticed.
            d.addResource(
                QTextDocument::ImageResource, QUrl(QStringLiteral("a.png")), TestImage(3, 2, 0x123456));
            d.addResource(
                QTextDocument::ImageResource, QUrl(QStringLiteral("b.png")), TestImage(2, 5, 0x654321));
            QTextCursor c(&d);
            c.insertImage(QStringLiteral("a.png"));
            QTextImageFormat sized;
            sized.setName(QStringLiteral("b.png"));
            // 40 by 100 units are whole twip counts (600 by 1500), so the size survives exactly.
            sized.setWidth(40);
            sized.setHeight(100);
            c.insertImage(sized);
            c.insertImage(QStringLiteral("a.png"));
            QTextCharFormat link;
            link.setAnchor(true);
            // The target contains quotes, a backslash and an ampersand, which must survive inside
            // the RTF field instruction.
            link.setAnchorHref(QStringLiteral("https://example.org/a?b=1&c=\"2\"\\x"));
            link.setForeground(QColor(0, 0, 255));
            c.insertText(QStringLiteral("a link"), link);
            // Same link, different weight: two runs that share one target.
            link.setFontWeight(QFont::Bold);
            c.insertText(QStringLiteral(" still the link"), link);
            // A picture that is itself a link goes through CharProperties with anchors, like text.
            QTextImageFormat linkedPicture;
            linkedPicture.setName(QStringLiteral("a.png"));
            linkedPicture.setAnchor(true);
            linkedPicture.setAnchorHref(QStringLiteral("file://Sub/Note.rvf"));
            c.insertImage(linkedPicture);
            QTextCharFormat mark;
            mark.setAnchor(true);
            mark.setAnchorNames({ QStringLiteral("first"), QStringLiteral("second \u00e4") });
            c.insertText(QStringLiteral(" marked "), mark);
            // Anchor names are compared as ordered lists, so the reversed order must come back
            // reversed.
            mark.setAnchorNames({ QStringLiteral("second \u00e4"), QStringLiteral("first") });
            c.insertText(QStringLiteral("reordered"), mark);
            c.insertBlock();
            // A run that is both a bookmark and a link, at the start of a paragraph.
            mark.setAnchorNames({ QStringLiteral("first") });
            mark.setAnchorHref(QStringLiteral("#first"));
            c.insertText(QStringLiteral("mark and link"), mark);
        } },
};

} // namespace

// Parameterized by HandCase so that each hand-made document is reported as its own test.
class RtfHandRoundTrip : public ::testing::TestWithParam<HandCase>
{
};

TEST_P(RtfHandRoundTrip, loadsWhatWasSaved)
{
    QTextDocument doc;
    GetParam().build(doc);
    ExpectRoundTrip(doc);
}

// Uses each case's name as the test name suffix.
INSTANTIATE_TEST_SUITE_P(Rtf, RtfHandRoundTrip, ::testing::ValuesIn(kHandCases),
    [](const ::testing::TestParamInfo<HandCase> &info) { return std::string(info.param.name); });

// A bookmark on the format of an empty paragraph's mark has no text to sit on. It must return on
// that paragraph's mark and must not spread into the next one, whose mark and first run stay
// plain.
TEST(RtfRoundTrip, bookmarksOfAnEmptyParagraphStayWithIt)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("text"));
    QTextCharFormat mark;
    mark.setAnchor(true);
    mark.setAnchorNames({ QStringLiteral("#8"), QStringLiteral("empty \u00e4") });
    c.insertBlock(QTextBlockFormat(), mark);
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText(QStringLiteral("after"));
    QTextDocument loaded;
    ASSERT_TRUE(LoadRtf(SaveRtf(doc), loaded).ok);
    // "text", the empty bookmarked paragraph, and "after".
    ASSERT_EQ(loaded.blockCount(), 3);
    EXPECT_EQ(loaded.begin().next().charFormat().anchorNames(), mark.anchorNames());
    EXPECT_FALSE(loaded.lastBlock().charFormat().isAnchor());
    EXPECT_FALSE(loaded.lastBlock().begin().fragment().charFormat().isAnchor());
}

// Seeds 1..300 make the random documents repeatable, and SCOPED_TRACE names the seed on failure.
// bounded(5, 60) excludes 60, so sizes run from 5 to 59. The loop stops at the first failure so
// one broken case does not repeat its output hundreds of times.
TEST(RtfRoundTrip, randomDocuments)
{
    for (quint32 seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        QRandomGenerator rng(seed);
        QTextDocument doc;
        ov::test::FillRandomDocument(doc, rng, int(rng.bounded(5, 60)));
        ExpectRoundTrip(doc);
        if (::testing::Test::HasFailure())
            break;
    }
}
