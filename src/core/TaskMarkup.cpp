/*
 * Renders two small markup dialects as HTML. Task text knows a fixed set of tags that toggle bold,
 * italic, underline and highlight or add breaks; ParseTaskMarkup cuts it into runs of equal format
 * and splits each run at web and mail addresses, and TaskMarkupToHtml escapes each run and wraps
 * it in its link and style. Option captions keep only b, i, u, br and font tags with checked
 * attributes, show every other tag as escaped text and close what is left open at the end.
 */
#include "core/TaskMarkup.h"

#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace ov {

namespace {

// Opening and closing forms share one Tag, so each occurrence toggles its format; Paragraph and
// Break only add line breaks.
enum class Tag { Bold, Italic, Underline, Highlight, Heading, Paragraph, Break };

struct TagText
{
    const char16_t *text;
    Tag tag;
};

// Matching is literal and case-sensitive: "<B>" or "<b >" stays text.
constexpr TagText kTags[] = {
    { u"<b>", Tag::Bold },
    { u"</b>", Tag::Bold },
    { u"<i>", Tag::Italic },
    { u"</i>", Tag::Italic },
    { u"<u>", Tag::Underline },
    { u"</u>", Tag::Underline },
    { u"<highlight>", Tag::Highlight },
    { u"</highlight>", Tag::Highlight },
    { u"<h1>", Tag::Heading },
    { u"</h1>", Tag::Heading },
    { u"<p>", Tag::Paragraph },
    { u"<br>", Tag::Break },
};

const QRegularExpression &addressPattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"re((?<![\w@.])(?:https?://|mailto:|www\.)[^\s<>"]+)re"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Punctuation that ends a sentence is not part of the address before it.
qsizetype trimAddressEnd(const QString &address)
{
    qsizetype n = address.size();
    while (n > 0) {
        const QChar c = address.at(n - 1);
        if (QStringLiteral(".,;:!?'").contains(c))
            --n;
        else if (c == u')' && !address.left(n).contains(u'('))
            --n;
        else if ((c == u']' || c == u'}'))
            --n;
        else
            break;
    }
    return n;
}

bool hasAddressBody(const QString &address)
{
    const QString lower = address.toLower();
    for (const QString &prefix : { QStringLiteral("https://"), QStringLiteral("http://"),
             QStringLiteral("mailto:"), QStringLiteral("www.") }) {
        if (lower.startsWith(prefix))
            return address.size() > prefix.size();
    }
    return false;
}

// Splits one run of equal format at the addresses it holds.
void appendWithAddresses(QList<MarkupRun> &runs, const MarkupRun &format, const QString &text)
{
    qsizetype pos = 0;
    auto it = addressPattern().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        QString address = m.captured();
        address.truncate(trimAddressEnd(address));
        // A rejected match leaves pos alone, so its text joins the next plain run.
        if (!hasAddressBody(address))
            continue;
        if (m.capturedStart() > pos) {
            MarkupRun plain = format;
            plain.text = text.mid(pos, m.capturedStart() - pos);
            runs.append(plain);
        }
        MarkupRun link = format;
        link.text = address;
        link.href = address.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)
            ? QStringLiteral("http://") + address
            : address;
        runs.append(link);
        // pos follows the trimmed address, so dropped punctuation goes to the next plain run.
        pos = m.capturedStart() + address.size();
    }
    if (pos < text.size()) {
        MarkupRun plain = format;
        plain.text = text.mid(pos);
        runs.append(plain);
    }
}

QString escapeWithBreaks(const QString &text)
{
    // Escaping first keeps each inserted "<br>" from being escaped itself.
    QString html = text.toHtmlEscaped();
    html.replace(u'\n', QStringLiteral("<br>"));
    return html;
}

} // namespace

QList<MarkupRun> ParseTaskMarkup(const QString &input)
{
    QString text = input;
    // Normalising first makes "\r\n" one break, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');

    QList<MarkupRun> runs;
    MarkupRun format;
    QString pending;
    // Called before each format change so gathered text keeps the format it was typed in.
    auto flush = [&] {
        if (!pending.isEmpty())
            appendWithAddresses(runs, format, pending);
        pending.clear();
    };

    qsizetype i = 0;
    while (i < text.size()) {
        bool matched = false;
        if (text.at(i) == u'<') {
            for (const TagText &t : kTags) {
                const QStringView tagText(t.text);
                if (QStringView(text).mid(i).startsWith(tagText)) {
                    matched = true;
                    i += tagText.size();
                    switch (t.tag) {
                    case Tag::Paragraph:
                        // Breaks go into pending without a flush, so they take the current format
                        // and stay in the run.
                        pending += QStringLiteral("\n\n");
                        break;
                    case Tag::Break:
                        pending += u'\n';
                        break;
                    default:
                        flush();
                        // Heading toggles both bold and highlight: "<b><h1>x</h1></b>" leaves x
                        // highlighted but not bold. A tag never closed keeps its format to the
                        // end.
                        if (t.tag == Tag::Bold || t.tag == Tag::Heading)
                            format.bold = !format.bold;
                        if (t.tag == Tag::Highlight || t.tag == Tag::Heading)
                            format.highlight = !format.highlight;
                        if (t.tag == Tag::Italic)
                            format.italic = !format.italic;
                        if (t.tag == Tag::Underline)
                            format.underline = !format.underline;
                        break;
                    }
                    break;
                }
            }
        }
        // A "<" that starts no known tag stays an ordinary character.
        if (!matched)
            pending += text.at(i++);
    }
    flush();
    return runs;
}

QString TaskMarkupToHtml(const QString &text)
{
    // pre-wrap keeps runs of blanks as typed and still wraps long lines.
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    for (const MarkupRun &run : ParseTaskMarkup(text)) {
        QStringList styles;
        if (run.bold)
            styles << QStringLiteral("font-weight:bold");
        if (run.italic)
            styles << QStringLiteral("font-style:italic");
        if (run.underline)
            styles << QStringLiteral("text-decoration:underline");
        if (run.highlight)
            styles << QStringLiteral("color:#%1").arg(kMarkupHighlightRgb, 6, 16, QLatin1Char('0'));
        QString piece = escapeWithBreaks(run.text);
        if (!run.href.isEmpty())
            piece = QStringLiteral("<a href=\"%1\">%2</a>").arg(run.href.toHtmlEscaped(), piece);
        if (!styles.isEmpty())
            piece = QStringLiteral("<span style=\"%1\">%2</span>").arg(styles.join(u';'), piece);
        html += piece;
    }
    html += QStringLiteral("</span>");
    return html;
}

bool IsFormattedOptionCaption(const QString &caption)
{
    const QString lower = caption.toLower();
    // Equal counts of "<" and ">" plus "<b" or "<font" anywhere; "<br" also passes the "<b" test.
    return lower.count(u'<') == lower.count(u'>')
        && (lower.contains(QStringLiteral("<b")) || lower.contains(QStringLiteral("<font")));
}

namespace {

// The attributes of a <font> tag that pass, or nullopt when the attribute
// text is not a plain list of name=value pairs.
std::optional<QString> fontAttributes(const QString &attributeText)
{
    static const QRegularExpression pair(
        QStringLiteral(R"re(\s*([A-Za-z-]+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'=]+))\s*)re"));
    static const QRegularExpression colour(
        QStringLiteral(R"re(^(#[0-9A-Fa-f]{3}|#[0-9A-Fa-f]{6}|[A-Za-z]{1,20})$)re"));
    static const QRegularExpression size(QStringLiteral(R"re(^[+-]?[1-7]$)re"));
    static const QRegularExpression face(QStringLiteral(R"re(^[A-Za-z0-9 ,_-]{1,64}$)re"));

    QString result;
    qsizetype pos = 0;
    while (pos < attributeText.size()) {
        // Anchored at pos, each pair must follow the previous one with nothing between.
        const auto m = pair.match(attributeText, pos, QRegularExpression::NormalMatch,
            QRegularExpression::AnchorAtOffsetMatchOption);
        // Only trailing blanks may be left over; any other text rejects the whole tag.
        if (!m.hasMatch() || m.capturedLength() == 0) {
            if (attributeText.mid(pos).trimmed().isEmpty())
                break;
            return std::nullopt;
        }
        pos = m.capturedEnd();
        const QString name = m.captured(1).toLower();
        QString value = m.captured(2);
        // An unmatched group is null while a matched empty one is not, so color="" stops here with
        // an empty value.
        if (value.isNull())
            value = m.captured(3);
        if (value.isNull())
            value = m.captured(4);
        // A pair whose name or value fails its check is dropped while the tag is kept; names are
        // lower-cased, values are not.
        const bool allowed = (name == u"color" && colour.match(value).hasMatch())
            || (name == u"size" && size.match(value).hasMatch())
            || (name == u"face" && face.match(value).hasMatch());
        if (allowed)
            result += QStringLiteral(" %1=\"%2\"").arg(name, value.toHtmlEscaped());
    }
    return result;
}

} // namespace

QString OptionCaptionToHtml(const QString &caption)
{
    // Captures: "/" for a closing tag, the name, and the attribute text up to ">".
    static const QRegularExpression tagPattern(QStringLiteral(R"re(<(/?)([A-Za-z][A-Za-z0-9]*)([^<>]*)>)re"));
    QString html;
    QStringList open;
    qsizetype pos = 0;
    auto it = tagPattern.globalMatch(caption);
    while (it.hasNext()) {
        const auto m = it.next();
        html += escapeWithBreaks(caption.mid(pos, m.capturedStart() - pos));
        pos = m.capturedEnd();

        const bool closing = !m.captured(1).isEmpty();
        const QString name = m.captured(2).toLower();
        const QString attributes = m.captured(3);
        // A lone slash counts as no attributes, so "<br/>" and "<b />" are accepted.
        const bool bare = attributes.trimmed().isEmpty() || attributes.trimmed() == u"/";
        QString accepted;
        if (name == u"br" && !closing && bare) {
            accepted = QStringLiteral("<br>");
        } else if ((name == u"b" || name == u"i" || name == u"u") && bare) {
            if (!closing) {
                open.append(name);
                accepted = QStringLiteral("<%1>").arg(name);
            } else if (open.contains(name)) {
                // The last open tag of that name is removed even if it is not innermost:
                // "<b><i></b>" emits "</b>" and leaves i open.
                open.removeAt(open.lastIndexOf(name));
                accepted = QStringLiteral("</%1>").arg(name);
            }
        } else if (name == u"font") {
            if (closing && bare && open.contains(name)) {
                open.removeAt(open.lastIndexOf(name));
                accepted = QStringLiteral("</font>");
            } else if (!closing) {
                // A font tag whose attributes do not parse is escaped as text and not recorded as
                // open.
                if (const auto attrs = fontAttributes(attributes)) {
                    open.append(name);
                    accepted = QStringLiteral("<font%1>").arg(*attrs);
                }
            }
        }
        html += accepted.isEmpty() ? m.captured().toHtmlEscaped() : accepted;
    }
    html += escapeWithBreaks(caption.mid(pos));
    // Open tags are closed innermost first.
    for (qsizetype i = open.size() - 1; i >= 0; --i)
        html += QStringLiteral("</%1>").arg(open.at(i));
    return html;
}

} // namespace ov
