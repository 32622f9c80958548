/*
 * Formats each web or mail address that the pattern finds in a text block with the palette's link
 * colour and an underline.
 */
#include "ui/widgets/LinkHighlighter.h"

#include <QPalette>
#include <QRegularExpression>

namespace ov {

void LinkHighlighter::highlightBlock(const QString &text)
{
    // Static, so the pattern is compiled once and reused for every block.
    static const QRegularExpression kLink(
        QStringLiteral(R"((?:https?://|ftp://|mailto:|www\.)[^\s<>"]+|[\w.+-]+@[\w-]+(?:\.[\w-]+)+)"),
        QRegularExpression::CaseInsensitiveOption);
    QTextCharFormat format;
    format.setForeground(QPalette().color(QPalette::Link));
    format.setFontUnderline(true);
    for (auto it = kLink.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        setFormat(int(m.capturedStart()), int(m.capturedLength()), format);
    }
}

} // namespace ov
