/*
 * Checks TPlanner, which owns saved appointments and yearly events, places its appointments as
 * entries in an attached PlannerSource, and reads and writes the planner.xml file.
 * PlannerStoreTest points the config folder at a temporary directory, keeps a fake clock and a
 * scripted prompter, and restores the changed settings afterwards. The tests cover a byte-exact
 * load/save round trip with a _bak copy, per-field defaults and case-blind element names, file
 * variants including UTF-16, and damaged files that go to store recovery, which ends by throwing
 * StoreRecoveryEnded. They also cover purging by keep period, series counting, and generated
 * occurrences, which live in the source, are indexed for HasGeneratedOccurrence and are never
 * saved.
 */
#include "support/TestFiles.h"
#include "organiser/calendar/TPlanner.h"

#include "core/FatalExit.h"
#include "core/ProgramRestart.h"
#include "core/Settings.h"
#include "organiser/store/StoreRecovery.h"
#include "support/FakeClock.h"
#include "support/ScopedTimeZone.h"
#include "support/ScriptedPrompter.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace ov;
using ov::test::FakeClock;
using ov::test::ScriptedPrompter;

using ov::test::readAll;
using ov::test::writeAll;

namespace {

// Seconds and milliseconds are there to express the all-day markers: start at 00:00:00.001 and end
// at 23:59:59.001 of the day.
OrgDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return OrgEncode(QDate(y, m, d), QTime(h, mi, s, ms));
}

QByteArray fixture(const char *name)
{
    return readAll(QStringLiteral(OV_TEST_DATA_DIR "/planner/") + QLatin1String(name));
}

// A planner file around the given "body" and "yearly" content.
QByteArray plannerFile(const QByteArray &body, const QByteArray &yearly = {})
{
    // The result has no line breaks or indentation, so it only serves as load input and is never
    // compared with saved bytes.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root><header><version>1</version></header><body>"
        + body + "</body><yearly>" + yearly + "</yearly></root>\r\n";
}

class PlannerStoreTest : public ::testing::Test
{
protected:
    // FileName is built from Settings().configFolder, so redirecting it to the temporary directory
    // keeps every load and save inside it; both changed settings are saved first so TearDown can
    // restore them.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedFolder = Settings().configFolder;
        m_savedKeepDays = Settings().deleteTasksAfterDays;
        Settings().configFolder = m_dir.path();
        m_planner.SetSource(&m_source);
    }
    // Settings() is shared by all tests, so both changed values are put back.
    void TearDown() override
    {
        Settings().configFolder = m_savedFolder;
        Settings().deleteTasksAfterDays = m_savedKeepDays;
    }

    QString path() const { return m_dir.filePath(QStringLiteral("planner.xml")); }
    PlannerEntry *entry(int i) const { return m_source.at(i); }

    QTemporaryDir m_dir;
    QString m_savedFolder;
    int m_savedKeepDays = 365;
    // PurgePast measures an appointment's age against the time set on this clock, as the purge
    // tests show.
    FakeClock m_clock;
    // Records message texts and task dialogs and answers them with queued choices; the tests
    // inspect it without handing it to the planner.
    ScriptedPrompter m_prompter;
    PlannerSource m_source;
    TPlanner m_planner; // after the source: detaches before the source goes
};

// FileName reads the folder on each call rather than at construction, and joins a folder ending in
// '/' without doubling the slash.
TEST_F(PlannerStoreTest, fileName_isInTheConfigFolder)
{
    EXPECT_EQ(m_planner.FileName(), path());
    Settings().configFolder = QStringLiteral("/some/folder/");
    EXPECT_EQ(m_planner.FileName(), QStringLiteral("/some/folder/planner.xml"));
}

// Saving the loaded fixture must give back the same bytes, and the _bak file holds the same bytes
// too.
TEST_F(PlannerStoreTest, loadThenSave_givesTheWrittenFileByteForByte)
{
    const QByteArray original = fixture("planner.xml");
    ASSERT_FALSE(original.isEmpty());
    writeAll(path(), original);

    ASSERT_TRUE(m_planner.LoadFromFile());
    ASSERT_EQ(m_source.count(), 5);
    ASSERT_EQ(m_planner.Yearly().size(), 2u);
    ASSERT_TRUE(m_planner.SaveToFile());
    EXPECT_EQ(readAll(path()), original);
    EXPECT_EQ(readAll(path() + QStringLiteral("_bak")), original);

    // And once more through the loaded copy: nothing drifts.
    ASSERT_TRUE(m_planner.LoadFromFile());
    EXPECT_EQ(m_planner.SaveToBytes(), original);
}

TEST_F(PlannerStoreTest, load_readsEveryFieldOfTheWrittenFile)
{
    writeAll(path(), fixture("planner.xml"));
    ASSERT_TRUE(m_planner.LoadFromFile());

    const PlannerEntry &series = *entry(1);
    ASSERT_TRUE(series.Item);
    const TPlannerItem &p = *series.Item;
    EXPECT_EQ(p.Subject, u"Team week & <review>");
    EXPECT_EQ(p.Memo, QStringLiteral("Room \"B\"\r\nbring 'notes'"));
    EXPECT_EQ(series.Text, QStringLiteral("Team week & <review>\r\nRoom \"B\"\r\nbring 'notes'"));
    EXPECT_TRUE(series.AllDay);
    EXPECT_EQ(series.StartTime, at(2024, 3, 5, 0, 0, 0, 1));
    EXPECT_EQ(series.EndTime, at(2024, 3, 8, 23, 59, 59, 1));
    EXPECT_EQ(series.Color, RgbColor(255, 128, 0));
    EXPECT_EQ(series.Resource, u"resource1");
    EXPECT_EQ(p.RemindMinutesBefore, 2);
    EXPECT_EQ(p.RemindMinutesBeforeEH, u"dd");
    EXPECT_TRUE(p.RemindAtEventStart);
    EXPECT_EQ(p.WarnAgainIn, at(2024, 3, 4, 17, 45, 12, 250));
    EXPECT_EQ(p.RepeatID, u"202403011015001237");
    EXPECT_TRUE(p.RemindMinutesBeforeDone);
    EXPECT_TRUE(p.RemindAtEventStartDone);
    EXPECT_FALSE(p.Generated);

    const PlannerEntry &plain = *entry(0);
    EXPECT_EQ(plain.Text, u"Dentist");
    EXPECT_FALSE(plain.AllDay);
    EXPECT_EQ(plain.StartTime, at(2024, 3, 5, 9, 30));
    EXPECT_EQ(plain.Color, RgbColor(191, 215, 191));
    EXPECT_EQ(plain.Item->RemindMinutesBeforeEH, u"mm");
    EXPECT_EQ(plain.Item->WarnAgainIn, 0);
    EXPECT_TRUE(plain.Item->RepeatID.isEmpty());
    EXPECT_EQ(entry(3)->Item->Subject, QStringLiteral("Zürich call – Ärger"));
    EXPECT_EQ(entry(3)->StartTime, at(2023, 12, 31, 23, 59, 59, 999));
    // A negative reminder offset is kept as it is.
    EXPECT_EQ(entry(4)->Item->RemindMinutesBefore, -15);

    const TPlannerItemYearly &wedding = *m_planner.Yearly()[0];
    EXPECT_EQ(wedding.Subject, u"Wedding anniversary");
    EXPECT_EQ(wedding.Date, at(2001, 6, 16));
    EXPECT_EQ(wedding.Color, RgbColor(255, 0, 0));
    EXPECT_TRUE(wedding.RemindAtEventStart);
    EXPECT_EQ(wedding.RemindDaysBefore, 3);
    EXPECT_EQ(wedding.LastRemindDate, at(2024, 6, 13));
    const TPlannerItemYearly &leap = *m_planner.Yearly()[1];
    EXPECT_EQ(leap.LastRemindDate, 0); // written as the zero date
    EXPECT_EQ(leap.WarnAgainIn, at(2024, 2, 29, 8, 0, 0, 1));
    EXPECT_FALSE(leap.RemindAtEventStart);
}

// Only the planner's own saved appointment is written: the generated occurrence and the foreign
// entry are not. The fields absent from the expected item (memo, reminder minutes and unit,
// warn-again time, repeat id, done flags) are all at their defaults here. A date of 0 is written
// as 1899-12-30. Output is CRLF-terminated with two spaces of indentation per level.
TEST_F(PlannerStoreTest, save_writesOnlySavedAppointmentsWithTheirOptionalFieldsLeftOut)
{
    PlannerEntry *e = m_planner.AddItem();
    e->StartTime = at(2024, 3, 5, 9, 30);
    e->EndTime = at(2024, 3, 5, 10);
    m_planner.AddGeneratedOccurrence(
        QStringLiteral("Birthday: Anna"), RgbColor(255, 128, 64), QDate(2024, 3, 6), QDate(2024, 3, 6));
    m_source.append(); // foreign: never written
    TPlannerItemYearly *y = m_planner.AddYearly();
    y->Subject = QStringLiteral("New");

    EXPECT_EQ(m_planner.SaveToBytes(),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                   "<root>\r\n"
                   "  <header>\r\n"
                   "    <version>1</version>\r\n"
                   "  </header>\r\n"
                   "  <body>\r\n"
                   "    <item>\r\n"
                   "      <subject/>\r\n"
                   "      <StartTime>2024-03-05T09:30:00.000Z</StartTime>\r\n"
                   "      <EndTime>2024-03-05T10:00:00.000Z</EndTime>\r\n"
                   "      <AddDayEvent>False</AddDayEvent>\r\n"
                   "      <Color>$00BFD7BF</Color>\r\n"
                   "      <RemindAtEventStart>False</RemindAtEventStart>\r\n"
                   "    </item>\r\n"
                   "  </body>\r\n"
                   "  <yearly>\r\n"
                   "    <item>\r\n"
                   "      <subject>New</subject>\r\n"
                   "      <date>1899-12-30</date>\r\n"
                   "      <Color>$000000FF</Color>\r\n"
                   "      <RemindAtEventStart>True</RemindAtEventStart>\r\n"
                   "      <RemindDaysBefore>0</RemindDaysBefore>\r\n"
                   "      <LastRemindDate>1899-12-30</LastRemindDate>\r\n"
                   "    </item>\r\n"
                   "  </yearly>\r\n"
                   "</root>\r\n"));
}

// Even when empty, header, body and yearly are all written; body and yearly become self-closing
// elements.
TEST_F(PlannerStoreTest, emptyStore_savesAllThreeContainers)
{
    ASSERT_TRUE(m_planner.SaveToFile());
    EXPECT_EQ(readAll(path()),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root>\r\n  <header>\r\n    "
                   "<version>1</version>\r\n  </header>\r\n  <body/>\r\n  <yearly/>\r\n</root>\r\n"));
}

// --- reading single appointments ---------------------------------------------

struct AppointmentCase
{
    const char *name;
    // Spliced between "<item>" and "</item>" inside plannerFile's body.
    QByteArray item; // the children of one "item" of "body"
    // Runs against the single entry the load produced.
    std::function<void(const PlannerEntry &)> check;
};

class PlannerAppointmentReadTest : public PlannerStoreTest,
                                   public ::testing::WithParamInterface<AppointmentCase>
{
};

TEST_P(PlannerAppointmentReadTest, readsTheField)
{
    // LoadFromBytes parses without touching the file on disk.
    ASSERT_TRUE(m_planner.LoadFromBytes(plannerFile("<item>" + GetParam().item + "</item>")));
    ASSERT_EQ(m_source.count(), 1);
    ASSERT_TRUE(entry(0)->Item);
    GetParam().check(*entry(0));
}

// Adds a subject so that only the unit element varies, and checks only RemindMinutesBeforeEH.
AppointmentCase unitCase(const char *name, const QByteArray &element, const char *expected)
{
    return { name, "<subject>x</subject>" + element, [expected](const PlannerEntry &e) {
                EXPECT_EQ(e.Item->RemindMinutesBeforeEH, QLatin1String(expected));
            } };
}

// All-day entries are set to the .001 start of their first day and the 23:59:59.001 end of their
// last day, whatever times the file holds. "True" and "yes" count as true, but "1" does not. An
// unreadable start gives noon on 1 January 2000, while a missing or empty one gives 0. The unit is
// kept only for the case-exact values shown; "hours", "HH" and the empty string fall back to "mm".
INSTANTIATE_TEST_SUITE_P(Appointments, PlannerAppointmentReadTest,
    ::testing::Values(
        AppointmentCase { "allDay_startAtFirstMillisecond_endAtLastSecond",
            "<StartTime>2024-03-05T00:00:00.001Z</StartTime><EndTime>2024-03-06T00:00:00.001Z</EndTime>"
            "<AddDayEvent>True</AddDayEvent>",
            [](const PlannerEntry &e) {
                EXPECT_TRUE(e.AllDay);
                EXPECT_EQ(e.StartTime, at(2024, 3, 5, 0, 0, 0, 1));
                // The end keeps the day of the file's end (6 March) and only its time is replaced.
                EXPECT_EQ(e.EndTime, at(2024, 3, 6, 23, 59, 59, 1));
            } },
        AppointmentCase { "allDay_whateverTimesTheFileHolds",
            "<StartTime>2024-03-05T13:45:00.000Z</StartTime><EndTime>2024-03-07</EndTime>"
            "<AddDayEvent>yes</AddDayEvent>",
            [](const PlannerEntry &e) {
                EXPECT_TRUE(e.AllDay);
                EXPECT_EQ(e.StartTime, at(2024, 3, 5, 0, 0, 0, 1));
                EXPECT_EQ(e.EndTime, at(2024, 3, 7, 23, 59, 59, 1));
            } },
        AppointmentCase { "timed_keepsItsTimes",
            "<StartTime>2024-03-05T13:45:10.020Z</StartTime><EndTime>2024-03-07</EndTime>"
            "<AddDayEvent>1</AddDayEvent>",
            [](const PlannerEntry &e) {
                EXPECT_FALSE(e.AllDay); // a digit is no boolean: the default
                EXPECT_EQ(e.StartTime, at(2024, 3, 5, 13, 45, 10, 20));
                // In a timed entry, a date-only end is read as midnight of that day.
                EXPECT_EQ(e.EndTime, at(2024, 3, 7));
            } },
        AppointmentCase { "missingFields_takeTheDefaults", "",
            [](const PlannerEntry &e) {
                EXPECT_EQ(e.StartTime, 0);
                EXPECT_EQ(e.EndTime, 0);
                EXPECT_FALSE(e.AllDay);
                EXPECT_EQ(e.Color, RgbColor(191, 215, 191));
                EXPECT_EQ(e.Resource, u"resource1");
                EXPECT_EQ(e.Text, u"");
                const TPlannerItem &p = *e.Item;
                EXPECT_EQ(p.RemindMinutesBefore, 0);
                EXPECT_EQ(p.RemindMinutesBeforeEH, u"mm");
                EXPECT_FALSE(p.RemindAtEventStart);
                EXPECT_EQ(p.WarnAgainIn, 0);
                EXPECT_FALSE(p.RemindMinutesBeforeDone);
                EXPECT_FALSE(p.RemindAtEventStartDone);
                EXPECT_FALSE(p.Generated);
            } },
        AppointmentCase { "unreadableDate_givesTheFallbackNoon",
            "<StartTime>soon</StartTime><EndTime></EndTime>",
            [](const PlannerEntry &e) {
                // An unreadable start gets the fallback noon, but an empty EndTime gives 0.
                EXPECT_EQ(e.StartTime, at(2000, 1, 1, 12));
                EXPECT_EQ(e.EndTime, 0);
            } },
        AppointmentCase { "elementNames_inAnyLetterCase",
            "<SUBJECT>Up</SUBJECT><memo>low</memo><starttime>2024-01-02</starttime><COLOR>$00010203</COLOR>"
            "<remindminutesbefore>5</remindminutesbefore><REPEATID>r1</REPEATID>",
            [](const PlannerEntry &e) {
                EXPECT_EQ(e.Text, QStringLiteral("Up\r\nlow"));
                EXPECT_EQ(e.StartTime, at(2024, 1, 2));
                // "$00010203" is read as the plain hex number, with no reordering of bytes.
                EXPECT_EQ(e.Color, 0x00010203u);
                EXPECT_EQ(e.Item->RemindMinutesBefore, 5);
                EXPECT_EQ(e.Item->RepeatID, u"r1");
            } },
        AppointmentCase { "unreadableColour_givesTheDefault", "<Color>green</Color>",
            [](const PlannerEntry &e) { EXPECT_EQ(e.Color, RgbColor(191, 215, 191)); } },
        AppointmentCase { "blankMemo_showsTheSubjectOnly", "<subject>S</subject><Memo>   </Memo>",
            [](const PlannerEntry &e) {
                EXPECT_EQ(e.Text, u"S");
                // The blank memo stays in Memo unchanged; only the display text leaves it out.
                EXPECT_EQ(e.Item->Memo, u"   ");
            } },
        unitCase("unit_hours", "<RemindMinutesBeforeEH>hh</RemindMinutesBeforeEH>", "hh"),
        unitCase("unit_days", "<RemindMinutesBeforeEH>dd</RemindMinutesBeforeEH>", "dd"),
        unitCase("unit_missing", "", "mm"),
        unitCase("unit_misspelt", "<RemindMinutesBeforeEH>hours</RemindMinutesBeforeEH>", "mm"),
        unitCase("unit_otherCase", "<RemindMinutesBeforeEH>HH</RemindMinutesBeforeEH>", "mm"),
        unitCase("unit_empty", "<RemindMinutesBeforeEH></RemindMinutesBeforeEH>", "mm"),
        // Kept because it occurs within "mmhhdd", though no unit of ours.
        unitCase("unit_partOfTheUnitTexts", "<RemindMinutesBeforeEH>hd</RemindMinutesBeforeEH>", "hd")),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PlannerStoreTest, aTimeTheLocalZoneSkips_survivesTheRoundTrip)
{
    // Sets the process time zone for this test only; without zone data the test is skipped.
    ov::test::ScopedTimeZone berlin("Europe/Berlin");
    if (!berlin.available())
        GTEST_SKIP() << "no zone data";
    // 02:30 does not exist on 31 March 2024 in Berlin; the file's wall-clock
    // time is what the user entered and must come back unchanged.
    const QByteArray file = plannerFile("<item><subject>Night</subject>"
                                        "<StartTime>2024-03-31T02:30:00.000Z</StartTime>"
                                        "<EndTime>2024-03-31T03:15:00.000Z</EndTime></item>");
    ASSERT_TRUE(m_planner.LoadFromBytes(file));
    ASSERT_EQ(m_source.count(), 1);
    EXPECT_EQ(entry(0)->StartTime, at(2024, 3, 31, 2, 30));
    // The saved StartTime is the same wall-clock text that was read, with its trailing Z, so no
    // local-zone conversion moves the time that does not exist.
    EXPECT_TRUE(m_planner.SaveToBytes().contains("<StartTime>2024-03-31T02:30:00.000Z</StartTime>"));
}

// A yearly event without RemindAtEventStart in the file loads with it false, while AddYearly
// starts new events with it true; both get the same default colour.
TEST_F(PlannerStoreTest, yearlyEventWithoutStartReminderInTheFile_loadsWithoutIt_whileANewOneHasIt)
{
    ASSERT_TRUE(m_planner.LoadFromBytes(
        plannerFile({}, "<item><subject>Mum</subject><date>1950-07-01</date></item>")));
    ASSERT_EQ(m_planner.Yearly().size(), 1u);
    const TPlannerItemYearly &read = *m_planner.Yearly()[0];
    EXPECT_FALSE(read.RemindAtEventStart);
    EXPECT_EQ(read.Date, at(1950, 7, 1));
    EXPECT_EQ(read.Color, RgbColor(255, 0, 0));
    EXPECT_EQ(read.RemindDaysBefore, 0);
    EXPECT_EQ(read.LastRemindDate, 0);
    EXPECT_EQ(read.WarnAgainIn, 0);

    const TPlannerItemYearly *created = m_planner.AddYearly();
    EXPECT_TRUE(created->RemindAtEventStart);
    EXPECT_EQ(created->Color, RgbColor(255, 0, 0));
    EXPECT_EQ(created->Date, 0);
    // Deleting the first event removes only that object and leaves the created one as the sole
    // remaining entry.
    m_planner.DeleteYearly(m_planner.Yearly()[0].get());
    ASSERT_EQ(m_planner.Yearly().size(), 1u);
    EXPECT_EQ(m_planner.Yearly()[0].get(), created);
}

// --- whole files ---------------------------------------------------------------

struct FileCase
{
    const char *name;
    QByteArray bytes;
    int appointments;
    int yearly;
};

// The text as UTF-16, little-endian, after its byte-order mark.
QByteArray utf16le(const char *text)
{
    // A byte-order mark followed by each character and a zero byte; this only encodes ASCII input
    // correctly.
    QByteArray out("\xFF\xFE");
    for (const char *p = text; *p; ++p) {
        out += *p;
        out += '\0';
    }
    return out;
}

class PlannerFileReadTest : public PlannerStoreTest, public ::testing::WithParamInterface<FileCase>
{
};

// Every variant loads with true and opens no recovery dialog; after a save, a second planner must
// read back the same counts.
TEST_P(PlannerFileReadTest, loadsWhatTheFileHolds)
{
    const FileCase &c = GetParam();
    writeAll(path(), c.bytes);
    EXPECT_TRUE(m_planner.LoadFromFile());
    EXPECT_EQ(m_source.count(), c.appointments);
    EXPECT_EQ(static_cast<int>(m_planner.Yearly().size()), c.yearly);
    EXPECT_TRUE(m_prompter.taskCalls().isEmpty());

    // The next save writes a complete document over it.
    ASSERT_TRUE(m_planner.SaveToFile());
    TPlanner reread;
    PlannerSource source;
    reread.SetSource(&source);
    ASSERT_TRUE(reread.LoadFromFile());
    EXPECT_EQ(source.count(), c.appointments);
    EXPECT_EQ(static_cast<int>(reread.Yearly().size()), c.yearly);
}

// Empty files and declaration-only files count as an empty calendar, not damage. Container names
// are matched case-blind, and every child of body or yearly is a record whatever its name, even an
// empty one.
INSTANTIATE_TEST_SUITE_P(Files, PlannerFileReadTest,
    ::testing::Values(FileCase { "emptyFile", "", 0, 0 },
        FileCase { "declarationOnly", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0, 0 },
        FileCase { "rootOnly", "<root/>", 0, 0 },
        FileCase { "noBody_butYearlyEvents",
            "<root><header><version>1</version></header><yearly><item><subject>A</subject></item>"
            "<item><subject>B</subject></item></yearly></root>",
            0, 2 },
        FileCase { "containersInOtherCase_recordsOfAnyName",
            "<root><BODY><entry><subject>a</subject></entry><item/></BODY><Yearly><x/></Yearly></root>", 2,
            1 },
        FileCase { "utf16File", utf16le("<root><body><i/></body></root>"), 1, 0 }),
    [](const auto &info) { return std::string(info.param.name); });

// Without a file, load gives false and an empty calendar. A planner with no source fails on every
// load and save, leaves the file as it was, and gives nullptr from AddItem.
TEST_F(PlannerStoreTest, withoutFileOrSource_loadGivesFalseAndAnEmptyCalendar)
{
    EXPECT_FALSE(m_planner.LoadFromFile());
    EXPECT_EQ(m_source.count(), 0);

    TPlanner detached;
    writeAll(path(), fixture("planner.xml"));
    EXPECT_FALSE(detached.LoadFromFile());
    EXPECT_FALSE(detached.LoadFromBytes(fixture("planner.xml")));
    EXPECT_FALSE(detached.SaveToFile());
    EXPECT_EQ(readAll(path()), fixture("planner.xml"));
    EXPECT_EQ(detached.AddItem(), nullptr);
}

// Entries without program data are left in place on reload: 1 foreign entry plus the fixture's 5
// appointments gives 6, and the saved bytes still match the fixture.
TEST_F(PlannerStoreTest, loadingAgain_replacesTheStoreAndKeepsForeignEntries)
{
    PlannerEntry foreign;
    foreign.Text = QStringLiteral("foreign");
    m_source.append(std::move(foreign));
    writeAll(path(), fixture("planner.xml"));
    ASSERT_TRUE(m_planner.LoadFromFile());
    ASSERT_TRUE(m_planner.LoadFromFile());
    EXPECT_EQ(m_source.count(), 6);
    EXPECT_EQ(m_planner.Yearly().size(), 2u);
    EXPECT_EQ(entry(0)->Text, u"foreign");
    EXPECT_EQ(m_planner.SaveToBytes(), fixture("planner.xml"));

    // Clear removes program entries and yearly events but leaves the foreign entry.
    m_planner.Clear();
    EXPECT_EQ(m_source.count(), 1);
    EXPECT_TRUE(m_planner.Yearly().empty());
}

// The load runs as one update, so views get a single reset instead of one entryAppended per
// appointment.
TEST_F(PlannerStoreTest, loadingAFile_announcesOneReset)
{
    QSignalSpy appended(&m_source, &PlannerSource::entryAppended);
    QSignalSpy reset(&m_source, &PlannerSource::reset);
    writeAll(path(), fixture("planner.xml"));
    ASSERT_TRUE(m_planner.LoadFromFile());
    EXPECT_EQ(appended.count(), 0);
    EXPECT_EQ(reset.count(), 1);
}

// The config folder points below a regular file, so the save cannot create planner.xml; it returns
// false, shows the error text with the file name, and keeps the data in memory.
TEST_F(PlannerStoreTest, failedSave_reportsAndKeepsTheData)
{
    writeAll(m_dir.filePath(QStringLiteral("plain-file")), "x");
    Settings().configFolder = m_dir.filePath(QStringLiteral("plain-file")); // a folder under a file
    m_planner.AddItem()->Item->Subject = QStringLiteral("kept");
    EXPECT_FALSE(m_planner.SaveToFile());
    ASSERT_FALSE(m_prompter.texts().isEmpty());
    EXPECT_EQ(
        m_prompter.texts().last(), QStringLiteral("Error: Could not save file: ") + m_planner.FileName());
    ASSERT_EQ(m_source.count(), 1);
    EXPECT_EQ(entry(0)->Item->Subject, u"kept");
}

// --- damaged files ----------------------------------------------------------------

struct DamagedCase
{
    const char *name;
    QByteArray bytes;
};

// load() turns the StoreRecoveryEnded thrown by the recovery into a value, and gives nothing when
// the load returns normally.
class PlannerDamagedFileTest : public PlannerStoreTest, public ::testing::WithParamInterface<DamagedCase>
{
protected:
    // Loads and returns how the recovery ended the process; nothing when it
    // was not run.
    std::optional<StoreRecoveryEnded> load()
    {
        try {
            m_planner.LoadFromFile();
        } catch (const StoreRecoveryEnded &ended) {
            return ended;
        }
        return std::nullopt;
    }

    // Records the exit call and its code, which the tests compare with kRecoveryExitCode.
    FatalExitRecorder m_exit;
};

TEST_P(PlannerDamagedFileTest, reachesTheRecovery_andNothingIsWrittenOverTheFile)
{
    writeAll(path(), GetParam().bytes);
    // Items held before the damaged load must be gone afterwards, so no later save could write
    // them over the file.
    m_planner.AddItem()->Item->Subject = QStringLiteral("held before");
    m_planner.AddYearly();
    // Choices count buttons from 1, matching the button list checked below.
    m_prompter.queueChoice(3); // "Exit Ostravelina"

    const auto ended = load();
    ASSERT_TRUE(ended.has_value());
    EXPECT_FALSE(ended->restart);
    EXPECT_EQ(m_exit.calls(), 1);
    EXPECT_EQ(m_exit.lastCode(), kRecoveryExitCode);

    ASSERT_EQ(m_prompter.taskCalls().size(), 1);
    const auto &call = m_prompter.taskCalls().first();
    EXPECT_EQ(call.header, u"Error reading file");
    EXPECT_EQ(call.text, DamagedFileRecoveryText(path(), TPlanner::kDamagedFileSentence));
    EXPECT_TRUE(call.text.contains(u"<b>This file contains all entered Calendar items.</b>"));
    EXPECT_EQ(call.buttons, QStringList({ "Restore BAK file", "Delete all items", "Exit Ostravelina" }));

    // The store holds nothing that could be saved over the file later.
    EXPECT_EQ(m_source.count(), 0);
    EXPECT_TRUE(m_planner.Yearly().empty());
    EXPECT_EQ(readAll(path()), GetParam().bytes);
    // No save happens, so no _bak file is created.
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral("_bak")));
}

// The NUL case passes an explicit length of 21 so the embedded zero byte stays in the QByteArray;
// the truncated case cuts the fixture at 700 bytes.
INSTANTIATE_TEST_SUITE_P(Damaged, PlannerDamagedFileTest,
    ::testing::Values(DamagedCase { "truncated", fixture("planner.xml").left(700) },
        DamagedCase { "notXml", "planner data\r\n" },
        DamagedCase { "textAfterDeclaration", "<?xml version=\"1.0\"?>\r\ngarbage" },
        DamagedCase { "nulByte", QByteArray("<root><body/>\0</root>", 21) },
        DamagedCase { "mismatchedTags", "<root><body></yearly></root>" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PlannerStoreTest, restoringTheBakFile_letsTheRestartedProgramLoadIt)
{
    FatalExitRecorder exit;
    int launches = 0;
    // Replaces the restart launcher with a counter that reports success, so no process is started;
    // the previous launcher is put back after the load.
    const RestartLauncher previous = SetRestartLauncher([&launches] {
        ++launches;
        return true;
    });
    writeAll(path(), "<root><body><item>");
    writeAll(path() + QStringLiteral("_bak"), fixture("planner.xml"));
    m_prompter.queueChoice(1); // "Restore BAK file"
    // Confirms the restore after choosing "Restore BAK file".
    m_prompter.queueAnswer(MessageResult::Yes);
    EXPECT_THROW(m_planner.LoadFromFile(), StoreRecoveryEnded);
    SetRestartLauncher(previous);
    EXPECT_EQ(launches, 1);

    // What the new instance finds.
    PlannerSource source;
    TPlanner restarted;
    restarted.SetSource(&source);
    ASSERT_TRUE(restarted.LoadFromFile());
    EXPECT_EQ(source.count(), 5);
    EXPECT_EQ(restarted.SaveToBytes(), fixture("planner.xml"));
}

// --- purge ------------------------------------------------------------------------

struct PurgeCase
{
    const char *name;
    int keepSetting;
    // Negative values put the end in the future.
    qint64 endedMinutesAgo;
    bool removed;
};

class PlannerPurgeTest : public PlannerStoreTest, public ::testing::WithParamInterface<PurgeCase>
{
};

// An appointment is removed once it ended more than the keep period ago: exactly 365 days is kept,
// 365 days plus one minute is removed. A keep of 0 acts as 1 day, and 50000 is held to 9999, so an
// end 10000 days ago is removed.
TEST_P(PlannerPurgeTest, removesAppointmentsPastTheirKeepPeriod)
{
    const PurgeCase &c = GetParam();
    Settings().deleteTasksAfterDays = c.keepSetting;
    const QDateTime now(QDate(2026, 3, 14), QTime(10, 0));
    m_clock.set(now);

    PlannerEntry *e = m_planner.AddItem();
    e->Item->Subject = QStringLiteral("past");
    // Converts minutes to seconds and subtracts them from the fixed now.
    e->EndTime = OrgFromDateTime(now.addSecs(-60 * c.endedMinutesAgo));
    m_planner.PurgePast();
    EXPECT_EQ(m_source.count(), c.removed ? 0 : 1);
}

// Minutes per day, to match endedMinutesAgo.
constexpr qint64 kDay = 24 * 60;

INSTANTIATE_TEST_SUITE_P(Purge, PlannerPurgeTest,
    ::testing::Values(PurgeCase { "default_366DaysAgo", 365, 366 * kDay, true },
        PurgeCase { "default_364DaysAgo", 365, 364 * kDay, false },
        PurgeCase { "default_exactly365Days", 365, 365 * kDay, false },
        PurgeCase { "default_365DaysAndAMinute", 365, 365 * kDay + 1, true },
        PurgeCase { "keep10_11DaysAgo", 10, 11 * kDay, true },
        PurgeCase { "keep10_9DaysAgo", 10, 9 * kDay, false },
        PurgeCase { "keepZero_countsAsOneDay", 0, kDay - 1, false },
        PurgeCase { "keepZero_countsAsOneDay_past", 0, kDay + 1, true },
        PurgeCase { "keepHuge_heldTo9999", 50000, 10000 * kDay, true },
        PurgeCase { "endsInTheFuture", 1, -kDay, false }),
    [](const auto &info) { return std::string(info.param.name); });

// The foreign entry stays despite its old end; the old generated occurrence and the appointment
// from 2019 are removed, leaving the foreign entry followed by the recent one.
TEST_F(PlannerStoreTest, purge_leavesForeignEntriesAndRemovesOldGeneratedOnes)
{
    m_clock.set(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
    PlannerEntry foreign;
    foreign.EndTime = at(2020, 1, 1);
    m_source.append(std::move(foreign));
    m_planner.AddGeneratedOccurrence(QStringLiteral("old"), 0, QDate(2020, 1, 1), QDate(2020, 1, 1));
    m_planner.AddItem()->EndTime = at(2026, 3, 1);
    m_planner.AddItem()->EndTime = at(2019, 3, 1);
    m_planner.PurgePast();
    ASSERT_EQ(m_source.count(), 2);
    EXPECT_FALSE(entry(0)->Item);
    EXPECT_EQ(entry(1)->EndTime, at(2026, 3, 1));
}

// --- series and generated occurrences ---------------------------------------------

TEST_F(PlannerStoreTest, countSeries_countsExactlyMatchingIds)
{
    // Matching is exact and case-sensitive: "A12" and "a1" do not count as "A1". An empty id
    // counts the one saved entry with an empty RepeatID, not the foreign entry, which has no Item.
    for (const char *id : { "A1", "A1", "A12", "a1", "", "A1" })
        m_planner.AddItem()->Item->RepeatID = QLatin1String(id);
    m_source.append(); // foreign
    EXPECT_EQ(m_planner.CountSeries(QStringLiteral("A1")), 3);
    EXPECT_EQ(m_planner.CountSeries(QStringLiteral("A12")), 1);
    EXPECT_EQ(m_planner.CountSeries(QStringLiteral("B")), 0);
    EXPECT_EQ(m_planner.CountSeries(QString()), 1);
}

// A generated occurrence is all-day from the .001 start of its first day to the 23:59:59.001 end
// of its last day, and its Subject is the full text.
TEST_F(PlannerStoreTest, generatedOccurrence_isAllDay_foundOnItsFirstDay_andNeverSaved)
{
    const QString text = QStringLiteral("Birthday: Anna\r\n06-Mar-1990");
    m_planner.AddGeneratedOccurrence(text, RgbColor(255, 128, 64), QDate(2024, 3, 6), QDate(2024, 3, 8));
    ASSERT_EQ(m_source.count(), 1);
    const PlannerEntry &g = *entry(0);
    EXPECT_EQ(g.Text, text);
    EXPECT_TRUE(g.AllDay);
    EXPECT_EQ(g.StartTime, at(2024, 3, 6, 0, 0, 0, 1));
    EXPECT_EQ(g.EndTime, at(2024, 3, 8, 23, 59, 59, 1));
    EXPECT_EQ(g.Color, RgbColor(255, 128, 64));
    EXPECT_EQ(g.Resource, u"resource1");
    EXPECT_TRUE(g.Item->Generated);
    EXPECT_EQ(g.Item->Subject, text);

    // The lookup needs the exact text and the first day: a later day of the span or an upper-cased
    // text finds nothing.
    EXPECT_TRUE(m_planner.HasGeneratedOccurrence(text, QDate(2024, 3, 6)));
    EXPECT_FALSE(m_planner.HasGeneratedOccurrence(text, QDate(2024, 3, 7)));
    EXPECT_FALSE(m_planner.HasGeneratedOccurrence(text.toUpper(), QDate(2024, 3, 6)));

    // A saved appointment of the same subject and day is no generated one.
    PlannerEntry *saved = m_planner.AddItem();
    saved->Item->Subject = QStringLiteral("Dentist");
    saved->StartTime = at(2024, 3, 9, 8);
    EXPECT_FALSE(m_planner.HasGeneratedOccurrence(QStringLiteral("Dentist"), QDate(2024, 3, 9)));

    EXPECT_FALSE(m_planner.SaveToBytes().contains("Birthday"));
}

// The lookup must follow removals, in-place changes that are announced, DetachAll, and switching
// the source back and forth.
TEST_F(PlannerStoreTest, hasGeneratedOccurrence_followsEveryChangeOfTheList)
{
    const QDate day(2024, 5, 1);
    const QString a = QStringLiteral("a"), b = QStringLiteral("b");
    EXPECT_FALSE(m_planner.HasGeneratedOccurrence(a, day));
    m_planner.AddGeneratedOccurrence(a, 0, day, day);
    m_planner.AddGeneratedOccurrence(a, 0, day, day); // twice: one removal leaves the other
    m_planner.AddGeneratedOccurrence(b, 0, day, day);
    EXPECT_TRUE(m_planner.HasGeneratedOccurrence(a, day));

    // After the first removal, the second copy of "a" is now at index 0, so a second removal is
    // needed to lose "a".
    m_source.remove(0);
    EXPECT_TRUE(m_planner.HasGeneratedOccurrence(a, day));
    m_source.remove(0);
    EXPECT_FALSE(m_planner.HasGeneratedOccurrence(a, day));

    // Moved to another day in place, and announced.
    entry(0)->StartTime = AllDayStart(day.addDays(1));
    // The entry is moved in place and then announced; afterwards "b" is found only on its new day.
    m_source.notifyChanged(0);
    EXPECT_FALSE(m_planner.HasGeneratedOccurrence(b, day));
    EXPECT_TRUE(m_planner.HasGeneratedOccurrence(b, day.addDays(1)));

    m_planner.DetachAll();
    EXPECT_FALSE(m_planner.HasGeneratedOccurrence(b, day.addDays(1)));

    // Another list: the index of the first one is not used.
    m_planner.AddGeneratedOccurrence(a, 0, day, day);
    PlannerSource other;
    m_planner.SetSource(&other);
    EXPECT_FALSE(m_planner.HasGeneratedOccurrence(a, day));
    m_planner.SetSource(&m_source);
    EXPECT_TRUE(m_planner.HasGeneratedOccurrence(a, day));
    EXPECT_FALSE(m_planner.HasGeneratedOccurrence(a, QDate()));
}

TEST_F(PlannerStoreTest, removeGeneratedOccurrences_dropsThemAndRequestsEveryRangeAgain)
{
    // A requester like the calendar module's: one occurrence per 10th of a month.
    int calls = 0;
    // Checking HasGeneratedOccurrence first keeps a refill from adding a second copy of an
    // existing day.
    m_source.setRangeRequester([&](QDate first, QDate last) {
        ++calls;
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            if (day.day() == 10 && !m_planner.HasGeneratedOccurrence(QStringLiteral("tenth"), day))
                m_planner.AddGeneratedOccurrence(QStringLiteral("tenth"), 0, day, day);
        }
    });
    m_planner.AddItem()->Item->Subject = QStringLiteral("kept");
    m_source.requestRange(QDate(2024, 1, 1), QDate(2024, 3, 31));
    m_source.requestRange(QDate(2024, 6, 1), QDate(2024, 6, 30));
    ASSERT_EQ(m_source.count(), 5);
    ASSERT_EQ(calls, 2);

    // An occurrence that no range would make again is gone for good.
    m_planner.AddGeneratedOccurrence(QStringLiteral("stray"), 0, QDate(2025, 1, 1), QDate(2025, 1, 1));
    // Every generated entry is dropped and each of the 2 recorded ranges is requested again, so
    // calls goes from 2 to 4. The stray day lies in no recorded range and is not made again: kept
    // plus 3 + 1 tenths gives 5.
    m_planner.RemoveGeneratedOccurrences();
    EXPECT_EQ(calls, 4);
    ASSERT_EQ(m_source.count(), 5);
    EXPECT_EQ(entry(0)->Item->Subject, u"kept");
    QList<QDate> days;
    // Starts at 1 to skip the kept appointment; the refilled occurrences follow it.
    for (int i = 1; i < m_source.count(); ++i) {
        EXPECT_TRUE(entry(i)->Item->Generated);
        days.append(OrgToDate(entry(i)->StartTime));
    }
    EXPECT_EQ(days,
        (QList<QDate> { QDate(2024, 1, 10), QDate(2024, 2, 10), QDate(2024, 3, 10), QDate(2024, 6, 10) }));
}

// The source outlives the planner. DetachAll leaves the planner's entries in the source with Item
// cleared, and yearly events never enter the source. A planner that is destroyed leaves its later
// entries the same way.
TEST_F(PlannerStoreTest, detachAll_andTheStoreGoing_leaveTheEntriesWithoutProgramData)
{
    PlannerSource source;
    {
        TPlanner planner;
        planner.SetSource(&source);
        planner.AddItem()->Text = QStringLiteral("one");
        planner.AddYearly();
        planner.DetachAll();
        ASSERT_EQ(source.count(), 1);
        EXPECT_FALSE(source.at(0)->Item);
        planner.AddItem()->Text = QStringLiteral("two");
    }
    ASSERT_EQ(source.count(), 2);
    EXPECT_EQ(source.at(1)->Text, u"two");
    EXPECT_FALSE(source.at(1)->Item);
}

struct DisplayTextCase
{
    const char *subject;
    const char *memo;
    const char *expected;
};

// The subject stands alone only when the memo is empty or all spaces; otherwise subject, CRLF and
// the memo are joined unchanged, even for an empty subject or a memo that is only a line break.
TEST(MakeDisplayTextTest, subjectAloneOnlyWhenTheMemoIsEmptyOrSpaces)
{
    const DisplayTextCase cases[] = {
        { "Meet", "", "Meet" },
        { "Meet", "    ", "Meet" },
        { "Meet", "Room 4", "Meet\r\nRoom 4" },
        { "Meet", " x ", "Meet\r\n x " },
        { "Meet", "\r\n", "Meet\r\n\r\n" }, // line breaks are not spaces
        { "", "memo", "\r\nmemo" },
    };
    for (const DisplayTextCase &c : cases) {
        EXPECT_EQ(MakeDisplayText(QString::fromUtf8(c.subject), QString::fromUtf8(c.memo)),
            QString::fromUtf8(c.expected))
            << c.subject << "|" << c.memo;
    }
}

} // namespace
