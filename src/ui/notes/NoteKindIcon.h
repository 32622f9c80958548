#pragma once

#include "documents/notefile/NoteKind.h"
#include "notes/NoteTabRules.h"

#include <QIcon>

namespace ov {

// The one drawing of each note icon: the style's folder icon, and small
// drawn icons for the four note types, so the tree, the tabs and the lists of
// notes show the same pictures. Needs a QApplication; icons are made once and
// kept.
QIcon NoteIconImage(NoteIcon id);
// The icon of an entry type as the note type table names it; a null icon
// for any other type.
QIcon NoteKindIcon(int entryType);

// The picture of a tab icon: the note kinds show the same icons as the note
// tree. Needs a QApplication.
QIcon TabIconImage(TabIcon icon);

} // namespace ov
