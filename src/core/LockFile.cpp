#include "core/Clock.h"
#include "core/FileOps.h"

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
int LockOnce(const QByteArray &path)
{
    // A holder releasing with deletion unlinks the file while it still holds
    // the lock; whoever locked that vanished inode must start over on the
    // file now at the path.
    for (int round = 0; round < 3; ++round) {
        const int fd = ::open(path.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return -1;
        }
        struct stat held
        {
        }, named {};
        if (::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            [[maybe_unused]] const int truncated = ::ftruncate(fd, 0);
            return fd;
        }
        ::close(fd);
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
    const QByteArray native = QFile::encodeName(path);
    static constexpr int pauses[] = { 0, 100, 250 };
    for (const int pause : pauses) {
        if (pause > 0)
            clock().sleepMs(pause);
        const QMutexLocker locker(&FileLock());
        const int fd = LockOnce(native);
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
    // Deleted while still held, so nobody can lock the doomed file unnoticed.
    if (deleteFile)
        DeleteFileQuiet(m_fileName);
    ::close(m_fd);
    m_fd = -1;
    m_fileName.clear();
}

} // namespace ov
