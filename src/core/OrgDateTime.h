#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace ov {

// The organiser's date-time: days since 30 December 1899 (day 0), the
// fraction being the local time of day; 0 means "not set". Before day 0 the
// whole part counts back and the fraction is still the time of day, so
// 29 December 1899 06:00 is -1.25 (values between -1 and 0 therefore read as
// day 0). Times are kept to the millisecond; a fraction that rounds up to a
// full day becomes midnight of the next day.
using OrgDateTime = double;

// Years 1 to 9999, as the stored format allows.
constexpr OrgDateTime kOrgMin = -693593.0; // 1 January 0001
constexpr OrgDateTime kOrgMaxDay = 2958465.0; // 31 December 9999

// A null or invalid QDateTime and dates outside years 1..9999 give 0. Any
// time zone setting (Qt::TimeSpec) is converted to local time first.
OrgDateTime OrgFromDateTime(const QDateTime &dateTime);
// Local time. 0, NaN, infinities and values outside years 1..9999 give a
// null QDateTime. A wall-clock time that the local zone skips (the hour lost
// when clocks go forward) is moved forward by the length of the gap.
QDateTime OrgToDateTime(OrgDateTime value);

// Midnight of the date (a whole number of days); an invalid date gives 0.
OrgDateTime OrgFromDate(QDate date);
// The date part (0 is simply 30 December 1899 here); values outside the
// range give a null QDate.
QDate OrgToDate(OrgDateTime value);
// The time of day as a fraction of a day (0 <= result < 1).
OrgDateTime OrgFromTime(QTime time);
// The time-of-day part; for a value outside the range, a null QTime.
QTime OrgToTime(OrgDateTime value);

// Combines a date and a time of day; an invalid date gives 0, an invalid time
// counts as midnight.
OrgDateTime OrgEncode(QDate date, QTime time);
// The whole-day part of a value (midnight of its date), and its time-of-day
// fraction (always >= 0).
OrgDateTime OrgDateOf(OrgDateTime value);
OrgDateTime OrgTimeOf(OrgDateTime value);

// Whether two moments fall on the same date: decided on whole days only.
// Zero ("not set") is day 0 like any other value; callers that care test it
// first. Values that no date can carry (NaN, outside years 1..9999) are on
// no day.
bool IsSameDay(OrgDateTime a, OrgDateTime b);
// Whether a moment lies on the given date.
bool IsOnDay(OrgDateTime value, QDate day);

// Now and today from ov::clock(), in local time.
OrgDateTime OrgNow();
OrgDateTime OrgToday();

} // namespace ov
