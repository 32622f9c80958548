// Turning a text note into an encrypted one and back.

#include "documents/notefile/NoteFile.h"
#include "notes/NoteEncryption.h"
#include "notes/NoteTabRules.h"
#include "notes/NoteTree.h"
#include "notes/NoteTreeModel.h"
#include "ui/commands/MainMenus.h"
#include "ui/module/ModuleHost.h"
#include "ui/notes/NoteTabs.h"
#include "ui/notes/NoteTreeView.h"
#include "ui/notes/NotesModule.h"
#include "ui/notes/TMyNote.h"

namespace ov {

// The active text note's entry of the given type, selected in the tree;
// invalid when the command does not apply.
QModelIndex NotesModule::encryptionTarget(int entryType) const
{
    if (!inNotes())
        return {};
    TMyNote *note = m_noteTabs->activeNote();
    if (!note || note->fileName().isEmpty() || note->inClips() || note->kind() != nkText)
        return {};
    const QModelIndex entry = EntryOfPath(*m_noteTreeModel, note->fileName());
    if (!entry.isValid())
        return {};
    m_noteTree->selectEntry(entry);
    const RNoteData *data = m_noteTreeModel->entry(entry);
    return data && data->kind == entryType ? entry : QModelIndex();
}

// Saves the note under its new kind and path, then replaces the tree entry.
// The old file stays when the new one could not be written.
void NotesModule::changeNoteEncryption(const QModelIndex &entry, const QString &password, int newType)
{
    TMyNote *note = m_noteTabs->activeNote();
    const QString newPath = ChangeNoteEncryption(note->session(), password, newType);
    if (newPath.isEmpty())
        return;
    const QString color = m_noteTreeModel->entry(entry)->color;
    const QModelIndex parent = entry.parent();
    m_noteTreeModel->removeEntry(entry);
    const QModelIndex added = AddEntry(*m_noteTreeModel, parent, NoteCaption(newPath), newType);
    m_noteTreeModel->setColor(added, color);
    m_noteTree->selectEntry(added);
}

void NotesModule::EncryptNote()
{
    const QModelIndex entry = encryptionTarget(etText);
    if (!entry.isValid())
        return;
    const std::optional<QString> password = TMyNote::askPassword(m_host.dialogParent(), true);
    if (!password || password->isEmpty())
        return;
    changeNoteEncryption(entry, *password, etEncrypted);
}

void NotesModule::DecryptNote()
{
    const QModelIndex entry = encryptionTarget(etEncrypted);
    if (!entry.isValid())
        return;
    TMyNote *note = m_noteTabs->activeNote();
    const std::optional<QString> typed = TMyNote::askPassword(m_host.dialogParent(), false);
    if (!typed || !note->passwordMatches(*typed))
        return;
    changeNoteEncryption(entry, *typed, etText);
}

} // namespace ov
