/*
 * Implements the paragraph, list, indent, break and picture operations of text notes through
 * QTextCursor and QTextBlock alone. Dialog values go both ways through plain structs: FontChoiceOf
 * and FontChoiceFormat, ParagraphSettingsOf and ApplyParagraphSettings, ListSettingsAt and
 * ApplyListSettings read a format into settings and write settings back, and the *Valid functions
 * check settings against the allowed ranges. Operations on a selection work on the blocks that
 * selectedBlocks returns, inside one edit block, so one undo takes them back. A page break is the
 * PageBreak_AlwaysBefore flag of a block format; InsertHorizontalLine, InsertPageBreak and
 * EndParagraphSplit keep it on the first paragraph of a split rather than on every copy.
 */
#include "documents/richtext/RichTextFormatting.h"

#include "documents/richtext/RichTextCommands.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <functional>

namespace ov {

namespace {

// 96 pixels per inch over 72 points per inch: 12 pt is 16 px.
constexpr double kPointsToPixels = 96.0 / 72.0;
// The horizontal alignments, without Qt's absolute flag.
constexpr Qt::Alignment kHorizontal = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify;

// Every paragraph the cursor's selection touches; the caret's without one.
QList<QTextBlock> selectedBlocks(const QTextCursor &cursor)
{
    QList<QTextBlock> blocks;
    const QTextDocument *document = cursor.document();
    if (!document)
        return blocks;
    // A selection that ends at the start of a paragraph still takes in that paragraph, because
    // findBlock(selectionEnd) is that block.
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    for (QTextBlock b = document->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        blocks << b;
        if (b == last)
            break;
    }
    return blocks;
}

// Whether the blocks hold every item of the list.
bool holdsWholeList(const QList<QTextBlock> &blocks, const QTextList *list)
{
    // Counts the blocks that belong to the list. A selection covering part of the list gives fewer
    // than list->count().
    const qsizetype inList
        = std::count_if(blocks.cbegin(), blocks.cend(), [list](const QTextBlock &b) { return b.textList() == list; });
    return inList == list->count();
}

// Moves the blocks of `from` (in document order) into a list of `format`:
// `into` when given, else a new one. The other items stay where they are.
QTextList *moveItems(
    const QList<QTextBlock> &blocks, const QTextList *from, const QTextListFormat &format, QTextList *into)
{
    for (const QTextBlock &block : blocks) {
        if (block.textList() != from)
            continue;
        // With no target list, the first block creates a new list and each later block is added to
        // it, so all moved items share one list.
        if (into) {
            into->add(block);
        } else {
            QTextCursor c(block);
            into = c.createList(format);
        }
    }
    return into;
}

// A nested bullet list gets the next bullet shape, as word processors do.
QTextListFormat::Style bulletOfLevel(QTextListFormat::Style style, int indent)
{
    // Example: level 1 gives disc, 2 circle, 3 square, 4 disc again. Any style that is not one of
    // these three bullets, numbered ones included, is returned unchanged.
    static constexpr QTextListFormat::Style shapes[]
        = {QTextListFormat::ListDisc, QTextListFormat::ListCircle, QTextListFormat::ListSquare};
    if (style != QTextListFormat::ListDisc && style != QTextListFormat::ListCircle
        && style != QTextListFormat::ListSquare)
        return style;
    return shapes[(std::max(indent, 1) - 1) % 3];
}

// Points read back from pixels, without the noise of the conversion.
double pointsOf(double pixels)
{
    // Rounded to three decimals, so 12 pt stored as 16 px reads back as 12 and not as a value just
    // off it.
    return std::round(pixels / kPointsToPixels * 1000) / 1000;
}

bool sameValue(double a, double b)
{
    // Stored line heights are compared with a tolerance of 0.01, so a value just off 150 still
    // counts as one and a half.
    return std::abs(a - b) < 0.01;
}

bool startsPage(const QTextBlockFormat &format)
{
    return format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

bool hasLineBreak(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
    });
}

} // namespace

// --- font ----------------------------------------------------------------------

bool FontChoiceValid(const FontChoice &choice)
{
    return !choice.family.trimmed().isEmpty() && choice.pointSize >= 1
        && choice.pointSize <= kMaxFontPointSize;
}

FontChoice FontChoiceOf(const QTextCharFormat &format, const QFont &defaultFont)
{
    // resolve fills the properties the format leaves unset from the default font, so a run without
    // its own size or family still reports one.
    const QFont font = format.font().resolve(defaultFont);
    FontChoice choice;
    choice.family = font.family();
    // A font sized in pixels has a pointSizeF of −1; its pixel size is turned back into points (16
    // px gives 12 pt).
    choice.pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() / kPointsToPixels;
    choice.bold = font.bold();
    choice.italic = font.italic();
    choice.underline = font.underline();
    choice.strikeOut = font.strikeOut();
    // Only an explicit, non-empty foreground brush gives a colour. Otherwise choice.color keeps
    // its FontChoice default, and FontChoiceFormat sets a colour only when it is valid.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        choice.color = format.foreground().color();
    return choice;
}

QTextCharFormat FontChoiceFormat(const FontChoice &choice)
{
    QTextCharFormat format = FontNameFormat(choice.family);
    format.setFontPointSize(choice.pointSize);
    format.setFontWeight(choice.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(choice.italic);
    format.setFontUnderline(choice.underline);
    format.setFontStrikeOut(choice.strikeOut);
    if (choice.color.isValid())
        format.setForeground(choice.color);
    return format;
}

// --- paragraphs ------------------------------------------------------------------

bool ParagraphSettingsValid(const ParagraphSettings &s)
{
    // Indents and spacing must lie in 0..kMaxParagraphLength. The first-line indent may be
    // negative, as a hanging indent, but must not reach left of the paragraph's edge: left 10 with
    // first line −15 fails.
    const auto length = [](double v) { return v >= 0 && v <= kMaxParagraphLength; };
    if (!length(s.leftIndent) || !length(s.rightIndent) || !length(s.spaceBefore) || !length(s.spaceAfter))
        return false;
    if (s.firstLineIndent < -kMaxParagraphLength || s.firstLineIndent > kMaxParagraphLength
        || s.leftIndent + s.firstLineIndent < 0)
        return false;
    // The masked alignment must be exactly one of the four flags; AlignLeft together with
    // AlignRight fails.
    const Qt::Alignment horizontal = s.alignment & kHorizontal;
    if (horizontal != Qt::AlignLeft && horizontal != Qt::AlignRight && horizontal != Qt::AlignHCenter
        && horizontal != Qt::AlignJustify)
        return false;
    // Single, one and a half and double carry no value to check.
    switch (s.lineSpacing) {
    case LineSpacing::Proportional:
        return s.lineSpacingValue >= kMinProportionalSpacing && s.lineSpacingValue <= kMaxProportionalSpacing;
    case LineSpacing::AtLeast:
    case LineSpacing::Exactly:
        return s.lineSpacingValue >= 1 && s.lineSpacingValue <= kMaxLineSpacingPoints;
    default:
        return true;
    }
}

ParagraphSettings ParagraphSettingsOf(const QTextBlockFormat &format, double indentWidth)
{
    ParagraphSettings s;
    const Qt::Alignment horizontal = format.alignment() & kHorizontal;
    // When several flags are set, right wins over centre and centre over justify. Left or no flag
    // at all leaves s.alignment as initialised.
    if (horizontal & Qt::AlignRight)
        s.alignment = Qt::AlignRight;
    else if (horizontal & Qt::AlignHCenter)
        s.alignment = Qt::AlignHCenter;
    else if (horizontal & Qt::AlignJustify)
        s.alignment = Qt::AlignJustify;
    // List-style indent steps are folded into the left indent: indent 2 at width 40 adds 80 to
    // leftMargin. ApplyParagraphSettings writes indent 0 back, so the steps become margin.
    s.leftIndent = format.leftMargin() + format.indent() * indentWidth;
    s.rightIndent = format.rightMargin();
    s.firstLineIndent = format.textIndent();
    s.spaceBefore = format.topMargin();
    s.spaceAfter = format.bottomMargin();
    const double height = format.lineHeight();
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // The percentages 100, 150 and 200 map back to the named spacings; any other percentage
        // keeps its value. SingleHeight, which ApplyParagraphSettings writes for Single, falls to
        // the default case and leaves s.lineSpacing as initialised.
        if (sameValue(height, 100)) {
            s.lineSpacing = LineSpacing::Single;
        } else if (sameValue(height, 150)) {
            s.lineSpacing = LineSpacing::OneAndHalf;
        } else if (sameValue(height, 200)) {
            s.lineSpacing = LineSpacing::Double;
        } else {
            s.lineSpacing = LineSpacing::Proportional;
            s.lineSpacingValue = height;
        }
        break;
    case QTextBlockFormat::MinimumHeight:
        s.lineSpacing = LineSpacing::AtLeast;
        s.lineSpacingValue = pointsOf(height);
        break;
    case QTextBlockFormat::FixedHeight:
        s.lineSpacing = LineSpacing::Exactly;
        s.lineSpacingValue = pointsOf(height);
        break;
    default:
        break;
    }
    return s;
}

void ApplyParagraphSettings(QTextCursor &cursor, const ParagraphSettings &s)
{
    QTextBlockFormat format;
    const Qt::Alignment horizontal = s.alignment & kHorizontal;
    // Left and right get AlignAbsolute, so they keep their side in right-to-left text; centre and
    // justify have no side.
    format.setAlignment(horizontal == Qt::AlignLeft || horizontal == Qt::AlignRight
            ? horizontal | Qt::AlignAbsolute
            : horizontal);
    format.setIndent(0);
    format.setLeftMargin(s.leftIndent);
    format.setRightMargin(s.rightIndent);
    format.setTextIndent(s.firstLineIndent);
    format.setTopMargin(s.spaceBefore);
    format.setBottomMargin(s.spaceAfter);
    switch (s.lineSpacing) {
    case LineSpacing::Single:
        format.setLineHeight(100, QTextBlockFormat::SingleHeight);
        break;
    case LineSpacing::OneAndHalf:
        format.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        break;
    case LineSpacing::Double:
        format.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
        break;
    case LineSpacing::Proportional:
        format.setLineHeight(s.lineSpacingValue, QTextBlockFormat::ProportionalHeight);
        break;
    case LineSpacing::AtLeast:
        // At-least and exact spacing are stored in pixels: 12 pt becomes 16 px, and
        // ParagraphSettingsOf reads it back through pointsOf.
        format.setLineHeight(s.lineSpacingValue * kPointsToPixels, QTextBlockFormat::MinimumHeight);
        break;
    case LineSpacing::Exactly:
        format.setLineHeight(s.lineSpacingValue * kPointsToPixels, QTextBlockFormat::FixedHeight);
        break;
    }
    // The format is merged, not set, so the paragraph's page break, background and horizontal line
    // stay.
    cursor.mergeBlockFormat(format);
}

double LengthToPixels(double value, bool inch)
{
    // 96 pixels per inch; centimetres go through 2.54 cm per inch, so 2.54 cm is 96 px.
    return inch ? value * 96.0 : value * 96.0 / 2.54;
}

double PixelsToLength(double pixels, bool inch)
{
    return inch ? pixels / 96.0 : pixels * 2.54 / 96.0;
}

// --- lists ------------------------------------------------------------------------

bool IsNumberedListStyle(int style)
{
    // The list styles of QTextListFormat are negative: disc −1, circle −2, square −3, decimal −4,
    // and so on down to upper roman −8. So numbered styles run from decimal down to upper roman,
    // and bullets from disc down to square.
    return style <= QTextListFormat::ListDecimal && style >= QTextListFormat::ListUpperRoman;
}

bool IsBulletListStyle(int style)
{
    return style <= QTextListFormat::ListDisc && style >= QTextListFormat::ListSquare;
}

bool ListSettingsValid(const ListSettings &s)
{
    // Style 0 stands for no list and passes. A prefix or suffix may be at most 10 characters long
    // and hold no line break.
    if (s.style != 0 && !IsNumberedListStyle(s.style) && !IsBulletListStyle(s.style))
        return false;
    return s.prefix.size() <= 10 && s.suffix.size() <= 10 && !hasLineBreak(s.prefix)
        && !hasLineBreak(s.suffix);
}

ListSettings ListSettingsAt(const QTextCursor &cursor)
{
    ListSettings s;
    if (const QTextList *list = cursor.currentList()) {
        const QTextListFormat format = list->format();
        s.style = format.style();
        if (IsNumberedListStyle(s.style)) {
            s.prefix = format.numberPrefix();
            // Reported as "." when the list format holds no suffix property of its own.
            s.suffix = format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                                         : QStringLiteral(".");
        }
    }
    return s;
}

void ApplyListSettings(QTextCursor &cursor, const ListSettings &s)
{
    const QList<QTextBlock> blocks = selectedBlocks(cursor);
    cursor.beginEditBlock();
    // Style 0 takes every selected paragraph out of its list.
    if (s.style == 0) {
        for (const QTextBlock &block : blocks) {
            QTextList *list = block.textList();
            if (!list)
                continue;
            // Leaving a list keeps the paragraph's own indent, not the list's.
            const int ownIndent = block.blockFormat().indent();
            list->remove(block);
            QTextCursor c(block);
            QTextBlockFormat indent;
            indent.setIndent(ownIndent);
            c.mergeBlockFormat(indent);
        }
        cursor.endEditBlock();
        return;
    }
    QTextListFormat format;
    format.setStyle(QTextListFormat::Style(s.style));
    if (IsNumberedListStyle(s.style)) {
        format.setNumberPrefix(s.prefix);
        format.setNumberSuffix(s.suffix);
    }
    QTextList *current = cursor.currentList();
    // A restyled or new list keeps the nesting level of the caret's list, or level 1 outside a
    // list.
    format.setIndent(current ? current->format().indent() : 1);
    // oneList: every selected paragraph is an item of the caret's list.
    const bool oneList = current
        && std::all_of(blocks.cbegin(), blocks.cend(),
            [current](const QTextBlock &b) { return b.textList() == current; });
    // The whole list is selected: it is restyled in place and keeps its identity.
    if (oneList && holdsWholeList(blocks, current))
        current->setFormat(format);
    else if (oneList)
        // Some items of a longer list: only they change; the items before and
        // after them keep their list and its numbering.
        moveItems(blocks, current, format, nullptr);
    else
        cursor.createList(format);
    cursor.endEditBlock();
}

void ToggleList(QTextCursor &cursor, bool numbered)
{
    const QList<QTextBlock> blocks = selectedBlocks(cursor);
    // When every selected paragraph already is a list of the asked kind, s is applied as
    // constructed. Otherwise decimal or disc lists are made.
    const bool allOfKind
        = !blocks.isEmpty() && std::all_of(blocks.cbegin(), blocks.cend(), [numbered](const QTextBlock &b) {
              const QTextList *list = b.textList();
              return list
                  && (numbered ? IsNumberedListStyle(list->format().style())
                               : IsBulletListStyle(list->format().style()));
          });
    ListSettings s;
    if (!allOfKind)
        s.style = numbered ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc;
    ApplyListSettings(cursor, s);
}

// --- indent steps --------------------------------------------------------------------

bool ChangeIndent(QTextCursor &cursor, int delta)
{
    bool changed = false;
    // Holds each list already handled, and each list the items were moved into, so a list met
    // again through another selected item is not stepped twice.
    QSet<QTextList *> lists;
    cursor.beginEditBlock();
    const QList<QTextBlock> blocks = selectedBlocks(cursor);
    for (const QTextBlock &block : blocks) {
        if (QTextList *list = block.textList()) {
            if (lists.contains(list))
                continue;
            lists.insert(list);
            QTextListFormat format = list->format();
            // List levels stay within 1..kMaxIndentSteps; plain paragraphs stay within
            // 0..kMaxIndentSteps. When the clamp leaves the level unchanged, nothing happens.
            const int indent = std::clamp(format.indent() + delta, 1, kMaxIndentSteps);
            if (indent == format.indent())
                continue;
            changed = true;
            // One level out joins the list of that level just before (the
            // items go back where they were nested from).
            QTextList *target = nullptr;
            if (delta < 0) {
                // Walks back through the list items just before this block, looking for a list at
                // the new level. The walk ends at the first paragraph that is not a list item.
                for (QTextBlock b = block.previous(); b.isValid() && b.textList(); b = b.previous()) {
                    if (b.textList()->format().indent() == indent) {
                        target = b.textList();
                        break;
                    }
                }
            }
            // The whole list is selected and there is no outer list to join: the list changes its
            // level in place.
            if (!target && holdsWholeList(blocks, list)) {
                format.setIndent(indent);
                list->setFormat(format);
                continue;
            }
            // Some items only: they become a list one level in (nested under
            // the item before them) or a list of their own one level out.
            format.setIndent(indent);
            format.setStyle(bulletOfLevel(format.style(), indent));
            // The list the items went into is recorded, so later selected blocks that now belong
            // to it are skipped.
            lists.insert(moveItems(blocks, list, format, target));
            continue;
        }
        const int current = block.blockFormat().indent();
        const int indent = std::clamp(current + delta, 0, kMaxIndentSteps);
        if (indent == current)
            continue;
        QTextCursor c(block);
        QTextBlockFormat format;
        format.setIndent(indent);
        c.mergeBlockFormat(format);
        changed = true;
    }
    cursor.endEditBlock();
    return changed;
}

// --- paragraph background ---------------------------------------------------------------

QColor ParagraphBackgroundAt(const QTextCursor &cursor)
{
    const QTextBlockFormat format = cursor.blockFormat();
    // A missing background or an empty brush reads as an invalid colour, the same value that
    // SetParagraphBackground takes to clear it.
    if (!format.hasProperty(QTextFormat::BackgroundBrush) || format.background().style() == Qt::NoBrush)
        return QColor();
    return format.background().color();
}

void SetParagraphBackground(QTextCursor &cursor, const QColor &color)
{
    cursor.beginEditBlock();
    for (const QTextBlock &block : selectedBlocks(cursor)) {
        QTextBlockFormat format = block.blockFormat();
        if (color.isValid())
            format.setBackground(color);
        else
            format.clearBackground();
        // Each paragraph's own format is written back with only its background changed; an invalid
        // colour removes the background.
        QTextCursor(block).setBlockFormat(format);
    }
    cursor.endEditBlock();
}

// --- lines and breaks --------------------------------------------------------------------

bool IsHorizontalLine(const QTextBlockFormat &format)
{
    // A paragraph counts as a line when it carries the ruler width property, whatever its value.
    return format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

void InsertHorizontalLine(QTextCursor &cursor)
{
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    // A page break stays where it was: the new paragraphs do not begin
    // pages of their own.
    QTextBlockFormat paragraph = cursor.blockFormat();
    paragraph.setPageBreakPolicy(paragraph.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
    const QTextCharFormat text = cursor.charFormat();
    // In the middle of a paragraph, the first insertBlock splits it, so the line gets an empty
    // paragraph of its own. At a paragraph start, the second split alone leaves the empty
    // paragraph behind.
    if (!cursor.atBlockStart())
        cursor.insertBlock(paragraph, text);
    // The caret's paragraph moves on into a new one; the empty one left
    // behind becomes the line.
    cursor.insertBlock(paragraph, text);
    QTextBlock line = cursor.block().previous();
    // A line must not be a list item, or it would show a number or bullet.
    if (QTextList *list = line.textList())
        list->remove(line);
    // A fresh format, so the line drops the indents, alignment and background of the paragraph it
    // came from. Only a page break is carried over from it.
    QTextBlockFormat rule;
    if (startsPage(line.blockFormat()))
        rule.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    rule.setProperty(
        QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
    QTextCursor(line).setBlockFormat(rule);
    cursor.endEditBlock();
}

void InsertPageBreak(QTextCursor &cursor)
{
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    // In the middle of a paragraph, the text after the caret first moves into a new paragraph, so
    // the break starts at the caret.
    if (!cursor.atBlockStart())
        cursor.insertBlock(cursor.blockFormat(), cursor.charFormat());
    QTextBlockFormat format;
    // OR keeps the other page break flags of the paragraph.
    format.setPageBreakPolicy(cursor.blockFormat().pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    cursor.mergeBlockFormat(format);
    cursor.endEditBlock();
}

QList<QLineF> PageBreakMarkerLines(const QTextDocument &document, const QRectF &area)
{
    QList<QLineF> lines;
    const QAbstractTextDocumentLayout *layout = document.documentLayout();
    QTextBlock block = document.begin();
    // A null area means the whole document: every paragraph that starts a page gives a line.
    if (!area.isNull()) {
        // Paragraphs stand from top to bottom in document order (the cells
        // of a table row side by side): start with the first one that
        // reaches into the area.
        const int at = layout->hitTest(area.topLeft(), Qt::FuzzyHit);
        if (at >= 0)
            block = document.findBlock(at);
        // The hit may land on a later paragraph than the first visible one, for example beside a
        // tall table cell. Walking back while the previous paragraph's bottom still reaches the
        // area finds the real first one.
        while (
            block.previous().isValid() && layout->blockBoundingRect(block.previous()).bottom() >= area.top())
            block = block.previous();
    }
    for (; block.isValid(); block = block.next()) {
        // Stops at the first paragraph that lies wholly below the area.
        if (!area.isNull() && layout->blockBoundingRect(block).top() > area.bottom())
            break;
        if (!startsPage(block.blockFormat()))
            continue;
        const QRectF rect = layout->blockBoundingRect(block);
        // The marker runs across the paragraph's box at its top edge. A paragraph that begins
        // above the area gives none.
        if (area.isNull() || rect.top() >= area.top())
            lines.append(QLineF(rect.left(), rect.top(), rect.right(), rect.top()));
    }
    return lines;
}

void EndParagraphSplit(QTextCursor &caret, int from)
{
    const QTextBlock last = caret.block();
    // A negative `from` means the split made just one new paragraph, the caret's, so the first is
    // the one before it.
    const QTextBlock first = from < 0 ? last.previous() : caret.document()->findBlock(from);
    // Only a split whose first paragraph starts a page needs work. Each new paragraph got a copy
    // of that format, so every later paragraph up to the caret's loses the flag.
    if (!first.isValid() || first == last || !startsPage(first.blockFormat()))
        return;
    for (QTextBlock block = first.next(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (startsPage(format)) {
            format.setPageBreakPolicy(format.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(block).setBlockFormat(format);
        }
        if (block == last)
            break;
    }
}

// --- pictures ---------------------------------------------------------------------------

std::optional<PictureAt> PictureAtCursor(const QTextCursor &cursor)
{
    const QTextDocument *document = cursor.document();
    if (!document)
        return std::nullopt;
    const auto at = [document](int position) -> std::optional<PictureAt> {
        // characterCount() − 1 leaves out the document's closing paragraph separator; a picture is
        // stored as the object replacement character.
        if (position < 0 || position >= document->characterCount() - 1
            || document->characterAt(position) != QChar::ObjectReplacementCharacter)
            return std::nullopt;
        // QTextCursor needs a non-const document; this cursor only reads.
        QTextCursor c(const_cast<QTextDocument *>(document));
        c.setPosition(position);
        // A one-character selection reports that character's own format; a collapsed cursor would
        // report the format of the character before it.
        c.setPosition(position + 1, QTextCursor::KeepAnchor);
        const QTextCharFormat format = c.charFormat();
        if (!format.isImageFormat())
            return std::nullopt;
        return PictureAt { position, format.toImageFormat() };
    };
    if (cursor.hasSelection()) {
        // A selection of more than one character is never a picture, even when it begins with one.
        if (cursor.selectionEnd() - cursor.selectionStart() != 1)
            return std::nullopt;
        return at(cursor.selectionStart());
    }
    // Without a selection, the character after the caret is tried first, then the one before it.
    if (std::optional<PictureAt> after = at(cursor.position()))
        return after;
    return at(cursor.position() - 1);
}

QSizeF PictureNaturalSize(const QTextDocument &document, const QTextImageFormat &format)
{
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    QSize size;
    // The size comes from whichever of the three forms the resource holds. Anything else leaves
    // the size invalid, and an empty QSizeF is returned.
    if (resource.canConvert<QImage>() && resource.typeId() == QMetaType::QImage)
        size = resource.value<QImage>().size();
    else if (resource.typeId() == QMetaType::QPixmap)
        size = resource.value<QPixmap>().size();
    else if (resource.typeId() == QMetaType::QByteArray)
        size = QImage::fromData(resource.toByteArray()).size();
    return size.isValid() ? QSizeF(size) : QSizeF();
}

QSizeF PictureShownSize(const QTextDocument &document, const QTextImageFormat &format)
{
    const double width = format.hasProperty(QTextFormat::ImageWidth) ? format.width() : 0;
    const double height = format.hasProperty(QTextFormat::ImageHeight) ? format.height() : 0;
    // With both sides set they are used as given. With one side set, the other follows the natural
    // aspect ratio: natural 400×300 with width 200 gives 200×150. With neither set, the natural
    // size is used.
    if (width > 0 && height > 0)
        return QSizeF(width, height);
    const QSizeF natural = PictureNaturalSize(document, format);
    // Without a natural size (a missing or unreadable resource), the sides are returned as set,
    // possibly 0.
    if (natural.isEmpty())
        return QSizeF(width, height);
    if (width > 0)
        return QSizeF(width, natural.height() * width / natural.width());
    if (height > 0)
        return QSizeF(natural.width() * height / natural.height(), height);
    return natural;
}

bool PictureSizeValid(const QSizeF &size)
{
    return size.width() >= 1 && size.width() <= kMaxPictureSide && size.height() >= 1
        && size.height() <= kMaxPictureSide;
}

bool SetPictureSize(QTextDocument &document, int position, const QSizeF &size)
{
    if (!PictureSizeValid(size))
        return false;
    QTextCursor c(&document);
    c.setPosition(position);
    // PictureAtCursor also accepts a picture just before a collapsed cursor, so its position is
    // compared to be sure `position` holds the picture itself.
    if (!PictureAtCursor(c) || PictureAtCursor(c)->position != position)
        return false;
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    QTextImageFormat format;
    format.setWidth(size.width());
    format.setHeight(size.height());
    // Merging keeps the picture's name and other properties; only width and height change.
    c.mergeCharFormat(format);
    return true;
}

} // namespace ov
