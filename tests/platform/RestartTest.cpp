/*
 * Tests the restart end to end by running this test binary as both the old and the new instance,
 * and unit tests TakeWaitForPidArgument, ProcessExists, WaitForProcessEnd, PrepareRestart and
 * CaptureStartCommand. The end-to-end test starts the binary with the record folder variable set;
 * that copy calls RestartProgram, and the restarted copy, recognised by kWaitForPidOption, writes
 * what it saw into files the parent reads. The files form a handshake: new-waiting lets the old
 * instance end, and old-ended marks that it did, so the record can show the new instance went on
 * only after the old one was gone.
 */
#include "support/TestFiles.h"
#include "platform/Restart.h"

#include "core/FatalExit.h"
#include "core/ProgramRestart.h"
#include "support/FakeClock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ov::platform;
using ov::test::FakeClock;

using ov::test::readAll;
using ov::test::writeAll;

namespace {

// The test binary plays both the old and the restarted instance: started
// with this variable it runs only RestartChild.run, which records what it
// saw in the folder the variable names.
constexpr char kRecordDirKey[] = "OV_RESTART_TEST_DIR";

// QSaveFile writes to a temporary file and renames it on commit, so a reader polling for the file
// never sees it half written.
void writeAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(bytes);
        f.commit();
    }
}

// This process's argv as the system holds it, before the test framework
// took its own options out.
QList<QByteArray> ownCommandLine()
{
    // cmdline ends in a NUL, which split turns into a final empty entry that is removed next.
    QList<QByteArray> args = readAll(QStringLiteral("/proc/self/cmdline")).split('\0');
    if (!args.isEmpty() && args.last().isEmpty())
        args.removeLast();
    return args;
}

// Whether the process is gone, read straight from /proc: no entry, or an
// entry of a process that has ended and waits only to be collected.
bool goneByProc(qint64 pid)
{
    const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.isEmpty())
        return true;
    // The command name in parentheses may itself contain ')' or spaces, so the state letter is
    // taken after the last ')': "42 (a) b) Z ..." gives 'Z'.
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 && close + 2 < stat.size() && (stat.at(close + 2) == 'Z' || stat.at(close + 2) == 'X');
}

// A child process that has ended and been collected: its id names nothing.
qint64 endedChildPid()
{
    // After waitpid the id is free, so it names no process unless the system has already given it
    // out again.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

// Each part ends with a newline, so an empty argument still shows as an empty line.
QByteArray joined(const QList<QByteArray> &parts)
{
    QByteArray out;
    for (const QByteArray &p : parts)
        out += p + '\n';
    return out;
}

void runAsOldInstance(const QString &dir, QList<QByteArray> cmdline)
{
    // The pid lets the new instance check that this process has ended; the arguments, without
    // argv[0], are compared with those the test started.
    writeAtomically(dir + QStringLiteral("/old.pid"), QByteArray::number(::getpid()));
    writeAtomically(dir + QStringLiteral("/old.args"), joined(cmdline.mid(1)));

    std::vector<char *> argv;
    for (QByteArray &a : cmdline)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(cmdline.size());
    // Called as at a normal start, so the restart launcher it installs is in place for
    // RestartProgram.
    PrepareRestart(argc, argv.data());

    // The end of this process: it holds on until the new instance is
    // waiting for it (and a little longer, so that a new instance that did
    // not wait would be caught), marks its end and goes.
    ov::SetFatalExitHandler([dir](int code) {
        // Bounded, so a new instance that never starts cannot keep this process alive for good.
        QDeadlineTimer deadline(30000);
        while (!QFile::exists(dir + QStringLiteral("/new-waiting")) && !deadline.hasExpired())
            QThread::msleep(10);
        QThread::msleep(300);
        writeAtomically(dir + QStringLiteral("/old-ended"), "ended");
        // quick_exit skips static destructors, so buffered output is flushed by hand first.
        std::fflush(nullptr);
        std::quick_exit(code);
    });
    // The restart ends this process through the handler above, so reaching the next line is a
    // failure.
    ov::RestartProgram(0);
    ADD_FAILURE() << "the restart returned";
}

void runAsNewInstance(const QString &dir, QList<QByteArray> cmdline)
{
    // Written before PrepareRestart, so the old instance, which waits for this file, can end while
    // PrepareRestart waits for it.
    writeAtomically(dir + QStringLiteral("/new-waiting"), "waiting");
    const qint64 oldPid = readAll(dir + QStringLiteral("/old.pid")).toLongLong();

    std::vector<char *> argv;
    for (QByteArray &a : cmdline)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(cmdline.size());
    // With the wait option in argv, this is where the wait for the old pid happens and where the
    // option is removed.
    PrepareRestart(argc, argv.data());

    // What the normal start sees once PrepareRestart has returned.
    QList<QByteArray> after;
    for (int i = 1; i < argc; ++i)
        after.append(argv[static_cast<size_t>(i)]);
    QByteArray record;
    record
        += "oldEndedSeen=" + QByteArray(QFile::exists(dir + QStringLiteral("/old-ended")) ? "1" : "0") + '\n';
    record += "oldGone=" + QByteArray(goneByProc(oldPid) ? "1" : "0") + '\n';
    // argv[argc] must still be null after the option was taken out.
    record += "argvTerminated=" + QByteArray(argv[static_cast<size_t>(argc)] == nullptr ? "1" : "0") + '\n';
    record += "cwd=" + QDir::currentPath().toUtf8() + '\n';
    record += "program=" + QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().toUtf8() + '\n';
    writeAtomically(dir + QStringLiteral("/new.full"), joined(cmdline.mid(1)));
    writeAtomically(dir + QStringLiteral("/new.after"), joined(after));
    writeAtomically(dir + QStringLiteral("/new.record"), record);
    // Replaces the launcher that PrepareRestart installed with an empty one.
    ov::SetRestartLauncher({});
}

} // namespace

TEST(RestartChild, run)
{
    const QString dir = qEnvironmentVariable(kRecordDirKey);
    if (dir.isEmpty())
        GTEST_SKIP() << "only runs as a child process of the restart test";
    const QList<QByteArray> cmdline = ownCommandLine();
    bool restarted = false;
    for (const QByteArray &a : cmdline)
        restarted = restarted || a.startsWith(kWaitForPidOption);
    if (restarted)
        runAsNewInstance(dir, cmdline);
    else
        runAsOldInstance(dir, cmdline);
}

TEST(Restart, newInstanceStartsAfterTheOldEndedWithTheSameCommandLineAndFolder)
{
    QTemporaryDir records;
    QTemporaryDir work;
    ASSERT_TRUE(records.isValid() && work.isValid());
    const QString program = QCoreApplication::applicationFilePath();
    // Spaces, quotes, non-ASCII text, an empty string and a slash option check that the command
    // line survives byte for byte; the gtest filter makes both instances run only
    // RestartChild.run.
    const QStringList arguments { QStringLiteral("--gtest_filter=RestartChild.*"),
        QStringLiteral("marker with spaces"), QStringLiteral("--note=\"ü €\""), QString(),
        QStringLiteral("/minimize") };

    QProcess old;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kRecordDirKey), records.path());
    old.setProcessEnvironment(env);
    old.setProcessChannelMode(QProcess::ForwardedChannels);
    old.setWorkingDirectory(work.path());
    old.start(program, arguments);
    ASSERT_TRUE(old.waitForStarted(10000));
    const qint64 oldPid = old.processId();
    // The old instance ends with code 0 through quick_exit, after the new one has said it is
    // waiting.
    ASSERT_TRUE(old.waitForFinished(60000));
    EXPECT_EQ(old.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(old.exitCode(), 0);

    // The new instance is detached; it leaves its record when it has run.
    const QString recordFile = records.filePath(QStringLiteral("new.record"));
    // The new instance is not a child of QProcess, so it can only be observed through its record
    // file.
    QDeadlineTimer deadline(60000);
    while (!QFile::exists(recordFile) && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(recordFile)) << "the new instance did not run";

    EXPECT_EQ(readAll(records.filePath(QStringLiteral("old.pid"))).toLongLong(), oldPid);
    const QByteArray record = readAll(recordFile);
    EXPECT_TRUE(record.contains("oldEndedSeen=1\n")) << record.constData();
    EXPECT_TRUE(record.contains("oldGone=1\n")) << record.constData();
    EXPECT_TRUE(record.contains("argvTerminated=1\n")) << record.constData();
    EXPECT_TRUE(record.contains("cwd=" + QDir(work.path()).canonicalPath().toUtf8() + '\n'))
        << record.constData();
    EXPECT_TRUE(record.contains("program=" + QFileInfo(program).canonicalFilePath().toUtf8() + '\n'))
        << record.constData();

    QByteArray expectedArgs;
    for (const QString &a : arguments)
        expectedArgs += a.toUtf8() + '\n';
    EXPECT_EQ(readAll(records.filePath(QStringLiteral("old.args"))), expectedArgs);
    EXPECT_EQ(readAll(records.filePath(QStringLiteral("new.after"))), expectedArgs);
    // The new instance got the same arguments plus the wait option carrying the old pid, appended
    // last; new.after shows that PrepareRestart removed it again.
    EXPECT_EQ(readAll(records.filePath(QStringLiteral("new.full"))),
        expectedArgs + kWaitForPidOption + QByteArray::number(oldPid) + '\n');
}

struct PidArgCase
{
    const char *name;
    QStringList in;
    qint64 pid;
    QStringList out;
};

class WaitForPidArgument : public ::testing::TestWithParam<PidArgCase>
{
};

TEST_P(WaitForPidArgument, isTakenOutAndReadSafely)
{
    QStringList args = GetParam().in;
    EXPECT_EQ(TakeWaitForPidArgument(args), GetParam().pid);
    EXPECT_EQ(args, GetParam().out);
}

// Each case names its test. A malformed value still removes the option but yields 0, and with
// several options the last one wins and all of them are removed.
INSTANTIATE_TEST_SUITE_P(Restart, WaitForPidArgument,
    ::testing::Values(PidArgCase { "none", { "a", "b" }, 0, { "a", "b" } },
        PidArgCase { "middle", { "a", "--wait-for-pid=123", "b" }, 123, { "a", "b" } },
        PidArgCase { "notANumber", { "--wait-for-pid=12x", "a" }, 0, { "a" } },
        PidArgCase { "empty", { "--wait-for-pid=" }, 0, {} },
        // 0 and -1 would make kill() address a whole process group or every
        // process: never waited for.
        PidArgCase { "zero", { "--wait-for-pid=0" }, 0, {} },
        PidArgCase { "negative", { "--wait-for-pid=-1" }, 0, {} },
        PidArgCase { "lastWins", { "--wait-for-pid=5", "x", "--wait-for-pid=7" }, 7, { "x" } },
        PidArgCase { "otherOptionKept", { "--wait-for-pidx=5", "/minimize" }, 0,
            { "--wait-for-pidx=5", "/minimize" } }),
    [](const ::testing::TestParamInfo<PidArgCase> &info) { return std::string(info.param.name); });

TEST(Restart, processExistsOnlyWhileItRuns)
{
    EXPECT_TRUE(ProcessExists(::getpid()));
    EXPECT_FALSE(ProcessExists(0));
    EXPECT_FALSE(ProcessExists(-1));
    // A collected child's id names no process.
    EXPECT_FALSE(ProcessExists(endedChildPid()));

    // Ended but not yet collected by its parent (us): ended all the same.
    const pid_t zombie = ::fork();
    if (zombie == 0)
        ::_exit(0);
    // Polls /proc until the child is a zombie, so ProcessExists is checked on a process that has
    // ended but is not yet collected, not on one still running.
    QDeadlineTimer deadline(10000);
    while (!goneByProc(zombie) && !deadline.hasExpired())
        QThread::msleep(5);
    EXPECT_FALSE(ProcessExists(zombie));
    // Collects the zombie.
    int status = 0;
    ::waitpid(zombie, &status, 0);
}

TEST(Restart, waitForProcessEndIsBounded)
{
    FakeClock clock;
    EXPECT_TRUE(WaitForProcessEnd(endedChildPid(), 30000, 50));
    // A process that has already ended returns true before any sleep.
    EXPECT_EQ(clock.sleptMs(), 0);
    // A process that never ends: the wait gives up after the timeout.
    EXPECT_FALSE(WaitForProcessEnd(::getpid(), 30000, 50));
    // Polling every 50 ms, the total lands between 30000 and 30050 ms: at most one poll step past
    // the timeout.
    EXPECT_GE(clock.sleptMs(), 30000);
    EXPECT_LE(clock.sleptMs(), 30050);
}

TEST(Restart, prepareRestartRemovesTheOptionFromArgvAndInstallsTheLauncher)
{
    FakeClock clock;
    // Clears the launcher and keeps the previous one; the check further down sees that
    // PrepareRestart installed one, and puts the previous one back.
    const ov::RestartLauncher before = ov::SetRestartLauncher({});
    QList<QByteArray> storage { "prog", "a",
        QByteArray(kWaitForPidOption) + QByteArray::number(endedChildPid()), "b" };
    std::vector<char *> argv;
    for (QByteArray &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    // argc counts the entries before the null terminator.
    int argc = 4;

    PrepareRestart(argc, argv.data());

    // Only the wait option was removed; the others kept their order, and argv[3] became the
    // terminator.
    ASSERT_EQ(argc, 3);
    EXPECT_STREQ(argv[0], "prog");
    EXPECT_STREQ(argv[1], "a");
    EXPECT_STREQ(argv[2], "b");
    EXPECT_EQ(argv[3], nullptr);
    EXPECT_TRUE(static_cast<bool>(ov::SetRestartLauncher(before)));

    // Captured from the shortened argv: the arguments without argv[0], the current folder, and
    // this executable.
    const StartCommand command = CaptureStartCommand(argc, argv.data());
    EXPECT_EQ(command.arguments, (QStringList { "a", "b" }));
    EXPECT_EQ(command.workingDirectory, QDir::currentPath());
    EXPECT_EQ(QFileInfo(command.program).canonicalFilePath(),
        QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}
