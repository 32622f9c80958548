#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace ov {

// The once-a-day clean-up of the data folders. The clock timer asks at every
// tick (it runs at most once a day), closing always runs it. Time comes from
// ov::clock(), so tests advance a fake clock instead of waiting.
class DailyHousekeeping
{
public:
    struct Folders
    {
        QString trashFolder;
        QString tempFolder;
        QString configFolder; // holds the error log "velinpad.err"
        // The current notes location; with the config folder, the trees
        // where temporary files of saves cut short are removed.
        QString notesFolder {};
    };

    // `runStart` is the moment the program started; the first run without
    // force comes one whole day after it.
    explicit DailyHousekeeping(QDateTime runStart = {});

    // Old automatic backup archives belong to the backup subsystem, which
    // hands in its own clean-up.
    void setDeleteOldBackups(std::function<void()> deleteOldBackups)
    {
        m_deleteOldBackups = std::move(deleteOldBackups);
    }

    // Runs when `force` is set or at least one whole day passed since the run
    // start or the last run: remembers now; deletes files in the trash
    // folder older than 7 whole days and in the temp folder older than 2;
    // deletes old automatic backups; deletes the error log when it is older
    // than 7 days; removes the stale temporary files of saves that were cut
    // short in the config folder and the notes folder, subfolders included
    // (RemoveStaleTemporarySaveFiles). Returns whether it ran.
    bool run(bool force, const Folders &folders);

    QDateTime lastRun() const { return m_lastRun; }

    static constexpr int kTrashDays = 7;
    static constexpr int kTempDays = 2;
    static constexpr int kErrorLogDays = 7;

private:
    QDateTime m_lastRun;
    std::function<void()> m_deleteOldBackups;
};

// Deletes every file directly in the folder whose age in whole days is more
// than `days` (subfolders are left alone). Returns the number deleted.
int DeleteFilesOlderThan(const QString &folder, int days);

} // namespace ov
