/*
 * Tests the round trip between a planner and iCalendar bytes. Appointments are built in one
 * planner, written with WriteICalendar, read into a second planner with ImportICalendar, and both
 * planners are compared as sorted rows. Hand-written files cover time zones, excluded dates, moved
 * members, durations, open-ended rules and malformed input, and the returned counts are checked.
 * The fixture pins the clock and binds each planner to its own PlannerSource before each test; all
 * entries are read back through those sources. A further test checks that generated and foreign
 * entries are never exported.
 */
#include "organiser/ical/ICalendar.h"

#include "core/UniqueId.h"
#include "organiser/calendar/TPlanner.h"
#include "support/FakeClock.h"
#include "support/ScopedTimeZone.h"

#include <QTimeZone>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

using namespace ov;
using ov::test::FakeClock;
using ov::test::ScopedTimeZone;

namespace {

// Hour and minute default to zero, so at(2026, 5, 1) is midnight at the start of that day, which
// is how the all-day cases below pass plain dates.
OrgDateTime at(int y, int m, int d, int h = 0, int mi = 0)
{
    return OrgEncode(QDate(y, m, d), QTime(h, mi));
}

// An appointment as the tests describe it, copied field by field into a planner entry by add.
// atStart has no constructor parameter and is set after construction, as in the all-day holiday
// case.
struct Appointment
{
    Appointment(QString s, OrgDateTime from, OrgDateTime to, bool whole = false, QString note = {},
        ColorValue c = kDefaultAppointmentColor, int leadTime = 0, QString leadUnit = QStringLiteral("mm"))
        : subject(std::move(s))
        , start(from)
        , end(to)
        , allDay(whole)
        , memo(std::move(note))
        , color(c)
        , lead(leadTime)
        , unit(std::move(leadUnit))
    { }
    QString subject;
    OrgDateTime start = 0;
    OrgDateTime end = 0;
    bool allDay = false;
    QString memo;
    ColorValue color = kDefaultAppointmentColor;
    // Lead time is always in minutes; unit only says how it is shown, e.g. 2880 with "dd" is two
    // days and must come out as TRIGGER:-P2D.
    int lead = 0;
    QString unit = QStringLiteral("mm");
    bool atStart = false;
};

// Fills both the entry (times, colour, display text) and its item (subject, memo, reminder, series
// id). For all-day appointments only the dates of start and end count: they pass through
// AllDayStart and AllDayEnd, so any time part is dropped. An empty repeatId leaves the entry
// outside any series.
PlannerEntry *add(TPlanner &planner, const Appointment &a, const QString &repeatId = {})
{
    PlannerEntry *e = planner.AddItem();
    e->StartTime = a.allDay ? AllDayStart(OrgToDate(a.start)) : a.start;
    e->EndTime = a.allDay ? AllDayEnd(OrgToDate(a.end)) : a.end;
    e->AllDay = a.allDay;
    e->Color = a.color;
    // Text is built the same way snapshot later checks it, so every entry made here passes that
    // check.
    e->Text = MakeDisplayText(a.subject, a.memo);
    e->Item->Subject = a.subject;
    e->Item->Memo = a.memo;
    e->Item->RemindMinutesBefore = a.lead;
    e->Item->RemindMinutesBeforeEH = a.unit;
    e->Item->RemindAtEventStart = a.atStart;
    e->Item->RepeatID = repeatId;
    return e;
}

enum class Kind { Daily, Weekly, Monthly, Yearly };

// A series as the appointment dialog makes it: member i shifted by i days,
// weeks, months (day clamped) or years; `deleted` members removed after.
void addSeries(TPlanner &planner, const Appointment &a, Kind kind, int count, std::vector<int> deleted = {})
{
    // One id for every member, so CountSeries and snapshot treat them as one series.
    const QString id = MakeUniqueId();
    const QDateTime start = OrgToDateTime(a.start);
    const QDateTime end = OrgToDateTime(a.end);
    // A deleted index is skipped, but i still advances, so later members keep their place. E.g.
    // weekly, count 5, deleted {2} gives four entries at weeks 0, 1, 3 and 4.
    for (int i = 0; i < count; ++i) {
        if (std::find(deleted.begin(), deleted.end(), i) != deleted.end())
            continue;
        const auto shift = [&](const QDateTime &t) {
            switch (kind) {
            case Kind::Daily:
                return t.addDays(i);
            case Kind::Weekly:
                return t.addDays(7 * i);
            // Each member is shifted from the first start, not from the previous member. So 31
            // January gives 28 February, then 31 March rather than 28 March.
            case Kind::Monthly:
                return t.addMonths(i);
            // Years are added one at a time from the last result, so a clamped day stays clamped.
            // 29 February 2028 gives 28 February 2029, then 28 February 2030; the leap-day case
            // relies on this.
            case Kind::Yearly: {
                QDateTime r = t;
                for (int k = 0; k < i; ++k)
                    r = r.addYears(1);
                return r;
            }
            }
            // Reached only if kind holds a value outside the four named ones.
            return t;
        };
        Appointment m = a;
        m.start = OrgFromDateTime(shift(start));
        m.end = OrgFromDateTime(shift(end));
        add(planner, m, id);
    }
}

// What an appointment is, without the identity of its series: members of
// one series share a group number in order of first appearance.
using Row = std::tuple<QString, QString, qint64, qint64, bool, quint32, int, QString, bool, int>;

// Entries are stable-sorted by start, so the order of import does not matter and equal starts keep
// source order. Times are rounded to whole milliseconds (86400000 per day), so small
// floating-point differences after a round trip compare equal. The unit is blanked when the lead
// is zero, so an unused unit does not count. A series id gives a group number only when at least
// two entries share it; a lone member counts as -1, like an appointment outside any series.
std::vector<Row> snapshot(const TPlanner &planner)
{
    std::vector<Row> rows;
    QHash<QString, int> groups;
    const PlannerSource &source = *planner.Source();
    std::vector<const PlannerEntry *> entries;
    for (int i = 0; i < source.count(); ++i)
        entries.push_back(source.at(i));
    std::stable_sort(entries.begin(), entries.end(),
        [](const PlannerEntry *a, const PlannerEntry *b) { return a->StartTime < b->StartTime; });
    for (const PlannerEntry *e : entries) {
        int group = -1;
        if (!e->Item->RepeatID.isEmpty() && planner.CountSeries(e->Item->RepeatID) >= 2)
            group = static_cast<int>(
                groups.emplace(e->Item->RepeatID, static_cast<int>(groups.size())).value());
        const TPlannerItem &item = *e->Item;
        rows.emplace_back(item.Subject, item.Memo, std::llround(e->StartTime * 86400000.0),
            std::llround(e->EndTime * 86400000.0), e->AllDay, e->Color, item.RemindMinutesBefore,
            item.RemindMinutesBefore ? item.RemindMinutesBeforeEH : QString(), item.RemindAtEventStart,
            group);
        // Every compared entry, in either planner, must carry the display text made from its own
        // subject and memo.
        EXPECT_EQ(e->Text, MakeDisplayText(item.Subject, item.Memo));
    }
    return rows;
}

// The clock is fixed at 10:00 on 14 March 2026, which the open-ended rule test counts two years
// from. m_from is filled and exported; m_to receives imports. SetUp binds each planner to its own
// source, and tests read entries back through m_fromSource and m_toSource.
class ICalendarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_from.SetSource(&m_fromSource);
        m_to.SetSource(&m_toSource);
    }

    FakeClock m_clock { QDateTime(QDate(2026, 3, 14), QTime(10, 0)) };
    PlannerSource m_fromSource;
    TPlanner m_from;
    PlannerSource m_toSource;
    TPlanner m_to;
};

// name labels failures through SCOPED_TRACE. fill builds the appointments. expected is matched
// against the unfolded file, and events must equal the number of BEGIN:VEVENT lines.
struct RoundTripCase
{
    const char *name;
    std::function<void(TPlanner &)> fill;
    // Lines the file must hold: a regular series travels as one event.
    std::vector<const char *> expected;
    int events; // VEVENTs in the file
};

// Holds a semicolon, comma, backslash, line break and non-ASCII characters, so the memo only
// survives if export escapes and encodes them and import undoes both.
const QString kMemo = QStringLiteral(
    "Room 3, first floor; bring: keys\\notes\nsecond line \u201cGr\u00f6\u00dfe\u201d \u20ac");

const RoundTripCase kRoundTrips[] = {
    { "single timed with memo and advance reminder",
        [](TPlanner &p) {
            // Lead 15 with the default unit "mm" must be written as a display alarm 15 minutes
            // before.
            add(p,
                { "Dentist", at(2026, 3, 10, 9, 30), at(2026, 3, 10, 11, 0), false, kMemo,
                    RgbColor(10, 20, 30), 15 });
        },
        { "SUMMARY:Dentist", "TRIGGER:-PT15M", "ACTION:DISPLAY" }, 1 },
    { "all-day one day with start reminder",
        [](TPlanner &p) {
            // Start and end are both 1 May; the file gives the following day as the end, since the
            // end date there is exclusive.
            Appointment a { "Holiday", at(2026, 5, 1), at(2026, 5, 1), true };
            a.atStart = true;
            add(p, a);
        },
        { "DTSTART;VALUE=DATE:20260501", "DTEND;VALUE=DATE:20260502", "TRIGGER:PT0S" }, 1 },
    { "all-day over three days with a lead in days",
        [](TPlanner &p) {
            // 29 June to 1 July is three days, so the end date is 2 July. 2880 minutes in days is
            // P2D, and pure red is written by its colour name.
            add(p, { "Fair", at(2026, 6, 29), at(2026, 7, 1), true, {}, RgbColor(255, 0, 0), 2880, "dd" });
        },
        { "DTSTART;VALUE=DATE:20260629", "DTEND;VALUE=DATE:20260702", "TRIGGER:-P2D", "COLOR:red" }, 1 },
    { "lead time in hours keeps its unit",
        [](TPlanner &p) {
            // 120 minutes shown in hours; the unit travels in its own extension line so import can
            // restore "hh".
            add(p,
                { "Train", at(2026, 4, 2, 7, 5), at(2026, 4, 2, 8, 0), false, {}, kDefaultAppointmentColor,
                    120, "hh" });
        },
        { "X-OSTRAVELINA-LEAD-UNIT:hh" }, 1 },
    { "daily series",
        [](TPlanner &p) {
            // Members on 30 March, 31 March and 1 April at 18:00 fit one rule with COUNT=3.
            addSeries(p, { "Course", at(2026, 3, 30, 18, 0), at(2026, 3, 30, 19, 30) }, Kind::Daily, 3);
        },
        { "RRULE:FREQ=DAILY;COUNT=3" }, 1 },
    { "weekly series with a deleted member",
        [](TPlanner &p) {
            // Members on 2, 9, 23 and 30 March: the rule still counts 5, and the missing 16 March
            // is written as an excluded date.
            addSeries(p, { "Choir", at(2026, 3, 2, 19, 0), at(2026, 3, 2, 21, 0) }, Kind::Weekly, 5, { 2 });
        },
        { "RRULE:FREQ=WEEKLY;COUNT=5", "EXDATE" }, 1 },
    { "monthly series from 31 January keeps to the month's last day",
        [](TPlanner &p) {
            // Members fall on 31 January, 28 February, 31 March, 30 April and 31 May 2026, each
            // the last day of its month. So the rule takes the last of days 28 to 31 that the
            // month has.
            addSeries(p, { "Rent", at(2026, 1, 31, 8, 0), at(2026, 1, 31, 8, 30) }, Kind::Monthly, 5);
        },
        { "RRULE:FREQ=MONTHLY;COUNT=5;BYMONTHDAY=28,29,30,31;BYSETPOS=-1" }, 1 },
    { "monthly all-day series from the 30th",
        [](TPlanner &p) {
            // 2027 is not a leap year: members fall on 30 January, 28 February and 30 March, the
            // last of days 28 to 30 present in each month.
            addSeries(p, { "Report", at(2027, 1, 30), at(2027, 1, 30), true }, Kind::Monthly, 3);
        },
        { "BYMONTHDAY=28,29,30;BYSETPOS=-1" }, 1 },
    { "yearly all-day series",
        [](TPlanner &p) {
            // Each member runs from 3 May to 4 May, four years running.
            addSeries(p, { "Checkup", at(2026, 5, 3), at(2026, 5, 4), true }, Kind::Yearly, 4);
        },
        { "RRULE:FREQ=YEARLY;COUNT=4" }, 1 },
    { "yearly series from 29 February travels member by member",
        [](TPlanner &p) {
            // 29 February 2028, 28 February 2029 and 28 February 2030 fit no single yearly rule,
            // so each is its own event and no line is required.
            addSeries(p, { "Leap", at(2028, 2, 29, 12, 0), at(2028, 2, 29, 13, 0) }, Kind::Yearly, 3);
        },
        {}, 3 },
    { "a series whose members differ travels member by member",
        [](TPlanner &p) {
            addSeries(p, { "Walk", at(2026, 3, 1, 7, 0), at(2026, 3, 1, 8, 0) }, Kind::Daily, 3);
            // Only member 1 gets another memo, and its Text is updated in step because snapshot
            // checks Text. With members that differ, no one rule can describe the series.
            p.Source()->at(1)->Item->Memo = QStringLiteral("changed");
            p.Source()->at(1)->Text = MakeDisplayText(QStringLiteral("Walk"), QStringLiteral("changed"));
        },
        {}, 3 },
};

TEST_F(ICalendarTest, exportThenImport_givesTheSameAppointments)
{
    for (const RoundTripCase &c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        // Both sources are emptied so each case starts from nothing; the planners themselves are
        // reused.
        m_fromSource.clear();
        m_toSource.clear();
        c.fill(m_from);
        const ICalExport file = WriteICalendar(m_from);
        EXPECT_EQ(file.appointments, m_fromSource.count());
        // Removing CRLF followed by a space undoes line folding, so expected text split across
        // folded lines still matches.
        const QByteArray unfolded = QByteArray(file.bytes).replace("\r\n ", "");
        for (const char *line : c.expected)
            EXPECT_TRUE(unfolded.contains(line)) << line << "\n" << file.bytes.toStdString();
        EXPECT_EQ(file.bytes.count("BEGIN:VEVENT"), c.events);
        // No blank lines, and every line feed belongs to a CRLF pair.
        EXPECT_FALSE(file.bytes.contains("\n\n"));
        EXPECT_EQ(file.bytes.count("\n"), file.bytes.count("\r\n"));

        const ICalImportResult result = ImportICalendar(m_to, file.bytes);
        // Counted per entry: a series sent as one event must come back as all of its members.
        EXPECT_EQ(result.added, m_fromSource.count());
        EXPECT_EQ(result.skipped, 0);
        EXPECT_EQ(result.failed, 0);
        EXPECT_EQ(snapshot(m_to), snapshot(m_from));
    }
}

TEST_F(ICalendarTest, yearlyEventRoundTripsAsAnEndlessYearlyRule)
{
    // Yearly items are kept apart from the source entries; both must export as rules without an
    // end.
    TPlannerItemYearly *y = m_from.AddYearly();
    y->Subject = QStringLiteral("Wedding day");
    y->Date = OrgFromDate(QDate(2010, 2, 28));
    y->Color = RgbColor(0, 128, 255);
    y->RemindAtEventStart = false;
    y->RemindDaysBefore = 3;
    // leap sets neither reminder field nor colour. After import it must have a reminder at its
    // start, zero days, and the same colour as leap.
    TPlannerItemYearly *leap = m_from.AddYearly();
    leap->Subject = QStringLiteral("Leap day");
    leap->Date = OrgFromDate(QDate(2024, 2, 29));

    const ICalExport file = WriteICalendar(m_from);
    EXPECT_EQ(file.yearly, 2);
    EXPECT_TRUE(file.bytes.contains("RRULE:FREQ=YEARLY\r\n"));
    // RgbColor(0, 128, 255) is written in hex as 0080ff in the extension colour line.
    EXPECT_TRUE(file.bytes.contains("X-OSTRAVELINA-COLOR:#0080ff"));

    const ICalImportResult result = ImportICalendar(m_to, file.bytes);
    EXPECT_EQ(result.added, 2);
    // Yearly rules must become yearly items again, not entries in the source.
    EXPECT_EQ(m_toSource.count(), 0);
    ASSERT_EQ(m_to.Yearly().size(), 2u);
    const TPlannerItemYearly &a = *m_to.Yearly()[0];
    EXPECT_EQ(a.Subject, y->Subject);
    EXPECT_EQ(a.Date, y->Date);
    EXPECT_EQ(a.Color, y->Color);
    EXPECT_FALSE(a.RemindAtEventStart);
    EXPECT_EQ(a.RemindDaysBefore, 3);
    const TPlannerItemYearly &b = *m_to.Yearly()[1];
    EXPECT_EQ(b.Date, leap->Date);
    EXPECT_TRUE(b.RemindAtEventStart);
    EXPECT_EQ(b.RemindDaysBefore, 0);
    EXPECT_EQ(b.Color, leap->Color);

    // Once there, the same events are skipped.
    const ICalImportResult again = ImportICalendar(m_to, file.bytes);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.skipped, 2);
    EXPECT_EQ(m_to.Yearly().size(), 2u);
}

TEST_F(ICalendarTest, timedSeriesKeepsItsWallClockTimeAcrossDaylightSavingChanges)
{
    // The test runs with Europe/Berlin as its zone and is skipped when available() reports no zone
    // data.
    ScopedTimeZone zone("Europe/Berlin");
    if (!zone.available())
        GTEST_SKIP() << "no zone data";
    // 09:00 each Monday from 16 March to 6 April: clocks go forward on 29 March.
    addSeries(m_from, { "Stand-up", at(2026, 3, 16, 9, 0), at(2026, 3, 16, 9, 15) }, Kind::Weekly, 4);
    const ICalExport file = WriteICalendar(m_from);
    // The series is written in wall-clock time with its zone, and the zone block must come before
    // any event that refers to it.
    EXPECT_TRUE(file.bytes.contains("BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin"));
    EXPECT_TRUE(file.bytes.contains("DTSTART;TZID=Europe/Berlin:20260316T090000"));
    EXPECT_LT(file.bytes.indexOf("BEGIN:VTIMEZONE"), file.bytes.indexOf("BEGIN:VEVENT"));

    ASSERT_EQ(ImportICalendar(m_to, file.bytes).added, 4);
    EXPECT_EQ(snapshot(m_to), snapshot(m_from));
    // The fourth member, 6 April, falls after the change to summer time and must still start at
    // 09:00 local time, not an hour off.
    EXPECT_EQ(OrgToTime(m_toSource.at(3)->StartTime), QTime(9, 0));
}

// In the style of the RFC's own examples: a zone with its daylight-saving
// rules, an all-day event, a weekly series with an exception and a moved
// member, an event given by its duration, and times in UTC and floating.
const char kHandWritten[] = "BEGIN:VCALENDAR\r\n"
                            "PRODID:-//Example Corp.//CalDAV Client//EN\r\n"
                            "VERSION:2.0\r\n"
                            "BEGIN:VTIMEZONE\r\n"
                            "TZID:America/New_York\r\n"
                            "BEGIN:DAYLIGHT\r\n"
                            "TZOFFSETFROM:-0500\r\n"
                            "TZOFFSETTO:-0400\r\n"
                            "TZNAME:EDT\r\n"
                            "DTSTART:20070311T020000\r\n"
                            "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
                            "END:DAYLIGHT\r\n"
                            "BEGIN:STANDARD\r\n"
                            "TZOFFSETFROM:-0400\r\n"
                            "TZOFFSETTO:-0500\r\n"
                            "TZNAME:EST\r\n"
                            "DTSTART:20071104T020000\r\n"
                            "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
                            "END:STANDARD\r\n"
                            "END:VTIMEZONE\r\n"
                            "BEGIN:VEVENT\r\n"
                            "UID:19970901T130000Z-123401@example.com\r\n"
                            "DTSTAMP:19970901T130000Z\r\n"
                            "DTSTART;VALUE=DATE:20260704\r\n"
                            "SUMMARY:Independence Day\r\n"
                            "CATEGORIES:HOLIDAY\r\n"
                            "END:VEVENT\r\n"
                            "BEGIN:VEVENT\r\n"
                            "UID:staff@example.com\r\n"
                            "DTSTAMP:20260101T120000Z\r\n"
                            "DTSTART;TZID=America/New_York:20260302T090000\r\n"
                            "DTEND;TZID=America/New_York:20260302T100000\r\n"
                            "RRULE:FREQ=WEEKLY;COUNT=4\r\n"
                            "EXDATE;TZID=America/New_York:20260316T090000\r\n"
                            "SUMMARY:Staff meeting\r\n"
                            "DESCRIPTION:Agenda:\\nbudget\\, rooms\\; plans\r\n"
                            "BEGIN:VALARM\r\n"
                            "ACTION:DISPLAY\r\n"
                            "DESCRIPTION:Reminder\r\n"
                            "TRIGGER:-PT1H\r\n"
                            "END:VALARM\r\n"
                            "END:VEVENT\r\n"
                            "BEGIN:VEVENT\r\n"
                            "UID:staff@example.com\r\n"
                            "DTSTAMP:20260101T120000Z\r\n"
                            "RECURRENCE-ID;TZID=America/New_York:20260323T090000\r\n"
                            "DTSTART;TZID=America/New_York:20260323T140000\r\n"
                            "DTEND;TZID=America/New_York:20260323T150000\r\n"
                            "SUMMARY:Staff meeting (moved)\r\n"
                            "END:VEVENT\r\n"
                            "BEGIN:VEVENT\r\n"
                            "UID:call@example.com\r\n"
                            "DTSTAMP:20260101T120000Z\r\n"
                            "DTSTART:20260410T150000Z\r\n"
                            "DURATION:PT1H30M\r\n"
                            "SUMMARY:Conference call\r\n"
                            "BEGIN:VALARM\r\n"
                            "ACTION:AUDIO\r\n"
                            "TRIGGER;RELATED=END:-PT90M\r\n"
                            "END:VALARM\r\n"
                            "END:VEVENT\r\n"
                            "BEGIN:VEVENT\r\n"
                            "UID:floating@example.com\r\n"
                            "DTSTAMP:20260101T120000Z\r\n"
                            "DTSTART:20260501T083000\r\n"
                            "SUMMARY:Breakfast\r\n"
                            "END:VEVENT\r\n"
                            "END:VCALENDAR\r\n";

// Converts a New York wall-clock time to local time before encoding, as import is expected to
// store it. Under Berlin, 09:00 EST on 2 March is 14:00 UTC, which is 15:00 local.
OrgDateTime newYork(int y, int m, int d, int h, int mi)
{
    return OrgFromDateTime(
        QDateTime(QDate(y, m, d), QTime(h, mi), QTimeZone("America/New_York")).toLocalTime());
}

// Six entries are expected: the holiday, three staff meetings (four by the rule, minus one
// excluded date, with the 23rd replaced by its override), the call and the breakfast.
TEST_F(ICalendarTest, handWrittenFile_zonesExceptionsOverridesAndDurations)
{
    ScopedTimeZone zone("Europe/Berlin");
    if (!zone.available())
        GTEST_SKIP() << "no zone data";
    const ICalImportResult result = ImportICalendar(m_to, kHandWritten);
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(result.skipped, 0);
    ASSERT_EQ(result.added, 6);
    ASSERT_EQ(m_toSource.count(), 6);

    const PlannerEntry &holiday = *m_toSource.at(0);
    EXPECT_TRUE(holiday.AllDay);
    // Only a start date is given, so it becomes a one-day all-day event.
    EXPECT_EQ(holiday.StartTime, AllDayStart(QDate(2026, 7, 4)));
    EXPECT_EQ(holiday.EndTime, AllDayEnd(QDate(2026, 7, 4)));
    EXPECT_EQ(holiday.Item->RepeatID, QString());

    // 2 March (EST), 9 March (EDT since the 8th), 16 March excluded, 23 March moved.
    const PlannerEntry &first = *m_toSource.at(1);
    const PlannerEntry &second = *m_toSource.at(2);
    const PlannerEntry &moved = *m_toSource.at(3);
    EXPECT_EQ(first.StartTime, newYork(2026, 3, 2, 9, 0));
    EXPECT_EQ(first.EndTime, newYork(2026, 3, 2, 10, 0));
    EXPECT_EQ(OrgToTime(first.StartTime), QTime(15, 0));
    EXPECT_EQ(second.StartTime, newYork(2026, 3, 9, 9, 0));
    EXPECT_EQ(OrgToTime(second.StartTime), QTime(14, 0)); // New York already on summer time, Berlin not yet
    EXPECT_EQ(moved.StartTime, newYork(2026, 3, 23, 14, 0));
    EXPECT_EQ(moved.EndTime, newYork(2026, 3, 23, 15, 0));
    EXPECT_EQ(moved.Item->Subject, QStringLiteral("Staff meeting (moved)"));
    // The escaped \n, \, and \; in the description come back as a line break, comma and semicolon.
    EXPECT_EQ(first.Item->Memo, QStringLiteral("Agenda:\nbudget, rooms; plans"));
    // TRIGGER:-PT1H becomes 60 minutes, shown in hours.
    EXPECT_EQ(first.Item->RemindMinutesBefore, 60);
    EXPECT_EQ(first.Item->RemindMinutesBeforeEH, QStringLiteral("hh"));
    EXPECT_FALSE(first.Item->RepeatID.isEmpty());
    // The moved member keeps the series id, so three members count, not two.
    EXPECT_EQ(m_to.CountSeries(first.Item->RepeatID), 3);

    const PlannerEntry &call = *m_toSource.at(4);
    // A start in UTC plus DURATION PT1H30M gives an end at 16:30 UTC.
    EXPECT_EQ(call.StartTime, OrgFromDateTime(QDateTime(QDate(2026, 4, 10), QTime(15, 0), QTimeZone::utc())));
    EXPECT_EQ(call.EndTime, OrgFromDateTime(QDateTime(QDate(2026, 4, 10), QTime(16, 30), QTimeZone::utc())));
    EXPECT_TRUE(call.Item->RemindAtEventStart); // 90 minutes before its end is its start
    EXPECT_EQ(call.Item->RemindMinutesBefore, 0);

    const PlannerEntry &breakfast = *m_toSource.at(5);
    // A time without a zone or Z is taken as local wall-clock time.
    EXPECT_EQ(breakfast.StartTime, at(2026, 5, 1, 8, 30));
    EXPECT_EQ(breakfast.EndTime, at(2026, 5, 1, 9, 0)); // no length: half an hour
}

TEST_F(ICalendarTest, importNeverReplacesAnExistingAppointment)
{
    // The entry has the same subject and times as the call in the hand-written file, but a
    // different memo and colour.
    PlannerEntry *own = add(m_to, { "Conference call", 0, 0 });
    own->StartTime = OrgFromDateTime(QDateTime(QDate(2026, 4, 10), QTime(15, 0), QTimeZone::utc()));
    own->EndTime = OrgFromDateTime(QDateTime(QDate(2026, 4, 10), QTime(16, 30), QTimeZone::utc()));
    own->Item->Memo = QStringLiteral("mine");
    own->Color = RgbColor(1, 2, 3);

    const ICalImportResult first = ImportICalendar(m_to, kHandWritten);
    // The matching call is skipped and left as it was, so matching ignores memo and colour; the
    // other five entries are added after it.
    EXPECT_EQ(first.added, 5);
    EXPECT_EQ(first.skipped, 1);
    EXPECT_EQ(m_toSource.at(0), own);
    EXPECT_EQ(own->Item->Memo, QStringLiteral("mine"));
    EXPECT_EQ(own->Color, RgbColor(1, 2, 3));

    // Once every event is present, a second import adds nothing and skips all six.
    const ICalImportResult second = ImportICalendar(m_to, kHandWritten);
    EXPECT_EQ(second.added, 0);
    EXPECT_EQ(second.skipped, 6);
    EXPECT_EQ(m_toSource.count(), 6);
}

TEST_F(ICalendarTest, openEndedRulesAreExpandedForTwoYearsOrBecomeYearlyEvents)
{
    const QByteArray file = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n"
                            "BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260316T080000\r\nDTEND:20260316T090000\r\n"
                            "RRULE:FREQ=WEEKLY\r\nSUMMARY:Gym\r\nEND:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:b\r\nDTSTART;VALUE=DATE:19800412\r\n"
                            "RRULE:FREQ=YEARLY\r\nSUMMARY:Birthday Anna\r\nCOLOR:navy\r\nEND:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:c\r\nDTSTART;VALUE=DATE:20260101\r\n"
                            "RRULE:FREQ=YEARLY;UNTIL=20280101\r\nSUMMARY:New year\r\nEND:VEVENT\r\n"
                            "END:VCALENDAR\r\n";
    // Only the weekly rule without an end is reported as open, by its summary. The open yearly
    // rule becomes a yearly item instead.
    const ICalImportResult result = ImportICalendar(m_to, file);
    EXPECT_EQ(result.openSeries, QStringList { QStringLiteral("Gym") });
    // Today is 14 March 2026: Mondays from 16 March 2026 to 13 March 2028.
    ASSERT_EQ(m_toSource.count(), 105 + 3);
    EXPECT_EQ(OrgToDate(m_toSource.at(104)->StartTime), QDate(2028, 3, 13));
    EXPECT_EQ(m_to.CountSeries(m_toSource.at(0)->Item->RepeatID), 105);
    EXPECT_EQ(m_to.CountSeries(m_toSource.at(105)->Item->RepeatID), 3);
    ASSERT_EQ(m_to.Yearly().size(), 1u);
    EXPECT_EQ(m_to.Yearly()[0]->Date, OrgFromDate(QDate(1980, 4, 12)));
    // COLOR:navy must map to RgbColor(0, 0, 128).
    EXPECT_EQ(m_to.Yearly()[0]->Color, RgbColor(0, 0, 128));
    // 105 + 3 entries plus 1 yearly item make 109.
    EXPECT_EQ(result.added, 109);
}

TEST_F(ICalendarTest, seriesInUtcAndFloatingTimeKeepTheirMoments)
{
    ScopedTimeZone zone("Europe/Berlin");
    if (!zone.available())
        GTEST_SKIP() << "no zone data";
    const QByteArray file
        = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n"
          // Around the change to summer time on 29 March.
          "BEGIN:VEVENT\r\nUID:u\r\nDTSTART:20260328T080000Z\r\nDURATION:PT1H\r\n"
          "RRULE:FREQ=DAILY;COUNT=2\r\nSUMMARY:Utc\r\nEND:VEVENT\r\n"
          "BEGIN:VEVENT\r\nUID:f\r\nDTSTART:20260328T080000\r\nDURATION:PT1H\r\n"
          "RRULE:FREQ=DAILY;COUNT=2\r\nSUMMARY:Floating\r\nEND:VEVENT\r\n"
          // 1 January 2026 is a Thursday: the start is a member though the rule says Mondays.
          "BEGIN:VEVENT\r\nUID:m\r\nDTSTART;VALUE=DATE:20260101\r\n"
          "RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=3\r\nSUMMARY:Mondays\r\nEND:VEVENT\r\n"
          "END:VCALENDAR\r\n";
    // Two UTC members, two floating members and three Mondays make 7.
    ASSERT_EQ(ImportICalendar(m_to, file).added, 7);
    const auto startOf = [this](int i) { return OrgToDateTime(m_toSource.at(i)->StartTime); };
    // 08:00 UTC is 09:00 Berlin winter time on 28 March, but 10:00 on 29 March after the change;
    // floating times stay at 08:00 on both days.
    EXPECT_EQ(startOf(0), QDateTime(QDate(2026, 3, 28), QTime(9, 0)));
    EXPECT_EQ(startOf(1), QDateTime(QDate(2026, 3, 29), QTime(10, 0)));
    EXPECT_EQ(startOf(2), QDateTime(QDate(2026, 3, 28), QTime(8, 0)));
    EXPECT_EQ(startOf(3), QDateTime(QDate(2026, 3, 29), QTime(8, 0)));
    // The Thursday start counts toward COUNT=3, so only two Mondays, 5 and 12 January, follow it.
    EXPECT_EQ(startOf(4).date(), QDate(2026, 1, 1));
    EXPECT_EQ(startOf(5).date(), QDate(2026, 1, 5));
    EXPECT_EQ(startOf(6).date(), QDate(2026, 1, 12));
}

// notCalendar is the flag import must report; added is both the expected count and the expected
// number of entries in the source.
struct BrokenCase
{
    const char *name;
    QByteArray bytes;
    bool notCalendar;
    int added;
    int failed;
};

// Wraps event text in a minimal calendar with version and product lines.
QByteArray calendar(const QByteArray &events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n" + events + "END:VCALENDAR\r\n";
}

TEST_F(ICalendarTest, malformedInput_neverCrashesAndCountsWhatFailed)
{
    // The binary case passes an explicit length so the leading NUL byte is kept; without it the
    // bytes would be empty. Input that opens a calendar still gives what it can, as the unclosed
    // calendar, an invalid end, an empty rule and a bad alarm each still add one event. An
    // override with no start fails alone while both rule members are added, and a huge COUNT stops
    // at kMaxSeriesMembers.
    const BrokenCase cases[] = {
        { "empty", "", true, 0, 0 },
        { "not a calendar", "hello world\r\n", true, 0, 0 },
        { "binary", QByteArray("\x00\xff\xfe BEGIN:VCALENDAR", 20), true, 0, 0 },
        { "event outside a calendar", "BEGIN:VEVENT\r\nDTSTART:20260101T100000\r\nEND:VEVENT\r\n", true, 0,
            0 },
        { "calendar never closed",
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20260101T100000\r\nSUMMARY:x\r\n", false, 1, 0 },
        { "event without a start", calendar("BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:No start\r\nEND:VEVENT\r\n"),
            false, 0, 1 },
        { "impossible date",
            calendar("BEGIN:VEVENT\r\nDTSTART:20261340T250000\r\nSUMMARY:x\r\nEND:VEVENT\r\n"), false, 0, 1 },
        { "end before start",
            calendar("BEGIN:VEVENT\r\nDTSTART:20260101T100000\r\nDTEND:20250101T100000\r\nEND:VEVENT\r\n"),
            false, 1, 0 },
        { "rule that never matches",
            calendar("BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20260101\r\nRRULE:FREQ=MONTHLY;BYMONTH=2;BYMONTHDAY="
                     "30\r\n"
                     "END:VEVENT\r\n"),
            false, 1, 0 },
        { "rule garbage",
            calendar("BEGIN:VEVENT\r\nDTSTART:20260101T100000\r\nRRULE:FREQ=;;COUNT=x\r\nEND:VEVENT\r\n"),
            false, 1, 0 },
        { "unknown zone is taken as local",
            calendar("BEGIN:VEVENT\r\nDTSTART;TZID=Mars/Olympus:20260101T100000\r\nEND:VEVENT\r\n"), false, 1,
            0 },
        { "broken alarm",
            calendar(
                "BEGIN:VEVENT\r\nDTSTART:20260101T100000\r\nBEGIN:VALARM\r\nTRIGGER:soon\r\nEND:VALARM\r\n"
                "END:VEVENT\r\n"),
            false, 1, 0 },
        { "override without a start",
            calendar("BEGIN:VEVENT\r\nUID:s\r\nDTSTART:20260101T100000\r\nRRULE:FREQ=DAILY;COUNT=2\r\nEND:"
                     "VEVENT\r\n"
                     "BEGIN:VEVENT\r\nUID:s\r\nRECURRENCE-ID:20260102T100000\r\nEND:VEVENT\r\n"),
            false, 2, 1 },
        { "huge count is cut",
            calendar("BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20260101\r\nRRULE:FREQ=DAILY;COUNT=999999\r\nEND:"
                     "VEVENT\r\n"),
            false, kMaxSeriesMembers, 0 },
    };
    for (const BrokenCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the target source is cleared between cases.
        m_toSource.clear();
        const ICalImportResult result = ImportICalendar(m_to, c.bytes);
        EXPECT_EQ(result.notCalendar, c.notCalendar);
        EXPECT_EQ(result.added, c.added);
        EXPECT_EQ(result.failed, c.failed);
        EXPECT_EQ(m_toSource.count(), c.added);
        // Every stored entry must end after it starts, including the one from the case whose end
        // lies before its start.
        for (int i = 0; i < m_toSource.count(); ++i)
            EXPECT_LT(m_toSource.at(i)->StartTime, m_toSource.at(i)->EndTime);
    }
}

TEST_F(ICalendarTest, exportWritesOnlySavedAppointments)
{
    EXPECT_FALSE(HasICalendarContent(m_from));
    // A generated occurrence and an entry appended straight to the source, with no item, must not
    // count as content or be written.
    m_from.AddGeneratedOccurrence(
        QStringLiteral("Birthday"), kColorBlack, QDate(2026, 3, 1), QDate(2026, 3, 1));
    PlannerEntry foreign;
    foreign.Text = QStringLiteral("foreign");
    foreign.StartTime = at(2026, 3, 1, 9, 0);
    foreign.EndTime = at(2026, 3, 1, 10, 0);
    m_fromSource.append(std::move(foreign));
    EXPECT_FALSE(HasICalendarContent(m_from));
    EXPECT_EQ(WriteICalendar(m_from).bytes.count("BEGIN:VEVENT"), 0);

    add(m_from, { "Same", at(2026, 3, 1, 9, 0), at(2026, 3, 1, 10, 0) });
    // Two identical appointments are both exported: neither is dropped as a duplicate.
    add(m_from, { "Same", at(2026, 3, 1, 9, 0), at(2026, 3, 1, 10, 0) });
    EXPECT_TRUE(HasICalendarContent(m_from));
    const ICalExport file = WriteICalendar(m_from);
    EXPECT_EQ(file.appointments, 2);
    EXPECT_EQ(file.bytes.count("BEGIN:VEVENT"), 2);
    // Two equal appointments still get UIDs of their own.
    const qsizetype uid1 = file.bytes.indexOf("UID:");
    const qsizetype uid2 = file.bytes.indexOf("UID:", uid1 + 1);
    // Each UID is taken from its "UID:" up to the carriage return that ends its line.
    EXPECT_NE(file.bytes.mid(uid1, file.bytes.indexOf('\r', uid1) - uid1),
        file.bytes.mid(uid2, file.bytes.indexOf('\r', uid2) - uid2));
}

} // namespace
