#pragma once

#include <QSyntaxHighlighter>

namespace ov {

// Underlines web and mail addresses in a plain-text memo field (to-do memos,
// contact notes) in the palette's link colour, so the user sees what a click
// would open.
class LinkHighlighter : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString &text) override;
};

} // namespace ov
