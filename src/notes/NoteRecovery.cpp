/*
 * Records the recovery copies written at exit in the folder's ".unreported" list and hands them
 * back at the next start. NoteRecoveryFilesWritten merges new file names into the list,
 * TakeUnreportedRecoveryFiles reads and deletes it, and RecoveryMessage builds the text from what
 * it returned.
 */
#include "notes/NoteRecovery.h"

#include "core/FileOps.h"
#include "utilities/translation/Translation.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace ov {

namespace {

QString listPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral(".unreported"));
}

} // namespace

QString RecoveryFolder(const QString &configFolder)
{
    return QDir(configFolder).filePath(QLatin1String(kRecoveryFolderName));
}

void NoteRecoveryFilesWritten(const QString &folder, const QStringList &files)
{
    if (files.isEmpty())
        return;
    QStringList names;
    LoadTextLines(listPath(folder), names);
    // Each entry is cut to its file name, so a path and a bare name of the same file merge into
    // one line.
    for (const QString &file : files)
        names << QFileInfo(file).fileName();
    names.removeAll(QString());
    names.removeDuplicates();
    SaveTextFile(listPath(folder), names.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QStringList TakeUnreportedRecoveryFiles(const QString &folder)
{
    QStringList names;
    if (!QFileInfo(listPath(folder)).isFile() || !LoadTextLines(listPath(folder), names))
        return {};
    // The list goes before the names are checked, so a second call returns nothing until new files
    // are listed.
    DeleteFileQuiet(listPath(folder));
    QStringList paths;
    for (const QString &name : std::as_const(names)) {
        // Only plain names: the list cannot point the message elsewhere.
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('/')) || trimmed == QLatin1String("..")
            || trimmed == QLatin1String("."))
            continue;
        const QString path = QDir(folder).filePath(trimmed);
        // Files deleted since they were listed are left out, and a name listed twice gives one
        // path.
        if (QFileInfo(path).isFile() && !paths.contains(path))
            paths << path;
    }
    return paths;
}

QString RecoveryMessage(const QString &folder, const QStringList &files)
{
    QString text = GetText(2836) + QLatin1Char('\n') + QDir::toNativeSeparators(folder) + QStringLiteral("\n\n")
        + GetText(2837);
    for (const QString &file : files)
        text += QLatin1Char('\n') + QFileInfo(file).fileName();
    return text;
}

} // namespace ov
