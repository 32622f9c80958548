#include "ui/todo/TodoMemoEdit.h"

#include <QPalette>
#include <QRegularExpression>
#include <QSyntaxHighlighter>

namespace ov {

namespace {

class LinkHighlighter : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString &text) override
    {
        static const QRegularExpression re(
            QStringLiteral(R"((?:https?://|ftp://|mailto:|www\.)[^\s<>"]+|[\w.+-]+@[\w-]+\.[\w.-]+)"),
            QRegularExpression::CaseInsensitiveOption);
        QTextCharFormat f;
        f.setForeground(QPalette().color(QPalette::Link));
        f.setFontUnderline(true);
        for (auto it = re.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), f);
        }
    }
};

} // namespace

TodoMemoEdit::TodoMemoEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    new LinkHighlighter(document());
}

TodoMemoEdit::~TodoMemoEdit() = default;

} // namespace ov
