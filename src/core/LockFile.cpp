#include "core/Clock.h"
#include "core/FileOps.h"
#include "core/RegularFile.h"

#include <QFile>
#include <QMutexLocker>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ov {

namespace {

// One try at the lock. flock() belongs to the open file description, so a
// second holder fails even inside this process, and the lock ends with the
// holder's process: a file left by a crash blocks nobody.
//
// The lock file lies in a folder whose contents are not ours alone: it is
// opened without following a link and without blocking, created exclusively
// when new, and anything under its name that is not a plain regular file of
// its own (a link, a pipe, a device, a file with further hard links) counts
// as held by someone else. Truncating it must never reach another file.
int LockOnce(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // A holder releasing with deletion unlinks the file while it still holds
    // the lock; whoever locked that vanished inode must start over on the
    // file now at the path.
    for (int round = 0; round < 3; ++round) {
        RegularFile file = RegularFile::openOrCreate(path);
        if (!file.isOpen() || file.status().st_nlink != 1)
            return -1;
        if (::flock(file.fd(), LOCK_EX | LOCK_NB) != 0)
            return -1;
        struct stat named
        {
        };
        const struct stat &held = file.status();
        if (::lstat(native.constData(), &named) == 0 && S_ISREG(named.st_mode) && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            [[maybe_unused]] const int truncated = ::ftruncate(file.fd(), 0);
            return file.release();
        }
    }
    return -1;
}

} // namespace

TMyLockFile::~TMyLockFile()
{
    Release(false);
}

bool TMyLockFile::Acquire(const QString &path)
{
    if (path.isEmpty() || m_fd >= 0)
        return false;
    static constexpr int pauses[] = { 0, 100, 250 };
    for (const int pause : pauses) {
        if (pause > 0)
            clock().sleepMs(pause);
        const QMutexLocker locker(&FileLock());
        const int fd = LockOnce(path);
        if (fd >= 0) {
            m_fd = fd;
            m_fileName = path;
            return true;
        }
    }
    return false;
}

void TMyLockFile::Release(bool deleteFile)
{
    if (m_fd < 0)
        return;
    const QMutexLocker locker(&FileLock());
    // Deleted while still held, so nobody can lock the doomed file unnoticed;
    // only when the name still holds our own file, not whatever replaced it.
    struct stat held
    {
    }, named {};
    if (deleteFile && ::fstat(m_fd, &held) == 0
        && ::lstat(QFile::encodeName(m_fileName).constData(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino)
        DeleteFileQuiet(m_fileName);
    ::close(m_fd);
    m_fd = -1;
    m_fileName.clear();
}

} // namespace ov
