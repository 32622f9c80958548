#include "core/FileOps.h"

#include "core/Clock.h"
#include "core/MessageBox.h"
#include "core/TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace ov {

QRecursiveMutex &FileLock()
{
    static QRecursiveMutex lock;
    return lock;
}

namespace {

using Locker = QMutexLocker<QRecursiveMutex>;

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

// Anything at all under the name, a dangling link or a folder included.
bool EntryExists(const QString &path)
{
    struct stat st
    {
    };
    return !path.isEmpty() && ::lstat(Native(path).constData(), &st) == 0;
}

// What the file operations call a file: a regular file, behind a link or not.
// Pipes, devices and sockets are never files here, so nothing reads, copies
// or dates them.
bool IsFile(const QString &path, struct stat *out = nullptr)
{
    struct stat st
    {
    };
    if (path.isEmpty() || ::stat(Native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (out)
        *out = st;
    return true;
}

bool DeleteOnce(const QString &path)
{
    return !path.isEmpty() && ::unlink(Native(path).constData()) == 0;
}

bool WriteAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// A named pipe, a device or a socket: never removed to make room for a file.
// (A folder cannot be removed as a file anyway.)
bool IsForeignEntry(const QString &path)
{
    struct stat st
    {
    };
    return !path.isEmpty() && ::lstat(Native(path).constData(), &st) == 0
        && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISSOCK(st.st_mode));
}

// The whole days between two moments, regardless of their order.
qint64 WholeDaysBetween(const QDateTime &a, const QDateTime &b)
{
    return qAbs(a.msecsTo(b)) / (24LL * 60 * 60 * 1000);
}

// The thread that may show a question: the application's, or, without an
// application object, whichever thread calls.
bool OnUiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

bool DeleteForReplace(const QString &target)
{
    return OnUiThread() ? DeleteFileAsking(target) : DeleteFileQuiet(target);
}

void SyncFolder(const QString &folder)
{
    const int fd = ::open(Native(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The hidden name of the temporary file a save fills before renaming it over
// the target: "." + the first 40 characters of the target's name + "." + a
// random number in base 36 + "~". Short, so that a target name near the
// 255-byte limit still leaves room for it.
QString TemporarySaveName(const QString &targetName)
{
    QString stem = targetName.left(40);
    if (!stem.isEmpty() && stem.back().isHighSurrogate())
        stem.chop(1);
    return QLatin1Char('.') + stem + QLatin1Char('.')
        + QString::number(QRandomGenerator::global()->generate(), 36) + QLatin1Char('~');
}

// Fills a new file beside the target and renames it over the target, so that
// readers and a crash see either the old or the new content, never a
// truncated file. The result gets the permissions of `modeFrom` when given,
// else those of the file it replaces. Only a regular file is replaced; a
// link is followed to the regular file it leads to (LinkRule::Follow) or
// refused.
bool ReplaceAtomically(const QString &path, LinkRule links, const struct stat *modeFrom,
    const std::function<bool(int fd)> &fill, FileOpenError *error = nullptr)
{
    FileOpenError ignored = FileOpenError::None;
    FileOpenError &why = error ? *error : ignored;
    why = FileOpenError::Failed;
    QString target = path;
    struct stat entry
    {
    };
    if (::lstat(Native(path).constData(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
        // A link that leads nowhere is not followed either: the write would
        // create a file wherever it points.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (links == LinkRule::Refuse || canonical.isEmpty()) {
            why = FileOpenError::Link;
            return false;
        }
        target = canonical;
    }
    const QByteArray nativeTarget = Native(target);
    struct stat old
    {
    };
    const bool replacing = ::lstat(nativeTarget.constData(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) {
        why = S_ISLNK(old.st_mode) ? FileOpenError::Link : FileOpenError::NotRegularFile;
        return false;
    }

    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    const QString folder = target.left(slash + 1);
    QByteArray temp;
    int fd = -1;
    for (int i = 0; i < 8 && fd < 0; ++i) {
        temp = Native(folder + TemporarySaveName(target.mid(slash + 1)));
        // Exclusive creation never follows a link planted under the name.
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return false;
    if (modeFrom)
        ::fchmod(fd, modeFrom->st_mode & 07777);
    else if (replacing)
        ::fchmod(fd, old.st_mode & 07777);

    bool ok = fill(fd) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.constData(), nativeTarget.constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
        return false;
    }
    SyncFolder(folder);
    why = FileOpenError::None;
    return true;
}

// The platform copy: content, permissions and the source's times, written
// atomically over the regular file the target holds (a link under the
// target's name is refused, never written through).
bool CopyContent(const QString &source, const QString &target)
{
    const RegularFile in = RegularFile::openForReading(source);
    if (!in.isOpen())
        return false;
    const struct stat &st = in.status();
    return ReplaceAtomically(target, LinkRule::Refuse, &st, [&](int out) {
        char buffer[65536];
        bool ok = true;
        for (;;) {
            const ssize_t n = ::read(in.fd(), buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 || (n > 0 && !WriteAll(out, buffer, n)))
                ok = false;
            if (n <= 0 || !ok)
                break;
        }
        const struct timespec times[2] = { st.st_atim, st.st_mtim };
        return ok && ::futimens(out, times) == 0;
    });
}

// What a drive-letter path ("C:\...") is for the rule that only local
// folders are removed themselves: an absolute path other than the root and
// other than the "//host/..." form that stands for a network location.
bool IsLocalAbsolutePath(const QString &folder)
{
    return folder.startsWith(QLatin1Char('/')) && !folder.startsWith(QLatin1String("//"))
        && QDir::cleanPath(folder) != QLatin1String("/");
}

} // namespace

// --- byte files -----------------------------------------------------------

bool ReadFileBytes(const QString &path, QByteArray &bytes)
{
    return ReadFileBytes(path, bytes, nullptr);
}

bool ReadFileBytes(const QString &path, QByteArray &bytes, FileOpenError *error)
{
    bytes.clear();
    FileOpenError why = FileOpenError::Missing;
    static constexpr int pauses[] = { 0, 250, 500 };
    for (const int pause : pauses) {
        if (pause > 0)
            clock().sleepMs(pause);
        const Locker locker(&FileLock());
        QString actual = path;
        if (path.contains(QLatin1Char('*'))) {
            const QFileInfo pattern(path);
            const QStringList found = pattern.dir().entryList(
                { pattern.fileName() }, QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
            actual.clear();
            for (const QString &name : found) {
                if (CheckRegularFile(pattern.dir().filePath(name)) == FileOpenError::None) {
                    actual = pattern.dir().filePath(name);
                    break;
                }
            }
        }
        // Other writers cannot be kept out on this platform; a reader sees a
        // whole old or new file anyway, because writes replace by renaming.
        const RegularFile file = RegularFile::openForReading(actual);
        why = file.error();
        if (file.isOpen() && ReadAllFrom(file.fd(), bytes))
            break;
        bytes.clear();
        // A missing file is an answer, not a failure worth waiting for; a
        // pipe or a device does not turn into a file either.
        if (why == FileOpenError::None)
            why = FileOpenError::Failed;
        else if (why != FileOpenError::Failed)
            break;
    }
    if (error)
        *error = why;
    return why == FileOpenError::None;
}

bool WriteFileBytes(
    const QString &path, const QByteArray &bytes, bool useLock, LinkRule links, FileOpenError *error)
{
    if (error)
        *error = FileOpenError::Missing;
    if (path.isEmpty())
        return false;
    static constexpr int pauses[] = { 0, 250, 500, 250 };
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (pauses[attempt] > 0)
            clock().sleepMs(pauses[attempt]);
        const Locker locker(useLock ? &FileLock() : nullptr);
        if (attempt == 1) {
            // The read-only attribute maps to the owner's write permission.
            struct stat st
            {
            };
            const QByteArray native = Native(path);
            if (::lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
                ::chmod(native.constData(), (st.st_mode & 07777) | S_IWUSR);
        }
        if (ReplaceAtomically(
                path, links, nullptr, [&](int fd) { return WriteAll(fd, bytes.constData(), bytes.size()); },
                error))
            return true;
    }
    return false;
}

bool WriteFileBytesOnce(const QString &path, const QByteArray &bytes, LinkRule links, FileOpenError *error)
{
    if (error)
        *error = FileOpenError::Missing;
    if (path.isEmpty())
        return false;
    const Locker locker(&FileLock());
    return ReplaceAtomically(
        path, links, nullptr, [&](int fd) { return WriteAll(fd, bytes.constData(), bytes.size()); }, error);
}

// --- text files -------------------------------------------------------------

bool SaveTextFile(const QString &path, const QString &text)
{
    return WriteFileBytes(path, text.toUtf8(), true);
}

bool LoadTextFile(const QString &path, QString &text)
{
    QByteArray bytes;
    const bool ok = ReadFileBytes(path, bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    text = DecodeText(bytes);
    return ok;
}

bool LoadTextLines(const QString &path, QStringList &lines)
{
    QString text;
    const bool ok = LoadTextFile(path, text);
    lines.clear();
    // A line break ends a line; it does not start an empty last one.
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return ok;
}

// --- copy, move, delete ----------------------------------------------------

bool CopyFileReplacing(const QString &source, const QString &target)
{
    if (!IsFile(source))
        return false;
    // Deleting the target first would destroy the source itself; a pipe,
    // device or folder under the target's name is not ours to remove.
    if (SameFile(source, target) || IsForeignEntry(target))
        return false;
    // Not under the lock: the question of DeleteFileAsking must not hold it.
    if (EntryExists(target) && !DeleteForReplace(target))
        return false;
    const Locker locker(&FileLock());
    return CopyContent(source, target);
}

bool MoveFileReplacing(const QString &source, const QString &target)
{
    if (!IsFile(source) || target.isEmpty() || IsForeignEntry(target))
        return false;
    // The delete is skipped when both names lead to the same file: a change
    // of letter case on a case-blind file system, or the same path. On a
    // case-sensitive file system names that differ in case are different
    // files, so such a move is an ordinary one.
    if (EntryExists(target) && !SameFile(source, target) && !DeleteForReplace(target))
        return false;
    const Locker locker(&FileLock());
    if (::rename(Native(source).constData(), Native(target).constData()) == 0)
        return true;
    // Another file system: copy, then remove the original.
    return errno == EXDEV && CopyContent(source, target) && DeleteOnce(source);
}

bool DeleteFileQuiet(const QString &path)
{
    const Locker locker(&FileLock());
    return EntryExists(path) && DeleteOnce(path);
}

bool DeleteFileAsking(const QString &path)
{
    if (path.isEmpty())
        return false;
    bool ok = false;
    for (;;) {
        {
            const Locker locker(&FileLock());
            ok = DeleteOnce(path);
            for (int retry = 0; retry < 20 && EntryExists(path); ++retry) {
                clock().sleepMs(250);
                ok = DeleteOnce(path);
            }
            if (!EntryExists(path))
                return ok;
        }
        const QString question = QStringLiteral("Error: Cannot delete file ") + ElideForMessage(path)
            + QStringLiteral(
                "\n\nThis file is probably blocked by a virus scanner or a desktop search engine!"
                "\n\nTry again? (recommended)");
        if (ShowMessage(MessageKind::QuestionYesNo, question) != MessageResult::Yes)
            return ok;
    }
}

bool DeleteIfOlderThan(const QString &path, int days)
{
    const Locker locker(&FileLock());
    QDateTime time;
    return FileTimeOf(path, time) && WholeDaysBetween(time, clock().now()) > days && DeleteOnce(path);
}

bool DeleteFolderTree(const QString &folder, bool removeFolder)
{
    const Locker locker(&FileLock());
    struct stat st
    {
    };
    if (folder.isEmpty() || ::lstat(Native(folder).constData(), &st) != 0)
        return true;
    // A link to a folder is never followed: only the link itself goes, and
    // only when the folder is to be removed.
    if (S_ISLNK(st.st_mode)) {
        struct stat target
        {
        };
        if (::stat(Native(folder).constData(), &target) != 0 || !S_ISDIR(target.st_mode))
            return true;
        return removeFolder && DeleteOnce(folder);
    }
    if (!S_ISDIR(st.st_mode))
        return true;
    bool ok = true;
    const QDir dir(folder);
    const QStringList names
        = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString full = dir.filePath(name);
        // A link is removed itself, never followed: emptying a folder must
        // not reach into another one.
        struct stat entry
        {
        };
        if (::lstat(Native(full).constData(), &entry) == 0 && S_ISDIR(entry.st_mode))
            ok = DeleteFolderTree(full, true) && ok;
        else
            ok = DeleteOnce(full) && ok; // a read-only file needs no change to be unlinked here
    }
    if (ok && removeFolder && IsLocalAbsolutePath(folder))
        ok = ::rmdir(Native(folder).constData()) == 0;
    return ok;
}

bool DeleteFilesByMask(const QString &folder, const QString &mask, const QString &keepExtensions)
{
    const Locker locker(&FileLock());
    const QStringList keep = keepExtensions.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const QDir dir(folder);
    bool any = false;
    const QStringList names = dir.entryList({ mask }, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot >= 0 ? name.mid(dot + 1) : QString();
        if (!extension.isEmpty() && keep.contains(extension, Qt::CaseInsensitive))
            continue;
        const QString full = dir.filePath(name);
        if (IsFile(full) && DeleteOnce(full))
            any = true;
    }
    return any;
}

bool ForceFolder(const QString &path)
{
    const Locker locker(&FileLock());
    return !path.isEmpty() && QDir().mkpath(path);
}

bool FileTimeOf(const QString &path, QDateTime &time)
{
    const Locker locker(&FileLock());
    struct stat st
    {
    };
    if (!IsFile(path, &st)) {
        time = QDateTime();
        return false;
    }
    time = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    return true;
}

bool SetFileTimes(const QString &path, const QDateTime &time)
{
    const Locker locker(&FileLock());
    if (!time.isValid() || !IsFile(path))
        return false;
    // The old file-date format counts in two-second steps. The creation time
    // cannot be set here; access and last-write time can.
    qint64 seconds = time.toSecsSinceEpoch();
    seconds -= ((seconds % 2) + 2) % 2;
    struct timespec times[2] {};
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(seconds);
    return ::utimensat(AT_FDCWD, Native(path).constData(), times, 0) == 0;
}

void DeleteFileWithBackups(const QString &path)
{
    const Locker locker(&FileLock());
    DeleteFileQuiet(path);
    DeleteBackupGenerations(path);
}

namespace {

// A regular file under the name itself, not behind a link.
bool IsPlainFile(const QString &path)
{
    struct stat st
    {
    };
    return !path.isEmpty() && ::lstat(Native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

void DeleteBackupGenerations(const QString &path)
{
    const Locker locker(&FileLock());
    // What is no regular file under a generation's name is not ours.
    for (int generation = 1; generation <= 3; ++generation) {
        const QString name = BackupGenerationPath(path, generation);
        if (IsPlainFile(name))
            DeleteFileQuiet(name);
    }
}

bool CopyBackupGenerations(const QString &source, const QString &target)
{
    bool ok = true;
    for (int generation = 1; generation <= 3; ++generation) {
        // A link under a generation's name would copy whatever it leads to.
        const QString from = BackupGenerationPath(source, generation);
        if (IsPlainFile(from))
            ok = CopyFileReplacing(from, BackupGenerationPath(target, generation)) && ok;
    }
    return ok;
}

bool SameFile(const QString &a, const QString &b)
{
    struct stat sa
    {
    }, sb {};
    return IsFile(a, &sa) && IsFile(b, &sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString RealLocation(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(QDir::cleanPath(QDir().absoluteFilePath(path)));
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // Not there (any more): the real folder it would be in, and its name.
    const QString folder = info.path();
    if (folder == info.filePath())
        return info.filePath();
    const QString parent = RealLocation(folder);
    return parent.endsWith(QLatin1Char('/')) ? parent + info.fileName()
                                             : parent + QLatin1Char('/') + info.fileName();
}

bool LiesInside(const QString &path, const QString &folder)
{
    const QString real = RealLocation(path);
    const QString realFolder = RealLocation(folder);
    if (real.isEmpty() || realFolder.isEmpty())
        return false;
    return real == realFolder
        || real.startsWith(
            realFolder.endsWith(QLatin1Char('/')) ? realFolder : realFolder + QLatin1Char('/'));
}

// --- temporary save files ------------------------------------------------------

bool IsTemporarySaveFileName(const QString &name)
{
    // "." + 1 to 40 characters of the target's name + "." + 1 to 7 base-36
    // digits (a 32-bit number) + "~", exactly as TemporarySaveName makes it.
    static const QRegularExpression pattern(QStringLiteral("\\A\\.(.{1,40})\\.[0-9a-z]{1,7}~\\z"),
        QRegularExpression::DotMatchesEverythingOption);
    return pattern.match(name).hasMatch();
}

namespace {

// Whether the document a temporary save file was made for is beside it. The
// name holds the first 40 characters of the document's name, so a shorter
// stem is the whole name. A user's file that only happens to fit the pattern
// (".notes.old~") rarely has a document of that name beside it.
bool DocumentOfTemporaryExists(const QString &folder, const QString &name)
{
    const QString stem = name.mid(1, name.lastIndexOf(QLatin1Char('.')) - 1);
    if (stem.size() < 39)
        return EntryExists(folder + stem);
    DIR *dir = ::opendir(Native(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent *item = ::readdir(dir)) {
        const QString sibling = QFile::decodeName(item->d_name);
        if (sibling != name && sibling.startsWith(stem)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// `folder` ends with "/".
bool RemoveIfStale(const QString &folder, const QString &name, const struct stat &st, qint64 minimumAgeMs)
{
    const qint64 written = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return S_ISREG(st.st_mode) && IsTemporarySaveFileName(name)
        && clock().now().toMSecsSinceEpoch() - written >= minimumAgeMs
        && DocumentOfTemporaryExists(folder, name) && DeleteOnce(folder + name);
}

} // namespace

bool RemoveIfStaleTemporarySaveFile(const QString &path, qint64 minimumAgeMs)
{
    const Locker locker(&FileLock());
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    struct stat st
    {
    };
    return IsTemporarySaveFileName(path.mid(slash + 1)) && ::lstat(Native(path).constData(), &st) == 0
        && RemoveIfStale(path.left(slash + 1), path.mid(slash + 1), st, minimumAgeMs);
}

int RemoveStaleTemporarySaveFiles(const QString &folder, bool recursive, qint64 minimumAgeMs)
{
    if (folder.isEmpty())
        return 0;
    int removed = 0;
    QStringList subfolders;
    {
        const Locker locker(&FileLock());
        DIR *dir = ::opendir(Native(folder).constData());
        if (!dir)
            return 0;
        const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        while (const dirent *item = ::readdir(dir)) {
            const QString name = QFile::decodeName(item->d_name);
            if (name == QLatin1String(".") || name == QLatin1String(".."))
                continue;
            const QString path = prefix + name;
            // Links are never followed, neither to a file nor to a folder.
            struct stat st
            {
            };
            if (::lstat(Native(path).constData(), &st) != 0)
                continue;
            if (S_ISDIR(st.st_mode)) {
                if (recursive)
                    subfolders.append(path);
            } else if (RemoveIfStale(prefix, name, st, minimumAgeMs)) {
                ++removed;
            }
        }
        ::closedir(dir);
    }
    for (const QString &sub : std::as_const(subfolders))
        removed += RemoveStaleTemporarySaveFiles(sub, true, minimumAgeMs);
    return removed;
}

// --- names -----------------------------------------------------------------

QString UniqueFileName(const QString &path)
{
    const Locker locker(&FileLock());
    if (!EntryExists(path))
        return path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString base = dot >= 0 ? name.left(dot) : name;
    const QString extension = dot >= 0 ? name.mid(dot) : QString();

    // A counter already there is replaced, not extended.
    qsizetype digits = base.size();
    while (digits > 0 && base.at(digits - 1) >= QLatin1Char('0') && base.at(digits - 1) <= QLatin1Char('9'))
        --digits;
    if (digits < base.size() && digits > 0 && base.at(digits - 1) == QLatin1Char('-'))
        base.truncate(digits - 1);

    for (int counter = 1;; ++counter) {
        const QString number = counter < 1000 ? QStringLiteral("%1").arg(counter, 3, 10, QLatin1Char('0'))
                                              : QString::number(counter);
        const QString candidate = folder + base + QLatin1Char('-') + number + extension;
        if (!EntryExists(candidate))
            return candidate;
    }
}

namespace {
const QString &InvalidNameChars()
{
    static const QString chars = QStringLiteral("/\\:*?\"><|");
    return chars;
}
} // namespace

bool IsValidFileName(const QString &name)
{
    const QString part = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    for (const QChar c : part) {
        if (InvalidNameChars().contains(c))
            return false;
    }
    return true;
}

QString ReplaceInvalidFileNameChars(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (InvalidNameChars().contains(c))
            c = QLatin1Char('-');
    }
    return result;
}

// --- backup generations ----------------------------------------------------

QString BackupGenerationPath(const QString &path, int generation)
{
    return generation <= 1 ? path + QLatin1String("_bak")
                           : path + QLatin1String("_bak") + QString::number(generation);
}

QStringList RotateBackups(const QString &path, int generations)
{
    const Locker locker(&FileLock());
    QStringList leftAlone;
    if (generations <= 0 || !IsFile(path))
        return leftAlone;
    generations = qMin(generations, 3);

    // Generations are moved by renaming their entries and made by copying
    // into a new file, so nothing is ever written through a link under a
    // generation's name, and nothing is read through one into the notes
    // folder. An entry that is no regular file (a link, a pipe, a device, a
    // folder) is left where it is and reported.
    enum class Entry { Missing, Regular, Foreign };
    Entry entry[4] = { Entry::Regular, Entry::Missing, Entry::Missing, Entry::Missing };
    QString name[4] = { path };
    for (int generation = 1; generation <= 3; ++generation) {
        name[generation] = BackupGenerationPath(path, generation);
        struct stat st
        {
        };
        if (::lstat(Native(name[generation]).constData(), &st) != 0)
            continue;
        entry[generation] = S_ISREG(st.st_mode) ? Entry::Regular : Entry::Foreign;
        if (entry[generation] == Entry::Foreign && generation <= generations)
            leftAlone.append(name[generation]);
    }
    const auto moveEntry = [&](int from, int to) {
        if (entry[from] == Entry::Regular && entry[to] != Entry::Foreign
            && ::rename(Native(name[from]).constData(), Native(name[to]).constData()) == 0) {
            entry[to] = Entry::Regular;
            entry[from] = Entry::Missing;
        }
    };

    if (entry[1] == Entry::Regular) {
        // Renamed entries keep their times, so "_bak2" ages with its content
        // and the older generations stay at least a day apart.
        QDateTime bak2Time;
        const bool shift = entry[2] != Entry::Regular || !FileTimeOf(name[2], bak2Time)
            || WholeDaysBetween(bak2Time, clock().now()) != 0;
        if (shift) {
            if (generations >= 3)
                moveEntry(2, 3);
            if (generations >= 2)
                moveEntry(1, 2);
        }
    }
    if (entry[1] != Entry::Foreign)
        CopyContent(path, name[1]);
    return leftAlone;
}

} // namespace ov
