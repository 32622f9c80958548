#pragma once

#include <QString>

// The named tab groups in the groups folder: renaming and deleting their
// files. Group names are matched without regard to letter case, like the
// list shows them; the files are tab files (TabFile.h).

namespace ov {

enum class GroupRenameResult {
    Unchanged, // the names differ at most in letter case
    NameTaken, // another group has the new name
    Renamed,
    Failed, // the old group is gone or the file could not be moved
};
GroupRenameResult RenameGroup(const QString &groupsFolder, const QString &oldName, const QString &newName);

// Deletes the group's backup generations and moves its file into the trash
// folder. False when the group file is still there.
bool DeleteGroup(const QString &groupsFolder, const QString &name, const QString &trashFolder);

} // namespace ov
