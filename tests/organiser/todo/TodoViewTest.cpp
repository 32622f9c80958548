/*
 * Tests the to-do view helpers: the list filter, the view counts and captions, completion and done
 * steps, overdue checks, quick entry, memo tooltips and type-ahead search. The fixture builds a
 * fixed four-item list through add(). shown() runs a filter over that list in insertion order and
 * returns the accepted subjects. Most tests are tables of cases run in a loop, and each failure
 * message carries the case's name or inputs.
 */
#include "organiser/todo/TodoView.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

using namespace ov;
using ov::test::FakeClock;

namespace {

// Open "Alpha" (Work, memo), done "Beta" (Work), open "Gamma" (no group),
// trashed "Delta" (Home).
class TodoViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        add(QStringLiteral("Alpha"), QStringLiteral("Work"), false, false,
            QStringLiteral("Call the Plumber"));
        add(QStringLiteral("Beta"), QStringLiteral("Work"), true, false);
        add(QStringLiteral("Gamma"), QString(), false, false);
        add(QStringLiteral("Delta"), QStringLiteral("Home"), false, true);
    }
    // Keeps Done and Completion consistent: a done item gets 100, an open one gets 0. Each group,
    // including Gamma's empty one, is passed to UpdateGroups, so the list knows Work and Home
    // before any test runs.
    TTodoListItem *add(
        const QString &subject, const QString &group, bool done, bool trash, const QString &memo = {})
    {
        TTodoListItem *item = m_list.AddItem();
        item->Subject = subject;
        item->Group = group;
        item->Done = done;
        item->Completion = done ? 100 : 0;
        item->InTrash = trash;
        item->Memo = memo;
        m_list.UpdateGroups(group);
        return item;
    }
    // Walks Items() in list order, so every expected list below is written in insertion order:
    // Alpha, Beta, Gamma, Delta.
    QStringList shown(const TodoFilter &filter) const
    {
        QStringList out;
        for (const auto &p : m_list.Items())
            if (filter.accepts(*p))
                out << p->Subject;
        return out;
    }

    // Holds the clock at 10:00 on 2026-03-14 for as long as the fixture lives.
    FakeClock m_clock { QDateTime(QDate(2026, 3, 14), QTime(10, 0)) };
    TTodoList m_list;
};

TEST_F(TodoViewTest, FilterPicksTheItemsOfViewSearchAndGroup)
{
    struct Case
    {
        const char *name;
        TodoFilter filter;
        QStringList expected;
    };
    // groupSet is what turns the group filter on, so an empty group with groupSet means "items
    // without a group", not "no group filter".
    const auto group = [](const QString &g) {
        TodoFilter f;
        f.groupSet = true;
        f.group = g;
        return f;
    };
    TodoFilter showDone;
    showDone.hideCompleted = false;
    TodoFilter completed;
    completed.view = TodoView::Completed;
    TodoFilter trash;
    trash.view = TodoView::Trash;
    trash.search = QStringLiteral("nothing");
    trash.groupSet = true; // the trash view applies neither search nor group
    TodoFilter memoSearch;
    memoSearch.search = QStringLiteral("PLUMB");
    TodoFilter groupSearch;
    groupSearch.search = QStringLiteral("work");
    groupSearch.hideCompleted = false;
    TodoFilter blankSearch;
    blankSearch.search = QStringLiteral("   ");
    // Lower-case "work" matches no group because the group filter compares exactly, while the
    // search case below finds "work" without regard to case.
    TodoFilter wrongCase = group(QStringLiteral("work"));
    const Case cases[] = {
        { "all, hide completed", TodoFilter(), { "Alpha", "Gamma" } },
        { "all, show completed", showDone, { "Alpha", "Beta", "Gamma" } },
        { "completed", completed, { "Beta" } },
        { "trash", trash, { "Delta" } },
        { "search finds the memo, case-blind", memoSearch, { "Alpha" } },
        { "search finds the group", groupSearch, { "Alpha", "Beta" } },
        { "blank search is no search", blankSearch, { "Alpha", "Gamma" } },
        { "empty group entry: items without group", group(QString()), { "Gamma" } },
        { "group filter is exact", wrongCase, {} },
        { "group filter", group(QStringLiteral("Work")), { "Alpha" } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(shown(c.filter), c.expected) << c.name;
}

// The search and the view do not change the counts. Read as all, completed and trash: hiding
// completed gives Alpha and Gamma (2), Beta (1) and Delta (1). Showing completed raises the first
// to 3. Filtering to Work leaves Alpha and Beta (2), Beta (1), and no Work item in trash (0).
TEST_F(TodoViewTest, CountsFollowGroupFilterAndHideCompletedOnly)
{
    TodoFilter f;
    f.search = QStringLiteral("zzz");
    f.view = TodoView::Completed;
    EXPECT_EQ(CountTodos(m_list, f), (TodoCounts { 2, 1, 1 }));
    f.hideCompleted = false;
    EXPECT_EQ(CountTodos(m_list, f), (TodoCounts { 3, 1, 1 }));
    f.groupSet = true;
    f.group = QStringLiteral("Work");
    EXPECT_EQ(CountTodos(m_list, f), (TodoCounts { 2, 1, 0 }));
    // The caption is the view name, two spaces, then the count in parentheses.
    EXPECT_EQ(TodoViewCaption(QStringLiteral("All"), 12), QStringLiteral("All  (12)"));
}

TEST_F(TodoViewTest, CompletionStepsSetDoneAndFinishDate)
{
    const OrgDateTime today = OrgFromDate(QDate(2026, 3, 14));
    const OrgDateTime earlier = OrgFromDate(QDate(2026, 3, 1));
    struct Case
    {
        int from;
        OrgDateTime finishedBefore;
        int to;
        int expected;
        bool done;
        OrgDateTime finish;
    };
    // Fields: starting percent, earlier finish date, requested percent, stored percent, done flag,
    // finish date. "now" is noon of today, yet the finish date is stored as today, so the time of
    // day is dropped.
    const Case cases[] = {
        { 75, 0, 100, 100, true, today }, // +25 on 75 %
        { 100, earlier, 75, 75, false, 0 }, // -25 on a done item
        { 100, earlier, 100, 100, true, earlier }, // stays finished on its day
        { 10, 0, -15, 0, false, 0 }, // held to 0
        { 90, 0, 115, 100, true, today }, // held to 100
    };
    for (const Case &c : cases) {
        TTodoListItem item;
        item.Completion = c.from;
        item.Done = c.from == 100;
        item.FinishDate = c.finishedBefore;
        SetTodoItemCompletion(item, c.to, today + 0.5);
        EXPECT_EQ(item.Completion, c.expected) << c.from << "->" << c.to;
        EXPECT_EQ(item.Done, c.done) << c.from << "->" << c.to;
        EXPECT_EQ(item.FinishDate, c.finish) << c.from << "->" << c.to;
    }
    TTodoListItem item;
    item.Completion = 50;
    // Marking done at 06:00 sets completion to 100 and the finish date to the bare day. Marking
    // open resets completion to 0 and clears the finish date.
    SetTodoItemDone(item, true, today + 0.25);
    EXPECT_TRUE(item.Done);
    EXPECT_EQ(item.Completion, 100);
    EXPECT_EQ(item.FinishDate, today);
    SetTodoItemDone(item, false, today);
    EXPECT_EQ(item.Completion, 0);
    EXPECT_EQ(item.FinishDate, 0);
}

TEST_F(TodoViewTest, OverdueIsOpenAndDueTodayOrEarlier)
{
    const OrgDateTime today = OrgToday();
    struct Case
    {
        OrgDateTime due;
        bool done;
        bool overdue;
    };
    // Now is late in today, and a due date of today still counts as overdue. A due date of 0 means
    // no due date and is never overdue, and a done item is never overdue.
    const Case cases[] = {
        { today, false, true },
        { today - 3, false, true },
        { today + 1, false, false },
        { 0, false, false },
        { today - 1, true, false },
    };
    for (const Case &c : cases) {
        TTodoListItem item;
        item.DueDate = c.due;
        item.Done = c.done;
        EXPECT_EQ(IsTodoOverdue(item, today + 0.9), c.overdue) << c.due << " done " << c.done;
    }
}

TEST_F(TodoViewTest, QuickInputTrimsAndTakesTheKnownGroupForm)
{
    // Gives the two Work items a colour, so the new item can be checked for taking that colour
    // from its group.
    m_list.Item(0)->GroupColor = RgbColor(10, 20, 30);
    m_list.Item(1)->GroupColor = RgbColor(10, 20, 30);
    const int before = m_list.Count();
    // A subject of only blanks adds nothing and returns nullptr.
    EXPECT_EQ(AddQuickTodo(m_list, QStringLiteral("   "), QStringLiteral("Work"), 0), nullptr);
    EXPECT_EQ(m_list.Count(), before);

    // The subject is trimmed, and " work " is trimmed and matched to the existing "Work", whose
    // spelling and colour the new item takes.
    TTodoListItem *item = AddQuickTodo(m_list, QStringLiteral("  Buy milk  "), QStringLiteral(" work "), 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Subject, QStringLiteral("Buy milk"));
    EXPECT_EQ(item->Group, QStringLiteral("Work"));
    EXPECT_EQ(item->Priority, 0);
    EXPECT_EQ(item->GroupColor, RgbColor(10, 20, 30));
    EXPECT_EQ(m_list.Count(), before + 1);

    // An unknown group is trimmed and added to the list's groups. A priority of 9 is stored as
    // PriorityHigh.
    TTodoListItem *fresh = AddQuickTodo(m_list, QStringLiteral("Read"), QStringLiteral(" Books "), 9);
    EXPECT_EQ(fresh->Group, QStringLiteral("Books"));
    EXPECT_EQ(fresh->Priority, PriorityHigh); // out of range
    EXPECT_TRUE(m_list.Groups().contains(QStringLiteral("Books")));
}

TEST_F(TodoViewTest, MemoTooltipIsCutAfterAThousandCharacters)
{
    // Exactly 1000 characters pass unchanged. At 1001, the text is cut to 1000 and gets a CR LF
    // and seven dots.
    EXPECT_EQ(TodoMemoTooltip(QString(1000, QLatin1Char('a'))), QString(1000, QLatin1Char('a')));
    EXPECT_EQ(TodoMemoTooltip(QString(1001, QLatin1Char('a'))),
        QString(1000, QLatin1Char('a')) + QStringLiteral("\r\n......."));
}

TEST(TodoTypeAheadTest, ExtendsWithinHalfASecondAndWrapsAround)
{
    const QStringList subjects = { "apple", "Banana", "blueberry", "cherry", "Bread" };
    const auto subject = [&](int row) { return subjects.at(row); };
    const QDateTime t0(QDate(2026, 1, 1), QTime(12, 0));
    // type() takes the character, the time, the focused row, the row count and a subject getter.
    // It returns the row to select, or -1.
    TodoTypeAhead search;
    // A new text starts after the focused row.
    EXPECT_EQ(search.type(QLatin1Char('b'), t0, 1, 5, subject), 2);
    // Typed quickly: "bl" from the focused row itself.
    EXPECT_EQ(search.type(QLatin1Char('L'), t0.addMSecs(300), 2, 5, subject), 2);
    // The text keeps the case as typed, but "bL" still matches "blueberry", so matching ignores
    // case.
    EXPECT_EQ(search.text(), QStringLiteral("bL"));
    // Late: a new text "b" after row 2 finds "Bread", then wraps to "Banana".
    EXPECT_EQ(search.type(QLatin1Char('b'), t0.addMSecs(900), 2, 5, subject), 4);
    // Again 600 ms late: a new "b" searches after row 4, wraps past the end and reaches Banana at
    // row 1.
    EXPECT_EQ(search.type(QLatin1Char('b'), t0.addMSecs(1500), 4, 5, subject), 1);
    // No match: -1 (the selection stays).
    EXPECT_EQ(search.type(QLatin1Char('z'), t0.addMSecs(3000), 0, 5, subject), -1);
    // With no rows there is nothing to match, so the result is -1.
    EXPECT_EQ(search.type(QLatin1Char('a'), t0.addMSecs(5000), -1, 0, subject), -1);
}

} // namespace
