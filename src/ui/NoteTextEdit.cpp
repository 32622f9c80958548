/*
 * A rich-text editor widget that carries out note commands on its own text. Formatting toggles
 * read the format at the cursor and merge in the opposite value. The colour commands map to fixed
 * colours, and the alignment commands set the paragraph alignment. The clipboard commands check
 * the clipboard afterwards. runCommand returns false for cut or paste on a read-only editor, for a
 * copy or cut the clipboard did not take, for a paste that runs out of memory, and for any command
 * the switch does not handle.
 */
#include "ui/NoteTextEdit.h"

#include "core/BusyCursor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <new>

namespace ov {

NoteTextEdit::NoteTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("Editor"));
    // Rich text is accepted, so pasted formatting is kept.
    setAcceptRichText(true);
    // The Tab key inserts a tab instead of moving focus to the next widget.
    setTabChangesFocus(false);
}

NoteTextEdit::~NoteTextEdit() = default;

QColor NoteTextEdit::commandColor(NoteCommand command)
{
    switch (command) {
    case NoteCommand::ColorRed:
        return QColor(255, 0, 0);
    case NoteCommand::ColorGreen:
        return QColor(0, 128, 0);
    case NoteCommand::ColorBlue:
        return QColor(0, 0, 255);
    // ColorBlack, and any other command, falls back to black.
    default:
        return QColor(0, 0, 0);
    }
}

namespace {

// The clipboard holds what was just copied; a desktop without a working
// clipboard leaves it unchanged.
bool clipboardHolds(const QString &text)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->text() == text;
}

} // namespace

bool NoteTextEdit::runCommand(NoteCommand command)
{
    // The format starts empty, so merging it changes only the one property each case sets.
    QTextCharFormat format;
    const QTextCharFormat current = currentCharFormat();
    switch (command) {
    case NoteCommand::Bold:
        // Any weight above Normal counts as bold: DemiBold (600) turns to Normal, and Normal (400)
        // turns to Bold (700).
        format.setFontWeight(current.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
        mergeCurrentCharFormat(format);
        return true;
    case NoteCommand::Italic:
        format.setFontItalic(!current.fontItalic());
        mergeCurrentCharFormat(format);
        return true;
    case NoteCommand::Underline:
        format.setFontUnderline(!current.fontUnderline());
        mergeCurrentCharFormat(format);
        return true;
    case NoteCommand::Strikeout:
        format.setFontStrikeOut(!current.fontStrikeOut());
        mergeCurrentCharFormat(format);
        return true;
    case NoteCommand::ColorRed:
    case NoteCommand::ColorGreen:
    case NoteCommand::ColorBlue:
    case NoteCommand::ColorBlack:
        format.setForeground(commandColor(command));
        mergeCurrentCharFormat(format);
        return true;
    case NoteCommand::JustifyLeft:
        // AlignAbsolute keeps "left" meaning the left edge, even in right-to-left text.
        setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        return true;
    case NoteCommand::JustifyRight:
        setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        return true;
    case NoteCommand::JustifyCenter:
        setAlignment(Qt::AlignHCenter);
        return true;
    case NoteCommand::JustifyBlock:
        setAlignment(Qt::AlignJustify);
        return true;
    case NoteCommand::Copy: {
        const QTextCursor c = textCursor();
        if (!c.hasSelection())
            return true;
        copy();
        // The result is true only when the clipboard's text equals the plain text of the
        // selection.
        return clipboardHolds(c.selection().toPlainText());
    }
    case NoteCommand::Cut: {
        if (isReadOnly())
            return false;
        QTextCursor c = textCursor();
        if (!c.hasSelection())
            return true;
        const QString text = c.selection().toPlainText();
        copy();
        if (!clipboardHolds(text))
            return false; // keep the text: it is nowhere else
        // The text is removed only after the clipboard is shown to hold it.
        c.removeSelectedText();
        return true;
    }
    case NoteCommand::Paste: {
        if (isReadOnly())
            return false;
        // The busy cursor stays up for the whole paste and is reset when the guard goes out of
        // scope, including on the early return.
        const BusyCursorGuard busy;
        try {
            paste();
        } catch (const std::bad_alloc &) {
            return false;
        }
        return true;
    }
    case NoteCommand::Delete: {
        QTextCursor c = textCursor();
        if (c.hasSelection())
            c.removeSelectedText();
        return true;
    }
    case NoteCommand::Undo:
        undo();
        return true;
    case NoteCommand::Redo:
        redo();
        return true;
    }
    // This is reached only by commands that no case handles.
    return false;
}

} // namespace ov
