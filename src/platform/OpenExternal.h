#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// The desktop's "open": addresses go to the desktop's handler of their
// scheme, local files to the handler of their type. Nothing here runs a
// command line built from the text it is given.
namespace ov::platform {

// Receives every URL that would go to the desktop. Tests install one so
// nothing is launched; it returns whether the desktop took the URL.
using OpenUrlHandler = std::function<bool(const QUrl &)>;
// Installs a handler; an empty one restores the desktop's. Returns the
// previous handler (empty when the desktop's was installed).
OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler);

// Hands an absolute URL to the handler (QDesktopServices: the URL is one
// argument of the desktop's opener, never shell text). A relative or
// invalid URL is refused (false).
bool OpenUrl(const QUrl &url);

// Whether handing the file to the desktop could run it as a program: a
// regular file with an execute bit, or whose type is a program, script,
// launcher (".desktop"), Java archive or Windows program.
bool IsLaunchable(const QString &path);

// Opens a local file or folder with the desktop's handler for its type. A
// launchable file is never handed over: its folder opens instead, so a link
// cannot start a program. False when nothing was handed over.
bool OpenLocalPath(const QString &path);

} // namespace ov::platform
