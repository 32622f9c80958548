/*
 * Attaches a link highlighter to the document of an otherwise plain text editor.
 */
#include "ui/todo/TodoMemoEdit.h"
#include "ui/widgets/LinkHighlighter.h"

namespace ov {

TodoMemoEdit::TodoMemoEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    new LinkHighlighter(document());
}

TodoMemoEdit::~TodoMemoEdit() = default;

} // namespace ov
