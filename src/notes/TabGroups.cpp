/*
 * Renames and deletes group files. Each group's file is found case-blind through FindGroupFile
 * first, so the letter case on disk is the one used.
 */
#include "notes/TabGroups.h"

#include "core/FileOps.h"
#include "notes/NoteFileOps.h"
#include "notes/TabFile.h"

namespace ov {

GroupRenameResult RenameGroup(const QString &groupsFolder, const QString &oldName, const QString &newName)
{
    // A change of letter case alone is reported as Unchanged, and the file is not touched.
    if (oldName.compare(newName, Qt::CaseInsensitive) == 0)
        return GroupRenameResult::Unchanged;
    const QString source = FindGroupFile(groupsFolder, oldName);
    if (source.isEmpty())
        return GroupRenameResult::Failed;
    // Any other group whose name matches the new name case-blind blocks the rename.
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
    DeleteBackupGenerations(file);
    return MoveFileToTrash(file, trashFolder);
}

} // namespace ov
