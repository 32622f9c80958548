#include "core/ProgramRestart.h"

#include "core/FatalExit.h"

#include <QMutex>
#include <cstdio>

namespace ov {

namespace {

QMutex &launcherMutex()
{
    static QMutex mutex;
    return mutex;
}

RestartLauncher &installedLauncher()
{
    static RestartLauncher launcher;
    return launcher;
}

} // namespace

RestartLauncher SetRestartLauncher(RestartLauncher launcher)
{
    const QMutexLocker locker(&launcherMutex());
    RestartLauncher previous = std::move(installedLauncher());
    installedLauncher() = std::move(launcher);
    return previous;
}

bool LaunchNewInstance()
{
    RestartLauncher launcher;
    {
        const QMutexLocker locker(&launcherMutex());
        launcher = installedLauncher();
    }
    return launcher && launcher();
}

bool RestartProgram(int exitCode)
{
    const bool started = LaunchNewInstance();
    if (!started) {
        // Nothing else can be done here: the process still ends, so that
        // nothing it holds is saved, and the user starts the program again.
        std::fputs("Ostravelina could not start itself again; please start it by hand.\n", stderr);
    }
    FatalExit(exitCode);
    return started;
}

} // namespace ov
