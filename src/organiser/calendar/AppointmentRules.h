#pragma once

#include "core/ColorValue.h"
#include "core/OrgDateTime.h"
#include "organiser/calendar/PlannerSelection.h"
#include "organiser/calendar/PlannerSource.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

namespace ov {

class TPlanner;
struct TPlannerItemYearly;

// --- lead time of the advance reminder ----------------------------------------

// The units a lead time is shown and edited in, as stored: "mm", "hh", "dd".
inline const QString kLeadMinutes = QStringLiteral("mm");
inline const QString kLeadHours = QStringLiteral("hh");
inline const QString kLeadDays = QStringLiteral("dd");

// The largest value the lead-time field takes.
inline constexpr int kMaxLeadValue = 999;

// A lead time as the dialog shows it: a value and its unit.
struct LeadTime
{
    int value = 0;
    QString unit = kLeadMinutes;
    bool operator==(const LeadTime &) const = default;
};

// The stored lead time an edit started from, and how it was shown.
struct StoredLeadTime
{
    qint32 minutes = 0;
    QString unit;
    LeadTime shown;
};

// Minutes of a value in its unit (x1, x60, x1440); an unknown unit counts as
// minutes.
qint32 LeadMinutes(const LeadTime &lead);
// How a stored lead time is shown: hours and days by whole-number division,
// any unit other than "hh" and "dd" as minutes; capped at kMaxLeadValue.
LeadTime LeadTimeForDisplay(qint32 minutes, const QString &unit);

// --- the fields of the appointment dialog --------------------------------------

enum class RepeatKind { Daily, Weekly, Monthly, Yearly };

inline constexpr int kDefaultRepeatCount = 10;
inline constexpr int kMaxRepeatCount = 999;
// A series ending by date stops here, so a far end date cannot fill the
// calendar with millions of entries: ten years of days.
inline constexpr int kMaxSeriesLength = 3660;

struct RepeatRule
{
    RepeatKind kind = RepeatKind::Daily;
    bool endByDate = false; // else after `count` occurrences
    QDate endDate;
    int count = kDefaultRepeatCount;
};

// Everything the appointment dialog edits.
struct AppointmentFields
{
    QString subject;
    QString memo;
    QDate startDay;
    QTime startTime;
    QDate endDay;
    QTime endTime;
    bool allDay = false;
    ColorValue color = kDefaultAppointmentColor;
    bool remindAtStart = false;
    bool remindBefore = false;
    LeadTime lead;
    bool repeat = false;
    RepeatRule rule;

    // Day + time without milliseconds; an all-day appointment runs from
    // 00:00:00.001 of its first day to 23:59:59.001 of its last.
    OrgDateTime start() const;
    OrgDateTime end() const;
    // Set when editing a stored appointment.
    StoredLeadTime stored;

    // The lead time to store: 0 without the advance reminder. When the user
    // left the shown value and unit as they were, the stored minutes and
    // unit stay exactly (the shown value was rounded down or capped).
    qint32 leadMinutes() const;
    QString leadUnit() const;
};

// What a new appointment starts with: the view's selection (milliseconds
// dropped, timed) or today all day; a selection of whole days is all-day and
// ends on the day before the midnight it ends at. Subject empty, the default
// colour, the repeat end date on the end day.
AppointmentFields NewAppointmentFields(const PlannerSelection &selection, QDate today);
// The dialog's fields for an existing entry (an entry without program data
// shows its text as the subject).
AppointmentFields FieldsOfEntry(const PlannerEntry &entry);

// --- validation ----------------------------------------------------------------

enum class AppointmentField { None, Subject, LeadValue, End, RepeatEnd };

// Why the dialog refuses OK: the number of the message text and the field
// that takes the focus. textNo 0: the fields are accepted.
struct AppointmentFault
{
    int textNo = 0;
    AppointmentField focus = AppointmentField::None;
    bool ok() const { return textNo == 0; }
    bool operator==(const AppointmentFault &) const = default;
};

// Text numbers of the two refusals of a series ending by date.
inline constexpr int kTextRepeatEndBeforeStart = 2970;
inline constexpr int kTextSeriesTooLong = 2971;

// Checks in the dialog's order: subject not blank (2441), a ticked advance
// reminder has a value above 0 (2391), the end lies after the start for a
// timed appointment and not before it for an all-day one (2442). A new
// series ending by date must also not end before its first day and must not
// exceed kMaxSeriesLength occurrences.
AppointmentFault ValidateAppointment(const AppointmentFields &fields);

// --- new appointments ----------------------------------------------------------

// Start and end of each occurrence of a series, in order: daily +1 day,
// weekly +7 days, monthly the first shifted by i months (day clamped to the
// month's length), yearly the previous shifted by 12 months. Ends after
// rule.count (1..999) occurrences or when an occurrence starts after
// rule.endDate; never more than kMaxSeriesLength, never past year 9999.
struct Occurrence
{
    OrgDateTime start = 0;
    OrgDateTime end = 0;
    bool operator==(const Occurrence &) const = default;
};
std::vector<Occurrence> ExpandSeries(OrgDateTime start, OrgDateTime end, const RepeatRule &rule);

// Appends one appointment with the fields' subject, memo, colour, all-day
// flag and reminders between start and end. nullptr while the planner has no
// item list.
PlannerEntry *AddAppointment(TPlanner &planner, const AppointmentFields &fields, OrgDateTime start,
    OrgDateTime end, const QString &repeatId = QString());
// Adds what the dialog asked for: one appointment, or every occurrence of a
// series sharing a new RepeatID. Returns how many were added.
int AddAppointments(TPlanner &planner, const AppointmentFields &fields);

// --- editing -------------------------------------------------------------------

// What an existing entry's dialog needs to know about its series: the
// entry's RepeatID and how many entries share it. A RepeatID left alone
// (fewer than two members) is cleared here, and the entry counts as single.
struct SeriesInfo
{
    QString repeatId; // empty for a single appointment
    int count = 0;
    bool isSeries() const { return !repeatId.isEmpty(); }
};
SeriesInfo PrepareSeriesEdit(TPlanner &planner, PlannerEntry &entry);

// Writes the dialog's fields into the entry, or into every member of its
// series (each member keeps its own days and takes the dialog's times). A
// member whose start, end, all-day flag, start reminder, lead time or unit
// changes loses both done marks, so it reminds again; a change of subject,
// memo or colour alone keeps them. Returns how many entries were changed.
int ApplyAppointmentEdit(
    TPlanner &planner, PlannerEntry &entry, const AppointmentFields &fields, const SeriesInfo &series);

// --- yearly events -------------------------------------------------------------

// The day and month of `date` in `year`. 29 February in a year without it
// stays 29 February, in the latest leap year before `year`: moving it to
// 28 February would change the event for good, and it would then show on
// 28 February in leap years too.
QDate YearlyDateIn(QDate date, int year);
// Moves every event's Date into `year` (YearlyDateIn).
void MoveYearlyEventsIntoYear(TPlanner &planner, int year);

struct YearlyFields
{
    QString subject;
    QDate date;
    ColorValue color = RgbColor(255, 0, 0);
    bool remindAtStart = true;
    bool remindBefore = false;
    int daysBefore = 0;
};
YearlyFields FieldsOfYearly(const TPlannerItemYearly &event);
// Subject, Date (the day and month in `year`), colour, start reminder and
// RemindDaysBefore (the value when ticked, else 0).
void ApplyYearlyFields(TPlannerItemYearly &event, const YearlyFields &fields, int year);

} // namespace ov
