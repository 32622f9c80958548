#pragma once

#include <QString>

class QCollator;

namespace ov {

// The record of one note-tree entry: a folder (kind etFolder) or a note file
// (etText, etEncrypted, etSpreadsheet, etDiagram; see documents/NoteKind.h).
struct RNoteData
{
    QString name; // a folder's name, or a note's file name without extension
    int kind = 0;
    QString color; // caption colour as RRGGBB; empty paints the default

    bool isFolder() const;
};

// The tree's order: folders before notes; within each group by name,
// case-blind in the user's locale. `collator` must be one made by
// MakeNoteTreeCollator (building one per comparison is slow).
bool NoteEntryLess(const RNoteData &a, const RNoteData &b, const QCollator &collator);
QCollator MakeNoteTreeCollator();

} // namespace ov
