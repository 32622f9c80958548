#pragma once

#include "notes/NoteTabRules.h"

#include <QIcon>

namespace ov {

// The icon of a note-tree entry type (etFolder, etText, etEncrypted,
// etSpreadsheet, etDiagram; see documents/NoteKind.h): the style's folder
// icon, and small drawn icons for the four note kinds, so the tree and the
// tabs show the same pictures. Any other type gives a null icon. Needs a
// QApplication; icons are made once and kept.
QIcon NoteKindIcon(int entryType);

// The picture of a tab icon: the note kinds show the same icons as the note
// tree. Needs a QApplication.
QIcon TabIconImage(TabIcon icon);

} // namespace ov
