#pragma once

#include "core/OrgDateTime.h"

#include <QDate>
#include <QList>
#include <QTime>
#include <vector>

namespace ov {

class PlannerSource;
struct PlannerEntry;

// The rules the drawn views lay out by, kept free of painting so they can be
// checked on their own.
namespace planner {

// 5, 10, 15, 30 or 60; anything else is 30.
int NormalizedTimeScale(int minutes);
// The slot (of `scale` minutes) that holds the time of day.
int SlotIndex(QTime time, int scale);
// The moment `minuteOfDay` minutes after midnight of the day; 1440 is
// midnight of the next day.
OrgDateTime MinuteMoment(QDate day, int minuteOfDay);
// The value moved by whole minutes in wall-clock time (days carry over).
OrgDateTime AddMinutes(OrgDateTime value, qint64 minutes);
// Minutes since midnight of the value's own day, with fractions of a minute.
double MinuteOfDay(OrgDateTime value);

// The first day of the week that holds the day.
QDate WeekStartOf(QDate day, Qt::DayOfWeek weekStart);
// The first cell of the 6×7 month grid: the week start on or before the
// first of the day's month.
QDate MonthGridStart(QDate dayOfMonth, Qt::DayOfWeek weekStart);
bool IsWeekend(QDate day);

// The days an entry covers, both included. An end at exactly midnight
// belongs to the day before (a slot selection up to 24:00 stays on its day).
struct DaySpan
{
    QDate first;
    QDate last;
    bool operator==(const DaySpan &) const = default;
    int days() const { return static_cast<int>(first.daysTo(last)) + 1; }
};
DaySpan EntryDays(OrgDateTime start, OrgDateTime end);
// Whether the day and week views draw the entry in the all-day row: all-day
// entries and those running over more than one day.
bool InAllDayRow(const PlannerEntry &entry);

// Side-by-side columns for overlapping timed entries. Intervals that overlap,
// directly or through others, form one cluster sharing a column count; each
// interval takes the leftmost column free at its start. Results are in input
// order.
struct Interval
{
    double start = 0;
    double end = 0;
};
struct ColumnPlace
{
    int column = 0;
    int columns = 1;
    bool operator==(const ColumnPlace &) const = default;
};
std::vector<ColumnPlace> AssignColumns(const std::vector<Interval> &intervals);

// Lanes for bars over columns (first..last, both included): each bar, in
// input order, takes the lowest lane free over all its columns.
struct BarColumns
{
    int first = 0;
    int last = 0;
};
std::vector<int> AssignLanes(const std::vector<BarColumns> &bars);

// A row of consecutive days drawn side by side (a week in the month view, a
// month in the year view), starting at a column of the row.
struct DayRow
{
    QDate first;
    QDate last;
    int firstColumn = 0;
};
// The pieces of a day span, one per row it crosses, clipped to the row.
struct RowPiece
{
    int row = 0;
    QDate first;
    QDate last;
    bool operator==(const RowPiece &) const = default;
};
QList<RowPiece> SplitIntoRows(const DaySpan &span, const QList<DayRow> &rows);

// The entries of a range of days, by day, taken from the list in one pass.
// Each day's entries come in drawing order: longer spans first, then by start
// time, then by list order.
class DayIndex
{
public:
    void build(const PlannerSource *source, QDate first, QDate last);
    QDate first() const { return m_first; }
    QDate last() const { return m_last; }
    // Empty for a day outside the range.
    const QList<PlannerEntry *> &entriesOn(QDate day) const;
    // Every entry touching the range once, in drawing order.
    const QList<PlannerEntry *> &entries() const { return m_all; }

private:
    QDate m_first;
    QDate m_last;
    std::vector<QList<PlannerEntry *>> m_days;
    QList<PlannerEntry *> m_all;
};

} // namespace planner
} // namespace ov
