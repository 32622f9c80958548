/*
 * Drives ReminderClock with a fake clock over the alarm, to-do, planner and contact stores, and
 * checks the rows each tick yields and how it changes those stores. The fixture gives the planner
 * its source and passes all four stores to the clock. Tests then add items, move the clock through
 * tickAt and inspect the ReminderTickResult kept in last. Snoozing writes a later moment back into
 * the row's source item, or adds a one-time alarm for an alarm row, and the first tick after that
 * moment rings it again. Sorting, date text and the window title are free functions checked
 * without the fixture.
 */
#include "organiser/reminders/ReminderClock.h"

#include "organiser/alarms/TAlarmList.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/contacts/TAdrList.h"
#include "organiser/todo/TTodoList.h"
#include "support/FakeClock.h"
#include "utilities/translation/Translation.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// Monday 16 March 2026.
const QDate kMonday(2026, 3, 16);

// Builds an OrgDateTime for stored moments. moment() builds the QDateTime that the fake clock is
// set to.
OrgDateTime at(QDate day, int hour, int minute = 0)
{
    return OrgEncode(day, QTime(hour, minute));
}

class ReminderClockTest : public ::testing::Test
{
protected:
    // The clock starts at 09:00 on kMonday. Entries made through planner.AddItem are placed in
    // source, which is why the deletion test can remove one through source.
    ReminderClockTest()
        : clock(QDateTime(kMonday, QTime(9, 0)))
    {
        planner.SetSource(&source);
        reminders.setStores({ &alarms, &todos, &planner, &contacts });
    }

    QDateTime moment(QDate day, int hour, int minute = 0) { return QDateTime(day, QTime(hour, minute)); }

    // Ticks at the moment and returns the texts of the rows added.
    QStringList tickAt(const QDateTime &when)
    {
        // tick takes no time argument, so the moment it uses comes from the fake clock as set
        // here.
        clock.set(when);
        // The whole result is kept in last so tests can check counts and flags as well as the row
        // texts.
        last = reminders.tick();
        QStringList texts;
        for (const ReminderRow &row : last.rows)
            texts << row.text;
        return texts;
    }

    PlannerEntry *appointment(const QString &subject, OrgDateTime start, bool allDay = false)
    {
        PlannerEntry *entry = planner.AddItem();
        entry->Item->Subject = subject;
        entry->StartTime = start;
        // A timed appointment lasts one hour, added as 1/24 because OrgDateTime counts in days. An
        // all-day appointment ends at AllDayEnd of its start day.
        entry->EndTime = allDay ? AllDayEnd(OrgToDate(start)) : start + 1.0 / 24;
        entry->AllDay = allDay;
        return entry;
    }

    test::FakeClock clock;
    TAlarmList alarms;
    TTodoList todos;
    PlannerSource source;
    TPlanner planner;
    TAdrList contacts;
    ReminderClock reminders;
    ReminderTickResult last;
};

TEST_F(ReminderClockTest, oneTimeAlarmInThePastRingsOnceAndIsGone)
{
    TAlarmItem *past = alarms.AddItem();
    past->Info = QStringLiteral("tea");
    // 08:55 is already past at the first tick, so this alarm rings at once; the 09:30 alarm is
    // still ahead.
    past->RemindTime = at(kMonday, 8, 55);
    TAlarmItem *future = alarms.AddItem();
    future->Info = QStringLiteral("later");
    future->RemindTime = at(kMonday, 9, 30);

    EXPECT_EQ(tickAt(moment(kMonday, 9, 0)), QStringList { QStringLiteral("tea") });
    ASSERT_EQ(last.rows.size(), 1u);
    EXPECT_EQ(last.rows[0].kind, ReminderKind::Alarm);
    // The row shows the alarm's own time, not the time of the tick.
    EXPECT_EQ(last.rows[0].timeText, QStringLiteral("08:55"));
    EXPECT_EQ(last.rows[0].kindText(), QStringLiteral("alarm"));
    EXPECT_EQ(last.rows[0].icon(), kReminderIconAlarm);
    // A one-time alarm that has rung is removed from the store, so only the future alarm is left.
    ASSERT_EQ(alarms.Count(), 1);
    EXPECT_EQ(alarms.Item(0)->Info, QStringLiteral("later"));

    // Ten seconds later nothing rings, because the alarm that rang is gone.
    EXPECT_TRUE(tickAt(moment(kMonday, 9, 0).addSecs(10)).isEmpty());
    EXPECT_EQ(tickAt(moment(kMonday, 9, 31)), QStringList { QStringLiteral("later") });
    EXPECT_EQ(alarms.Count(), 0);
}

TEST_F(ReminderClockTest, repeatingAlarmRingsOncePerDueDay)
{
    TAlarmItem *alarm = alarms.AddItem();
    alarm->Info = QStringLiteral("stand-up");
    // The first date is weeks back and only the Monday flag is set, so the alarm is due from 08:00
    // on each Monday.
    alarm->RemindTime = at(QDate(2026, 1, 5), 8, 0);
    alarm->Mon = true;

    const struct
    {
        QDateTime when;
        bool rings;
    } steps[] = {
        { moment(kMonday, 7, 59), false }, // before its time
        { moment(kMonday, 9, 0), true }, // started after 08:00 on a Monday
        { moment(kMonday, 9, 0).addSecs(10), false },
        { moment(kMonday, 23, 0), false }, // once that day
        { moment(kMonday.addDays(1), 9, 0), false }, // Tuesday
        { moment(kMonday.addDays(6), 9, 0), false }, // Sunday
        { moment(kMonday.addDays(7), 8, 1), true }, // next Monday
        { moment(kMonday.addDays(7), 8, 2), false },
    };
    // All steps run in order against the same alarm, so each result depends on the LastAlarm left
    // by the steps before it.
    for (const auto &s : steps) {
        const QStringList texts = tickAt(s.when);
        EXPECT_EQ(texts.size(), s.rings ? 1 : 0) << s.when.toString().toStdString();
    }
    EXPECT_EQ(alarms.Count(), 1); // a repeating alarm stays
    // LastAlarm holds the day of the latest ring; this is what stops a second ring later on the
    // same day.
    EXPECT_TRUE(IsOnDay(alarm->LastAlarm, kMonday.addDays(7)));
}

TEST_F(ReminderClockTest, monthlyAndYearlyAlarmsFollowTheirDay)
{
    const struct
    {
        bool month;
        bool year;
        QDate setOn;
        bool due; // on kMonday (16 March) at 09:00
    } cases[] = {
        { true, false, QDate(2025, 11, 16), true },
        { true, false, QDate(2025, 11, 15), false },
        { false, true, QDate(2020, 3, 16), true },
        { false, true, QDate(2020, 4, 16), false },
    };
    // A monthly alarm is due on the same day of the month, the 16th. A yearly alarm is due on the
    // same day and month, 16 March. A date one day or one month off does not ring. The store is
    // cleared for each case.
    for (const auto &c : cases) {
        alarms.Clear();
        TAlarmItem *alarm = alarms.AddItem();
        alarm->RemindTime = at(c.setOn, 8, 0);
        alarm->Month = c.month;
        alarm->Year = c.year;
        EXPECT_EQ(tickAt(moment(kMonday, 9, 0)).size(), c.due ? 1 : 0) << c.setOn.toString().toStdString();
    }
}

TEST_F(ReminderClockTest, snoozedTodoRingsAgainUnlessDone)
{
    TTodoListItem *item = todos.AddItem();
    item->Subject = QStringLiteral("call the bank");
    item->ReminderDate = at(kMonday, 8, 30);

    EXPECT_EQ(tickAt(moment(kMonday, 9, 0)), QStringList { QStringLiteral("call the bank") });
    EXPECT_EQ(last.rows[0].todo, item);
    // ReminderDate is used once: after ringing it is reset to 0, so the tick at 09:01 is quiet.
    EXPECT_EQ(item->ReminderDate, 0);
    EXPECT_TRUE(tickAt(moment(kMonday, 9, 1)).isEmpty());

    // Snooze what rang at 09:00.
    clock.set(moment(kMonday, 9, 0));
    // This tick again sets the clock to 09:00, and the ten-minute snooze counts from that moment.
    // The reminder is due at 09:10, so 09:05 is quiet and 09:10:10 rings.
    tickAt(moment(kMonday, 9, 0));
    ReminderRow row;
    row.kind = ReminderKind::Todo;
    row.todo = item;
    // The row is built by hand; for a to-do, snooze uses only the kind and the item pointer.
    ASSERT_TRUE(reminders.snooze({ row }, 10, SnoozeUnit::Minutes));
    EXPECT_TRUE(tickAt(moment(kMonday, 9, 5)).isEmpty());
    const QStringList again = tickAt(moment(kMonday, 9, 10).addSecs(10));
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(last.rows[0].todo, item);

    // Snoozed again, then marked done: it stays quiet.
    ASSERT_TRUE(reminders.snooze({ row }, 10, SnoozeUnit::Minutes));
    // A done to-do stays silent even though its snoozed moment, ten minutes after 09:10:10, has
    // passed by 10:00.
    item->Done = true;
    EXPECT_TRUE(tickAt(moment(kMonday, 10, 0)).isEmpty());
}

TEST_F(ReminderClockTest, overdueTodosCountFromMidnightOfTheirDueDay)
{
    const struct
    {
        QDate due;
        bool done;
        bool trash;
        bool counts;
    } cases[] = {
        { kMonday, false, false, true },
        { kMonday.addDays(-3), false, false, true },
        { kMonday.addDays(1), false, false, false },
        { kMonday.addDays(-3), true, false, false },
        { kMonday.addDays(-3), false, true, false },
    };
    // All five items are added together. At 00:01 only the items due today or earlier, and neither
    // done nor in the trash, are counted: today's and the one three days back, which gives 2.
    for (const auto &c : cases) {
        TTodoListItem *item = todos.AddItem();
        item->DueDate = OrgFromDate(c.due);
        item->Done = c.done;
        item->InTrash = c.trash;
    }
    tickAt(moment(kMonday, 0, 1));
    EXPECT_EQ(last.overdueTodos, 2);
    // Overdue to-dos only raise the count; they add no rows and mark no store as changed.
    EXPECT_TRUE(last.rows.empty());
    EXPECT_FALSE(last.storesChanged);
}

TEST_F(ReminderClockTest, advanceAndStartRemindersGiveTwoRows)
{
    PlannerEntry *entry = appointment(QStringLiteral("dentist"), at(kMonday, 14, 0));
    // The entry has two separate reminders: 15 minutes ahead, at 13:45, and at the 14:00 start.
    // Each rings at the first tick after its moment and then sets its own Done flag.
    entry->Item->RemindMinutesBefore = 15;
    entry->Item->RemindAtEventStart = true;

    const struct
    {
        int hour, minute;
        int rows;
    } steps[] = {
        { 13, 40, 0 },
        { 13, 46, 1 }, // 15 minutes ahead
        { 13, 50, 0 },
        { 14, 1, 1 }, // at the start
        { 14, 30, 0 },
    };
    for (const auto &s : steps) {
        tickAt(moment(kMonday, s.hour, s.minute));
        // 13:50 is quiet because the advance reminder has already rung, and 14:30 is quiet because
        // both have rung.
        EXPECT_EQ(last.rows.size(), size_t(s.rows)) << s.hour << ":" << s.minute;
        for (const ReminderRow &row : last.rows) {
            EXPECT_EQ(row.entry, entry);
            EXPECT_EQ(row.timeText, QStringLiteral("14:00"));
            EXPECT_EQ(row.kindText(), QStringLiteral("calendar"));
        }
    }
    EXPECT_TRUE(entry->Item->RemindMinutesBeforeDone);
    EXPECT_TRUE(entry->Item->RemindAtEventStartDone);
}

TEST_F(ReminderClockTest, generatedAndForeignEntriesNeverRemind)
{
    PlannerEntry *generated = appointment(QStringLiteral("generated"), at(kMonday, 8, 0));
    // A generated item is skipped even though its start reminder is set.
    generated->Item->Generated = true;
    generated->Item->RemindAtEventStart = true;
    // This entry is added straight to the source and has no Item, and it gives no row either.
    PlannerEntry foreign;
    foreign.StartTime = at(kMonday, 8, 0);
    source.append(std::move(foreign));
    EXPECT_TRUE(tickAt(moment(kMonday, 9, 0)).isEmpty());
}

TEST_F(ReminderClockTest, todaysAppointmentsCount)
{
    // Only appointments still ahead today are counted. At 09:00 the 08:00 one has passed, and
    // tomorrow's is not counted.
    appointment(QStringLiteral("later today"), at(kMonday, 15, 0));
    appointment(QStringLiteral("earlier today"), at(kMonday, 8, 0));
    appointment(QStringLiteral("tomorrow"), at(kMonday.addDays(1), 8, 0));
    appointment(QStringLiteral("all day"), AllDayStart(kMonday), true);
    TPlannerItemYearly *event = planner.AddYearly();
    event->Date = OrgFromDate(kMonday);
    event->RemindAtEventStart = false;

    tickAt(moment(kMonday, 9, 0));
    EXPECT_EQ(last.todayAppointments, 3); // later today, all day, the yearly event
    // todaySeen marks today's list as seen. After that, the all-day entry drops out of the count,
    // while the later timed entry and the yearly event still count.
    reminders.todaySeen();
    tickAt(moment(kMonday, 9, 1));
    EXPECT_EQ(last.todayAppointments, 2); // the all-day entry no longer counts
    // The first tick after midnight clears the seen flag for the new day.
    tickAt(moment(kMonday.addDays(1), 0, 1));
    EXPECT_FALSE(reminders.todaySeenToday());
}

TEST_F(ReminderClockTest, yearlyEventRemindsOnItsDayAndAhead)
{
    TPlannerItemYearly *event = planner.AddYearly();
    event->Subject = QStringLiteral("wedding day");
    event->Date = OrgFromDate(QDate(2001, 3, 20));
    event->RemindAtEventStart = true;
    // The year 2001 does not matter. The advance reminder rings on 16 March, four days before the
    // 20th, and the start reminder rings on the 20th. The 17th is quiet.
    event->RemindDaysBefore = 4;

    const struct
    {
        QDate day;
        int rows;
    } steps[] = {
        { QDate(2026, 3, 15), 0 },
        { kMonday, 1 }, // four days ahead
        { kMonday, 0 }, // once a day
        { QDate(2026, 3, 17), 0 },
        { QDate(2026, 3, 20), 1 },
    };
    for (const auto &s : steps) {
        tickAt(moment(s.day, 9, 0));
        EXPECT_EQ(last.rows.size(), size_t(s.rows)) << s.day.toString().toStdString();
        for (const ReminderRow &row : last.rows) {
            EXPECT_EQ(row.yearly, event);
            // Yearly rows carry no time, so their time text is empty.
            EXPECT_TRUE(row.timeText.isEmpty());
        }
    }
}

TEST_F(ReminderClockTest, twoBirthdaySlotsGiveTwoRowsOnceADay)
{
    TAdrItem *contact = contacts.AddItem();
    contact->BirthdayReminder = true;
    // Slots are indexed from 0, but kindText counts from 1, so Birthdays[0] gives contacts1 and
    // Birthdays[2] gives contacts3. The 1 April slot is not today and adds no row.
    contact->Birthdays[0] = { QStringLiteral("Anna"), OrgFromDate(QDate(1990, 3, 16)), {}, 0 };
    contact->Birthdays[2] = { QStringLiteral("Ben"), OrgFromDate(QDate(2015, 3, 16)), {}, 0 };
    contact->Birthdays[3] = { QStringLiteral("Carl"), OrgFromDate(QDate(2015, 4, 1)), {}, 0 };

    tickAt(moment(kMonday, 9, 0));
    ASSERT_EQ(last.rows.size(), 2u);
    EXPECT_EQ(last.rows[0].text, GetText(2387) + QStringLiteral(": Anna"));
    EXPECT_EQ(last.rows[0].kindText(), QStringLiteral("contacts1"));
    EXPECT_EQ(last.rows[1].kindText(), QStringLiteral("contacts3"));
    EXPECT_EQ(last.rows[1].date, kMonday); // moved into this year
    EXPECT_EQ(last.rows[1].contact, contact);
    EXPECT_EQ(last.todayBirthdays, 2);
    // Both birthday rows appear once a day: a later tick the same day is quiet, and so is the next
    // day, which is no one's birthday.
    EXPECT_TRUE(tickAt(moment(kMonday, 18, 0)).isEmpty());
    EXPECT_TRUE(tickAt(moment(kMonday.addDays(1), 9, 0)).isEmpty());
}

TEST_F(ReminderClockTest, birthdayAheadOfNewYearSpeaksOfTheComingOne)
{
    TAdrItem *contact = contacts.AddItem();
    // 28 December plus 5 days is 2 January, so the row carries next year's date, 2027-01-02.
    contact->BirthdayReminderDaysBefore = 5;
    contact->Birthdays[1] = { QStringLiteral("Dora"), OrgFromDate(QDate(1980, 1, 2)), {}, 0 };

    tickAt(moment(QDate(2026, 12, 28), 9, 0));
    ASSERT_EQ(last.rows.size(), 1u);
    EXPECT_EQ(last.rows[0].date, QDate(2027, 1, 2));
    // The slot counts from 1, so Birthdays[1] is slot 2.
    EXPECT_EQ(last.rows[0].slot, 2);
}

TEST_F(ReminderClockTest, birthdaySnoozeRingsOnceWithTheSlotsName)
{
    TAdrItem *contact = contacts.AddItem();
    contact->Birthdays[4] = { QStringLiteral("Eve"), OrgFromDate(QDate(1970, 3, 16)), {}, 0 };
    ReminderRow row;
    row.kind = ReminderKind::Contact;
    row.contact = contact;
    // Slot 5 refers to Birthdays[4]. Snoozing copies the slot's current name into SnoozeName.
    row.slot = 5;
    ASSERT_TRUE(reminders.snooze({ row }, 2, SnoozeUnit::Hours));
    EXPECT_EQ(contact->Birthdays[4].SnoozeName, QStringLiteral("Eve"));

    EXPECT_TRUE(tickAt(moment(kMonday, 10, 59)).isEmpty());
    // The name changes during the snooze. The ring just after 11:00 (09:00 plus 2 hours) uses the
    // current name, then clears SnoozeName, so 11:02 is quiet.
    contact->Birthdays[4].Name = QStringLiteral("Eve B.");
    EXPECT_EQ(tickAt(moment(kMonday, 11, 1)), QStringList { GetText(2387) + QStringLiteral(": Eve B.") });
    EXPECT_EQ(last.rows[0].kindText(), QStringLiteral("contacts5"));
    EXPECT_TRUE(contact->Birthdays[4].SnoozeName.isEmpty());
    EXPECT_TRUE(tickAt(moment(kMonday, 11, 2)).isEmpty());
}

TEST_F(ReminderClockTest, snoozeZeroChangesNoStore)
{
    TAlarmItem *alarm = alarms.AddItem();
    alarm->RemindTime = at(kMonday, 8, 0);
    TTodoListItem *item = todos.AddItem();
    item->ReminderDate = at(kMonday, 8, 0);
    PlannerEntry *entry = appointment(QStringLiteral("meeting"), at(kMonday, 8, 30));
    entry->Item->RemindAtEventStart = true;
    // The alarm, the to-do and the 08:30 start reminder all ring, which gives three rows.
    tickAt(moment(kMonday, 9, 0));
    ASSERT_EQ(last.rows.size(), 3u);
    EXPECT_TRUE(last.storesChanged);

    // Each store is serialised before snoozing. A value of zero or less must return false and
    // leave all four byte images unchanged.
    const QByteArray before[] = { alarms.SaveToBytes(), todos.SaveToBytes(), planner.SaveToBytes(), contacts.SaveToBytes() };
    for (int value : { 0, -5 }) {
        EXPECT_FALSE(reminders.snooze(last.rows, value, SnoozeUnit::Weeks));
        const QByteArray after[] = { alarms.SaveToBytes(), todos.SaveToBytes(), planner.SaveToBytes(), contacts.SaveToBytes() };
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(after[i], before[i]) << "store " << i << " value " << value;
    }
}

TEST_F(ReminderClockTest, snoozeSetsEveryKindsMoment)
{
    const struct
    {
        int value;
        SnoozeUnit unit;
        QDateTime until;
    } cases[] = {
        { 10, SnoozeUnit::Minutes, moment(kMonday, 9, 10) },
        { 3, SnoozeUnit::Hours, moment(kMonday, 12, 0) },
        { 2, SnoozeUnit::Days, moment(kMonday.addDays(2), 9, 0) },
        { 1, SnoozeUnit::Weeks, moment(kMonday.addDays(7), 9, 0) },
    };
    for (const auto &c : cases) {
        alarms.Clear();
        todos.Clear();
        planner.Clear();
        contacts.Clear();
        // The stores are cleared and the clock reset in each case, so every unit counts from
        // 09:00: 10 minutes gives 09:10, 3 hours gives 12:00, 2 days gives Wednesday 09:00 and 1
        // week gives the next Monday 09:00.
        clock.set(moment(kMonday, 9, 0));
        // There is one row of each of the five kinds. The alarm row has no source pointer, so
        // snoozing it adds a new one-time alarm that holds the row's text.
        std::vector<ReminderRow> rows(5);
        rows[0].kind = ReminderKind::Alarm;
        rows[0].text = QStringLiteral("again");
        rows[1].kind = ReminderKind::Todo;
        rows[1].todo = todos.AddItem();
        rows[2].kind = ReminderKind::Calendar;
        rows[2].entry = appointment(QStringLiteral("a"), at(kMonday, 8, 0));
        rows[3].kind = ReminderKind::Yearly;
        rows[3].yearly = planner.AddYearly();
        rows[4].kind = ReminderKind::Contact;
        rows[4].contact = contacts.AddItem();
        rows[4].contact->Birthdays[1].Name = QStringLiteral("Finn");
        rows[4].slot = 2;

        ASSERT_TRUE(reminders.snooze(rows, c.value, c.unit));
        const OrgDateTime t = OrgFromDateTime(c.until);
        ASSERT_EQ(alarms.Count(), 1);
        EXPECT_EQ(alarms.Item(0)->Info, QStringLiteral("again"));
        EXPECT_FALSE(alarms.Item(0)->IsRepeating());
        EXPECT_EQ(alarms.Item(0)->RemindTime, t);
        EXPECT_EQ(rows[1].todo->ReminderDate, t);
        // Planner items and yearly events store the snooze moment in WarnAgainIn; a birthday slot
        // stores it in SnoozeUntil.
        EXPECT_EQ(rows[2].entry->Item->WarnAgainIn, t);
        EXPECT_EQ(rows[3].yearly->WarnAgainIn, t);
        EXPECT_EQ(rows[4].contact->Birthdays[1].SnoozeUntil, t);
        EXPECT_EQ(rows[4].contact->Birthdays[1].SnoozeName, QStringLiteral("Finn"));
    }
}

TEST_F(ReminderClockTest, snoozeSkipsRowsWhoseSourceWasDeleted)
{
    TAdrItem *contact = contacts.AddItem();
    ReminderRow row;
    row.kind = ReminderKind::Contact;
    row.contact = contact;
    row.slot = 1;
    // ReminderSourceHeld checks whether the row's pointer is still held by one of the clock's
    // stores. Once the contact is deleted, the row fails this check and snooze returns false.
    EXPECT_TRUE(ReminderSourceHeld(row, reminders.stores()));
    contacts.DeleteItem(contact);
    EXPECT_FALSE(ReminderSourceHeld(row, reminders.stores()));
    EXPECT_FALSE(reminders.snooze({ row }, 5, SnoozeUnit::Minutes));

    PlannerEntry *entry = appointment(QStringLiteral("gone"), at(kMonday, 8, 0));
    ReminderRow calendarRow;
    calendarRow.kind = ReminderKind::Calendar;
    calendarRow.entry = entry;
    // Removing the entry from the source alone is enough for the calendar row to count as no
    // longer held.
    source.remove(source.indexOf(entry));
    EXPECT_FALSE(ReminderSourceHeld(calendarRow, reminders.stores()));
    EXPECT_FALSE(reminders.snooze({ calendarRow }, 5, SnoozeUnit::Minutes));
}

TEST_F(ReminderClockTest, smartAlertAtMostOncePerPeriod)
{
    TTodoListItem *item = todos.AddItem();
    item->DueDate = OrgFromDate(kMonday.addDays(-1));
    reminders.setSmartAlert(true, 60);

    const struct
    {
        int minutesAfterStart;
        bool shown;
    } steps[] = { { 0, true }, { 1, false }, { 59, false }, { 60, false }, { 61, true }, { 100, false }, { 122, true } };
    const QDateTime start = moment(kMonday, 9, 0);
    for (const auto &s : steps) {
        tickAt(start.addSecs(s.minutesAfterStart * 60));
        EXPECT_EQ(last.smartAlert, s.shown) << s.minutesAfterStart;
    }
    tickAt(start);
    reminders.setSmartAlert(true, 60);
    clock.set(start.addSecs(200 * 60));
    ReminderTickResult r = reminders.tick();
    // The alert text is the count, a space, the looked-up text and CRLF.
    EXPECT_EQ(r.smartAlertText, QStringLiteral("1 ") + GetText(2405) + QStringLiteral("\r\n"));
}

TEST_F(ReminderClockTest, smartAlertNeedsSomethingAndTheSetting)
{
    reminders.setSmartAlert(true, 60);
    tickAt(moment(kMonday, 9, 0));
    EXPECT_FALSE(last.smartAlert); // nothing to tell

    TAdrItem *contact = contacts.AddItem();
    contact->Birthdays[0] = { QStringLiteral("Gus"), OrgFromDate(QDate(2000, 3, 16)), {}, 0 };
    // With the setting off, today's birthday raises no alert; once it is turned back on, the next
    // tick shows one.
    reminders.setSmartAlert(false, 60);
    tickAt(moment(kMonday, 9, 1));
    EXPECT_FALSE(last.smartAlert);
    reminders.setSmartAlert(true, 60);
    tickAt(moment(kMonday, 9, 2));
    EXPECT_TRUE(last.smartAlert);
    EXPECT_EQ(last.smartAlertText, QStringLiteral("1 ") + GetText(2489) + QStringLiteral("\r\n"));
}

TEST_F(ReminderClockTest, smartAlertMinutesAreHeldToTheirRange)
{
    // The minutes are clamped to the range 10 to 999, so 5 becomes 10 and 5000 becomes 999.
    for (auto [in, held] : { std::pair { 5, 10 }, { 10, 10 }, { 60, 60 }, { 999, 999 }, { 5000, 999 } }) {
        reminders.setSmartAlert(true, in);
        EXPECT_EQ(reminders.smartAlertMinutes(), held);
    }
}

TEST(ReminderRows, sortByDateThenTime)
{
    // Rows on the same day sort with an empty time first, then by time text. A later date sorts
    // last whatever its time.
    std::vector<ReminderRow> rows(4);
    rows[0].date = QDate(2026, 3, 17);
    rows[0].text = QStringLiteral("d");
    rows[1].date = QDate(2026, 3, 16);
    rows[1].timeText = QStringLiteral("14:00");
    rows[1].text = QStringLiteral("c");
    rows[2].date = QDate(2026, 3, 16);
    rows[2].timeText = QStringLiteral("09:30");
    rows[2].text = QStringLiteral("b");
    rows[3].date = QDate(2026, 3, 16);
    rows[3].text = QStringLiteral("a");
    SortReminderRows(rows);
    QStringList texts;
    for (const ReminderRow &r : rows)
        texts << r.text;
    EXPECT_EQ(texts, (QStringList { "a", "b", "c", "d" }));
}

TEST(ReminderRows, dateTextAndTitle)
{
    const QDate today(2026, 3, 16);
    // ReminderDateText gives the first text for today, the second text for tomorrow, and the
    // locale's short date for any other day.
    EXPECT_EQ(ReminderDateText(today, today, "T", "M"), QStringLiteral("T"));
    EXPECT_EQ(ReminderDateText(today.addDays(1), today, "T", "M"), QStringLiteral("M"));
    EXPECT_EQ(ReminderDateText(today.addDays(2), today, "T", "M"), QLocale().toString(today.addDays(2), QLocale::ShortFormat));
    // The title joins a fixed program name, the given title after five spaces, and the moment in
    // parentheses as day, abbreviated month and year, then hh:mm:ss.
    EXPECT_EQ(ReminderWindowTitle(QStringLiteral("Reminder"), QDateTime(QDate(2026, 3, 6), QTime(7, 5, 9))),
        QStringLiteral("Ostravelina - Reminder     (06-Mar-2026 07:05:09)"));
}

} // namespace
} // namespace ov
