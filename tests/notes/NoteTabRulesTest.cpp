/*
 * Checks the pure tab rules against fixed numbers: the width each tab gets, whether a row has room
 * for one more, which icon a tab shows, when opening a note takes a new tab, and how two paths are
 * judged to name the same note. The path checks run in two ways: by spelling alone, and against
 * real files created in a temporary folder, where letter case matters only when both spellings
 * exist on disk. The last test fills a note tree from such a folder and looks paths up in it.
 */
#include "notes/NoteTabRules.h"

#include "NoteTreeTestSupport.h"
#include "core/FileOps.h"
#include "core/PathIdentity.h"
#include "core/Settings.h"
#include "documents/notefile/NoteKind.h"
#include "notes/NoteTreeModel.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ov;
using namespace ov::test;

namespace {

// One row of the width table. The third argument of TabWidthFor stays 0 here; its own test covers
// it.
struct WidthCase
{
    int controlWidth;
    int tabCount;
    int dpi;
    int expected;
};

class TabWidthCases : public ::testing::TestWithParam<WidthCase>
{
};

// The share comes out one above the plain division: 300 over 2 tabs gives 151, 590 over 10 gives
// 60, and 580 over 10 gives 59. The maximum is 170 at 96 DPI and 340 at 192, so 1000 over 3 at 192
// gives 334, under the cap.
TEST_P(TabWidthCases, SmallerOfTheMaximumAndTheShare)
{
    const WidthCase &c = GetParam();
    EXPECT_EQ(TabWidthFor(c.controlWidth, c.tabCount, 0, c.dpi), c.expected);
}

INSTANTIATE_TEST_SUITE_P(NoteTabRules, TabWidthCases,
    ::testing::Values(WidthCase { 100, 1, 96, 170 }, // one tab: the maximum whatever the room
        WidthCase { 100, 0, 96, 170 }, WidthCase { 1000, 2, 96, 170 }, WidthCase { 300, 2, 96, 151 },
        WidthCase { 590, 10, 96, 60 }, WidthCase { 580, 10, 96, 59 },
        WidthCase { 1000, 1, 192, 340 }, // the maximum follows the DPI
        WidthCase { 1000, 3, 192, 334 }, WidthCase { 2000, 3, 192, 340 }));

// With no overlap, 300 over 3 tabs gives 101 by the pattern above. An overlap of 4 raises that to
// 105.
TEST(NoteTabRulesTest, rowOverlapWidensTheShare)
{
    EXPECT_EQ(TabWidthFor(300, 3, 4, 96), 105);
}

// The needed room scales with DPI/96, so 60 pixels at 96 DPI becomes 120 at 192. A zero first
// argument passes even with zero room.
TEST(NoteTabRulesTest, newTabNeedsSixtyScaledPixelsExceptInAnEmptyRow)
{
    EXPECT_TRUE(RoomForNewTab(0, 0, 96));
    EXPECT_TRUE(RoomForNewTab(5, 60, 96));
    EXPECT_FALSE(RoomForNewTab(5, 59, 96));
    EXPECT_FALSE(RoomForNewTab(2, 119, 192));
    EXPECT_TRUE(RoomForNewTab(2, 120, 192));
}

// Settings() is shared by all tests, so the clips folder is saved first and put back at the end.
// EXPECT_EQ does not stop the test on failure, so the restore always runs.
TEST(NoteTabRulesTest, tabIconIsTheClipThenTheLockThenTheEntryType)
{
    const QString saved = Settings().clipsFolder;
    Settings().clipsFolder = QStringLiteral("/data/clips");
    const struct
    {
        int entryType;
        const char *path;
        bool locked;
        TabIcon expected;
    } cases[] = {
        { etText, "/data/clips/c.rvf", true, TabIcon::Clip },
        { etText, "/data/CLIPS/c.rvf", false, TabIcon::Clip }, // paths of notes are case-blind
        { etText, "/n/a.rvf", true, TabIcon::Lock },
        { 0, "", true, TabIcon::Lock }, // an empty tab shows its lock too
        { 0, "", false, TabIcon::None },
        { etText, "/n/a.rvf", false, TabIcon::Text },
        { etEncrypted, "/x/a.rvfenc", false, TabIcon::Encrypted },
        { etSpreadsheet, "/x/a.tbl", false, TabIcon::Spreadsheet },
        { etDiagram, "/x/a.dgr", false, TabIcon::Diagram },
        { etFolder, "/x/a", false, TabIcon::None },
        { etText, "/data/clipsy/a.rvf", false, TabIcon::Text },
    };
    // Streaming the path and lock flag into each check names the failing row.
    for (const auto &c : cases)
        EXPECT_EQ(TabIconOf(c.entryType, QLatin1String(c.path), c.locked), c.expected) << c.path << c.locked;
    Settings().clipsFolder = saved;
}

// Arguments are in this order: asked for a new tab, the setting, and whether the current tab
// already holds a note. The setting alone never forces a new tab onto an empty one.
TEST(NoteTabRulesTest, newTabWantedWhenAskedOrWhenTheSettingMeetsAFilledTab)
{
    EXPECT_TRUE(OpenNoteWantsNewTab(true, false, false));
    EXPECT_FALSE(OpenNoteWantsNewTab(false, false, true));
    EXPECT_FALSE(OpenNoteWantsNewTab(false, true, false)); // an empty tab is used
    EXPECT_TRUE(OpenNoteWantsNewTab(false, true, true));
}

// These cases need no files. "." and ".." are folded away before comparing.
TEST(NoteTabRulesTest, samePathFollowsTheFileSystem)
{
    EXPECT_TRUE(SameFilePath(QStringLiteral("/n/a.rvf"), QStringLiteral("/n/./a.rvf")));
    EXPECT_TRUE(SameFilePath(QStringLiteral("/n/x/../a.rvf"), QStringLiteral("/n/a.rvf")));
    EXPECT_FALSE(SameFilePath(QStringLiteral("/n/a.rvf"), QStringLiteral("/n/b.rvf")));
    EXPECT_FALSE(SameFilePath(QString(), QString())); // an empty tab holds no file
#if !defined(Q_OS_WIN) && !defined(Q_OS_DARWIN)
    // Two files here, not one.
    EXPECT_FALSE(SameFilePath(QStringLiteral("/n/a.rvf"), QStringLiteral("/n/A.rvf")));
#endif
}

// Unlike SameFilePath, this asks the disk. A differently cased name stands for the note only while
// no file of that exact name exists.
TEST(NoteTabRulesTest, aNoteFileIsTheSameUnderAnotherLetterCaseUnlessThatIsAFileOfItsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakeClock clock { QDateTime::currentDateTime() };
    ScriptedPrompter prompter;
    Touch(dir.path(), QStringLiteral("plan.rvf"));
    const QString plan = dir.filePath(QStringLiteral("plan.rvf"));
    const QString upper = dir.filePath(QStringLiteral("Plan.rvf"));
    EXPECT_TRUE(SameNoteFile(plan, dir.path() + QStringLiteral("/./plan.rvf")));
    EXPECT_FALSE(SameNoteFile(plan, dir.filePath(QStringLiteral("plan2.rvf"))));
    EXPECT_FALSE(SameNoteFile(QString(), QString()));
    // Only one of the names exists: it is that note.
    EXPECT_TRUE(SameNoteFile(plan, upper));
    // SameFile reports that the two spellings are one file, so creating Plan.rvf would just touch
    // plan.rvf again.
    if (SameFile(plan, upper))
        return; // a file system that ignores letter case cannot hold two
    Touch(dir.path(), QStringLiteral("Plan.rvf"));
    EXPECT_FALSE(SameNoteFile(plan, upper));
    EXPECT_FALSE(SameNoteFile(upper, plan));
}

// Three notes share the base name plan. Each path must find its own entry, not the first match met
// in the walk.
TEST(NoteTabRulesTest, entryOfPathWalksTheWholeTreeInTreeOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakeClock clock { QDateTime::currentDateTime() };
    ScriptedPrompter prompter;
    for (const char *name : { "top.rvf", "Work/Deep/plan.tbl", "Work/plan.rvf", "Other/plan.rvf" })
        Touch(dir.path(), QString::fromLatin1(name));
    // An unfilled model has no entries, so even an existing file is not found.
    NoteTreeModel model;
    EXPECT_FALSE(EntryOfPath(model, dir.filePath(QStringLiteral("top.rvf"))).isValid()); // no tree yet
    FillNoteTree(model, dir.path(), TestFillOptions());

    // Maps a path back to the entry's file path, or an empty string when no note entry matches.
    const auto nameOf = [&](const QString &relative) {
        const QModelIndex entry = EntryOfPath(model, dir.filePath(relative));
        return entry.isValid() ? FilePathOf(model, entry) : QString();
    };
    EXPECT_EQ(nameOf(QStringLiteral("top.rvf")), dir.filePath(QStringLiteral("top.rvf")));
    EXPECT_EQ(
        nameOf(QStringLiteral("Work/Deep/plan.tbl")), dir.filePath(QStringLiteral("Work/Deep/plan.tbl")));
    EXPECT_EQ(nameOf(QStringLiteral("Other/plan.rvf")), dir.filePath(QStringLiteral("Other/plan.rvf")));
    EXPECT_TRUE(nameOf(QStringLiteral("Work")).isEmpty()); // folders are no notes
    EXPECT_TRUE(nameOf(QStringLiteral("gone.rvf")).isEmpty());
}

} // namespace
