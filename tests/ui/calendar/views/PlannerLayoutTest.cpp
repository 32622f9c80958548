/*
 * Checks the pure layout helpers the planner views draw with. They map times to slots, do minute
 * arithmetic on OrgDateTime and find week and month grid starts. They work out which days an entry
 * covers, place overlapping timed entries in columns and day bars in lanes, and split bars across
 * grid rows. They also build a per-day index of a source's entries. Most tests are table driven,
 * comparing each row's inputs with its expected values, so a case is added by adding a row.
 */
#include "ui/calendar/views/PlannerLayout.h"

#include "organiser/calendar/PlannerSource.h"

#include <gtest/gtest.h>

using namespace ov;
using namespace ov::planner;

namespace {

// Builds an OrgDateTime for a date, hour and minute, with seconds and milliseconds at zero.
OrgDateTime At(int y, int m, int d, int h = 0, int min = 0)
{
    return OrgEncode(QDate(y, m, d), QTime(h, min));
}

} // namespace

TEST(PlannerLayout, slotIndexAndTimeScale)
{
    struct Case
    {
        QTime time;
        int scale;
        int slot;
    };
    // The slot is minutes since midnight divided by the scale, rounded down. 08:29:59 is 509
    // minutes and 509/30 = 16; 23:59 at scale 5 is 1439/5 = 287; 10:10 at 15 is 610/15 = 40.
    // Scales 7 and 0 fall back to 30, so 610/30 = 20.
    const Case cases[] = {
        { QTime(0, 0), 60, 0 },
        { QTime(8, 0), 30, 16 },
        { QTime(8, 29, 59), 30, 16 },
        { QTime(8, 30), 30, 17 },
        { QTime(23, 59), 5, 287 },
        { QTime(10, 10), 15, 40 },
        { QTime(10, 10), 7, 20 }, // not a slot length: 30
        { QTime(10, 10), 0, 20 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(SlotIndex(c.time, c.scale), c.slot) << c.time.toString().toStdString() << " / " << c.scale;

    // Only 5, 10, 15, 30 and 60 are kept; each tested value outside that set, zero and negatives
    // included, becomes 30.
    for (int good : { 5, 10, 15, 30, 60 })
        EXPECT_EQ(NormalizedTimeScale(good), good);
    for (int bad : { 0, -5, 20, 45, 120 })
        EXPECT_EQ(NormalizedTimeScale(bad), 30) << bad;
}

TEST(PlannerLayout, minuteArithmeticCarriesOverDays)
{
    // 1440 minutes is a whole day, so it lands on the next midnight; 570 minutes is 9 h 30.
    EXPECT_EQ(MinuteMoment(QDate(2026, 3, 11), 1440), OrgFromDate(QDate(2026, 3, 12)));
    EXPECT_EQ(MinuteMoment(QDate(2026, 3, 11), 570), At(2026, 3, 11, 9, 30));
    EXPECT_EQ(AddMinutes(At(2026, 3, 11, 23, 30), 45), At(2026, 3, 12, 0, 15));
    EXPECT_EQ(AddMinutes(At(2026, 3, 11, 0, 15), -30), At(2026, 3, 10, 23, 45));
    EXPECT_EQ(AddMinutes(At(2026, 3, 11, 9, 0), 2 * 1440), At(2026, 3, 13, 9, 0));
    // Milliseconds survive (all-day entries start at 00:00:00.001).
    const OrgDateTime allDay = OrgEncode(QDate(2026, 3, 11), QTime(0, 0, 0, 1));
    EXPECT_EQ(AddMinutes(allDay, 1440), OrgEncode(QDate(2026, 3, 12), QTime(0, 0, 0, 1)));
}

TEST(PlannerLayout, weekAndMonthGridStartFollowTheWeekStart)
{
    struct Case
    {
        QDate day;
        Qt::DayOfWeek weekStart;
        QDate weekStartDay;
        QDate gridStart;
    };
    // The grid start is the week start of the month's first day: with Saturday weeks, Sunday 1
    // March goes back one day to 28 February.
    const Case cases[] = {
        // 1 March 2026 is a Sunday, 11 March a Wednesday.
        { QDate(2026, 3, 11), Qt::Monday, QDate(2026, 3, 9), QDate(2026, 2, 23) },
        { QDate(2026, 3, 11), Qt::Sunday, QDate(2026, 3, 8), QDate(2026, 3, 1) },
        { QDate(2026, 3, 11), Qt::Saturday, QDate(2026, 3, 7), QDate(2026, 2, 28) },
        // 1 June 2026 is a Monday: a Monday grid starts on the 1st itself.
        { QDate(2026, 6, 30), Qt::Monday, QDate(2026, 6, 29), QDate(2026, 6, 1) },
        { QDate(2026, 6, 1), Qt::Sunday, QDate(2026, 5, 31), QDate(2026, 5, 31) },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WeekStartOf(c.day, c.weekStart), c.weekStartDay) << c.day.toString().toStdString();
        EXPECT_EQ(MonthGridStart(c.day, c.weekStart), c.gridStart) << c.day.toString().toStdString();
    }
}

TEST(PlannerLayout, entryDaysAndAllDayRow)
{
    struct Case
    {
        OrgDateTime start;
        OrgDateTime end;
        bool allDay;
        DaySpan days;
        bool inAllDayRow;
    };
    const QDate wed(2026, 3, 11);
    const QDate thu(2026, 3, 12);
    const QDate fri(2026, 3, 13);
    // An end exactly at midnight belongs to the day before. An entry reaches the all-day row when
    // it is AllDay or its days span more than one date, so 23:00 to 01:00 does and 23:00 to 00:00
    // does not.
    const Case cases[] = {
        { At(2026, 3, 11, 9), At(2026, 3, 11, 10), false, { wed, wed }, false },
        // Up to midnight stays on the day.
        { At(2026, 3, 11, 23), At(2026, 3, 12, 0), false, { wed, wed }, false },
        { At(2026, 3, 11, 23), At(2026, 3, 12, 1), false, { wed, thu }, true },
        { OrgEncode(wed, QTime(0, 0, 0, 1)), OrgEncode(fri, QTime(23, 59, 59, 1)), true, { wed, fri }, true },
        { OrgEncode(wed, QTime(0, 0, 0, 1)), OrgEncode(wed, QTime(23, 59, 59, 1)), true, { wed, wed }, true },
        // An end before the start is read as the start day alone.
        { At(2026, 3, 11, 9), At(2026, 3, 10, 9), false, { wed, wed }, false },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EntryDays(c.start, c.end), c.days);
        PlannerEntry e;
        e.StartTime = c.start;
        e.EndTime = c.end;
        e.AllDay = c.allDay;
        EXPECT_EQ(InAllDayRow(e), c.inAllDayRow);
    }
}

TEST(PlannerLayout, overlappingEntriesShareColumnsPerCluster)
{
    struct Case
    {
        const char *name;
        std::vector<Interval> intervals;
        std::vector<ColumnPlace> places;
    };
    // Intervals are half-open minutes, start included and end excluded, so back-to-back entries
    // share a column. Each place is {column, columns in its cluster}, and places come back in
    // input order.
    const Case cases[] = {
        { "empty", {}, {} },
        { "alone", { { 540, 600 } }, { { 0, 1 } } },
        { "overlap", { { 540, 600 }, { 570, 630 } }, { { 0, 2 }, { 1, 2 } } },
        { "back to back", { { 540, 600 }, { 600, 660 } }, { { 0, 1 }, { 0, 1 } } },
        // A chain reuses the first column once it is free; all three share two columns.
        { "chain", { { 540, 660 }, { 600, 720 }, { 660, 780 } }, { { 0, 2 }, { 1, 2 }, { 0, 2 } } },
        // Input order does not matter; a later, separate cluster is on its own.
        { "unsorted", { { 900, 960 }, { 570, 630 }, { 540, 600 } }, { { 0, 1 }, { 1, 2 }, { 0, 2 } } },
        { "three at once", { { 540, 600 }, { 540, 600 }, { 540, 600 } }, { { 0, 3 }, { 1, 3 }, { 2, 3 } } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(AssignColumns(c.intervals), c.places) << c.name;
}

TEST(PlannerLayout, barsTakeTheLowestFreeLane)
{
    // Bar spans are inclusive day indexes, and each bar gets the lowest lane where it overlaps
    // nothing. So {3,4} fits lane 0 after {0,2} ends, {0,0} fits lane 1 beside {1,3}, and {2,2}
    // collides with both {0,2} and {1,3} and takes lane 2.
    EXPECT_EQ(AssignLanes({}), std::vector<int> {});
    EXPECT_EQ(AssignLanes({ { 0, 2 }, { 1, 3 }, { 3, 4 }, { 0, 0 }, { 2, 2 } }),
        (std::vector<int> { 0, 1, 0, 1, 2 }));
    EXPECT_EQ(AssignLanes({ { 0, 6 }, { 0, 6 }, { 5, 5 } }), (std::vector<int> { 0, 1, 2 }));
}

TEST(PlannerLayout, multiDayBarsAreSplitByRows)
{
    // Month rows: the weeks from Monday 23 February 2026.
    QList<DayRow> weeks;
    // Six week rows, each Monday to Sunday, covering 23 February to 5 April.
    for (int w = 0; w < 6; ++w)
        weeks.append({ QDate(2026, 2, 23).addDays(7 * w), QDate(2026, 3, 1).addDays(7 * w), 0 });
    // Year rows: January and February 2026.
    const QList<DayRow> months { { QDate(2026, 1, 1), QDate(2026, 1, 31), 3 },
        { QDate(2026, 2, 1), QDate(2026, 2, 28), 6 } };
    struct Case
    {
        DaySpan span;
        QList<DayRow> rows;
        QList<RowPiece> pieces;
    };
    // Each piece is {row index, first day, last day}, clipped to its row. 13 to 17 March crosses a
    // Sunday, so it splits at the 15th and 16th into rows 2 and 3. A span wholly outside the rows,
    // or an empty one, gives no pieces.
    const Case cases[] = {
        { { QDate(2026, 3, 10), QDate(2026, 3, 12) }, weeks,
            { { 2, QDate(2026, 3, 10), QDate(2026, 3, 12) } } },
        { { QDate(2026, 3, 13), QDate(2026, 3, 17) }, weeks,
            { { 2, QDate(2026, 3, 13), QDate(2026, 3, 15) },
                { 3, QDate(2026, 3, 16), QDate(2026, 3, 17) } } },
        // Clipped at both ends of the grid.
        { { QDate(2026, 2, 20), QDate(2026, 2, 24) }, weeks,
            { { 0, QDate(2026, 2, 23), QDate(2026, 2, 24) } } },
        { { QDate(2026, 5, 1), QDate(2026, 5, 2) }, weeks, {} },
        { { QDate(2026, 1, 30), QDate(2026, 2, 2) }, months,
            { { 0, QDate(2026, 1, 30), QDate(2026, 1, 31) }, { 1, QDate(2026, 2, 1), QDate(2026, 2, 2) } } },
        { {}, weeks, {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitIntoRows(c.span, c.rows), c.pieces) << c.span.first.toString().toStdString();
}

TEST(PlannerLayout, dayIndexListsEachDaysEntriesInDrawingOrder)
{
    PlannerSource source;
    const auto add = [&](OrgDateTime start, OrgDateTime end, bool allDay = false) {
        PlannerEntry e;
        e.StartTime = start;
        e.EndTime = end;
        e.AllDay = allDay;
        return source.append(std::move(e));
    };
    // Entries are added out of order, and the expected lists follow start time rather than
    // insertion. On the 10th, long3 (from the 9th) comes before early at 08:00 and late at 09:00.
    // On the 9th, before (from the 1st) precedes long3.
    PlannerEntry *late = add(At(2026, 3, 10, 9), At(2026, 3, 10, 10));
    PlannerEntry *long3 = add(OrgEncode(QDate(2026, 3, 9), QTime(0, 0, 0, 1)),
        OrgEncode(QDate(2026, 3, 11), QTime(23, 59, 59, 1)), true);
    PlannerEntry *early = add(At(2026, 3, 10, 8), At(2026, 3, 10, 9));
    add(At(2026, 3, 20, 8), At(2026, 3, 20, 9)); // outside
    PlannerEntry *before = add(At(2026, 3, 1, 8), At(2026, 3, 9, 9)); // reaches into the range
    PlannerEntry *edge = add(At(2026, 3, 8, 23), At(2026, 3, 9, 0)); // ends at midnight: not on the 9th

    DayIndex index;
    index.build(&source, QDate(2026, 3, 9), QDate(2026, 3, 15));
    EXPECT_EQ(index.entriesOn(QDate(2026, 3, 10)), (QList<PlannerEntry *> { long3, early, late }));
    EXPECT_EQ(index.entriesOn(QDate(2026, 3, 9)), (QList<PlannerEntry *> { before, long3 }));
    EXPECT_TRUE(index.entriesOn(QDate(2026, 3, 12)).isEmpty());
    EXPECT_TRUE(index.entriesOn(QDate(2026, 3, 16)).isEmpty()); // outside the range
    // entries() holds the four that touch 9 to 15 March, each once even though long3 spans three
    // days; the one ending at midnight on the 9th is left out.
    EXPECT_EQ(index.entries().size(), 4);
    EXPECT_FALSE(index.entries().contains(edge));

    // A null source empties an index that was built before.
    index.build(nullptr, QDate(2026, 3, 9), QDate(2026, 3, 15));
    EXPECT_TRUE(index.entries().isEmpty());
}
