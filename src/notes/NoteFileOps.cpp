#include "notes/NoteFileOps.h"

#include "core/Clock.h"
#include "core/MessageBox.h"
#include "core/PathIdentity.h"
#include "core/RegularFile.h"
#include "documents/notefile/NoteFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ov {

// --- names -------------------------------------------------------------------------

QString RefusedNoteNameCharacters()
{
    // The folder index and the links that name notes use some of them; the
    // rest keep names portable to other file systems.
    return QStringLiteral(";,:=+<>|\"/\\%{}#*?");
}

NoteNameCheck CheckNoteName(const QString &name)
{
    if (name.isEmpty())
        return NoteNameCheck::Empty;
    if (name.trimmed().isEmpty())
        return NoteNameCheck::BlanksOnly;
    static const QString refused = QStringLiteral(";,:=+<>|\"/\\%{}#");
    for (const QChar c : name) {
        if (refused.contains(c))
            return NoteNameCheck::Refused;
    }
    return IsValidFileName(name) ? NoteNameCheck::Accepted : NoteNameCheck::Refused;
}

QString ProposedNoteName(const QString &folderPath, const QString &extension)
{
    const QString unique = UniqueFileName(folderPath + QStringLiteral("~New") + extension);
    const QString name = unique.mid(unique.lastIndexOf(QLatin1Char('/')) + 1);
    return name.left(name.size() - extension.size());
}

QString EntryColorText(ColorValue chosen, ColorValue defaultColor)
{
    return chosen == defaultColor ? QString() : EncodeColorText(chosen);
}

ColorValue EntryColorValue(const QString &colorText, ColorValue defaultColor)
{
    return colorText.trimmed().isEmpty() ? defaultColor : DecodeColorText(colorText);
}

// --- file system --------------------------------------------------------------------

bool NoteFiles::writeFile(const QString &path, const QByteArray &bytes)
{
    // The test writes of the note commands never go through a link.
    FileOpenError found = FileOpenError::None;
    errno = 0;
    if (WriteFileBytes(path, bytes, true, LinkRule::Refuse, &found)) {
        m_writeFailure.clear();
        return true;
    }
    recordWriteFailure(path, found == FileOpenError::Failed ? errno : 0, found);
    return false;
}

void NoteFiles::recordWriteFailure(const QString &path, int error, FileOpenError found)
{
    if (error != 0)
        m_writeFailure = QLatin1Char('"') + ElideForMessage(path) + QStringLiteral("\": ")
            + QString::fromLocal8Bit(std::strerror(error));
    else
        m_writeFailure = FileOpenErrorText(found == FileOpenError::None ? FileOpenError::Failed : found, path);
}

bool NoteFiles::copyFile(const QString &source, const QString &target)
{
    return CopyFileReplacing(source, target);
}

bool NoteFiles::moveFile(const QString &source, const QString &target)
{
    return MoveFileReplacing(source, target);
}

bool NoteFiles::deleteFile(const QString &path)
{
    return DeleteFileAsking(path);
}

namespace {

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

// Renames one directory entry; refused when anything exists under the new
// name (rename() would silently replace an empty folder there).
bool RenameEntry(const QString &source, const QString &target)
{
    if (source.isEmpty() || PathTaken(target))
        return false;
    return std::rename(Native(source).constData(), Native(target).constData()) == 0;
}

QString FolderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// Moves a link as a link. A link whose text is relative to its own folder
// would lead elsewhere from another folder, so there it is made anew with
// the absolute path it led to.
bool MoveLinkEntry(const QString &source, const QString &target)
{
    char buffer[4096];
    const ssize_t length = ::readlink(Native(source).constData(), buffer, sizeof buffer - 1);
    if (length < 0)
        return false;
    const QString linkText = QFile::decodeName(QByteArray(buffer, length));
    if (linkText.startsWith(QLatin1Char('/')) || FolderOf(source) == FolderOf(target))
        return RenameEntry(source, target);
    if (PathTaken(target))
        return false;
    const QString absolute = QDir::cleanPath(FolderOf(source) + QLatin1Char('/') + linkText);
    if (::symlink(Native(absolute).constData(), Native(target).constData()) != 0)
        return false;
    if (::unlink(Native(source).constData()) != 0) {
        ::unlink(Native(target).constData());
        return false;
    }
    return true;
}

// Whether another open file description holds the lock of a note's lock file.
bool LockHeld(const QString &path)
{
    const RegularFile file = RegularFile::openForReading(path, LinkRule::Refuse);
    if (!file.isOpen())
        return false;
    if (::flock(file.fd(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    ::flock(file.fd(), LOCK_UN);
    return false;
}

// Looks through a folder before anything of it moves: a held lock file (an
// open note), a folder that cannot be listed, or an entry that is neither
// folder, file nor link stops a folder command. Links are not followed.
FolderProblem CheckFolderContents(const QString &folder, QString &entry)
{
    DIR *dir = ::opendir(Native(folder).constData());
    if (!dir) {
        entry = folder;
        return FolderProblem::UnreadableEntry;
    }
    FolderProblem problem = FolderProblem::None;
    QStringList subfolders;
    for (;;) {
        // readdir() tells its end from an error only by errno.
        errno = 0;
        const dirent *item = ::readdir(dir);
        if (!item) {
            if (errno != 0) {
                entry = folder;
                problem = FolderProblem::UnreadableEntry;
            }
            break;
        }
        const QByteArray name(item->d_name);
        if (name == "." || name == "..")
            continue;
        const QString path = folder + QLatin1Char('/') + QFile::decodeName(name);
        struct stat st
        {
        };
        if (::lstat(Native(path).constData(), &st) != 0) {
            problem = FolderProblem::UnreadableEntry;
        } else if (S_ISDIR(st.st_mode)) {
            subfolders.append(path);
            continue;
        } else if (S_ISLNK(st.st_mode)) {
            continue;
        } else if (S_ISREG(st.st_mode)) {
            if (!path.endsWith(QLatin1String(".tmp")) || !LockHeld(path))
                continue;
            problem = FolderProblem::OpenNote;
        } else {
            problem = FolderProblem::ForeignEntry;
        }
        entry = path;
        break;
    }
    ::closedir(dir);
    for (const QString &sub : std::as_const(subfolders)) {
        if (problem != FolderProblem::None)
            break;
        problem = CheckFolderContents(sub, entry);
    }
    return problem;
}

bool IsLink(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(Native(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

QMutex &LocationMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &LocationSetting()
{
    static QString location;
    return location;
}

} // namespace

void SetCurrentNotesLocation(const QString &folder)
{
    const QMutexLocker locker(&LocationMutex());
    LocationSetting() = folder;
}

QString CurrentNotesLocation()
{
    const QMutexLocker locker(&LocationMutex());
    return LocationSetting();
}

bool NoteFileLinksOutside(const QString &path)
{
    struct stat st
    {
    };
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return false;
    const QString cleanPath = QDir::cleanPath(QDir().absoluteFilePath(path));
    const QString location = CurrentNotesLocation();
    QString root = QFileInfo(cleanPath).absolutePath();
    if (!location.isEmpty()) {
        const QString cleanLocation = QDir::cleanPath(QDir().absoluteFilePath(location));
        if (cleanPath.startsWith(cleanLocation + QLatin1Char('/')))
            root = cleanLocation;
    }
    return !LiesInside(cleanPath, root);
}

bool EntryInsideNotesLocation(const QString &path)
{
    const QString location = CurrentNotesLocation();
    if (location.isEmpty() || path.isEmpty())
        return true;
    // Only paths given below the location are its entries; anything else
    // (the clips folder, another folder) is no business of this rule.
    const QString cleanLocation = QDir::cleanPath(QDir().absoluteFilePath(location));
    const QString cleanPath = QDir::cleanPath(QDir().absoluteFilePath(path));
    if (!cleanPath.startsWith(cleanLocation + QLatin1Char('/')))
        return true;
    return LiesInside(FolderOf(cleanPath), cleanLocation);
}

bool NoteFiles::moveFolder(const QString &source, const QString &target)
{
    const QMutexLocker locker(&FileLock());
    if (source.isEmpty() || PathTaken(target))
        return false;
    // Nothing is renamed or moved through a link to elsewhere.
    if (!EntryInsideNotesLocation(source) || !EntryInsideNotesLocation(target))
        return false;
    if (IsLink(source))
        return MoveLinkEntry(source, target);
    // A note open inside, here or in another program, would lose its file.
    if (!OpenNoteLockInside(source).isEmpty())
        return false;
    return RenameEntry(source, target);
}

QString OpenNoteLockInside(const QString &folder)
{
    QString entry;
    return CheckFolderContents(folder, entry) == FolderProblem::OpenNote ? entry : QString();
}

namespace {

NoteFiles *&installedNoteFiles()
{
    static NoteFiles *files = nullptr;
    return files;
}

} // namespace

NoteFiles &noteFiles()
{
    static NoteFiles standard;
    NoteFiles *installed = installedNoteFiles();
    return installed ? *installed : standard;
}

void setNoteFiles(NoteFiles *files)
{
    installedNoteFiles() = files;
}

// --- trash --------------------------------------------------------------------------

bool MoveFileToTrash(const QString &path, const QString &trashFolder, QString *trashedPath)
{
    // A note of a linked folder that leads elsewhere is not ours to delete.
    if (trashFolder.isEmpty() || !QFileInfo(path).isFile() || !EntryInsideNotesLocation(path))
        return false;
    ForceFolder(trashFolder);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString target = UniqueFileName(QDir(trashFolder).filePath(name));
    if (!noteFiles().moveFile(path, target) || PathTaken(path)
        || !(QFileInfo(target).isFile() || IsLink(target)))
        return false;
    // The daily clean-up counts a file's week in the trash from here. A note
    // that was a link went as the link; what it leads to keeps its times.
    if (!IsLink(target))
        SetFileTimes(target, clock().now());
    if (trashedPath)
        *trashedPath = target;
    return true;
}

QString TemporaryFolderName(const QString &parentFolder)
{
    static QMutex mutex;
    static int counter = 0;
    int number = 0;
    {
        const QMutexLocker locker(&mutex);
        counter = counter >= 999999 ? 1 : counter + 1;
        number = counter;
    }
    return parentFolder + QStringLiteral("-tmp-3")
        + clock().now().toString(QStringLiteral("yyyyMMddhhmmsszzz")) + QString::number(number);
}

namespace {

// Every file below the folder into the trash; a link is removed itself,
// never followed. Stops at the first entry that cannot go, so nothing is left
// to be deleted that is not in the trash.
bool TrashFilesBelow(const QString &folder, const QString &trashFolder, FolderTrashReport &report)
{
    const QDir dir(folder);
    const QStringList names
        = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        struct stat st
        {
        };
        bool ok = false;
        if (::lstat(Native(path).constData(), &st) != 0)
            ok = false;
        else if (S_ISDIR(st.st_mode))
            ok = TrashFilesBelow(path, trashFolder, report);
        else if (S_ISLNK(st.st_mode))
            ok = ::unlink(Native(path).constData()) == 0;
        else if (S_ISREG(st.st_mode))
            ok = MoveFileToTrash(path, trashFolder);
        if (!ok) {
            if (report.problem == FolderProblem::None) {
                report.problem = S_ISREG(st.st_mode) || S_ISLNK(st.st_mode) ? FolderProblem::FileNotTrashed
                                                                            : FolderProblem::ForeignEntry;
                report.entry = path;
            }
            return false;
        }
    }
    return true;
}

QString ParentFolderOf(const QString &folder)
{
    return folder.left(folder.lastIndexOf(QLatin1Char('/')) + 1);
}

// The entry's path under the folder's own name, for a report made while the
// folder had its temporary name.
QString UnderOwnName(const QString &entry, const QString &temporary, const QString &folder)
{
    return entry.startsWith(temporary) ? folder + entry.mid(temporary.size()) : entry;
}

} // namespace

FolderTrashResult MoveFolderToTrash(const QString &folder, const QString &trashFolder)
{
    return MoveFolderToTrash(folder, trashFolder, nullptr);
}

FolderTrashResult MoveFolderToTrash(
    const QString &folder, const QString &trashFolder, FolderTrashReport *reportOut)
{
    FolderTrashReport ignored;
    FolderTrashReport &report = reportOut ? *reportOut : ignored;
    report = {};
    if (folder.isEmpty() || trashFolder.isEmpty() || !QFileInfo(folder).isDir())
        return FolderTrashResult::NotMoved;
    if (!EntryInsideNotesLocation(folder)) {
        report.problem = FolderProblem::OutsideNotesLocation;
        report.entry = folder;
        return FolderTrashResult::NotMoved;
    }
    // A linked folder: the link goes, the folder it leads to is not ours.
    if (IsLink(folder)) {
        const QMutexLocker locker(&FileLock());
        if (::unlink(Native(folder).constData()) != 0) {
            report.problem = FolderProblem::NotRenamed;
            report.entry = folder;
            return FolderTrashResult::NotMoved;
        }
        report.linkRemoved = true;
        return FolderTrashResult::Done;
    }
    report.problem = CheckFolderContents(folder, report.entry);
    if (report.problem != FolderProblem::None)
        return FolderTrashResult::NotMoved;

    const QString temporary = TemporaryFolderName(ParentFolderOf(folder));
    if (!noteFiles().moveFolder(folder, temporary)) {
        report.problem = FolderProblem::NotRenamed;
        report.entry = folder;
        return FolderTrashResult::NotMoved;
    }
    FolderTrashResult result = FolderTrashResult::Done;
    if (!TrashFilesBelow(temporary, trashFolder, report)) {
        result = FolderTrashResult::FileKept;
    } else if (!DeleteFolderTree(temporary, true) || PathTaken(temporary)) {
        report.problem = FolderProblem::FolderNotRemoved;
        report.entry = folder;
        result = FolderTrashResult::FolderKept;
    }
    if (result != FolderTrashResult::Done) {
        // What did not reach the trash keeps its folder's name.
        const QMutexLocker locker(&FileLock());
        RenameEntry(temporary, folder);
        report.entry = UnderOwnName(report.entry, temporary, folder);
    }
    return result;
}

QString FolderProblemText(const FolderTrashReport &report)
{
    const QString entry = QLatin1Char('"') + ElideForMessage(report.entry) + QLatin1Char('"');
    switch (report.problem) {
    case FolderProblem::None:
        return {};
    case FolderProblem::OpenNote:
        return QStringLiteral("A note in the folder is open (its lock file is in use): ") + entry;
    case FolderProblem::UnreadableEntry:
        return QStringLiteral("This cannot be read: ") + entry;
    case FolderProblem::ForeignEntry:
        return QStringLiteral("This is no file and cannot go to the trash (a named pipe, device or socket): ")
            + entry;
    case FolderProblem::NotRenamed:
        return QStringLiteral("The folder could not be renamed: ") + entry;
    case FolderProblem::FileNotTrashed:
        return QStringLiteral("This file could not be moved into the trash: ") + entry;
    case FolderProblem::FolderNotRemoved:
        return QStringLiteral("The emptied folder could not be removed: ") + entry;
    case FolderProblem::OutsideNotesLocation:
        return QStringLiteral(
                   "The folder lies in a linked folder outside the notes folder and is left alone: ")
            + entry;
    }
    return {};
}

// --- a note under a new name --------------------------------------------------------

std::unique_ptr<TMyLockFile> LockNotePath(const QString &notePath)
{
    auto lock = std::make_unique<TMyLockFile>();
    if (!lock->Acquire(NoteLockFileName(notePath)))
        return nullptr;
    return lock;
}

bool CanWriteNoteFile(const QString &path)
{
    return CanWriteNoteFile(path, nullptr);
}

bool CanWriteNoteFile(const QString &path, QString *why)
{
    if (!noteFiles().writeFile(path, QByteArrayLiteral("dummy"))) {
        if (why)
            *why = noteFiles().writeFailure();
        return false;
    }
    DeleteFileQuiet(path);
    return true;
}

namespace {

// A lock taken only for a command that then failed leaves no lock file.
void DropLock(std::unique_ptr<TMyLockFile> &lock)
{
    if (lock)
        lock->Release(true);
    lock.reset();
}

} // namespace

NoteCopyResult CopyNoteToNewName(const QString &source, const QString &target, const NoteCopySteps &steps)
{
    if (PathTaken(target))
        return NoteCopyResult::TargetExists;
    // The old file would be deleted, the new one written, through a link to
    // elsewhere: refused before anything happens.
    if (!EntryInsideNotesLocation(source) || !EntryInsideNotesLocation(target))
        return NoteCopyResult::CopyFailed;
    std::unique_ptr<TMyLockFile> lock = LockNotePath(target);
    if (!lock)
        return NoteCopyResult::TargetLocked;
    if (steps.testWrite && !CanWriteNoteFile(target)) {
        DropLock(lock);
        return NoteCopyResult::TargetNotWritable;
    }
    NoteFiles &files = noteFiles();
    if (!files.copyFile(source, target)) {
        // A partly written copy is no note of its own.
        DeleteFileQuiet(target);
        DropLock(lock);
        return NoteCopyResult::CopyFailed;
    }
    CopyBackupGenerations(source, target);
    if (steps.adopt)
        steps.adopt(target, std::move(lock));
    else
        DropLock(lock);
    if (!files.deleteFile(source) || PathTaken(source))
        return NoteCopyResult::SourceKept;
    DeleteBackupGenerations(source);
    return NoteCopyResult::Done;
}

CaseRenameResult RenameNoteCase(const QString &source, const QString &target,
    const std::function<void(const QString &target, std::unique_ptr<TMyLockFile> lock)> &adopt)
{
    if (PathTaken(target) && !SameFile(source, target))
        return CaseRenameResult::TargetExists;
    if (!EntryInsideNotesLocation(source) || !EntryInsideNotesLocation(target))
        return CaseRenameResult::MoveFailed;
    // Where letter case does not matter the lock file is already ours.
    const QString sourceLock = NoteLockFileName(source);
    const QString targetLock = NoteLockFileName(target);
    std::unique_ptr<TMyLockFile> lock;
    if (!SameFile(sourceLock, targetLock)) {
        lock = LockNotePath(target);
        if (!lock)
            return CaseRenameResult::TargetLocked;
    }
    NoteFiles &files = noteFiles();
    if (!files.moveFile(source, target)) {
        DropLock(lock);
        return CaseRenameResult::MoveFailed;
    }
    // The generations follow the note's name, untouched otherwise.
    for (int generation = 1; generation <= 3; ++generation) {
        const QString from = BackupGenerationPath(source, generation);
        const QString to = BackupGenerationPath(target, generation);
        if (QFileInfo(from).isFile() && (!PathTaken(to) || SameFile(from, to)))
            files.moveFile(from, to);
    }
    if (adopt)
        adopt(target, std::move(lock));
    else
        DropLock(lock);
    return CaseRenameResult::Done;
}

// --- backup generations to restore ----------------------------------------------------

QList<BackupGeneration> ExistingBackupGenerations(const QString &notePath)
{
    QList<BackupGeneration> generations;
    for (int number = 1; number <= 3; ++number) {
        BackupGeneration generation;
        generation.number = number;
        generation.path = BackupGenerationPath(notePath, number);
        // A link or a pipe under a generation's name is no generation: a
        // restore would copy whatever it leads to over the note.
        if (CheckRegularFile(generation.path, LinkRule::Refuse) == FileOpenError::None
            && FileTimeOf(generation.path, generation.lastWrite))
            generations.append(generation);
    }
    return generations;
}

QString BackupGenerationCaption(const BackupGeneration &generation)
{
    static const char *const months[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const QDate day = generation.lastWrite.date();
    const QString label = generation.number <= 1 ? QStringLiteral("BAK")
                                                 : QStringLiteral("BAK") + QString::number(generation.number);
    if (!day.isValid())
        return label;
    return label + QStringLiteral("  (") + QString::number(day.day()) + QLatin1Char('-')
        + QLatin1String(months[day.month() - 1]) + QLatin1Char('-')
        + QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0')) + QLatin1Char(')');
}

} // namespace ov
