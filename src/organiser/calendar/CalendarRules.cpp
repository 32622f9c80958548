/*
 * Builds the planner's derived views from its entries, yearly events, open to-dos and contact
 * birthdays. These views are calendar entries generated for a date range, the overview grouped
 * into today, running and tomorrow, searchable table rows, busy-day sets, captions and navigation
 * steps. `GenerateOccurrences` checks `HasGeneratedOccurrence` by text and day before each add, so
 * calling it again over an overlapping range does not duplicate entries. `IsAppointment` keeps
 * entries flagged Generated out of the overview and the table. The to-do texts in the overview
 * come from the same builder used for the generated occurrences.
 */
#include "organiser/calendar/CalendarRules.h"

#include "core/DateTimeFormat.h"
#include "organiser/calendar/PlannerSource.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/contacts/TAdrList.h"
#include "organiser/todo/TTodoList.h"

#include <algorithm>

namespace ov {

namespace {

// These English abbreviations are indexed by month - 1 and are used in birthday texts whatever the
// locale.
constexpr const char *kEnglishMonths[12]
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

// An invalid day, such as 29 February from `SameDayInYear` in a common year, is out of range.
bool InRange(QDate day, QDate first, QDate last)
{
    return day.isValid() && day >= first && day <= last;
}

// A to-do that still asks for work.
bool IsOpenTodo(const TTodoListItem &item)
{
    // A to-do is open when it is not in the trash, is less than 100% complete and has a due date.
    return !item.InTrash && item.Completion < 100 && item.DueDate != 0;
}

bool IsAppointment(const PlannerEntry &entry)
{
    // An entry without program data counts as an appointment.
    return !(entry.Item && entry.Item->Generated);
}

QString WithCount(const QString &word, qsizetype count)
{
    // A count of 0 gives the bare word, for example "Today"; a count of 3 gives "Today (3)".
    return count > 0 ? word + QStringLiteral(" (") + QString::number(count) + u')' : word;
}

// The rows of one day's group (Today, Tomorrow).
QList<OverviewRow> DayRows(const TPlanner &planner, const TTodoList *todos, const TAdrList *contacts, QDate day,
    const OccurrenceWords &words)
{
    // Rows come in a fixed order: to-dos due that day, birthdays, yearly events, then appointments
    // starting that day ordered by start. Birthdays match day and month only, so a 29 February
    // birthday appears only in leap years.
    QList<OverviewRow> rows;
    if (todos) {
        for (const auto &item : todos->Items())
            if (IsOpenTodo(*item) && IsOnDay(item->DueDate, day))
                rows.append({ TodoOccurrenceText(words.todo, item->Subject), kOverviewTodoColor,
                    OverviewKind::Todo, nullptr });
    }
    if (contacts) {
        for (const auto &contact : contacts->Items())
            for (const TAdrBirthday &slot : contact->Birthdays) {
                if (slot.Name.isEmpty() || slot.Date == 0)
                    continue;
                const QDate date = OrgToDate(slot.Date);
                if (date.isValid() && date.day() == day.day() && date.month() == day.month())
                    rows.append({ words.birthday + QStringLiteral(": ") + slot.Name, kOverviewBirthdayColor,
                        OverviewKind::Birthday, nullptr });
            }
    }
    for (const auto &event : planner.Yearly())
        if (event->Date != 0 && IsOnDay(event->Date, day))
            rows.append({ event->Subject, kOverviewYearlyColor, OverviewKind::Yearly, nullptr });

    QList<PlannerEntry *> starting;
    if (PlannerSource *source = planner.Source())
        for (int i = 0; i < source->count(); ++i) {
            PlannerEntry *entry = source->at(i);
            if (IsAppointment(*entry) && IsOnDay(entry->StartTime, day))
                starting.append(entry);
        }
    // The stable sort keeps source order among entries with equal start times.
    std::stable_sort(starting.begin(), starting.end(),
        [](const PlannerEntry *a, const PlannerEntry *b) { return a->StartTime < b->StartTime; });
    for (PlannerEntry *entry : starting) {
        if (entry->AllDay)
            rows.append({ EntrySubject(*entry), kOverviewAllDayColor, OverviewKind::AllDayAppointment, entry });
        else
            rows.append({ OrgToTime(entry->StartTime).toString(QStringLiteral("hh:mm")) + u' '
                    + EntrySubject(*entry),
                kOverviewTimedColor, OverviewKind::TimedAppointment, entry });
    }
    return rows;
}

} // namespace

PlannerPage PlannerPageFromIndex(int index)
{
    // Any index outside 0..kPlannerPageCount-1 falls back to the week page.
    return index >= 0 && index < kPlannerPageCount ? PlannerPage(index) : PlannerPage::Week;
}

QString TodoOccurrenceText(const QString &todoWord, const QString &subject)
{
    return todoWord + QStringLiteral(": ") + subject;
}

// The name and date are separated by CR LF. The date takes the form day-month-year, with a
// two-digit day, an English month abbreviation and a four-digit year. The date line is left off if
// the date is invalid.
QString BirthdayOccurrenceText(const QString &birthdayWord, const TAdrBirthday &slot)
{
    QString text = birthdayWord + QStringLiteral(": ") + slot.Name + QStringLiteral("\r\n");
    const QDate date = OrgToDate(slot.Date);
    if (date.isValid())
        text += QStringLiteral("%1-%2-%3")
                    .arg(date.day(), 2, 10, QLatin1Char('0'))
                    .arg(QLatin1String(kEnglishMonths[date.month() - 1]))
                    .arg(date.year(), 4, 10, QLatin1Char('0'));
    return text;
}

// Unlike `YearlyDateIn`, 29 February here gives an invalid date in a common year, and the callers
// skip it.
QDate SameDayInYear(QDate date, int year)
{
    if (!date.isValid())
        return {};
    return QDate(year, date.month(), date.day()); // invalid for 29 February outside leap years
}

void GenerateOccurrences(TPlanner &planner, const TTodoList *todos, const TAdrList *contacts, QDate first,
    QDate last, const OccurrenceWords &words)
{
    if (!first.isValid() || !last.isValid() || !planner.Source())
        return;
    // A reversed range is accepted and swapped.
    if (last < first)
        std::swap(first, last);

    // Each year touched by the range is visited. A range from December to January therefore
    // projects yearly events into both years, and `InRange` discards days outside it.
    for (int year = first.year(); year <= last.year(); ++year)
        for (const auto &event : planner.Yearly()) {
            const QDate day = SameDayInYear(OrgToDate(event->Date), year);
            if (InRange(day, first, last) && !planner.HasGeneratedOccurrence(event->Subject, day))
                planner.AddGeneratedOccurrence(event->Subject, event->Color, day, day);
        }

    if (todos) {
        for (const auto &item : todos->Items()) {
            if (!IsOpenTodo(*item))
                continue;
            const QDate day = OrgToDate(item->DueDate);
            if (!InRange(day, first, last))
                continue;
            const QString text = TodoOccurrenceText(words.todo, item->Subject);
            // The display text and day form the duplicate key, so two to-dos with the same subject
            // due on the same day give one entry.
            if (!planner.HasGeneratedOccurrence(text, day))
                planner.AddGeneratedOccurrence(text, kTodoOccurrenceColor, day, day);
        }
    }

    if (contacts) {
        for (int year = first.year(); year <= last.year(); ++year)
            for (const auto &contact : contacts->Items())
                for (const TAdrBirthday &slot : contact->Birthdays) {
                    // A slot without a date is not a birthday on 30 December.
                    if (slot.Name.isEmpty() || slot.Date == 0)
                        continue;
                    const QDate day = SameDayInYear(OrgToDate(slot.Date), year);
                    if (!InRange(day, first, last))
                        continue;
                    const QString text = BirthdayOccurrenceText(words.birthday, slot);
                    if (!planner.HasGeneratedOccurrence(text, day))
                        planner.AddGeneratedOccurrence(text, kBirthdayOccurrenceColor, day, day);
                }
    }
}

// The Today group is always present, even when it is empty. The Running and Tomorrow groups are
// added only when they have rows.
QList<OverviewGroup> PlannerOverview(const TPlanner &planner, const TTodoList *todos, const TAdrList *contacts,
    QDate today, const OverviewWords &words, const QLocale &locale)
{
    QList<OverviewGroup> groups;

    OverviewGroup todayGroup { OverviewGroupKind::Today, {}, DayRows(planner, todos, contacts, today, words.occurrence) };
    todayGroup.header = WithCount(words.today, todayGroup.rows.size());
    groups.append(todayGroup);

    OverviewGroup running { OverviewGroupKind::Running, {}, {} };
    const OrgDateTime todayStart = OrgFromDate(today);
    if (PlannerSource *source = planner.Source()) {
        QList<PlannerEntry *> entries;
        for (int i = 0; i < source->count(); ++i) {
            PlannerEntry *entry = source->at(i);
            // Started on an earlier day and not over by midnight this morning.
            if (IsAppointment(*entry) && entry->StartTime != 0 && OrgToDate(entry->StartTime) < today
                && entry->EndTime > todayStart)
                entries.append(entry);
        }
        std::stable_sort(entries.begin(), entries.end(),
            [](const PlannerEntry *a, const PlannerEntry *b) { return a->StartTime < b->StartTime; });
        for (PlannerEntry *entry : entries) {
            // Only the dates are formatted, in the locale's short date format; the times are
            // dropped.
            const QString from = FormatDateTime(u"ddddd", OrgToDateTime(OrgDateOf(entry->StartTime)), locale);
            const QString to = FormatDateTime(u"ddddd", OrgToDateTime(OrgDateOf(entry->EndTime)), locale);
            running.rows.append({ EntrySubject(*entry) + QStringLiteral(" (") + from + u'-' + to + u')',
                entry->AllDay ? kOverviewAllDayColor : kOverviewTimedColor,
                entry->AllDay ? OverviewKind::AllDayAppointment : OverviewKind::TimedAppointment, entry });
        }
    }
    if (!running.rows.isEmpty()) {
        running.header = WithCount(words.running, running.rows.size());
        groups.append(running);
    }

    OverviewGroup tomorrow { OverviewGroupKind::Tomorrow, {},
        DayRows(planner, todos, contacts, today.addDays(1), words.occurrence) };
    if (!tomorrow.rows.isEmpty()) {
        tomorrow.header = WithCount(words.tomorrow, tomorrow.rows.size());
        groups.append(tomorrow);
    }
    return groups;
}

QString EntrySubject(const PlannerEntry &entry)
{
    return entry.Item ? entry.Item->Subject : entry.Text;
}

bool PlannerTableAccepts(const PlannerEntry &entry, const QString &search)
{
    if (!IsAppointment(entry))
        return false;
    // The trimmed text only decides whether a search is present. The untrimmed search is then
    // matched case-insensitively against the display text, so surrounding spaces must match too.
    const QString wanted = search.trimmed();
    return wanted.isEmpty() || entry.Text.toLower().contains(search.toLower());
}

PlannerTableRow PlannerTableRowOf(PlannerEntry &entry)
{
    PlannerTableRow row;
    row.entry = &entry;
    row.icon = entry.Item && !entry.Item->RepeatID.isEmpty() ? kSeriesIcon : kAppointmentIcon;
    row.subject = EntrySubject(entry);
    row.startDate = OrgToDate(entry.StartTime);
    row.endDate = OrgToDate(entry.EndTime);
    // All-day rows leave the times unset, so no time is shown for them.
    if (!entry.AllDay) {
        row.startTime = OrgToTime(entry.StartTime);
        row.endTime = OrgToTime(entry.EndTime);
    }
    return row;
}

QList<PlannerTableRow> PlannerTableRows(const TPlanner &planner, const QString &search)
{
    QList<PlannerTableRow> rows;
    if (PlannerSource *source = planner.Source())
        for (int i = 0; i < source->count(); ++i)
            if (PlannerEntry *entry = source->at(i); PlannerTableAccepts(*entry, search))
                rows.append(PlannerTableRowOf(*entry));
    return rows;
}

// Every entry counts, including Generated ones, which the table leaves out. Example: an entry from
// 3 to 6 January queried for 5 to 10 January marks 5 and 6 January. A reversed or invalid range
// gives an empty set.
QSet<QDate> BusyDays(const PlannerSource &source, QDate first, QDate last)
{
    QSet<QDate> days;
    if (!first.isValid() || !last.isValid() || last < first)
        return days;
    for (int i = 0; i < source.count(); ++i) {
        const PlannerEntry *entry = source.at(i);
        const QDate start = OrgToDate(entry->StartTime);
        const QDate end = OrgToDate(entry->EndTime);
        if (!start.isValid() || !end.isValid() || end < first || start > last)
            continue;
        for (QDate d = std::max(start, first); d <= std::min(end, last); d = d.addDays(1))
            days.insert(d);
    }
    return days;
}

QDate WeekFirstDay(QDate date, Qt::DayOfWeek weekStart)
{
    if (!date.isValid())
        return {};
    // Example: a Wednesday (3) with weeks starting on Monday (1) steps back (3 - 1 + 7) % 7 = 2
    // days. A Sunday with weeks starting on Sunday steps back 0 days.
    return date.addDays(-((date.dayOfWeek() - int(weekStart) + 7) % 7));
}

QString PlannerCaption(
    PlannerPage page, QDate date, Qt::DayOfWeek weekStart, const QString &weekWord, const QLocale &locale)
{
    if (!date.isValid())
        return {};
    const auto format = [&locale](QStringView pattern, QDate day) {
        return FormatDateTime(pattern, QDateTime(day, QTime(0, 0)), locale);
    };
    switch (page) {
    case PlannerPage::Day:
        return format(u"dddddd", date);
    case PlannerPage::Week: {
        const QDate first = WeekFirstDay(date, weekStart);
        // The week number is taken from the fourth day of the shown week. For weeks starting on
        // Monday that day is Thursday, which fixes the ISO week.
        return format(u"ddddd", first) + QStringLiteral("  -  ") + format(u"ddddd", first.addDays(6))
            + QStringLiteral("   (") + weekWord + u' ' + QString::number(first.addDays(3).weekNumber()) + u')';
    }
    case PlannerPage::Month:
        return format(u"mmmm yyyy", date);
    case PlannerPage::Year:
        return QString::number(date.year());
    case PlannerPage::Table:
        break;
    }
    return {};
}

// A direction of 0 counts as forward. The table page returns the date unchanged. A month step from
// 31 January lands on the last day of February.
QDate PlannerStep(PlannerPage page, QDate date, int direction)
{
    const int step = direction < 0 ? -1 : 1;
    switch (page) {
    case PlannerPage::Day:
        return date.addDays(step);
    case PlannerPage::Week:
        return date.addDays(7 * step);
    case PlannerPage::Month:
        return date.addMonths(step);
    case PlannerPage::Year:
        return date.addMonths(12 * step);
    case PlannerPage::Table:
        break;
    }
    return date;
}

int SanitizeTimeScale(int minutes)
{
    // Only 5, 10, 15, 30 and 60 minutes are accepted; any other value gives 30.
    switch (minutes) {
    case 5:
    case 10:
    case 15:
    case 30:
    case 60:
        return minutes;
    default:
        return 30;
    }
}

} // namespace ov
