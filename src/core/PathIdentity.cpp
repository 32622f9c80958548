/*
 * Answers path questions through POSIX lstat and stat and Qt's path cleaning. Existence is checked
 * without following links, identity (device and inode) with following them. SameFilePath and
 * PathIsInFolder compare text only and never touch the file system.
 */
#include "core/PathIdentity.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace ov {

bool PathTaken(const QString &path)
{
    struct stat st
    {
    };
    // lstat rather than stat, so a dangling link still counts as taken.
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

std::optional<FileIdentity> IdentityOf(const QString &path)
{
    struct stat st
    {
    };
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity { quint64(st.st_dev), quint64(st.st_ino) };
}

bool SameFileOrFolder(const QString &a, const QString &b)
{
    const std::optional<FileIdentity> first = IdentityOf(a);
    // When a cannot be reached the answer is false, even if b cannot be reached either.
    return first && first == IdentityOf(b);
}

bool SameFilePath(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    // Windows and macOS builds compare case-blind.
    constexpr Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), cs) == 0;
}

bool PathIsInFolder(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    QString prefix = QDir::cleanPath(folder);
    // The slash keeps "/notes" from matching "/notes2/x", and a path equal to the folder itself is
    // not in it.
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    return QDir::cleanPath(path).startsWith(prefix, Qt::CaseInsensitive);
}

} // namespace ov
