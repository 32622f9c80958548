// The Notes module's paste special, picture and file insertion, select all,
// and the right-click menu of text notes.

#include "core/BusyCursor.h"
#include "core/MessageBox.h"
#include "documents/paste/InsertFile.h"
#include "documents/richtext/DocumentInsert.h"
#include "documents/richtext/HtmlPictures.h"
#include "ui/commands/MainMenus.h"
#include "ui/module/ModuleHost.h"
#include "ui/notes/NoteTabs.h"
#include "ui/notes/NotesModule.h"
#include "ui/notes/TMyNote.h"
#include "ui/richtext/HtmlPictureLoader.h"
#include "ui/richtext/NoteEditorMenu.h"
#include "ui/richtext/NoteTextEdit.h"
#include "ui/richtext/TdlgInsertLink.h"
#include "ui/richtext/TdlgPasteSpecial.h"
#include "ui/richtext/TextNoteCommands.h"
#include "utilities/translation/Translation.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPointer>
#include <QTextCursor>

namespace ov {

namespace {

// The folder the picture and file dialogs start in: where the last one
// chose a file.
QString &insertFolder()
{
    // A function-local static, set to the home folder on first use and shared by the picture and
    // file dialogs for the rest of the run.
    static QString folder = QDir::homePath();
    return folder;
}

QString chooseInsertFile(QWidget *parent, const QString &filter)
{
    const QString path = ChooseNoteFile(parent, insertFolder(), filter);
    // Only a chosen file moves the start folder; a cancelled dialog returns an empty path and
    // leaves the folder as it was.
    if (!path.isEmpty())
        insertFolder() = QFileInfo(path).absolutePath();
    return path;
}

// Builds the picture filter from the formats Qt can read. Each format is lowercased and duplicates
// are dropped, so formats jpg, JPG and png give "*.jpg *.png", followed by an all-files entry.
QString pictureFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format).toLower();
    patterns.removeDuplicates();
    return GetText(2706) + QStringLiteral(" (") + patterns.join(u' ') + QStringLiteral(");;*.* (*)");
}

// The editor of the active note when it is a writable text note.
NoteTextEdit *writableTextEditor(const NoteTabs &tabs)
{
    TMyNote *note = tabs.activeNote();
    // Null when there is no active note, or it has no file, is not a text note, or is read-only.
    if (!note || note->fileName().isEmpty() || note->kind() != nkText || note->readOnly())
        return nullptr;
    return note->editor();
}

// The editor a command chose before its dialog, while it is still the
// writable text note's: minimising the window under the dialog closes an
// encrypted note (and its tab).
bool stillWritable(const NoteTabs &tabs, const QPointer<NoteTextEdit> &editor)
{
    // The QPointer turns null if the editor was destroyed under the dialog; the comparison also
    // fails when another note has become active.
    return editor && writableTextEditor(tabs) == editor;
}

} // namespace

void NotesModule::wirePasteCommands()
{
    m_editorMenu = new NoteEditorMenu(m_host.mainMenus(), m_host.dialogParent());
    // Links are opened from the editor menu only while the Notes module shows.
    m_editorMenu->setOpenLinkHandler([this] {
        if (inNotes())
            m_textCommands->openLinkAtCaret();
    });
    MainMenus &m = m_host.mainMenus();
    // Wraps a command so that it runs only while the Notes module shows; the command is copied
    // into the returned lambda.
    const auto notes = [this](auto &&run) {
        return [this, run] {
            if (inNotes())
                run();
        };
    };
    m.wire(u"mnuEditPasteSpecial", this, notes([this] { PasteSpecial(); }));
    m.wire(u"mnuInsertImage", this, notes([this] { InsertImage(); }));
    m.wire(u"mnuInsertFile", this, notes([this] { InsertFileContents(); }));
    m.wire(u"ActionSelectAll", this, notes([this] {
        TMyNote *note = m_noteTabs->activeNote();
        // Select all acts on a text note or on any read-only note.
        if (note && !note->fileName().isEmpty() && (note->kind() == nkText || note->readOnly()))
            note->editor()->selectAll();
    }));
    // The menu items and the editor menu follow each change of the active tab, and are set for the
    // current one right away.
    connect(m_noteTabs, &NoteTabs::activeTabChanged, this, &NotesModule::updatePasteCommands);
    updatePasteCommands();
}

void NotesModule::updatePasteCommands()
{
    // Does nothing until wirePasteCommands has made the editor menu; updateTextNoteCommands also
    // calls this.
    if (!m_editorMenu)
        return;
    const TMyNote *note = m_noteTabs ? m_noteTabs->activeNote() : nullptr;
    const bool loaded = inNotes() && note && !note->fileName().isEmpty();
    const bool writableText = loaded && note->kind() == nkText && !note->readOnly();
    for (const char16_t *name : { u"mnuEditPasteSpecial", u"mnuInsertImage", u"mnuInsertFile" })
        m_host.mainMenus().setCommandEnabled(QStringView(name), writableText);
    m_host.mainMenus().setCommandEnabled(u"ActionSelectAll", loaded && note->kind() == nkText);
    // The editor menu gets the active note's editor whatever its kind or mode, and null when there
    // is no active note.
    m_editorMenu->setEditor(note ? note->editor() : nullptr);
}

void NotesModule::PasteSpecial()
{
    // Held as a QPointer so that an editor destroyed while the dialog is open is noticed.
    const QPointer<NoteTextEdit> editor = writableTextEditor(*m_noteTabs);
    if (!editor)
        return;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    const QList<PasteFormat> formats = data ? AvailablePasteFormats(*data) : QList<PasteFormat>();
    // An empty clipboard, or one with no usable format, beeps without opening the dialog.
    if (formats.isEmpty()) {
        prompter().beep();
        return;
    }
    const std::optional<PasteFormat> format = TdlgPasteSpecial::choose(formats, m_host.dialogParent());
    if (!format || !stillWritable(*m_noteTabs, editor))
        return;
    // The busy cursor is held until the function returns.
    const BusyCursorGuard busy;
    // The clipboard may have changed while the dialog was open.
    if (!editor->pasteAs(*format))
        prompter().beep();
    // The editor is checked again before it gets the focus.
    if (editor)
        editor->setFocus(Qt::OtherFocusReason);
}

void NotesModule::InsertImage()
{
    const QPointer<NoteTextEdit> editor = writableTextEditor(*m_noteTabs);
    if (!editor)
        return;
    const QString path = chooseInsertFile(m_host.dialogParent(), pictureFilter());
    if (path.isEmpty() || !stillWritable(*m_noteTabs, editor))
        return;
    QImage image;
    {
        const BusyCursorGuard busy;
        image = ReadPictureFile(path);
    }
    if (image.isNull()) {
        ShowMessage(MessageKind::Information,
            GetText(2710) + QStringLiteral("\n\n") + QDir::toNativeSeparators(path));
        return;
    }
    // The picture goes in at a copy of the caret; setting the cursor back gives the editor that
    // cursor's position after the insertion.
    QTextCursor cursor = editor->textCursor();
    InsertPicture(cursor, image);
    editor->setTextCursor(cursor);
    editor->setFocus(Qt::OtherFocusReason);
}

void NotesModule::InsertFileContents()
{
    const QPointer<NoteTextEdit> editor = writableTextEditor(*m_noteTabs);
    if (!editor)
        return;
    const QString path = chooseInsertFile(
        m_host.dialogParent(), GetText(2707) + QStringLiteral(" (*.rvf *.rtf *.htm *.html *.txt);;*.* (*)"));
    if (path.isEmpty() || !stillWritable(*m_noteTabs, editor))
        return;
    InsertFileError error = InsertFileError::None;
    QTextCursor cursor = editor->textCursor();
    {
        const BusyCursorGuard busy;
        HtmlPictureLoader pictures(m_host.dialogParent());
        error = InsertFile(cursor, path, pictures.fetcher());
    }
    QString message;
    // Success returns without a message; each error picks its own translated text, shown with the
    // file's native path.
    switch (error) {
    case InsertFileError::None:
        // The editor may have been destroyed while the file was inserted.
        if (!editor)
            return;
        editor->setTextCursor(cursor);
        editor->ensureCursorVisible();
        editor->setFocus(Qt::OtherFocusReason);
        return;
    case InsertFileError::TooLarge:
        message = GetText(2708);
        break;
    case InsertFileError::NotText:
        message = GetText(2709);
        break;
    case InsertFileError::Unreadable:
        message = GetText(2712);
        break;
    }
    ShowMessage(MessageKind::Information, message + QStringLiteral("\n\n") + QDir::toNativeSeparators(path));
}

} // namespace ov
