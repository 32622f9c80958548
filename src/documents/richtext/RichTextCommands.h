#pragma once

// The text commands of text notes that work on the document alone: joining
// broken lines, user texts, sorting lines, word statistics, the named font
// styles and the font boxes. The editor widget calls these; they need no
// widget.

#include "core/IniValue.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTextCharFormat>
#include <array>

class QTextCursor;
class QTextDocument;

namespace ov {

struct AAA_STRUCT;

// --- joining lines -----------------------------------------------------------

// Joins the lines of a text: every line break (CR LF, CR, LF and the
// editor's paragraph and line separators U+2029, U+2028) is dropped, and one
// blank is put in its place only when neither the last character kept so
// far nor the character after the break is a blank or a tab. "a\r\nb" gives
// "a b"; a run of empty lines gives one blank; a break beside a blank
// disappears.
QString JoinLines(QStringView text);
// Replaces the cursor's selection by its joined lines as plain text in the
// caret's current character format. False (nothing changed) without a
// selection or when the selection spans table cells.
bool JoinSelectedLines(QTextCursor &cursor);

// --- user texts, dates and times ---------------------------------------------

// A user text as it is inserted: in a text note every "\n" (backslash and
// n) becomes CR LF; then every "%DATE%" becomes the date in dateFormat and
// every "%TIME%" the time in timeFormat. All three ignore letter case. In a
// spreadsheet cell (textNote false) the "\n" stays as typed.
QString ExpandUserText(const QString &text, bool textNote, const QDateTime &now, const QString &dateFormat,
    const QString &timeFormat);

// Inserts plain text at the cursor in its current character format as one
// undo step; CR LF, CR and LF each start a new paragraph (which does not
// begin a new page when the caret's paragraph does).
void InsertPlainText(QTextCursor &cursor, const QString &text);

// --- sorting lines -----------------------------------------------------------

// Sorts the lines of a text. Lines are split at CR LF, CR, LF and the
// editor's separators; a break at the very end ends the last line without
// adding an empty one. Ascending compares locale-aware ignoring case;
// descending compares locale-aware respecting case, in reverse. Each line is
// followed by CR LF; when the text did not end with a line break the result
// is trimmed of blanks and control characters at both ends.
QString SortLines(QStringView text, bool ascending);
// Replaces the cursor's selection by its sorted lines. False (nothing
// changed) without a selection or when the selection spans table cells.
bool SortSelectedLines(QTextCursor &cursor, bool ascending);

// --- word statistics ---------------------------------------------------------

struct TextStatistics
{
    qint64 words = 0;
    qint64 characters = 0;
    qint64 paragraphs = 0; // paragraph breaks
    qint64 lines = 0; // displayed lines
    bool operator==(const TextStatistics &) const = default;
};

// Words, characters and paragraph breaks of a plain text (lines stay 0).
// The text is first trimmed of blanks and control characters at both ends.
// Words: the places where a character that is not a blank, tab, CR or LF
// follows one of those or the start. Characters: the length without CR and
// LF. Paragraphs: CR LF pairs and LFs become CRs, runs of CRs count once.
// The editor's separators U+2029 and U+2028 count as line feeds.
TextStatistics CountPlainText(QStringView text);
// The displayed lines of a laid-out document, lines inside table cells
// included. Lays the document out when it is not yet.
qint64 CountDisplayedLines(const QTextDocument &document);
// The statistics of a whole document.
TextStatistics DocumentStatistics(const QTextDocument &document);
// The statistics of the selected part, laid out at textWidth (the width of
// the note's editor) in a document of its own.
TextStatistics SelectionStatistics(const QTextCursor &selection, qreal textWidth);

// "." between groups of three digits from the right: 1234567 -> "1.234.567".
QString GroupThousands(qint64 number);

// --- line breaks at the printer margin -----------------------------------------

// The default printer's page, in its device pixels.
struct PrinterPage
{
    double printableWidth = 0; // the width it can print on
    double dpi = 0; // horizontal resolution
    double unprintableLeft = 0; // the borders it cannot print on
    double unprintableRight = 0;
};

// The editor's text width, in screen pixels, at which lines break as they
// will on paper: the printable width less the left and right print margins
// (millimetres at the printer's resolution, each less the unprintable border
// on its side and never below 0), scaled from printer to screen resolution,
// less the editor's own inner margins (left and right together). At least 1.
int PrinterMarginTextWidth(
    const PrinterPage &page, int marginLeftMm, int marginRightMm, double screenDpi, int innerMargins);

// --- named font styles -------------------------------------------------------

inline constexpr int kNamedStyleCount = 9;

// A slot is offered in the style menus unless its name is empty or
// "(unused)".
bool NamedStyleShown(const QString &name);

struct NamedStyleEntry
{
    int slot = 0; // 1..9
    QString name;
};
// The slots the style menus show, in slot order.
QList<NamedStyleEntry> VisibleNamedStyles(const AAA_STRUCT &settings);

// The character format of a style's font: name, size, bold, italic,
// underline, strike-out and colour.
QTextCharFormat NamedStyleFormat(const FontText &font);

// Merges a format into the selection, or into the typing format at the caret
// when nothing is selected (the editor's mergeCurrentCharFormat does the
// latter for a widget; this is the document-only form).
void MergeFormatAtCursor(QTextCursor &cursor, const QTextCharFormat &format);

// --- font boxes --------------------------------------------------------------

// The sizes the size box offers.
QStringList FontSizeChoices();
// The point size a typed size text asks for: the number formed by its
// digits ("1x2" is 12). 0 when there is none, it is 0, or it is larger than
// kMaxFontPointSize (such sizes are left unapplied).
inline constexpr int kMaxFontPointSize = 1638;
int FontSizeFromText(QStringView text);
// Only the font name, for the selection or the typing format.
QTextCharFormat FontNameFormat(const QString &family);
QTextCharFormat FontSizeFormat(int pointSize);

} // namespace ov
