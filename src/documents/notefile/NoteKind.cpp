/*
 * Answers every question about a note type from one constant table, looked up by entry type, by
 * file extension or by folder-index word. Each lookup scans the rows in table order and returns
 * the first match; a miss gives null, 0 or an empty string.
 */
#include "documents/notefile/NoteKind.h"

#include <QStringList>

namespace ov {

namespace {

// Row order is the order of NoteTypes and of the patterns NoteNamePatterns builds; the folder row
// has the only empty extension.
constexpr NoteType kNoteTypes[] = {
    { etFolder, nkNone, "", "folder", NoteIcon::Folder },
    { etText, nkText, ".rvf", "note", NoteIcon::Text },
    { etEncrypted, nkText, ".rvfenc", "encnote", NoteIcon::Encrypted },
    { etSpreadsheet, nkSpreadsheet, ".tbl", "sheet", NoteIcon::Spreadsheet },
    { etDiagram, nkDiagram, ".dgr", "graph", NoteIcon::Diagram },
};

} // namespace

std::span<const NoteType> NoteTypes()
{
    return kNoteTypes;
}

const NoteType *NoteTypeOf(int entryType)
{
    for (const NoteType &type : kNoteTypes) {
        if (type.entryType == entryType)
            return &type;
    }
    return nullptr;
}

int EntryTypeOfFile(const QString &fileName)
{
    for (const NoteType &type : kNoteTypes) {
        // The folder row is skipped because every name ends with the empty string and would
        // otherwise match it. "a.rvfenc" does not end with ".rvf", so the two text extensions
        // never collide.
        if (*type.extension && fileName.endsWith(QLatin1String(type.extension), Qt::CaseInsensitive))
            return type.entryType;
    }
    // 0 is outside the EntryType values, so it reliably means no note.
    return 0;
}

QString NoteExtension(int entryType)
{
    const NoteType *type = NoteTypeOf(entryType);
    return type ? QString::fromLatin1(type->extension) : QString();
}

NoteKind NoteKindOfEntryType(int entryType)
{
    const NoteType *type = NoteTypeOf(entryType);
    return type ? type->kind : nkNone;
}

QString FolderIndexWord(int entryType)
{
    const NoteType *type = NoteTypeOf(entryType);
    return type ? QString::fromLatin1(type->indexWord) : QString();
}

int EntryTypeOfIndexWord(const QString &word)
{
    for (const NoteType &type : kNoteTypes) {
        if (word.compare(QLatin1String(type.indexWord), Qt::CaseInsensitive) == 0)
            return type.entryType;
    }
    return 0;
}

QString NoteNamePatterns(const QList<int> &entryTypes)
{
    QStringList patterns;
    for (const NoteType &type : kNoteTypes) {
        // An empty list selects every row with an extension: "*.rvf *.rvfenc *.tbl *.dgr".
        if (*type.extension && (entryTypes.isEmpty() || entryTypes.contains(type.entryType)))
            patterns << QLatin1Char('*') + QLatin1String(type.extension);
    }
    return patterns.join(QLatin1Char(' '));
}

} // namespace ov
