/*
 * Tests how TAlarmList keeps its alarms. This covers new items, byte-exact saving and loading of
 * the XML store with its "_bak" copy, tolerant reading, and the recovery dialog for a damaged
 * store. It also covers the parser for lines of the legacy tab-separated file and the one-time
 * import that replaces the XML store with that file's alarms. Each test gets a fresh temporary
 * data folder, set in SetUp before any load or save, because both file names are built from it.
 * The scripted prompter is given answers beforehand and records the texts and task dialogs it was
 * shown.
 */
#include "support/TestFiles.h"
#include "organiser/alarms/TAlarmList.h"

#include "core/FatalExit.h"
#include "core/ProgramRestart.h"
#include "core/Settings.h"
#include "organiser/store/StoreRecovery.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ov;
using ov::test::FakeClock;
using ov::test::ScriptedPrompter;

using ov::test::readAll;
using ov::test::writeAll;

namespace {

QByteArray fixture(const char *name)
{
    return readAll(QStringLiteral(OV_TEST_DATA_DIR "/organiser/") + QLatin1String(name));
}

// at() gives a date with a time; timeOnly() gives a time with no date, which is what RemindTime
// holds when a legacy date cannot be read.
OrgDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return OrgEncode(QDate(y, m, d), QTime(h, n, s));
}

OrgDateTime timeOnly(int h, int n, int s)
{
    return OrgFromTime(QTime(h, n, s));
}

// Uses the same order as AlarmFlags: Monday to Sunday, then Month, then Year.
std::array<bool, 9> flagsOf(const TAlarmItem &a)
{
    return { a.Mon, a.Tue, a.Wed, a.Thu, a.Fri, a.Sat, a.Sun, a.Month, a.Year };
}

class AlarmListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // FileName and LegacyFileName both depend on this folder, so it must be set before either
        // is used.
        m_list.SetDataFolder(m_dir.path());
    }

    QString path() const { return m_list.FileName(); }
    QString legacy() const { return m_list.LegacyFileName(); }

    // Declared before m_list, so the folder exists while the list is built and is removed only
    // after the list is gone.
    QTemporaryDir m_dir;
    FakeClock m_clock;
    ScriptedPrompter m_prompter;
    TAlarmList m_list;
};

TEST_F(AlarmListTest, newAlarmHasTheDefaultsAndDeleteItemFreesIt)
{
    // A new item is all zero and empty: no time, no text, no flags, no last alarm.
    TAlarmItem *a = m_list.AddItem();
    EXPECT_EQ(a->RemindTime, 0);
    EXPECT_TRUE(a->Info.isEmpty());
    EXPECT_EQ(flagsOf(*a), (std::array<bool, 9> {}));
    EXPECT_FALSE(a->IsRepeating());
    EXPECT_EQ(a->LastAlarm, 0);
    TAlarmItem *b = m_list.AddItem();
    m_list.DeleteItem(a);
    ASSERT_EQ(m_list.Count(), 1);
    EXPECT_EQ(m_list.Item(0), b);
    TAlarmItem stranger;
    // A pointer the list does not hold is ignored.
    m_list.DeleteItem(&stranger); // not ours: nothing happens
    EXPECT_EQ(m_list.Count(), 1);
    EXPECT_EQ(m_list.FileName(), m_dir.path() + QStringLiteral("/alarm.xml"));
    EXPECT_EQ(m_list.LegacyFileName(), m_dir.path() + QStringLiteral("/velinpad.clo"));
}

// The fixture's six alarms cover a plain one, weekdays with a last alarm, monthly, yearly, no time
// and a time without a date. Saving must give the fixture's bytes again and write the same bytes
// to "_bak".
TEST_F(AlarmListTest, roundTripOfASavedFileIsByteForByte)
{
    const QByteArray saved = fixture("alarm-roundtrip.xml");
    ASSERT_FALSE(saved.isEmpty());
    writeAll(path(), saved);
    ASSERT_TRUE(m_list.LoadFromFile());
    ASSERT_EQ(m_list.Count(), 6);
    EXPECT_EQ(m_list.Item(0)->Info, QStringLiteral("Dentist & co"));
    EXPECT_EQ(m_list.Item(0)->RemindTime, at(2024, 3, 5, 9, 30));
    EXPECT_EQ(flagsOf(*m_list.Item(1)),
        (std::array<bool, 9> { true, false, true, false, true, false, false, false, false }));
    EXPECT_EQ(m_list.Item(1)->LastAlarm, at(2024, 3, 4));
    EXPECT_TRUE(m_list.Item(2)->Month);
    EXPECT_TRUE(m_list.Item(3)->Year);
    EXPECT_EQ(m_list.Item(4)->RemindTime, 0);
    EXPECT_EQ(m_list.Item(5)->RemindTime, timeOnly(10, 0, 0));

    ASSERT_TRUE(m_list.SaveToFile());
    EXPECT_EQ(readAll(path()), saved);
    EXPECT_EQ(readAll(path() + QStringLiteral("_bak")), saved);
}

TEST_F(AlarmListTest, onlySetFlagsAndAKnownLastAlarmAreWritten)
{
    TAlarmItem *a = m_list.AddItem();
    a->Info = QStringLiteral("Wednesdays");
    a->RemindTime = at(2024, 3, 6, 18, 0);
    a->Wed = true;
    TAlarmItem *b = m_list.AddItem();
    b->RemindTime = at(2024, 3, 7, 7, 5, 9);
    b->LastAlarm = at(2024, 3, 1);
    // False flags are left out, and so is LastAlarm while it is 0. An empty Info becomes a
    // self-closing element. RemindTime is written in ISO form with milliseconds and Z, and
    // LastAlarm as a date only. Lines end in CR LF with two-space indents.
    EXPECT_EQ(m_list.SaveToBytes(),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root>\r\n  <header>\r\n    "
                   "<version>1</version>\r\n"
                   "  </header>\r\n  <body>\r\n    <alarm>\r\n      <Info>Wednesdays</Info>\r\n"
                   "      <RemindTime>2024-03-06T18:00:00.000Z</RemindTime>\r\n      <Wed>True</Wed>\r\n"
                   "    </alarm>\r\n    <alarm>\r\n      <Info/>\r\n"
                   "      <RemindTime>2024-03-07T07:05:09.000Z</RemindTime>\r\n"
                   "      <LastAlarm>2024-03-01</LastAlarm>\r\n    </alarm>\r\n  </body>\r\n</root>\r\n"));
    TAlarmList again;
    ASSERT_TRUE(again.LoadFromBytes(m_list.SaveToBytes()));
    EXPECT_EQ(flagsOf(*again.Item(0)),
        (std::array<bool, 9> { false, false, true, false, false, false, false, false, false }));
}

TEST_F(AlarmListTest, readingIsCaseBlindAndForgiving)
{
    // The element names use any case, and the alarm element itself is named "x". "true" and "Y"
    // read as set and "no" as not set. An empty alarm element still gives an item with defaults.
    writeAll(path(),
        "<ROOT><BODY><x><info>Upper</info><remindtime>2024-03-05T09:30:00.000Z</remindtime><SAT>true</SAT>"
        "<sun>no</sun><YEAR>Y</YEAR><lastalarm>2024-03-02T13:14:00.000Z</lastalarm></x><alarm/></BODY></"
        "ROOT>");
    ASSERT_TRUE(m_list.LoadFromFile());
    ASSERT_EQ(m_list.Count(), 2);
    const TAlarmItem *a = m_list.Item(0);
    EXPECT_EQ(a->Info, QStringLiteral("Upper"));
    EXPECT_EQ(a->RemindTime, at(2024, 3, 5, 9, 30));
    EXPECT_TRUE(a->Sat);
    EXPECT_FALSE(a->Sun);
    EXPECT_TRUE(a->Year);
    EXPECT_EQ(a->LastAlarm, at(2024, 3, 2)); // cut to its day
    const TAlarmItem *empty = m_list.Item(1);
    EXPECT_EQ(empty->RemindTime, 0);
    EXPECT_EQ(empty->LastAlarm, 0);
    EXPECT_FALSE(empty->IsRepeating());
}

TEST_F(AlarmListTest, missingFileOrContainerGivesNoAlarms)
{
    // A missing file gives false. An empty file, a bare declaration or a root without a body gives
    // true and no alarms. Each case first adds an item to show that loading clears the earlier
    // ones.
    EXPECT_FALSE(m_list.LoadFromFile());
    const QByteArray cases[] = { QByteArray(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n",
        "<root><header><version>1</version></header></root>" };
    for (const QByteArray &bytes : cases) {
        m_list.AddItem();
        writeAll(path(), bytes);
        EXPECT_TRUE(m_list.LoadFromFile()) << bytes.constData();
        EXPECT_EQ(m_list.Count(), 0) << bytes.constData();
    }
}

TEST_F(AlarmListTest, damagedFileReachesTheRecoveryWithTheAlarmSentence)
{
    FatalExitRecorder exit;
    int launches = 0;
    const RestartLauncher previous = SetRestartLauncher([&launches] {
        ++launches;
        return true;
    });
    // The alarm element is never closed, so the XML cannot be read.
    const QByteArray damaged("<root><body><alarm><Info>x</Info></body></root>");
    writeAll(path(), damaged);
    m_prompter.queueChoice(2); // delete all items, then No: the file stays
    m_prompter.queueAnswer(MessageResult::No);
    // The recovery ends by launching a restart once and recording the restart exit code, then
    // leaves the load by throwing StoreRecoveryEnded.
    EXPECT_THROW(m_list.LoadFromFile(), StoreRecoveryEnded);
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(exit.lastCode(), kRecoveryRestartExitCode);
    ASSERT_EQ(m_prompter.taskCalls().size(), 1);
    // The dialog text is the shared damaged-file text for this path with the alarm store's
    // sentence set in bold.
    EXPECT_EQ(m_prompter.taskCalls().first().text, DamagedFileRecoveryText(path(), kAlarmStoreSentence));
    EXPECT_TRUE(m_prompter.taskCalls().first().text.contains(
        QStringLiteral("<b>This file contains all entered Alarm items.</b>")));
    // With the answers given, the damaged bytes stay on disk as they were.
    EXPECT_EQ(readAll(path()), damaged);
    EXPECT_FALSE(m_list.LoadFromBytes(damaged));
    SetRestartLauncher(previous);
}

// --- legacy "velinpad.clo" -----------------------------------------------------

struct LegacyCase
{
    const char *name;
    QString line;
    OrgDateTime remindTime;
    QString info;
    // A flag is set only where its character is '1'.
    const char *flags; // nine characters of 0/1
    OrgDateTime lastAlarm;
};

class LegacyLine : public ::testing::TestWithParam<LegacyCase>
{
};

TEST_P(LegacyLine, fieldsFollowTheirRules)
{
    const LegacyCase &c = GetParam();
    // Times are compared as doubles, so EXPECT_DOUBLE_EQ is used.
    const LegacyAlarmLine parsed = ParseLegacyAlarmLine(c.line);
    EXPECT_DOUBLE_EQ(parsed.remindTime, c.remindTime);
    EXPECT_EQ(parsed.info, c.info);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(parsed.flags[i], c.flags[i] == '1') << "flag " << i;
    EXPECT_DOUBLE_EQ(parsed.lastAlarm, c.lastAlarm);
}

const char kNone[] = "000000000";

// Worked cases. A seven-character flag field such as "0001000" sets only Thursday. A date that is
// not eight digits or not a real day leaves only the time. The year is raised to 1900, the month
// held to 12 and the day to 31; zeros become 1. "20240499" is held to April 31, which does not
// exist, so only the time is left. A short or missing time reads as 01:01:01, a time out of range
// is held to 23:59:59, and colon forms and scattered digits are read too. LastAlarm takes the
// first eight digits, is 0 without them, and keeps any year.
INSTANTIATE_TEST_SUITE_P(Alarm, LegacyLine,
    ::testing::Values(LegacyCase { "complete", "20240305\t093000\tDentist\t0001000\t20240301",
                          at(2024, 3, 5, 9, 30), "Dentist", "000100000", at(2024, 3, 1) },
        LegacyCase {
            "thursdaysOnly", "20240307\t080000\tGym\t0001000", at(2024, 3, 7, 8, 0), "Gym", "000100000", 0 },
        // The default "01012001" loses its leading zero and so has too few digits.
        LegacyCase { "emptyDate", "\t100000\tTime only\t", timeOnly(10, 0, 0), "Time only", kNone, 0 },
        LegacyCase { "shortDate", "2024030\t100000\tx", timeOnly(10, 0, 0), "x", kNone, 0 },
        LegacyCase { "dateNotANumber", "2024-3-5\t100000\tx", timeOnly(10, 0, 0), "x", kNone, 0 },
        LegacyCase { "dateOfLetters", "abcdefgh\t100000\tx", timeOnly(10, 0, 0), "x", kNone, 0 },
        LegacyCase { "signedShortNumber", "+2024030\t100000\tx", timeOnly(10, 0, 0), "x", kNone, 0 },
        LegacyCase { "dayNotInMonth", "20230229\t100000\tx", timeOnly(10, 0, 0), "x", kNone, 0 },
        LegacyCase { "leapDay", "20240229\t100000\tx", at(2024, 2, 29, 10, 0), "x", kNone, 0 },
        LegacyCase { "yearBelow1900", "18991231\t000000\tx", at(1900, 12, 31), "x", kNone, 0 },
        LegacyCase { "monthAndDayHeld", "20241399\t000000\tx", at(2024, 12, 31), "x", kNone, 0 },
        LegacyCase { "zeroMonthAndDay", "20240000\t000000\tx", at(2024, 1, 1), "x", kNone, 0 },
        LegacyCase { "dayHeldTo31ThenMissing", "20240499\t000000\tx", timeOnly(0, 0, 0), "x", kNone, 0 },
        LegacyCase { "shortTime", "20240305\t0930\tx", at(2024, 3, 5, 1, 1, 1), "x", kNone, 0 },
        LegacyCase { "timeOutOfRange", "20240305\t256199\tx", at(2024, 3, 5, 23, 59, 59), "x", kNone, 0 },
        LegacyCase { "timeWithColons", "20240305\t9:05:7\tx", at(2024, 3, 5, 9, 5, 7), "x", kNone, 0 },
        LegacyCase { "timeColonsNoSecond", "20240305\t12:30:\tx", at(2024, 3, 5, 12, 30), "x", kNone, 0 },
        LegacyCase { "timeColonsOutOfRange", "20240305\t99:99:\tx", at(2024, 3, 5, 23, 59), "x", kNone, 0 },
        LegacyCase { "timeDigitsAmongLetters", "20240305\t1a2b3c\tx", at(2024, 3, 5, 12, 3), "x", kNone, 0 },
        LegacyCase { "allNineFlagsAndMore", "20240305\t120000\tx\t1111111111", at(2024, 3, 5, 12, 0), "x",
            "111111111", 0 },
        LegacyCase {
            "monthFlag", "20240305\t120000\tx\t00000001", at(2024, 3, 5, 12, 0), "x", "000000010", 0 },
        LegacyCase {
            "yearFlag", "20240305\t120000\tx\t000000001", at(2024, 3, 5, 12, 0), "x", "000000001", 0 },
        LegacyCase {
            "flagsOtherThanOne", "20240305\t120000\tx\t2 y1", at(2024, 3, 5, 12, 0), "x", "000100000", 0 },
        LegacyCase { "lastAlarmFromItsDigits", "20240305\t120000\tx\t\t2024-03-01 17:30",
            at(2024, 3, 5, 12, 0), "x", kNone, at(2024, 3, 1) },
        LegacyCase {
            "lastAlarmTooFewDigits", "20240305\t120000\tx\t\t2024", at(2024, 3, 5, 12, 0), "x", kNone, 0 },
        LegacyCase {
            "lastAlarmNoSuchDay", "20240305\t120000\tx\t\t20241345", at(2024, 3, 5, 12, 0), "x", kNone, 0 },
        // Years are not held for the last alarm: long ago is simply long ago.
        LegacyCase { "lastAlarmLongAgo", "20240305\t120000\tx\t\t11111111", at(2024, 3, 5, 12, 0), "x", kNone,
            at(1111, 11, 11) },
        LegacyCase { "onlyADate", "20240305", at(2024, 3, 5, 1, 1, 1), "", kNone, 0 },
        LegacyCase { "tabsOnly", "\t\t\t\t", timeOnly(1, 1, 1), "", kNone, 0 },
        LegacyCase { "infoKeepsItsBlanks", "20240305\t120000\t  two  words ", at(2024, 3, 5, 12, 0),
            "  two  words ", kNone, 0 }),
    [](const ::testing::TestParamInfo<LegacyCase> &info) { return std::string(info.param.name); });

// The legacy file wins over the existing XML. Its Windows-1252 "é" is decoded and its empty line
// is skipped, so four lines give three alarms. The garbage line becomes an alarm with only the
// default time. Afterwards the legacy file and its three backups are gone, "alarm.xml" holds the
// imported alarms, and a new list reads the same alarms back.
TEST_F(AlarmListTest, legacyFileReplacesTheXmlStoreAndIsRemovedWithItsGenerations)
{
    writeAll(path(), fixture("alarm-roundtrip.xml")); // replaced, not read
    // Windows-1252 text, CR LF lines, an empty line and a damaged line.
    writeAll(legacy(),
        "20240305\t093000\tCaf\xE9 meeting\t0000000\r\n\r\n20240307\t080000\tGym\t0001000\t20240229\r\n"
        "\x01\x02\xFF\xFE garbage\t\t\r\n");
    for (const char *suffix : { "_bak", "_bak2", "_bak3" })
        writeAll(legacy() + QLatin1String(suffix), "old");

    ASSERT_TRUE(m_list.LoadFromFile());
    ASSERT_EQ(m_list.Count(), 3);
    EXPECT_EQ(m_list.Item(0)->Info, QStringLiteral("Caf\u00E9 meeting"));
    EXPECT_EQ(m_list.Item(0)->RemindTime, at(2024, 3, 5, 9, 30));
    EXPECT_TRUE(m_list.Item(1)->Thu);
    EXPECT_EQ(m_list.Item(1)->LastAlarm, at(2024, 2, 29));
    EXPECT_EQ(m_list.Item(2)->RemindTime, timeOnly(1, 1, 1));

    for (const char *suffix : { "", "_bak", "_bak2", "_bak3" })
        EXPECT_FALSE(QFile::exists(legacy() + QLatin1String(suffix))) << suffix;
    EXPECT_EQ(readAll(path()), m_list.SaveToBytes());

    TAlarmList next; // the next start reads "alarm.xml"
    next.SetDataFolder(m_dir.path());
    ASSERT_TRUE(next.LoadFromFile());
    EXPECT_EQ(next.SaveToBytes(), m_list.SaveToBytes());
}

TEST_F(AlarmListTest, failedSaveAfterImportKeepsTheLegacyFileAndTheImportedAlarms)
{
    // A folder at the store's path makes every save fail.
    ASSERT_TRUE(QDir().mkpath(path() + QStringLiteral("/blocker"))); // "alarm.xml" is a folder
    const QByteArray legacyBytes("20240305\t093000\tx\t0000000\r\n");
    writeAll(legacy(), legacyBytes);
    // The import reads the alarms but cannot save them, so the load reports false and the error
    // text names the path.
    EXPECT_FALSE(m_list.LoadFromFile());
    // They still ring in this run; the next save that works completes the
    // import, and until then the old file stays for the next start.
    ASSERT_EQ(m_list.Count(), 1);
    EXPECT_EQ(m_list.Item(0)->Info, QStringLiteral("x"));
    EXPECT_EQ(readAll(legacy()), legacyBytes);
    ASSERT_FALSE(m_prompter.texts().isEmpty());
    EXPECT_EQ(m_prompter.texts().last(), QStringLiteral("Error: Could not save file: ") + path());
}

TEST_F(AlarmListTest, unreadableLegacyFileIsKeptAndNothingIsSaved)
{
    // A folder at the legacy path exists, so the import is tried, but it cannot be read.
    ASSERT_TRUE(QDir().mkpath(legacy())); // exists, but cannot be read as a file
    writeAll(path(), fixture("alarm-roundtrip.xml"));
    // Nothing is loaded from either file, the legacy folder stays, and the XML store keeps its
    // bytes.
    EXPECT_FALSE(m_list.LoadFromFile());
    EXPECT_EQ(m_list.Count(), 0);
    EXPECT_TRUE(QFileInfo(legacy()).isDir());
    EXPECT_EQ(readAll(path()), fixture("alarm-roundtrip.xml"));
}

} // namespace
