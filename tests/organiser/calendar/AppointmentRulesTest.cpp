/*
 * Exercises the organiser's appointment rules: building new form fields from a planner selection,
 * converting reminder lead times, validating the form, expanding repeat series, storing
 * appointments in a TPlanner, editing them back, and moving yearly events into a given year. Most
 * tests are table-driven, and each case runs under SCOPED_TRACE so a failure names its case. The
 * fixture tests share a PlannerSource attached to a TPlanner in SetUp, plus a FakeClock fixed at
 * 2026-03-10 08:15:30.250 that the new series id is expected to carry. SeriesEditTest extends that
 * fixture with a three-day series and one single appointment, all with their reminders marked
 * done, so each edit can be checked for which done marks it clears.
 */
#include "organiser/calendar/AppointmentRules.h"

#include "organiser/calendar/TPlanner.h"
#include "support/FakeClock.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace ov;
using ov::test::FakeClock;

namespace {

// Builds an OrgDateTime from calendar parts, with the time defaulting to midnight; milliseconds
// are passed through so tests can check where they are dropped or kept.
OrgDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return OrgEncode(QDate(y, m, d), QTime(h, mi, s, ms));
}

// Formats down to milliseconds so a failed comparison prints a readable date instead of an encoded
// value, and sub-second differences such as the .001 on all-day entries still show.
QString show(OrgDateTime v)
{
    return OrgToDateTime(v).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// ---------------------------------------------------------------------------

struct NewCase
{
    const char *name;
    // The planner's selected range; an empty selection means nothing is selected, and the expected
    // result then falls back to today.
    PlannerSelection selection;
    bool allDay;
    OrgDateTime start;
    OrgDateTime end;
};

// Each case passes a selection and a fixed today and expects the derived start, end and all-day
// flag. Defaults are checked for every new appointment: an empty subject, the default colour, and
// a repeat rule ending after 10 occurrences whose end date equals the end day.
TEST(AppointmentRulesTest, newAppointment_takesTheSelectionOrToday)
{
    const QDate today(2026, 3, 10);
    // A selection from midnight of one day to midnight of the next counts as a whole day. Monday 9
    // to Thursday 12 is three days, so the all-day end is Wednesday 11. A timed range keeps its
    // minutes but loses milliseconds, so 10:00:00.400 becomes 10:00. A range that starts off
    // midnight stays timed even when it ends at midnight.
    const NewCase cases[] = {
        { "no selection: today, all day", {}, true, AllDayStart(today), AllDayEnd(today) },
        // Month view, Monday 9 to Wednesday 11 March: the selection ends at
        // midnight of Thursday.
        { "whole days Monday-Wednesday", { at(2026, 3, 9), at(2026, 3, 12) }, true,
            AllDayStart(QDate(2026, 3, 9)), AllDayEnd(QDate(2026, 3, 11)) },
        { "one whole day", { at(2026, 3, 9), at(2026, 3, 10) }, true, AllDayStart(QDate(2026, 3, 9)),
            AllDayEnd(QDate(2026, 3, 9)) },
        { "time slots, milliseconds dropped",
            { at(2026, 3, 9, 10, 0, 0, 400), at(2026, 3, 9, 11, 30, 0, 999) }, false, at(2026, 3, 9, 10),
            at(2026, 3, 9, 11, 30) },
        { "slots ending at midnight are not whole days", { at(2026, 3, 9, 23, 30), at(2026, 3, 10) }, false,
            at(2026, 3, 9, 23, 30), at(2026, 3, 10) },
    };
    for (const NewCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixed today matters only for the empty selection; the other cases take their days
        // from the selection.
        const AppointmentFields f = NewAppointmentFields(c.selection, today);
        EXPECT_EQ(f.allDay, c.allDay);
        EXPECT_EQ(show(f.start()), show(c.start));
        EXPECT_EQ(show(f.end()), show(c.end));
        EXPECT_TRUE(f.subject.isEmpty());
        EXPECT_EQ(f.color, RgbColor(191, 215, 191));
        EXPECT_EQ(f.rule.endDate, f.endDay);
        EXPECT_EQ(f.rule.count, 10);
        EXPECT_FALSE(f.rule.endByDate);
    }
    // The whole-day selection keeps 23:59:59 as the end time should the
    // user untick all-day.
    const AppointmentFields monWed = NewAppointmentFields({ at(2026, 3, 9), at(2026, 3, 12) }, today);
    EXPECT_EQ(monWed.endTime, QTime(23, 59, 59));
    // endDay is the last covered day, not the Thursday on which the selection ends.
    EXPECT_EQ(monWed.endDay, QDate(2026, 3, 11));
}

// ---------------------------------------------------------------------------

TEST(AppointmentRulesTest, leadTime_convertsBothWays)
{
    // Each case pairs stored minutes and a stored unit with what the form is expected to show.
    struct Case
    {
        qint32 minutes;
        QString unit;
        LeadTime shown;
    };
    // Display divides the stored minutes by the unit in whole numbers. 120 minutes in hours shows
    // 2, while 90 shows 1 and the other 30 are lost. 2000 minutes in days shows 1, since a day is
    // 1440 minutes. An unknown unit falls back to minutes, and 5000 minutes is capped at 999.
    const Case cases[] = {
        { 15, kLeadMinutes, { 15, kLeadMinutes } }, { 120, kLeadHours, { 2, kLeadHours } },
        { 90, kLeadHours, { 1, kLeadHours } }, // whole-number division
        { 2880, kLeadDays, { 2, kLeadDays } }, { 2000, kLeadDays, { 1, kLeadDays } },
        { 45, QStringLiteral("xx"), { 45, kLeadMinutes } }, // unknown unit: minutes
        { 5000, kLeadMinutes, { 999, kLeadMinutes } }, // the field holds at most 999
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(LeadTimeForDisplay(c.minutes, c.unit), c.shown);
    }
    // The reverse multiplies by the unit, so 3 hours is 180 and 2 days is 2880. No cap is expected
    // on this side: 999 days gives 1438560 minutes.
    EXPECT_EQ(LeadMinutes({ 7, kLeadMinutes }), 7);
    EXPECT_EQ(LeadMinutes({ 3, kLeadHours }), 180);
    EXPECT_EQ(LeadMinutes({ 2, kLeadDays }), 2880);
    EXPECT_EQ(LeadMinutes({ 999, kLeadDays }), 999 * 1440);
}

// ---------------------------------------------------------------------------

AppointmentFields timed(QDate day, QTime from, QTime to)
{
    // A valid one-day timed appointment. The repeat end date starts on the same day, so the repeat
    // cases below set it relative to the start day.
    AppointmentFields f;
    f.subject = QStringLiteral("Dentist");
    f.startDay = day;
    f.startTime = from;
    f.endDay = day;
    f.endTime = to;
    f.rule.endDate = day;
    return f;
}

// Starting from an accepted appointment, each case changes one thing. ValidateAppointment is
// expected to report a text number and the field to focus, and a default AppointmentFault means
// accepted.
TEST(AppointmentRulesTest, validation_namesTheMessageAndTheField)
{
    const QDate day(2026, 3, 10);
    const AppointmentFields good = timed(day, QTime(9, 0), QTime(10, 0));
    struct Case
    {
        const char *name;
        std::function<void(AppointmentFields &)> change;
        AppointmentFault fault;
    };
    // Check order matters: a blank subject, where whitespace alone counts as blank, is reported
    // before a bad end. A lead of 0 fails only while the advance reminder is ticked. A timed end
    // must be strictly after the start, yet an all-day entry may end on its start day. A by-date
    // series end may equal the first day. kMaxSeriesLength days after the start is too long, and
    // one day fewer is the longest allowed. The end date goes unchecked while the series ends
    // after a count.
    const Case cases[] = {
        { "accepted", [](AppointmentFields &) {}, {} },
        { "blank subject", [](AppointmentFields &f) { f.subject = QStringLiteral("  "); },
            { 2441, AppointmentField::Subject } },
        { "subject first, before a bad end",
            [](AppointmentFields &f) {
                f.subject.clear();
                f.endTime = QTime(8, 0);
            },
            { 2441, AppointmentField::Subject } },
        { "advance reminder of 0",
            [](AppointmentFields &f) {
                f.remindBefore = true;
                f.lead = { 0, kLeadHours };
            },
            { 2391, AppointmentField::LeadValue } },
        { "value 0 without the advance reminder",
            [](AppointmentFields &f) {
                f.lead = { 0, kLeadHours };
            },
            {} },
        { "timed end equal to start", [](AppointmentFields &f) { f.endTime = f.startTime; },
            { 2442, AppointmentField::End } },
        { "timed end before start", [](AppointmentFields &f) { f.endTime = QTime(8, 59, 59); },
            { 2442, AppointmentField::End } },
        { "end a second after start", [](AppointmentFields &f) { f.endTime = QTime(9, 0, 1); }, {} },
        { "all-day, same day and equal times",
            [](AppointmentFields &f) {
                f.allDay = true;
                f.endTime = f.startTime;
            },
            {} },
        { "all-day ending the day before",
            [](AppointmentFields &f) {
                f.allDay = true;
                f.endDay = f.startDay.addDays(-1);
            },
            { 2442, AppointmentField::End } },
        { "series ending by date before its first day",
            [](AppointmentFields &f) {
                f.repeat = true;
                f.rule.endByDate = true;
                f.rule.endDate = f.startDay.addDays(-1);
            },
            { kTextRepeatEndBeforeStart, AppointmentField::RepeatEnd } },
        { "series ending on its first day",
            [](AppointmentFields &f) {
                f.repeat = true;
                f.rule.endByDate = true;
                f.rule.endDate = f.startDay;
            },
            {} },
        { "an end date giving more than ten years of days",
            [](AppointmentFields &f) {
                f.repeat = true;
                f.rule.endByDate = true;
                f.rule.endDate = f.startDay.addDays(kMaxSeriesLength);
            },
            { kTextSeriesTooLong, AppointmentField::RepeatEnd } },
        { "the longest series by date",
            [](AppointmentFields &f) {
                f.repeat = true;
                f.rule.endByDate = true;
                f.rule.endDate = f.startDay.addDays(kMaxSeriesLength - 1);
            },
            {} },
        { "repeat end date ignored while ending after a count",
            [](AppointmentFields &f) {
                f.repeat = true;
                f.rule.endDate = f.startDay.addDays(-5);
            },
            {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy of the good fields, so no change carries into the
        // next case.
        AppointmentFields f = good;
        c.change(f);
        const AppointmentFault fault = ValidateAppointment(f);
        EXPECT_EQ(fault.textNo, c.fault.textNo);
        EXPECT_EQ(fault.focus, c.fault.focus);
    }
}

// ---------------------------------------------------------------------------

std::vector<QString> startsOf(const std::vector<Occurrence> &occurrences)
{
    // Reduces occurrences to their start dates so a whole series compares as one list.
    std::vector<QString> result;
    for (const Occurrence &o : occurrences)
        result.push_back(OrgToDateTime(o.start).toString(QStringLiteral("yyyy-MM-dd")));
    return result;
}

// Every series here runs 09:30 to 10:45 from its first day. Besides the start dates, every
// occurrence must keep those times within a single day.
TEST(AppointmentRulesTest, series_followsItsPatternAndEnd)
{
    using V = std::vector<QString>;
    struct Case
    {
        const char *name;
        QDate first;
        RepeatRule rule;
        V starts;
    };
    // Monthly and yearly repeats clamp to the end of a short month. 31 January gives 28 February
    // and then 31 March again, so each date comes from the first day, not from the one before. 29
    // February gives 28 February in non-leap years. A by-date end includes its own day: weekly
    // from 10 to 23 March gives 10 and 17, since 24 is past. A count of 0 still gives the first
    // occurrence, and yearly stops at 9999 although 10 were asked for.
    const Case cases[] = {
        { "daily, three", { 2026, 3, 30 }, { RepeatKind::Daily, false, {}, 3 },
            V { "2026-03-30", "2026-03-31", "2026-04-01" } },
        { "weekly, three", { 2026, 12, 24 }, { RepeatKind::Weekly, false, {}, 3 },
            V { "2026-12-24", "2026-12-31", "2027-01-07" } },
        { "monthly from 31 January", { 2027, 1, 31 }, { RepeatKind::Monthly, false, {}, 5 },
            V { "2027-01-31", "2027-02-28", "2027-03-31", "2027-04-30", "2027-05-31" } },
        { "monthly from 31 January in a leap year", { 2028, 1, 31 }, { RepeatKind::Monthly, false, {}, 2 },
            V { "2028-01-31", "2028-02-29" } },
        { "yearly from 29 February", { 2028, 2, 29 }, { RepeatKind::Yearly, false, {}, 6 },
            V { "2028-02-29", "2029-02-28", "2030-02-28", "2031-02-28", "2032-02-28", "2033-02-28" } },
        { "daily by date, end day included", { 2026, 3, 10 }, { RepeatKind::Daily, true, { 2026, 3, 12 }, 1 },
            V { "2026-03-10", "2026-03-11", "2026-03-12" } },
        { "weekly by date, stops at the first start after it", { 2026, 3, 10 },
            { RepeatKind::Weekly, true, { 2026, 3, 23 }, 1 }, V { "2026-03-10", "2026-03-17" } },
        { "by date before the start: none", { 2026, 3, 10 }, { RepeatKind::Daily, true, { 2026, 3, 9 }, 10 },
            V {} },
        { "count 0 gives one", { 2026, 3, 10 }, { RepeatKind::Daily, false, {}, 0 }, V { "2026-03-10" } },
        { "yearly stops at year 9999", { 9997, 6, 1 }, { RepeatKind::Yearly, false, {}, 10 },
            V { "9997-06-01", "9998-06-01", "9999-06-01" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto occ
            = ExpandSeries(OrgEncode(c.first, QTime(9, 30)), OrgEncode(c.first, QTime(10, 45)), c.rule);
        EXPECT_EQ(startsOf(occ), c.starts);
        for (const Occurrence &o : occ) {
            EXPECT_EQ(OrgToTime(o.start), QTime(9, 30));
            EXPECT_EQ(OrgToTime(o.end), QTime(10, 45));
            EXPECT_TRUE(IsSameDay(o.start, o.end));
        }
    }

    // The count is held to 999; a far end date to ten years of days.
    EXPECT_EQ(
        ExpandSeries(at(2026, 1, 1, 9), at(2026, 1, 1, 10), { RepeatKind::Daily, false, {}, 5000 }).size(),
        size_t(999));
    // Without the caps, a count of 5000 would make 5000 daily entries. An end date in year 9000 is
    // expected to yield exactly kMaxSeriesLength entries.
    EXPECT_EQ(ExpandSeries(
                  at(2026, 1, 1, 9), at(2026, 1, 1, 10), { RepeatKind::Daily, true, QDate(9000, 1, 1), 10 })
                  .size(),
        size_t(kMaxSeriesLength));

    // An entry over several days moves as a whole.
    const auto twoDays
        = ExpandSeries(at(2026, 1, 30, 20), at(2026, 2, 1, 8), { RepeatKind::Weekly, false, {}, 2 });
    ASSERT_EQ(twoDays.size(), size_t(2));
    // The first entry runs from 30 January 20:00 to 1 February 08:00, 36 hours. The weekly copy
    // keeps that span, running from 6 February 20:00 to 8 February 08:00.
    EXPECT_EQ(show(twoDays[1].start), show(at(2026, 2, 6, 20)));
    EXPECT_EQ(show(twoDays[1].end), show(at(2026, 2, 8, 8)));
}

// ---------------------------------------------------------------------------

class AppointmentStoreTest : public ::testing::Test
{
protected:
    // Attaching the source makes entries added through the planner show up in m_source, where
    // entry(i) reads them by index.
    void SetUp() override { m_planner.SetSource(&m_source); }

    PlannerEntry *entry(int i) const { return m_source.at(i); }

    // Fixed time; the series id test expects its digits as the id prefix.
    FakeClock m_clock { QDateTime(QDate(2026, 3, 10), QTime(8, 15, 30, 250)) };
    PlannerSource m_source;
    TPlanner m_planner;
};

// A single appointment is stored with subject and memo joined by CR LF as the entry text, on
// resource1. A lead of 2 hours is stored as 120 minutes along with its unit. It gets no RepeatID
// and is not marked generated.
TEST_F(AppointmentStoreTest, addAppointments_singleAndSeries)
{
    AppointmentFields f = timed(QDate(2026, 3, 10), QTime(9, 0), QTime(10, 0));
    f.memo = QStringLiteral("bring the card");
    f.color = RgbColor(1, 2, 3);
    f.remindAtStart = true;
    f.remindBefore = true;
    f.lead = { 2, kLeadHours };
    EXPECT_EQ(AddAppointments(m_planner, f), 1);
    ASSERT_EQ(m_source.count(), 1);
    const PlannerEntry &single = *entry(0);
    EXPECT_EQ(single.Text, QStringLiteral("Dentist\r\nbring the card"));
    EXPECT_EQ(single.Resource, QStringLiteral("resource1"));
    EXPECT_EQ(single.Color, RgbColor(1, 2, 3));
    EXPECT_FALSE(single.AllDay);
    EXPECT_EQ(show(single.StartTime), show(at(2026, 3, 10, 9)));
    ASSERT_TRUE(single.Item);
    EXPECT_EQ(single.Item->Subject, QStringLiteral("Dentist"));
    EXPECT_EQ(single.Item->Memo, QStringLiteral("bring the card"));
    EXPECT_EQ(single.Item->RemindMinutesBefore, 120);
    EXPECT_EQ(single.Item->RemindMinutesBeforeEH, kLeadHours);
    EXPECT_TRUE(single.Item->RemindAtEventStart);
    EXPECT_TRUE(single.Item->RepeatID.isEmpty());
    EXPECT_FALSE(single.Item->Generated);

    // A daily series of three: three entries sharing one new RepeatID.
    f.repeat = true;
    f.rule = { RepeatKind::Daily, false, {}, 3 };
    f.remindBefore = false;
    // Created just before the series is added, so only the resets from that call are counted.
    QSignalSpy resets(&m_source, &PlannerSource::reset);
    EXPECT_EQ(AddAppointments(m_planner, f), 3);
    EXPECT_EQ(resets.count(), 1); // one repaint for the whole series
    ASSERT_EQ(m_source.count(), 4);
    const QString id = entry(1)->Item->RepeatID;
    // 20260310081530250 is the fake clock's 2026-03-10 08:15:30.250 written as digits. Only the
    // prefix is checked, so the id may carry more after it.
    EXPECT_TRUE(id.startsWith(QStringLiteral("20260310081530250"))) << id.toStdString();
    EXPECT_EQ(m_planner.CountSeries(id), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(show(entry(i)->StartTime), show(at(2026, 3, 9 + i, 9)));
        // remindBefore was turned off, so the stored lead is 0 although f.lead still holds 2
        // hours.
        EXPECT_EQ(entry(i)->Item->RemindMinutesBefore, 0);
    }

    // Another series gets another id.
    EXPECT_EQ(AddAppointments(m_planner, f), 3);
    // entry(4) is the first member of the second series, which must not reuse the first id.
    EXPECT_NE(entry(4)->Item->RepeatID, id);
}

// The Monday-to-Wednesday selection is stored as all-day, running from 00:00:00.001 on the first
// day to 23:59:59.001 on the last.
TEST_F(AppointmentStoreTest, addAppointments_allDayRunsOverWholeDays)
{
    AppointmentFields f = NewAppointmentFields({ at(2026, 3, 9), at(2026, 3, 12) }, QDate(2026, 3, 10));
    f.subject = QStringLiteral("Trip");
    ASSERT_TRUE(ValidateAppointment(f).ok());
    ASSERT_EQ(AddAppointments(m_planner, f), 1);
    EXPECT_TRUE(entry(0)->AllDay);
    EXPECT_EQ(show(entry(0)->StartTime), show(at(2026, 3, 9, 0, 0, 0, 1)));
    EXPECT_EQ(show(entry(0)->EndTime), show(at(2026, 3, 11, 23, 59, 59, 1)));
}

// A TPlanner never given a source has nowhere to put entries. AddAppointments is expected to
// report 0 and AddAppointment to return null.
TEST_F(AppointmentStoreTest, addAppointments_withoutItemListAddsNothing)
{
    TPlanner detached;
    EXPECT_EQ(AddAppointments(detached, timed(QDate(2026, 3, 10), QTime(9, 0), QTime(10, 0))), 0);
    EXPECT_EQ(AddAppointment(detached, {}, 1, 2), nullptr);
}

// ---------------------------------------------------------------------------

class SeriesEditTest : public AppointmentStoreTest
{
protected:
    // Entries 0 to 2 form a daily series from 10 March, and entry 3 is a single appointment on 10
    // March. All four have both reminders marked done, so tests can see which edits clear them.
    void SetUp() override
    {
        AppointmentStoreTest::SetUp();
        AppointmentFields f = timed(QDate(2026, 3, 10), QTime(9, 0), QTime(10, 0));
        f.remindAtStart = true;
        f.remindBefore = true;
        f.lead = { 30, kLeadMinutes };
        f.repeat = true;
        f.rule = { RepeatKind::Daily, false, {}, 3 };
        ASSERT_EQ(AddAppointments(m_planner, f), 3);
        f.repeat = false;
        ASSERT_EQ(AddAppointments(m_planner, f), 1);
        for (int i = 0; i < 4; ++i) {
            entry(i)->Item->RemindAtEventStartDone = true;
            entry(i)->Item->RemindMinutesBeforeDone = true;
        }
    }
};

TEST_F(SeriesEditTest, membersKeepTheirDaysAndTakeTheTimes)
{
    PlannerEntry &middle = *entry(1);
    // The result is passed to ApplyAppointmentEdit, which is expected to return how many entries
    // it changed: all 3 members here.
    const SeriesInfo series = PrepareSeriesEdit(m_planner, middle);
    ASSERT_TRUE(series.isSeries());
    EXPECT_EQ(series.count, 3);

    AppointmentFields f = FieldsOfEntry(middle);
    f.subject = QStringLiteral("Stand-up");
    f.startTime = QTime(8, 0);
    f.endTime = QTime(8, 15);
    // Editing the middle member as a series gives all three the new times and subject, while each
    // keeps its own day. The done marks clear because the timing changed.
    EXPECT_EQ(ApplyAppointmentEdit(m_planner, middle, f, series), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(show(entry(i)->StartTime), show(at(2026, 3, 10 + i, 8)));
        EXPECT_EQ(show(entry(i)->EndTime), show(at(2026, 3, 10 + i, 8, 15)));
        EXPECT_EQ(entry(i)->Item->Subject, QStringLiteral("Stand-up"));
        // With an empty memo, the entry text is the subject alone, with no CR LF.
        EXPECT_EQ(entry(i)->Text, QStringLiteral("Stand-up"));
        EXPECT_FALSE(entry(i)->Item->RemindAtEventStartDone);
        EXPECT_FALSE(entry(i)->Item->RemindMinutesBeforeDone);
    }
    // The appointment outside the series is left alone.
    EXPECT_EQ(entry(3)->Item->Subject, QStringLiteral("Dentist"));
    EXPECT_TRUE(entry(3)->Item->RemindAtEventStartDone);
}

// Each change is applied to a series member and to the single appointment. Only changes to the
// times, all-day flag or reminder settings are expected to clear both done marks. Memo, subject
// and colour changes keep them, and the start day never moves.
TEST_F(SeriesEditTest, doneMarksClearOnlyWhenTheTimingChanges)
{
    struct Case
    {
        const char *name;
        std::function<void(AppointmentFields &)> change;
        bool cleared;
    };
    const Case cases[] = {
        { "nothing", [](AppointmentFields &) {}, false },
        { "memo", [](AppointmentFields &f) { f.memo = QStringLiteral("new note"); }, false },
        { "subject and colour",
            [](AppointmentFields &f) {
                f.subject = QStringLiteral("Other");
                f.color = RgbColor(9, 9, 9);
            },
            false },
        { "start time", [](AppointmentFields &f) { f.startTime = QTime(9, 5); }, true },
        { "end time", [](AppointmentFields &f) { f.endTime = QTime(11, 0); }, true },
        { "all-day", [](AppointmentFields &f) { f.allDay = true; }, true },
        { "start reminder", [](AppointmentFields &f) { f.remindAtStart = false; }, true },
        { "lead value", [](AppointmentFields &f) { f.lead.value = 45; }, true },
        { "lead unit",
            [](AppointmentFields &f) {
                f.lead = { 30, kLeadHours };
            },
            true },
        { "advance reminder off", [](AppointmentFields &f) { f.remindBefore = false; }, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool asSeries : { true, false }) {
            SCOPED_TRACE(asSeries ? "series" : "single");
            PlannerEntry &target = asSeries ? *entry(0) : *entry(3);
            // Saved so the restore below returns the entry to its own day.
            const QDate originalDay = OrgToDate(target.StartTime);
            const SeriesInfo series = PrepareSeriesEdit(m_planner, target);
            AppointmentFields f = FieldsOfEntry(target);
            c.change(f);
            ApplyAppointmentEdit(m_planner, target, f, series);
            EXPECT_EQ(target.Item->RemindAtEventStartDone, !c.cleared);
            EXPECT_EQ(target.Item->RemindMinutesBeforeDone, !c.cleared);
            EXPECT_EQ(target.Item->Memo, f.memo);
            EXPECT_EQ(OrgToDate(target.StartTime), originalDay);
            // Put everything back for the next case.
            f = timed(originalDay, QTime(9, 0), QTime(10, 0));
            f.remindAtStart = true;
            f.remindBefore = true;
            f.lead = { 30, kLeadMinutes };
            // Restoring the fields and the done marks after each run keeps the cases independent,
            // since an edit on entry 0 reaches every series member.
            ApplyAppointmentEdit(m_planner, target, f, PrepareSeriesEdit(m_planner, target));
            target.Item->RemindAtEventStartDone = true;
            target.Item->RemindMinutesBeforeDone = true;
        }
    }
}

// Unlike a series edit, a single edit moves the days too. 10 March 09:00 to 10:00 becomes 1 April
// 09:00 to 2 April 10:00.
TEST_F(SeriesEditTest, singleEditMovesTheDaysAndLoneMembersBecomeSingle)
{
    PlannerEntry &single = *entry(3);
    AppointmentFields f = FieldsOfEntry(single);
    f.startDay = QDate(2026, 4, 1);
    f.endDay = QDate(2026, 4, 2);
    EXPECT_EQ(ApplyAppointmentEdit(m_planner, single, f, PrepareSeriesEdit(m_planner, single)), 1);
    EXPECT_EQ(show(single.StartTime), show(at(2026, 4, 1, 9)));
    EXPECT_EQ(show(single.EndTime), show(at(2026, 4, 2, 10)));

    // Two members deleted: the last one is no series any more.
    const QString id = entry(0)->Item->RepeatID;
    // Entries shift down after each removal, so removing index 0 twice drops the first two members
    // and leaves the third at index 0.
    m_source.remove(0);
    m_source.remove(0);
    PlannerEntry &lone = *entry(0);
    // PrepareSeriesEdit is expected to clear the lone member's RepeatID, so no entry counts toward
    // the old id afterwards.
    const SeriesInfo info = PrepareSeriesEdit(m_planner, lone);
    EXPECT_FALSE(info.isSeries());
    EXPECT_TRUE(lone.Item->RepeatID.isEmpty());
    EXPECT_EQ(m_planner.CountSeries(id), 0);
}

TEST_F(SeriesEditTest, untouchedLeadTimeKeepsItsStoredMinutes)
{
    PlannerEntry &single = *entry(3);
    // 90 minutes shows as 1 hour. If the lead is left untouched, the save must keep 90 instead of
    // rebuilding it as 60, and the done mark stays.
    single.Item->RemindMinutesBefore = 90; // shown as 1 hour
    single.Item->RemindMinutesBeforeEH = kLeadHours;
    AppointmentFields f = FieldsOfEntry(single);
    EXPECT_TRUE(f.remindBefore);
    EXPECT_EQ(f.lead, (LeadTime { 1, kLeadHours }));
    f.memo = QStringLiteral("only the memo");
    // An empty SeriesInfo edits this entry alone.
    ApplyAppointmentEdit(m_planner, single, f, {});
    EXPECT_EQ(single.Item->RemindMinutesBefore, 90);
    EXPECT_TRUE(single.Item->RemindMinutesBeforeDone);

    f = FieldsOfEntry(single);
    f.lead.value = 2;
    ApplyAppointmentEdit(m_planner, single, f, {});
    // Changing the shown value to 2 rebuilds the stored lead as 120 minutes, and the done mark
    // clears because the reminder timing changed.
    EXPECT_EQ(single.Item->RemindMinutesBefore, 120);
    EXPECT_FALSE(single.Item->RemindMinutesBeforeDone);
}

TEST_F(SeriesEditTest, generatedAndForeignEntriesAreNotEdited)
{
    // Generated occurrences and entries appended straight to the source are refused.
    // ApplyAppointmentEdit returns 0 and changes nothing, though FieldsOfEntry still reads a
    // foreign entry's text as its subject.
    m_planner.AddGeneratedOccurrence(
        QStringLiteral("Birthday"), RgbColor(1, 1, 1), QDate(2026, 3, 10), QDate(2026, 3, 10));
    PlannerEntry &generated = *entry(m_source.count() - 1);
    AppointmentFields f = FieldsOfEntry(generated);
    f.subject = QStringLiteral("changed");
    EXPECT_EQ(ApplyAppointmentEdit(m_planner, generated, f, {}), 0);
    EXPECT_EQ(generated.Item->Subject, QStringLiteral("Birthday"));

    PlannerEntry &foreign = *m_source.append();
    foreign.Text = QStringLiteral("from elsewhere");
    EXPECT_EQ(FieldsOfEntry(foreign).subject, QStringLiteral("from elsewhere"));
    EXPECT_EQ(ApplyAppointmentEdit(m_planner, foreign, f, {}), 0);
    EXPECT_EQ(foreign.Text, QStringLiteral("from elsewhere"));
}

// ---------------------------------------------------------------------------

TEST(AppointmentRulesTest, yearlyDates_moveIntoTheYear)
{
    struct Case
    {
        QDate date;
        int year;
        QDate moved;
    };
    // YearlyDateIn keeps month and day and swaps in the target year, whether that year is earlier
    // or later. Only 29 February into a non-leap year goes back to the latest leap year before the
    // target, so 2000-02-29 into 2026 gives 2024-02-29. An invalid date stays invalid.
    const Case cases[] = {
        { { 1980, 5, 17 }, 2026, { 2026, 5, 17 } },
        { { 2030, 12, 31 }, 2026, { 2026, 12, 31 } },
        { { 2024, 2, 29 }, 2028, { 2028, 2, 29 } },
        // 29 February keeps its day: in the last leap year before.
        { { 2024, 2, 29 }, 2027, { 2024, 2, 29 } },
        { { 2000, 2, 29 }, 2026, { 2024, 2, 29 } },
        { { 2026, 2, 28 }, 2028, { 2028, 2, 28 } },
        { {}, 2026, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + " into " + std::to_string(c.year));
        EXPECT_EQ(YearlyDateIn(c.date, c.year), c.moved);
    }
}

TEST(AppointmentRulesTest, yearlyEvents_moveAndSave)
{
    TPlanner planner;
    TPlannerItemYearly *birthday = planner.AddYearly();
    birthday->Date = OrgFromDate(QDate(1980, 5, 17));
    TPlannerItemYearly *leap = planner.AddYearly();
    leap->Date = OrgFromDate(QDate(2020, 2, 29));
    TPlannerItemYearly *undated = planner.AddYearly();
    // Each yearly item is moved by the rule above, while the item with no date keeps 0.
    MoveYearlyEventsIntoYear(planner, 2027);
    EXPECT_EQ(OrgToDate(birthday->Date), QDate(2027, 5, 17));
    EXPECT_EQ(OrgToDate(leap->Date), QDate(2024, 2, 29));
    EXPECT_EQ(undated->Date, 0);

    // A freshly added yearly item reads as reminding at its start, with no advance reminder.
    YearlyFields f = FieldsOfYearly(*birthday);
    EXPECT_EQ(f.date, QDate(2027, 5, 17));
    EXPECT_TRUE(f.remindAtStart);
    EXPECT_FALSE(f.remindBefore);
    f.subject = QStringLiteral("Anniversary");
    f.date = QDate(2019, 8, 3);
    f.color = RgbColor(0, 0, 255);
    f.remindAtStart = false;
    f.daysBefore = 5; // not ticked: no advance reminder
    // The chosen date is put into the given year, so 2019-08-03 becomes 2027-08-03 with no time of
    // day. daysBefore is stored only while remindBefore is ticked.
    ApplyYearlyFields(*birthday, f, 2027);
    EXPECT_EQ(birthday->Subject, QStringLiteral("Anniversary"));
    EXPECT_EQ(OrgToDate(birthday->Date), QDate(2027, 8, 3));
    EXPECT_EQ(OrgTimeOf(birthday->Date), 0.0);
    EXPECT_EQ(birthday->Color, RgbColor(0, 0, 255));
    EXPECT_FALSE(birthday->RemindAtEventStart);
    EXPECT_EQ(birthday->RemindDaysBefore, 0);

    f.remindBefore = true;
    ApplyYearlyFields(*birthday, f, 2027);
    // With the box ticked, the 5 is stored and reads back as a ticked advance reminder.
    EXPECT_EQ(birthday->RemindDaysBefore, 5);
    EXPECT_TRUE(FieldsOfYearly(*birthday).remindBefore);
}

} // namespace
