/*
 * Accumulates elapsed time for each ProfileTimer in a global table guarded by a mutex, and writes
 * a text report next to the program file. Start and stop do nothing unless the atomic switch is
 * on. A stop adds the time since the last start, counts one run and invalidates the timer, so an
 * unmatched stop is ignored. Reading totals, counts and resetting work with the switch off.
 */
#include "core/Profiling.h"

#include "core/FileOps.h"
#include "core/Settings.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <array>
#include <atomic>

namespace ov {

namespace {

struct TimerState
{
    QElapsedTimer running;
    qint64 totalNs = 0;
    int runs = 0;
};

// Must equal the number of ProfileTimer values, since stateOf indexes the table by the enum value.
constexpr int kTimerCount = 2;

std::atomic<bool> g_enabled { false };
QMutex g_mutex;
std::array<TimerState, kTimerCount> g_timers;

TimerState &stateOf(ProfileTimer timer)
{
    return g_timers[static_cast<size_t>(timer)];
}

} // namespace

void SetProfilingEnabled(bool enabled)
{
    g_enabled = enabled;
}

bool ProfilingEnabled()
{
    return g_enabled;
}

void ProfileStart(ProfileTimer timer)
{
    if (!g_enabled)
        return;
    QMutexLocker locker(&g_mutex);
    // A second start before a stop restarts the timer, dropping the earlier interval.
    stateOf(timer).running.start();
}

void ProfileStop(ProfileTimer timer)
{
    if (!g_enabled)
        return;
    QMutexLocker locker(&g_mutex);
    TimerState &s = stateOf(timer);
    if (!s.running.isValid())
        return;
    s.totalNs += s.running.nsecsElapsed();
    ++s.runs;
    s.running.invalidate();
}

QString ProfileTimerName(ProfileTimer timer)
{
    switch (timer) {
    case ProfileTimer::LoadFolderIndex:
        return QStringLiteral("LoadFolderIndex");
    case ProfileTimer::FillNoteTree:
        return QStringLiteral("FillNoteTree");
    }
    return QString();
}

qint64 ProfileTotalNs(ProfileTimer timer)
{
    QMutexLocker locker(&g_mutex);
    return stateOf(timer).totalNs;
}

int ProfileRuns(ProfileTimer timer)
{
    QMutexLocker locker(&g_mutex);
    return stateOf(timer).runs;
}

void ResetProfiling()
{
    QMutexLocker locker(&g_mutex);
    g_timers = {};
}

QString ProfileReport()
{
    QString report;
    for (ProfileTimer timer : { ProfileTimer::LoadFolderIndex, ProfileTimer::FillNoteTree }) {
        // 1,500,000 ns over 2 runs gives "LoadFolderIndex: 1.500 ms in 2 runs" followed by CR LF.
        const double ms = static_cast<double>(ProfileTotalNs(timer)) / 1e6;
        report += QStringLiteral("%1: %2 ms in %3 runs\r\n")
                      .arg(ProfileTimerName(timer))
                      .arg(ms, 0, 'f', 3)
                      .arg(ProfileRuns(timer));
    }
    return report;
}

QString ProfileReportPath(const QString &programFilePath)
{
    return ChangeFileExt(programFilePath, QStringLiteral(".prof.txt"));
}

bool WriteProfileReport(const QString &programFilePath)
{
    // With the switch off nothing is written, even when timings were recorded earlier.
    if (!g_enabled)
        return false;
    return SaveTextFile(ProfileReportPath(programFilePath), ProfileReport());
}

} // namespace ov
