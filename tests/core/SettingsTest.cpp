/*
 * Checks the settings layer against real files in a temporary folder. LoadSettings fills a record
 * from an INI file, LoadWindowSettings adds the window keys afterwards, and WriteSettingsFile
 * writes the table's keys in table order with CR LF line ends, leaving a file untouched when
 * nothing changes. VisitSettingsKeys is driven with test visitors (EachKey, OtherThanDefault) to
 * list the table, give each key a non-default value and compare records field by field, so each
 * key in the table is covered by those tests. Further tests cover the installer registry values,
 * the tweak file, the week start day and small helpers.
 */
#include "core/Settings.h"

#include "core/FileOps.h"
#include "core/SettingsKeys.h"
#include "core/TAnsiIniFile.h"
#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace ov;

using ov::test::readAll;
using ov::test::writeAll;

namespace {

// Builds the path of a stored INI sample under the data folder that OV_TEST_DATA_DIR names at
// compile time.
QString fixture(const char *name)
{
    return QStringLiteral(OV_TEST_DATA_DIR "/ini/") + QLatin1String(name);
}

// Desktop interface font handed to LoadSettings; list fonts that use the default font take its
// name and size (11) with no row increase.
const InterfaceFont kDesktopFont { QStringLiteral("Cantarell"), 11 };
// Program path passed to every load and save. Only its drive letter matters in
// driveRelativePathsFollowTheProgramsDrive, where other paths are used.
const QString kProgram = QStringLiteral("/opt/ostravelina/ostravelina");

// Gives each test a fresh temporary folder holding velinpad.ini and a base record whose program
// and config folders are set, so defaults derived from those folders can be compared.
class SettingsFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_ini = m_dir.filePath("velinpad.ini");
        m_record.programFolder = QStringLiteral("/opt/ostravelina");
        m_record.configFolder = m_dir.path();
    }
    // Writes `content` as the INI file and loads it over a copy of m_record, failing the test if
    // LoadSettings returns false. m_record itself is never changed, so repeated loads in one test
    // start from the same base.
    AAA_STRUCT load(const QByteArray &content)
    {
        writeAll(m_ini, content);
        AAA_STRUCT s = m_record;
        EXPECT_TRUE(LoadSettings(m_ini, s, kProgram, kDesktopFont));
        return s;
    }

    // Fixed clock read by the loads, so a default such as "ten days before now" can be compared
    // exactly through m_clock.now().
    test::FakeClock m_clock;
    QTemporaryDir m_dir;
    QString m_ini;
    // Differs from a default-built record only in programFolder and configFolder; the autobackup
    // folder default becomes configFolder plus "/autobackup".
    AAA_STRUCT m_record;
};

// A default record must write exactly the stored default sample, key order and line ends included.
// The bytes are compared as std::string so that a failure prints the text.
TEST_F(SettingsFile, saveOfDefaultRecordWritesEveryKeyInOrder)
{
    WriteSettingsFile(m_ini, AAA_STRUCT {}, kProgram);
    EXPECT_EQ(readAll(m_ini).toStdString(), readAll(fixture("default-velinpad.ini")).toStdString());
}

// A font text is tab-separated: face, size, four flag digits, a six-digit hex colour and a last
// field. styleFonts[1] and [2] carry their own size, flags or colour, [3] its own face, and the
// rest share the plain size-10 text.
TEST_F(SettingsFile, statedDefaultTextsAreTheRecordDefaults)
{
    const AAA_STRUCT d;
    const QString verdana10 = QStringLiteral("Verdana\t10\t0000\t000000\t0");
    EXPECT_EQ(DecodeFontText(verdana10), d.defFont);
    EXPECT_EQ(DecodeFontText(QStringLiteral("Verdana\t12\t1010\tcc0000\t0")), d.styleFonts[1]);
    EXPECT_EQ(DecodeFontText(QStringLiteral("Verdana\t8\t0000\t000000\t0")), d.styleFonts[2]);
    EXPECT_EQ(DecodeFontText(QStringLiteral("Courier New\t10\t0000\t000000\t0")), d.styleFonts[3]);
    for (int i : { 0, 4, 5, 6, 7, 8 })
        EXPECT_EQ(DecodeFontText(verdana10), d.styleFonts[i]) << i;
    EXPECT_EQ(d.noteBackgroundColor, DecodeColorText(u"ffffe1"));
    // The default ends in a backslash followed by the letter n, two characters rather than a line
    // break.
    EXPECT_EQ(d.userdefTexts[4], QStringLiteral("---------------") + QLatin1Char('\\') + QLatin1Char('n'));
}

// Loading a file that does not exist still succeeds, fills the defaults derived from the program
// folder, config folder, clock and desktop font, and creates no file.
TEST_F(SettingsFile, loadOfMissingFileGivesDefaults)
{
    AAA_STRUCT s = m_record;
    ASSERT_TRUE(LoadSettings(m_dir.filePath("none.ini"), s, kProgram, kDesktopFont));
    const AAA_STRUCT d;
    EXPECT_EQ(s.language, "english.lng");
    EXPECT_EQ(s.reminderWav, "/opt/ostravelina/velinpad.wav");
    EXPECT_EQ(s.autoBackupDirectory, m_dir.path() + "/autobackup");
    // Last autobackup defaults to ten days before the fake clock's now.
    EXPECT_EQ(s.autoBackupLastExecution, m_clock.now().addDays(-10));
    EXPECT_EQ(s.notelistFont, (TMyListFont { true, "Cantarell", 11, 0 }));
    EXPECT_EQ(s.listsFont, (TMyListFont { true, "Cantarell", 11, 0 }));
    // The spreadsheet font keeps its own face and size 9 instead of following the desktop font,
    // although it also counts as using the default.
    EXPECT_EQ(s.spreadsheetFont, (TMyListFont { true, "Arial", 9, 0 }));
    EXPECT_EQ(s.userdefTexts, d.userdefTexts);
    EXPECT_EQ(s.styleFonts, d.styleFonts);
    EXPECT_EQ(s.plannerTimeScale, 30);
    EXPECT_TRUE(s.trayIcon);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("none.ini")));
}

// One file text per case. `get` turns the field under test into text, so cases for fields of every
// type share one comparison, and `what` names the case in the failure output.
struct ValueCase
{
    const char *what;
    QByteArray content;
    std::function<QString(const AAA_STRUCT &)> get;
    QString expected;
};

class SettingsValue : public SettingsFile, public ::testing::WithParamInterface<ValueCase>
{
};

// Formats ints and bools (a bool as 0 or 1) for the text comparisons below.
QString num(int v)
{
    return QString::number(v);
}

TEST_P(SettingsValue, readsByTheKeysRule)
{
    const ValueCase &c = GetParam();
    EXPECT_EQ(c.get(load(c.content)), c.expected) << c.what;
}

// Each case shows one key's rule. Section and key names match case-blind, but a blank before '='
// leaves the key unread, so tray keeps 1. TimeScale takes only listed values: 15 stays, while 20
// and 0 give 30. Bounded numbers clamp: SmartAlertMinutes 5 becomes 10 and 1000 becomes 999. An
// empty UserdefText2 keeps its default, "[]" gives empty text, and DateFormat loses its brackets.
// Colours read case-blind and write upper-case, with non-hex giving 000000. Favourite bytes read
// as Windows-1252.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsValue,
    ::testing::Values(
        ValueCase { "tray yes", "[General]\r\ntray=yes\r\n", [](auto &s) { return num(s.trayIcon); }, "1" },
        ValueCase { "tray 0", "[General]\r\ntray=0\r\n", [](auto &s) { return num(s.trayIcon); }, "0" },
        ValueCase { "TRAY 0", "[GENERAL]\r\nTRAY=0\r\n", [](auto &s) { return num(s.trayIcon); }, "0" },
        ValueCase { "tray =0", "[General]\r\ntray =0\r\n", [](auto &s) { return num(s.trayIcon); }, "1" },
        ValueCase { "TimeScale 20", "[Planner]\r\nTimeScale=20\r\n",
            [](auto &s) { return num(s.plannerTimeScale); }, "30" },
        ValueCase { "TimeScale 15", "[Planner]\r\nTimeScale=15\r\n",
            [](auto &s) { return num(s.plannerTimeScale); }, "15" },
        ValueCase { "TimeScale 0", "[Planner]\r\nTimeScale=0\r\n",
            [](auto &s) { return num(s.plannerTimeScale); }, "30" },
        ValueCase { "SmartAlertMinutes 5", "[General]\r\nSmartAlertMinutes=5\r\n",
            [](auto &s) { return num(s.smartAlertMinutes); }, "10" },
        ValueCase { "SmartAlertMinutes 1000", "[General]\r\nSmartAlertMinutes=1000\r\n",
            [](auto &s) { return num(s.smartAlertMinutes); }, "999" },
        ValueCase { "DelAfterDays 0", "[AutoBackup]\r\nDelAfterDays=0\r\n",
            [](auto &s) { return num(s.autoBackupDelAfterDays); }, "1" },
        ValueCase { "DelAfterDays 31", "[AutoBackup]\r\nDelAfterDays=31\r\n",
            [](auto &s) { return num(s.autoBackupDelAfterDays); }, "30" },
        ValueCase { "DeleteTodosAfterDays 0", "[TODO]\r\nDeleteTodosAfterDays=0\r\n",
            [](auto &s) { return num(s.deleteTodosAfterDays); }, "1" },
        ValueCase { "DeleteTasksAfterDays 10000", "[Planner]\r\nDeleteTasksAfterDays=10000\r\n",
            [](auto &s) { return num(s.deleteTasksAfterDays); }, "9999" },
        ValueCase { "SelectedTab 5", "[Planner]\r\nSelectedTab=5\r\n",
            [](auto &s) { return num(s.plannerSelectedTab); }, "4" },
        ValueCase { "SelectedTab -1", "[Planner]\r\nSelectedTab=-1\r\n",
            [](auto &s) { return num(s.plannerSelectedTab); }, "0" },
        ValueCase {
            "LastModule 4", "[General]\r\nLastModule=4\r\n", [](auto &s) { return num(s.lastModule); }, "3" },
        ValueCase { "StartWithModule 9", "[General]\r\nStartWithModule=9\r\n",
            [](auto &s) { return num(s.startWithModule); }, "4" },
        ValueCase { "IncreaseRowSize -9", "[Lists]\r\nUseDefaultFont=0\r\nIncreaseRowSize=-9\r\n",
            [](auto &s) { return num(s.listsFont.increaseRowSize); }, "-5" },
        ValueCase { "IncreaseRowSize 25", "[Notelist]\r\nUseDefaultFont=0\r\nIncreaseRowSize=25\r\n",
            [](auto &s) { return num(s.notelistFont.increaseRowSize); }, "20" },
        ValueCase { "integer not a number", "[General]\r\nNewTableCols=abc\r\n",
            [](auto &s) { return num(s.newTableCols); }, "2" },
        ValueCase { "empty UserdefText2", "[General]\r\nUserdefText2=\r\n",
            [](auto &s) { return s.userdefTexts[1]; }, "text 2" },
        ValueCase { "[] UserdefText2", "[General]\r\nUserdefText2=[]\r\n",
            [](auto &s) { return s.userdefTexts[1]; }, "" },
        ValueCase { "unbracketed DateFormat", "[General]\r\nDateFormat=yyyy\r\n",
            [](auto &s) { return s.dateFormat; }, "yyyy" },
        ValueCase { "bracketed DateFormat", "[General]\r\nDateFormat=[dd.mm.yyyy]\r\n",
            [](auto &s) { return s.dateFormat; }, "dd.mm.yyyy" },
        ValueCase { "colour lower case", "[General]\r\nNoteBackgroundColor=a0b1c2\r\n",
            [](auto &s) { return EncodeColorText(s.noteBackgroundColor); }, "A0B1C2" },
        ValueCase { "colour upper case", "[General]\r\nNoteBackgroundColor=A0B1C2\r\n",
            [](auto &s) { return EncodeColorText(s.noteBackgroundColor); }, "A0B1C2" },
        ValueCase { "colour not hex", "[Notelist]\r\nBackgroundColor=white\r\n",
            [](auto &s) { return EncodeColorText(s.notelistBackgroundColor); }, "000000" },
        ValueCase { "time stamp garbage", "[AutoBackup]\r\nLastExecution=2026-01\r\n",
            [](auto &s) { return num(s.autoBackupLastExecution.isNull()); }, "1" },
        ValueCase { "time stamp with separators", "[AutoBackup]\r\nLastExecution=2026-01-02 03:04:05\r\n",
            [](auto &s) { return s.autoBackupLastExecution.toString("yyyyMMddhhmmss"); }, "20260102030405" },
        ValueCase { "Language read as language", "[General]\r\nlanguage=deutsch.lng\r\n",
            [](auto &s) { return s.language; }, "deutsch.lng" },
        ValueCase { "Windows-1252 favourite", "[General]\r\nFavNote1=M\xFCller.rvf\r\n",
            [](auto &s) { return s.favNotes[0]; }, QStringLiteral("M\u00FCller.rvf") },
        ValueCase { "empty style name gives the default", "[Styles]\r\nName2=\r\n",
            [](auto &s) { return s.styles[1].name; }, "Header" },
        ValueCase { "style font", "[Styles]\r\nFont9=Mono\t9\t0101\t123456\r\n",
            [](auto &s) { return EncodeFontText(s.styleFonts[8]); }, "Mono\t9\t0101\t123456" }));

// With UseDefaultFont=1 the stored name, size and row increase are ignored. Notelist and lists
// take the desktop font, the spreadsheet its fixed default, and a missing UseDefaultFont counts as
// 1.
TEST_F(SettingsFile, listFontsFallBackToTheDefaultFontWhenAsked)
{
    const QByteArray useDefault
        = "[Notelist]\r\nUseDefaultFont=1\r\nFontName=Foo\r\nFontSize=14\r\nIncreaseRowSize=3\r\n"
          "[Spreadsheet]\r\nUseDefaultFont=1\r\nFontName=Foo\r\nFontSize=14\r\nIncreaseRowSize=3\r\n"
          "[Lists]\r\nFontName=Foo\r\nFontSize=14\r\nIncreaseRowSize=3\r\n";
    AAA_STRUCT s = load(useDefault);
    EXPECT_EQ(s.notelistFont, (TMyListFont { true, "Cantarell", 11, 0 }));
    EXPECT_EQ(s.spreadsheetFont, (TMyListFont { true, "Arial", 9, 0 }));
    EXPECT_EQ(s.listsFont, (TMyListFont { true, "Cantarell", 11, 0 })); // UseDefaultFont missing: default 1

    // The same file with UseDefaultFont=0 in all three sections, so every stored name, size and
    // increase is used.
    QByteArray own = useDefault;
    own.replace("UseDefaultFont=1", "UseDefaultFont=0");
    own.replace("[Lists]\r\n", "[Lists]\r\nUseDefaultFont=0\r\n");
    s = load(own);
    EXPECT_EQ(s.notelistFont, (TMyListFont { false, "Foo", 14, 3 }));
    EXPECT_EQ(s.spreadsheetFont, (TMyListFont { false, "Foo", 14, 3 }));
    EXPECT_EQ(s.listsFont, (TMyListFont { false, "Foo", 14, 3 }));

    // Without a stored name and size the desktop font stands in.
    s = load("[Lists]\r\nUseDefaultFont=0\r\n");
    // The flag stays false while name and size fall back to the desktop font and the increase to
    // 0.
    EXPECT_EQ(s.listsFont, (TMyListFont { false, "Cantarell", 11, 0 }));
}

// Round trip of a sample in which every key differs from its default, covering loading, byte-exact
// writing and the rule that unchanged settings leave a file as it is.
TEST_F(SettingsFile, loadThenSaveReproducesTheFile)
{
    // Every key differs from its default; the same text, with LF line ends,
    // must come back byte for byte with CR LF.
    QByteArray content = readAll(fixture("custom-velinpad.ini"));
    ASSERT_FALSE(content.isEmpty());
    QByteArray lf = content;
    // Turned into LF line ends to show that loading accepts them as well as CR LF.
    lf.replace("\r\n", "\n");
    AAA_STRUCT s = load(lf);
    // The window keys only arrive through this separate call, here at 96 DPI on a 1920x1080
    // screen.
    LoadWindowSettings(m_ini, s, 96, QSize(1920, 1080));
    EXPECT_EQ(s.language, "deutsch.lng");
    EXPECT_EQ(s.favNotes[1], QStringLiteral("/home/u/notes/Eink\u00E4ufe.rvf"));
    EXPECT_EQ(s.userdefTexts[0], QStringLiteral("erledigt \\ %date%"));
    // A line break inside a stored text comes back as CR LF in the field.
    EXPECT_EQ(s.userdefTexts[1], QStringLiteral("Zeile 1\r\nZeile 2"));
    EXPECT_EQ(s.timeFormat, QString());
    EXPECT_EQ(s.styles[7].name, QStringLiteral("Gr\u00FCn"));
    EXPECT_TRUE(s.styleFonts[1].bold && s.styleFonts[1].strikeOut);
    EXPECT_EQ(s.windowLeft, 120);
    EXPECT_FALSE(s.showRuler);
    EXPECT_TRUE(s.alwaysOnTop);
    EXPECT_EQ(s.autoBackupLastExecution, QDateTime(QDate(2026, 12, 1), QTime(8, 30, 15)));

    const QString copy = m_dir.filePath("copy.ini");
    // Written to a new file, the record gives back the original CR LF bytes, so the output does
    // not depend on the line ends of the file that was read.
    WriteSettingsFile(copy, s, kProgram);
    EXPECT_EQ(readAll(copy).toStdString(), content.toStdString());

    // Saved over the LF file: the same settings leave it as it is, a changed
    // one writes it all with CR LF.
    WriteSettingsFile(m_ini, s, kProgram);
    EXPECT_EQ(readAll(m_ini), lf);
    // A single changed key: the rewritten file must equal the CR LF original with only the HotKey
    // line different.
    s.hotKey = 1;
    WriteSettingsFile(m_ini, s, kProgram);
    QByteArray changed = content;
    changed.replace("HotKey=16461\r\n", "HotKey=1\r\n");
    EXPECT_EQ(readAll(m_ini).toStdString(), changed.toStdString());
}

// Keys and sections outside the table are dropped. Saving a default record over a hand-edited
// default file rewrites it into the plain default text, even though every known value already
// matches.
TEST_F(SettingsFile, handMadeKeysAndSectionsDisappearAtTheNextSave)
{
    QByteArray content = readAll(fixture("default-velinpad.ini"));
    QByteArray edited = content;
    edited.replace("HotKey=0\r\n", "HotKey=0\r\nMyOwnKey=1\r\n");
    edited += "\r\n[MySection]\r\nx=1\r\n";
    writeAll(m_ini, edited);
    WriteSettingsFile(m_ini, AAA_STRUCT {}, kProgram);
    EXPECT_EQ(readAll(m_ini).toStdString(), content.toStdString());
}

// A second save of the same record must not touch the file at all; its modification time is set
// back first, so any rewrite would show up as a changed time.
TEST_F(SettingsFile, savingUnchangedSettingsLeavesTheFileAlone)
{
    const AAA_STRUCT s;
    WriteSettingsFile(m_ini, s, kProgram);
    const QDateTime old(QDate(2021, 1, 2), QTime(3, 4, 6));
    ASSERT_TRUE(SetFileTimes(m_ini, old));
    QDateTime before, after;
    ASSERT_TRUE(FileTimeOf(m_ini, before));
    WriteSettingsFile(m_ini, s, kProgram);
    ASSERT_TRUE(FileTimeOf(m_ini, after));
    EXPECT_EQ(after, before);
}

// The error log beside the INI is kept only when the stored version key reads 6.5.4. Another
// version, or no version key, makes the load delete it.
TEST_F(SettingsFile, versionChangeDropsTheOldErrorLog)
{
    const QString errorLog = m_dir.filePath("velinpad.err");
    const struct
    {
        QByteArray content;
        bool kept;
    } cases[] = {
        { "[General]\r\nversion=6.5.4\r\n", true },
        { "[General]\r\nversion=6.5.3\r\n", false },
        { "[General]\r\ntray=1\r\n", false },
    };
    for (const auto &c : cases) {
        // Each round writes the log anew, so every case starts with it present.
        writeAll(errorLog, "crash");
        load(c.content);
        EXPECT_EQ(QFile::exists(errorLog), c.kept) << c.content.constData();
    }
}

// A path on the program's own drive is stored with "$:" in place of the drive letter, and on load
// "$:" takes the drive of the program then given. Paths on other drives stay absolute.
TEST_F(SettingsFile, driveRelativePathsFollowTheProgramsDrive)
{
    AAA_STRUCT s;
    s.reminderWav = QStringLiteral("D:\\sounds\\a.wav");
    s.smartAlertSound = QStringLiteral("C:\\sounds\\b.wav");
    WriteSettingsFile(m_ini, s, QStringLiteral("D:\\ov\\ostravelina.exe"));
    TAnsiIniFile ini(m_ini);
    QByteArray raw;
    ASSERT_TRUE(ini.ReadRaw("General", "ReminderWAV", raw));
    // The raw bytes show the stored drive-relative form, which ReadString would not reveal.
    EXPECT_EQ(raw, "$:\\92sounds\\92a.wav");

    AAA_STRUCT loaded;
    // With the program on E: the "$:" path moves to E:, while the C: path, stored absolute, is
    // unchanged.
    LoadSettings(m_ini, loaded, QStringLiteral("E:\\ov\\ostravelina.exe"), kDesktopFont);
    EXPECT_EQ(loaded.reminderWav, QStringLiteral("E:\\sounds\\a.wav"));
    EXPECT_EQ(loaded.smartAlertSound, QStringLiteral("C:\\sounds\\b.wav"));
}

TEST_F(SettingsFile, windowKeysDefaultsScaleAndCentre)
{
    const struct
    {
        int dpi;
        QSize screen;
        QRect bounds;
        int splitter;
    } cases[] = {
        { 96, QSize(1920, 1080), QRect(610, 255, 700, 570), 174 },
        { 144, QSize(2880, 1620), QRect(915, 382, 1050, 855), 261 },
        { 96, QSize(640, 480), QRect(5, 5, 630, 470), 174 },
        { 192, QSize(1400, 1000), QRect(70, 30, 1260, 940), 348 }, // narrower than 750 at 96 DPI
    };
    // A file without a Window section, so every window key takes its default.
    writeAll(m_ini, "[General]\r\ntray=1\r\n");
    for (const auto &c : cases) {
        AAA_STRUCT s;
        LoadWindowSettings(m_ini, s, c.dpi, c.screen);
        EXPECT_EQ(QRect(s.windowLeft, s.windowTop, s.windowWidth, s.windowHeight), c.bounds) << c.dpi;
        EXPECT_EQ(s.splitter1, c.splitter);
        // -1 means no stored window state.
        EXPECT_EQ(s.windowState, -1);
    }

    writeAll(m_ini,
        "[Window]\r\nstate=2\r\nleft=-20\r\nwidth=900\r\n[General]\r\nShowRuler=0\r\nLockToolbar=1\r\n"
        "EnableDragAndDrop=0\r\nAutoURLDetection=0\r\nAlwaysOnTop=1\r\n");
    AAA_STRUCT s;
    // Stored keys override one by one: left and width come from the file, a negative left is kept,
    // and top stays the centred 255.
    LoadWindowSettings(m_ini, s, 96, QSize(1920, 1080));
    EXPECT_EQ(s.windowState, 2);
    EXPECT_EQ(s.windowLeft, -20);
    EXPECT_EQ(s.windowTop, 255);
    EXPECT_EQ(s.windowWidth, 900);
    EXPECT_FALSE(s.showRuler || s.enableDragAndDrop || s.autoUrlDetection);
    EXPECT_TRUE(s.lockToolbar && s.alwaysOnTop);
}

// When a geometry is passed, the Window section comes from it. Maximised writes state 2 but keeps
// the record's bounds rather than the full-screen rectangle, and a normal window writes state 1
// with its own rectangle. Without a geometry the record's own state and bounds are written.
TEST_F(SettingsFile, windowSectionIsWrittenFromTheWindowState)
{
    AAA_STRUCT s;
    s.windowLeft = 1;
    s.windowTop = 2;
    s.windowWidth = 300;
    s.windowHeight = 400;
    // Reads the five Window keys back in one line; "?" marks a key that was not written.
    const auto windowSection = [&]() {
        const TAnsiIniFile ini(m_ini);
        QStringList values;
        for (const char *key : { "state", "left", "top", "width", "height" })
            values << ini.ReadString("Window", key, "?");
        return values.join(',');
    };
    const WindowGeometry maximized { true, QRect(0, 0, 1920, 1080) };
    WriteSettingsFile(m_ini, s, kProgram, &maximized);
    EXPECT_EQ(windowSection(), "2,1,2,300,400");
    const WindowGeometry normal { false, QRect(50, 60, 800, 600) };
    WriteSettingsFile(m_ini, s, kProgram, &normal);
    EXPECT_EQ(windowSection(), "1,50,60,800,600");
    s.windowState = 2;
    WriteSettingsFile(m_ini, s, kProgram);
    EXPECT_EQ(windowSection(), "2,1,2,300,400");
}

// --- the key table ---------------------------------------------------------

// Calls `f(section, key, value, default, scope)` for every key of the table;
// the version key comes with an empty value.
template<class F> struct EachKey
{
    F f;
    template<class V, class D>
    void flag(const QString &s, const QString &k, V &v, const D &d, SettingsScope sc = SettingsScope::Main)
    {
        f(s, k, v, d, sc);
    }
    template<class V, class D>
    void number(const QString &s, const QString &k, V &v, const D &d, SettingsScope sc = SettingsScope::Main)
    {
        f(s, k, v, d, sc);
    }
    // The bounds are dropped, so callbacks see only the five arguments every key shares.
    template<class V, class D>
    void bounded(const QString &s, const QString &k, V &v, const D &d, int, int,
        SettingsScope sc = SettingsScope::Main)
    {
        f(s, k, v, d, sc);
    }
    template<class V, class D>
    void choice(const QString &s, const QString &k, V &v, const D &d, std::initializer_list<int>,
        SettingsScope sc = SettingsScope::Main)
    {
        f(s, k, v, d, sc);
    }
    template<class V, class D>
    void text(const QString &s, const QString &k, V &v, const D &d, SettingsScope sc = SettingsScope::Main)
    {
        f(s, k, v, d, sc);
    }
    template<class V, class D>
    void bracketed(
        const QString &s, const QString &k, V &v, const D &d, SettingsScope sc = SettingsScope::Main)
    {
        f(s, k, v, d, sc);
    }
    template<class V, class D>
    void path(const QString &s, const QString &k, V &v, const D &d, SettingsScope sc = SettingsScope::Main)
    {
        f(s, k, v, d, sc);
    }
    template<class V, class D>
    void color(const QString &s, const QString &k, V &v, const D &d, SettingsScope sc = SettingsScope::Main)
    {
        f(s, k, v, d, sc);
    }
    template<class V, class D>
    void font(const QString &s, const QString &k, V &v, const D &d, SettingsScope sc = SettingsScope::Main)
    {
        f(s, k, v, d, sc);
    }
    template<class V, class D>
    void timeStamp(
        const QString &s, const QString &k, V &v, const D &d, SettingsScope sc = SettingsScope::Main)
    {
        f(s, k, v, d, sc);
    }
    // The version key has no field in the record. An empty local text goes in as the value beside
    // an empty default, and anything written to it is lost.
    void version(const QString &s, const QString &k)
    {
        QString none;
        f(s, k, none, QString(), SettingsScope::Main);
    }
    // A list-font default is not a key, so these visitors do nothing for it.
    template<class A, class B> void applyListFontDefault(A &, const B &) { }
};
// Lets `EachKey { lambda }` deduce F from the lambda.
template<class F> EachKey(F) -> EachKey<F>;

// Gives every key a value other than its default that the file can hold.
struct OtherThanDefault
{
    void flag(const QString &, const QString &, bool &v, bool d, SettingsScope = {}) { v = !d; }
    void number(const QString &, const QString &k, int &v, int d, SettingsScope = {})
    {
        // A state must be 1 or 2 to survive writing, so default + 7 would not load back; 2 is used
        // instead.
        v = k == QLatin1String("state") ? 2 : d + 7; // the state is written as 1 or 2
    }
    void bounded(const QString &, const QString &, int &v, int d, int low, int, SettingsScope = {})
    {
        // Low bound, or low + 1 when the default already sits at the low bound; for example
        // default 10 with low 10 gives 11. The upper bound is assumed to allow low + 1.
        v = d == low ? low + 1 : low;
    }
    void choice(const QString &, const QString &, int &v, int d, std::initializer_list<int> allowed,
        SettingsScope = {})
    {
        // First allowed value, or the second when the first is the default, so each choice key
        // needs at least two allowed values.
        v = *allowed.begin() == d ? *(allowed.begin() + 1) : *allowed.begin();
    }
    void text(const QString &, const QString &k, QString &v, const QString &, SettingsScope = {})
    {
        // The key name makes the text unique per key, and the non-ASCII letter exercises the
        // file's encoding.
        v = QStringLiteral("t-") + k + QStringLiteral(" \u00E4");
    }
    void bracketed(const QString &, const QString &k, QString &v, const QString &d, SettingsScope = {})
    {
        // What the brackets are for: an empty text and blanks at the ends.
        v = d.isEmpty() ? QStringLiteral(" ") + k + QStringLiteral(" ") : QString();
    }
    void path(const QString &, const QString &k, QString &v, const QString &, SettingsScope = {})
    {
        // An absolute path unique per key, ending in a non-ASCII letter.
        v = QStringLiteral("/data/") + k + QStringLiteral("/\u00FC");
    }
    void color(const QString &, const QString &, ColorValue &v, ColorValue d, SettingsScope = {})
    {
        // XOR with a non-zero constant always changes the value and touches only the low 24 bits.
        v = d ^ 0x102030u;
    }
    void font(const QString &, const QString &k, FontText &v, const FontText &d, SettingsScope = {})
    {
        // Every part of the font changes: face, size one larger, each of the four flags negated,
        // and the colour XORed.
        v = FontText { QStringLiteral("Face ") + k, d.size + 1, !d.bold, !d.italic, !d.underline,
            !d.strikeOut, d.color ^ 0x0F0F0Fu };
    }
    void timeStamp(const QString &, const QString &, QDateTime &v, const QDateTime &, SettingsScope = {})
    {
        // A fixed whole-second time, so it survives the file's text form and compares exactly.
        v = QDateTime(QDate(2025, 7, 1), QTime(6, 5, 4));
    }
    void version(const QString &, const QString &) { }
    void applyListFontDefault(TMyListFont &, const TMyListFont &) { }
};

// Lists "section/key" for every table entry in table order by visiting a throwaway record.
QStringList TableKeys()
{
    QStringList keys;
    AAA_STRUCT s;
    EachKey lister { [&](const QString &section, const QString &key, auto &, const auto &, SettingsScope) {
        keys << section + QLatin1Char('/') + key;
    } };
    VisitSettingsKeys(lister, s, AAA_STRUCT {});
    return keys;
}

// Every field of `loaded` equals the one of `expected`.
void ExpectSameRecord(AAA_STRUCT &loaded, const AAA_STRUCT &expected)
{
    // Compares with == inside a generic lambda, so every field type needs operator==; a failure
    // names the section and key.
    EachKey compare { [](const QString &section, const QString &key, auto &value, const auto &want,
                          SettingsScope) {
        EXPECT_TRUE(value == want) << section.toStdString() << '/' << key.toStdString();
    } };
    VisitSettingsKeys(compare, loaded, expected);
}

TEST_F(SettingsFile, everyKeyIsNamedOnceAndWrittenOnce)
{
    // Keys are lowered before counting because the file matches keys case-blind, so two keys that
    // differ only in case would collide.
    const QStringList keys = TableKeys();
    QSet<QString> blind;
    for (const QString &key : keys)
        blind << key.toLower();
    EXPECT_EQ(blind.size(), keys.size()); // the file's keys are case-blind

    // The file holds the table's keys, section by section in table order.
    QStringList sections;
    // Sections in order of first appearance; a section named again later in the table is expected
    // with its first group.
    for (const QString &key : keys) {
        const QString section = key.section(QLatin1Char('/'), 0, 0);
        if (!sections.contains(section))
            sections << section;
    }
    QStringList expected;
    for (const QString &section : std::as_const(sections)) {
        for (const QString &key : keys) {
            if (key.startsWith(section + QLatin1Char('/')))
                expected << key;
        }
    }
    WriteSettingsFile(m_ini, AAA_STRUCT {}, kProgram);
    QStringList written;
    QString section;
    // A line starting with '[' sets the section and any line holding '=' adds section/key.
    // trimmed() removes the CR of each CR LF.
    for (const QByteArray &line : readAll(m_ini).split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith(QLatin1Char('[')))
            section = text.mid(1, text.size() - 2);
        else if (text.contains(QLatin1Char('=')))
            written << section + QLatin1Char('/') + text.section(QLatin1Char('='), 0, 0);
    }
    EXPECT_EQ(written.join(u' ').toStdString(), expected.join(u' ').toStdString());
}

// Round trip of every key with a non-default value, checked field by field.
TEST_F(SettingsFile, everyKeyLoadsWhatWasWritten)
{
    AAA_STRUCT changed = m_record;
    OtherThanDefault other;
    VisitSettingsKeys(other, changed, AAA_STRUCT {});
    // Each key really holds a value other than its default.
    AAA_STRUCT defaults;
    int same = 0;
    // This visit passes `defaults` as the record and `changed` as the expected one, so `def` here
    // holds the changed value. Version is skipped because it has no field.
    EachKey count { [&](const QString &, const QString &key, auto &value, const auto &def, SettingsScope) {
        if (value == def && key != QLatin1String("version"))
            ++same;
    } };
    VisitSettingsKeys(count, defaults, changed);
    EXPECT_EQ(same, 0);

    WriteSettingsFile(m_ini, changed, kProgram);
    AAA_STRUCT loaded = m_record;
    ASSERT_TRUE(LoadSettings(m_ini, loaded, kProgram, kDesktopFont));
    // The window keys wait for the main window.
    AAA_STRUCT withoutWindow = changed;
    // Window-scoped fields are reset to m_record's values, because LoadSettings does not read
    // them.
    EachKey restore { [](const QString &, const QString &, auto &value, const auto &def,
                          SettingsScope scope) {
        if (scope == SettingsScope::Window)
            value = def;
    } };
    VisitSettingsKeys(restore, withoutWindow, m_record);
    ExpectSameRecord(loaded, withoutWindow);

    LoadWindowSettings(m_ini, loaded, 96, QSize(1920, 1080));
    // Once LoadWindowSettings has run, the whole changed record matches, window keys included.
    ExpectSameRecord(loaded, changed);
}

// A position stays while it lies on the desktop with 50 pixels to spare at right and bottom, so
// 1870 = 1920 - 50 stays and 1871 does not. Any position that fails, a negative x or y included,
// falls back to (10, 10).
TEST(SettingsWindow, visiblePosition)
{
    const QRect desktop(0, 0, 1920, 1080);
    EXPECT_EQ(VisibleWindowPosition(QPoint(100, 100), desktop), QPoint(100, 100));
    EXPECT_EQ(VisibleWindowPosition(QPoint(1870, 1030), desktop), QPoint(1870, 1030));
    EXPECT_EQ(VisibleWindowPosition(QPoint(1871, 100), desktop), QPoint(10, 10));
    EXPECT_EQ(VisibleWindowPosition(QPoint(100, 1031), desktop), QPoint(10, 10));
    EXPECT_EQ(VisibleWindowPosition(QPoint(-1, 100), desktop), QPoint(10, 10));
    EXPECT_EQ(VisibleWindowPosition(QPoint(100, -5), desktop), QPoint(10, 10));
}

// The registry is a QSettings INI file in the temporary folder. The program path lies in bin/,
// which SetUp creates but leaves empty.
class InstallerRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_program = m_dir.filePath("bin/ostravelina");
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("bin")));
        m_registryFile = m_dir.filePath("registry.conf");
    }
    QString stored(const QString &key) const
    {
        const QSettings reg(m_registryFile, QSettings::IniFormat);
        return reg.value(key, QStringLiteral("<none>")).toString();
    }

    QTemporaryDir m_dir;
    QString m_program;
    QString m_registryFile;
};

// setuplanguage is the language file name without ".lng"; setuppath is the program's folder with a
// trailing slash.
TEST_F(InstallerRegistry, writesLanguageAndSetupPath)
{
    {
        QSettings reg(m_registryFile, QSettings::IniFormat);
        UpdateInstallerRegistry(reg, "deutsch.lng", m_program);
    }
    QSettings reg(m_registryFile, QSettings::IniFormat);
    EXPECT_EQ(reg.value("setuplanguage").toString(), "deutsch");
    EXPECT_EQ(reg.value("setuppath").toString(), m_dir.filePath("bin") + "/");
}

// An existing setuppath is kept when a file with the program's name exists there, and the language
// is still written.
TEST_F(InstallerRegistry, keepsSetupPathThatHoldsTheProgram)
{
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath("installed")));
    writeAll(m_dir.filePath("installed/ostravelina"), "x");
    const QString installed = m_dir.filePath("installed") + "/";
    {
        QSettings reg(m_registryFile, QSettings::IniFormat);
        reg.setValue("setuppath", installed);
        UpdateInstallerRegistry(reg, "english.lng", m_program);
    }
    QSettings reg(m_registryFile, QSettings::IniFormat);
    EXPECT_EQ(reg.value("setuppath").toString(), installed);
    EXPECT_EQ(reg.value("setuplanguage").toString(), "english");
}

// With a ".map" file beside the program, the stored setup path is left alone even though no
// program lies there.
TEST_F(InstallerRegistry, mapFileBesideTheProgramLeavesSetupPathAlone)
{
    writeAll(m_dir.filePath("bin/ostravelina.map"), "x");
    {
        QSettings reg(m_registryFile, QSettings::IniFormat);
        reg.setValue("setuppath", "/nowhere/");
        UpdateInstallerRegistry(reg, "english.lng", m_program);
    }
    QSettings reg(m_registryFile, QSettings::IniFormat);
    EXPECT_EQ(reg.value("setuppath").toString(), "/nowhere/");
}

// A portable save writes the INI into configFolder but no registry values, while a non-portable
// save writes them.
TEST_F(InstallerRegistry, saveSettingsSkipsTheRegistryWhenPortable)
{
    AAA_STRUCT s;
    s.configFolder = m_dir.path();
    {
        QSettings reg(m_registryFile, QSettings::IniFormat);
        s.portable = true;
        SaveSettings(s, m_program, nullptr, &reg);
    }
    EXPECT_TRUE(QFile::exists(m_dir.filePath("velinpad.ini")));
    EXPECT_EQ(stored("setuplanguage"), "<none>");
    {
        QSettings reg(m_registryFile, QSettings::IniFormat);
        s.portable = false;
        SaveSettings(s, m_program, nullptr, &reg);
    }
    EXPECT_EQ(stored("setuplanguage"), "english");
}

struct TweakCase
{
    QByteArray content;
    TweakSettings expected;
};

// BakFiles clamps to 0..3: 7 gives 3 and -1 gives 0, "x2" gives 2 and "none" keeps 3. "15 min"
// reads as 15. BlindUser and AutoSizeMonthYearCalendar take only digits, so "yes" gives false and
// "no" keeps true. A week start day of 7 is kept, while "Monday" gives 0.
TEST(Tweaks, readWithTheirFormsAndRanges)
{
    const TweakCase cases[] = {
        { "", TweakSettings {} },
        { "[Note]\r\nBakFiles=7\r\n", { 3, 0, false, true, 0 } },
        { "[Note]\r\nBakFiles=x2\r\n", { 2, 0, false, true, 0 } },
        { "[Note]\r\nBakFiles=-1\r\n", { 0, 0, false, true, 0 } },
        { "[Note]\r\nBakFiles=none\r\n", { 3, 0, false, true, 0 } },
        { "[Misc]\r\nDefaultRemindAgainIn=15 min\r\nBlindUser=1\r\n", { 3, 15, true, true, 0 } },
        { "[Misc]\r\nBlindUser=yes\r\nAutoSizeMonthYearCalendar=0\r\nCalendarWeekStartDay=7\r\n",
            { 3, 0, false, false, 7 } },
        { "[Misc]\r\nAutoSizeMonthYearCalendar=no\r\nCalendarWeekStartDay=Monday\r\n",
            { 3, 0, false, true, 0 } },
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("tweak.ini");
    for (const TweakCase &c : cases) {
        writeAll(path, c.content);
        TweakSettings t;
        t.bakFiles = 99; // every field is set by the load
        t.blindUser = true;
        LoadTweaks(path, t);
        EXPECT_EQ(t, c.expected) << c.content.constData();
        EXPECT_EQ(readAll(path), c.content); // never written
    }
}

// Days 1 and 7 override the locale with Monday and Sunday. The values 0 and 3 follow the locale
// instead: Monday for German and Sunday for the United States.
TEST(Tweaks, weekStartDay)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(CalendarFirstDayOfWeek(1, american), Qt::Monday);
    EXPECT_EQ(CalendarFirstDayOfWeek(7, german), Qt::Sunday);
    EXPECT_EQ(CalendarFirstDayOfWeek(0, german), Qt::Monday);
    EXPECT_EQ(CalendarFirstDayOfWeek(3, american), Qt::Sunday);
}

// Appends the extension when the file name has none and replaces only the last one (".exe" becomes
// ".prof.txt"). Dots in folder names are ignored with either "/" or "\" separators.
TEST(SettingsHelpers, changeFileExt)
{
    EXPECT_EQ(ChangeFileExt("/opt/ov/ostravelina", ".map"), "/opt/ov/ostravelina.map");
    EXPECT_EQ(ChangeFileExt("/opt/ov/ostravelina.exe", ".prof.txt"), "/opt/ov/ostravelina.prof.txt");
    EXPECT_EQ(ChangeFileExt("/opt/o.v/ostravelina", ".tmp"), "/opt/o.v/ostravelina.tmp");
    EXPECT_EQ(ChangeFileExt("C:\\o.v\\ov", ".idx"), "C:\\o.v\\ov.idx");
}

// Settings() returns the same record on every call.
TEST(SettingsHelpers, processWideRecordIsOne)
{
    EXPECT_EQ(&Settings(), &Settings());
}

} // namespace
