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

// One decorated entry of an index: its kind and key, and its decoration.
struct FolderIndexEntry
{
    int kind = 0;
    QString key; // decoded: the drive letter restored
    QString color;
    bool expanded = false;

    bool sameDecoration(const FolderIndexEntry &other) const
    {
        return color == other.color && expanded == other.expanded;
    }
};
// The records of an index with a known kind, in document order.
QList<FolderIndexEntry> FolderIndexEntries(const XmlDocument &document, const FolderIndexOptions &options);

// Two programs may work on one notes location, each writing the index at
// every save-all. An index entry carries no time, so "the newer entry" is
// decided against the last common version: the model keeps the decoration
// its tree had when the file was last read or written (its base). At a save,
// for every entry, the side that changed it since then wins: an entry this
// program changed (coloured, uncoloured, expanded) is written as the tree has
// it; an entry only the other program changed (or added, for a note or
// folder that exists) is taken from the file on disk; when both changed it,
// this program, writing later, wins. Without a readable file on disk, or
// without a base, the tree is written as it is.
XmlDocument MergeFolderIndex(const NoteTreeModel &model, const XmlDocument &onDisk, bool diskReadable,
    const FolderIndexOptions &options);

// Writes "_folder.cfg" into the folder the model's tree was filled from
// (three backup generations), merged with the file on disk as described
// above. Nothing is written when the file already holds exactly that
// content. Never written through a link. A model without a tree writes
// nothing, so an index is never replaced by an empty one before the tree was
// read. A failed write shows "Error: Could not save file: " and the path; the
// tree keeps its decoration for the next attempt.
bool SaveFolderIndex(const NoteTreeModel &model, const FolderIndexOptions &options);
// Applies "_folder.cfg" of the model's notes folder and takes the result as
// the model's base for merging. A missing or malformed file leaves the tree
// undecorated, without a message.
void LoadFolderIndex(NoteTreeModel &model, const FolderIndexOptions &options);

} // namespace ov
