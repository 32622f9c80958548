#pragma once

// Paragraph and character formatting of text notes behind the editing
// dialogs and commands: fonts, paragraphs (alignment, indents, spacing,
// line spacing), lists and their toggles, indent steps, paragraph
// backgrounds, horizontal lines, page breaks and picture sizes. They work on
// a QTextCursor and its document; the editor widget calls them.

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QTextCharFormat>
#include <QTextImageFormat>
#include <QTextListFormat>
#include <optional>

class QTextBlockFormat;
class QTextCursor;
class QTextDocument;

namespace ov {

// --- font ----------------------------------------------------------------------

// What the font dialog sets.
struct FontChoice
{
    QString family;
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color; // invalid: leave the colour as it is
    bool operator==(const FontChoice &) const = default;
};

// A family is named and the size lies between 1 and the largest size the
// font boxes accept.
bool FontChoiceValid(const FontChoice &choice);
// The choice shown for a format; what the format leaves open comes from the
// document's default font.
FontChoice FontChoiceOf(const QTextCharFormat &format, const QFont &defaultFont);
// The format that applies the choice (merged into the selection or the
// typing format).
QTextCharFormat FontChoiceFormat(const FontChoice &choice);

// --- paragraphs ------------------------------------------------------------------

enum class LineSpacing { Single, OneAndHalf, Double, Proportional, AtLeast, Exactly };

// What the paragraph dialog sets. Lengths are in the document's units
// (pixels at 96 per inch); proportional spacing is in percent, at-least and
// exact spacing in points.
struct ParagraphSettings
{
    Qt::Alignment alignment = Qt::AlignLeft;
    double leftIndent = 0;
    double rightIndent = 0;
    double firstLineIndent = 0; // may be negative: a hanging first line
    double spaceBefore = 0;
    double spaceAfter = 0;
    LineSpacing lineSpacing = LineSpacing::Single;
    double lineSpacingValue = 100;
    bool operator==(const ParagraphSettings &) const = default;
};

inline constexpr double kMaxParagraphLength = 2000; // pixels, about 53 cm
inline constexpr double kMinProportionalSpacing = 50; // percent
inline constexpr double kMaxProportionalSpacing = 500;
inline constexpr double kMaxLineSpacingPoints = 500;

// Indents and spacing between 0 and kMaxParagraphLength (the first line
// from -kMaxParagraphLength), and a first line that does not begin left of
// the page (left + first line >= 0); proportional spacing within its range,
// at-least and exact spacing from 1 point.
bool ParagraphSettingsValid(const ParagraphSettings &settings);
// The left indent includes the paragraph's indent steps (indentWidth each);
// applying the settings turns them into a plain left indent.
ParagraphSettings ParagraphSettingsOf(const QTextBlockFormat &format, double indentWidth);
// Applies the settings to every paragraph of the selection (the caret's
// paragraph without one); the rest of their formats stays.
void ApplyParagraphSettings(QTextCursor &cursor, const ParagraphSettings &settings);

// Centimetres or inches shown by the dialogs <-> document units.
double LengthToPixels(double value, bool inch);
double PixelsToLength(double pixels, bool inch);

// --- lists ------------------------------------------------------------------------

// The list styles offered: none, bullets (disc, circle, square), numbers
// (decimal, lower and upper letters, lower and upper roman numerals).
struct ListSettings
{
    // 0: no list (QTextListFormat::Style values otherwise).
    int style = 0;
    QString prefix; // numbers only: text before the number
    QString suffix = QStringLiteral("."); // numbers only: text after it
    bool operator==(const ListSettings &) const = default;
};

bool IsNumberedListStyle(int style);
bool IsBulletListStyle(int style);
// Affixes are short (at most 10 characters) and hold no line break.
bool ListSettingsValid(const ListSettings &settings);
ListSettings ListSettingsAt(const QTextCursor &cursor);
// Makes the selected paragraphs (the caret's) one list of these settings,
// or takes them out of their lists when the style is none. When they are
// some items of a longer list only they change.
void ApplyListSettings(QTextCursor &cursor, const ListSettings &settings);
// Bullets (numbers) on or off: when every selected paragraph already is in
// a bullet (numbered) list they leave their lists, otherwise they become one
// bullet (numbered) list.
void ToggleList(QTextCursor &cursor, bool numbered);

// --- indent steps --------------------------------------------------------------------

inline constexpr int kMaxIndentSteps = 20;
// One step in or out (delta +1 or -1) for every selected paragraph: a whole
// selected list moves one level; some items of a list move alone (one level
// in nests them under the item before; one level out joins them to the list
// of that level before them); any other paragraph its own indent. Never
// below no indent (a list stays at its first level) nor above
// kMaxIndentSteps. False when nothing could move.
bool ChangeIndent(QTextCursor &cursor, int delta);

// --- paragraph background ---------------------------------------------------------------

// The background of the caret's paragraph; invalid when it has none.
QColor ParagraphBackgroundAt(const QTextCursor &cursor);
// Sets (an invalid colour: removes) the background of every selected
// paragraph.
void SetParagraphBackground(QTextCursor &cursor, const QColor &color);

// --- lines and breaks --------------------------------------------------------------------

bool IsHorizontalLine(const QTextBlockFormat &format);
// Inserts a horizontal line as a paragraph of its own in place of the
// selection; the text after the caret follows in the paragraph after it,
// where the caret goes.
void InsertHorizontalLine(QTextCursor &cursor);
// The caret's paragraph is split there and the second part begins on a new
// page when printed; at the start of a paragraph that paragraph itself
// does. The caret stands at the start of the new page.
void InsertPageBreak(QTextCursor &cursor);

// Where an editor marks the page breaks: one line across the top of every
// paragraph that begins a new page, as wide as the paragraph, in document
// coordinates from the document's layout. With an area (document
// coordinates), only the paragraphs whose top lies in it are looked at, so
// painting a long note does not walk all of it.
QList<QLineF> PageBreakMarkerLines(const QTextDocument &document, const QRectF &area = QRectF());

// After the paragraph at position `from` was split into paragraphs up to
// the caret's (a paragraph break typed, lines of text inserted), the parts
// after the first no longer begin new pages when the first one does: the
// page break stays with the first part. Without `from`, the paragraph
// before the caret's. A paragraph that was not split keeps its page break.
void EndParagraphSplit(QTextCursor &caret, int from = -1);

// --- pictures ---------------------------------------------------------------------------

inline constexpr double kMaxPictureSide = 10000;

struct PictureAt
{
    int position = -1; // of the picture's character
    QTextImageFormat format;
};
// The picture at the cursor: the one selected alone, else the one right
// after the caret, else the one right before it.
std::optional<PictureAt> PictureAtCursor(const QTextCursor &cursor);
// The size a picture is shown at: its own width and height, what it leaves
// open from its image (keeping the proportions when one side is given).
QSizeF PictureShownSize(const QTextDocument &document, const QTextImageFormat &format);
QSizeF PictureNaturalSize(const QTextDocument &document, const QTextImageFormat &format);
// Both sides between 1 and kMaxPictureSide.
bool PictureSizeValid(const QSizeF &size);
// Shows the picture at the position in the given size. False when there is
// no picture there or the size is not valid.
bool SetPictureSize(QTextDocument &document, int position, const QSizeF &size);

} // namespace ov
