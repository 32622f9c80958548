#pragma once

// The file side of the note commands: names of new notes and folders, the
// trash, moving a note to a new name with its lock and backup generations,
// and the backup generations a note can be restored from. The commands that
// keep tree and tabs in step with these live in the user interface.

#include "core/ColorValue.h"
#include "core/FileOps.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace ov {

// --- names -----------------------------------------------------------------------

enum class NoteNameCheck {
    Empty, // nothing typed: the name dialog stays open without a word
    BlanksOnly, // nothing but blanks: no name at all, yet a file could take it
    Refused, // a character no note or folder name may hold (RefusedNoteNameCharacters)
    Accepted,
};
// The characters no note or folder name may hold, in the order a message
// lists them.
QString RefusedNoteNameCharacters();
// The name dialog's rule for notes and folders: not empty, none of
// ; , : = + < > | " / \ % { } # and a valid file name. A "." is allowed.
NoteNameCheck CheckNoteName(const QString &name);

// The name proposed for a new note in `folderPath` (with trailing "/"):
// "~New", or "~New-001", "~New-002", ... when that file exists.
QString ProposedNoteName(const QString &folderPath, const QString &extension);

// The colour text a tree entry stores for the colour chosen in the name
// dialog: empty for the default colour, else RRGGBB.
QString EntryColorText(ColorValue chosen, ColorValue defaultColor);
// The colour the name dialog shows for an entry's colour text.
ColorValue EntryColorValue(const QString &colorText, ColorValue defaultColor);

// --- file system ------------------------------------------------------------------

// The operations the note commands change files with. Tests install another
// implementation to make one of them fail where the file system cannot be
// made to (the process may run with every permission).
class NoteFiles
{
public:
    virtual ~NoteFiles() = default;
    virtual bool writeFile(const QString &path, const QByteArray &bytes);
    virtual bool copyFile(const QString &source, const QString &target);
    virtual bool moveFile(const QString &source, const QString &target);
    // Deletes a note the user cares about (retrying, then asking).
    virtual bool deleteFile(const QString &path);
    // Renames or moves a folder; refused when anything exists under the new
    // name, and for a real folder while a note inside is open (its lock file
    // held, in this program or another). A linked folder is moved as the
    // link: its target and the files there stay where they are, and a link
    // given relative to its folder still leads to the same place afterwards.
    virtual bool moveFolder(const QString &source, const QString &target);

    // What the system said when the last writeFile failed ("No space left
    // on device"), with the file's name; empty after a write that worked.
    QString writeFailure() const { return m_writeFailure; }

protected:
    // Records why a write of `path` failed: the system error `error`, or,
    // when that is 0, what the file layer found under the name.
    void recordWriteFailure(const QString &path, int error, FileOpenError found = FileOpenError::Failed);

private:
    QString m_writeFailure;
};
NoteFiles &noteFiles();
// nullptr restores the file layer's operations; the caller keeps ownership.
void setNoteFiles(NoteFiles *files);

// The notes location the note commands work in; FillNoteTree sets it to the
// location it lists. The notes of a linked folder that leads elsewhere are
// listed and opened, but the note commands never move, rename, copy into or
// delete an entry whose folder really lies outside this location: they fail
// as when the file system refuses. Empty (nothing set): no such limit.
void SetCurrentNotesLocation(const QString &folder);
QString CurrentNotesLocation();
// Whether the note file at `path` is a symbolic link that leads out of the
// notes location (or, for a note outside it such as a clip, out of the
// note's own folder): its save must not write through the link.
bool NoteFileLinksOutside(const QString &path);
// For a path given below the current notes location: whether the entry
// itself (a note, a folder, or a link: its own folder counts, not where a
// link leads) really lies inside it, not in a linked folder that leads
// elsewhere. True for every other path.
bool EntryInsideNotesLocation(const QString &path);

// --- trash ------------------------------------------------------------------------

// Moves a file into the trash folder (created when missing) under its own
// name, or a numbered one when that is taken, and dates it to now so the
// daily clean-up removes it a week later. False when the file could not be
// moved (it is then still where it was); `trashedPath` receives its path in
// the trash.
bool MoveFileToTrash(const QString &path, const QString &trashFolder, QString *trashedPath = nullptr);

// The name a folder takes while it is being deleted: `parentFolder` (with
// trailing "/") + "-tmp-3", the time as yyyyMMddhhmmsszzz and a counter of
// this process that runs from 1 to 999999 and then starts again.
QString TemporaryFolderName(const QString &parentFolder);

enum class FolderTrashResult {
    Done, // every file is in the trash, the folder is gone (or it was a link, and the link is gone)
    NotMoved, // nothing changed (see FolderTrashReport for why)
    // A file could not go to the trash: the others are there, the rest of
    // the folder is back under its own name (nothing is deleted that is not
    // in the trash).
    FileKept,
    // Every file is in the trash but the emptied folder could not be
    // removed; it is back under its own name.
    FolderKept,
};

// Why a folder could not be deleted (or renamed, or moved).
enum class FolderProblem {
    None,
    OpenNote, // a note inside is open, here or in another program: its lock file is held
    UnreadableEntry, // a folder inside cannot be listed
    ForeignEntry, // a named pipe, device or socket inside: only files go to the trash
    NotRenamed, // the folder could not take its temporary name
    FileNotTrashed, // a file could not be moved into the trash
    FolderNotRemoved, // the emptied folder could not be removed
    OutsideNotesLocation, // the folder lies in a linked folder that leads elsewhere
};
struct FolderTrashReport
{
    FolderProblem problem = FolderProblem::None;
    QString entry; // the file or folder the problem is about
    bool linkRemoved = false; // the folder was a link: only the link went
};

// Deletes a folder into the trash: the folder takes its temporary name in
// its parent, every file below it goes into the trash (flat), links inside
// are removed themselves (never followed), and the emptied folder is
// removed. Before anything moves, the folder is looked through: an open
// note, a folder that cannot be listed or a pipe or device inside stops the
// delete with nothing changed. A delete that fails half-way puts the folder
// back under its own name. A folder that is a link is not followed: only the
// link is removed. `folder` is given without trailing "/".
FolderTrashResult MoveFolderToTrash(const QString &folder, const QString &trashFolder);
FolderTrashResult MoveFolderToTrash(
    const QString &folder, const QString &trashFolder, FolderTrashReport *report);
// A sentence for the message after a failed folder command: what stopped it
// and which file or folder ("A note in the folder is open: ..."). Empty for
// FolderProblem::None.
QString FolderProblemText(const FolderTrashReport &report);

// The lock file of a note open below `folder` (a held lock, in this program
// or another; folders are looked through without following links); empty
// when there is none.
QString OpenNoteLockInside(const QString &folder);

// --- a note under a new name -------------------------------------------------------

// Takes a lock on a note path's lock file; null when another holder has it.
std::unique_ptr<TMyLockFile> LockNotePath(const QString &notePath);
// Whether a file can be written at the path: "dummy" is written there and
// deleted again.
bool CanWriteNoteFile(const QString &path);
// The same; `why` gets what failed (noteFiles().writeFailure()).
bool CanWriteNoteFile(const QString &path, QString *why);

enum class NoteCopyResult {
    Done,
    TargetExists, // a note of the new name exists
    TargetLocked, // the new name's lock file is held elsewhere
    TargetNotWritable, // the test write failed
    // The note could not be copied, or it or its new name lies in a linked
    // folder outside the notes location: nothing changed.
    CopyFailed,
    // The note lives under the new name, but the old file could not be
    // deleted; it stays with its generations.
    SourceKept,
};
struct NoteCopySteps
{
    // Write "dummy" to the new name first (renaming does, moving does not).
    bool testWrite = false;
    // Hands the new name and its held lock to the open note, once the copy
    // and its generations are in place and before the old file goes.
    std::function<void(const QString &target, std::unique_ptr<TMyLockFile> lock)> adopt;
};
// Gives a note a new path by copying: the new name's lock, the copy, the
// copies of the backup generations, the open note taken over, the old file
// and its generations deleted.
NoteCopyResult CopyNoteToNewName(const QString &source, const QString &target, const NoteCopySteps &steps);

enum class CaseRenameResult { Done, TargetExists, TargetLocked, MoveFailed };
// Renames a note whose new name differs only in letter case: the file and
// its generations are moved in place, keeping their content and times; the
// open note takes the new name and the lock file of that name through
// `adopt`. A different file already under the new name (case-sensitive file
// systems) is never replaced.
CaseRenameResult RenameNoteCase(const QString &source, const QString &target,
    const std::function<void(const QString &target, std::unique_ptr<TMyLockFile> lock)> &adopt);

// --- backup generations to restore -------------------------------------------------

struct BackupGeneration
{
    int number = 1; // 1 "_bak", 2 "_bak2", 3 "_bak3"
    QString path;
    QDateTime lastWrite;
};
// The generations of the note's file that exist as regular files (not links,
// not pipes), oldest name last.
QList<BackupGeneration> ExistingBackupGenerations(const QString &notePath);
// "BAK  (14-Mar-2026)", "BAK2  (...)", "BAK3  (...)": the day, the English
// month abbreviation and the year of the generation's last write.
QString BackupGenerationCaption(const BackupGeneration &generation);

} // namespace ov
