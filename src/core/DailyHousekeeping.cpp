/*
 * Decides whether the daily clean-up is due and, when it is, clears old files from the trash and
 * temp folders, the error log and the temporary files of interrupted saves. The constructor seeds
 * the last-run time, so the first unforced run waits a full day, and each run restamps it.
 */
#include "core/DailyHousekeeping.h"

#include "core/Clock.h"
#include "core/FileOps.h"

#include <QDir>

namespace ov {

DailyHousekeeping::DailyHousekeeping(QDateTime runStart)
    : m_lastRun(runStart.isValid() ? runStart : clock().now())
{ }

bool DailyHousekeeping::run(bool force, const Folders &folders)
{
    const QDateTime now = clock().now();
    // A full day of 24 hours, not a change of date: starting at 23:59 does
    // not clean up one minute later.
    if (!force && m_lastRun.isValid() && m_lastRun.msecsTo(now) < qint64(24) * 3600 * 1000)
        return false;
    // The new time is recorded before any deletion, so the next unforced run counts its 24 hours
    // from this moment.
    m_lastRun = now;
    DeleteFilesOlderThan(folders.trashFolder, kTrashDays);
    DeleteFilesOlderThan(folders.tempFolder, kTempDays);
    if (m_deleteOldBackups)
        m_deleteOldBackups();
    if (!folders.configFolder.isEmpty())
        DeleteIfOlderThan(folders.configFolder + QStringLiteral("/velinpad.err"), kErrorLogDays);
    RemoveStaleTemporarySaveFiles(folders.configFolder, true);
    RemoveStaleTemporarySaveFiles(folders.notesFolder, true);
    return true;
}

int DeleteFilesOlderThan(const QString &folder, int days)
{
    // An empty folder setting deletes nothing, instead of letting QDir list the current directory.
    if (folder.isEmpty())
        return 0;
    int deleted = 0;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (DeleteIfOlderThan(folder + QLatin1Char('/') + name, days))
            ++deleted;
    }
    return deleted;
}

} // namespace ov
