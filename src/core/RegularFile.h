#pragma once

#include <QByteArray>
#include <QString>
#include <sys/stat.h>

namespace ov {

// The one way the file layer opens a named file. A folder's contents are not
// trusted: a named pipe would block an open or a read for ever, a device can
// deliver endless bytes, and a link can lead anywhere. So every open of a
// named file is made without blocking (O_NONBLOCK), checked with fstat, and
// refused unless it is a regular file; where the file layer writes or locks,
// links are not followed at all.

// Why a named file was not opened.
enum class FileOpenError {
    None,
    Missing, // nothing under the name, or a link that leads nowhere
    NotRegularFile, // a folder, named pipe, device or socket
    Link, // a symbolic link where links are refused
    Failed, // the system refused: permission, an I/O error, too many open files
};

// Whether a link under the name is followed (to a regular file) or refused.
enum class LinkRule { Follow, Refuse };

// An open descriptor of a regular file; closed on destruction.
class RegularFile
{
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;
    RegularFile(RegularFile &&other) noexcept;
    RegularFile &operator=(RegularFile &&other) noexcept;

    // An existing regular file, for reading.
    static RegularFile openForReading(const QString &path, LinkRule links = LinkRule::Follow);
    // For a reader that has just listed the folder itself and seen a regular
    // file under the name (a search walking thousands of notes): the listing
    // stands in for the look before the open. The open is still made without
    // blocking and checked with fstat, so whatever replaced the entry since
    // is refused. The descriptor stays non-blocking, which changes nothing
    // for a regular file, and two system calls per file are saved.
    static RegularFile openListedForReading(const QByteArray &nativePath);
    // For reading and writing without following a link: a new file is
    // created exclusively (mode 0666 less the umask); an existing entry must
    // be a regular file.
    static RegularFile openOrCreate(const QString &path);

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    FileOpenError error() const { return m_error; }
    // What fstat said of the open file.
    const struct stat &status() const { return m_status; }
    // Whether openOrCreate made the file.
    bool created() const { return m_created; }
    // Hands the descriptor over to the caller, who closes it.
    int release();
    void close();

private:
    int m_fd = -1;
    FileOpenError m_error = FileOpenError::Failed;
    struct stat m_status
    {
    };
    bool m_created = false;
};

// What is under a name, as the file layer sees it, without opening anything:
// None for a regular file (behind a link when links are followed).
FileOpenError CheckRegularFile(const QString &path, LinkRule links = LinkRule::Follow);

// A sentence for a message that names the file and says what is wrong with
// it ("... is a named pipe, not a regular file"). The path is shortened for
// the message when it is very long. Empty for FileOpenError::None.
QString FileOpenErrorText(FileOpenError error, const QString &path);

// Reads everything from an open descriptor; false on a read error.
bool ReadAllFrom(int fd, QByteArray &bytes);

} // namespace ov
