#pragma once

#include "notes/FolderIndex.h"

#include <QModelIndex>
#include <QString>
#include <functional>

namespace ov {

class NoteTreeModel;

// --- paths of entries ---------------------------------------------------------
// Paths use "/" between components on every platform we build for; the notes
// folder comes from the settings without a trailing separator.

// The folder of an entry with a trailing "/": for a folder entry the folder
// itself, for a note the folder holding its file. The root entry, and an
// invalid index, give the notes folder.
QString FolderPathOf(const NoteTreeModel &model, const QModelIndex &entry);
// A note entry's file: folder path + name + the kind's extension. For a
// folder entry, the folder itself without the trailing "/".
QString FilePathOf(const NoteTreeModel &model, const QModelIndex &entry);
// Where new notes and folders go: the selected entry, or the root when
// nothing is selected; the parent when that is a note.
QModelIndex TargetFolderEntry(const NoteTreeModel &model, const QModelIndex &selected);
// Appends an entry below `parent`; the order places it. Invalid when
// `parent` is no folder entry.
QModelIndex AddEntry(NoteTreeModel &model, const QModelIndex &parent, const QString &name, int kind);

// Among the root's direct children only, in tree order, the first note whose
// file exists; invalid when there is none. Selecting it is the view's part.
QModelIndex FirstExistingNote(const NoteTreeModel &model);

// When the selected entry is a note, hands its file to `openNote` (the main
// window's note-opening command) with the new-tab wish and returns what it
// returned. A folder, the root or no selection does nothing (false).
bool OpenSelectedNote(const NoteTreeModel &model, const QModelIndex &selected, bool newTab,
    const std::function<bool(const QString &path, bool newTab)> &openNote);

// --- filling ------------------------------------------------------------------------

inline constexpr char kConversionErrorMessage[] = "Error converting notes, please restart Ostravelina";

struct NoteTreeFillOptions
{
    QString rootCaption; // interface text 2173
    FolderIndexOptions index;
    // How a converted legacy file is removed and how an encrypted ".rtf" is
    // given its new name. The file layer's operations unless a test needs a
    // failure that the file system cannot be made to produce.
    std::function<bool(const QString &path)> deleteFile;
    std::function<bool(const QString &source, const QString &target)> moveFile;
};

struct NoteTreeFillResult
{
    bool conversionHappened = false;
    bool conversionFailed = false;
};

// Rebuilds the whole tree from `notesFolder` (without trailing separator):
// a root entry captioned `rootCaption`, then every subfolder and note file,
// hidden ones included. Legacy ".txt" and ".rtf" files are converted into
// ".rvf" notes (an encrypted ".rtf" is renamed to ".rvfenc"); after a
// conversion the folder is listed once more so the new names show, and a
// conversion that could not remove its source shows
// kConversionErrorMessage first. Temporary files of saves that were cut
// short (see RemoveStaleTemporarySaveFiles) are removed on the way, inside
// the notes location only. The tree is built away from the model and
// handed over in one reset; then the root is expanded and the folder index
// is applied. Refilling the same notes folder keeps the colours (and, when
// expanded states are remembered, the expanded folders) set since the
// folder index was last saved.
NoteTreeFillResult FillNoteTree(
    NoteTreeModel &model, const QString &notesFolder, const NoteTreeFillOptions &options);

} // namespace ov
