#pragma once

#include "ui/notes/NoteTreeMenu.h"

#include <QModelIndex>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace ov {

class NoteTabs;
class NoteTreeModel;
class NoteTreeView;
class TMyLockFile;
class TMyNote;
class ModuleHost;
struct BackupGeneration;

// The commands that change the note files and folders of the current note
// location: new notes and folders, renaming, moving by dragging in the
// tree, deleting into the trash, restoring a backup generation of the
// active note, and stepping to the next or previous note. Each keeps the
// files (with their generations and lock files), the tree entry and the
// open note in step; a command that fails shows its message and leaves them
// as they were at that step.
//
// Every command acts only while the Notes module is shown, except the new
// note and new folder commands, which switch to it first.
class NoteFileCommands : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteFileCommands)

public:
    // Opens a note file in the active tab (a new one first when asked) and
    // selects its tree entry; true when it opened.
    using NoteOpener = std::function<bool(const QString &path, bool inNewTab)>;

    NoteFileCommands(ModuleHost &host, NoteTabs &tabs, NoteTreeModel &model, NoteTreeView &tree,
        NoteOpener openNote, QObject *parent = nullptr);

    // mnuNew, pbNew, mnuRightNewNote (entry type etText); the spreadsheet
    // and diagram types once their editors exist.
    void newNote(int entryType);
    // mnuFolderCreate, pbNewFolder, mnuRightNewFolder.
    void newFolder();
    // mnuRightFileRename: the selected entry.
    void renameSelected();
    // ActionRenameNote: the active tab's note, selected in the tree first.
    void renameActiveNote();
    // mnuDelete, mnuRightFileDelete: the selected entry when the command
    // comes from the tree, else the active tab's note.
    void deleteEntry(bool fromTree);
    // A drop of the tree's `source` entry onto `target`.
    void moveEntry(const QModelIndex &source, const QModelIndex &target);
    // mnuRightRestoreBAK: the backup generations of the active tab's note.
    void restoreBackup();
    // ActionNextFile, ActionPrevFile.
    void selectNextNote() { selectSibling(1); }
    void selectPreviousNote() { selectSibling(-1); }
    // mnuRightOpenInNewTab.
    void openSelectedInNewTab();

    // What the tree's right-click menu offers for the selected entry.
    NoteTreeMenu::State treeMenuState() const;
    // The main menu's file commands for the module and the active note.
    void updateCommands();

    // The restore of one generation (the dialog's buttons): the note must
    // still be the active tab's, its tab must not be locked and the user
    // must agree. True when the note was restored and opened again.
    bool restoreGeneration(TMyNote *note, const BackupGeneration &generation);

private:
    NoteTabs &tabs() const;
    NoteTreeModel &model() const;
    NoteTreeView &tree() const;
    bool inNotes() const;
    TMyNote *activeNote() const;
    bool activeIsClip() const;
    bool isActiveNote(const QString &path) const;
    bool openNote(const QString &path, bool newTab = false);
    // Saves and unloads the active tab's note; its tab keeps a lock it has.
    // False (nothing unloaded) when its changes could not be saved.
    bool saveAndCloseActiveNote();
    bool openNoteInside(const QString &folder) const;
    // The file of a note open in a tab whose real location lies in `folder`.
    QString openNoteFileInside(const QString &folder) const;
    // Hands a note copied to a new name (with the new name's lock) to the
    // open note that held `source`, as long as it still holds it.
    std::function<void(const QString &, std::unique_ptr<TMyLockFile>)> adoptInto(
        TMyNote *note, const QString &source);
    // Asks for an entry's new name and colour (the dialog captioned with
    // that text); the colour is applied at once. The new name, or nothing
    // when cancelled, empty or unchanged.
    std::optional<QString> askNewName(const QModelIndex &entry, int caption);
    void renameNote(const QModelIndex &entry);
    void renameFolder(const QModelIndex &entry);
    void deleteFolder(const QModelIndex &entry);
    void deleteNote(const QModelIndex &entry);
    void moveFolder(const QModelIndex &source, const QModelIndex &destination);
    void moveNote(const QModelIndex &source, const QModelIndex &destination);
    void selectSibling(int step);

    ModuleHost &m_host;
    NoteTabs &m_tabs;
    NoteTreeModel &m_model;
    NoteTreeView &m_tree;
    NoteOpener m_openNote;
};

} // namespace ov
