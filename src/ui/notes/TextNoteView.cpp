#include "ui/notes/TextNoteView.h"

#include "core/FileOps.h"
#include "documents/rvf/Rvf.h"
#include "ui/richtext/NoteRuler.h"
#include "ui/richtext/NoteTextEdit.h"

#include <QBoxLayout>
#include <QTextCursor>
#include <QTextDocument>

namespace ov {

TextNoteView::TextNoteView(QWidget *tab)
{
    m_editor = new NoteTextEdit(tab);
    m_ruler = new NoteRuler(m_editor, tab);
    if (auto *layout = qobject_cast<QBoxLayout *>(tab->layout())) {
        layout->addWidget(m_ruler);
        layout->addWidget(m_editor, 1);
    }
}

TextNoteView::~TextNoteView()
{
    delete m_ruler;
    delete m_editor;
}

QTextDocument *TextNoteView::document() const
{
    return m_editor->document();
}

void TextNoteView::setShown(bool shown)
{
    m_shown = shown;
    m_editor->setVisible(shown);
    updateRuler();
}

void TextNoteView::setRulerWanted(bool wanted)
{
    m_rulerWanted = wanted;
    updateRuler();
}

void TextNoteView::updateRuler()
{
    m_ruler->setVisible(m_shown && m_rulerWanted);
}

void TextNoteView::setWordWrap(bool wrap)
{
    // Wrapping at the printer margin (a fixed width) is a way of wrapping
    // too: it stays until the line-break mode changes.
    if (!wrap)
        m_editor->setLineWrapMode(QTextEdit::NoWrap);
    else if (m_editor->lineWrapMode() == QTextEdit::NoWrap)
        m_editor->setLineWrapMode(QTextEdit::WidgetWidth);
}

void TextNoteView::clear()
{
    m_editor->document()->clear();
}

bool TextNoteView::loadFile(const QString &path, QString &error)
{
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes)) {
        error = QStringLiteral("the file cannot be read");
        return false;
    }
    // A note file holds our native format only; RTF is read from encrypted
    // notes' plain data and from legacy files, which the tree converts.
    const RvfLoadResult r = LoadRvf(bytes, *m_editor->document());
    error = r.reason;
    return r.loaded();
}

QByteArray TextNoteView::saveToBytes() const
{
    QByteArray bytes;
    if (!SaveRvf(*m_editor->document(), bytes))
        return {};
    return bytes;
}

bool TextNoteView::saveFile(const QString &path)
{
    const QByteArray bytes = saveToBytes();
    return !bytes.isEmpty() && WriteFileBytesOnce(path, bytes);
}

bool TextNoteView::isModified() const
{
    return m_editor->document()->isModified();
}

void TextNoteView::setModified(bool modified)
{
    m_editor->document()->setModified(modified);
}

void TextNoteView::clearUndo()
{
    // Switching undo off and on drops both histories.
    QTextDocument *doc = m_editor->document();
    doc->setUndoRedoEnabled(false);
    doc->setUndoRedoEnabled(true);
}

void TextNoteView::setReadOnly(bool readOnly)
{
    m_editor->setReadOnly(readOnly);
    // A read-only note can still be searched and copied from.
    if (readOnly)
        m_editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TextNoteView::setBackground(const QColor &color)
{
    QPalette p = m_editor->palette();
    p.setColor(QPalette::Base, color);
    m_editor->setPalette(p);
}

void TextNoteView::moveCaretToStart()
{
    QTextCursor c = m_editor->textCursor();
    c.movePosition(QTextCursor::Start);
    m_editor->setTextCursor(c);
}

bool TextNoteView::supports(NoteCommand) const
{
    return true;
}

bool TextNoteView::run(NoteCommand command)
{
    return m_editor->runCommand(command);
}

QWidget *TextNoteView::focusTarget() const
{
    return m_editor;
}

} // namespace ov
