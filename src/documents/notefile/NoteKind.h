#pragma once

#include <QString>

namespace ov {

// The kind of an open note.
enum NoteKind { nkNone = 0, nkText = 1, nkSpreadsheet = 2, nkDiagram = 4 };

// Entry types of the folder index and the note tree.
enum EntryType { etFolder = 1, etText = 2, etEncrypted = 3, etSpreadsheet = 4, etDiagram = 6 };

// The entry type of a note file by its extension (case-blind); 0 when the
// file is no note.
int EntryTypeOfFile(const QString &fileName);
// The file extension of a note entry type (".rvf", ".rvfenc", ".tbl",
// ".dgr"); empty for folders and every other type.
QString NoteExtension(int entryType);
// The kind of note an entry type opens as (an encrypted note is text).
NoteKind NoteKindOfEntryType(int entryType);

} // namespace ov
