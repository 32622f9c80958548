#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace ov {

// Path identity: what a path leads to on the file system, asked in one place
// so every caller follows the same rules. Identity follows the file system
// (letter case counts where the file system tells letters apart); a link is
// followed where the question is "which file", and not where it is "is the
// name taken".

// Whether anything at all exists under the name: a file, a folder, a link
// (a dangling one included).
bool PathTaken(const QString &path);

// The device and inode a path leads to (links followed).
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &) const = default;
};
// Empty when nothing can be reached under the path.
std::optional<FileIdentity> IdentityOf(const QString &path);

// Whether both paths lead to one existing file or folder: the same path, a
// link, or a change of letter case where the file system ignores it.
bool SameFileOrFolder(const QString &a, const QString &b);

// Whether two paths name the same file by their text alone (nothing need
// exist): "." and ".." resolved, letter case counting on Linux.
bool SameFilePath(const QString &a, const QString &b);

// Whether the path lies in the folder (at any depth), by text. Letter case is
// ignored here: the clips folder and the location rules match names
// case-blind.
bool PathIsInFolder(const QString &path, const QString &folder);

} // namespace ov
