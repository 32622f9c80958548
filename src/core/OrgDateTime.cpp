#include "core/OrgDateTime.h"

#include "core/Clock.h"

#include <cmath>
#include <optional>

namespace ov {

namespace {

constexpr qint64 kMsPerDay = 86400000;
constexpr double kMsPerDayF = 86400000.0;

QDate baseDate()
{
    return QDate(1899, 12, 30);
}

struct Split
{
    qint64 days = 0; // whole days from 30 December 1899, may be negative
    qint64 ms = 0; // time of day, 0 <= ms < kMsPerDay
};

// Splits a value by the rule that the whole part is the date and the
// magnitude of the fraction the time of day. Nothing for values that no
// date can carry (NaN, infinities, absurd magnitudes).
std::optional<Split> split(OrgDateTime value)
{
    if (!std::isfinite(value) || std::fabs(value) > 1e9)
        return std::nullopt;
    const double whole = std::trunc(value);
    Split s;
    s.days = static_cast<qint64>(whole);
    s.ms = std::llround(std::fabs(value - whole) * kMsPerDayF);
    if (s.ms >= kMsPerDay) { // rounded up to the next midnight
        s.ms -= kMsPerDay;
        s.days += 1;
    }
    return s;
}

bool inRange(qint64 days)
{
    return days >= static_cast<qint64>(kOrgMin) && days <= static_cast<qint64>(kOrgMaxDay);
}

std::optional<Split> splitInRange(OrgDateTime value)
{
    const auto s = split(value);
    if (!s || !inRange(s->days))
        return std::nullopt;
    return s;
}

OrgDateTime compose(qint64 days, qint64 ms)
{
    const double fraction = static_cast<double>(ms) / kMsPerDayF;
    return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

} // namespace

OrgDateTime OrgEncode(QDate date, QTime time)
{
    if (!date.isValid())
        return 0;
    const qint64 days = baseDate().daysTo(date);
    if (!inRange(days))
        return 0;
    return compose(days, time.isValid() ? time.msecsSinceStartOfDay() : 0);
}

OrgDateTime OrgFromDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0;
    const QDateTime local = dateTime.toLocalTime();
    return OrgEncode(local.date(), local.time());
}

QDateTime OrgToDateTime(OrgDateTime value)
{
    if (value == 0)
        return QDateTime();
    const auto s = splitInRange(value);
    if (!s)
        return QDateTime();
    const QDate date = baseDate().addDays(s->days);
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(s->ms));
    QDateTime result(date, time);
    if (!result.isValid()) {
        // The local zone skips this wall-clock time (clocks going forward).
        // Read it with the offset in force before the change, which lands
        // the same distance after the gap, as a clock that was not adjusted
        // would show it.
        const int offsetBefore = QDateTime(date.addDays(-1), time).offsetFromUtc();
        result = QDateTime(date, time, Qt::UTC).addSecs(-offsetBefore).toLocalTime();
    }
    return result;
}

OrgDateTime OrgFromDate(QDate date)
{
    return OrgEncode(date, QTime(0, 0));
}

QDate OrgToDate(OrgDateTime value)
{
    const auto s = splitInRange(value);
    return s ? baseDate().addDays(s->days) : QDate();
}

OrgDateTime OrgFromTime(QTime time)
{
    return time.isValid() ? static_cast<double>(time.msecsSinceStartOfDay()) / kMsPerDayF : 0.0;
}

QTime OrgToTime(OrgDateTime value)
{
    const auto s = splitInRange(value);
    return s ? QTime::fromMSecsSinceStartOfDay(static_cast<int>(s->ms)) : QTime();
}

OrgDateTime OrgDateOf(OrgDateTime value)
{
    const auto s = split(value);
    return s ? static_cast<double>(s->days) : 0.0;
}

OrgDateTime OrgTimeOf(OrgDateTime value)
{
    const auto s = split(value);
    return s ? static_cast<double>(s->ms) / kMsPerDayF : 0.0;
}

bool IsSameDay(OrgDateTime a, OrgDateTime b)
{
    const auto sa = splitInRange(a);
    const auto sb = splitInRange(b);
    return sa && sb && sa->days == sb->days;
}

bool IsOnDay(OrgDateTime value, QDate day)
{
    const auto s = splitInRange(value);
    return s && day.isValid() && s->days == baseDate().daysTo(day);
}

OrgDateTime OrgNow()
{
    return OrgFromDateTime(clock().now());
}

OrgDateTime OrgToday()
{
    return OrgFromDate(clock().now().toLocalTime().date());
}

} // namespace ov
