#include "core/DailyHousekeeping.h"

#include "core/FileOps.h"
#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Saves cut short leave hidden copies of the document beside it. Only files
// of exactly that name pattern go, only regular ones, only when no save in
// progress can own them, and never through a link.
TEST_F(DailyHousekeepingTest, removesStaleTemporarySaveFilesOfOurPatternOnly)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("notes/Sub")));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("outside")));
    m_folders.notesFolder = path("notes");
    const QString longName = QString(60, QLatin1Char('n')) + QStringLiteral(".rvf");
    // The documents the stale copies were made for.
    for (const QString &document : { QStringLiteral("notes/Plan.rvf"), QStringLiteral("notes/Sub/Sheet.tbl"),
             QStringLiteral("config/todo.xml"), QStringLiteral("notes/") + longName,
             QStringLiteral("notes/Young.rvf"), QStringLiteral("notes/Link.rvf"),
             QStringLiteral("notes/Pipe.rvf"), QStringLiteral("trash/Plan.rvf") })
        fileAged(document.toUtf8().constData(), 0);
    const QString stale[] = {
        fileAged("notes/.Plan.rvf.k3x9q1~", 0),
        fileAged("notes/Sub/.Sheet.tbl.0~", 1),
        fileAged("config/.todo.xml.1z141z3~", 0),
        fileAged(("notes/." + longName.left(40) + ".abc~").toUtf8().constData(), 0),
    };
    const QString kept[] = {
        fileAged("notes/.Young.rvf.k3x9q1~", 0, 10 * 60 * 1000), // a save in progress
        fileAged("notes/Plan.rvf~", 1),
        fileAged("notes/.Plan.rvf~", 1), // fits the pattern, but there is no document "Plan"
        fileAged("notes/.Gone.rvf.k3x9q1~", 1), // its document is gone
        fileAged("notes/.Plan.rvf.K3X9~", 1),
        fileAged("notes/.Plan.rvf.12345678~", 1),
        fileAged(("notes/." + longName.left(41) + ".abc~").toUtf8().constData(), 1),
        fileAged("notes/.Plan.rvf.abc~.rvf", 1),
        fileAged("trash/.Plan.rvf.abc~", 0), // the trash is no save's folder
        fileAged("outside/.Far.rvf.abc~", 1), // reached only through the linked folder
        fileAged("outside/Far.rvf", 1),
        fileAged("outside/target", 1),
    };
    ASSERT_TRUE(QFile::link(path("outside"), path("notes/Linked")));
    ASSERT_TRUE(QFile::link(path("outside/target"), path("notes/.Link.rvf.abc~")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("notes/.Pipe.rvf.abc~")).constData(), 0600), 0);

    DailyHousekeeping h(m_clock.now());
    EXPECT_TRUE(h.run(true, m_folders));
    for (const QString &p : stale)
        EXPECT_FALSE(QFileInfo::exists(p)) << p.toStdString();
    for (const QString &p : kept)
        EXPECT_TRUE(QFileInfo::exists(p)) << p.toStdString();
    EXPECT_TRUE(QFileInfo(path("notes/.Link.rvf.abc~")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(path("notes/.Pipe.rvf.abc~")));
}

// The real thing: a save killed half-way (here by the file-size signal, as
// kill -9 would) leaves its temporary file, which the next housekeeping
// recognises and removes, keeping the note's old content.
TEST_F(DailyHousekeepingTest, leftoverOfASaveKilledHalfWayIsRemoved)
{
    const QString folder = path("config");
    const QString note = folder + QStringLiteral("/Plan.rvf");
    QFile f(note);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const struct rlimit size
        {
            4096, 4096
        }, core { 0, 0 };
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::setrlimit(RLIMIT_CORE, &core);
        ::signal(SIGXFSZ, SIG_DFL);
        WriteFileBytes(note, QByteArray(64 * 1024, 'n'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save must have been cut short";
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_EQ(left.size(), 2) << left.join(u' ').toStdString();
    EXPECT_TRUE(IsTemporarySaveFileName(left.first())) << left.first().toStdString();

    DailyHousekeeping h(m_clock.now());
    m_clock.set(QDateTime::currentDateTime().addSecs(10 * 60));
    EXPECT_TRUE(h.run(true, m_folders));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2) << "too young to be stale";
    m_clock.set(QDateTime::currentDateTime().addSecs(2 * 3600));
    EXPECT_TRUE(h.run(true, m_folders));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({ QStringLiteral("Plan.rvf") }));
    EXPECT_EQ(test::readAll(note), QByteArray("old"));
}
