#pragma once

#include <QList>
#include <QString>

namespace ov {

// The light mark-up of task dialog texts. The tags "<b>", "<i>", "<u>",
// "<highlight>" (each with its closing form) toggle a format wherever they
// stand, "<h1>"/"</h1>" toggle highlight and bold together, "<p>" is two line
// breaks and "<br>" one. Tags are matched exactly as written (lower case);
// everything else is text and is shown literally, so caller data such as
// file names can never inject formatting.
//
// Web and mail addresses (http://, https://, mailto:, www.) in the text
// become links.
struct MarkupRun
{
    QString text; // may hold '\n' line breaks
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool highlight = false;
    QString href; // non-empty for an address
};

QList<MarkupRun> ParseTaskMarkup(const QString &text);

// The same mark-up as Qt rich text with every piece of caller text escaped;
// for labels that only take HTML.
QString TaskMarkupToHtml(const QString &text);

// The text colour of highlighted runs (0xRRGGBB).
inline constexpr unsigned kMarkupHighlightRgb = 0x1F4E9A;

// An option caption is shown formatted when, lower-cased, it holds as many
// '<' as '>' and contains "<b" or "<font".
bool IsFormattedOptionCaption(const QString &caption);

// Rich text for a formatted option caption. Only <b>, <i>, <u>, <br> and
// <font> with checked color, size and face values pass through; every other
// tag and all text are escaped, and open tags are closed at the end.
QString OptionCaptionToHtml(const QString &caption);

} // namespace ov
