#pragma once

#include "core/RegularFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>

namespace ov {

// The process-wide, re-entrant lock that every disk operation of this layer
// holds for its duration, so the operations are safe from any thread.
QRecursiveMutex &FileLock();

// --- byte files -----------------------------------------------------------
// Only regular files are read (see RegularFile.h): a named pipe, a device or
// a folder under the name is never opened for its content. A path containing
// '*' "exists" when any regular file matches the pattern; the first such
// entry is read. Three attempts (250 ms, 500 ms apart) for a file that cannot
// be read; a missing entry, or one that is no regular file, gives false and
// empty bytes at once. `error` tells these cases apart.
bool ReadFileBytes(const QString &path, QByteArray &bytes);
bool ReadFileBytes(const QString &path, QByteArray &bytes, FileOpenError *error);
// Writes atomically: a temporary file beside the target is written, flushed
// and renamed over it, so a crash leaves the old or the new content. Four
// attempts (pauses 250, 500, 250 ms); before the second the target's
// read-only permission is cleared. An entry under the name that is no
// regular file (a folder, pipe, device) is never replaced. A link under the
// name is written through to the regular file it leads to with
// LinkRule::Follow (a configuration file kept elsewhere and linked in); with
// LinkRule::Refuse the write fails with FileOpenError::Link.
bool WriteFileBytes(const QString &path, const QByteArray &bytes, bool useLock = true,
    LinkRule links = LinkRule::Follow, FileOpenError *error = nullptr);
// One atomic attempt of the above, for callers with their own retry rule.
bool WriteFileBytesOnce(const QString &path, const QByteArray &bytes, LinkRule links = LinkRule::Follow,
    FileOpenError *error = nullptr);

// --- text files (UTF-8 without byte-order mark) ----------------------------
bool SaveTextFile(const QString &path, const QString &text);
bool LoadTextFile(const QString &path, QString &text);
// Splits at CR LF, LF or CR; a final line break adds no empty line. Returns
// what LoadTextFile returned.
bool LoadTextLines(const QString &path, QStringList &lines);

// --- copy, move, delete ----------------------------------------------------
// An existing target is deleted first (asking on the user-interface thread).
// Copying a file onto itself fails and leaves it alone.
bool CopyFileReplacing(const QString &source, const QString &target);
bool MoveFileReplacing(const QString &source, const QString &target);
bool DeleteFileQuiet(const QString &path);
// Asks the user (through the installed Prompter) when the file cannot be
// deleted after 21 attempts.
bool DeleteFileAsking(const QString &path);
bool DeleteIfOlderThan(const QString &path, int days);
// Empties a folder without following links (a link inside is removed
// itself) and removes it when asked. A link given as the folder is not
// followed either: it is removed itself when `removeFolder` is set, and
// otherwise left alone (false: nothing was emptied).
bool DeleteFolderTree(const QString &folder, bool removeFolder);
// keepExtensions: extensions without dot, separated by '.', compared case-blind.
bool DeleteFilesByMask(const QString &folder, const QString &mask, const QString &keepExtensions);
bool ForceFolder(const QString &path);
bool FileTimeOf(const QString &path, QDateTime &time);
bool SetFileTimes(const QString &path, const QDateTime &time);
// Deletes the file and its generations "_bak", "_bak2", "_bak3".
void DeleteFileWithBackups(const QString &path);
// Deletes only the generations "_bak", "_bak2", "_bak3" of the file; a
// generation's name that holds no regular file (a link, a pipe) stays.
void DeleteBackupGenerations(const QString &path);
// Copies the generations of `source` that exist as regular files (not
// behind a link) to the generation names of `target` (each keeps its time);
// false when one of them could not be copied.
bool CopyBackupGenerations(const QString &source, const QString &target);

// Whether both paths lead to the same existing file (a change of letter case
// on a case-blind file system, a link, the same path).
bool SameFile(const QString &a, const QString &b);

// Where a path really is: absolute, with every link on the way resolved. For
// a name that does not exist, the real location of its folder and the name.
QString RealLocation(const QString &path);
// Whether the real location of `path` is `folder` itself or lies below the
// real location of `folder`: "a note of this folder is open", "this file is
// inside the notes location", whichever links lead there.
bool LiesInside(const QString &path, const QString &folder);

// --- temporary save files ------------------------------------------------------
// A save fills a hidden temporary file beside its target and renames it over
// the target. A save cut short (a crash, kill -9) leaves that file behind, a
// full copy of the document. These find and remove such leftovers: only
// regular files whose name is exactly of that pattern and whose document is
// beside them, never through a link, and only when last written at least
// `minimumAgeMs` ago, so a save another program is making right now keeps
// its file.
inline constexpr qint64 kStaleSaveFileAgeMs = 60LL * 60 * 1000;
// "." + 1 to 40 characters of the target's name + "." + 1 to 7 base-36
// digits + "~" (".Plan.rvf.k3x9q1~").
bool IsTemporarySaveFileName(const QString &name);
bool RemoveIfStaleTemporarySaveFile(const QString &path, qint64 minimumAgeMs = kStaleSaveFileAgeMs);
// In the folder, and in its subfolders when `recursive` (links to folders
// are not entered). Returns the number removed.
int RemoveStaleTemporarySaveFiles(
    const QString &folder, bool recursive, qint64 minimumAgeMs = kStaleSaveFileAgeMs);

// --- names -----------------------------------------------------------------
QString UniqueFileName(const QString &path);
bool IsValidFileName(const QString &name);
QString ReplaceInvalidFileNameChars(const QString &text);

// --- backup generations ----------------------------------------------------
// Before a note is written (or after a store was): the older generations
// move up by renaming and "_bak" becomes a copy of the file. A generation's
// name that holds no regular file (a link, a pipe, a device, a folder) is
// left alone; those names are returned. Failures are otherwise silent: a save
// never fails because a backup could not be made.
QStringList RotateBackups(const QString &path, int generations);
// The name of generation 1 ("_bak"), 2 ("_bak2") or 3 ("_bak3") of a file.
QString BackupGenerationPath(const QString &path, int generation);

// The lock file of an open note ("a.rvf.tmp" for "a.rvf"). While one holder,
// in this process or another, has it, a second Acquire fails; a file left by
// a crashed process is taken over, because only a live holder blocks.
class TMyLockFile
{
public:
    TMyLockFile() = default;
    ~TMyLockFile(); // releases without deleting the file
    TMyLockFile(const TMyLockFile &) = delete;
    TMyLockFile &operator=(const TMyLockFile &) = delete;

    bool Acquire(const QString &path);
    void Release(bool deleteFile);
    bool isLocked() const { return m_fd >= 0; }
    QString fileName() const { return m_fileName; }

private:
    int m_fd = -1;
    QString m_fileName;
};

} // namespace ov
