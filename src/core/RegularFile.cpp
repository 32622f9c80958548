/*
 * Opens named files only when they are regular files, through POSIX calls. Classify looks at the
 * entry with lstat (and stat when links are followed) before anything is opened; the open is
 * non-blocking, and fstat on the descriptor confirms the type afterwards. errno values map onto
 * FileOpenError, which FileOpenErrorText turns into a sentence. RegularFile owns the descriptor,
 * closes it on destruction or reassignment and passes it on by move.
 */
#include "core/RegularFile.h"

#include "core/MessageBox.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace ov {

namespace {

// ENOTDIR arises when a leading component is not a folder, so nothing lies under the name; ELOOP
// comes from O_NOFOLLOW meeting a link, or from a loop of links; anything else, such as EACCES, is
// Failed.
FileOpenError ErrorOfErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileOpenError::Missing;
    case ELOOP:
        return FileOpenError::Link;
    default:
        return FileOpenError::Failed;
    }
}

// The type of the entry under the name, following a link when allowed.
FileOpenError Classify(const QByteArray &native, LinkRule links, struct stat &st)
{
    if (native.isEmpty())
        return FileOpenError::Missing;
    if (::lstat(native.constData(), &st) != 0)
        return ErrorOfErrno(errno);
    if (S_ISLNK(st.st_mode)) {
        if (links == LinkRule::Refuse)
            return FileOpenError::Link;
        if (::stat(native.constData(), &st) != 0) // a link that leads nowhere
            return errno == ELOOP ? FileOpenError::Missing : ErrorOfErrno(errno);
    }
    // st keeps the status either way, so a caller can read the mode of a folder or pipe.
    return S_ISREG(st.st_mode) ? FileOpenError::None : FileOpenError::NotRegularFile;
}

QString KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("something else");
}

} // namespace

RegularFile::~RegularFile()
{
    close();
}

// The moved-from object is left with -1, so its destructor closes nothing.
RegularFile::RegularFile(RegularFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_error(other.m_error)
    , m_status(other.m_status)
    , m_created(other.m_created)
{ }

RegularFile &RegularFile::operator=(RegularFile &&other) noexcept
{
    // Without this check, close() would shut the descriptor that is about to be kept.
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_error = other.m_error;
        m_status = other.m_status;
        m_created = other.m_created;
    }
    return *this;
}

// After this, neither close() nor the destructor touches the descriptor.
int RegularFile::release()
{
    return std::exchange(m_fd, -1);
}

void RegularFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

RegularFile RegularFile::openForReading(const QString &path, LinkRule links)
{
    RegularFile file;
    const QByteArray native = QFile::encodeName(path);
    // Looked at before opening, so a device is never opened at all (opening
    // some has side effects); the fstat below closes the gap to the open.
    file.m_error = Classify(native, links, file.m_status);
    if (file.m_error != FileOpenError::None)
        return file;
    // O_NONBLOCK keeps the open from hanging if a pipe replaced the file after Classify; under
    // Refuse, O_NOFOLLOW makes a link that appeared since fail with ELOOP, reported as Link.
    const int flags
        = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == LinkRule::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(native.constData(), flags);
    if (fd < 0) {
        file.m_error = ErrorOfErrno(errno);
        return file;
    }
    // A failing fstat is also reported as NotRegularFile.
    if (::fstat(fd, &file.m_status) != 0 || !S_ISREG(file.m_status.st_mode)) {
        ::close(fd);
        file.m_error = FileOpenError::NotRegularFile;
        return file;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.m_fd = fd;
    file.m_error = FileOpenError::None;
    return file;
}

RegularFile RegularFile::openListedForReading(const QByteArray &nativePath)
{
    RegularFile file;
    if (nativePath.isEmpty()) {
        file.m_error = FileOpenError::Missing;
        return file;
    }
    // No look before the open, and no O_NOFOLLOW, so a link is followed; only the fstat below
    // guards the type.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        file.m_error = ErrorOfErrno(errno);
        return file;
    }
    if (::fstat(fd, &file.m_status) != 0 || !S_ISREG(file.m_status.st_mode)) {
        ::close(fd);
        file.m_error = FileOpenError::NotRegularFile;
        return file;
    }
    file.m_fd = fd;
    file.m_error = FileOpenError::None;
    return file;
}

RegularFile RegularFile::openOrCreate(const QString &path)
{
    RegularFile file;
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty()) {
        file.m_error = FileOpenError::Missing;
        return file;
    }
    // O_NOFOLLOW in both opens, so a link under the name is never written through.
    constexpr int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Twice: an entry removed between the two opens is created the second time.
    for (int round = 0; round < 2 && file.m_fd < 0; ++round) {
        // With O_EXCL this succeeds only when nothing is under the name (a dangling link gives
        // EEXIST too), so m_created is true exactly when this call made the file.
        int fd = ::open(native.constData(), flags | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            file.m_created = true;
        } else if (errno == EEXIST) {
            // Links are refused here, so an existing link gives Link and a folder or pipe gives
            // NotRegularFile, before anything is opened.
            file.m_error = Classify(native, LinkRule::Refuse, file.m_status);
            // The entry vanished between the exclusive open and the look; the next round tries to
            // create it. After two such rounds the result stays Missing with no descriptor.
            if (file.m_error == FileOpenError::Missing)
                continue;
            if (file.m_error != FileOpenError::None)
                return file;
            fd = ::open(native.constData(), flags);
            if (fd < 0) {
                file.m_error = ErrorOfErrno(errno);
                // Removed between the look and this open: another round, if one is left.
                if (file.m_error == FileOpenError::Missing)
                    continue;
                return file;
            }
        } else {
            file.m_error = ErrorOfErrno(errno);
            return file;
        }
        if (::fstat(fd, &file.m_status) != 0 || !S_ISREG(file.m_status.st_mode)) {
            ::close(fd);
            file.m_error = FileOpenError::NotRegularFile;
            return file;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        file.m_fd = fd;
        file.m_error = FileOpenError::None;
    }
    return file;
}

FileOpenError CheckRegularFile(const QString &path, LinkRule links)
{
    struct stat st
    {
    };
    return Classify(QFile::encodeName(path), links, st);
}

QString FileOpenErrorText(FileOpenError error, const QString &path)
{
    const QString quoted = QLatin1Char('"') + ElideForMessage(path) + QLatin1Char('"');
    switch (error) {
    case FileOpenError::None:
        return {};
    case FileOpenError::Missing:
        return quoted + QStringLiteral(" does not exist.");
    case FileOpenError::NotRegularFile: {
        struct stat st
        {
        };
        const QByteArray native = QFile::encodeName(path);
        // stat first describes what a link leads to; lstat then covers a dangling link. A named
        // pipe gives "\"path\" is a named pipe, not a regular file; it was left alone."
        const bool known = ::stat(native.constData(), &st) == 0 || ::lstat(native.constData(), &st) == 0;
        return quoted + QStringLiteral(" is ") + (known ? KindOf(st.st_mode) : QStringLiteral("no file"))
            + QStringLiteral(", not a regular file; it was left alone.");
    }
    case FileOpenError::Link:
        return quoted + QStringLiteral(" is a symbolic link; nothing is written through it.");
    case FileOpenError::Failed:
        return quoted + QStringLiteral(" could not be opened.");
    }
    return {};
}

// Reads to end of file in 64 KiB chunks, retrying reads interrupted by a signal. bytes is cleared
// first, so after a failure it holds only what came before the error.
bool ReadAllFrom(int fd, QByteArray &bytes)
{
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(buffer, n);
    }
}

} // namespace ov
