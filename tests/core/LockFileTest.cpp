/*
 * Exercises TMyLockFile, an exclusive hold on a file name that is taken with Acquire and given up
 * with Release or by destruction. The tests pin who may hold a name at once: a second object in
 * this process, a forked process, or nobody when the name is no plain file of its own.
 * Release(true) deletes the file, while Release(false) or destruction keeps it, and a kept or
 * crash-left file does not block the next Acquire. A fake clock records how long a refused Acquire
 * waited, so no test sleeps in real time.
 */
#include "core/FileOps.h"
#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ov;

namespace {

class LockFileTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    // m_dir is declared before m_path, so the folder exists when this path inside it is built.
    QString m_path = m_dir.filePath("a.rvf.tmp");
    test::FakeClock m_clock;
};

TEST_F(LockFileTest, secondHolderInTheSameProcessFailsUntilRelease)
{
    TMyLockFile first, second;
    ASSERT_TRUE(first.Acquire(m_path));
    EXPECT_TRUE(first.isLocked());
    EXPECT_EQ(first.fileName(), m_path);
    EXPECT_FALSE(first.Acquire(m_path)) << "one object holds one lock";

    // Another object in the same process is refused too, so a hold is not shared even within one
    // process.
    EXPECT_FALSE(second.Acquire(m_path));
    EXPECT_FALSE(second.isLocked());
    EXPECT_TRUE(second.fileName().isEmpty());
    // The refused attempt waits only on the fake clock, and the test pins the total it slept to
    // 100 + 250 ms.
    EXPECT_EQ(m_clock.sleptMs(), 100 + 250);

    first.Release(true);
    EXPECT_FALSE(first.isLocked());
    EXPECT_TRUE(first.fileName().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_path));
    EXPECT_TRUE(second.Acquire(m_path));
    EXPECT_TRUE(QFileInfo::exists(m_path));
}

TEST_F(LockFileTest, destroyingReleasesButKeepsTheFile)
{
    {
        TMyLockFile held;
        ASSERT_TRUE(held.Acquire(m_path));
    }
    // Destruction dropped the hold without deleting the file, so the name is still taken and the
    // next holder takes over the existing file.
    EXPECT_TRUE(QFileInfo::exists(m_path));
    TMyLockFile next;
    EXPECT_TRUE(next.Acquire(m_path));
    next.Release(false);
    EXPECT_TRUE(QFileInfo::exists(m_path));
    next.Release(true); // nothing held any more: nothing happens
    EXPECT_TRUE(QFileInfo::exists(m_path));
}

TEST_F(LockFileTest, unusablePathsFail)
{
    TMyLockFile lock;
    EXPECT_FALSE(lock.Acquire(QString()));
    EXPECT_FALSE(lock.Acquire(m_dir.filePath("missing/a.rvf.tmp")));
    EXPECT_FALSE(lock.isLocked());
}

TEST_F(LockFileTest, holderInAnotherProcessBlocksUntilItDies)
{
    // ready carries the child's one-byte answer to the parent; hold is never written, so the child
    // blocks reading it until it is killed.
    int ready[2], hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(hold[1]);
        TMyLockFile lock;
        const char answer = lock.Acquire(m_path) ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1)
            ::_exit(2);
        char c;
        // read returns below zero when interrupted, and the loop then reads again; the parent
        // keeps hold's write end open, so no end of input arrives before SIGKILL.
        while (::read(hold[0], &c, 1) < 0) { } // until killed
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    TMyLockFile lock;
    EXPECT_FALSE(lock.Acquire(m_path));

    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(hold[1]);
    // The killed holder never released, yet Acquire then succeeds on its leftover file, so a hold
    // does not depend on whether the file exists.
    ASSERT_TRUE(QFileInfo::exists(m_path)) << "the crashed holder leaves its file behind";
    EXPECT_TRUE(lock.Acquire(m_path));
}

// A lock file's name in a shared folder may hold anything. What is not a
// plain file of its own counts as held by someone else, and nothing it leads
// to is truncated or created.
TEST_F(LockFileTest, lockNameThatIsNoPlainFileCountsAsHeldAndIsLeftAlone)
{
    const QString outside = m_dir.filePath("outside/Victim.txt");
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath("outside")));
    test::writeAll(outside, "precious");
    const QString notes = m_dir.filePath("notes");
    ASSERT_TRUE(QDir().mkpath(notes));

    struct Case
    {
        const char *name;
        std::function<void(const QString &)> make;
    };
    const Case cases[] = {
        { "Victim.rvf.tmp", [&](const QString &p) { ASSERT_TRUE(QFile::link(outside, p)); } },
        { "Dangling.rvf.tmp",
            [&](const QString &p) { ASSERT_TRUE(QFile::link(m_dir.filePath("outside/new.txt"), p)); } },
        { "Hard.rvf.tmp",
            [&](const QString &p) {
                // A hard link gives the outside file a second name, so the lock name holds a file
                // that is not its own.
                ASSERT_EQ(
                    ::link(QFile::encodeName(outside).constData(), QFile::encodeName(p).constData()), 0);
            } },
        { "Pipe.rvf.tmp",
            [&](const QString &p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); } },
        { "Folder.rvf.tmp", [&](const QString &p) { ASSERT_TRUE(QDir().mkdir(p)); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = notes + QLatin1Char('/') + QString::fromLatin1(c.name);
        c.make(path);
        const QFileInfo before(path);
        TMyLockFile lock;
        EXPECT_FALSE(lock.Acquire(path));
        EXPECT_FALSE(lock.isLocked());
        lock.Release(true);
        const QFileInfo after(path);
        // exists() follows links and reports a dangling one as missing, so isSymLink() keeps that
        // case counted as still present.
        EXPECT_TRUE(after.exists() || after.isSymLink());
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isDir(), before.isDir());
    }
    EXPECT_EQ(test::readAll(outside), QByteArray("precious"));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("outside/new.txt")));
}

// A holder deletes its lock file on release only while the name still holds
// its own file.
TEST_F(LockFileTest, releaseLeavesWhatReplacedTheLockFile)
{
    TMyLockFile lock;
    ASSERT_TRUE(lock.Acquire(m_path));
    const QString outside = m_dir.filePath("outside.txt");
    test::writeAll(outside, "keep");
    ASSERT_TRUE(QFile::remove(m_path));
    ASSERT_TRUE(QFile::link(outside, m_path));
    lock.Release(true);
    EXPECT_FALSE(lock.isLocked());
    // Release(true) left the link in place instead of deleting the name, and the file it leads to
    // kept its content.
    EXPECT_TRUE(QFileInfo(m_path).isSymLink());
    EXPECT_EQ(test::readAll(outside), QByteArray("keep"));
}

} // namespace
