#include "notes/TabGroups.h"

#include "core/Clock.h"
#include "core/FileOps.h"
#include "notes/TabFile.h"

#include <QDir>
#include <QFileInfo>

namespace ov {

bool MoveFileToTrash(const QString &path, const QString &trashFolder)
{
    if (!QFileInfo(path).isFile() || trashFolder.isEmpty() || !ForceFolder(trashFolder))
        return false;
    const QString target = UniqueFileName(QDir(trashFolder).filePath(QFileInfo(path).fileName()));
    if (!MoveFileReplacing(path, target) || QFileInfo::exists(path))
        return false;
    SetFileTimes(target, clock().now());
    return true;
}

GroupRenameResult RenameGroup(const QString &groupsFolder, const QString &oldName, const QString &newName)
{
    if (oldName.compare(newName, Qt::CaseInsensitive) == 0)
        return GroupRenameResult::Unchanged;
    const QString source = FindGroupFile(groupsFolder, oldName);
    if (source.isEmpty())
        return GroupRenameResult::Failed;
    if (!FindGroupFile(groupsFolder, newName).isEmpty())
        return GroupRenameResult::NameTaken;
    const QString target = GroupFilePath(groupsFolder, newName);
    if (!MoveFileReplacing(source, target))
        return GroupRenameResult::Failed;
    return GroupRenameResult::Renamed;
}

bool DeleteGroup(const QString &groupsFolder, const QString &name, const QString &trashFolder)
{
    const QString file = FindGroupFile(groupsFolder, name);
    if (file.isEmpty())
        return false;
    // The generations are those of the file as it is named on disk.
    for (const char *suffix : { "_bak", "_bak2", "_bak3" })
        DeleteFileQuiet(file + QLatin1String(suffix));
    return MoveFileToTrash(file, trashFolder);
}

} // namespace ov
