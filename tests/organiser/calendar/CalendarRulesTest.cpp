/*
 * Checks the calendar rules that sit between the planner store and the views. GenerateOccurrences
 * turns yearly events, open to-dos and contact birthdays into generated all-day entries for a date
 * range. PlannerOverview sorts one day's items into Today, Ongoing and Tomorrow groups. The table
 * and busy-day helpers serve the list and month views, and the caption and stepping functions
 * drive navigation. The Stores fixture joins a TPlanner to its own PlannerSource, to-do list and
 * address book, so each test fills in only the fields it checks. It then reads results back from
 * the source as "text@date" strings, which makes order and duplicates visible.
 */
#include "organiser/calendar/CalendarRules.h"

#include "organiser/calendar/PlannerSource.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/contacts/TAdrList.h"
#include "organiser/todo/TTodoList.h"

#include <gtest/gtest.h>

using namespace ov;

namespace {

// Builds an OrgDateTime from a calendar date and a wall-clock time through OrgEncode; hour and
// minute default to 0, so at(y, m, d) is the first moment of that day.
OrgDateTime at(int y, int m, int d, int h = 0, int mi = 0)
{
    return OrgEncode(QDate(y, m, d), QTime(h, mi));
}

// These words become the text prefixes of generated entries: the tests expect "To-do: open" from
// the first and "Birthday: <name>" from the second.
const OccurrenceWords kWords { QStringLiteral("To-do"), QStringLiteral("Birthday") };
// Group headers are these words plus the row count in brackets, e.g. "Today (5)"; the empty-day
// test shows that a group with no rows gets no "(0)".
const OverviewWords kOverviewWords { kWords, QStringLiteral("Today"), QStringLiteral("Ongoing"),
    QStringLiteral("Tomorrow") };

// A planner on its own item list, with a to-do list and an address book.
struct Stores
{
    // Declared before the planner, so the source is built first and destroyed last, after the
    // planner has let go of it.
    PlannerSource source;
    TPlanner planner;
    TTodoList todos;
    TAdrList contacts;
    // Attaching the source is required: a TPlanner with no source returns nullptr from AddItem, as
    // the detached case in TPlannerTest shows.
    Stores() { planner.SetSource(&source); }

    // Sets Text to the bare subject, which matches MakeDisplayText for an empty memo; a non-empty
    // repeatId makes the entry part of a series, which the table shows with kSeriesIcon.
    PlannerEntry *appointment(const QString &subject, OrgDateTime start, OrgDateTime end, bool allDay = false,
        const QString &repeatId = {})
    {
        PlannerEntry *e = planner.AddItem();
        e->Item->Subject = subject;
        e->Text = subject;
        e->StartTime = start;
        e->EndTime = end;
        e->AllDay = allDay;
        e->Item->RepeatID = repeatId;
        return e;
    }
    // Done is derived from completion == 100 so the two flags agree; partly done items such as 50
    // stay open and still produce occurrences.
    TTodoListItem *todo(const QString &subject, OrgDateTime due, int completion = 0, bool trash = false)
    {
        TTodoListItem *t = todos.AddItem();
        t->Subject = subject;
        t->DueDate = due;
        t->Completion = completion;
        t->Done = completion == 100;
        t->InTrash = trash;
        return t;
    }
    // slot chooses which entry of the contact's Birthdays array gets the date; a date of 0 counts
    // as no birthday and produces nothing.
    void birthday(const QString &name, OrgDateTime date, int slot = 0)
    {
        TAdrItem *c = contacts.AddItem();
        c->Name = name;
        c->Birthdays[size_t(slot)].Name = name;
        c->Birthdays[size_t(slot)].Date = date;
    }
    // Generated entries as "text@yyyy-MM-dd", in list order.
    QStringList generated() const
    {
        QStringList out;
        // Walks the whole source in list order and skips entries without program data (Item null)
        // and saved appointments, so only generated occurrences are listed.
        for (int i = 0; i < source.count(); ++i) {
            const PlannerEntry *e = source.at(i);
            if (e->Item && e->Item->Generated)
                out << e->Text + u'@' + OrgToDate(e->StartTime).toString(Qt::ISODate);
        }
        return out;
    }
    // Tests call this several times with overlapping ranges to show that an occurrence already in
    // the list is not added a second time.
    void generate(QDate first, QDate last) { GenerateOccurrences(planner, &todos, &contacts, first, last, kWords); }
};

TEST(GenerateOccurrences, yearlyEventOn29FebruaryOnlyInLeapYears)
{
    // Each case is a span of whole years and the occurrences expected for an event dated 29
    // February.
    struct Case
    {
        int firstYear, lastYear;
        QStringList expected;
    };
    // Only years that have a 29 February produce the occurrence; common years get nothing and no
    // substitute day, e.g. 2027..2029 yields 2028 alone.
    const Case cases[] = {
        { 2027, 2027, {} },
        { 2028, 2028, { QStringLiteral("Leap day@2028-02-29") } },
        { 2027, 2029, { QStringLiteral("Leap day@2028-02-29") } },
        { 2024, 2028, { QStringLiteral("Leap day@2024-02-29"), QStringLiteral("Leap day@2028-02-29") } },
    };
    for (const Case &c : cases) {
        Stores s;
        TPlannerItemYearly *event = s.planner.AddYearly();
        event->Subject = QStringLiteral("Leap day");
        event->Date = at(2000, 2, 29);
        event->Color = RgbColor(1, 2, 3);
        s.generate(QDate(c.firstYear, 1, 1), QDate(c.lastYear, 12, 31));
        EXPECT_EQ(s.generated(), c.expected) << c.firstYear << ".." << c.lastYear;
        // The guard exists because the first case generates nothing; when an occurrence exists it
        // must copy the event's colour and be all-day.
        if (s.source.count() > 0) {
            const PlannerEntry *e = s.source.at(0);
            EXPECT_EQ(e->Color, RgbColor(1, 2, 3));
            EXPECT_TRUE(e->AllDay);
        }
    }
}

TEST(GenerateOccurrences, onlyDaysInsideTheRangeAndNeverTwice)
{
    Stores s;
    TPlannerItemYearly *event = s.planner.AddYearly();
    event->Subject = QStringLiteral("Anniversary");
    event->Date = at(1990, 6, 15);
    // The range starts one day after this year's anniversary, so nothing inside it matches.
    s.generate(QDate(2026, 6, 16), QDate(2026, 12, 31));
    EXPECT_TRUE(s.generated().isEmpty()) << "the day before the range is outside it";
    s.generate(QDate(2026, 6, 15), QDate(2026, 6, 15));
    // The single-day run has already added the day; this wider range covers it again and must
    // leave exactly one copy.
    s.generate(QDate(2026, 6, 1), QDate(2026, 6, 30));
    EXPECT_EQ(s.generated(), QStringList { QStringLiteral("Anniversary@2026-06-15") });
}

TEST(GenerateOccurrences, todosOnlyWhenOpenAndDueInTheRange)
{
    Stores s;
    // Of the six to-dos, only "open" and "half" produce occurrences; the finished, trashed,
    // undated (due 0) and May items are skipped, each for its own reason.
    s.todo(QStringLiteral("open"), at(2026, 3, 14));
    s.todo(QStringLiteral("half"), at(2026, 3, 15), 50);
    s.todo(QStringLiteral("finished"), at(2026, 3, 14), 100);
    s.todo(QStringLiteral("trashed"), at(2026, 3, 14), 0, true);
    s.todo(QStringLiteral("no due date"), 0);
    s.todo(QStringLiteral("later"), at(2026, 5, 1));
    s.generate(QDate(2026, 3, 1), QDate(2026, 3, 31));
    EXPECT_EQ(s.generated(),
        (QStringList { QStringLiteral("To-do: open@2026-03-14"), QStringLiteral("To-do: half@2026-03-15") }));
    // Generated to-dos take the fixed kTodoOccurrenceColor rather than any per-item colour.
    EXPECT_EQ(s.source.at(0)->Color, kTodoOccurrenceColor);
}

TEST(GenerateOccurrences, birthdayTextHasTheEnglishDateOnASecondLine)
{
    Stores s;
    s.birthday(QStringLiteral("Anna"), at(1984, 3, 5));
    // A birthday in slot 4 on 29 February appears only in 2028, the one leap year in the range
    // 2026..2028.
    s.birthday(QStringLiteral("Bob"), at(1992, 2, 29), 4);
    s.birthday(QStringLiteral("Nobody"), 0); // a name without a date is no birthday
    // A contact with a date but no name produces no occurrence, because the expected list leaves
    // it out.
    TAdrItem *unnamed = s.contacts.AddItem();
    unnamed->Birthdays[1].Date = at(1970, 3, 6);
    s.generate(QDate(2026, 1, 1), QDate(2028, 12, 31));
    // The text is the prefix word, ": ", the name, CRLF, then the birth date as dd-MMM-yyyy with
    // an English month even in a German locale; the birth date is shown, not the occurrence date.
    EXPECT_EQ(s.generated(),
        (QStringList { QStringLiteral("Birthday: Anna\r\n05-Mar-1984@2026-03-05"),
            QStringLiteral("Birthday: Anna\r\n05-Mar-1984@2027-03-05"),
            QStringLiteral("Birthday: Anna\r\n05-Mar-1984@2028-03-05"),
            QStringLiteral("Birthday: Bob\r\n29-Feb-1992@2028-02-29") }));
    EXPECT_EQ(s.source.at(0)->Color, kBirthdayOccurrenceColor);
}

// Today is 14 March 2026. Within Today, rows run as to-dos, birthdays, all-day, then timed entries
// by start time, so Gym at 08:05 comes before Dentist although it was added later. Rows from
// to-dos, birthdays and yearly events carry a null entry.
TEST(PlannerOverview, groupsRowsCountsAndColours)
{
    Stores s;
    const QDate today(2026, 3, 14);
    s.todo(QStringLiteral("Pay rent"), at(2026, 3, 14));
    s.todo(QStringLiteral("Done already"), at(2026, 3, 14), 100);
    s.todo(QStringLiteral("Call Eva"), at(2026, 3, 15));
    s.birthday(QStringLiteral("Anna"), at(1984, 3, 14));
    TPlannerItemYearly *event = s.planner.AddYearly();
    event->Subject = QStringLiteral("Wedding day");
    event->Date = at(2026, 3, 15);
    PlannerEntry *late = s.appointment(QStringLiteral("Dentist"), at(2026, 3, 14, 15, 30), at(2026, 3, 14, 16));
    PlannerEntry *early = s.appointment(QStringLiteral("Gym"), at(2026, 3, 14, 8, 5), at(2026, 3, 14, 9));
    PlannerEntry *allDay
        = s.appointment(QStringLiteral("Holiday"), AllDayStart(today), AllDayEnd(today.addDays(2)), true);
    // A timed entry that started before today and ends after it goes to Ongoing, with its span in
    // the locale's short date format.
    PlannerEntry *trip = s.appointment(QStringLiteral("Trip"), at(2026, 3, 10, 9), at(2026, 3, 16, 18));
    // This entry ends exactly at the first moment of today, so it does not overlap today and
    // appears in no group.
    s.appointment(QStringLiteral("Ended at midnight"), at(2026, 3, 12, 9), at(2026, 3, 14, 0, 0));
    s.appointment(QStringLiteral("Yesterday"), at(2026, 3, 13, 9), at(2026, 3, 13, 10));
    // A generated occurrence on today is not listed: Today still counts 5. The to-do rows come
    // from the to-do store itself.
    s.planner.AddGeneratedOccurrence(QStringLiteral("generated"), kTodoOccurrenceColor, today, today);

    const QList<OverviewGroup> groups
        = PlannerOverview(s.planner, &s.todos, &s.contacts, today, kOverviewWords, QLocale(QLocale::German));
    ASSERT_EQ(groups.size(), 3);

    EXPECT_EQ(groups[0].kind, OverviewGroupKind::Today);
    EXPECT_EQ(groups[0].header, QStringLiteral("Today (5)"));
    const QList<OverviewRow> todayRows = {
        { QStringLiteral("To-do: Pay rent"), kOverviewTodoColor, OverviewKind::Todo, nullptr },
        { QStringLiteral("Birthday: Anna"), kOverviewBirthdayColor, OverviewKind::Birthday, nullptr },
        { QStringLiteral("Holiday"), kOverviewAllDayColor, OverviewKind::AllDayAppointment, allDay },
        { QStringLiteral("08:05 Gym"), kOverviewTimedColor, OverviewKind::TimedAppointment, early },
        { QStringLiteral("15:30 Dentist"), kOverviewTimedColor, OverviewKind::TimedAppointment, late },
    };
    EXPECT_EQ(groups[0].rows, todayRows);

    EXPECT_EQ(groups[1].kind, OverviewGroupKind::Running);
    EXPECT_EQ(groups[1].header, QStringLiteral("Ongoing (1)"));
    ASSERT_EQ(groups[1].rows.size(), 1);
    EXPECT_EQ(groups[1].rows[0].entry, trip);
    EXPECT_EQ(groups[1].rows[0].text, QStringLiteral("Trip (10.03.26-16.03.26)"));

    EXPECT_EQ(groups[2].kind, OverviewGroupKind::Tomorrow);
    EXPECT_EQ(groups[2].header, QStringLiteral("Tomorrow (2)"));
    ASSERT_EQ(groups[2].rows.size(), 2);
    EXPECT_EQ(groups[2].rows[0].text, QStringLiteral("To-do: Call Eva"));
    EXPECT_EQ(groups[2].rows[1], (OverviewRow { QStringLiteral("Wedding day"), kOverviewYearlyColor,
                                     OverviewKind::Yearly, nullptr }));
}

// With null to-do and address stores and no entries, only the Today group is kept and its header
// has no count; the empty Ongoing and Tomorrow groups are dropped.
TEST(PlannerOverview, emptyDayKeepsOnlyTodayWithoutCount)
{
    Stores s;
    const QList<OverviewGroup> groups
        = PlannerOverview(s.planner, nullptr, nullptr, QDate(2026, 3, 14), kOverviewWords);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].header, QStringLiteral("Today"));
    EXPECT_TRUE(groups[0].rows.isEmpty());
}

TEST(PlannerTable, filterSkipsGeneratedAndSearchesTheDisplayTextCaseBlind)
{
    Stores s;
    PlannerEntry *meeting = s.appointment(QStringLiteral("Team Meeting"), at(2026, 3, 14, 9), at(2026, 3, 14, 10));
    // Text becomes subject, CRLF, memo, so a search for "room ü7" can only match through the memo
    // line, case-blind even for non-ASCII letters.
    meeting->Text = MakeDisplayText(meeting->Item->Subject, QStringLiteral("Room Ü7"));
    PlannerEntry *series
        = s.appointment(QStringLiteral("Yoga"), AllDayStart(QDate(2026, 3, 15)), AllDayEnd(QDate(2026, 3, 15)), true,
            QStringLiteral("R1"));
    // This generated text contains "meeting" yet never appears in the table, whatever the search.
    s.planner.AddGeneratedOccurrence(QStringLiteral("To-do: meeting"), kTodoOccurrenceColor, QDate(2026, 3, 14),
        QDate(2026, 3, 14));

    struct Case
    {
        QString search;
        QList<PlannerEntry *> expected;
    };
    // An empty or whitespace-only search lists every non-generated entry in list order.
    const Case cases[] = {
        { QString(), { meeting, series } },
        { QStringLiteral("   "), { meeting, series } },
        { QStringLiteral("MEETING"), { meeting } },
        { QStringLiteral("room ü7"), { meeting } },
        { QStringLiteral("yo"), { series } },
        { QStringLiteral("nothing"), {} },
    };
    for (const Case &c : cases) {
        QList<PlannerEntry *> got;
        for (const PlannerTableRow &row : PlannerTableRows(s.planner, c.search))
            got << row.entry;
        EXPECT_EQ(got, c.expected) << c.search.toStdString();
    }

    // PlannerTableRowOf takes the subject from Item->Subject rather than the display text, and
    // times from start and end. Timed entries without a repeat id get kAppointmentIcon; all-day
    // entries get invalid times and their first and last day as dates.
    const PlannerTableRow timed = PlannerTableRowOf(*meeting);
    EXPECT_EQ(timed.icon, kAppointmentIcon);
    EXPECT_EQ(timed.subject, QStringLiteral("Team Meeting"));
    EXPECT_EQ(timed.startTime, QTime(9, 0));
    EXPECT_EQ(timed.endTime, QTime(10, 0));
    const PlannerTableRow allDay = PlannerTableRowOf(*series);
    EXPECT_EQ(allDay.icon, kSeriesIcon);
    EXPECT_EQ(allDay.startDate, QDate(2026, 3, 15));
    EXPECT_EQ(allDay.endDate, QDate(2026, 3, 15));
    EXPECT_FALSE(allDay.startTime.isValid()) << "all-day entries show no times";
}

// BusyDays marks every day an entry covers, clipped to the asked days. The trip of 27 Feb–2 Mar
// adds only 1 and 2 March, and the 22:00–01:00 entry adds only 31 March.
TEST(PlannerTable, busyDaysCoverEveryDayOfEachEntryInsideTheAskedDays)
{
    Stores s;
    s.appointment(QStringLiteral("Trip"), at(2026, 2, 27, 9), at(2026, 3, 2, 18));
    s.appointment(QStringLiteral("Late"), at(2026, 3, 31, 22), at(2026, 4, 1, 1));
    // Unlike the table, BusyDays counts generated occurrences, so 10 March is busy.
    s.planner.AddGeneratedOccurrence(QStringLiteral("gen"), kTodoOccurrenceColor, QDate(2026, 3, 10),
        QDate(2026, 3, 10));
    const QSet<QDate> busy = BusyDays(s.source, QDate(2026, 3, 1), QDate(2026, 3, 31));
    EXPECT_EQ(busy, (QSet<QDate> { QDate(2026, 3, 1), QDate(2026, 3, 2), QDate(2026, 3, 10), QDate(2026, 3, 31) }));
    // Reversed bounds are not swapped: the result is empty.
    EXPECT_TRUE(BusyDays(s.source, QDate(2026, 3, 31), QDate(2026, 3, 1)).isEmpty());
}

TEST(PlannerCaption, eachViewInTheLocale)
{
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case
    {
        PlannerPage page;
        QDate date;
        Qt::DayOfWeek weekStart;
        QLocale locale;
        QString expected;
    };
    // A week caption is first and last day in short format, then the ISO week of the week's fourth
    // day, using the week word passed in; Table has no caption.
    const Case cases[] = {
        { PlannerPage::Day, QDate(2026, 3, 14), Qt::Monday, german, QStringLiteral("Samstag, 14. März 2026") },
        { PlannerPage::Month, QDate(2026, 3, 14), Qt::Monday, english, QStringLiteral("March 2026") },
        { PlannerPage::Month, QDate(2026, 3, 14), Qt::Monday, german, QStringLiteral("März 2026") },
        { PlannerPage::Year, QDate(2026, 3, 14), Qt::Monday, german, QStringLiteral("2026") },
        { PlannerPage::Table, QDate(2026, 3, 14), Qt::Monday, german, QString() },
        // Monday 9 March .. Sunday 15 March; Thursday 12 March is in ISO week 11.
        { PlannerPage::Week, QDate(2026, 3, 14), Qt::Monday, german,
            QStringLiteral("09.03.26  -  15.03.26   (Woche 11)") },
        // Sunday 8 March .. Saturday 14 March; Wednesday 11 March: week 11.
        { PlannerPage::Week, QDate(2026, 3, 14), Qt::Sunday, german,
            QStringLiteral("08.03.26  -  14.03.26   (Woche 11)") },
        // Across the new year: Monday 28 December 2026; Thursday 31 December is in week 53.
        { PlannerPage::Week, QDate(2027, 1, 2), Qt::Monday, german,
            QStringLiteral("28.12.26  -  03.01.27   (Woche 53)") },
        // Sunday 27 December 2026 + 3 days = Wednesday 30 December: week 53 too.
        { PlannerPage::Week, QDate(2027, 1, 2), Qt::Sunday, german,
            QStringLiteral("27.12.26  -  02.01.27   (Woche 53)") },
        // Sunday 3 January 2027 + 3 = Wednesday 6 January: week 1.
        { PlannerPage::Week, QDate(2027, 1, 3), Qt::Sunday, german,
            QStringLiteral("03.01.27  -  09.01.27   (Woche 1)") },
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlannerCaption(c.page, c.date, c.weekStart, QStringLiteral("Woche"), c.locale), c.expected)
            << int(c.page) << " " << c.date.toString(Qt::ISODate).toStdString();
}

TEST(PlannerNavigation, stepsAndWeekStartAndTimeScale)
{
    struct Step
    {
        PlannerPage page;
        QDate from;
        int direction;
        QDate expected;
    };
    // Day and Week move by 1 and 7 days across month and year ends. Month and Year keep the day
    // but clamp it to the target month's length, e.g. 31 January + 1 month is 28 February. Table
    // does not move.
    const Step steps[] = {
        { PlannerPage::Day, QDate(2026, 3, 1), -1, QDate(2026, 2, 28) },
        { PlannerPage::Day, QDate(2026, 12, 31), 1, QDate(2027, 1, 1) },
        { PlannerPage::Week, QDate(2026, 3, 14), 1, QDate(2026, 3, 21) },
        { PlannerPage::Week, QDate(2026, 3, 14), -1, QDate(2026, 3, 7) },
        { PlannerPage::Month, QDate(2026, 1, 31), 1, QDate(2026, 2, 28) },
        { PlannerPage::Month, QDate(2026, 3, 31), -1, QDate(2026, 2, 28) },
        { PlannerPage::Year, QDate(2028, 2, 29), 1, QDate(2029, 2, 28) },
        { PlannerPage::Year, QDate(2026, 3, 14), -1, QDate(2025, 3, 14) },
        { PlannerPage::Table, QDate(2026, 3, 14), 1, QDate(2026, 3, 14) },
    };
    for (const Step &s : steps)
        EXPECT_EQ(PlannerStep(s.page, s.from, s.direction), s.expected)
            << int(s.page) << " " << s.from.toString(Qt::ISODate).toStdString();

    // WeekFirstDay returns the latest day on or before the date that falls on weekStart: Sunday
    // the 15th belongs to the week starting Monday the 9th, but with a Sunday start it begins its
    // own week.
    EXPECT_EQ(WeekFirstDay(QDate(2026, 3, 14), Qt::Monday), QDate(2026, 3, 9));
    EXPECT_EQ(WeekFirstDay(QDate(2026, 3, 9), Qt::Monday), QDate(2026, 3, 9));
    EXPECT_EQ(WeekFirstDay(QDate(2026, 3, 15), Qt::Monday), QDate(2026, 3, 9));
    EXPECT_EQ(WeekFirstDay(QDate(2026, 3, 14), Qt::Sunday), QDate(2026, 3, 8));
    EXPECT_EQ(WeekFirstDay(QDate(2026, 3, 15), Qt::Sunday), QDate(2026, 3, 15));

    // Only 5, 10, 15, 30 and 60 pass through unchanged; every other value, including 0, negatives,
    // 20 and 120, becomes 30.
    for (const auto &[in, out] : { std::pair { 5, 5 }, { 10, 10 }, { 15, 15 }, { 30, 30 }, { 60, 60 }, { 0, 30 },
             { 20, 30 }, { -5, 30 }, { 120, 30 } })
        EXPECT_EQ(SanitizeTimeScale(in), out) << in;

    // Out-of-range page indices such as 5 and -1 fall back to the Week page.
    EXPECT_EQ(PlannerPageFromIndex(0), PlannerPage::Day);
    EXPECT_EQ(PlannerPageFromIndex(4), PlannerPage::Table);
    EXPECT_EQ(PlannerPageFromIndex(5), PlannerPage::Week);
    EXPECT_EQ(PlannerPageFromIndex(-1), PlannerPage::Week);
}

} // namespace
