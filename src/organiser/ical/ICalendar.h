#pragma once

#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <functional>

namespace ov {

class TPlanner;

// iCalendar files (RFC 5545) for exchanging the calendar with other
// programs, read and written through libical.
//
// Mapping of an appointment: one VEVENT with UID, SUMMARY, DESCRIPTION
// (memo), DTSTART/DTEND (all-day: dates, DTEND the day after the last day;
// timed: local wall-clock time with the system zone as TZID and its
// VTIMEZONE, or UTC when the system zone is UTC or unknown to libical),
// COLOR (the nearest CSS colour name) with the exact colour in
// X-OSTRAVELINA-COLOR, and a DISPLAY VALARM per reminder (the advance
// reminder as a negative TRIGGER with its unit in X-OSTRAVELINA-LEAD-UNIT,
// the start reminder as a zero TRIGGER). A repeat series whose members
// follow the daily, weekly, monthly (day clamped to the month's length) or
// yearly rule travels as one VEVENT with RRULE, COUNT and an EXDATE per
// deleted member; any other series travels member by member, the members
// marked alike in X-OSTRAVELINA-SERIES so an import joins them again. A
// yearly event is an all-day VEVENT repeating yearly without an end.

// Whether the planner holds anything WriteICalendar would write.
bool HasICalendarContent(const TPlanner &planner);

struct ICalExport
{
    QByteArray bytes; // UTF-8, CR LF line ends, folded lines
    int appointments = 0; // saved appointments written (series members counted one by one)
    int yearly = 0; // yearly events written
};
// Every saved appointment (not generated, not foreign) and every yearly
// event.
ICalExport WriteICalendar(const TPlanner &planner);

// How far a repeating event without COUNT or UNTIL is expanded, from today
// (the clock's), and the most members one series gets.
inline constexpr int kOpenSeriesYears = 2;
inline constexpr int kMaxSeriesMembers = 5000;

struct ICalImportResult
{
    int added = 0; // appointments (one per series member) and yearly events added
    int skipped = 0; // already there: same subject, start and end (yearly: subject, day and month)
    int failed = 0; // events that could not be read
    QStringList failedEvents; // their summary, or UID when they have none
    // Repeating events without an end, expanded for kOpenSeriesYears only,
    // and series cut at kMaxSeriesMembers.
    QStringList openSeries;
    bool notCalendar = false; // the bytes hold no VCALENDAR at all
};
// Called after each event with the number done and the number in the file.
using ICalProgress = std::function<void(int done, int total)>;

// Adds the file's events to the planner: appointments (a repeating event
// expanded into members sharing a new RepeatID, exceptions and overrides
// applied) and yearly events (an all-day event repeating every year without
// an end). An existing appointment or yearly event is never changed; an
// event equal to one (or to one added earlier from the same file) is
// skipped. Any bytes are accepted. Nothing is added while the planner has no
// item list.
ICalImportResult ImportICalendar(
    TPlanner &planner, const QByteArray &bytes, const ICalProgress &progress = {});

} // namespace ov
