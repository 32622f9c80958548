#pragma once

#include <QString>

namespace ov {

// Two steps of filling the note tree can be timed when the profiling switch
// of the location file is on; with it off, starting and stopping cost
// nothing and record nothing.
enum class ProfileTimer { LoadFolderIndex, FillNoteTree };

void SetProfilingEnabled(bool enabled);
bool ProfilingEnabled();

void ProfileStart(ProfileTimer timer);
// Adds the time since the matching start; a stop without a start is ignored.
void ProfileStop(ProfileTimer timer);

// "LoadFolderIndex", "FillNoteTree".
QString ProfileTimerName(ProfileTimer timer);
// Accumulated nanoseconds and number of completed start/stop pairs.
qint64 ProfileTotalNs(ProfileTimer timer);
int ProfileRuns(ProfileTimer timer);
// Forgets all timings (tests; a new measurement).
void ResetProfiling();

// The report: one line per timer, "name: milliseconds ms in runs runs".
QString ProfileReport();
// The program file's path with the extension ".prof.txt".
QString ProfileReportPath(const QString &programFilePath);
// Called at shutdown: writes the report as UTF-8 when profiling is on.
// Returns whether a report was written.
bool WriteProfileReport(const QString &programFilePath);

// Times the enclosing scope.
class ProfileScope
{
public:
    explicit ProfileScope(ProfileTimer timer)
        : m_timer(timer)
    {
        ProfileStart(timer);
    }
    ~ProfileScope() { ProfileStop(m_timer); }
    ProfileScope(const ProfileScope &) = delete;
    ProfileScope &operator=(const ProfileScope &) = delete;

private:
    ProfileTimer m_timer;
};

} // namespace ov
