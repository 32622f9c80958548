#pragma once

#include <QString>
#include <QStringList>

namespace ov::platform {

// A restarted instance is told which process to wait for with this
// argument, followed by the process id.
inline constexpr char kWaitForPidOption[] = "--wait-for-pid=";

// How this run was started: what a restart starts again.
struct StartCommand
{
    QString program;
    QStringList arguments; // without the program itself
    QString workingDirectory;
};

// Called first thing in main(), before anything else runs. When the
// arguments hold "--wait-for-pid=<pid>" (a restart), removes that argument
// from argc/argv and waits until the process has ended, so the new instance
// never meets the old one (single-instance check, files). Then remembers
// this run's command (program, remaining arguments, working directory) and
// installs the launcher that RestartProgram uses to start it again.
void PrepareRestart(int &argc, char **argv);

// The pieces of PrepareRestart.

// Removes every "--wait-for-pid=" argument; the process id of the last one,
// 0 when there is none or its value is not a positive number.
qint64 TakeWaitForPidArgument(QStringList &arguments);

// Whether a process with that id is running. A process that has ended but
// not yet been collected by its parent no longer runs; ids below 1 name no
// single process and give false.
bool ProcessExists(qint64 pid);

// Polls every pollMs until the process no longer exists, at most timeoutMs
// (by ov::clock()). True when it ended in time.
bool WaitForProcessEnd(qint64 pid, int timeoutMs = 30000, int pollMs = 50);

// This run's command as main() received it: the program file, argv[1..]
// and the current folder.
StartCommand CaptureStartCommand(int argc, char **argv);

// Starts the command again, detached, with "--wait-for-pid=<this process>"
// appended. The arguments go to the program as they are, never through a
// shell.
bool StartRestartedInstance(const StartCommand &command);

// Installs the launcher for RestartProgram that starts this command again.
void InstallRestartLauncher(const StartCommand &command);

} // namespace ov::platform
