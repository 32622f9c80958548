#include "notes/NoteFileOps.h"

#include "core/Clock.h"
#include "core/PathIdentity.h"
#include "documents/notefile/NoteFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <cstdio>
#include <sys/stat.h>

namespace ov {

// --- names -------------------------------------------------------------------------

NoteNameCheck CheckNoteName(const QString &name)
{
    if (name.isEmpty())
        return NoteNameCheck::Empty;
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
    return WriteFileBytes(path, bytes);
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

bool NoteFiles::moveFolder(const QString &source, const QString &target)
{
    const QMutexLocker locker(&FileLock());
    // rename() would silently replace an empty folder of the new name.
    if (source.isEmpty() || PathTaken(target))
        return false;
    return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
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
    if (trashFolder.isEmpty() || !QFileInfo(path).isFile())
        return false;
    ForceFolder(trashFolder);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString target = UniqueFileName(QDir(trashFolder).filePath(name));
    if (!noteFiles().moveFile(path, target) || PathTaken(path) || !QFileInfo(target).isFile())
        return false;
    // The daily clean-up counts a file's week in the trash from here.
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

// Every file below the folder into the trash; stops at the first that
// cannot go, so nothing is left to be deleted that is not in the trash.
bool TrashFilesBelow(const QString &folder, const QString &trashFolder)
{
    const QDir dir(folder);
    const QStringList names
        = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        struct stat st
        {
        };
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return false;
        // A link is a file here: what it points to is not ours to move.
        const bool ok
            = S_ISDIR(st.st_mode) ? TrashFilesBelow(path, trashFolder) : MoveFileToTrash(path, trashFolder);
        if (!ok)
            return false;
    }
    return true;
}

QString ParentFolderOf(const QString &folder)
{
    return folder.left(folder.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

FolderTrashResult MoveFolderToTrash(const QString &folder, const QString &trashFolder)
{
    if (folder.isEmpty() || trashFolder.isEmpty() || !QFileInfo(folder).isDir())
        return FolderTrashResult::NotMoved;
    const QString temporary = TemporaryFolderName(ParentFolderOf(folder));
    if (!noteFiles().moveFolder(folder, temporary))
        return FolderTrashResult::NotMoved;
    if (!TrashFilesBelow(temporary, trashFolder)) {
        // What did not reach the trash keeps its folder's name.
        noteFiles().moveFolder(temporary, folder);
        return FolderTrashResult::FileKept;
    }
    return DeleteFolderTree(temporary, true) && !PathTaken(temporary) ? FolderTrashResult::Done
                                                                      : FolderTrashResult::FolderKept;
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
    if (!noteFiles().writeFile(path, QByteArrayLiteral("dummy")))
        return false;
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
        if (FileTimeOf(generation.path, generation.lastWrite))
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
