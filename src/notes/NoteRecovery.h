#pragma once

#include <QString>
#include <QStringList>

// The recovery folder ("recovery" in the config folder) keeps the text of
// notes that could not be saved when the program ended (a full disk, a
// folder without write permission): one file per note, named after the note
// and the time, in the note's own format; an encrypted note's copy is
// encrypted with its key. The files written since the user was last told are
// listed in the folder's ".unreported" (one name a line), so the next start
// can say where they are.

namespace ov {

inline constexpr char kRecoveryFolderName[] = "recovery";

QString RecoveryFolder(const QString &configFolder);
// Adds written files (names or paths) to the list of those not yet reported.
void NoteRecoveryFilesWritten(const QString &folder, const QStringList &files);
// The paths of the listed files that are still there; empties the list.
QStringList TakeUnreportedRecoveryFiles(const QString &folder);
// The message of the next start: text 2836, the folder, text 2837 and one
// line per file name.
QString RecoveryMessage(const QString &folder, const QStringList &files);

} // namespace ov
