/*
 * Turns the appointment dialog's fields into planner entries and back. It builds fields for a new
 * or existing entry, checks them, expands a repeat rule into dated occurrences, appends entries or
 * rewrites a whole series, and moves yearly events into a shown year. `expand` is the one
 * generator behind both the length check in validation and `ExpandSeries`, so what is refused and
 * what is added follow the same steps. Call `PrepareSeriesEdit` before `ApplyAppointmentEdit`: its
 * `SeriesInfo` decides whether one entry or every member sharing the RepeatID is rewritten.
 * Changes to the source sit between `beginUpdate` and `endUpdate`.
 */
#include "organiser/calendar/AppointmentRules.h"

#include "core/UniqueId.h"
#include "organiser/calendar/TPlanner.h"

#include <algorithm>

namespace ov {

namespace {

// Minutes per unit. Any string other than kLeadHours or kLeadDays, including kLeadMinutes or an
// empty unit, gives 1.
int unitFactor(const QString &unit)
{
    if (unit == kLeadHours)
        return 60;
    if (unit == kLeadDays)
        return 1440;
    return 1;
}

// An invalid time, such as a default QTime, becomes midnight, so the encoders and comparisons
// always get a valid time.
QTime withoutMilliseconds(QTime time)
{
    if (!time.isValid())
        return QTime(0, 0);
    return QTime(time.hour(), time.minute(), time.second());
}

// Whether two moments agree to the second: a stored value may carry
// milliseconds the dialog does not show.
bool sameToSecond(OrgDateTime a, OrgDateTime b)
{
    // Both days and both times must match; the milliseconds are dropped on each side before the
    // times are compared.
    return IsSameDay(a, b) && withoutMilliseconds(OrgToTime(a)) == withoutMilliseconds(OrgToTime(b));
}

// `ValidateAppointment` calls this with limit kMaxSeriesLength + 1 so that an overlong series can
// be detected, and `ExpandSeries` calls it with kMaxSeriesLength. Each occurrence keeps the first
// start and end times on its shifted days. For example, a daily rule with count 3 from 3 January
// 10:00–11:00 gives 3, 4 and 5 January, each from 10:00 to 11:00.
std::vector<Occurrence> expand(OrgDateTime start, OrgDateTime end, const RepeatRule &rule, int limit)
{
    std::vector<Occurrence> result;
    const QDate firstStart = OrgToDate(start);
    const QDate firstEnd = OrgToDate(end);
    const QTime startTime = OrgToTime(start);
    const QTime endTime = OrgToTime(end);
    // If either first day is invalid, there are no occurrences.
    if (!firstStart.isValid() || !firstEnd.isValid())
        return result;
    // A count rule is clamped to 1..kMaxRepeatCount. An end-by-date rule takes the limit and
    // relies on the endDate check below to stop.
    const int count = rule.endByDate ? limit : std::clamp(rule.count, 1, kMaxRepeatCount);
    QDate s = firstStart;
    QDate e = firstEnd;
    for (int i = 0; i < std::min(count, limit); ++i) {
        if (i > 0) {
            switch (rule.kind) {
            case RepeatKind::Daily:
                s = s.addDays(1);
                e = e.addDays(1);
                break;
            case RepeatKind::Weekly:
                s = s.addDays(7);
                e = e.addDays(7);
                break;
            case RepeatKind::Monthly:
                // Always from the first: 31 January gives the last day of
                // February, then 31 March again.
                s = firstStart.addMonths(i);
                e = firstEnd.addMonths(i);
                break;
            case RepeatKind::Yearly:
                // From the previous: 29 February continues on 28 February.
                s = s.addMonths(12);
                e = e.addMonths(12);
                break;
            }
        }
        // The loop stops at the first occurrence whose shifted day is invalid or whose end would
        // pass year 9999. The occurrences already gathered are kept.
        if (!s.isValid() || !e.isValid() || e > QDate(9999, 12, 31))
            break;
        // This test also applies to the first occurrence. If `ExpandSeries` is called directly
        // with an endDate before the start day, the result is empty.
        if (rule.endByDate && s > rule.endDate)
            break;
        result.push_back({ OrgEncode(s, startTime), OrgEncode(e, endTime) });
    }
    return result;
}

} // namespace

// Example: value 2 in "dd" gives 2 × 1440 = 2880. The largest value, 999, in days is 1438560,
// which fits in qint32.
qint32 LeadMinutes(const LeadTime &lead)
{
    return qint32(lead.value) * unitFactor(lead.unit);
}

// Integer division rounds down. For example, 90 minutes stored as "hh" shows as 1 hour. Results
// outside 0..999 are clamped, so 2000000 minutes in "mm" shows 999 and a negative value shows 0.
LeadTime LeadTimeForDisplay(qint32 minutes, const QString &unit)
{
    LeadTime lead;
    lead.unit = (unit == kLeadHours || unit == kLeadDays) ? unit : kLeadMinutes;
    lead.value = std::clamp(minutes / unitFactor(lead.unit), 0, kMaxLeadValue);
    return lead;
}

OrgDateTime AppointmentFields::start() const
{
    // A timed start drops milliseconds, so a time carrying them is stored to the second.
    return allDay ? AllDayStart(startDay) : OrgEncode(startDay, withoutMilliseconds(startTime));
}

OrgDateTime AppointmentFields::end() const
{
    return allDay ? AllDayEnd(endDay) : OrgEncode(endDay, withoutMilliseconds(endTime));
}

// Example: 90 minutes stored as "hh" is shown as 1 hh. If the user leaves 1 hh unchanged, 90 is
// returned, not 60. A stored value of 0 means there is nothing to preserve, so the shown lead is
// converted.
qint32 AppointmentFields::leadMinutes() const
{
    if (!remindBefore)
        return 0;
    if (stored.minutes != 0 && lead == stored.shown)
        return stored.minutes;
    return LeadMinutes(lead);
}

// This is not gated on remindBefore. `ApplyAppointmentEdit` only uses it while the reminder is
// ticked.
QString AppointmentFields::leadUnit() const
{
    if (stored.minutes != 0 && lead == stored.shown)
        return stored.unit;
    return lead.unit;
}

AppointmentFields NewAppointmentFields(const PlannerSelection &selection, QDate today)
{
    AppointmentFields f;
    OrgDateTime start = OrgFromDate(today);
    OrgDateTime end = start;
    f.allDay = true;
    // If the selection is invalid, the defaults stay: today, all-day, with start equal to end.
    if (selection.isValid()) {
        start = selection.start;
        end = selection.end;
        f.allDay = false;
    }
    f.startDay = OrgToDate(start);
    f.startTime = withoutMilliseconds(OrgToTime(start));
    f.endDay = OrgToDate(end);
    f.endTime = withoutMilliseconds(OrgToTime(end));
    // Example: a selection from 5 January 00:00 to 7 January 00:00 becomes all-day from 5 to 6
    // January, ending at 23:59:59. A selection whose start and end are both at midnight on the
    // same day stays on that one day.
    if (f.startTime == QTime(0, 0) && f.endTime == QTime(0, 0)) {
        f.allDay = true;
        // A selection of whole days ends at midnight of the following day.
        if (f.endDay > f.startDay) {
            f.endDay = f.endDay.addDays(-1);
            f.endTime = QTime(23, 59, 59);
        }
    }
    // The repeat end date starts on the end day, so an end-by-date series begins with a range that
    // includes its first occurrence.
    f.rule.endDate = f.endDay;
    return f;
}

// The times keep their milliseconds here. `ApplyAppointmentEdit` compares to the second, so an
// unchanged time keeps its stored value.
AppointmentFields FieldsOfEntry(const PlannerEntry &entry)
{
    AppointmentFields f;
    f.startDay = OrgToDate(entry.StartTime);
    f.startTime = OrgToTime(entry.StartTime);
    f.endDay = OrgToDate(entry.EndTime);
    f.endTime = OrgToTime(entry.EndTime);
    f.allDay = entry.AllDay;
    f.color = entry.Color;
    f.rule.endDate = f.endDay;
    const TPlannerItem *item = entry.Item.get();
    if (!item) {
        f.subject = entry.Text;
        return f;
    }
    f.subject = item->Subject;
    f.memo = item->Memo;
    f.remindAtStart = item->RemindAtEventStart;
    // Without an advance reminder, lead stays at its default of 0 minutes. The stored snapshot
    // then has minutes 0, which `leadMinutes` ignores.
    if (item->RemindMinutesBefore != 0) {
        f.remindBefore = true;
        f.lead = LeadTimeForDisplay(item->RemindMinutesBefore, item->RemindMinutesBeforeEH);
    }
    f.stored = { item->RemindMinutesBefore, item->RemindMinutesBeforeEH, f.lead };
    return f;
}

// The first failing check wins. A timed appointment needs its end strictly after its start. An
// all-day one compares days only, so a single-day all-day appointment passes.
AppointmentFault ValidateAppointment(const AppointmentFields &fields)
{
    if (fields.subject.trimmed().isEmpty())
        return { 2441, AppointmentField::Subject };
    if (fields.remindBefore && fields.lead.value <= 0)
        return { 2391, AppointmentField::LeadValue };
    if (fields.allDay ? fields.endDay < fields.startDay : fields.end() <= fields.start())
        return { 2442, AppointmentField::End };
    if (fields.repeat && fields.rule.endByDate) {
        if (!fields.rule.endDate.isValid() || fields.rule.endDate < fields.startDay)
            return { kTextRepeatEndBeforeStart, AppointmentField::RepeatEnd };
        // Reaching kMaxSeriesLength + 1 occurrences means the end date lies beyond what
        // `ExpandSeries` would add, so the series is refused rather than silently cut short. A
        // count rule is capped at 999 and needs no such check.
        if (expand(fields.start(), fields.end(), fields.rule, kMaxSeriesLength + 1).size()
            > size_t(kMaxSeriesLength))
            return { kTextSeriesTooLong, AppointmentField::RepeatEnd };
    }
    return {};
}

std::vector<Occurrence> ExpandSeries(OrgDateTime start, OrgDateTime end, const RepeatRule &rule)
{
    return expand(start, end, rule, kMaxSeriesLength);
}

PlannerEntry *AddAppointment(TPlanner &planner, const AppointmentFields &fields, OrgDateTime start,
    OrgDateTime end, const QString &repeatId)
{
    PlannerSource *source = planner.Source();
    if (!source)
        return nullptr;
    PlannerEntry entry;
    // The display text combines subject and memo. `PlannerTableAccepts` searches this text.
    entry.Text = MakeDisplayText(fields.subject, fields.memo);
    entry.StartTime = start;
    entry.EndTime = end;
    entry.AllDay = fields.allDay;
    entry.Color = fields.color;
    entry.Resource = kPlannerResource;
    entry.Item = std::make_unique<TPlannerItem>();
    TPlannerItem &item = *entry.Item;
    item.Subject = fields.subject;
    item.Memo = fields.memo;
    item.RemindAtEventStart = fields.remindAtStart;
    item.RemindMinutesBefore = fields.leadMinutes();
    item.RemindMinutesBeforeEH = fields.leadUnit();
    item.RepeatID = repeatId;
    return source->append(std::move(entry));
}

int AddAppointments(TPlanner &planner, const AppointmentFields &fields)
{
    PlannerSource *source = planner.Source();
    if (!source)
        return 0;
    if (!fields.repeat)
        return AddAppointment(planner, fields, fields.start(), fields.end()) ? 1 : 0;
    const std::vector<Occurrence> occurrences = ExpandSeries(fields.start(), fields.end(), fields.rule);
    // All occurrences share one new id; it is generated even when there are no occurrences.
    const QString id = MakeUniqueId();
    int added = 0;
    source->beginUpdate();
    for (const Occurrence &o : occurrences)
        added += AddAppointment(planner, fields, o.start, o.end, id) ? 1 : 0;
    source->endUpdate();
    return added;
}

SeriesInfo PrepareSeriesEdit(TPlanner &planner, PlannerEntry &entry)
{
    SeriesInfo info;
    // An entry without program data, or without a RepeatID, is edited as a single appointment.
    if (!entry.Item || entry.Item->RepeatID.isEmpty())
        return info;
    const int count = planner.CountSeries(entry.Item->RepeatID);
    if (count < 2) {
        // The other members were deleted: the entry is single again.
        entry.Item->RepeatID.clear();
        return info;
    }
    info.repeatId = entry.Item->RepeatID;
    info.count = count;
    return info;
}

int ApplyAppointmentEdit(
    TPlanner &planner, PlannerEntry &entry, const AppointmentFields &fields, const SeriesInfo &series)
{
    PlannerSource *source = planner.Source();
    // Entries flagged Generated, and entries without program data, are never edited; the result is
    // then 0.
    if (!source || !entry.Item || entry.Item->Generated)
        return 0;
    std::vector<PlannerEntry *> targets;
    if (series.isSeries()) {
        // Targets are collected before any change. The edited entry itself is among them when it
        // carries the RepeatID.
        for (int i = 0; i < source->count(); ++i) {
            PlannerEntry *e = source->at(i);
            if (e->Item && !e->Item->Generated && e->Item->RepeatID == series.repeatId)
                targets.push_back(e);
        }
    } else {
        targets.push_back(&entry);
    }

    source->beginUpdate();
    for (PlannerEntry *e : targets) {
        AppointmentFields own = fields;
        if (series.isSeries()) {
            // Each member keeps its own days and takes the dialog's times.
            own.startDay = OrgToDate(e->StartTime);
            own.endDay = OrgToDate(e->EndTime);
        }
        OrgDateTime start = own.start();
        OrgDateTime end = own.end();
        // An unchanged time keeps the stored value to the millisecond.
        if (sameToSecond(start, e->StartTime))
            start = e->StartTime;
        if (sameToSecond(end, e->EndTime))
            end = e->EndTime;
        TPlannerItem &item = *e->Item;
        // The lead is the same for every member. When the reminder is unticked, the lead is 0 and
        // the member's stored unit is kept.
        const qint32 lead = fields.leadMinutes();
        const QString unit = fields.remindBefore ? fields.leadUnit() : item.RemindMinutesBeforeEH;
        // Compared with what this member becomes, so that a memo-only edit of
        // a series keeps every member's done marks.
        const bool timingChanged = start != e->StartTime || end != e->EndTime || e->AllDay != fields.allDay
            || item.RemindAtEventStart != fields.remindAtStart || item.RemindMinutesBefore != lead
            || item.RemindMinutesBeforeEH != unit;
        if (timingChanged) {
            item.RemindMinutesBeforeDone = false;
            item.RemindAtEventStartDone = false;
        }
        e->Text = MakeDisplayText(fields.subject, fields.memo);
        e->Resource = kPlannerResource;
        item.Subject = fields.subject;
        item.Memo = fields.memo;
        e->StartTime = start;
        e->EndTime = end;
        e->AllDay = fields.allDay;
        e->Color = fields.color;
        item.RemindAtEventStart = fields.remindAtStart;
        item.RemindMinutesBefore = lead;
        item.RemindMinutesBeforeEH = unit;
        source->notifyChanged(source->indexOf(e));
    }
    source->endUpdate();
    // The count includes members whose values did not actually change.
    return int(targets.size());
}

// Example: 29 February 2020 moved into 2023 gives 29 February 2020, and moved into 2024 gives 29
// February 2024. Any other day simply takes the new year; an invalid input date gives an invalid
// date.
QDate YearlyDateIn(QDate date, int year)
{
    if (!date.isValid())
        return {};
    if (date.month() == 2 && date.day() == 29) {
        int leap = year;
        while (leap > 1 && !QDate::isLeapYear(leap))
            --leap;
        return QDate(leap, 2, 29);
    }
    return QDate(year, date.month(), date.day());
}

// The time of day of each Date is kept. If the moved date is invalid, the event keeps its old
// Date.
void MoveYearlyEventsIntoYear(TPlanner &planner, int year)
{
    for (const auto &event : planner.Yearly()) {
        // An event without a date has no day to move.
        if (event->Date == 0)
            continue;
        const QDate moved = YearlyDateIn(OrgToDate(event->Date), year);
        if (moved.isValid())
            event->Date = OrgEncode(moved, OrgToTime(event->Date));
    }
}

// A Date of 0 is shown as no date (an invalid QDate), matching what `ApplyYearlyFields` writes for
// a missing date.
YearlyFields FieldsOfYearly(const TPlannerItemYearly &event)
{
    YearlyFields f;
    f.subject = event.Subject;
    f.date = event.Date == 0 ? QDate() : OrgToDate(event.Date);
    f.color = event.Color;
    f.remindAtStart = event.RemindAtEventStart;
    f.remindBefore = event.RemindDaysBefore != 0;
    f.daysBefore = event.RemindDaysBefore;
    return f;
}

// A missing or invalid date is stored as 0. `OrgFromDate` drops any time of day.
void ApplyYearlyFields(TPlannerItemYearly &event, const YearlyFields &fields, int year)
{
    event.Subject = fields.subject;
    const QDate date = YearlyDateIn(fields.date, year);
    event.Date = date.isValid() ? OrgFromDate(date) : 0;
    event.Color = fields.color;
    event.RemindAtEventStart = fields.remindAtStart;
    event.RemindDaysBefore = fields.remindBefore ? fields.daysBefore : 0;
}

} // namespace ov
