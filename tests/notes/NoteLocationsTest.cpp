/*
 * Tests the note-locations list, a text file of TAB-separated lines that each hold a name, a
 * folder and a close-on-minimize flag. The fixture gives each test a fresh temporary folder for
 * the list file and pairs that file with a program path, because a folder stored as "$:" takes its
 * drive letter from the program. The tests cover splitting and parsing a single line, reading the
 * file into numbered locations, and what is derived from it: the menu, the panel text, switch
 * targets and the folders closed on minimizing. They end with the dialog's sorted list and saving
 * it with a "_bak" copy. Each test writes its own list before reading it.
 */
#include "notes/NoteLocations.h"

#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ov;
using ov::test::readAll;
using ov::test::writeAll;

namespace {

// Program paths with and without a drive letter.
const QString kProgramOnE = QStringLiteral("E:\\Ostravelina\\ostravelina.exe");
// A second drive letter, so a "$:" folder can be shown following the program when it moves.
const QString kProgramOnF = QStringLiteral("F:\\Tools\\Ostravelina\\ostravelina.exe");
// No drive letter at all, so a "$:" folder stays exactly as stored.
const QString kPosixProgram = QStringLiteral("/opt/ostravelina/bin/ostravelina");

// pathsFile() is the list inside m_dir, named kNoteLocationsFileName, and source() pairs it with a
// program path, by default the one without a drive letter.
class NoteLocationsTest : public ::testing::Test
{
protected:
    // Every helper builds paths inside m_dir, so a folder that could not be created stops the test
    // before anything is written.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString pathsFile() const { return path(QLatin1String(kNoteLocationsFileName)); }
    NoteLocationsSource source(const QString &programPath = kPosixProgram) const
    {
        return { pathsFile(), programPath };
    }
    // Creates the folder and any parents so that a location pointing at it resolves to an existing
    // directory; a failed mkpath is recorded, but the path is still returned.
    QString folder(const QString &name) const
    {
        EXPECT_TRUE(QDir(m_dir.path()).mkpath(name));
        return path(name);
    }
    // Stores the text as UTF-8 with the line endings exactly as the test spells them, so CRLF,
    // stray blanks and a missing last ending all reach the reader.
    void writePaths(const QString &text) const { writeAll(pathsFile(), text.toUtf8()); }

    QTemporaryDir m_dir;
};

// --- fields of a line -------------------------------------------------------

struct LineCase
{
    // The raw line, then the three fields SplitNoteLocationLine should return and whether
    // IsBlankNoteLocationLine should hold.
    const char *line;
    const char *name;
    const char *folder;
    const char *flag;
    // Blank means every field is whitespace, not only an empty line: "  \t \t  " splits into
    // spaces yet counts as blank, while " x " does not.
    bool blank;
};

// Worked cases: "A\tB\tC\tD\tE" keeps the first three fields and drops the rest, a missing field
// comes back empty, and fields are never trimmed.
const LineCase kLineCases[] = {
    { "Work\t/data/work\t1", "Work", "/data/work", "1", false },
    { "My notes\t/data/my notes\t0", "My notes", "/data/my notes", "0", false },
    { "Work", "Work", "", "", false },
    { "Work\t/data/work", "Work", "/data/work", "", false },
    { "A\tB\tC\tD\tE", "A", "B", "C", false },
    { "\t/data/nameless\t1", "", "/data/nameless", "1", false },
    { "A\t\t1", "A", "", "1", false },
    // A stray CR or LF inside a line breaks a field like a TAB.
    { "A\rB\nC", "A", "B", "C", false },
    { "", "", "", "", true },
    { "\t\t", "", "", "", true },
    { "  \t \t  ", "  ", " ", "  ", true },
    { " x ", " x ", "", "", false },
};

TEST(NoteLocationLineTest, splitsAtTheFirstBreakPerFieldAndKnowsBlankLines)
{
    for (const LineCase &c : kLineCases) {
        const QString line = QString::fromUtf8(c.line);
        SCOPED_TRACE(line.toStdString());
        // Each field ends at the first TAB, CR or LF, so a line needs no ending removed before it
        // is split.
        const NoteLocationFields fields = SplitNoteLocationLine(line);
        EXPECT_EQ(fields.name, QString::fromUtf8(c.name));
        EXPECT_EQ(fields.folder, QString::fromUtf8(c.folder));
        EXPECT_EQ(fields.flag, QString::fromUtf8(c.flag));
        EXPECT_EQ(IsBlankNoteLocationLine(line), c.blank);
    }
}

// The flag must be exactly the text "1": "01", " 1" and an empty flag all leave closeOnMinimize
// false, and extra fields after the flag are ignored.
TEST(NoteLocationLineTest, onlyAFlagOfExactlyOneClosesOnMinimize)
{
    const struct
    {
        const char *line;
        bool close;
    } cases[] = {
        { "A\t/a\t1", true },
        { "A\t/a\t0", false },
        { "A\t/a\t", false },
        { "A\t/a\t01", false },
        { "A\t/a\t 1", false },
        { "A\t/a\t1\tmore", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        // ParseNoteLocation needs a program path to expand "$:"; the POSIX path leaves these
        // folders as written.
        EXPECT_EQ(ParseNoteLocation(QString::fromUtf8(c.line), kPosixProgram).closeOnMinimize, c.close);
    }
}

// --- reading the file -----------------------------------------------------------

TEST_F(NoteLocationsTest, readsNonBlankLinesInFileOrderNumberedAmongThemselves)
{
    // The lines are Zeta, an empty line, " \t ", Büro, a lone TAB and Alpha; the three blank ones
    // are dropped and index counts only the kept lines, so Alpha is 3, not 6.
    writePaths(QStringLiteral("Zeta\t/z\t0\r\n\r\n \t \r\nB\u00fcro\t/b\t1\r\n\t\r\nAlpha\t/a\t0\r\n"));
    const QList<NoteLocation> locations = ReadNoteLocations(source());
    ASSERT_EQ(locations.size(), 3);
    EXPECT_EQ(locations[0].name, QStringLiteral("Zeta"));
    EXPECT_EQ(locations[0].index, 1);
    EXPECT_EQ(locations[1].name, QStringLiteral("B\u00fcro"));
    EXPECT_EQ(locations[1].folder, QStringLiteral("/b"));
    EXPECT_TRUE(locations[1].closeOnMinimize);
    EXPECT_EQ(locations[1].index, 2);
    // line keeps the stored text without its CRLF ending.
    EXPECT_EQ(locations[2].line, QStringLiteral("Alpha\t/a\t0"));
    EXPECT_EQ(locations[2].index, 3);
}

// With no list file, every reader returns an empty result, and resolving any index reports
// NoSuchEntry.
TEST_F(NoteLocationsTest, aMissingFileIsAnEmptyListEverywhere)
{
    EXPECT_TRUE(ReadNoteLocations(source()).isEmpty());
    EXPECT_TRUE(LoadNoteLocationLines(pathsFile()).isEmpty());
    EXPECT_TRUE(CloseOnMinimizeFolders(source()).isEmpty());
    // With no location to match, the name is the folder's last path component.
    EXPECT_EQ(LocationNameOf(QStringLiteral("/home/ann/Notes"), source()), QStringLiteral("Notes"));
    EXPECT_EQ(ResolveNoteLocation(source(), 1).outcome, NoteLocationTarget::Outcome::NoSuchEntry);
    // With no entries the menu checks the default item, because the current folder equals the
    // default one.
    const NoteLocationMenuModel menu = BuildNoteLocationMenu(ReadNoteLocations(source()), "/a", "/a");
    EXPECT_TRUE(menu.defaultChecked);
    EXPECT_TRUE(menu.entries.isEmpty());
}

TEST_F(NoteLocationsTest, driveRelativeFoldersFollowTheProgramsDrive)
{
    // Only "$:" is drive-relative; "D:" and a POSIX path are absolute and are kept as they are.
    writePaths(
        QStringLiteral("Stick\t$:\\Notes\\Work\t0\r\nOther\tD:\\Notes\t0\r\nHome\t/home/ann/notes\t0\r\n"));

    const QList<NoteLocation> onE = ReadNoteLocations(source(kProgramOnE));
    ASSERT_EQ(onE.size(), 3);
    EXPECT_EQ(onE[0].folder, QStringLiteral("E:\\Notes\\Work"));
    EXPECT_EQ(onE[1].folder, QStringLiteral("D:\\Notes"));
    EXPECT_EQ(onE[2].folder, QStringLiteral("/home/ann/notes"));

    // The program moved to another drive letter: the location moves with it.
    EXPECT_EQ(ReadNoteLocations(source(kProgramOnF))[0].folder, QStringLiteral("F:\\Notes\\Work"));
    // A program without a drive letter leaves the stored text as it is.
    EXPECT_EQ(ReadNoteLocations(source(kPosixProgram))[0].folder, QStringLiteral("$:\\Notes\\Work"));

    // The folder is matched with its drive letter restored.
    EXPECT_EQ(
        LocationNameOf(QStringLiteral("e:\\notes\\work\\"), source(kProgramOnE)), QStringLiteral("Stick"));
    // The current folder matches the first entry, so that entry is checked and the default item is
    // not.
    const NoteLocationMenuModel menu
        = BuildNoteLocationMenu(onE, QStringLiteral("E:\\Notes\\Work"), QStringLiteral("C:\\Notes"));
    EXPECT_FALSE(menu.defaultChecked);
    EXPECT_TRUE(menu.entries[0].checked);
}

TEST_F(NoteLocationsTest, twoEntriesWithOneFolderAreBothCheckedAndThePanelNamesTheFirst)
{
    // shared, SHARED/ and shared name the same folder, because folders are compared case-blind
    // with a trailing slash ignored.
    const QString shared = folder(QStringLiteral("shared"));
    const QString other = folder(QStringLiteral("other"));
    // File order, not alphabetical order, decides which name wins.
    writePaths(QStringLiteral("Zeta\t%1\t0\r\nAlpha\t%2/\t0\r\nMid\t%3\t0\r\n")
                   .arg(shared, shared.toUpper(), other));
    const QList<NoteLocation> locations = ReadNoteLocations(source());

    const NoteLocationMenuModel menu = BuildNoteLocationMenu(locations, shared + '/', path("default"));
    EXPECT_FALSE(menu.defaultChecked);
    // Each entry is caption, checked and index, where index is the 1-based position among
    // non-blank lines, the value ResolveNoteLocation takes.
    const QList<NoteLocationMenuEntry> expected = {
        { "Zeta", true, 1 },
        { "Alpha", true, 2 },
        { "Mid", false, 3 },
    };
    EXPECT_EQ(menu.entries, expected);

    // The panel names the first matching entry in file order and shows because the folder is not
    // the default one.
    const NoteLocationPanelState panel = LocationPanelState(locations, shared, path("default"));
    EXPECT_EQ(panel.text, QStringLiteral("Zeta"));
    EXPECT_TRUE(panel.visible);
}

TEST_F(NoteLocationsTest, thePanelShowsOnlyAwayFromTheDefaultFolder)
{
    writePaths(QStringLiteral("Archive\t/data/archive\t0\r\n"));
    const QList<NoteLocation> locations = ReadNoteLocations(source());
    // Matching ignores case and any number of trailing slashes. An unlisted folder shows its own
    // last component. The panel hides only when the current folder is the default one under the
    // same comparison, and "Notes2", which merely shares a prefix, still shows.
    const struct
    {
        const char *current;
        const char *defaultFolder;
        const char *text;
        bool visible;
    } cases[] = {
        { "/data/archive", "/home/ann/Notes", "Archive", true },
        { "/data/Archive/", "/home/ann/Notes", "Archive", true },
        { "/data/archive//", "/home/ann/Notes", "Archive", true },
        // Not listed: the folder's own name.
        { "/data/projects/", "/home/ann/Notes", "projects", true },
        { "/home/ann/Notes", "/home/ann/Notes", "Notes", false },
        { "/home/ann/notes/", "/home/ann/Notes", "notes", false },
        { "/home/ann/Notes2", "/home/ann/Notes", "Notes2", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.current);
        const NoteLocationPanelState state = LocationPanelState(locations, c.current, c.defaultFolder);
        EXPECT_EQ(state.text, QString::fromUtf8(c.text));
        EXPECT_EQ(state.visible, c.visible);
    }
}

// --- switching --------------------------------------------------------------------

TEST_F(NoteLocationsTest, menuPositionsSkipBlankLinesAndOpenTheLocationShown)
{
    const QString a = folder(QStringLiteral("a"));
    const QString b = folder(QStringLiteral("b"));
    // Two blank lines lie between the entries, so Second has index 2 although it is the file's
    // fourth line.
    writePaths(QStringLiteral("First\t%1\t0\r\n\r\n\t \t\r\nSecond\t%2\t0\r\n").arg(a, b));

    const NoteLocationMenuModel menu = BuildNoteLocationMenu(ReadNoteLocations(source()), a, path("default"));
    ASSERT_EQ(menu.entries.size(), 2);
    for (const NoteLocationMenuEntry &entry : menu.entries) {
        SCOPED_TRACE(entry.caption.toStdString());
        // The menu's index is passed back to ResolveNoteLocation, which must land on the entry
        // that the caption names.
        const NoteLocationTarget target = ResolveNoteLocation(source(), entry.index);
        EXPECT_EQ(target.outcome, NoteLocationTarget::Outcome::Found);
        EXPECT_EQ(target.folder, entry.caption == QLatin1String("First") ? a : b);
    }
    // Zero, a negative index and one past the last entry all find nothing.
    for (int index : { 0, -1, 3 })
        EXPECT_EQ(ResolveNoteLocation(source(), index).outcome, NoteLocationTarget::Outcome::NoSuchEntry);
}

TEST_F(NoteLocationsTest, aMissingFolderGivesTheMessageInsteadOfASwitch)
{
    const QString gone = path("gone/away");
    writeAll(path("plain-file"), "x");
    // Three kinds of missing: a path never created, a regular file, and a line with no folder
    // field.
    writePaths(QStringLiteral("Gone\t%1\t0\r\nFile\t%2\t0\r\nNo folder\r\n").arg(gone, path("plain-file")));

    const NoteLocationTarget missing = ResolveNoteLocation(source(), 1);
    EXPECT_EQ(missing.outcome, NoteLocationTarget::Outcome::FolderMissing);
    // The message is the fixed text, a blank line, then the folder as stored.
    EXPECT_EQ(missing.message, QStringLiteral("Directory not found:\n\n") + gone);

    EXPECT_EQ(ResolveNoteLocation(source(), 2).outcome, NoteLocationTarget::Outcome::FolderMissing);
    // An empty folder must not be taken for the working folder.
    const NoteLocationTarget empty = ResolveNoteLocation(source(), 3);
    EXPECT_EQ(empty.outcome, NoteLocationTarget::Outcome::FolderMissing);
    // With an empty folder the message ends right after the fixed text.
    EXPECT_EQ(empty.message, QStringLiteral("Directory not found:\n\n"));
}

// --- closing notes on minimising ---------------------------------------------

TEST_F(NoteLocationsTest, foldersMarkedToCloseOnMinimize)
{
    // The last line has flag 1 but no folder, so it adds nothing; the result keeps file order and
    // the folders as stored.
    writePaths(QStringLiteral("Net\t/mnt/Server/Notes\t1\r\nLocal\t/home/ann/more\t0\r\n"
                              "Stick\t/media/stick\t1\r\nNo folder\t\t1\r\n"));
    const QStringList folders = CloseOnMinimizeFolders(source());
    EXPECT_EQ(folders, QStringList({ "/mnt/Server/Notes", "/media/stick" }));

    // The note matches its folder as a case-blind prefix, here differing in case in two
    // components.
    EXPECT_TRUE(NoteLiesInFolders(QStringLiteral("/mnt/server/notes/Work/plan.rvf"), folders));
    EXPECT_TRUE(NoteLiesInFolders(QStringLiteral("/media/stick/a.tbl"), folders));
    EXPECT_FALSE(NoteLiesInFolders(QStringLiteral("/home/ann/more/a.rvf"), folders));
    // Neither an empty list nor a list holding only an empty folder matches any note.
    EXPECT_FALSE(NoteLiesInFolders(QStringLiteral("/home/ann/a.rvf"), {}));
    EXPECT_FALSE(NoteLiesInFolders(QStringLiteral("/home/ann/a.rvf"), { QString() }));
}

// --- the dialog's list and its saving ----------------------------------------------

TEST_F(NoteLocationsTest, theDialogsListIsSortedCaseBlindWithoutBlankLines)
{
    // Both Alpha lines survive and are ordered by their whole text, so "/0" comes before "/a"; the
    // last line has no ending and is still read.
    writePaths(QStringLiteral("beta\t/b\t0\r\n\r\nAlpha\t/a\t1\r\n \t\r\ngamma\t/g\t0\r\nAlpha\t/0\t0"));
    EXPECT_EQ(LoadNoteLocationLines(pathsFile()),
        QStringList({ "Alpha\t/0\t0", "Alpha\t/a\t1", "beta\t/b\t0", "gamma\t/g\t0" }));
}

TEST_F(NoteLocationsTest, savingSortsTheLinesAndKeepsThePreviousListInBak)
{
    // Held for the whole test so that any retry pause inside saving does not wait in real time.
    test::FakeClock clock;
    const QByteArray previous = "old\t/old\t0\r\n";
    writeAll(pathsFile(), previous);

    // The lines are written sorted case-blind (alpha, Mike, zulu), each ended by CRLF, and the
    // file as it was before the save goes to "_bak".
    ASSERT_TRUE(SaveNoteLocationLines(pathsFile(), { "zulu\t/z\t0", "Mike\t/m\t1", "alpha\t/a\t0" }));
    const QByteArray written = "alpha\t/a\t0\r\nMike\t/m\t1\r\nzulu\t/z\t0\r\n";
    EXPECT_EQ(readAll(pathsFile()), written);
    EXPECT_EQ(readAll(pathsFile() + "_bak"), previous);

    // Closing again without a change leaves the previous list in "_bak".
    ASSERT_TRUE(SaveNoteLocationLines(pathsFile(), { "Mike\t/m\t1", "alpha\t/a\t0", "zulu\t/z\t0" }));
    EXPECT_EQ(readAll(pathsFile()), written);
    EXPECT_EQ(readAll(pathsFile() + "_bak"), previous);

    // The next change makes the list just replaced the backup.
    ASSERT_TRUE(SaveNoteLocationLines(pathsFile(), {}));
    EXPECT_EQ(readAll(pathsFile()), QByteArray());
    EXPECT_EQ(readAll(pathsFile() + "_bak"), written);
}

TEST_F(NoteLocationsTest, savingCreatesTheFileAndReportsAFailedWrite)
{
    // The file is written as UTF-8 with CRLF; with no earlier file there is nothing to back up, so
    // no "_bak" appears.
    ASSERT_TRUE(SaveNoteLocationLines(pathsFile(), { QStringLiteral("B\u00fcro\t/b\t0") }));
    EXPECT_EQ(readAll(pathsFile()), QByteArray("B\xc3\xbcro\t/b\t0\r\n"));
    EXPECT_FALSE(QFile::exists(pathsFile() + "_bak"));

    test::FakeClock clock; // the write retries pause on the fake clock
    writeAll(path("file"), "x");
    // The parent "file" is a regular file, so nothing can be created beneath it and saving returns
    // false.
    EXPECT_FALSE(SaveNoteLocationLines(path("file/velinpad.paths"), { "A\t/a\t0" }));
}

TEST_F(NoteLocationsTest, aListThatExistsButCannotBeReadIsNeverWrittenOver)
{
    test::FakeClock clock;
    // A broken link and a folder stand for a file the program may not read
    // (permissions do not hold back every user).
    ASSERT_TRUE(QFile::link(path("velinpad.target"), pathsFile()));
    EXPECT_TRUE(NoteLocationsFileUnreadable(pathsFile()));
    EXPECT_FALSE(SaveNoteLocationLines(pathsFile(), {}));
    EXPECT_FALSE(QFile::exists(path("velinpad.target")));
    EXPECT_TRUE(QFileInfo(pathsFile()).isSymLink());

    QFile::remove(pathsFile());
    // A folder under the list's name is also unreadable, and saving leaves it a folder.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(pathsFile()));
    EXPECT_TRUE(NoteLocationsFileUnreadable(pathsFile()));
    EXPECT_FALSE(SaveNoteLocationLines(pathsFile(), { "A\t/a\t0" }));
    EXPECT_TRUE(QFileInfo(pathsFile()).isDir());

    // A missing file and a readable one are no reason to hold back.
    ASSERT_TRUE(QDir(m_dir.path()).rmdir(pathsFile()));
    EXPECT_FALSE(NoteLocationsFileUnreadable(pathsFile()));
    writePaths(QStringLiteral("A\t/a\t0\r\n"));
    EXPECT_FALSE(NoteLocationsFileUnreadable(pathsFile()));
}

TEST(NoteLocationInputTest, nameAndFolderMustNotBeBlank)
{
    // Both fields need something besides whitespace; surrounding spaces are accepted as they are.
    const struct
    {
        const char *name;
        const char *folder;
        bool valid;
    } cases[] = {
        { "Work", "/data/work", true },
        { "", "/data/work", false },
        { "  ", "/data/work", false },
        { "Work", "", false },
        { "Work", " \t ", false },
        { " W ", " /x ", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.folder);
        EXPECT_EQ(IsValidNoteLocationInput(QString::fromUtf8(c.name), QString::fromUtf8(c.folder)), c.valid);
    }
}

TEST(NoteLocationInputTest, theLineStoresTheFolderDriveRelativeAndCannotBeSplitByItsFields)
{
    // A folder on the program's drive is stored as "$:" whatever the case of its letter, a folder
    // on another drive keeps its letter, and the flag is written as "1" or "0".
    EXPECT_EQ(BuildNoteLocationLine("Stick", "e:\\Notes", true, kProgramOnE),
        QStringLiteral("Stick\t$:\\Notes\t1"));
    EXPECT_EQ(BuildNoteLocationLine("Share", "D:\\Notes", false, kProgramOnE),
        QStringLiteral("Share\tD:\\Notes\t0"));
    EXPECT_EQ(BuildNoteLocationLine("Home", "/home/ann", false, kPosixProgram),
        QStringLiteral("Home\t/home/ann\t0"));

    // A pasted TAB or line break would shift the fields or start a new line.
    const QString line = BuildNoteLocationLine("A\tB\r\nC", "/x\ty", true, kPosixProgram);
    // Each TAB, CR and LF inside a field becomes one space, so the CRLF gives two spaces, and
    // parsing returns the cleaned fields unchanged.
    EXPECT_EQ(line, QStringLiteral("A B  C\t/x y\t1"));
    const NoteLocation parsed = ParseNoteLocation(line, kPosixProgram);
    EXPECT_EQ(parsed.name, QStringLiteral("A B  C"));
    EXPECT_EQ(parsed.folder, QStringLiteral("/x y"));
    EXPECT_TRUE(parsed.closeOnMinimize);
}

} // namespace
