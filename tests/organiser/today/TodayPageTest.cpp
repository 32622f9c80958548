/*
 * Checks how the today page is built from the to-do list, planner and contacts for one fixed
 * moment. The fixture fills the three stores through small helpers, and page() passes them, with
 * an English (US) locale and three heading texts, to BuildTodayPage. Other tests call the list
 * builders TodayTodoItems, TodayPlannerLines and TodayBirthdayItems directly to check which
 * entries are picked and in what order. The last tests cover the template helpers alone: blanking
 * a block between two markers and filling placeholders.
 */
#include "organiser/today/TodayPage.h"

#include "core/OrgDateTime.h"
#include "organiser/calendar/PlannerSource.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/contacts/TAdrList.h"
#include "organiser/todo/TTodoList.h"

#include <gtest/gtest.h>

using namespace ov;

namespace {

// Tuesday 15 December 2026, 12:30.
const QDate kToday(2026, 12, 15);
const QDateTime kNow(kToday, QTime(12, 30));

// The upper-case BEGIN_TODO relies on markers being matched without regard to case; each block
// sits inside an HTML comment, so a blanked block leaves an empty comment behind.
const QString kTemplate = QStringLiteral(
    "<h1>{DATE}</h1>"
    "<!--<begin_planner>--><h2>{txt_planner}</h2><ul>{plannerlist}</ul><!--<end_planner>-->"
    "<!--<BEGIN_TODO>--><h2>{txt_todo}</h2><ul>{todolist}</ul><!--<end_todo>-->"
    "<!--<begin_birthday>--><h2>{txt_birthdays}</h2><ul>{birthdaylist}</ul><!--<end_birthday>-->");

class TodayPageTest : public ::testing::Test
{
protected:
    // The planner reads its entries from this source, which tests can also append to directly, as
    // the foreign-entry test does.
    TodayPageTest() { planner.SetSource(&source); }

    TTodoListItem *todo(const QString &subject, int dueDaysFromToday)
    {
        TTodoListItem *item = todos.AddItem();
        item->Subject = subject;
        // Due dates are whole days counted from today, e.g. -1 gives 14 December.
        item->DueDate = OrgFromDate(kToday.addDays(dueDaysFromToday));
        return item;
    }

    PlannerEntry *timed(const QString &subject, QDate day, QTime start)
    {
        PlannerEntry *entry = planner.AddItem();
        entry->Item->Subject = subject;
        entry->StartTime = OrgEncode(day, start);
        // Every timed entry lasts exactly one hour.
        entry->EndTime = OrgEncode(day, start.addSecs(3600));
        return entry;
    }

    PlannerEntry *allDay(const QString &subject, QDate first, QDate last)
    {
        PlannerEntry *entry = planner.AddItem();
        entry->Item->Subject = subject;
        entry->AllDay = true;
        // The entry covers first through last as whole days.
        entry->StartTime = AllDayStart(first);
        entry->EndTime = AllDayEnd(last);
        return entry;
    }

    // Fills birthday slots from 0 upward in the order given, so the list must not exceed the slots
    // Birthdays holds.
    TAdrItem *contact(std::initializer_list<std::pair<QString, QDate>> named)
    {
        TAdrItem *c = contacts.AddItem();
        int i = 0;
        for (const auto &[name, date] : named) {
            c->Birthdays[i].Name = name;
            c->Birthdays[i].Date = OrgFromDate(date);
            ++i;
        }
        return c;
    }

    QString page(const QString &pageTemplate = kTemplate) const
    {
        TodayPageInput input;
        input.pageTemplate = pageTemplate;
        input.todos = &todos;
        input.planner = &planner;
        input.contacts = &contacts;
        input.now = kNow;
        // The locale fixes the heading's date format, e.g. "Tuesday, December 15, 2026".
        input.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        input.texts
            = { QStringLiteral("To-dos"), QStringLiteral("Appointments"), QStringLiteral("Birthdays") };
        return BuildTodayPage(input);
    }

    PlannerSource source;
    TPlanner planner;
    TTodoList todos;
    TAdrList contacts;
};

TEST_F(TodayPageTest, overdueTodosAreOpenUntrashedAndDueBeforeNow)
{
    struct Case
    {
        const char *subject;
        int dueDays;
        bool done;
        bool trashed;
        bool listed;
    };
    // Only open, untrashed items due on or before today are listed.
    const Case cases[] = {
        { "yesterday", -1, false, false, true },
        { "today", 0, false, false, true }, // due today counts from midnight
        { "tomorrow", 1, false, false, false },
        { "done", -3, true, false, false },
        { "trashed", -3, false, true, false },
        { "last week", -7, false, false, true },
    };
    for (const Case &c : cases) {
        TTodoListItem *item = todo(QString::fromLatin1(c.subject), c.dueDays);
        item->Done = c.done;
        item->InTrash = c.trashed;
    }
    // DueDate stays 0, so this item has no due date and is never overdue.
    todos.AddItem()->Subject = QStringLiteral("no due date");
    // Last to first, one "<li>" each, nothing between.
    EXPECT_EQ(TodayTodoItems(todos, kNow), QStringLiteral("<li>last week<li>today<li>yesterday"));
}

TEST_F(TodayPageTest, appointmentsOrderAllDayThenBegunThenComing)
{
    timed(QStringLiteral("Dentist"), kToday, QTime(17, 0));
    timed(QStringLiteral("breakfast"), kToday, QTime(8, 0));
    timed(QStringLiteral("Tomorrow's"), kToday.addDays(1), QTime(9, 0));
    timed(QStringLiteral("Yesterday's"), kToday.addDays(-1), QTime(9, 0));
    timed(QStringLiteral("Lunch"), kToday, QTime(12, 30)); // starts right now: begun
    allDay(QStringLiteral("Holiday"), kToday.addDays(-2), kToday.addDays(2));
    allDay(QStringLiteral("Over"), kToday.addDays(-3), kToday.addDays(-1));
    allDay(QStringLiteral("Ahead"), kToday.addDays(1), kToday.addDays(3));
    PlannerEntry *generated = allDay(QStringLiteral("Generated"), kToday, kToday);
    generated->Item->Generated = true;
    PlannerEntry foreign; // no program data: another program's entry
    foreign.Text = QStringLiteral("foreign");
    foreign.StartTime = OrgEncode(kToday, QTime(9, 0));
    source.append(std::move(foreign));

    // All-day entries that cover today come first, then timed entries that have begun by 12:30
    // marked b_closed, then later ones marked c_open, each group by start time; other days, spans
    // that ended yesterday or start tomorrow, generated entries and the foreign entry are left
    // out.
    const QStringList expected {
        QStringLiteral("<li class=\"a_alldayevent\">Holiday"),
        QStringLiteral("<li class=\"b_closed\">08:00 - breakfast"),
        QStringLiteral("<li class=\"b_closed\">12:30 - Lunch"),
        QStringLiteral("<li class=\"c_open\">17:00 - Dentist"),
    };
    EXPECT_EQ(TodayPlannerLines(planner, kNow), expected);
}

TEST_F(TodayPageTest, yearlyEventsRecurOnTheirDayFromTheirFirstYear)
{
    struct Case
    {
        const char *subject;
        QDate date;
    };
    // An event is listed when its month and day match today and its first year is not after this
    // year; the 2001 date shows earlier years recur and the 2027 date shows a future first year
    // does not.
    const Case cases[] = {
        { "Anniversary", QDate(2001, 12, 15) },
        { "Starts today", kToday },
        { "Not yet", QDate(2027, 12, 15) },
        { "Other day", QDate(2001, 12, 16) },
    };
    for (const Case &c : cases) {
        TPlannerItemYearly *event = planner.AddYearly();
        event->Subject = QString::fromLatin1(c.subject);
        event->Date = OrgFromDate(c.date);
    }
    // A yearly event without a date is never listed.
    planner.AddYearly()->Subject = QStringLiteral("no date");
    EXPECT_EQ(TodayPlannerLines(planner, kNow),
        QStringList({ QStringLiteral("<li class=\"a_alldayevent\">Anniversary"),
            QStringLiteral("<li class=\"a_alldayevent\">Starts today") }));
}

TEST_F(TodayPageTest, birthdaysFromEverySlotOfEveryContact)
{
    contact({ { QStringLiteral("Anna"), QDate(1980, 12, 15) }, { QStringLiteral("Ben"), QDate(1990, 12, 14) },
        { QStringLiteral("Cleo"), QDate(2015, 12, 15) } });
    contact({ { QString(), QDate(1970, 12, 15) }, { QStringLiteral("Dora"), QDate(1999, 12, 15) } });
    contact({ { QStringLiteral("No date"), QDate() } });
    // Anna and Cleo come from the first contact's first and third slots and Dora from the second
    // contact's second slot; Ben's day is wrong, and the nameless and dateless slots are skipped.
    EXPECT_EQ(TodayBirthdayItems(contacts, kNow), QStringLiteral("<li>Anna<li>Cleo<li>Dora"));
}

TEST_F(TodayPageTest, fullPageFillsEveryPlaceholderAndKeepsFilledBlocks)
{
    todo(QStringLiteral("Pay rent"), -1);
    timed(QStringLiteral("Meeting"), kToday, QTime(15, 0));
    allDay(QStringLiteral("Fair"), kToday, kToday);
    contact({ { QStringLiteral("Anna"), QDate(1980, 12, 15) } });

    // Planner lines are joined with CR LF, while to-do and birthday items form one string each;
    // the date and all headings and lists are filled in and the block markers remain.
    EXPECT_EQ(page(),
        QStringLiteral("<h1>Tuesday, December 15, 2026</h1>"
                       "<!--<begin_planner>--><h2>Appointments</h2><ul><li class=\"a_alldayevent\">Fair\r\n"
                       "<li class=\"c_open\">15:00 - Meeting</ul><!--<end_planner>-->"
                       "<!--<BEGIN_TODO>--><h2>To-dos</h2><ul><li>Pay rent</ul><!--<end_todo>-->"
                       "<!--<begin_birthday>--><h2>Birthdays</h2><ul><li>Anna</ul><!--<end_birthday>-->"));
}

TEST_F(TodayPageTest, emptyListsBlankTheirBlocksWithSpaces)
{
    contact({ { QStringLiteral("Anna"), QDate(1980, 12, 15) } });
    const QString result = page();
    // Each empty block, from its begin marker to its end marker, is replaced by the same number of
    // spaces, so the surrounding comment signs stay and the page keeps its length; the birthday
    // block keeps its content.
    const QString planner
        = QStringLiteral("<begin_planner>--><h2>{txt_planner}</h2><ul>{plannerlist}</ul><!--<end_planner>");
    const QString todo
        = QStringLiteral("<BEGIN_TODO>--><h2>{txt_todo}</h2><ul>{todolist}</ul><!--<end_todo>");
    EXPECT_EQ(result,
        QStringLiteral("<h1>Tuesday, December 15, 2026</h1><!--") + QString(planner.size(), u' ')
            + QStringLiteral("--><!--") + QString(todo.size(), u' ')
            + QStringLiteral(
                "--><!--<begin_birthday>--><h2>Birthdays</h2><ul><li>Anna</ul><!--<end_birthday>-->"));
}

TEST_F(TodayPageTest, storeTextsShowAsTextNotMarkup)
{
    todo(QStringLiteral("<script>alert(1)</script> & {birthdaylist}"), -1);
    timed(QStringLiteral("<b>bold</b>"), kToday, QTime(18, 0));
    contact({ { QStringLiteral("<end_birthday>Tom & Jerry"), QDate(1980, 12, 15) } });
    // Store texts are HTML-escaped before they go into the page, so a subject holding
    // {birthdaylist} is not filled and one holding an end marker cannot cut its block short.
    const QString result = page();
    EXPECT_TRUE(result.contains(
        QStringLiteral("<li>&lt;script&gt;alert(1)&lt;/script&gt; &amp; {birthdaylist}</ul>")))
        << result.toStdString();
    EXPECT_TRUE(result.contains(QStringLiteral("18:00 - &lt;b&gt;bold&lt;/b&gt;")));
    EXPECT_TRUE(
        result.contains(QStringLiteral("<li>&lt;end_birthday&gt;Tom &amp; Jerry</ul><!--<end_birthday>")));
    EXPECT_FALSE(result.contains(QStringLiteral("<script>")));
}

TEST_F(TodayPageTest, emptyUntilStartupIsComplete)
{
    TodayPageInput input;
    input.pageTemplate = kTemplate;
    input.now = kNow;
    input.startupComplete = false;
    // The stores are left unset; once startup is complete the page is not empty, so the empty
    // result comes only from startupComplete being false.
    EXPECT_TRUE(BuildTodayPage(input).isEmpty());
    input.startupComplete = true;
    EXPECT_FALSE(BuildTodayPage(input).isEmpty());
}

TEST(TodayTemplate, blankBlockCases)
{
    struct Case
    {
        const char *name;
        const char *text;
        const char *expected;
    };
    // A block spans the begin marker through the first end marker after it and turns into spaces,
    // e.g. "<b>x<e>" is 7 characters, giving 7 spaces; an end before any begin is kept, and
    // unmatched markers leave the text unchanged.
    const Case cases[] = {
        { "one block", "a<b>x<e>z", "a       z" },
        { "case blind", "a<B>x<E>z", "a       z" },
        { "every block", "<b>1<e>-<b>2<e>", "       -       " },
        { "end only before begin", "<e>a<b>x<e>z", "<e>a       z" },
        { "no end after begin", "a<b>x", "a<b>x" },
        { "no begin", "a<e>x", "a<e>x" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            BlankTemplateBlock(QString::fromLatin1(c.text), QStringLiteral("<b>"), QStringLiteral("<e>")),
            QString::fromLatin1(c.expected))
            << c.name;
}

TEST(TodayTemplate, placeholdersFillInOnePassWithoutRegardToCase)
{
    const TemplateFields fields { { QStringLiteral("{a}"), QStringLiteral("{b}") },
        { QStringLiteral("{b}"), QStringLiteral("B") } };
    // Replacement text is not scanned again: {A} matches {a} case-blind and becomes {b}, which
    // then stays as it is; the unknown {c} is kept.
    EXPECT_EQ(FillPlaceholders(QStringLiteral("{A}-{b}-{a}{c}"), fields), QStringLiteral("{b}-B-{b}{c}"));
    EXPECT_EQ(FillPlaceholders(QString(), fields), QString());
}

} // namespace
