#include "core/FileOps.h"
#include "support/FakeClock.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ov;

namespace {

class LockFileTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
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

    EXPECT_FALSE(second.Acquire(m_path));
    EXPECT_FALSE(second.isLocked());
    EXPECT_TRUE(second.fileName().isEmpty());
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
    ASSERT_TRUE(QFileInfo::exists(m_path)) << "the crashed holder leaves its file behind";
    EXPECT_TRUE(lock.Acquire(m_path));
}

} // namespace
