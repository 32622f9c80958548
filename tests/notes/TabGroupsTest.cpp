/*
 * Exercises group-file housekeeping on a temporary folder: RenameGroup and its result codes,
 * DeleteGroup moving a group into a trash folder, and MoveFileToTrash on its own. The fixture
 * makes the groups folder in SetUp and fixes the clock, so the time stamped on a trashed file can
 * be compared exactly.
 */
#include "notes/TabGroups.h"

#include "core/FileOps.h"
#include "notes/NoteFileOps.h"
#include "notes/TabFile.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ov;
using namespace ov::test;

namespace {

class TabGroupFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT failing here stops the test before its body runs.
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(groups()));
    }
    QString groups() const { return m_dir.filePath(QStringLiteral("groups")); }
    QString trash() const { return m_dir.filePath(QStringLiteral("trash")); }
    QString inGroups(const QString &name) const { return QDir(groups()).filePath(name); }
    // Sorted by name so trash listings compare in a fixed order.
    QStringList trashed() const { return QDir(trash()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir m_dir;
    FakeClock m_clock { QDateTime(QDate(2026, 5, 1), QTime(9, 30)) };
    ScriptedPrompter m_prompter;
};

} // namespace

TEST_F(TabGroupFilesTest, renameMovesTheFileUnlessTheNameIsTakenOrOnlyItsCaseDiffers)
{
    writeAll(inGroups(QStringLiteral("Work.grp")), "File=/n/a.rvf\r\n");
    writeAll(inGroups(QStringLiteral("home.GRP")), "File=\r\n");

    // Only the case differs, so nothing happens; "Home" is taken by home.GRP despite its case; a
    // missing source fails. The listing after shows that all three left the folder as it was.
    EXPECT_EQ(
        RenameGroup(groups(), QStringLiteral("Work"), QStringLiteral("WORK")), GroupRenameResult::Unchanged);
    EXPECT_EQ(
        RenameGroup(groups(), QStringLiteral("Work"), QStringLiteral("Home")), GroupRenameResult::NameTaken);
    EXPECT_EQ(
        RenameGroup(groups(), QStringLiteral("gone"), QStringLiteral("new")), GroupRenameResult::Failed);
    EXPECT_EQ(ListGroups(groups()), (QStringList { QStringLiteral("home"), QStringLiteral("Work") }));

    // The source is found ignoring case and its bytes move unchanged to Project.grp.
    EXPECT_EQ(
        RenameGroup(groups(), QStringLiteral("work"), QStringLiteral("Project")), GroupRenameResult::Renamed);
    EXPECT_EQ(ListGroups(groups()), (QStringList { QStringLiteral("home"), QStringLiteral("Project") }));
    EXPECT_EQ(readAll(inGroups(QStringLiteral("Project.grp"))), QByteArray("File=/n/a.rvf\r\n"));
}

TEST_F(TabGroupFilesTest, deleteDropsTheBackupsAndMovesTheFileIntoTheTrash)
{
    writeAll(inGroups(QStringLiteral("Work.grp")), "new");
    // Every backup name of Work is written so the delete has to deal with each.
    for (const QString &backup : GroupBackupFiles(groups(), QStringLiteral("Work")))
        writeAll(backup, "old");
    // A file of that name in the trash already: the group gets a numbered name.
    ASSERT_TRUE(QDir().mkpath(trash()));
    writeAll(QDir(trash()).filePath(QStringLiteral("Work.grp")), "earlier");

    // Found ignoring case. The backups are deleted, not trashed: the trash ends with only the
    // earlier Work.grp and the moved Work-001.grp, whose number goes before the extension.
    EXPECT_TRUE(DeleteGroup(groups(), QStringLiteral("work"), trash()));

    EXPECT_TRUE(QDir(groups()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(trashed(), (QStringList { QStringLiteral("Work-001.grp"), QStringLiteral("Work.grp") }));
    const QString moved = QDir(trash()).filePath(QStringLiteral("Work-001.grp"));
    EXPECT_EQ(readAll(moved), QByteArray("new"));
    // Stamped with the time of deletion, so the daily clean-up counts from now.
    EXPECT_EQ(QFileInfo(moved).lastModified(), m_clock.now());

    EXPECT_FALSE(DeleteGroup(groups(), QStringLiteral("Work"), trash())); // nothing left
}

TEST_F(TabGroupFilesTest, moveToTrashCreatesTheTrashFolderAndRefusesWhatIsNoFile)
{
    const QString file = m_dir.filePath(QStringLiteral("a.txt"));
    writeAll(file, "x");
    const QString elsewhere = m_dir.filePath(QStringLiteral("new trash"));
    // The trash folder, whose name holds a space, does not exist yet and is created.
    EXPECT_TRUE(MoveFileToTrash(file, elsewhere));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(elsewhere + QStringLiteral("/a.txt")));
    // Fails once the source is gone, for a folder, and for an empty trash path, which leaves the
    // file in place.
    EXPECT_FALSE(MoveFileToTrash(file, elsewhere));
    EXPECT_FALSE(MoveFileToTrash(groups(), elsewhere)); // a folder
    writeAll(file, "x");
    EXPECT_FALSE(MoveFileToTrash(file, QString()));
    EXPECT_TRUE(QFileInfo::exists(file));
}
