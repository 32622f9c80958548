/*
 * Exports the planner's saved appointments and yearly events as iCalendar text through libical,
 * and imports such text back into appointments and yearly events. Writing groups appointments by
 * RepeatID and tries to express each group as one VEVENT with an RRULE and EXDATEs (detectSeries,
 * recurrence); a group that fits no rule travels member by member, each tagged with a digest of
 * the id. Reading parses the text, closing components a cut-short file left open, expands each
 * event's rule into member starts, drops EXDATEs and applies RECURRENCE-ID overrides. New entries
 * go to the Source inside one beginUpdate/endUpdate pair, skipping any whose subject, start and
 * end already exist. Both directions call quietLibical first.
 */
#include "organiser/ical/ICalendar.h"

#include "core/ColorValue.h"
#include "core/OrgDateTime.h"
#include "core/UniqueId.h"
#include "organiser/calendar/TPlanner.h"

#include <QColor>
#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <libical/ical.h>
#include <map>
#include <optional>

namespace ov {

namespace {

// Holds the exact colour as "#rrggbb" next to the standard COLOR property, which can only carry
// the nearest named colour.
const char *const kColorX = "X-OSTRAVELINA-COLOR";
// Holds the reminder's unit ("mm", "hh" or "dd") on a lead alarm, so the unit survives a round
// trip.
const char *const kLeadUnitX = "X-OSTRAVELINA-LEAD-UNIT";
// A series that travels member by member: its members carry the same value.
const char *const kSeriesX = "X-OSTRAVELINA-SERIES";
// Appended to every UID written, after the part made from the entry.
const QByteArray kUidDomain = QByteArrayLiteral("@ostravelina");
// A timed event without a length (or with a negative one) gets this many
// seconds: our appointments cannot end where they start.
constexpr int kDefaultLengthSecs = 30 * 60;

// libical's defaults abort the process on some errors; a damaged file must
// only be reported.
void quietLibical()
{
    // The static initialiser runs once per process; from then on libical errors stay non-fatal for
    // every libical caller in the process.
    static const bool done = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)done;
}

// RAII for the few libical objects we own.
struct ComponentDeleter
{
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

QString text(const char *s)
{
    // A null pointer from libical (property not present) gives a null QString.
    return s ? QString::fromUtf8(s) : QString();
}

// Memos keep "\n"; CR LF or a lone CR would end the content line.
QByteArray icalText(const QString &s)
{
    QString out = s;
    // CR LF is replaced first so it becomes one "\n"; the other order would give two.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out.toUtf8();
}

qint64 msKey(OrgDateTime v)
{
    // OrgDateTime counts days, so 0.5 gives 43200000; rounding to whole milliseconds lets values
    // that differ only by floating-point noise compare equal.
    return std::llround(v * 86400000.0);
}

// ---- colours ---------------------------------------------------------------

QString nearestColorName(ColorValue c)
{
    // Built once per process from Qt's list of colour names.
    static const auto names = [] {
        std::vector<std::pair<QString, QColor>> list;
        for (const QString &name : QColor::colorNames())
            list.emplace_back(name, QColor::fromString(name));
        return list;
    }();
    const QColor target = ToQColor(c);
    QString best;
    int bestDistance = INT_MAX;
    // Squared RGB distance; on a tie the name met first keeps the place. Example: #fe0000 is at
    // distance 1 from red and picks it unless an earlier name lies as close.
    for (const auto &[name, color] : names) {
        const int dr = color.red() - target.red();
        const int dg = color.green() - target.green();
        const int db = color.blue() - target.blue();
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = name;
        }
    }
    return best;
}

void addColor(icalcomponent *event, ColorValue color)
{
    const ColorValue rgb = ResolveColor(color);
    icalcomponent_add_property(event, icalproperty_new_color(nearestColorName(rgb).toUtf8().constData()));
    // QColor::name gives "#rrggbb", which readColor reads back exactly.
    icalproperty *exact = icalproperty_new_x(ToQColor(rgb).name().toUtf8().constData());
    icalproperty_set_x_name(exact, kColorX);
    icalcomponent_add_property(event, exact);
}

QString xValue(icalcomponent *comp, const char *name)
{
    for (icalproperty *p = icalcomponent_get_first_property(comp, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(comp, ICAL_X_PROPERTY)) {
        // X names are compared without case; the first match wins and its value is trimmed.
        if (qstricmp(icalproperty_get_x_name(p), name) == 0)
            return text(icalproperty_get_x(p)).trimmed();
    }
    return {};
}

std::optional<ColorValue> readColor(icalcomponent *event)
{
    // The exact X value is preferred; the named COLOR is the fallback; with neither, the import
    // uses the default appointment colour.
    const QColor exact = QColor::fromString(xValue(event, kColorX));
    if (exact.isValid())
        return FromQColor(exact);
    if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_COLOR_PROPERTY)) {
        const QColor named = QColor::fromString(text(icalproperty_get_color(p)).trimmed());
        if (named.isValid())
            return FromQColor(named);
    }
    return std::nullopt;
}

// ---- writing -----------------------------------------------------------------

// How timed values are written: wall-clock time with the system zone's
// TZID, so a weekly 09:00 series stays at 09:00 across daylight-saving
// changes, or UTC when libical does not know the system zone.
struct TimeForm
{
    icaltimezone *zone = nullptr;
    QByteArray tzid; // empty: UTC
};

TimeForm systemTimeForm()
{
    TimeForm form;
    const QByteArray id = QTimeZone::systemTimeZoneId();
    // A system zone that is UTC, or has no id, writes every time in UTC.
    if (id.isEmpty() || id == "UTC" || id == "Etc/UTC")
        return form;
    // A zone that libical's built-in table does not know also leaves the form at UTC.
    if (icaltimezone *zone = icaltimezone_get_builtin_timezone(id.constData())) {
        form.zone = zone;
        form.tzid = id;
    }
    return form;
}

icaltimetype dateValue(QDate day)
{
    // icaltime_null_date marks the value as a DATE, so it is written without a time part.
    icaltimetype t = icaltime_null_date();
    t.year = day.year();
    t.month = day.month();
    t.day = day.day();
    return t;
}

icaltimetype wallClock(const QDateTime &local)
{
    icaltimetype t = icaltime_null_time();
    t.year = local.date().year();
    t.month = local.date().month();
    t.day = local.date().day();
    t.hour = local.time().hour();
    t.minute = local.time().minute();
    t.second = local.time().second();
    // No zone is set on the value; timeProperty either tags it UTC or adds the TZID parameter.
    t.is_date = 0;
    return t;
}

// A date-time property in the form chosen for the file.
icalproperty *timeProperty(icalproperty *(*make)(icaltimetype), OrgDateTime value, const TimeForm &form)
{
    QDateTime local = OrgToDateTime(value);
    if (!local.isValid()) // 0 ("not set") from a damaged file: its day and time as they are
        local = QDateTime(OrgToDate(value), OrgToTime(value));
    // UTC form: the local time is converted to UTC and tagged with libical's UTC zone, which
    // writes it with a trailing "Z".
    if (form.tzid.isEmpty()) {
        icaltimetype t = wallClock(local.toUTC());
        t.zone = icaltimezone_get_utc_timezone();
        return make(t);
    }
    // Zone form: the local wall-clock time as it stands, with the system zone's id as TZID.
    icalproperty *p = make(wallClock(local));
    icalproperty_add_parameter(p, icalparameter_new_tzid(form.tzid.constData()));
    return p;
}

icalproperty *dateProperty(icalproperty *(*make)(icaltimetype), QDate day)
{
    return make(dateValue(day));
}

icalcomponent *displayAlarm(const QString &subject, int secondsBefore, const char *unit)
{
    // A DISPLAY alarm whose trigger is relative to the event start; 0 seconds triggers at the
    // start.
    icalcomponent *alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icaltriggertype trigger {};
    trigger.time = icaltime_null_time();
    // The duration is negative because the alarm comes before the start: 15 minutes gives -900
    // seconds, written as "-PT15M".
    trigger.duration = icaldurationtype_from_int(-secondsBefore);
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_property(alarm, icalproperty_new_description(icalText(subject).constData()));
    // Only lead alarms carry the unit; the at-start alarm passes nullptr.
    if (unit) {
        icalproperty *x = icalproperty_new_x(unit);
        icalproperty_set_x_name(x, kLeadUnitX);
        icalcomponent_add_property(alarm, x);
    }
    return alarm;
}

QByteArray subjectHash(const QString &subject)
{
    // The first 8 hex digits of the subject's SHA-1 keep UIDs short and free of whatever
    // characters the subject holds.
    return QCryptographicHash::hash(subject.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
}

QByteArray stamp(OrgDateTime v)
{
    // Local time in the form yyyyMMddTHHmmss, used as a UID part.
    return OrgToDateTime(v).toString(QStringLiteral("yyyyMMddTHHmmss")).toLatin1();
}

// The fields every VEVENT of an appointment carries.
icalcomponent *appointmentEvent(
    const PlannerEntry &entry, const QByteArray &uid, const TimeForm &form, const icaltimetype &now)
{
    const TPlannerItem &item = *entry.Item;
    icalcomponent *event = icalcomponent_new_vevent();
    icalcomponent_add_property(event, icalproperty_new_uid(uid.constData()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(now));
    icalcomponent_add_property(event, icalproperty_new_summary(icalText(item.Subject).constData()));
    if (!item.Memo.isEmpty())
        icalcomponent_add_property(event, icalproperty_new_description(icalText(item.Memo).constData()));
    if (entry.AllDay) {
        const QDate first = OrgToDate(entry.StartTime);
        // DTEND of a DATE event is exclusive, hence the day after the last; an end before the
        // start is held to the start day.
        const QDate last = std::max(first, OrgToDate(entry.EndTime));
        icalcomponent_add_property(event, dateProperty(icalproperty_new_dtstart, first));
        icalcomponent_add_property(event, dateProperty(icalproperty_new_dtend, last.addDays(1)));
    } else {
        icalcomponent_add_property(event, timeProperty(icalproperty_new_dtstart, entry.StartTime, form));
        icalcomponent_add_property(event, timeProperty(icalproperty_new_dtend, entry.EndTime, form));
    }
    addColor(event, entry.Color);
    // The lead alarm is written in seconds; the unit string travels in the X property beside it.
    if (item.RemindMinutesBefore > 0) {
        const QByteArray unit = item.RemindMinutesBeforeEH.toLatin1();
        icalcomponent_add_component(
            event, displayAlarm(item.Subject, item.RemindMinutesBefore * 60, unit.constData()));
    }
    // An appointment can carry both alarms: the lead one and the one at the start.
    if (item.RemindAtEventStart)
        icalcomponent_add_component(event, displayAlarm(item.Subject, 0, nullptr));
    return event;
}

enum class Rule { Daily, Weekly, Monthly, Yearly };

// The member index of a day in a series of the rule that starts on `first`;
// nothing when no member of such a series falls on it.
std::optional<int> memberIndex(Rule rule, QDate first, QDate day)
{
    // A day before the series start is never a member.
    const qint64 days = first.daysTo(day);
    if (days < 0)
        return std::nullopt;
    switch (rule) {
    case Rule::Daily:
        return static_cast<int>(days);
    case Rule::Weekly:
        if (days % 7 != 0)
            return std::nullopt;
        return static_cast<int>(days / 7);
    case Rule::Monthly: {
        // addMonths holds to the month's last day: a series from the 31st reaches the 30th of a
        // 30-day month, so that day is a member and its index is the month count.
        const int months = (day.year() - first.year()) * 12 + day.month() - first.month();
        if (first.addMonths(months) != day)
            return std::nullopt;
        return months;
    }
    case Rule::Yearly:
        // From 29 February our series goes on on 28 February, which no
        // RRULE says.
        if (first.month() == 2 && first.day() == 29)
            return std::nullopt;
        // addYears is used for the same reason: a member is the day the series itself would give
        // for that year.
        if (first.addYears(day.year() - first.year()) != day)
            return std::nullopt;
        return day.year() - first.year();
    }
    return std::nullopt;
}

QDate memberDay(Rule rule, QDate first, int index)
{
    switch (rule) {
    case Rule::Daily:
        return first.addDays(index);
    case Rule::Weekly:
        // 7LL keeps the day count out of int range trouble for large indices.
        return first.addDays(7LL * index);
    case Rule::Monthly:
        return first.addMonths(index);
    case Rule::Yearly:
        return first.addYears(index);
    }
    return first;
}

bool sameFields(const PlannerEntry &a, const PlannerEntry &b)
{
    const TPlannerItem &x = *a.Item;
    const TPlannerItem &y = *b.Item;
    // The reminder unit only counts when there is a lead reminder; without one it is not written.
    if (x.Subject != y.Subject || x.Memo != y.Memo || a.AllDay != b.AllDay || a.Color != b.Color
        || x.RemindMinutesBefore != y.RemindMinutesBefore || x.RemindAtEventStart != y.RemindAtEventStart
        || (x.RemindMinutesBefore > 0 && x.RemindMinutesBeforeEH != y.RemindMinutesBeforeEH))
        return false;
    // Spans are compared in whole days between start and end day, so an event over midnight has
    // span 1 whatever its hours.
    const auto span = [](const PlannerEntry &e) { return OrgDateOf(e.EndTime) - OrgDateOf(e.StartTime); };
    if (span(a) != span(b))
        return false;
    // All-day members may differ in time of day; only their dates are used.
    if (a.AllDay)
        return true;
    // Timed members must share start and end time of day to the millisecond, since the RRULE
    // repeats the first member's times.
    return msKey(OrgTimeOf(a.StartTime)) == msKey(OrgTimeOf(b.StartTime))
        && msKey(OrgTimeOf(a.EndTime)) == msKey(OrgTimeOf(b.EndTime));
}

struct SeriesShape
{
    Rule rule = Rule::Daily;
    int count = 0;
    std::vector<int> missing; // indices below count without a member
};

// The rule the members (sorted by start) follow with the fewest members
// deleted, when they follow one.
std::optional<SeriesShape> detectSeries(const std::vector<const PlannerEntry *> &members)
{
    // Every member must carry the first member's fields, else the group travels member by member.
    for (const PlannerEntry *m : members)
        if (!sameFields(*members.front(), *m))
            return std::nullopt;
    const QDate first = OrgToDate(members.front()->StartTime);
    std::optional<SeriesShape> best;
    // Rules are tried from the shortest step; a later rule replaces an earlier one only with a
    // smaller count.
    for (Rule rule : { Rule::Daily, Rule::Weekly, Rule::Monthly, Rule::Yearly }) {
        std::vector<int> indices;
        bool fits = true;
        for (const PlannerEntry *m : members) {
            const std::optional<int> i = memberIndex(rule, first, OrgToDate(m->StartTime));
            // Indices must rise strictly: two members on the same day under Daily, or out of step
            // under Weekly, fail that rule.
            if (!i || (!indices.empty() && *i <= indices.back())) {
                fits = false;
                break;
            }
            indices.push_back(*i);
        }
        // More deleted members than remaining ones is not that rule (a
        // yearly series from 29 February looks monthly with gaps).
        if (!fits || static_cast<size_t>(indices.back() + 1) > 2 * indices.size())
            continue;
        SeriesShape shape { rule, indices.back() + 1, {} };
        // Example: members 0, 7 and 14 days apart fail Daily (count 15 against 6) and fit Weekly
        // with count 3.
        if (best && best->count <= shape.count)
            continue;
        size_t at = 0;
        // The sorted indices are walked once; each index below count that no member has becomes an
        // EXDATE.
        for (int i = 0; i < shape.count; ++i) {
            if (at < indices.size() && indices[at] == i)
                ++at;
            else
                shape.missing.push_back(i);
        }
        best = shape;
    }
    return best;
}

icalrecurrencetype recurrence(const SeriesShape &shape, QDate first)
{
    icalrecurrencetype r;
    icalrecurrencetype_clear(&r);
    r.count = shape.count;
    r.interval = 1;
    switch (shape.rule) {
    case Rule::Daily:
        r.freq = ICAL_DAILY_RECURRENCE;
        break;
    case Rule::Weekly:
        r.freq = ICAL_WEEKLY_RECURRENCE;
        break;
    case Rule::Monthly:
        r.freq = ICAL_MONTHLY_RECURRENCE;
        // Our monthly series keeps to the month's last day where the start
        // day does not exist: the last of the days 28..start in each month.
        if (first.day() > 28) {
            int n = 0;
            for (int d = 28; d <= first.day(); ++d)
                r.by_month_day[n++] = static_cast<short>(d);
            // libical ends each BY array at the first ICAL_RECURRENCE_ARRAY_MAX.
            r.by_month_day[n] = ICAL_RECURRENCE_ARRAY_MAX;
            r.by_set_pos[0] = -1;
            r.by_set_pos[1] = ICAL_RECURRENCE_ARRAY_MAX;
        }
        break;
    case Rule::Yearly:
        r.freq = ICAL_YEARLY_RECURRENCE;
        break;
    }
    return r;
}

} // namespace

bool HasICalendarContent(const TPlanner &planner)
{
    // Yearly events count even while no Source is set.
    if (!planner.Yearly().empty())
        return true;
    const PlannerSource *source = planner.Source();
    if (!source)
        return false;
    for (int i = 0; i < source->count(); ++i) {
        const PlannerEntry *e = source->at(i);
        // Only saved appointments count; generated and foreign entries do not.
        if (e->Item && !e->Item->Generated)
            return true;
    }
    return false;
}

ICalExport WriteICalendar(const TPlanner &planner)
{
    quietLibical();
    ICalExport result;
    const TimeForm form = systemTimeForm();
    // Without the zone's rules a UTC series would move by an hour at each
    // daylight-saving change.
    const bool timedRules = !form.tzid.isEmpty() || !QTimeZone::systemTimeZone().hasDaylightTime();
    // One DTSTAMP, in UTC, for every event of this export.
    const icaltimetype now = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());

    // ComponentPtr frees the calendar, and with it every component added to it, on every return.
    ComponentPtr calendar(icalcomponent_new_vcalendar());
    icalcomponent *cal = calendar.get();
    icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal, icalproperty_new_prodid("-//tarvix//Ostravelina//EN"));
    icalcomponent_add_property(cal, icalproperty_new_calscale("GREGORIAN"));

    // Saved appointments in item-list order; the export keeps that order for events written one by
    // one.
    std::vector<const PlannerEntry *> saved;
    if (const PlannerSource *source = planner.Source()) {
        for (int i = 0; i < source->count(); ++i) {
            const PlannerEntry *e = source->at(i);
            if (e->Item && !e->Item->Generated)
                saved.push_back(e);
        }
    }
    // Built over all saved entries before writing, so each group is complete when its first member
    // is met.
    QHash<QString, std::vector<const PlannerEntry *>> series;
    for (const PlannerEntry *e : saved)
        if (!e->Item->RepeatID.isEmpty())
            series[e->Item->RepeatID].push_back(e);

    // The zone goes before the events: readers look it up when they meet
    // its TZID.
    const bool anyTimed
        = std::any_of(saved.begin(), saved.end(), [](const PlannerEntry *e) { return !e->AllDay; });
    // The VTIMEZONE is only written when a timed entry can refer to it; its TZID is set to the
    // system id so it matches the TZID parameters timeProperty writes.
    if (anyTimed && form.zone) {
        icalcomponent *zone = icalcomponent_new_clone(icaltimezone_get_component(form.zone));
        if (icalproperty *tzid = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY))
            icalproperty_set_tzid(tzid, form.tzid.constData());
        icalcomponent_add_component(cal, zone);
    }

    QSet<QByteArray> uids;
    // Makes each UID unique within the export: "abc" gives "abc" plus the domain, a second "abc"
    // gives "abc-2", then "abc-3".
    const auto uniqueUid = [&uids](QByteArray uid) {
        QByteArray candidate = uid + kUidDomain;
        for (int n = 2; uids.contains(candidate); ++n)
            candidate = uid + '-' + QByteArray::number(n) + kUidDomain;
        uids.insert(candidate);
        return candidate;
    };

    QSet<QString> seriesDone;
    for (const PlannerEntry *e : saved) {
        const QString &repeatId = e->Item->RepeatID;
        // A RepeatID held by one entry only is written like a single appointment.
        if (!repeatId.isEmpty() && series[repeatId].size() >= 2) {
            // The whole group was written with its first member; later members add nothing.
            if (seriesDone.contains(repeatId))
                continue;
            std::vector<const PlannerEntry *> members = series[repeatId];
            // stable_sort keeps item-list order among members with equal starts.
            std::stable_sort(members.begin(), members.end(),
                [](const PlannerEntry *a, const PlannerEntry *b) { return a->StartTime < b->StartTime; });
            std::optional<SeriesShape> shape = detectSeries(members);
            // A timed series without usable timed rules falls through to member-by-member writing.
            if (shape && !members.front()->AllDay && !timedRules)
                shape.reset();
            if (shape) {
                seriesDone.insert(repeatId);
                const PlannerEntry &first = *members.front();
                // The series' UID comes from its RepeatID; its fields and times come from the
                // earliest member.
                icalcomponent *event = appointmentEvent(first, uniqueUid(repeatId.toUtf8()), form, now);
                const QDate firstDay = OrgToDate(first.StartTime);
                icalcomponent_add_property(event, icalproperty_new_rrule(recurrence(*shape, firstDay)));
                for (int missing : shape->missing) {
                    // Timed EXDATEs carry the first member's time on the missing day, so they name
                    // exactly the moment the RRULE gives.
                    const QDate day = memberDay(shape->rule, firstDay, missing);
                    if (first.AllDay)
                        icalcomponent_add_property(event, dateProperty(icalproperty_new_exdate, day));
                    else
                        icalcomponent_add_property(event,
                            timeProperty(
                                icalproperty_new_exdate, OrgEncode(day, OrgToTime(first.StartTime)), form));
                }
                icalcomponent_add_component(cal, event);
                // Counts every member the one VEVENT stands for.
                result.appointments += static_cast<int>(members.size());
                continue;
            }
            // A member written alone gets a UID from the RepeatID and its own start, made unique
            // as above.
            icalcomponent *event
                = appointmentEvent(*e, uniqueUid(repeatId.toUtf8() + '-' + stamp(e->StartTime)), form, now);
            // A digest: the id comes from our file and may hold anything.
            icalproperty *member
                = icalproperty_new_x(QCryptographicHash::hash(repeatId.toUtf8(), QCryptographicHash::Sha1)
                                         .toHex()
                                         .left(16)
                                         .constData());
            icalproperty_set_x_name(member, kSeriesX);
            icalcomponent_add_property(event, member);
            icalcomponent_add_component(cal, event);
            ++result.appointments;
            continue;
        }
        // A single appointment's UID is its start stamp plus the subject hash; two with equal
        // start and subject get "-2" and so on.
        const QByteArray uid = stamp(e->StartTime) + '-' + subjectHash(e->Item->Subject);
        icalcomponent_add_component(cal, appointmentEvent(*e, uniqueUid(uid), form, now));
        ++result.appointments;
    }

    for (const auto &y : planner.Yearly()) {
        const QDate day = OrgToDate(y->Date);
        // A yearly event whose date is not a valid day is left out and not counted.
        if (!day.isValid())
            continue;
        icalcomponent *event = icalcomponent_new_vevent();
        icalcomponent_add_property(event,
            icalproperty_new_uid(uniqueUid("yearly-" + day.toString(QStringLiteral("yyyyMMdd")).toLatin1()
                + '-' + subjectHash(y->Subject))
                                     .constData()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(now));
        icalcomponent_add_property(event, icalproperty_new_summary(icalText(y->Subject).constData()));
        icalcomponent_add_property(event, dateProperty(icalproperty_new_dtstart, day));
        icalcomponent_add_property(event, dateProperty(icalproperty_new_dtend, day.addDays(1)));
        icalrecurrencetype r;
        icalrecurrencetype_clear(&r);
        r.freq = ICAL_YEARLY_RECURRENCE;
        r.interval = 1;
        // An RRULE without COUNT or UNTIL never ends; isEndlessYearly takes such an event back as
        // a yearly event on import.
        icalcomponent_add_property(event, icalproperty_new_rrule(r));
        // TRANSPARENT: the event does not mark the day as busy.
        icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        addColor(event, y->Color);
        if (y->RemindDaysBefore > 0)
            icalcomponent_add_component(event, displayAlarm(y->Subject, y->RemindDaysBefore * 86400, "dd"));
        if (y->RemindAtEventStart)
            icalcomponent_add_component(event, displayAlarm(y->Subject, 0, nullptr));
        icalcomponent_add_component(cal, event);
        ++result.yearly;
    }

    // The _r variant hands over a buffer that must go back through icalmemory_free_buffer once
    // copied.
    char *written = icalcomponent_as_ical_string_r(cal);
    result.bytes = QByteArray(written);
    icalmemory_free_buffer(written);
    return result;
}

// ---- reading -----------------------------------------------------------------

namespace {

// A point in time read from the file: a whole day, or a local date-time.
struct Moment
{
    // valid is false when the value is missing or gives no usable day; date is true for a DATE
    // value, which sets only day.
    bool valid = false;
    bool date = false;
    QDate day;
    QDateTime local;
};

icaltimezone *zoneOf(icalproperty *p, icalcomponent *calendar)
{
    icalparameter *param = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
    const char *tzid = param ? icalparameter_get_tzid(param) : nullptr;
    // Without a TZID there is no zone: the time is UTC or floating.
    if (!tzid || !*tzid)
        return nullptr;
    // The calendar's own VTIMEZONE goes first, then libical's built-in zones by TZID and by
    // location name.
    if (icaltimezone *zone = icalcomponent_get_timezone(calendar, tzid))
        return zone;
    if (icaltimezone *zone = icaltimezone_get_builtin_timezone_from_tzid(tzid))
        return zone;
    return icaltimezone_get_builtin_timezone(tzid);
}

Moment toMoment(icaltimetype t, icaltimezone *zone)
{
    Moment m;
    // A missing value reads as the null time and gives an invalid Moment.
    if (icaltime_is_null_time(t))
        return m;
    const QDate day(t.year, t.month, t.day);
    if (!day.isValid())
        return m;
    m.day = day;
    if (t.is_date) {
        m.valid = m.date = true;
        return m;
    }
    // Seconds are clamped, so a leap second 60 reads as 59.
    const QTime time(t.hour, t.minute, std::clamp(t.second, 0, 59));
    if (!time.isValid())
        return m;
    // UTC times are converted to the reader's local time.
    if (icaltime_is_utc(t)) {
        m.local = QDateTime(day, time, QTimeZone::utc()).toLocalTime();
    } else if (zone) {
        // With the zone cleared, icaltime_as_timet_with_zone reads the wall-clock fields as times
        // in `zone`.
        t.zone = nullptr;
        m.local = QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(t, zone));
    } else {
        // Floating: the reader's own wall-clock time (a time the clocks skip
        // moves past the gap, as everywhere in the organiser).
        m.local = OrgToDateTime(OrgEncode(day, time));
    }
    // The day follows the local time, so a late-evening UTC time can land on the next local day.
    m.valid = m.local.isValid();
    m.day = m.local.date();
    return m;
}

Moment readMoment(icalproperty *p, icaltimetype (*get)(const icalproperty *), icalcomponent *calendar)
{
    if (!p)
        return {};
    return toMoment(get(p), zoneOf(p, calendar));
}

// The key an occurrence is matched by (EXDATE, RECURRENCE-ID): its day for
// all-day series, its moment otherwise.
qint64 occurrenceKey(const Moment &m, bool allDay)
{
    // All-day occurrences are matched by Julian day, timed ones by epoch seconds.
    return allDay ? m.day.toJulianDay() : m.local.toSecsSinceEpoch();
}

struct EventData
{
    QString subject;
    QString memo;
    std::optional<ColorValue> color;
    Moment start;
    qint64 spanDays = 0; // all-day: days after the first
    // Stays at 30 minutes when the event gives no usable length.
    qint64 lengthSecs = kDefaultLengthSecs; // timed
    // Minutes of the lead reminder; 0 means none has been read yet.
    int lead = 0; // minutes
    QString unit = QStringLiteral("mm");
    bool atStart = false;
    bool cancelled = false;
};

QString bestUnit(int minutes)
{
    // Used when the file gives no unit: 2880 gives "dd", 120 gives "hh", 90 gives "mm".
    if (minutes % 1440 == 0)
        return QStringLiteral("dd");
    if (minutes % 60 == 0)
        return QStringLiteral("hh");
    return QStringLiteral("mm");
}

void readAlarms(icalcomponent *event, icalcomponent *calendar, EventData &data)
{
    for (icalcomponent *alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        icalproperty *p = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (!p)
            continue;
        const icaltriggertype trigger = icalproperty_get_trigger(p);
        qint64 offset = 0; // seconds after the start
        // An absolute trigger becomes an offset from the event start, taken as midnight of the
        // first day for all-day events.
        if (!icaltime_is_null_time(trigger.time)) {
            const Moment at = toMoment(trigger.time, zoneOf(p, calendar));
            if (!at.valid || at.date)
                continue;
            const QDateTime start
                = data.start.date ? QDateTime(data.start.day, QTime(0, 0)) : data.start.local;
            offset = start.secsTo(at.local);
        } else {
            // A relative trigger is its duration; RELATED=END moves it to the event end: (spanDays
            // + 1) days for all-day events, lengthSecs for timed ones.
            offset = icaldurationtype_as_int(trigger.duration);
            icalparameter *related = icalproperty_get_first_parameter(p, ICAL_RELATED_PARAMETER);
            if (related && icalparameter_get_related(related) == ICAL_RELATED_END)
                offset += data.start.date ? (data.spanDays + 1) * 86400 : data.lengthSecs;
        }
        // A trigger at the start sets atStart; triggers after the start are not kept.
        if (offset == 0) {
            data.atStart = true;
        } else if (offset < 0 && data.lead == 0) {
            // Seconds are rounded up to minutes (90 s gives 2) and held to 999 days.
            const qint64 minutes = (-offset + 59) / 60;
            data.lead = static_cast<int>(std::min<qint64>(minutes, 999LL * 1440));
            const QString unit = xValue(alarm, kLeadUnitX).toLower();
            // The unit written by the export is taken when it is one of the three; anything else
            // is derived from the minutes.
            data.unit = (unit == u"mm" || unit == u"hh" || unit == u"dd") ? unit : bestUnit(data.lead);
        }
    }
}

std::optional<EventData> readEvent(icalcomponent *event, icalcomponent *calendar)
{
    EventData data;
    data.subject = text(icalcomponent_get_summary(event));
    data.memo = text(icalcomponent_get_description(event));
    data.color = readColor(event);
    // Cancelled events are still read, so that the import can skip them and overrides can cancel a
    // member.
    data.cancelled = icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED;
    data.start = readMoment(
        icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY), icalproperty_get_dtstart, calendar);
    // An event without a usable DTSTART cannot be placed and is reported as failed.
    if (!data.start.valid)
        return std::nullopt;
    const Moment end = readMoment(
        icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY), icalproperty_get_dtend, calendar);
    icalproperty *duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY);
    if (data.start.date) {
        qint64 days = 1;
        // A DATE end is exclusive; a timed end after midnight also covers its own day. Example:
        // DTSTART on day D and a DATE DTEND on D+1 give 1 day, spanDays 0.
        if (end.valid)
            days = data.start.day.daysTo(end.day) + ((end.date || end.local.time() == QTime(0, 0)) ? 0 : 1);
        else if (duration)
            days = (icaldurationtype_as_int(icalproperty_get_duration(duration)) + 86399) / 86400;
        // Every all-day event covers at least its first day.
        data.spanDays = std::max<qint64>(days, 1) - 1;
    } else {
        qint64 secs = 0;
        if (end.valid)
            secs = data.start.local.secsTo(end.date ? QDateTime(end.day, QTime(0, 0)) : end.local);
        else if (duration)
            secs = icaldurationtype_as_int(icalproperty_get_duration(duration));
        // A zero or negative length becomes the default length.
        data.lengthSecs = secs > 0 ? secs : kDefaultLengthSecs;
    }
    readAlarms(event, calendar, data);
    return data;
}

// One appointment to add.
struct NewEntry
{
    const EventData *data = nullptr;
    Moment start;
};

bool isEndlessYearly(icalcomponent *event, const EventData &data)
{
    icalproperty *p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    // Only an all-day event with exactly one RRULE can be a yearly event.
    if (!p || !data.start.date || icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY))
        return false;
    const icalrecurrencetype r = icalproperty_get_rrule(p);
    const auto onlyOrNone = [](const short *by, int value) {
        return by[0] == ICAL_RECURRENCE_ARRAY_MAX || (by[0] == value && by[1] == ICAL_RECURRENCE_ARRAY_MAX);
    };
    // A yearly rule with step 1, no COUNT or UNTIL, BYMONTH and BYMONTHDAY absent or equal to the
    // start's, no other BY part and a single-day length: what a yearly event can hold.
    return r.freq == ICAL_YEARLY_RECURRENCE && r.interval <= 1 && r.count == 0
        && icaltime_is_null_time(r.until) && onlyOrNone(r.by_month, data.start.day.month())
        && onlyOrNone(r.by_month_day, data.start.day.day()) && r.by_day[0] == ICAL_RECURRENCE_ARRAY_MAX
        && r.by_year_day[0] == ICAL_RECURRENCE_ARRAY_MAX && r.by_week_no[0] == ICAL_RECURRENCE_ARRAY_MAX
        && r.by_set_pos[0] == ICAL_RECURRENCE_ARRAY_MAX && data.spanDays == 0;
}

// The starts of a repeating event's members, in order; false in `ended`
// when the expansion stopped at a bound of ours.
std::vector<Moment> expand(icalcomponent *event, icalcomponent *calendar, const EventData &data, bool &cut)
{
    icalproperty *startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    icalproperty *ruleProperty = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    std::vector<Moment> starts;
    // An event without RRULE has its start as its only member.
    if (!ruleProperty) {
        starts.push_back(data.start);
        return starts;
    }
    const icalrecurrencetype rule = icalproperty_get_rrule(ruleProperty);
    icaltimezone *zone = zoneOf(startProperty, calendar);
    icaltimetype dtstart = icalproperty_get_dtstart(startProperty);
    // With the zone on DTSTART the iterator steps in that zone's wall-clock time, so a 09:00
    // series stays at 09:00 across daylight-saving changes.
    if (zone)
        dtstart.zone = zone;
    // An open rule has neither COUNT nor UNTIL.
    const bool open = rule.count == 0 && icaltime_is_null_time(rule.until);
    // An open rule is expanded only up to kOpenSeriesYears after today.
    const QDate limit = OrgToDate(OrgToday()).addYears(kOpenSeriesYears);
    icalrecur_iterator *it = icalrecur_iterator_new(rule, dtstart);
    if (!it) {
        starts.push_back(data.start);
        return starts;
    }
    qint64 lastKey = LLONG_MIN;
    int steps = 0;
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
         t = icalrecur_iterator_next(it)) {
        // Members we cannot use still count, so no rule runs for ever.
        if (++steps > 4 * kMaxSeriesMembers) {
            cut = true;
            break;
        }
        // Members of a UTC start are tagged UTC so toMoment converts them to local time.
        if (icaltime_is_utc(dtstart))
            t.zone = icaltimezone_get_utc_timezone();
        const Moment m = toMoment(t, zone);
        if (!m.valid)
            continue; // this member only
        if (open && m.day > limit) {
            cut = true;
            break;
        }
        // At kMaxSeriesMembers members the expansion stops and reports the cut.
        if (static_cast<int>(starts.size()) >= kMaxSeriesMembers) {
            cut = true;
            break;
        }
        const qint64 key = occurrenceKey(m, data.start.date);
        // Keys must rise; a key equal to or before the last one is dropped.
        if (key <= lastKey)
            continue; // the same moment again (an hour clocks repeat)
        lastKey = key;
        starts.push_back(m);
    }
    icalrecur_iterator_free(it);
    // The start is always the first member, also where the rule would
    // not give it.
    const qint64 firstKey = occurrenceKey(data.start, data.start.date);
    // When COUNT is set, adding the start keeps the total at COUNT: a COUNT of 3 whose rule skips
    // the start gives 3 members plus the start, and the last is dropped.
    if (starts.empty() || occurrenceKey(starts.front(), data.start.date) != firstKey) {
        starts.insert(starts.begin(), data.start);
        if (rule.count > 0 && static_cast<int>(starts.size()) > rule.count)
            starts.pop_back();
    }
    return starts;
}

QSet<qint64> exceptions(icalcomponent *event, icalcomponent *calendar, bool allDay)
{
    QSet<qint64> keys;
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        const Moment m = readMoment(p, icalproperty_get_exdate, calendar);
        if (m.valid)
            keys.insert(occurrenceKey(m, allDay || m.date));
    }
    return keys;
}

// The bytes with an END line for every component still open at their end.
QByteArray closeOpenComponents(const QByteArray &bytes)
{
    QList<QByteArray> open;
    // Keeps a stack of open BEGIN names; an END only closes the innermost one when its name
    // matches.
    for (const QByteArray &raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed().toUpper();
        if (line.startsWith("BEGIN:"))
            open.append(line.mid(6));
        else if (line.startsWith("END:") && !open.isEmpty() && open.last() == line.mid(4))
            open.removeLast();
    }
    // Only bytes whose outermost open component is VCALENDAR are changed.
    if (open.isEmpty() || open.first() != "VCALENDAR")
        return bytes;
    QByteArray closed = bytes;
    if (!closed.endsWith('\n'))
        closed += "\r\n";
    // Open components are closed innermost first.
    while (!open.isEmpty())
        closed += "END:" + open.takeLast() + "\r\n";
    return closed;
}

struct EntryKey
{
    QString subject;
    qint64 start;
    qint64 end;
    bool operator==(const EntryKey &) const = default;
};
// Hashes all three fields that operator== compares, so equal keys hash alike.
size_t qHash(const EntryKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.subject, k.start, k.end);
}

} // namespace

ICalImportResult ImportICalendar(TPlanner &planner, const QByteArray &bytes, const ICalProgress &progress)
{
    quietLibical();
    ICalImportResult result;
    PlannerSource *source = planner.Source();
    ComponentPtr root(icalparser_parse_string(bytes.constData()));
    // A file cut short (a download that broke off) still gives what it holds.
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) {
        const QByteArray closed = closeOpenComponents(bytes);
        if (closed.size() != bytes.size())
            root.reset(icalparser_parse_string(closed.constData()));
    }
    std::vector<icalcomponent *> calendars;
    if (root) {
        // A single calendar is the root itself; otherwise the VCALENDARs inside the root are
        // taken.
        if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
            calendars.push_back(root.get());
        } else {
            for (icalcomponent *c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
                 c; c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
                calendars.push_back(c);
        }
    }
    // Nothing calendar-like was found; nothing is added.
    if (calendars.empty()) {
        result.notCalendar = true;
        return result;
    }
    // Without a Source nothing is imported, although the bytes were a calendar.
    if (!source)
        return result;

    // Keys of the saved appointments already present; each new entry is added to it too, so
    // duplicates within the file are skipped as well.
    QSet<EntryKey> existing;
    for (int i = 0; i < source->count(); ++i) {
        const PlannerEntry *e = source->at(i);
        if (e->Item && !e->Item->Generated)
            existing.insert({ e->Item->Subject, msKey(e->StartTime), msKey(e->EndTime) });
    }
    QSet<std::pair<QString, int>> existingYearly;
    const auto yearlyKey = [](const QString &subject, QDate day) {
        // Year-free key: 14 March gives 314, so a yearly event matches whatever year it started
        // in.
        return std::pair<QString, int>(subject, day.month() * 100 + day.day());
    };
    for (const auto &y : planner.Yearly())
        existingYearly.insert(yearlyKey(y->Subject, OrgToDate(y->Date)));

    // The total counts every VEVENT, overrides and cancelled ones included, and each one reports
    // once.
    int total = 0;
    for (icalcomponent *cal : calendars)
        total += icalcomponent_count_components(cal, ICAL_VEVENT_COMPONENT);
    int done = 0;

    // New series ids for the members of series that travelled one by one.
    QHash<QString, QString> seriesIds;
    // All appends fall inside one update bracket, closed after the last calendar.
    source->beginUpdate();
    for (icalcomponent *cal : calendars) {
        // Overrides of single members (RECURRENCE-ID) by UID.
        std::vector<icalcomponent *> events;
        QHash<QString, std::vector<icalcomponent *>> overrides;
        QSet<QString> masters;
        for (icalcomponent *c = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); c;
             c = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
            events.push_back(c);
            const QString uid = text(icalcomponent_get_uid(c));
            // Masters are the UIDs that have an event without RECURRENCE-ID.
            if (!icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY) && !uid.isEmpty())
                masters.insert(uid);
        }
        for (icalcomponent *c : events) {
            const QString uid = text(icalcomponent_get_uid(c));
            // Overrides are grouped under their master's UID; one whose master is absent is
            // imported as an event of its own.
            if (icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY) && masters.contains(uid))
                overrides[uid].push_back(c);
        }

        for (icalcomponent *event : events) {
            const QString uid = text(icalcomponent_get_uid(event));
            const auto report = [&] {
                if (progress)
                    progress(++done, total);
            };
            if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)
                && masters.contains(uid)) {
                // Counted for progress here; it is read when its master is handled.
                report(); // handled with its series
                continue;
            }
            const std::optional<EventData> data = readEvent(event, cal);
            if (!data) {
                ++result.failed;
                const QString subject = text(icalcomponent_get_summary(event));
                // A failed event is named by its subject, or by its UID when it has none.
                result.failedEvents << (subject.isEmpty() ? uid : subject);
                report();
                continue;
            }
            if (data->cancelled) {
                report();
                continue;
            }
            // An endless yearly event becomes a yearly event, unless one with the same subject,
            // day and month exists already.
            if (isEndlessYearly(event, *data)) {
                const auto key = yearlyKey(data->subject, data->start.day);
                if (existingYearly.contains(key)) {
                    ++result.skipped;
                } else {
                    existingYearly.insert(key);
                    TPlannerItemYearly *y = planner.AddYearly();
                    y->Subject = data->subject;
                    y->Date = OrgFromDate(data->start.day);
                    if (data->color)
                        y->Color = *data->color;
                    y->RemindAtEventStart = data->atStart;
                    // Lead minutes are rounded up to days: 90 minutes gives 1 day, 0 gives 0.
                    y->RemindDaysBefore = (data->lead + 1439) / 1440;
                    ++result.added;
                }
                report();
                continue;
            }

            bool cut = false;
            std::vector<Moment> starts = expand(event, cal, *data, cut);
            // A series cut short is named in openSeries; its members up to the cut are still
            // imported.
            if (cut)
                result.openSeries << data->subject;
            // EXDATE keys take the same form as the members' keys for this series.
            const QSet<qint64> excluded = exceptions(event, cal, data->start.date);
            // Overrides replace the member they name; one naming no member
            // is a member of its own.
            std::vector<EventData> overrideData;
            std::map<qint64, size_t> overrideAt;
            for (icalcomponent *o : overrides.value(uid)) {
                const Moment id = readMoment(icalcomponent_get_first_property(o, ICAL_RECURRENCEID_PROPERTY),
                    icalproperty_get_recurrenceid, cal);
                std::optional<EventData> od = readEvent(o, cal);
                if (!id.valid || !od) {
                    ++result.failed;
                    result.failedEvents << text(icalcomponent_get_summary(o));
                    continue;
                }
                if (od->subject.isEmpty())
                    od->subject = data->subject;
                overrideData.push_back(*od);
                // Overrides are found by the key of the member they name; a second override with
                // the same key takes the place.
                overrideAt[occurrenceKey(id, data->start.date)] = overrideData.size() - 1;
            }
            std::vector<NewEntry> entries;
            std::vector<bool> overrideUsed(overrideData.size(), false);
            for (const Moment &m : starts) {
                const qint64 key = occurrenceKey(m, data->start.date);
                if (excluded.contains(key))
                    continue;
                const auto o = overrideAt.find(key);
                if (o != overrideAt.end()) {
                    overrideUsed[o->second] = true;
                    const EventData &od = overrideData[o->second];
                    // A cancelled override removes its member without adding anything.
                    if (!od.cancelled)
                        entries.push_back({ &od, od.start });
                    continue;
                }
                // The pointers into data and overrideData stay valid: neither changes until these
                // entries are written below.
                entries.push_back({ &*data, m });
            }
            // An override that named no member is added as a member of its own.
            for (size_t i = 0; i < overrideData.size(); ++i)
                if (!overrideUsed[i] && !overrideData[i].cancelled)
                    entries.push_back({ &overrideData[i], overrideData[i].start });
            report();

            QString repeatId;
            // Members of one event share a new RepeatID; single events carrying the same series
            // digest share one id across all calendars of this import.
            if (entries.size() >= 2) {
                repeatId = MakeUniqueId();
            } else if (const QString series = xValue(event, kSeriesX); !series.isEmpty()) {
                QString &id = seriesIds[series];
                if (id.isEmpty())
                    id = MakeUniqueId();
                repeatId = id;
            }
            for (const NewEntry &n : entries) {
                const EventData &d = *n.data;
                OrgDateTime start = 0;
                OrgDateTime end = 0;
                if (d.start.date) {
                    start = AllDayStart(n.start.day);
                    // An all-day entry ends on its last day, spanDays after the member's day.
                    end = AllDayEnd(n.start.day.addDays(d.spanDays));
                } else {
                    start = OrgFromDateTime(n.start.local);
                    end = OrgFromDateTime(n.start.local.addSecs(d.lengthSecs));
                }
                // 0 marks a date that could not be converted; such a member is reported as failed.
                if (start == 0 || end == 0) {
                    ++result.failed;
                    result.failedEvents << d.subject;
                    continue;
                }
                const EntryKey key { d.subject, msKey(start), msKey(end) };
                // An entry equal in subject, start and end to one already present or added earlier
                // in this import is skipped.
                if (existing.contains(key)) {
                    ++result.skipped;
                    continue;
                }
                existing.insert(key);
                PlannerEntry entry;
                entry.Text = MakeDisplayText(d.subject, d.memo);
                entry.StartTime = start;
                entry.EndTime = end;
                entry.AllDay = d.start.date;
                // Events without a readable colour get the default appointment colour.
                entry.Color = d.color.value_or(kDefaultAppointmentColor);
                entry.Item = std::make_unique<TPlannerItem>();
                TPlannerItem &item = *entry.Item;
                item.Subject = d.subject;
                item.Memo = d.memo;
                item.RemindMinutesBefore = d.lead;
                item.RemindMinutesBeforeEH = d.unit;
                item.RemindAtEventStart = d.atStart;
                item.RepeatID = repeatId;
                source->append(std::move(entry));
                ++result.added;
            }
        }
    }
    // Closes the bracket opened before the first calendar; every return above it comes before
    // beginUpdate.
    source->endUpdate();
    return result;
}

} // namespace ov
