#pragma once

// What a note tab shows and asks about its file, kept apart from the
// widgets so it can be tested on its own.

#include <QString>
#include <functional>

namespace ov {

// The lock file that guards an open note against a second writer.
QString NoteLockFileName(const QString &notePath);

// The question asked when another process holds a note's lock: the path
// (long paths shortened to "..." and their last 95 characters), a blank
// line, texts 2346 and 2347 on two lines.
QString LockedNoteQuestion(const QString &notePath);

// A tab caption: the file name up to its last ".".
QString NoteCaption(const QString &notePath);

// The two-line tool tip of a note tab: text 2472 and the caption, text 2534
// and the folder. Under the current note location the folder is given from
// the location's own folder name down; it always ends with a separator.
QString TabHint(const QString &caption, const QString &notePath, const QString &notesFolder);

// For list printing: a blank text becomes "&nbsp;"; "<", ">" and CR LF are
// escaped (in that order). Ampersands are left as they are.
QString HtmlEscape(const QString &text);

// Runs a save up to four times, pausing 250, 500 and 500 ms (on the
// replaceable clock) between attempts; true as soon as one succeeds.
bool SaveWithRetries(const std::function<bool()> &attempt);

} // namespace ov
