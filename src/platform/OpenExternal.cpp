/*
 * Routes every "open" through one replaceable handler and keeps launchable files away from the
 * desktop. SetOpenUrlHandler swaps the stored handler, and OpenUrl calls it before falling back to
 * QDesktopServices. OpenLocalPath asks IsLaunchable, which checks the execute bit, the ".desktop"
 * suffix and the MIME type (by extension and by content) against a list of program types. When the
 * file is launchable, its folder is opened instead.
 */
#include "platform/OpenExternal.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>
#include <array>

namespace ov::platform {

namespace {

OpenUrlHandler &installedHandler()
{
    // Constructed empty on first call; while empty, OpenUrl falls back to QDesktopServices.
    static OpenUrlHandler handler;
    return handler;
}

// Types whose desktop handler runs the file rather than showing it.
constexpr std::array<const char *, 16> kProgramTypes {
    "application/x-executable",
    "application/x-sharedlib",
    "application/x-pie-executable",
    "application/x-shellscript",
    "application/x-desktop",
    "application/x-java-archive",
    "application/x-ms-dos-executable",
    "application/x-msdownload",
    "application/x-msi",
    "application/vnd.microsoft.portable-executable",
    "application/vnd.appimage",
    "application/x-iso9660-appimage",
    "application/x-perl",
    "text/x-python",
    "text/x-python3",
    "application/x-ms-shortcut",
};

bool isProgramType(const QMimeType &type)
{
    for (const char *name : kProgramTypes) {
        // inherits also matches subtypes of a listed type, not only the exact name.
        if (type.inherits(QLatin1String(name)))
            return true;
    }
    return false;
}

} // namespace

OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler)
{
    OpenUrlHandler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
    return previous;
}

bool OpenUrl(const QUrl &url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const OpenUrlHandler &handler = installedHandler();
    return handler ? handler(url) : QDesktopServices::openUrl(url);
}

bool IsLaunchable(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    if (info.isExecutable() || info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return true;
    const QMimeDatabase types;
    // Both lookups count: a renamed script still matches by content, and unrecognised content
    // still matches by extension.
    return isProgramType(types.mimeTypeForFile(info, QMimeDatabase::MatchExtension))
        || isProgramType(types.mimeTypeForFile(info, QMimeDatabase::MatchContent));
}

bool OpenLocalPath(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // For example, a launchable /a/b/run.sh opens the folder /a/b.
    const QString target = IsLaunchable(path) ? info.absolutePath() : info.absoluteFilePath();
    return OpenUrl(QUrl::fromLocalFile(target));
}

} // namespace ov::platform
