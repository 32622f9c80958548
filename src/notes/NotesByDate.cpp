/*
 * Lists every note file below a notes location with its last-write time, filters that list by find
 * words and formats the time column. CollectNotesByDate walks the folder recursively, keeps the
 * files NoteByDateTypeOf accepts, derives a display name relative to the location and sorts newest
 * first. FilterNotesByDate applies MatchesNotesByDateFilter to each note. NotesByDateTimeText
 * formats a modification time against a given now.
 */
#include "notes/NotesByDate.h"

#include "documents/notefile/NoteKind.h"
#include "utilities/translation/Translation.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace ov {

namespace {

// The entry type of a note file (EntryTypeOfFile); 0 for every other file,
// among them the backup generations, the lock files, the folder index and a
// bare extension.
int NoteByDateTypeOf(const QString &fileName)
{
    const int type = EntryTypeOfFile(fileName);
    // A bare extension (".rvf") is no note name.
    return type != 0 && fileName.size() > NoteExtension(type).size() ? type : 0;
}

} // namespace

QList<NoteByDate> CollectNotesByDate(const QString &notesFolder)
{
    QList<NoteByDate> notes;
    const QDir root(notesFolder);
    // An empty folder string gives an empty list; QDir would otherwise take it as the current
    // directory.
    if (notesFolder.isEmpty() || !root.exists())
        return notes;
    // Only files are returned, hidden and system ones included; subfolders are entered only for
    // their files.
    QDirIterator it(
        root.absolutePath(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const int type = NoteByDateTypeOf(info.fileName());
        if (type == 0)
            continue;
        NoteByDate note;
        note.path = info.filePath();
        note.type = type;
        note.modified = info.lastModified();
        // For "Work/Plan.rvf" below the location the display name is "/Work/Plan" (backslashes on
        // Windows); for "Plan.rvf" in the root it is "Plan".
        const QString relative = root.relativeFilePath(info.filePath());
        // The last dot starts the extension, so dots earlier in the name stay.
        const qsizetype dot = relative.lastIndexOf(QLatin1Char('.'));
        const QString withoutExtension = relative.left(dot);
        note.displayName = QDir::toNativeSeparators(withoutExtension.contains(QLatin1Char('/'))
                ? QLatin1Char('/') + withoutExtension
                : withoutExtension);
        notes.append(note);
    }
    // Newest first; notes with equal times are ordered by display name, ignoring case.
    std::sort(notes.begin(), notes.end(), [](const NoteByDate &a, const NoteByDate &b) {
        if (a.modified != b.modified)
            return a.modified > b.modified;
        return a.displayName.compare(b.displayName, Qt::CaseInsensitive) < 0;
    });
    return notes;
}

bool MatchesNotesByDateFilter(const NoteByDate &note, const QString &findText)
{
    // The find text "  Work  plan " becomes the words "work" and "plan": "/Work/Plan" passes and
    // "/Work/Notes" does not. With no words, all_of is true.
    const QStringList words = findText.trimmed().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString name = note.displayName.toLower();
    return std::all_of(words.cbegin(), words.cend(), [&](const QString &w) { return name.contains(w); });
}

QList<NoteByDate> FilterNotesByDate(const QList<NoteByDate> &notes, const QString &findText)
{
    QList<NoteByDate> shown;
    for (const NoteByDate &n : notes) {
        if (MatchesNotesByDateFilter(n, findText))
            shown.append(n);
    }
    return shown;
}

QString NotesByDateTimeText(const QDateTime &modified, const QDateTime &now)
{
    // Both times are compared as local calendar dates, so today ends at local midnight.
    const QDateTime local = modified.toLocalTime();
    const QDate today = now.toLocalTime().date();
    const QString time = local.time().toString(QStringLiteral("hh:mm:ss"));
    if (local.date() == today)
        return GetText(2357) + QLatin1String(", ") + time;
    if (local.date() == today.addDays(-1))
        return GetText(2358) + QLatin1String(", ") + time;
    return QLocale().toString(local.date(), QStringLiteral("dd-MMM-yyyy")) + QLatin1String("   ") + time;
}

} // namespace ov
