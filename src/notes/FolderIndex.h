#pragma once

#include "core/XmlDocument.h"

#include <QModelIndex>
#include <QString>

namespace ov {

class NoteTreeModel;

// The folder index "_folder.cfg" in the root of a note location keeps what
// the disk cannot: caption colours and, when the user wants it, which
// folders were expanded. Only decorated entries are listed.

inline constexpr char kFolderIndexFileName[] = "_folder.cfg";

struct FolderIndexOptions
{
    // The running program's file: a key on its drive is stored with "$"
    // for the drive letter.
    QString programFilePath;
    // "RememberExpandedStatus": expanded folders are written and applied.
    bool rememberExpandedStatus = false;
};

// The program's own file and the setting of the process-wide record.
FolderIndexOptions FolderIndexOptionsFromSettings();

// The key of an entry: its folder path (see FolderPathOf) followed by its
// name, so a folder's name appears twice and a note and a folder of the same
// name get different keys.
QString FolderIndexKey(const NoteTreeModel &model, const QModelIndex &entry);

// The document for the model's tree: every decorated entry below the root,
// depth first.
XmlDocument BuildFolderIndex(const NoteTreeModel &model, const FolderIndexOptions &options);
// Applies a parsed index to the tree: colours, and expanded folders when
// remembered. Entries of the index that match nothing are ignored.
void ApplyFolderIndex(NoteTreeModel &model, const XmlDocument &document, const FolderIndexOptions &options);

// Writes "_folder.cfg" into the folder the model's tree was filled from
// (three backup generations). A model without a tree writes nothing, so an
// index is never replaced by an empty one before the tree was read. A failed
// write shows "Error: Could not save file: " and the path; the tree keeps its
// decoration for the next attempt.
bool SaveFolderIndex(const NoteTreeModel &model, const FolderIndexOptions &options);
// Applies "_folder.cfg" of the model's notes folder. A missing or malformed
// file leaves the tree undecorated, without a message.
void LoadFolderIndex(NoteTreeModel &model, const FolderIndexOptions &options);

} // namespace ov
