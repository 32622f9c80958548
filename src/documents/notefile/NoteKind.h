#pragma once

#include <QList>
#include <QString>
#include <span>

namespace ov {

// The kind of an open note.
enum NoteKind { nkNone = 0, nkText = 1, nkSpreadsheet = 2, nkDiagram = 4 };

// Entry types of the folder index, the note tree and every list of notes.
enum EntryType { etFolder = 1, etText = 2, etEncrypted = 3, etSpreadsheet = 4, etDiagram = 6 };

// The picture an entry type shows wherever notes are listed (tree, tabs,
// lists of notes); the interface draws one image per id.
enum class NoteIcon { Folder, Text, Encrypted, Spreadsheet, Diagram };

// One row per entry type: everything the program knows about a type of
// note lives here, so the extension, the folder index's word and the icon
// cannot drift apart between the places that list notes.
struct NoteType
{
    EntryType entryType;
    NoteKind kind; // what the note opens as (an encrypted note is text)
    const char *extension; // with the dot; empty for folders
    const char *indexWord; // "type" of the folder index
    NoteIcon icon;
};

// Every entry type, folders first.
std::span<const NoteType> NoteTypes();
// The row of an entry type; null for any other number.
const NoteType *NoteTypeOf(int entryType);

// The entry type of a note file by its extension (case-blind); 0 when the
// file is no note.
int EntryTypeOfFile(const QString &fileName);
// The file extension of a note entry type (".rvf", ".rvfenc", ".tbl",
// ".dgr"); empty for folders and every other type.
QString NoteExtension(int entryType);
// The kind of note an entry type opens as (an encrypted note is text).
NoteKind NoteKindOfEntryType(int entryType);
// The folder index's word of an entry type ("folder", "note", "encnote",
// "sheet", "graph"); empty for anything else.
QString FolderIndexWord(int entryType);
// The entry type of a folder index word, compared case-blind; 0 when unknown.
int EntryTypeOfIndexWord(const QString &word);
// File dialog patterns of the given note types in table order ("*.rvf
// *.rvfenc"); every note type when none is given.
QString NoteNamePatterns(const QList<int> &entryTypes = {});

} // namespace ov
