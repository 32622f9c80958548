/*
 * Supplies the calendar arithmetic the planner views share: converting between times, minutes and
 * days, week and month grid starts, and the days an entry covers. It also packs overlapping items
 * into side-by-side columns or stacked lanes, and splits day spans into rows. DayIndex gathers,
 * for a shown day range, the entries that touch it as one sorted list and as one list per day,
 * which views then read with entriesOn.
 */
#include "ui/calendar/views/PlannerLayout.h"

#include "organiser/calendar/CalendarRules.h"
#include "organiser/calendar/PlannerSource.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ov::planner {
namespace {

constexpr qint64 kMsPerDay = 86400000;

} // namespace

int NormalizedTimeScale(int minutes)
{
    return SanitizeTimeScale(minutes);
}

int SlotIndex(QTime time, int scale)
{
    if (!time.isValid())
        return 0;
    // Whole minutes since midnight divided by the normalized scale; an invalid time gives slot 0.
    // Example: 09:45 at scale 30 gives 585 / 30 = 19.
    return (time.msecsSinceStartOfDay() / 60000) / NormalizedTimeScale(scale);
}

OrgDateTime MinuteMoment(QDate day, int minuteOfDay)
{
    // Floor division, so negative minutes roll back into earlier days. Example: −30 gives days −1
    // and rest 1410, which is 23:30 the day before.
    const int days = minuteOfDay >= 0 ? minuteOfDay / 1440 : -((-minuteOfDay + 1439) / 1440);
    const int rest = minuteOfDay - days * 1440;
    return OrgEncode(day.addDays(days), QTime::fromMSecsSinceStartOfDay(rest * 60000));
}

OrgDateTime AddMinutes(OrgDateTime value, qint64 minutes)
{
    const QDate day = OrgToDate(value);
    const QTime time = OrgToTime(value);
    // Invalid inputs come back unchanged.
    if (!day.isValid() || !time.isValid())
        return value;
    const qint64 ms = time.msecsSinceStartOfDay() + minutes * 60000;
    // The same floor division in milliseconds. Example: 23:00 plus 120 minutes gives 90,000,000
    // ms, which is 1 day and 01:00.
    const qint64 days = ms >= 0 ? ms / kMsPerDay : -((-ms + kMsPerDay - 1) / kMsPerDay);
    return OrgEncode(
        day.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms - days * kMsPerDay)));
}

double MinuteOfDay(OrgDateTime value)
{
    const QTime time = OrgToTime(value);
    return time.isValid() ? time.msecsSinceStartOfDay() / 60000.0 : 0.0;
}

QDate WeekStartOf(QDate day, Qt::DayOfWeek weekStart)
{
    if (!day.isValid())
        return day;
    // Steps back to the week start. Example: Thursday (4) with week start Sunday (7) gives (4 − 7
    // + 7) % 7 = 4 days back.
    return day.addDays(-((day.dayOfWeek() - weekStart + 7) % 7));
}

QDate MonthGridStart(QDate dayOfMonth, Qt::DayOfWeek weekStart)
{
    if (!dayOfMonth.isValid())
        return dayOfMonth;
    return WeekStartOf(QDate(dayOfMonth.year(), dayOfMonth.month(), 1), weekStart);
}

bool IsWeekend(QDate day)
{
    return day.dayOfWeek() >= Qt::Saturday;
}

DaySpan EntryDays(OrgDateTime start, OrgDateTime end)
{
    DaySpan span { OrgToDate(start), OrgToDate(end) };
    if (!span.first.isValid())
        return {};
    // A missing or earlier end collapses to the start day. An end at exactly midnight of a later
    // day does not count that day. Example: 3 May 10:00 to 5 May 00:00 covers 3–4 May.
    if (!span.last.isValid() || span.last < span.first)
        span.last = span.first;
    else if (span.last > span.first && OrgToTime(end).msecsSinceStartOfDay() == 0)
        span.last = span.last.addDays(-1);
    return span;
}

bool InAllDayRow(const PlannerEntry &entry)
{
    if (entry.AllDay)
        return true;
    const DaySpan span = EntryDays(entry.StartTime, entry.EndTime);
    // Timed entries also belong in the all-day row once they cover more than one day.
    return span.first != span.last;
}

std::vector<ColumnPlace> AssignColumns(const std::vector<Interval> &intervals)
{
    std::vector<ColumnPlace> places(intervals.size());
    std::vector<size_t> order(intervals.size());
    std::iota(order.begin(), order.end(), size_t { 0 });
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (intervals[a].start != intervals[b].start)
            return intervals[a].start < intervals[b].start;
        return intervals[a].end > intervals[b].end;
    });

    // columnEnds holds the end of the last interval in each column. An interval takes the first
    // column ending at or before its start, so touching intervals share a column. A cluster closes
    // when an interval starts at or after everything before it has ended, and each member then
    // gets the cluster's column count. Example: 9–10, 9.5–11 and 10–12 take columns 0, 1 and 0,
    // each with 2 columns.
    std::vector<double> columnEnds; // of the cluster being built
    std::vector<size_t> cluster;
    double clusterEnd = 0;
    const auto closeCluster = [&] {
        for (size_t i : cluster)
            places[i].columns = static_cast<int>(columnEnds.size());
        cluster.clear();
        columnEnds.clear();
    };
    for (size_t i : order) {
        const Interval &iv = intervals[i];
        if (!cluster.empty() && iv.start >= clusterEnd)
            closeCluster();
        auto free
            = std::find_if(columnEnds.begin(), columnEnds.end(), [&](double e) { return e <= iv.start; });
        if (free == columnEnds.end()) {
            columnEnds.push_back(iv.end);
            places[i].column = static_cast<int>(columnEnds.size()) - 1;
        } else {
            *free = iv.end;
            places[i].column = static_cast<int>(free - columnEnds.begin());
        }
        clusterEnd = cluster.empty() ? iv.end : std::max(clusterEnd, iv.end);
        cluster.push_back(i);
    }
    closeCluster();
    return places;
}

std::vector<int> AssignLanes(const std::vector<BarColumns> &bars)
{
    std::vector<int> lanes(bars.size(), 0);
    // lanesByColumn[c] = lanes taken in column c
    std::vector<std::vector<bool>> taken;
    for (size_t i = 0; i < bars.size(); ++i) {
        // A reversed range is clamped so first ≥ 0 and last ≥ first. Each bar takes the lowest
        // lane free in all its columns, in input order. Example: bars 0–2, 1–1 and 3–4 get lanes
        // 0, 1 and 0.
        const int first = std::max(0, std::min(bars[i].first, bars[i].last));
        const int last = std::max(first, bars[i].last);
        if (static_cast<int>(taken.size()) <= last)
            taken.resize(last + 1);
        int lane = 0;
        // Ends because a lane beyond a column's recorded size counts as free.
        for (;; ++lane) {
            bool free = true;
            for (int c = first; c <= last && free; ++c)
                free = lane >= static_cast<int>(taken[c].size()) || !taken[c][lane];
            if (free)
                break;
        }
        for (int c = first; c <= last; ++c) {
            if (static_cast<int>(taken[c].size()) <= lane)
                taken[c].resize(lane + 1, false);
            taken[c][lane] = true;
        }
        lanes[i] = lane;
    }
    return lanes;
}

QList<RowPiece> SplitIntoRows(const DaySpan &span, const QList<DayRow> &rows)
{
    QList<RowPiece> pieces;
    if (!span.first.isValid())
        return pieces;
    for (int r = 0; r < rows.size(); ++r) {
        const DayRow &row = rows[r];
        // Rows that do not overlap the span are skipped; each piece is clipped to its row's days.
        // An invalid span gives no pieces.
        if (span.last < row.first || span.first > row.last)
            continue;
        pieces.append({ r, std::max(span.first, row.first), std::min(span.last, row.last) });
    }
    return pieces;
}

void DayIndex::build(const PlannerSource *source, QDate first, QDate last)
{
    m_first = first;
    m_last = last;
    // One bucket per day, both ends included. An invalid or reversed range leaves none, and the
    // build stops.
    m_days.assign(first.isValid() && last >= first ? first.daysTo(last) + 1 : 0, {});
    m_all.clear();
    if (!source || m_days.empty())
        return;
    // Compared as numbers first: most of a large list lies outside the range.
    const OrgDateTime rangeStart = OrgFromDate(first);
    const OrgDateTime rangeEnd = OrgFromDate(last.addDays(1));
    struct Found
    {
        PlannerEntry *entry;
        DaySpan span;
        int order;
    };
    std::vector<Found> found;
    for (int i = 0; i < source->count(); ++i) {
        PlannerEntry *e = source->at(i);
        // An end before the start is treated as the start. The exact day-span check follows.
        if (e->StartTime >= rangeEnd || std::max(e->EndTime, e->StartTime) < rangeStart)
            continue;
        const DaySpan span = EntryDays(e->StartTime, e->EndTime);
        if (!span.first.isValid() || span.last < first || span.first > last)
            continue;
        found.push_back({ e, span, i });
    }
    // Longest span first, then earlier start, then source order. So m_all and each day's list put
    // multi-day entries first, and DayGridView builds its pieces in this order.
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        if (a.span.days() != b.span.days())
            return a.span.days() > b.span.days();
        if (a.entry->StartTime != b.entry->StartTime)
            return a.entry->StartTime < b.entry->StartTime;
        return a.order < b.order;
    });
    m_all.reserve(static_cast<qsizetype>(found.size()));
    for (const Found &f : found) {
        m_all.append(f.entry);
        const QDate from = std::max(f.span.first, first);
        const QDate to = std::min(f.span.last, last);
        // The entry goes into every day's bucket where its span meets the range.
        for (qint64 d = first.daysTo(from), end = first.daysTo(to); d <= end; ++d)
            m_days[d].append(f.entry);
    }
}

const QList<PlannerEntry *> &DayIndex::entriesOn(QDate day) const
{
    // Invalid days and days outside the range share one empty list.
    static const QList<PlannerEntry *> none;
    if (!day.isValid() || day < m_first || day > m_last)
        return none;
    return m_days[m_first.daysTo(day)];
}

} // namespace ov::planner
