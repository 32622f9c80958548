#include "core/DailyHousekeeping.h"

#include "core/FileOps.h"
#include "support/FakeClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ov;

namespace {

class DailyHousekeepingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char *sub : { "trash", "temp", "config" })
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(QString::fromLatin1(sub)));
        m_folders = { path("trash"), path("temp"), path("config") };
    }

    QString path(const char *rel) const { return m_dir.filePath(QString::fromLatin1(rel)); }

    // A file last written `days` days (and an hour, to stay clear of the
    // boundary) or exactly `days` days before the fake now.
    QString fileAged(const char *rel, int days, qint64 extraMs = 3600 * 1000)
    {
        const QString p = path(rel);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        EXPECT_TRUE(SetFileTimes(p, m_clock.now().addDays(-days).addMSecs(-extraMs)));
        return p;
    }

    QTemporaryDir m_dir;
    test::FakeClock m_clock;
    DailyHousekeeping::Folders m_folders;
};

} // namespace

TEST_F(DailyHousekeepingTest, deletesByAgeInWholeDaysPerFolder)
{
    struct Case
    {
        const char *file;
        int days;
        bool deleted;
    };
    const Case cases[] = {
        { "trash/old.rvf", 8, true }, { "trash/week.rvf", 7, false }, // 7 whole days is not more than 7
        { "trash/new.rvf", 0, false }, { "temp/old.htm", 3, true }, { "temp/two.htm", 2, false },
        { "config/velinpad.err", 8, true }, { "config/todo.xml", 100, false }, // only the error log goes
    };
    for (const Case &c : cases)
        fileAged(c.file, c.days);
    DailyHousekeeping h(m_clock.now());
    ASSERT_TRUE(h.run(true, m_folders));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(QFile::exists(path(c.file)), !c.deleted);
    }
}

TEST_F(DailyHousekeepingTest, runsAtMostOnceADayUnlessForced)
{
    int backupCleanups = 0;
    DailyHousekeeping h(m_clock.now());
    h.setDeleteOldBackups([&] { ++backupCleanups; });

    m_clock.advanceMs(23LL * 3600 * 1000);
    EXPECT_FALSE(h.run(false, m_folders)); // started less than a day ago
    EXPECT_EQ(backupCleanups, 0);

    m_clock.advanceMs(3600 * 1000);
    const QString old = fileAged("trash/old.rvf", 9);
    EXPECT_TRUE(h.run(false, m_folders));
    EXPECT_EQ(backupCleanups, 1);
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_EQ(h.lastRun(), m_clock.now());

    m_clock.advanceMs(60 * 1000);
    EXPECT_FALSE(h.run(false, m_folders)); // counted from the last run now
    EXPECT_TRUE(h.run(true, m_folders)); // closing always runs it
    EXPECT_EQ(backupCleanups, 2);
}

TEST_F(DailyHousekeepingTest, leavesSubfoldersAndMissingFoldersAlone)
{
    ASSERT_TRUE(QDir(path("trash")).mkpath(QStringLiteral("keep")));
    const QString nested = fileAged("trash/keep/inner.rvf", 30);
    DailyHousekeeping h(m_clock.now());
    const DailyHousekeeping::Folders missing { path("nope/trash"), QString(), QString() };
    EXPECT_TRUE(h.run(true, missing));
    EXPECT_TRUE(h.run(true, m_folders));
    EXPECT_TRUE(QFile::exists(nested));
}
