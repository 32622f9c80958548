/*
 * Lets the program restart itself. PrepareRestart strips the wait-for-pid option from argc/argv
 * and waits for the named process to end. It then captures this run's program, arguments and
 * folder and installs a launcher through SetRestartLauncher. That launcher starts the same command
 * detached with this process id appended, so the new instance waits in its own PrepareRestart.
 * Liveness comes from kill(pid, 0) plus the state letter in /proc/<pid>/stat.
 */
#include "platform/Restart.h"

#include "core/Clock.h"
#include "core/ProgramRestart.h"
#include "core/RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/types.h>
#include <unistd.h>

namespace ov::platform {

namespace {

// The state letter of /proc/<pid>/stat: the field after the command name,
// which is in parentheses and may itself hold ") ".
char processState(qint64 pid)
{
    // A failed read gives 0, which ProcessExists counts as running.
    const RegularFile stat = RegularFile::openForReading(QStringLiteral("/proc/%1/stat").arg(pid));
    QByteArray line;
    if (!stat.isOpen() || !ReadAllFrom(stat.fd(), line))
        return 0;
    // "42 (a) b) S 1" has its last ')' at index 8, so index 10 gives 'S'.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return 0;
    return line.at(close + 2);
}

QString currentProgramFile(const char *argv0)
{
    // The file this process runs, whatever name it was started by.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    // Falls back to argv[0], made absolute, when /proc/self/exe cannot be read or no longer names
    // a regular file.
    if (!self.isEmpty() && QFileInfo(self).isFile())
        return self;
    return argv0 ? QFileInfo(QFile::decodeName(argv0)).absoluteFilePath() : QString();
}

} // namespace

qint64 TakeWaitForPidArgument(QStringList &arguments)
{
    const QString option = QLatin1String(kWaitForPidOption);
    qint64 pid = 0;
    for (qsizetype i = 0; i < arguments.size();) {
        if (!arguments.at(i).startsWith(option)) {
            ++i;
            continue;
        }
        bool ok = false;
        // "--wait-for-pid=123" gives 123, while "--wait-for-pid=x" or "-5" gives 0. i is not
        // advanced after a removal, and a later match overrides an earlier one.
        const qint64 value = QStringView(arguments.at(i)).sliced(option.size()).toLongLong(&ok);
        pid = ok && value > 0 ? value : 0;
        arguments.removeAt(i);
    }
    return pid;
}

bool ProcessExists(qint64 pid)
{
    // Rejects ids that do not fit pid_t, where the cast would name a different process.
    if (pid <= 0 || pid != static_cast<pid_t>(pid))
        return false;
    // EPERM means the process exists but may not be signalled, so it still counts.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return false;
    // A zombie has ended; only its exit status waits for the parent.
    const char state = processState(pid);
    return state != 'Z' && state != 'X';
}

bool WaitForProcessEnd(qint64 pid, int timeoutMs, int pollMs)
{
    // Both the deadline and the sleep go through ov::clock().
    const QDateTime deadline = clock().now().addMSecs(timeoutMs);
    while (ProcessExists(pid)) {
        if (clock().now() >= deadline)
            return false;
        clock().sleepMs(pollMs);
    }
    return true;
}

StartCommand CaptureStartCommand(int argc, char **argv)
{
    StartCommand command;
    command.program = currentProgramFile(argc > 0 ? argv[0] : nullptr);
    for (int i = 1; i < argc; ++i)
        command.arguments.append(QFile::decodeName(argv[i]));
    command.workingDirectory = QDir::currentPath();
    return command;
}

bool StartRestartedInstance(const StartCommand &command)
{
    if (command.program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments
        + QStringList {
            QLatin1String(kWaitForPidOption) + QString::number(static_cast<qint64>(::getpid())) });
    process.setWorkingDirectory(command.workingDirectory);
    return process.startDetached();
}

void InstallRestartLauncher(const StartCommand &command)
{
    // The command is captured by value, so the launcher keeps its own copy.
    SetRestartLauncher([command] { return StartRestartedInstance(command); });
}

void PrepareRestart(int &argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    const qint64 pid = TakeWaitForPidArgument(arguments);

    // Only a shrunken list means the option was present and argv needs rewriting.
    if (arguments.size() != argc - 1) {
        // Drop the option from argv as well, keeping the order of the rest.
        const QByteArray option(kWaitForPidOption);
        int kept = 1;
        for (int i = 1; i < argc; ++i) {
            // Uses the same prefix test as TakeWaitForPidArgument on the raw bytes.
            if (std::strncmp(argv[i], option.constData(), static_cast<size_t>(option.size())) != 0)
                argv[kept++] = argv[i];
        }
        // argv stays null-terminated, as main() received it.
        argv[kept] = nullptr;
        argc = kept;
    }
    // Our own id is never waited for, since this process cannot end first. The result is ignored:
    // after the 30 s default time-out, start-up goes on.
    if (pid > 0 && pid != static_cast<qint64>(::getpid()))
        WaitForProcessEnd(pid);

    // Captured after the option was removed, so a restart never passes on an old pid.
    InstallRestartLauncher(CaptureStartCommand(argc, argv));
}

} // namespace ov::platform
