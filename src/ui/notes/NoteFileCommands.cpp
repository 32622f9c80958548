/*
 * Carries out the Notes module's file commands on the note tree: creating notes and folders,
 * renaming, moving and deleting them, restoring a backup generation, stepping to neighbouring
 * notes, and the enable rules of the tree menu and the shared menus. Each command works from the
 * selected tree entry or from the active tab's note, and a note is renamed, moved or restored only
 * as the active note, opened first through the NoteOpener callback when needed. The tree model is
 * changed once the disk work has succeeded, or undone or refilled from the disk when it fails.
 * Notes are held through QPointer across dialogs and questions, because a note can be closed while
 * one is open.
 */
#include "ui/notes/NoteFileCommands.h"

#include "core/BusyCursor.h"
#include "core/MessageBox.h"
#include "core/PathIdentity.h"
#include "core/Settings.h"
#include "documents/notefile/NoteKind.h"
#include "notes/NoteFileOps.h"
#include "notes/NoteTabRules.h"
#include "notes/NoteTree.h"
#include "notes/NoteTreeModel.h"
#include "ui/commands/MainMenus.h"
#include "ui/module/ModuleHost.h"
#include "ui/notes/NoteTabs.h"
#include "ui/notes/NoteTreeView.h"
#include "ui/notes/TMyNote.h"
#include "ui/notes/TdlgNoteProp.h"
#include "ui/notes/TdlgRestoreBakFile.h"
#include "utilities/translation/Translation.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPersistentModelIndex>
#include <QPointer>

namespace ov {

namespace {

// Shown after a rename or a move that copied the note to its new name while the old file stayed on
// disk.
const QString kSourceKeptMessage = QStringLiteral(
    "ERROR: The source note could not be deleted and will be displayed when your restart Ostravelina or "
    "reload the note tree.");

void Inform(const QString &text)
{
    ShowMessage(MessageKind::Information, text);
}

// Gives a folder a trailing slash so it works as a path prefix: "a/b" becomes "a/b/", which "a/bc"
// does not start with.
QString WithSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Picks the language text number of the new-note dialog's caption by entry type; text notes and
// every other type share the default.
int NewNoteCaption(int entryType)
{
    switch (entryType) {
    case etSpreadsheet:
        return 2232;
    case etDiagram:
        return 2540;
    default:
        return 2068;
    }
}

// Only spreadsheets get a message of their own; every other type, diagrams included, uses the note
// message.
QString NewNoteFailure(int entryType)
{
    return entryType == etSpreadsheet ? QStringLiteral("Error inserting new spreadsheet!")
                                      : QStringLiteral("Error inserting new note!");
}

} // namespace

// The host, tabs, model and tree are held by reference and must outlive this object; the opener
// callback is used for every note opened here.
NoteFileCommands::NoteFileCommands(ModuleHost &host, NoteTabs &tabs, NoteTreeModel &model, NoteTreeView &tree,
    NoteOpener openNote, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_tabs(tabs)
    , m_model(model)
    , m_tree(tree)
    , m_openNote(std::move(openNote))
{ }

NoteTabs &NoteFileCommands::tabs() const
{
    return m_tabs;
}

NoteTreeModel &NoteFileCommands::model() const
{
    return m_model;
}

NoteTreeView &NoteFileCommands::tree() const
{
    return m_tree;
}

bool NoteFileCommands::inNotes() const
{
    return m_host.currentModule() == Module::Notes;
}

TMyNote *NoteFileCommands::activeNote() const
{
    return tabs().activeNote();
}

bool NoteFileCommands::activeIsClip() const
{
    const TMyNote *note = activeNote();
    return note && note->inClips();
}

bool NoteFileCommands::isActiveNote(const QString &path) const
{
    const TMyNote *note = activeNote();
    return note && SameNoteFile(note->fileName(), path);
}

bool NoteFileCommands::openNote(const QString &path, bool newTab)
{
    return m_openNote(path, newTab);
}

// Returns the callback the file operations call once the note's file has a new path and lock; the
// note takes both and its tab is updated. It is checked against the source path as well as for
// null, so a note that switched to another file meanwhile takes nothing either.
std::function<void(const QString &, std::unique_ptr<TMyLockFile>)> NoteFileCommands::adoptInto(
    TMyNote *note, const QString &source)
{
    return [this, guard = QPointer<TMyNote>(note), source](
               const QString &path, std::unique_ptr<TMyLockFile> lock) {
        // A note closed under a question meanwhile takes nothing: the lock
        // taken for it goes with its file.
        if (!guard || !SameNoteFile(guard->fileName(), source)) {
            if (lock)
                lock->Release(true);
            return;
        }
        guard->adoptPath(path, std::move(lock));
        tabs().updateTabOf(guard);
    };
}

// Nothing is closed when the save fails. The tab's lock flag is read before closing and set again
// on the same index afterwards, so a locked tab stays locked even if closing its note cleared the
// flag.
bool NoteFileCommands::saveAndCloseActiveNote()
{
    if (!tabs().saveActive())
        return false;
    const int index = tabs().activeIndex();
    const bool locked = tabs().isTabLocked(index);
    tabs().closeActiveNote();
    if (locked)
        tabs().setTabLocked(index, true);
    return true;
}

bool NoteFileCommands::openNoteInside(const QString &folder) const
{
    return !openNoteFileInside(folder).isEmpty();
}

// Returns the file name of the first tab whose note lies inside the folder, or an empty string
// when none does; tabs with no file are skipped.
QString NoteFileCommands::openNoteFileInside(const QString &folder) const
{
    // Real locations are compared: a tab may show its note by a path through
    // a link, and "Work" and "work" are two folders here.
    for (int i = 0; i < tabs().count(); ++i) {
        const TMyNote *note = tabs().noteAt(i);
        if (note && !note->fileName().isEmpty() && LiesInside(note->fileName(), folder))
            return note->fileName();
    }
    return {};
}

// --- creating ------------------------------------------------------------------------

void NoteFileCommands::newNote(int entryType)
{
    // This command creates no encrypted notes, no types without a note kind, and nothing while the
    // model has no tree.
    const NoteKind kind = NoteKindOfEntryType(entryType);
    if (entryType == etEncrypted || kind == nkNone || !model().hasTree())
        return;
    if (!inNotes())
        m_host.switchModule(Module::Notes);
    // A locked tab keeps its note; the setting wants a tab of its own for a
    // note unless the active tab is empty anyway.
    const TMyNote *current = activeNote();
    // The Shift state and the active tab are read now, before the dialog opens, not after it
    // closes.
    const bool newTabWanted = (current && current->tabLocked())
        || OpenNoteWantsNewTab(QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier),
            Settings().alwaysOpenNotesInNewTabs, current && !current->fileName().isEmpty());

    const QPersistentModelIndex selected = tree().selectedEntry();
    // When no valid entry is selected, the note goes to the root folder.
    const QModelIndex target = model().entry(selected) ? QModelIndex(selected) : model().rootIndex();
    const QString folder = FolderPathOf(model(), target);
    const QString extension = NoteExtension(entryType);
    // The dialog starts with the name that ProposedNoteName gives for this folder and extension,
    // and with no colour; Cancel or an empty name stops.
    const std::optional<NoteProperties> chosen = TdlgNoteProp::ask(m_host.dialogParent(),
        GetText(NewNoteCaption(entryType)), ProposedNoteName(folder, extension), QString());
    if (!chosen || chosen->name.isEmpty())
        return;

    const QString path = folder + chosen->name + extension;
    // A path that PathTaken reports as taken stops here, before anything is locked or written.
    if (PathTaken(path)) {
        Inform(GetText(2073));
        return;
    }
    // The lock is taken before the write test and the save, and every later failure releases it,
    // so no lock is left behind for a note that was never made.
    std::unique_ptr<TMyLockFile> lock = LockNotePath(path);
    if (!lock) {
        Inform(NewNoteFailure(entryType));
        return;
    }
    // The name was checked by the dialog: a write that fails says what the
    // system said (a full disk, no permission), not that the name is wrong.
    if (QString why; !CanWriteNoteFile(path, &why)) {
        lock->Release(true);
        Inform(why.isEmpty() ? GetText(1005) : GetText(2870) + QLatin1Char('\n') + why);
        return;
    }
    // The active note is saved before its tab can be reused; when the save fails, the new note is
    // dropped.
    if (!tabs().saveActive()) {
        lock->Release(true);
        return;
    }
    // A new tab that cannot be had has said so.
    TMyNote *note = newTabWanted ? tabs().newTab() : activeNote();
    // Stops when no new tab could be had or when the note cannot show this kind.
    if (!note || !note->view(kind)) {
        lock->Release(true);
        return;
    }

    // The entry is added before the note is written, and its persistent index lets it be removed
    // again when the write fails.
    const QModelIndex parent = TargetFolderEntry(model(), selected);
    const QPersistentModelIndex entry = AddEntry(model(), parent, chosen->name, entryType);
    model().setColor(entry, chosen->colorText);
    tree().expand(parent);
    if (!note->startNewNote(path, std::move(lock), kind)) {
        // Not written (the save said why): no note, no entry and no tab for it.
        note->CloseNote();
        DeleteFileQuiet(path);
        model().removeEntry(entry);
        // Only a tab opened for this note is closed; a reused active tab stays, now without a
        // note.
        if (newTabWanted)
            tabs().closeTab(tabs().indexOfNote(note));
        return;
    }
    tabs().updateTabOf(note);
    tabs().openFileInActiveTab(path);
    tree().selectEntry(entry);
    m_host.focusEditor();
}

// Unlike a new note, a folder is placed beside the selected entry as it stands, root included, and
// the dialog starts with an empty name.
void NoteFileCommands::newFolder()
{
    if (!model().hasTree())
        return;
    if (!inNotes())
        m_host.switchModule(Module::Notes);
    const std::optional<NoteProperties> chosen
        = TdlgNoteProp::ask(m_host.dialogParent(), GetText(2078), QString(), QString());
    if (!chosen || chosen->name.isEmpty())
        return;
    const QModelIndex selected = tree().selectedEntry();
    const QString path = FolderPathOf(model(), selected) + chosen->name;
    // An existing folder of that name is refused before anything is created.
    if (QFileInfo(path).isDir()) {
        Inform(GetText(2074));
        return;
    }
    // Success is judged by the disk as well as by ForceFolder's result.
    if (!ForceFolder(path) || !QFileInfo(path).isDir()) {
        Inform(GetText(1005));
        return;
    }
    const QModelIndex parent = TargetFolderEntry(model(), selected);
    const QModelIndex entry = AddEntry(model(), parent, chosen->name, etFolder);
    model().setColor(entry, chosen->colorText);
    tree().expand(parent);
    tree().selectEntry(entry);
}

// --- renaming -----------------------------------------------------------------------

void NoteFileCommands::renameSelected()
{
    // Nothing is renamed while a clip is the active note, or for the root. Folders and notes go
    // separate ways because a note is renamed through its open tab.
    if (!inNotes() || activeIsClip())
        return;
    const QModelIndex entry = tree().selectedEntry();
    if (!model().entry(entry) || model().isRoot(entry))
        return;
    if (model().isFolder(entry))
        renameFolder(entry);
    else
        renameNote(entry);
}

// Looks up the active note's own entry and selects it, so the rename works on the entry the tree
// shows; a note with no entry, or whose path leads to a folder entry, is left alone.
void NoteFileCommands::renameActiveNote()
{
    if (!inNotes() || activeIsClip())
        return;
    const TMyNote *note = activeNote();
    if (!note || note->fileName().isEmpty())
        return;
    const QModelIndex entry = EntryOfPath(model(), note->fileName());
    if (!entry.isValid() || model().isFolder(entry))
        return;
    tree().selectEntry(entry);
    renameNote(entry);
}

std::optional<QString> NoteFileCommands::askNewName(const QModelIndex &entry, int caption)
{
    const RNoteData data = *model().entry(entry);
    const std::optional<NoteProperties> chosen
        = TdlgNoteProp::ask(m_host.dialogParent(), GetText(caption), data.name, data.color);
    if (!chosen)
        return std::nullopt;
    // The colour is the entry's at once, whatever becomes of the name.
    model().setColor(entry, chosen->colorText);
    if (chosen->name.isEmpty() || chosen->name == data.name)
        return std::nullopt;
    return chosen->name;
}

void NoteFileCommands::renameNote(const QModelIndex &index)
{
    // A persistent index follows the entry while the note is opened and the dialog is up, both of
    // which can change the model's rows.
    const QPersistentModelIndex entry = index;
    const QString source = FilePathOf(model(), entry);
    // The note is renamed as the active tab's note.
    if (!isActiveNote(source))
        openNote(source);
    const QPointer<TMyNote> note = activeNote();
    // Stops when opening failed or the entry has gone meanwhile.
    if (!isActiveNote(source) || !entry.isValid())
        return;
    // Another program has the note open: its file is not ours to replace.
    if (note->readOnly()) {
        prompter().beep();
        return;
    }
    const RNoteData data = *model().entry(entry);
    const std::optional<QString> newName = askNewName(entry, 2076);
    if (!newName)
        return;
    // The note may have been closed while the dialog was open (an encrypted
    // note when the window was minimised): it is renamed only while open.
    if (!note || note != activeNote() || !isActiveNote(source) || !entry.isValid()) {
        prompter().beep();
        return;
    }
    // Only the name part changes: the target keeps the entry's folder and the extension of its
    // kind.
    const QString target = FolderPathOf(model(), entry) + *newName + NoteExtension(data.kind);
    const auto adopt = adoptInto(note, source);

    bool renamed = false;
    bool sourceKept = false;
    // A change of letter case only, e.g. "Plan" to "plan", goes through RenameNoteCase; any other
    // new name is copied to the target with a write test by CopyNoteToNewName.
    if (newName->compare(data.name, Qt::CaseInsensitive) == 0) {
        switch (RenameNoteCase(source, target, adopt)) {
        case CaseRenameResult::Done:
            renamed = true;
            break;
        case CaseRenameResult::TargetExists:
            Inform(GetText(2322));
            break;
        case CaseRenameResult::TargetLocked:
            Inform(QStringLiteral("Error renaming note!"));
            break;
        case CaseRenameResult::MoveFailed:
            break;
        }
    } else {
        NoteCopySteps steps;
        steps.testWrite = true;
        steps.adopt = adopt;
        switch (CopyNoteToNewName(source, target, steps)) {
        case NoteCopyResult::Done:
            renamed = true;
            break;
        case NoteCopyResult::SourceKept:
            // SourceKept still counts as renamed, since the note now has its new name; the message
            // after the tree update says the old file remained.
            renamed = sourceKept = true;
            break;
        case NoteCopyResult::TargetExists:
            Inform(GetText(2322));
            break;
        case NoteCopyResult::TargetLocked:
            Inform(QStringLiteral("Error renaming note!"));
            break;
        case NoteCopyResult::TargetNotWritable:
            Inform(GetText(1005));
            break;
        case NoteCopyResult::CopyFailed:
            Inform(GetText(2321));
            break;
        }
    }
    if (!renamed)
        return;
    // The tree entry is renamed only after the disk work succeeded, and the entry the model
    // returns is selected.
    tree().selectEntry(model().renameEntry(entry, *newName));
    if (sourceKept)
        Inform(kSourceKeptMessage);
    m_host.focusEditor();
}

void NoteFileCommands::renameFolder(const QModelIndex &index)
{
    const QPersistentModelIndex entry = index;
    const std::optional<QString> newName = askNewName(entry, 2075);
    if (!newName)
        return;
    const QString oldPath = FilePathOf(model(), entry);
    // The new folder stays in the parent's folder under the new name.
    const QString newPath = FolderPathOf(model(), entry.parent()) + *newName;
    // A taken path is allowed only when SameFileOrFolder finds it to be the folder itself, e.g.
    // "Work" renamed to "WORK" where the disk treats both as one.
    if (PathTaken(newPath) && !SameFileOrFolder(oldPath, newPath)) {
        Inform(GetText(2324));
        return;
    }
    // The active note's lock would keep the folder busy; what it holds is
    // saved first.
    if (!saveAndCloseActiveNote())
        return;
    // A note of the folder open in another tab holds its lock file there.
    if (openNoteInside(oldPath) || !noteFiles().moveFolder(oldPath, newPath)) {
        Inform(GetText(2323));
        return;
    }
    tree().selectEntry(model().renameEntry(entry, *newName));
}

// --- moving -------------------------------------------------------------------------

void NoteFileCommands::moveEntry(const QModelIndex &source, const QModelIndex &target)
{
    if (!inNotes() || !model().entry(source) || !model().entry(target) || model().isRoot(source))
        return;
    // Dropping on a note moves into that note's folder.
    const QModelIndex destination = model().isFolder(target) ? target : target.parent();
    if (model().isFolder(source))
        moveFolder(source, destination);
    else
        moveNote(source, destination);
}

void NoteFileCommands::moveFolder(const QModelIndex &source, const QModelIndex &destination)
{
    const QString oldPath = FilePathOf(model(), source);
    const QString destinationFolder = FolderPathOf(model(), destination);
    // Dropped on itself, or on one of its own notes: the destination is the folder itself and
    // nothing moves.
    if (WithSeparator(oldPath) == destinationFolder)
        return;
    const QString newPath = destinationFolder + model().entry(source)->name;
    // The same parent gives the old path again, compared without case, so nothing moves.
    if (newPath.compare(oldPath, Qt::CaseInsensitive) == 0)
        return;
    if (QFileInfo(newPath).isDir()) {
        Inform(GetText(2324));
        return;
    }
    // Into itself, or with a note of it open (its lock file keeps it busy).
    if (newPath.startsWith(WithSeparator(oldPath)) || openNoteInside(oldPath)
        || !noteFiles().moveFolder(oldPath, newPath)) {
        // One message covers all three refusals; the separator in the prefix test tells a target
        // inside the folder, e.g. "n/A/C/A" under "n/A/", from a sibling path such as "n/AB/A".
        Inform(GetText(2325));
        return;
    }
    tree().selectEntry(model().moveEntry(source, destination));
}

void NoteFileCommands::moveNote(const QModelIndex &sourceIndex, const QModelIndex &destinationIndex)
{
    // Persistent indexes survive the save, the close and the opening below, which can change the
    // model.
    const QPersistentModelIndex source = sourceIndex;
    const QPersistentModelIndex destination = destinationIndex;
    const RNoteData data = *model().entry(source);
    const QString from = FilePathOf(model(), source);
    const QString to = FolderPathOf(model(), destination) + data.name + NoteExtension(data.kind);
    // Exact comparison: a note dropped into its own folder yields the same path and stays where it
    // is.
    if (from == to)
        return;
    // The note moves as the active tab's note.
    if (!isActiveNote(from) && !tabs().activateTabOf(from)) {
        // A locked tab keeps its note: opening then takes a new tab.
        if (!tabs().isTabLocked(tabs().activeIndex()) && !saveAndCloseActiveNote())
            return;
        openNote(from);
    }
    TMyNote *note = activeNote();
    // Stops when opening failed or an entry vanished while notes were saved and opened.
    if (!isActiveNote(from) || !source.isValid() || !destination.isValid())
        return;
    if (note->readOnly()) {
        prompter().beep();
        return;
    }
    NoteCopySteps steps;
    // Only the adopt step is set here; renameNote also asks for a write test.
    steps.adopt = adoptInto(note, from);
    const NoteCopyResult result = CopyNoteToNewName(from, to, steps);
    switch (result) {
    case NoteCopyResult::TargetExists:
        Inform(GetText(2322));
        return;
    case NoteCopyResult::TargetLocked:
        Inform(QStringLiteral("ERROR: Could not copy the note to the target folder! (Target node in use)"));
        return;
    case NoteCopyResult::TargetNotWritable:
    case NoteCopyResult::CopyFailed:
        Inform(QStringLiteral("ERROR: Could not copy the note to the target folder!"));
        return;
    case NoteCopyResult::Done:
    case NoteCopyResult::SourceKept:
        // The tree follows only for Done and SourceKept; every other result has returned with its
        // message.
        break;
    }
    tree().selectEntry(model().moveEntry(source, destination));
    if (result == NoteCopyResult::SourceKept)
        Inform(kSourceKeptMessage);
    m_host.focusEditor();
}

// --- deleting -----------------------------------------------------------------------

void NoteFileCommands::deleteEntry(bool fromTree)
{
    if (!inNotes())
        return;
    // Coming from the editor rather than the tree, the active note's entry is selected first, so
    // both ways go on from the tree selection.
    if (!fromTree) {
        const TMyNote *note = activeNote();
        if (!note || note->inClips() || note->fileName().isEmpty())
            return;
        const QModelIndex entry = EntryOfPath(model(), note->fileName());
        if (!entry.isValid())
            return;
        tree().selectEntry(entry);
    }
    const QModelIndex entry = tree().selectedEntry();
    const RNoteData *data = model().entry(entry);
    if (!data || model().isRoot(entry))
        return;
    const QString path = FilePathOf(model(), entry);
    // A note is brought to its tab if a tab has it, so the clip and encryption checks below see it
    // as the active note.
    if (!data->isFolder())
        tabs().activateTabOf(path);
    if (activeIsClip())
        return;
    // Deleting an encrypted note takes its password: it must be open.
    if (data->kind == etEncrypted && !isActiveNote(path)) {
        Inform(GetText(2318));
        return;
    }
    if (data->isFolder())
        deleteFolder(entry);
    else
        deleteNote(entry);
}

void NoteFileCommands::deleteFolder(const QModelIndex &index)
{
    const QPersistentModelIndex entry = index;
    const QString name = model().entry(entry)->name;
    // The folder's name replaces %1 in the question; any answer but Yes stops.
    if (ShowMessage(MessageKind::QuestionYesNo, GetText(2077).replace(QStringLiteral("%1"), name))
        != MessageResult::Yes)
        return;
    const QString folder = FilePathOf(model(), entry);
    FolderTrashResult result = FolderTrashResult::NotMoved;
    FolderTrashReport report;
    {
        // The busy cursor covers only the check and the move, not the messages after them.
        const BusyCursorGuard busy;
        // A note open in a tab keeps its folder.
        report.entry = openNoteFileInside(folder);
        // An open note stops the move before anything is touched; the result stays NotMoved and
        // the report names that note's file.
        if (!report.entry.isEmpty())
            report.problem = FolderProblem::OpenNote;
        else
            result = MoveFolderToTrash(folder, Settings().trashFolder, &report);
    }
    switch (result) {
    case FolderTrashResult::Done: {
        // The parent is selected before the entry is removed, so the selection never rests on a
        // removed row.
        const QModelIndex parent = entry.parent();
        tree().selectEntry(parent);
        model().removeEntry(entry);
        break;
    }
    case FolderTrashResult::FileKept:
    case FolderTrashResult::FolderKept:
        // Some of its files are gone and the folder is back under its name
        // with the rest: the tree shows the disk.
        FillNoteTree(model(), Settings().notesFolder, NoteTreeFillOptionsFromSettings());
        break;
    case FolderTrashResult::NotMoved:
        break;
    }
    // Every result but Done reports failure, with FolderProblemText's detail on a second line when
    // there is one.
    if (result != FolderTrashResult::Done) {
        const QString why = FolderProblemText(report);
        Inform(why.isEmpty() ? GetText(2320) : GetText(2320) + QLatin1Char('\n') + why);
    }
}

void NoteFileCommands::deleteNote(const QModelIndex &index)
{
    const QPersistentModelIndex entry = index;
    const QString path = FilePathOf(model(), entry);
    if (ShowMessage(MessageKind::QuestionYesNo,
            GetText(2098).replace(QStringLiteral("%1"), model().entry(entry)->name))
        != MessageResult::Yes)
        return;
    // Whether the note was active decides below whether its neighbour gets opened.
    const bool wasActive = isActiveNote(path);
    // The active note is saved and closed first so that it no longer holds the file; when the save
    // fails the note stays and nothing is deleted.
    if (wasActive && !saveAndCloseActiveNote())
        return;
    bool trashed = false;
    {
        const BusyCursorGuard busy;
        trashed = MoveFileToTrash(path, Settings().trashFolder);
    }
    // A file still at the path counts as a failure even when the move to the trash reported
    // success.
    if (!trashed || PathTaken(path)) {
        Inform(GetText(2319) + QLatin1Char('\n') + path);
        return;
    }
    // Backup generations are removed only after the note itself is gone.
    DeleteBackupGenerations(path);

    // The next note of the folder, else the previous one, takes the place.
    QModelIndex next;
    // Row + 1 is tried before row - 1 and folders are skipped; e.g. deleting the note in row 2
    // picks row 3, or row 1 when row 3 is a folder or missing.
    for (const int row : { entry.row() + 1, entry.row() - 1 }) {
        const QModelIndex sibling = entry.sibling(row, 0);
        if (model().entry(sibling) && !model().isFolder(sibling)) {
            next = sibling;
            break;
        }
    }
    if (next.isValid()) {
        // The next note's path is read before removeEntry shifts the rows.
        const QString nextPath = FilePathOf(model(), next);
        tree().selectEntry(next);
        model().removeEntry(entry);
        if (wasActive) {
            // The neighbour is opened only when the deleted note was the active one; otherwise the
            // active tab keeps what it shows.
            openNote(nextPath);
            m_host.focusEditor();
        }
        return;
    }
    // The deleted note's tab stays empty; another note open in the active
    // tab is left as it is.
    tree().selectEntry(entry.parent());
    model().removeEntry(entry);
}

// --- restoring a generation ------------------------------------------------------------

void NoteFileCommands::restoreBackup()
{
    if (!inNotes())
        return;
    TMyNote *note = activeNote();
    if (!note || note->fileName().isEmpty() || note->readOnly())
        return;
    // With no generation on disk there is nothing to offer, and the command only beeps.
    const QList<BackupGeneration> generations = ExistingBackupGenerations(note->fileName());
    if (generations.isEmpty()) {
        prompter().beep();
        return;
    }
    // Reading the generations (an encrypted note's are decrypted) takes a
    // moment.
    std::optional<BusyCursorGuard> busy(std::in_place);
    const QPointer<TMyNote> guard = note;
    // The dialog restores through restoreGeneration with the guarded note, so a note closed
    // meanwhile arrives there as null.
    TdlgRestoreBakFile dialog(
        *note, generations, [this, guard](const BackupGeneration &g) { return restoreGeneration(guard, g); },
        m_host.dialogParent());
    busy.reset();
    // The generations are not shown on once the note is closed (an
    // encrypted note when the window is minimised).
    const QString path = note->fileName();
    connect(note, &QObject::destroyed, &dialog, &QDialog::reject);
    connect(note, &TMyNote::tabDisplayChanged, &dialog, [&dialog, guard, path] {
        if (!guard || guard->fileName() != path)
            dialog.reject();
    });
    dialog.exec();
}

bool NoteFileCommands::restoreGeneration(TMyNote *note, const BackupGeneration &generation)
{
    // Only the active note with a file can be restored into; a locked tab is refused with a
    // message.
    if (!note || note != activeNote() || note->fileName().isEmpty())
        return false;
    if (note->tabLocked()) {
        Inform(GetText(2503));
        return false;
    }
    const QPointer<TMyNote> guard = note;
    const QString path = note->fileName();
    if (ShowMessage(MessageKind::QuestionYesNo, GetText(2504) + QStringLiteral("\n\n") + generation.path)
        != MessageResult::Yes)
        return false;
    // Closed while the question was open: there is nothing to restore into.
    if (!guard || guard != activeNote() || guard->fileName() != path)
        return false;
    // The generation is copied before the note is unloaded: a copy that
    // fails leaves the note open with everything it holds.
    if (!noteFiles().copyFile(generation.path, path)) {
        // Where the old file went before the copy failed, the note's text is
        // left only here: the next save writes it again.
        if (!PathTaken(path))
            note->setModified(true);
        prompter().beep();
        return false;
    }
    // Unloaded without saving: the generation replaces what is on disk.
    note->CloseNote();
    // Opening the path again in the active tab loads the generation just copied over the note's
    // file.
    tabs().openFileInActiveTab(path);
    m_host.focusEditor();
    return true;
}

// --- stepping and opening ---------------------------------------------------------------

void NoteFileCommands::selectSibling(int step)
{
    if (!inNotes())
        return;
    const QModelIndex entry = tree().selectedEntry();
    if (!model().entry(entry) || model().isRoot(entry))
        return;
    // step is a row offset, e.g. -1 for the previous entry and +1 for the next; a folder or an
    // empty row stops without wrapping.
    const QModelIndex sibling = entry.sibling(entry.row() + step, 0);
    if (!model().entry(sibling) || model().isFolder(sibling))
        return;
    tree().selectEntry(sibling);
    openNote(FilePathOf(model(), sibling));
    m_host.focusEditor();
}

void NoteFileCommands::openSelectedInNewTab()
{
    if (!inNotes())
        return;
    // true asks for a new tab, and the lambda sends the opening through the NoteOpener callback.
    OpenSelectedNote(model(), tree().selectedEntry(), true,
        [this](const QString &path, bool newTab) { return openNote(path, newTab); });
}

// --- enable rules -------------------------------------------------------------------------

NoteTreeMenu::State NoteFileCommands::treeMenuState() const
{
    NoteTreeMenu::State state;
    // Outside the Notes module or without a tree, every flag keeps the default that State gives
    // it.
    if (!inNotes() || !model().hasTree())
        return state;
    const QModelIndex entry = tree().selectedEntry();
    const RNoteData *data = model().entry(entry);
    const bool clip = activeIsClip();
    // Rename and delete need a real entry other than the root while no clip is active.
    const bool editable = data && !model().isRoot(entry) && !clip;
    const bool note = data && !data->isFolder();
    const TMyNote *active = activeNote();
    // An entry counts as active only when its file is the active tab's note; restore and the
    // encryption commands need that.
    const bool isActive = note && isActiveNote(FilePathOf(model(), entry));
    state.newNote = true;
    state.newFolder = true;
    state.rename = editable;
    state.remove = editable;
    state.openInNewTab = note;
    // The disk is searched for generations each time the state is asked for.
    state.restoreBackup
        = isActive && !active->readOnly() && !ExistingBackupGenerations(active->fileName()).isEmpty();
    // The active note must be shown as text, and the entry's type decides the command: a plain
    // text note can be encrypted, an encrypted one decrypted.
    const bool encryptable = isActive && !clip && active->kind() == nkText;
    state.encrypt = encryptable && data->kind == etText;
    state.decrypt = encryptable && data->kind == etEncrypted;
    return state;
}

// Renaming the active note needs a loaded note that is not a clip; delete and stepping are enabled
// throughout the Notes module and disabled outside it.
void NoteFileCommands::updateCommands()
{
    MainMenus &menus = m_host.mainMenus();
    const bool notes = inNotes();
    const TMyNote *note = activeNote();
    const bool loaded = note && !note->fileName().isEmpty();
    menus.setCommandEnabled(u"ActionRenameNote", notes && loaded && !note->inClips());
    menus.setCommandEnabled(u"mnuDelete", notes);
    menus.setCommandEnabled(u"ActionNextFile", notes);
    menus.setCommandEnabled(u"ActionPrevFile", notes);
}

} // namespace ov
