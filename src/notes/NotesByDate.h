#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace ov {

// One note of a location with its last-write time.
struct NoteByDate
{
    QString path; // the note file
    // What the list shows: the name without extension for a note in the
    // location's root; below a subfolder the path below the location,
    // starting with the separator, without extension ("/Work/Plan" on Linux,
    // the platform's native separator elsewhere).
    QString displayName;
    QDateTime modified;
    int type = 0; // entry type (etText, etEncrypted, ...)
};

// Every note of the location, in all its subfolders (hidden ones included;
// links to folders are not followed), newest first; notes with the same time
// by display name.
QList<NoteByDate> CollectNotesByDate(const QString &notesFolder);

// Whether a note passes the find text: every blank-separated word of the
// trimmed, lower-cased find text occurs in the lower-cased display name. An
// empty find text lets every note pass.
bool MatchesNotesByDateFilter(const NoteByDate &note, const QString &findText);
QList<NoteByDate> FilterNotesByDate(const QList<NoteByDate> &notes, const QString &findText);

// The time column: "Today, hh:mm:ss" and "Yesterday, hh:mm:ss" (texts 2357
// and 2358), otherwise "dd-MMM-yyyy   hh:mm:ss" with three blanks and the
// locale's short month name. `now` decides what today is.
QString NotesByDateTimeText(const QDateTime &modified, const QDateTime &now);

} // namespace ov
