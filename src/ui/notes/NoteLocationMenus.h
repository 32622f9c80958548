#pragma once

#include "notes/NoteLocations.h"

#include <QMetaObject>
#include <functional>
#include <optional>

class QAction;
class QMenu;

namespace ov {

// The note-locations menus: the main menu's `mnuNotesLocations` and the
// File toolbar's drop-down of `pbNoteLocation`. Each is filled every time
// it opens, from "velinpad.paths" as it is then.

// Receives the chosen location's 1-based position among the non-blank
// lines of the file (what SwitchToLocation takes).
using NoteLocationChosen = std::function<void(int index)>;

// The property that marks an entry of a location and holds its position.
inline constexpr char kNoteLocationIndexProperty[] = "ovNoteLocationIndex";

// Fills the menu: the fixed entry `defaultEntry` (`mnuDefaultNoteFolder`,
// shared with `pbDefaultNoteFolder`) is checked by the model; every entry
// below the last separator (the one after the fixed entries; added when the
// menu has none) is removed, and one checkable entry per location is
// appended in file order, triggering `onChosen` with its position. A
// location's name shows literally ("&" is no accelerator).
void FillNoteLocationMenu(QMenu *menu, QAction *defaultEntry, const NoteLocationMenuModel &model,
    const NoteLocationChosen &onChosen);
// The same, reading the file.
void FillNoteLocationMenu(QMenu *menu, QAction *defaultEntry, const NoteLocationsSource &source,
    const QString &currentFolder, const QString &defaultFolder, const NoteLocationChosen &onChosen);

// The folders the menus compare with, asked for each time a menu opens.
struct NoteLocationFolders
{
    QString current; // the current notes folder
    QString defaultFolder; // the default notes folder of the run
};

// Fills the menu each time it is about to show. Without a source the
// config folder's "velinpad.paths" of the process-wide settings and the
// running program's path are used at that moment.
QMetaObject::Connection FillNoteLocationMenuOnOpen(QMenu *menu, QAction *defaultEntry,
    std::function<NoteLocationFolders()> folders, NoteLocationChosen onChosen,
    std::optional<NoteLocationsSource> source = std::nullopt);

} // namespace ov
