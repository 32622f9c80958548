/*
 * Covers the tab file from bytes to reopened tabs. TabFileBytes and WriteTabFile turn a list of
 * OpenTab and an active index into CRLF lines: an optional Selected line, a File line per tab, and
 * Locked=1 after a locked tab. LoadTabFile and ParseTabFile read such lines back into
 * TabFileContent, and ReopenTabs, planned by PlanTabReopen, replays that content against a
 * TabHost, here FakeTabRow. Paths on the program's drive travel as "$:" and take the reading
 * program's drive; the group helpers at the end name and list the .grp files in a groups folder.
 */
#include "notes/TabFile.h"

#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ov;
using ov::test::readAll;
using ov::test::writeAll;

namespace {

// A Windows program path: paths on its drive letter, in any case, are written with "$" for the
// drive.
const QString kProgramOnE = QStringLiteral("E:\\Ostravelina\\ostravelina.exe");
// Has no drive letter, so paths are written as they are.
const QString kPosixProgram = QStringLiteral("/opt/ostravelina/bin/ostravelina");

const QString kA = QStringLiteral("/notes/a.rvf");
const QString kB = QStringLiteral("/notes/b.tbl");
const QString kC = QStringLiteral("/notes/c.dgr");
const QString kX = QStringLiteral("/notes/x.rvf");

// Tabs default to unlocked and not encrypted.
OpenTab tab(const QString &path, bool locked = false, bool encrypted = false)
{
    return OpenTab { path, locked, encrypted };
}

// --- writing -----------------------------------------------------------------

TEST(TabFileWriteTest, ThreeTabsSecondActiveThirdLockedGiveExactBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QLatin1String(kTabFileName));
    // Active index 1 picks b.tbl for the Selected line; only c.dgr is locked.
    const QList<OpenTab> tabs = { tab(kA), tab(kB), tab(kC, true) };

    ASSERT_TRUE(WriteTabFile(file, tabs, 1, kPosixProgram));

    // Selected comes first, File lines keep tab order, and a Locked=1 line follows only a locked
    // tab's File line; unlocked tabs get no Locked line.
    EXPECT_EQ(readAll(file),
        QByteArray("Selected=/notes/b.tbl\r\n"
                   "File=/notes/a.rvf\r\n"
                   "File=/notes/b.tbl\r\n"
                   "File=/notes/c.dgr\r\n"
                   "Locked=1\r\n"));
    // Saved without backup generations.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QLatin1String(kTabFileName) });
}

// One byte-exact case for TabFileBytes; name becomes the gtest case name.
struct WriteCase
{
    const char *name;
    QList<OpenTab> tabs;
    int activeIndex;
    QString programPath;
    QByteArray expected;
};

class TabFileWriteCases : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(TabFileWriteCases, Bytes)
{
    const WriteCase &c = GetParam();
    EXPECT_EQ(TabFileBytes(c.tabs, c.activeIndex, c.programPath), c.expected);
}

// Encrypted tabs are left out. Selected names the active tab's path, so it survives left-out
// earlier tabs (index 2 still means b.tbl) and is absent when the active tab itself is left out or
// the index is -1. An empty tab is written as an empty File line, and "e:" matches the program's
// "E:".
INSTANTIATE_TEST_SUITE_P(TabFile, TabFileWriteCases,
    ::testing::Values(WriteCase { "EncryptedActiveTabLeavesNoSelectedAndNoLine",
                          { tab(kA), tab(QStringLiteral("/notes/s.rvfenc"), true, true), tab(kC) }, 1,
                          kPosixProgram, "File=/notes/a.rvf\r\nFile=/notes/c.dgr\r\n" },
        WriteCase { "SelectedFollowsTheActiveTabWhenEarlierTabsAreLeftOut",
            { tab(QStringLiteral("/notes/s.rvfenc"), false, true), tab(kA), tab(kB, true) }, 2, kPosixProgram,
            "Selected=/notes/b.tbl\r\nFile=/notes/a.rvf\r\nFile=/notes/b.tbl\r\nLocked=1\r\n" },
        WriteCase { "EmptyTabIsFileWithEmptyPath", { tab(kA), tab(QString()) }, 0, kPosixProgram,
            "Selected=/notes/a.rvf\r\nFile=/notes/a.rvf\r\nFile=\r\n" },
        WriteCase { "ActiveEmptyTabIsSelectedWithEmptyPath", { tab(QString(), true) }, 0, kPosixProgram,
            "Selected=\r\nFile=\r\nLocked=1\r\n" },
        WriteCase { "NoActiveTabNoSelectedLine", { tab(kA), tab(kB) }, -1, kPosixProgram,
            "File=/notes/a.rvf\r\nFile=/notes/b.tbl\r\n" },
        WriteCase { "NoTabsEmptyFile", {}, 0, kPosixProgram, "" },
        WriteCase { "ProgramDriveBecomesDollarOtherDrivesStay",
            { tab(QStringLiteral("e:\\Notes\\a.rvf")), tab(QStringLiteral("D:\\Notes\\b.rvf")) }, 0,
            kProgramOnE, "Selected=$:\\Notes\\a.rvf\r\nFile=$:\\Notes\\a.rvf\r\nFile=D:\\Notes\\b.rvf\r\n" },
        WriteCase { "Utf8WithoutByteOrderMark", { tab(QStringLiteral("/notes/Übersicht ü€.rvf")) }, 0,
            kPosixProgram,
            QStringLiteral("Selected=/notes/Übersicht ü€.rvf\r\nFile=/notes/Übersicht ü€.rvf\r\n").toUtf8() },
        // A line break in a name would split the line and plant a second
        // "File=" line; such a tab is left out.
        WriteCase { "PathWithLineBreakIsLeftOut",
            { tab(kA), tab(QStringLiteral("/notes/evil\r\nFile=/etc/passwd"), true) }, 1, kPosixProgram,
            "File=/notes/a.rvf\r\n" }),
    [](const ::testing::TestParamInfo<WriteCase> &info) { return std::string(info.param.name); });

// WriteTabFile compares the bytes it would write with the file on disk and rewrites only when they
// differ; the file time is pushed back three days so a skipped write shows as an unchanged time.
TEST(TabFileWriteTest, UnchangedTabsLeaveTheFileAloneChangedOnesRewriteIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QLatin1String(kTabFileName));
    ASSERT_TRUE(WriteTabFile(file, { tab(kA), tab(kB) }, 0, kPosixProgram));
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    // ASSERT inside the lambda returns only from the lambda, not from the test.
    const auto setOld = [&] {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    };
    setOld();
    const QByteArray first = readAll(file);

    // The same tabs: not written again.
    ASSERT_TRUE(WriteTabFile(file, { tab(kA), tab(kB) }, 0, kPosixProgram));
    // Compared in whole seconds so file-system time resolution cannot make equal times differ.
    EXPECT_EQ(QFileInfo(file).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    EXPECT_EQ(readAll(file), first);

    // Another active tab, a lock, a tab more, or a file changed elsewhere:
    // each is written.
    const struct
    {
        QList<OpenTab> tabs;
        int active;
        QByteArray elsewhere; // written over the file first when not empty
    } changes[] = {
        { { tab(kA), tab(kB) }, 1, {} },
        { { tab(kA), tab(kB, true) }, 1, {} },
        { { tab(kA), tab(kB, true), tab(kC) }, 1, {} },
        { { tab(kA), tab(kB, true), tab(kC) }, 1, "File=/elsewhere.rvf\r\n" },
    };
    // The last change repeats the tabs of the one before, so only the foreign bytes written first
    // make it differ: the comparison is against the disk, not against the previous call.
    for (const auto &change : changes) {
        if (!change.elsewhere.isEmpty())
            writeAll(file, change.elsewhere);
        // Aged again after any foreign write, so only WriteTabFile can move the time forward.
        setOld();
        ASSERT_TRUE(WriteTabFile(file, change.tabs, change.active, kPosixProgram));
        EXPECT_NE(QFileInfo(file).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
        // What lands on disk is exactly TabFileBytes for the same input.
        EXPECT_EQ(readAll(file), TabFileBytes(change.tabs, change.active, kPosixProgram));
    }
}

TEST(TabFileWriteTest, UnwritableTargetReportsFailure)
{
    ov::test::FakeClock clock; // the file layer's retry pauses cost nothing
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file named plain stands where the parent folder would have to be, so the target cannot be
    // created and WriteTabFile returns false.
    writeAll(dir.filePath(QStringLiteral("plain")), "x");
    EXPECT_FALSE(WriteTabFile(dir.filePath(QStringLiteral("plain/tabs.grp")), { tab(kA) }, 0, kPosixProgram));
}

// --- reading -----------------------------------------------------------------

TEST(TabFileReadTest, RoundTripKeepsOrderLocksSelectionAndDriveLetters)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("work.grp"));
    const QList<OpenTab> tabs = { tab(QStringLiteral("E:\\Notes\\a.rvf"), true), tab(QString()),
        tab(QStringLiteral("D:\\b = c.tbl")), tab(QStringLiteral("E:\\s.rvfenc"), false, true),
        tab(QStringLiteral("E:\\Notes\\d.dgr"), true) };
    // Written with the program on E: and active index 2, so E: paths carry "$:" and Selected names
    // the D: file; the encrypted tab is dropped.
    ASSERT_TRUE(WriteTabFile(file, tabs, 2, kProgramOnE));
    // Read back with the program on another drive: "$" follows it.
    const QString programOnG = QStringLiteral("G:\\Apps\\ostravelina.exe");

    TabFileContent content;
    ASSERT_TRUE(LoadTabFile(file, programOnG, content));

    // E: paths now take G:, D: stays, the empty tab returns as an unlocked empty entry, locks
    // survive, and the " = " inside a path shows that only the first '=' splits key from value.
    const QList<TabFileEntry> expected = { { QStringLiteral("G:\\Notes\\a.rvf"), true }, { QString(), false },
        { QStringLiteral("D:\\b = c.tbl"), false }, { QStringLiteral("G:\\Notes\\d.dgr"), true } };
    EXPECT_EQ(content.files, expected);
    EXPECT_EQ(content.selected, QStringList { QStringLiteral("D:\\b = c.tbl") });
}

TEST(TabFileReadTest, ToleratesLineEndsGarbageCaseAndMissingSelected)
{
    const QStringList lines = {
        QStringLiteral("Locked=1"), // before any file: belongs to nothing
        QString(),
        QStringLiteral("garbage without key"),
        QStringLiteral("FILE=  /notes/a.rvf  "),
        QStringLiteral("Colour=red"),
        QStringLiteral("Locked=0"),
        QStringLiteral("File=/notes/b.tbl"),
        QStringLiteral("=stray"),
        QStringLiteral("lOcKeD= 1 "),
        QStringLiteral("File="),
        QStringLiteral("file=/notes/q=1.rvf"),
    };
    // Keys match in any case and values are trimmed; lines without a key, an empty key, unknown
    // keys and a Locked before any File are ignored. Locked applies to the latest File line even
    // with other lines between, Locked=0 leaves it unlocked, an empty File value is kept, and a
    // second '=' stays in the value.
    const TabFileContent content = ParseTabFile(lines, kPosixProgram);
    const QList<TabFileEntry> expected
        = { { kA, false }, { kB, true }, { QString(), false }, { QStringLiteral("/notes/q=1.rvf"), false } };
    EXPECT_EQ(content.files, expected);
    EXPECT_TRUE(content.selected.isEmpty());
}

TEST(TabFileReadTest, LfOnlyBomAndCrLfFilesParseAlike)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // CRLF, LF without a final line end, and a byte order mark with blank and mixed line ends must
    // all give the same content.
    const QByteArray variants[] = {
        "Selected=/notes/b.tbl\r\nFile=/notes/a.rvf\r\nFile=/notes/b.tbl\r\nLocked=1\r\n",
        "Selected=/notes/b.tbl\nFile=/notes/a.rvf\nFile=/notes/b.tbl\nLocked=1",
        "\xEF\xBB\xBFSelected=/notes/b.tbl\r\n\r\nFile=/notes/a.rvf\r\nFile=/notes/b.tbl\nLocked=1\n\n",
    };
    for (const QByteArray &bytes : variants) {
        const QString file = dir.filePath(QStringLiteral("t.grp"));
        writeAll(file, bytes);
        TabFileContent content;
        // Streaming the bytes names the variant that failed.
        ASSERT_TRUE(LoadTabFile(file, kPosixProgram, content)) << bytes.constData();
        const QList<TabFileEntry> expected = { { kA, false }, { kB, true } };
        EXPECT_EQ(content.files, expected) << bytes.constData();
        EXPECT_EQ(content.selected, QStringList { kB }) << bytes.constData();
    }
}

TEST(TabFileReadTest, MissingFileLoadsNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TabFileContent content;
    // A stale entry put in first shows that a failed load still clears files.
    content.files.append({ kA, true });
    EXPECT_FALSE(LoadTabFile(dir.filePath(QStringLiteral("none.grp")), kPosixProgram, content));
    EXPECT_TRUE(content.files.isEmpty());
    // A folder path fails as well.
    EXPECT_FALSE(LoadTabFile(dir.path(), kPosixProgram, content)); // a folder is no tab file
}

// --- reopening -----------------------------------------------------------------

// A tab row as the page control behaves: at least one tab, no file twice,
// locked tabs never closed, closing the active tab selects its neighbour.
class FakeTabRow : public TabHost
{
public:
    // One tab of the row; an empty path is an empty tab.
    struct Tab
    {
        QString path;
        bool locked = false;
    };

    // Starts like a fresh window: one empty tab, active.
    QList<Tab> tabs = { Tab {} };
    int active = 0;
    QSet<QString> existing;
    QSet<QString> unopenable; // exist but fail to load
    // newTab refuses once this many tabs exist.
    int maxTabs = 100;
    // Records each selectEntryOfPath call in order.
    QStringList selectedEntries;

    bool fileExists(const QString &path) const override { return existing.contains(path); }
    bool isOpenInTab(const QString &path) const override { return indexOf(path) >= 0; }
    int tabCount() const override { return int(tabs.size()); }
    // A new tab goes last and becomes active.
    bool newTab() override
    {
        if (tabs.size() >= maxTabs)
            return false;
        tabs.append(Tab {});
        active = int(tabs.size()) - 1;
        return true;
    }
    // A missing file empties the active tab. A file already open anywhere activates that tab and
    // leaves the active tab as it was, even if the file is unopenable; only after that does an
    // unopenable file empty the tab, or the path load into the active tab.
    bool openFileInActiveTab(const QString &path) override
    {
        if (!existing.contains(path)) {
            tabs[active].path.clear();
            return false;
        }
        if (activateTabOf(path))
            return true;
        if (unopenable.contains(path)) {
            tabs[active].path.clear(); // a failed load leaves the note closed
            return false;
        }
        tabs[active].path = path;
        return true;
    }
    // Keeps at least one tab and never closes a locked one; afterwards the tab before becomes
    // active, or at index 0 the tab that moved into its place.
    void closeActiveTab() override
    {
        if (tabs.size() < 2 || tabs[active].locked)
            return;
        tabs.removeAt(active);
        active = active == 0 ? 0 : active - 1;
    }
    void lockActiveTab() override { tabs[active].locked = true; }
    // True only for a locked tab that holds a note, so an empty locked tab may still be filled.
    bool activeTabKeepsItsNote() const override
    {
        return tabs[active].locked && !tabs[active].path.isEmpty();
    }
    bool activateTabOf(const QString &path) override
    {
        const int i = indexOf(path);
        if (i < 0)
            return false;
        active = i;
        return true;
    }
    void selectEntryOfPath(const QString &path) override { selectedEntries.append(path); }

    // Marks locked tabs so tests compare paths and locks in one list.
    QStringList paths() const
    {
        QStringList result;
        for (const Tab &t : tabs)
            result.append(t.locked ? t.path + QLatin1String(" [locked]") : t.path);
        return result;
    }
    QString activePath() const { return tabs[active].path; }

private:
    // An empty path never matches, so empty tabs never count as open.
    int indexOf(const QString &path) const
    {
        if (path.isEmpty())
            return -1;
        for (int i = 0; i < tabs.size(); ++i) {
            if (tabs[i].path == path)
                return i;
        }
        return -1;
    }
};

// Builds reader output directly so reopening is tested without a file.
TabFileContent content(const QList<TabFileEntry> &files, const QStringList &selected = {})
{
    TabFileContent c;
    c.files = files;
    c.selected = selected;
    return c;
}

// false means start-up: the one empty tab takes the first file and the others get new tabs; the
// Selected path becomes active and is passed once to selectEntryOfPath.
TEST(TabReopenTest, StartUpFillsTheEmptyFirstTabThenOpensNewTabs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QLatin1String(kTabFileName));
    ASSERT_TRUE(WriteTabFile(file, { tab(kA), tab(kB), tab(kC, true) }, 1, kPosixProgram));

    FakeTabRow row;
    row.existing = { kA, kB, kC };
    EXPECT_TRUE(ReadTabFile(file, false, kPosixProgram, row));

    EXPECT_EQ(row.paths(), (QStringList { kA, kB, kC + QLatin1String(" [locked]") }));
    EXPECT_EQ(row.activePath(), kB);
    EXPECT_EQ(row.selectedEntries, QStringList { kB });
}

// true means a group: the active tab holding x.rvf is kept, b.tbl, already open, is activated and
// locked where it stands, and a.rvf and c.dgr go into new tabs, leaving the selected c.dgr active.
TEST(TabReopenTest, GroupNeverReusesTheActiveTabAndActivatesFilesAlreadyOpen)
{
    FakeTabRow row;
    row.tabs = { { kX, false }, { kB, false } };
    row.active = 0;
    row.existing = { kA, kB, kC, kX };

    EXPECT_TRUE(ReopenTabs(content({ { kA, false }, { kB, true }, { kC, false } }, { kC }), true, row));

    // b.tbl was open already: activated and locked, not opened twice.
    EXPECT_EQ(row.paths(), (QStringList { kX, kB + QLatin1String(" [locked]"), kA, kC }));
    EXPECT_EQ(row.activePath(), kC);
}

// gone.rvf is skipped and its lock moves to no other file; the empty-path entry opens no tab. With
// the selection missing, c.dgr, the last opened, stays active and no entry is selected.
TEST(TabReopenTest, MissingFilesAreSkippedAndTheirLockFallsOnNoOtherTab)
{
    FakeTabRow row;
    row.existing = { kA, kC };
    const QString gone = QStringLiteral("/notes/gone.rvf");

    EXPECT_TRUE(
        ReopenTabs(content({ { kA, false }, { gone, true }, { QString(), false }, { kC, false } }, { gone }),
            false, row));

    EXPECT_EQ(row.paths(), (QStringList { kA, kC }));
    EXPECT_EQ(row.activePath(), kC); // the missing selection changes nothing
    EXPECT_TRUE(row.selectedEntries.isEmpty());
}

// The new tab made for unopenable a.rvf is closed again, so only x.rvf and b.tbl remain and
// a.rvf's lock goes nowhere.
TEST(TabReopenTest, FailedOpenInAGroupLeavesNoEmptyTab)
{
    FakeTabRow row;
    row.tabs = { { kX, false } };
    row.existing = { kA, kB, kX };
    row.unopenable = { kA };

    EXPECT_TRUE(ReopenTabs(content({ { kA, true }, { kB, false } }), true, row));

    EXPECT_EQ(row.paths(), (QStringList { kX, kB }));
}

// At start-up the failed a.rvf leaves the first tab empty, so b.tbl fills it instead of taking a
// new tab.
TEST(TabReopenTest, FailedFirstOpenAtStartUpLetsTheNextFileFillThatTab)
{
    FakeTabRow row;
    row.existing = { kA, kB, kC };
    row.unopenable = { kA };

    EXPECT_TRUE(ReopenTabs(content({ { kA, false }, { kB, false }, { kC, false } }), false, row));

    EXPECT_EQ(row.paths(), (QStringList { kB, kC }));
}

// A locked active tab with a note is not reused at start-up: a.rvf gets a new tab, fails and that
// tab is closed, then b.tbl gets its own.
TEST(TabReopenTest, ALockedActiveTabKeepsItsNoteAndAFailedOpenLeavesNoEmptyTab)
{
    FakeTabRow row;
    row.tabs = { { kX, true } };
    row.existing = { kA, kB, kX };
    row.unopenable = { kA };

    EXPECT_TRUE(ReopenTabs(content({ { kA, false }, { kB, false } }), false, row));

    EXPECT_EQ(row.paths(), (QStringList { kX + QLatin1String(" [locked]"), kB }));
}

// Nothing opens, so false; the single empty tab survives because closeActiveTab keeps one tab. A
// missing file makes ReadTabFile return false without touching the row.
TEST(TabReopenTest, NothingOpenedReportsFalse)
{
    FakeTabRow row;
    row.existing = { kA };
    row.unopenable = { kA };
    EXPECT_FALSE(ReopenTabs(content({ { kA, false }, { kB, false } }, { kA }), false, row));
    EXPECT_EQ(row.paths(), QStringList { QString() });

    FakeTabRow untouched;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(ReadTabFile(dir.filePath(QStringLiteral("none.grp")), true, kPosixProgram, untouched));
    EXPECT_EQ(untouched.tabCount(), 1);
}

// With no room for a new tab, the group's a.rvf is not loaded over x.rvf and the call reports
// false.
TEST(TabReopenTest, WithoutRoomForATabTheActiveNoteIsNotReplaced)
{
    FakeTabRow row;
    row.tabs = { { kX, false } };
    row.maxTabs = 1;
    row.existing = { kA, kX };

    EXPECT_FALSE(ReopenTabs(content({ { kA, true } }), true, row));

    EXPECT_EQ(row.paths(), QStringList { kX });
}

// At start-up a.rvf, first, goes into the active tab; the missing file becomes Skip and loses its
// lock, the open x.rvf becomes Activate and keeps its lock, and the rest open in new tabs. In
// group mode even the first file gets a new tab. activePath is the selection, or without one the
// last file handled, even when that step only activates.
TEST(TabReopenTest, PlanListsTheStepsOfTheCounterRule)
{
    const QString gone = QStringLiteral("/notes/gone.rvf");
    const QSet<QString> existing = { kA, kB, kC, kX };
    const auto exists = [&](const QString &p) { return existing.contains(p); };
    const auto isOpen = [](const QString &p) { return p == kX; };
    const TabFileContent c
        = content({ { kA, false }, { gone, true }, { kX, true }, { kB, false }, { kC, true } }, { kB });

    const TabReopenPlan startUp = PlanTabReopen(c, false, exists, isOpen);
    const QList<TabReopenStep> startSteps = {
        { kA, TabReopenAction::OpenInActiveTab, false },
        { gone, TabReopenAction::Skip, false },
        { kX, TabReopenAction::Activate, true },
        { kB, TabReopenAction::OpenInNewTab, false },
        { kC, TabReopenAction::OpenInNewTab, true },
    };
    EXPECT_EQ(startUp.steps, startSteps);
    EXPECT_EQ(startUp.activePath, kB);

    const TabReopenPlan group = PlanTabReopen(c, true, exists, isOpen);
    EXPECT_EQ(group.steps.first(), (TabReopenStep { kA, TabReopenAction::OpenInNewTab, false }));

    // No selection: the last file handled stays active.
    EXPECT_EQ(PlanTabReopen(content({ { kA, false }, { kX, false } }), false, exists, isOpen).activePath, kX);
}

// --- groups ------------------------------------------------------------------

TEST(TabGroupsTest, NamesFilesAndBackups)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder named groups under the given path; GroupFilePath adds ".grp" to a group name.
    const QString groups = GroupsFolder(dir.path());
    EXPECT_EQ(groups, dir.filePath(QStringLiteral("groups")));
    ASSERT_TRUE(QDir().mkpath(groups));

    EXPECT_EQ(GroupFilePath(groups, QStringLiteral("Work")), groups + QStringLiteral("/Work.grp"));
    // A mixed-case extension, a dot inside the name, a backup, another extension and a bare
    // ".grp", plus a folder ending in .grp below.
    for (const char *name : { "Work.grp", "zeta.GRP", "alpha.b.grp", "Work.grp_bak", "notes.txt", ".grp" })
        writeAll(QDir(groups).filePath(QLatin1String(name)), "File=\r\n");
    ASSERT_TRUE(QDir(groups).mkpath(QStringLiteral("folder.grp")));

    // Only files ending in .grp, in any case, count; just the last extension is stripped, the
    // nameless ".grp" and the folder are left out, and the order ignores case.
    EXPECT_EQ(ListGroups(groups),
        (QStringList { QStringLiteral("alpha.b"), QStringLiteral("Work"), QStringLiteral("zeta") }));
    // Lookup ignores case but returns the name as spelled on disk; a folder and another extension
    // are not found.
    EXPECT_EQ(
        FindGroupFile(groups, QStringLiteral("WORK")), QDir(groups).filePath(QStringLiteral("Work.grp")));
    EXPECT_EQ(
        FindGroupFile(groups, QStringLiteral("Zeta")), QDir(groups).filePath(QStringLiteral("zeta.GRP")));
    EXPECT_TRUE(FindGroupFile(groups, QStringLiteral("folder")).isEmpty());
    EXPECT_TRUE(FindGroupFile(groups, QStringLiteral("notes")).isEmpty());
    // Three backup names come back though only the first exists, so these are names, not found
    // files.
    EXPECT_EQ(GroupBackupFiles(groups, QStringLiteral("Work")),
        (QStringList { groups + QStringLiteral("/Work.grp_bak"), groups + QStringLiteral("/Work.grp_bak2"),
            groups + QStringLiteral("/Work.grp_bak3") }));
}

} // namespace
