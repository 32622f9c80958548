/*
 * Defines the folder test and the note tree's order: folders come first, then names compare
 * case-blind through one shared collator.
 */
#include "notes/RNoteData.h"

#include "documents/notefile/NoteKind.h"

#include <QCollator>

namespace ov {

bool RNoteData::isFolder() const
{
    return kind == etFolder;
}

QCollator MakeNoteTreeCollator()
{
    QCollator collator; // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode is off, so "note10" sorts before "note9".
    collator.setNumericMode(false);
    return collator;
}

bool NoteEntryLess(const RNoteData &a, const RNoteData &b, const QCollator &collator)
{
    if (a.isFolder() != b.isFolder())
        return a.isFolder();
    return collator.compare(a.name, b.name) < 0;
}

} // namespace ov
