/*
 * Checks how InitFolders picks the parent of the data folders, creates the config, trash, notes,
 * temp, clips and groups folders, and reports failures. It also checks how legacy notes and
 * configuration files lying beside the program are moved into those folders, through InitFolders
 * or MoveLegacyData directly. The inputs are a location file "vpcommon.ini" beside the program and
 * a FolderEnvironment holding the program path, the data root and the login name. Each test lays
 * out files in a temporary tree, runs the code once, then inspects the AAA_STRUCT record, the
 * disk, the messages the ScriptedPrompter recorded and the calls the FatalExitRecorder counted.
 */
#include "core/DataFolders.h"

#include "core/FatalExit.h"
#include "core/Profiling.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// Each test gets a fresh temporary tree holding "prog" for the program and "home/.local/share" as
// the per-user data root.
class DataFoldersTest : public ::testing::Test
{
protected:
    // Both folders must exist before a run, because the table below shows that a data root that
    // does not exist ("home/missing") makes the data go beside the program instead.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("prog"))));
        ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("home/.local/share"))));
        // Only a file path is given; the tests expect the program folder to be its parent, "prog".
        m_env.programFilePath = at(QStringLiteral("prog/ostravelina"));
        m_env.dataRoot = at(QStringLiteral("home/.local/share"));
        // The login name becomes a folder level under a custom data folder, as in
        // "custom/alice/Ostravelina".
        m_env.loginName = QStringLiteral("alice");
    }
    // Profiling is a process-wide switch that InitFolders can turn on, so it is cleared to keep it
    // from reaching later tests.
    void TearDown() override { SetProfilingEnabled(false); }

    // The path is normalized so that it compares equal to the folder strings the code under test
    // stores.
    QString at(const QString &rel) const { return QDir::cleanPath(m_dir.path() + QLatin1Char('/') + rel); }
    void put(const QString &rel, const QByteArray &bytes) const
    {
        // Parent folders are made first because many files go several levels deep, such as
        // ".../Ostravelina/config/velinpad.ini".
        QDir().mkpath(QFileInfo(at(rel)).absolutePath());
        QFile f(at(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray content(const QString &rel) const
    {
        QFile f(at(rel));
        // A missing file reads as "<missing>" rather than as empty bytes, so an expected empty
        // content cannot match a file that is absent.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    bool exists(const QString &rel) const { return QFileInfo::exists(at(rel)); }

    // The whole tree is removed when the fixture is destroyed.
    QTemporaryDir m_dir;
    FolderEnvironment m_env;
    // Records the text and kind of every message shown during a run and gives back queued answers
    // to questions.
    test::ScriptedPrompter m_prompter;
    // Counts fatal exits and keeps the last exit code instead of ending the test process.
    FatalExitRecorder m_fatal;
};

// One row of the table-driven test below; each row is run in its own temporary folder.
struct ResolveCase
{
    const char *name;
    const char *location; // "vpcommon.ini"; nullptr: no file. "{tmp}" is the test folder
    const char *dataRoot; // relative to the test folder, "" unknown, absolute kept
    const char *extraFolder; // created before the run, relative to the test folder
    // For example "prog" means the data folders are expected directly beside the program, as
    // "prog/config", "prog/notes" and so on.
    const char *expectedBase; // the data folders' parent, relative to the test folder
    // The value the record's portable flag must have after the run.
    bool portable;
    // Whether profiling must be on after the run.
    bool profiling;
};

// Worked rows: CustomDataDir='{tmp}/custom' has its apostrophes removed and the login name and
// "Ostravelina" added, giving "custom/alice/Ostravelina". With CustomDataDirAddUser=0 only
// "Ostravelina" is added, and the trailing slash inside the quotes is dropped. Portable=1 puts the
// data beside the program even when a custom folder is given. Section and key names match in any
// case ("[General]", "customdatadir"). debug_ov turns profiling on only for the value "1".
const ResolveCase kResolveCases[] = {
    { "noLocationFile_perUserFolder", nullptr, "home/.local/share", "",
        "home/.local/share/tarvix/Ostravelina", false, false },
    { "noLocationFile_noDataRoot_besideProgram", nullptr, "home/missing", "", "prog", false, false },
    { "unknownDataRoot_besideProgram", nullptr, "", "", "prog", false, false },
    // A data root of 4 characters or fewer is not trusted.
    { "shortDataRoot_besideProgram", nullptr, "/tmp", "", "prog", false, false },
    { "multiUserOff_besideProgram", "[general]\r\nMultiUser=0\r\n", "home/.local/share", "", "prog", false,
        false },
    { "portableWinsOverCustomFolder", "[general]\r\nPortable=1\r\nCustomDataDir={tmp}/custom\r\n",
        "home/.local/share", "custom", "prog", true, false },
    { "customFolderInApostrophes_addsUser", "[general]\r\nCustomDataDir='{tmp}/custom'\r\n",
        "home/.local/share", "custom", "custom/alice/Ostravelina", false, false },
    { "customFolderInQuotes_addUserOff",
        "[general]\r\nCustomDataDir=\"{tmp}/custom/\"\r\nCustomDataDirAddUser=0\r\n", "home/.local/share",
        "custom", "custom/Ostravelina", false, false },
    { "relativeCustomFolder_besideProgram", "[General]\r\ncustomdatadir=data\r\n", "home/.local/share",
        "prog/data", "prog/data/alice/Ostravelina", false, false },
    { "profilingSwitch", "[general]\r\ndebug_ov=1\r\nPortable=1\r\n", "home/.local/share", "", "prog", true,
        true },
    { "profilingNeedsExactlyOne", "[general]\r\ndebug_ov=yes\r\n", "home/.local/share", "",
        "home/.local/share/tarvix/Ostravelina", false, false },
};

// Runs every table row; SCOPED_TRACE attaches the row's name to any failure.
TEST_F(DataFoldersTest, resolvesFoldersFromLocationFile)
{
    for (const ResolveCase &c : kResolveCases) {
        SCOPED_TRACE(c.name);
        // A separate temporary folder per row keeps folders created by one row from changing how a
        // later row resolves.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // Same as the fixture's at(), but relative to this row's folder instead of m_dir.
        const auto rel = [&](const QString &r) { return QDir::cleanPath(dir.path() + QLatin1Char('/') + r); };
        QDir().mkpath(rel(QStringLiteral("prog")));
        QDir().mkpath(rel(QStringLiteral("home/.local/share")));
        // A custom folder must already exist; a missing one is a fatal error, as the next test
        // shows.
        if (*c.extraFolder)
            QDir().mkpath(rel(QString::fromLatin1(c.extraFolder)));
        if (c.location) {
            QFile f(rel(QStringLiteral("prog/vpcommon.ini")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // "{tmp}" is replaced with this row's absolute folder so that the location file can
            // name an absolute custom folder.
            f.write(QString::fromLatin1(c.location).replace(QStringLiteral("{tmp}"), dir.path()).toUtf8());
        }
        // The data root is left empty here and set on the next line.
        FolderEnvironment env { rel(QStringLiteral("prog/ostravelina")), QString(), QStringLiteral("alice") };
        const QString root = QString::fromLatin1(c.dataRoot);
        // An empty root stays empty (unknown) and an absolute one such as "/tmp" is kept, while
        // "home/.local/share" is resolved under this row's folder.
        env.dataRoot = root.isEmpty() || root.startsWith(QLatin1Char('/')) ? root : rel(root);

        AAA_STRUCT s;
        // A non-default language shows that InitFolders resets the whole record, because
        // english.lng is expected afterwards.
        s.language = QStringLiteral("klingon.lng"); // the record is reset first
        // Profiling starts in the opposite state from the expected one, so the later check proves
        // InitFolders set it either way.
        SetProfilingEnabled(!c.profiling);
        ASSERT_TRUE(InitFolders(s, env));

        const QString base = rel(QString::fromLatin1(c.expectedBase));
        EXPECT_EQ(s.programFolder, rel(QStringLiteral("prog")));
        EXPECT_EQ(s.configFolder, base + QStringLiteral("/config"));
        EXPECT_EQ(s.trashFolder, base + QStringLiteral("/trash"));
        EXPECT_EQ(s.notesFolder, base + QStringLiteral("/notes"));
        EXPECT_EQ(s.tempFolder, base + QStringLiteral("/temp"));
        // Both notes fields point at the same folder after a first resolution.
        EXPECT_EQ(s.defaultNotesFolder, s.notesFolder);
        EXPECT_EQ(s.clipsFolder, base + QStringLiteral("/config/clips"));
        EXPECT_EQ(s.groupsFolder, base + QStringLiteral("/config/groups"));
        // The folders must exist on disk, not only be named in the record.
        for (const QString &folder :
            { s.configFolder, s.trashFolder, s.notesFolder, s.clipsFolder, s.groupsFolder, s.tempFolder })
            EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
        EXPECT_EQ(s.portable, c.portable);
        EXPECT_EQ(ProfilingEnabled(), c.profiling);
        // No velinpad.ini exists in any row's config folder, so every row is a first start.
        EXPECT_TRUE(s.firstStart);
        EXPECT_EQ(s.language, QStringLiteral("english.lng"));
        // On failure the recorded messages are joined with "|" to show what was said.
        EXPECT_TRUE(m_prompter.texts().isEmpty()) << m_prompter.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(m_fatal.calls(), 0);
    }
}

// A custom data folder that does not exist ends the start: InitFolders returns false, shows one
// message and calls the fatal exit with code 1.
TEST_F(DataFoldersTest, missingCustomFolder_showsMessageAndEnds)
{
    // The value is quoted in the file, but the expected message shows the path without the quotes.
    put(QStringLiteral("prog/vpcommon.ini"),
        "[general]\r\nCustomDataDir=\"" + at(QStringLiteral("nowhere")).toUtf8() + "\"\r\n");
    AAA_STRUCT s;
    EXPECT_FALSE(InitFolders(s, m_env));
    EXPECT_EQ(m_fatal.calls(), 1);
    EXPECT_EQ(m_fatal.lastCode(), 1);
    ASSERT_EQ(m_prompter.texts().size(), 1);
    EXPECT_EQ(m_prompter.texts().first(),
        QStringLiteral("Error: \"CustomDataDir\" not found!\r\n\r\n") + at(QStringLiteral("nowhere")));
    EXPECT_EQ(m_prompter.kinds().first(), MessageKind::SystemInformation);
    // Nothing was created anywhere.
    EXPECT_FALSE(exists(QStringLiteral("prog/config")));
    // The check happens before any folder is made, so neither the portable location nor the
    // per-user location was touched.
    EXPECT_FALSE(exists(QStringLiteral("home/.local/share/tarvix")));
}

// A value of megabytes in the location file is quoted, not laid out whole.
TEST_F(DataFoldersTest, missingCustomFolderOfAHugeValue_isQuotedShortly)
{
    // The value is the path followed by 5 MiB of 'x', so it names no existing folder.
    const QByteArray huge = at(QStringLiteral("nowhere/")).toUtf8() + QByteArray(5 * 1024 * 1024, 'x');
    put(QStringLiteral("prog/vpcommon.ini"), "[general]\r\nCustomDataDir=" + huge + "\r\n");
    AAA_STRUCT s;
    EXPECT_FALSE(InitFolders(s, m_env));
    EXPECT_EQ(m_fatal.calls(), 1);
    ASSERT_EQ(m_prompter.texts().size(), 1);
    const QString text = m_prompter.texts().first();
    // The message still begins with the error text and the start of the value, so the start of a
    // long value is kept.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Error: \"CustomDataDir\" not found!\r\n\r\n")
        + at(QStringLiteral("nowhere/"))));
    // The whole message stays at or under 500 characters even though the value alone is over 5
    // million.
    EXPECT_LE(text.size(), 500);
}

// With a settings file already in the per-user config folder, the start is not a first start, and
// tweak.ini from that folder is read during InitFolders.
TEST_F(DataFoldersTest, existingSettingsFile_isNoFirstStart_andTweaksAreRead)
{
    put(QStringLiteral("home/.local/share/tarvix/Ostravelina/config/velinpad.ini"),
        "[General]\r\ntray=0\r\n");
    put(QStringLiteral("home/.local/share/tarvix/Ostravelina/config/tweak.ini"), "[Note]\r\nBakFiles=x1\r\n");
    AAA_STRUCT s;
    // Set to false first, so the expected true shows the record was reset to its defaults and
    // "tray=0" from the file was not applied here.
    s.trayIcon = false;
    ASSERT_TRUE(InitFolders(s, m_env));
    EXPECT_FALSE(s.firstStart);
    // The file holds "BakFiles=x1" and the record is expected to hold 1.
    EXPECT_EQ(s.tweaks.bakFiles, 1);
    EXPECT_TRUE(s.trayIcon); // a built-in default; LoadSettings reads the file
}

// A failed folder creation is only reported: InitFolders still returns true and no fatal exit
// happens.
TEST_F(DataFoldersTest, folderThatCannotBeCreated_isReported)
{
    // The data root holds a regular file where "tarvix" should be a folder,
    // so no data folder can be made under it.
    put(QStringLiteral("prog/vpcommon.ini"),
        "[general]\r\nCustomDataDir=" + at(QStringLiteral("c")).toUtf8());
    // A regular file at "c/alice" sits where the login-name folder under the custom folder has to
    // be.
    put(QStringLiteral("c/alice"), "a file, not a folder");
    AAA_STRUCT s;
    EXPECT_TRUE(InitFolders(s, m_env));
    EXPECT_EQ(m_fatal.calls(), 0);
    ASSERT_EQ(m_prompter.texts().size(), 1);
    EXPECT_TRUE(m_prompter.texts().first().startsWith(QStringLiteral("Error: cannot create folder:")));
    // The message names the config folder, "c/alice/Ostravelina/config", as the one that could not
    // be made.
    EXPECT_TRUE(m_prompter.texts().first().contains(at(QStringLiteral("c/alice/Ostravelina/config"))));
}

// --- legacy layout ----------------------------------------------------------

const char kMovePrompt[]
    = "Notes will be moved to: \r\n{notes}\r\n\r\nConfiguration files will be moved to: "
      "\r\n{config}\r\n\r\n----------\r\n\r\nThis operation can take a few minutes.\r\nYou "
      "will not see a dialog during this operation, please wait until a MessageBox "
      "appears!\r\nPress OK to continue...";

// Legacy data in the program folder is moved into the per-user data folders after a confirmation
// message, and a second message follows when the move is done. Note files and their backups go to
// the notes folder with their subfolders, and configuration files go to the config folder.
// Settings backups, language files and the index file are removed, and unrelated files stay.
TEST_F(DataFoldersTest, legacyData_movedIntoDataFolders)
{
    // The names cover an upper-case extension ("B2.RTF"), notes in nested subfolders and backup
    // suffixes "_bak", "_bak2" and "_bak3", all of which must be moved.
    const QStringList noteFiles
        = { "a.rtf", "B2.RTF", "sub/b.rtf", "sub/b.rtf_bak2", "sub/deeper/c.rtf_bak", "d.rtf_bak3" };
    for (const QString &f : noteFiles)
        put(QStringLiteral("prog/") + f, "note " + f.toUtf8());
    const QStringList configFiles
        = { "velinpad.clo", "velinpad.clo_bak", "velinpad.adr", "velinpad.tool_bak3" };
    for (const QString &f : configFiles)
        put(QStringLiteral("prog/") + f, "cfg " + f.toUtf8());
    // velinpad.ini is moved as well, so its content must turn up unchanged in the config folder.
    put(QStringLiteral("prog/velinpad.ini"), "[General]\r\ntray=0\r\n");
    put(QStringLiteral("prog/velinpad.ini_bak"), "old");
    put(QStringLiteral("prog/old.lng"), "1000,x");
    put(QStringLiteral("prog/ostravelina.idx"), "index");
    put(QStringLiteral("prog/readme.txt"), "stays");
    put(QStringLiteral("prog/sub/picture.png"), "stays");

    AAA_STRUCT s;
    ASSERT_TRUE(InitFolders(s, m_env));
    EXPECT_EQ(m_fatal.calls(), 0);
    EXPECT_FALSE(s.firstStart); // "velinpad.ini" lay beside the program

    const QString data = QStringLiteral("home/.local/share/tarvix/Ostravelina/");
    ASSERT_EQ(m_prompter.texts().size(), 2);
    // The expected first message is the prompt template with the resolved notes and config folders
    // filled in.
    EXPECT_EQ(m_prompter.texts().at(0),
        QString::fromLatin1(kMovePrompt)
            .replace(QStringLiteral("{notes}"), s.notesFolder)
            .replace(QStringLiteral("{config}"), s.configFolder));
    EXPECT_EQ(m_prompter.texts().at(1), QStringLiteral("Done. Press OK to start Ostravelina..."));
    EXPECT_EQ(m_prompter.kinds(), QList<MessageKind>(2, MessageKind::SystemInformation));

    // Each note keeps its relative path under the notes folder and is gone from the program
    // folder.
    for (const QString &f : noteFiles) {
        EXPECT_EQ(content(data + QStringLiteral("notes/") + f), "note " + f.toUtf8()) << f.toStdString();
        EXPECT_FALSE(exists(QStringLiteral("prog/") + f)) << f.toStdString();
    }
    for (const QString &f : configFiles) {
        EXPECT_EQ(content(data + QStringLiteral("config/") + f), "cfg " + f.toUtf8()) << f.toStdString();
        EXPECT_FALSE(exists(QStringLiteral("prog/") + f)) << f.toStdString();
    }
    EXPECT_EQ(content(data + QStringLiteral("config/velinpad.ini")), "[General]\r\ntray=0\r\n");
    // Besides the removed files, the temporary file from the test write ("ostravelina.tmp") must
    // not remain.
    for (const char *gone : { "prog/velinpad.ini", "prog/velinpad.ini_bak", "prog/old.lng",
             "prog/ostravelina.idx", "prog/ostravelina.tmp" })
        EXPECT_FALSE(exists(QString::fromLatin1(gone))) << gone;
    // Files matching no legacy pattern, even inside a subfolder that held notes, are left in
    // place.
    EXPECT_TRUE(exists(QStringLiteral("prog/readme.txt")));
    EXPECT_TRUE(exists(QStringLiteral("prog/sub/picture.png")));
}

// A config folder that already holds velinpad.ini is in use, so no move is offered and the legacy
// files stay where they are.
TEST_F(DataFoldersTest, legacyData_notMovedWhenConfigFolderIsInUse)
{
    put(QStringLiteral("prog/velinpad.clo"), "legacy");
    put(QStringLiteral("prog/a.rtf"), "legacy");
    put(QStringLiteral("home/.local/share/tarvix/Ostravelina/config/velinpad.ini"), "[General]\r\n");
    AAA_STRUCT s;
    ASSERT_TRUE(InitFolders(s, m_env));
    EXPECT_TRUE(m_prompter.texts().isEmpty());
    EXPECT_TRUE(exists(QStringLiteral("prog/velinpad.clo")));
    EXPECT_TRUE(exists(QStringLiteral("prog/a.rtf")));
}

// In portable mode the notes folder is "prog/notes", inside the folder being searched for notes.
// Notes already there must not be moved again, which would make "prog/notes/notes".
TEST_F(DataFoldersTest, legacyNotes_portableNotesFolderInsideProgramFolder_notMovedTwice)
{
    put(QStringLiteral("prog/vpcommon.ini"), "[general]\r\nPortable=1\r\n");
    put(QStringLiteral("prog/velinpad.ini"), "[General]\r\n");
    put(QStringLiteral("prog/a.rtf"), "legacy");
    put(QStringLiteral("prog/notes/kept.rtf"), "already there");
    AAA_STRUCT s;
    ASSERT_TRUE(InitFolders(s, m_env));
    EXPECT_EQ(content(QStringLiteral("prog/notes/a.rtf")), "legacy");
    EXPECT_EQ(content(QStringLiteral("prog/notes/kept.rtf")), "already there");
    EXPECT_FALSE(exists(QStringLiteral("prog/notes/notes")));
    EXPECT_EQ(content(QStringLiteral("prog/config/velinpad.ini")), "[General]\r\n");
}

// A note already in the notes folder is never overwritten. Hitting one ends the move for that file
// mask, so "b.rtf", which comes after "a.rtf", also stays, while the other masks continue.
TEST_F(DataFoldersTest, legacyNotes_existingNoteIsNeverReplaced_andEndsThatMask)
{
    put(QStringLiteral("prog/velinpad.clo"), "alarms");
    put(QStringLiteral("prog/a.rtf"), "legacy a");
    put(QStringLiteral("prog/b.rtf"), "legacy b"); // sorted after a.rtf
    put(QStringLiteral("prog/a.rtf_bak"), "legacy backup");
    put(QStringLiteral("home/.local/share/tarvix/Ostravelina/notes/a.rtf"), "current a");
    AAA_STRUCT s;
    ASSERT_TRUE(InitFolders(s, m_env));
    EXPECT_EQ(content(QStringLiteral("home/.local/share/tarvix/Ostravelina/notes/a.rtf")), "current a");
    EXPECT_EQ(content(QStringLiteral("prog/a.rtf")), "legacy a");
    EXPECT_EQ(content(QStringLiteral("prog/b.rtf")), "legacy b");
    // The other masks go on.
    EXPECT_EQ(
        content(QStringLiteral("home/.local/share/tarvix/Ostravelina/notes/a.rtf_bak")), "legacy backup");
    EXPECT_EQ(m_fatal.calls(), 0);
}

// MoveLegacyData is called directly with folders set by hand. A failed test write in the program
// folder stops it before anything moves, shows the manual-move message and calls the fatal exit.
TEST_F(DataFoldersTest, legacyMove_testWriteFails_showsManualMoveMessageAndEnds)
{
    test::FakeClock clock; // the write's retry pauses cost nothing
    put(QStringLiteral("prog/velinpad.ini"), "[General]\r\n");
    put(QStringLiteral("prog/a.rtf"), "legacy");
    // A folder where the test file should go makes the test write fail.
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("prog/ostravelina.tmp"))));

    AAA_STRUCT s;
    s.programFolder = at(QStringLiteral("prog"));
    // The notes folder is given with a backslash, and the message is expected to show
    // ".../data/notes" with a forward slash.
    s.notesFolder = at(QStringLiteral("data\\notes")); // shown with forward slashes
    s.configFolder = at(QStringLiteral("data/config"));
    EXPECT_FALSE(MoveLegacyData(s, m_env.programFilePath));
    EXPECT_EQ(m_fatal.calls(), 1);
    ASSERT_EQ(m_prompter.texts().size(), 1);
    EXPECT_EQ(m_prompter.kinds().first(), MessageKind::SystemInformation);
    EXPECT_EQ(m_prompter.texts().first(),
        QStringLiteral("ERROR\r\n\r\nCannot move notes to: \r\n") + at(QStringLiteral("data")) + "/notes"
            + QStringLiteral("\r\n\r\nCannot move configuration files to: \r\n")
            + at(QStringLiteral("data/config"))
            + QStringLiteral("\r\n\r\nPlease move notes and configuration files manually to these locations, "
                             "then restart Ostravelina"));
    // Nothing was moved: the legacy note and settings file remain with their content.
    EXPECT_EQ(content(QStringLiteral("prog/a.rtf")), "legacy");
    EXPECT_TRUE(exists(QStringLiteral("prog/velinpad.ini")));
}

// A copy that fails during the move keeps the source file, shows "Error converting files!" as the
// last message and ends through the fatal exit.
TEST_F(DataFoldersTest, legacyMove_failedCopy_keepsSourceAndEnds)
{
    test::FakeClock clock; // the file layer's retry pauses cost nothing
    put(QStringLiteral("prog/velinpad.clo"), "alarms");
    put(QStringLiteral("prog/velinpad.adr"), "contacts");
    // A folder in the way of the copied contacts file; the file layer asks
    // whether to retry removing it, and the scripted answer gives up.
    ASSERT_TRUE(
        QDir().mkpath(at(QStringLiteral("home/.local/share/tarvix/Ostravelina/config/velinpad.adr"))));
    AAA_STRUCT s;
    EXPECT_FALSE(InitFolders(s, m_env));
    EXPECT_EQ(m_fatal.calls(), 1);
    // At least two messages are expected: the file layer's retry question and the final error.
    ASSERT_GE(m_prompter.texts().size(), 2);
    EXPECT_EQ(m_prompter.texts().last(), QStringLiteral("Error converting files!"));
    EXPECT_EQ(m_prompter.kinds().last(), MessageKind::Information);
    EXPECT_EQ(content(QStringLiteral("prog/velinpad.adr")), "contacts");
    // velinpad.clo was moved before velinpad.adr failed and is not moved back.
    EXPECT_EQ(content(QStringLiteral("home/.local/share/tarvix/Ostravelina/config/velinpad.clo")), "alarms");
}

} // namespace
