/*
 * Puts a rich-text editor and its ruler into a note tab and forwards the note-view interface to
 * them. Loading, saving, modified state and undo go to a TextNoteDocument built on the editor's
 * own QTextDocument. Display settings and commands act on the editor widget directly. The ruler's
 * visibility depends on two flags, whether the view is shown and whether the ruler is wanted, and
 * each setter recomputes it.
 */
#include "ui/notes/TextNoteView.h"

#include "ui/richtext/NoteRuler.h"
#include "ui/richtext/NoteTextEdit.h"

#include <QBoxLayout>
#include <QTextCursor>
#include <QTextDocument>

namespace ov {

TextNoteView::TextNoteView(QWidget *tab)
{
    // Both widgets are parented to the tab, but the view deletes them itself in its destructor.
    m_editor = new NoteTextEdit(tab);
    m_ruler = new NoteRuler(m_editor, tab);
    // The document wrapper and document() work on the same QTextDocument, the one the editor owns.
    m_document = std::make_unique<TextNoteDocument>(m_editor->document());
    // Widgets are placed only when the tab has a box layout, ruler first and the editor taking the
    // stretch; otherwise they are created but not laid out.
    if (auto *layout = qobject_cast<QBoxLayout *>(tab->layout())) {
        layout->addWidget(m_ruler);
        layout->addWidget(m_editor, 1);
    }
}

TextNoteView::~TextNoteView()
{
    // The ruler was built with the editor, so it is deleted before the editor it was given.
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
    // Hiding the view hides the ruler too, whatever the View menu wants.
    updateRuler();
}

void TextNoteView::setRulerWanted(bool wanted)
{
    m_rulerWanted = wanted;
    updateRuler();
}

void TextNoteView::updateRuler()
{
    // Shown only when both flags hold: for example, a hidden view with the ruler wanted leaves the
    // ruler hidden.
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
    m_document->clear();
}

bool TextNoteView::loadFile(const QString &path, QString &error)
{
    return m_document->loadFile(path, error);
}

QByteArray TextNoteView::saveToBytes() const
{
    return m_document->saveToBytes();
}

bool TextNoteView::loadData(const QByteArray &data)
{
    return m_document->loadData(data);
}

bool TextNoteView::saveFile(const QString &path)
{
    return m_document->saveFile(path);
}

bool TextNoteView::isModified() const
{
    return m_document->isModified();
}

void TextNoteView::setModified(bool modified)
{
    m_document->setModified(modified);
}

void TextNoteView::clearUndo()
{
    m_document->clearUndo();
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
    // The Base role is the background of the editor's text area.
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
    // The text editor accepts every NoteCommand, so the toolbar enables them all for this kind.
    return true;
}

bool TextNoteView::run(NoteCommand command)
{
    // Whether a command succeeded is decided by the editor's runCommand.
    return m_editor->runCommand(command);
}

QWidget *TextNoteView::focusTarget() const
{
    return m_editor;
}

} // namespace ov
