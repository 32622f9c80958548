/*
 * Decides on each tick which alarms, to-dos, appointments, yearly events and birthdays are due. It
 * marks each one in its store so it comes once, and returns the rows together with the counts
 * behind the smart alert. tick reads the clock once and hands the same moment to every step in a
 * fixed order. The steps share only the result and the stores. Rows keep raw pointers to their
 * sources, so snooze checks ReminderSourceHeld before it writes. snooze stores a later moment in
 * the same fields the steps read: ReminderDate, WarnAgainIn, SnoozeUntil, or a new one-time alarm.
 * A later tick then brings the row back.
 */
#include "organiser/reminders/ReminderClock.h"

#include "core/Clock.h"
#include "organiser/alarms/TAlarmList.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/contacts/TAdrList.h"
#include "organiser/todo/TTodoList.h"
#include "utilities/translation/Translation.h"

#include <QLocale>
#include <algorithm>

namespace ov {

namespace {

// The result is zero-padded 24-hour time, so plain text comparison in sortsBefore orders it as
// time: "09:05" < "10:00".
QString hhnn(OrgDateTime value)
{
    return OrgToTime(value).toString(QStringLiteral("hh:mm"));
}

bool sameDayAndMonth(QDate a, QDate b)
{
    // The year is ignored. An invalid date, such as one made from a zero value, never matches.
    return a.isValid() && b.isValid() && a.month() == b.month() && a.day() == b.day();
}

// The day and month of `date` in `year`; 29 February falls on the 28th in
// other years.
QDate inYear(QDate date, int year)
{
    // Only 29 February can fail here, since the month stays the same. Example: 29 Feb 2024 moved
    // into 2025 is invalid and becomes 28 Feb 2025.
    QDate moved(year, date.month(), date.day());
    if (!moved.isValid())
        moved = QDate(year, date.month(), 28);
    return moved;
}

// Whether a repeating alarm is due today: one of its weekdays, or the day of
// month (Month) or day and month (Year) of its RemindTime.
bool alarmDueToday(const TAlarmItem &alarm, QDate today)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, matching this array's order at index
    // dayOfWeek - 1.
    const bool weekdays[7] = { alarm.Mon, alarm.Tue, alarm.Wed, alarm.Thu, alarm.Fri, alarm.Sat, alarm.Sun };
    if (weekdays[today.dayOfWeek() - 1])
        return true;
    const QDate date = OrgToDate(alarm.RemindTime);
    // Days are compared as they are, so a RemindTime on the 31st matches only in months that have
    // a 31st.
    if (alarm.Month && date.isValid() && date.day() == today.day())
        return true;
    return alarm.Year && sameDayAndMonth(date, today);
}

QString birthdayText(const QString &name)
{
    return GetText(2387) + QStringLiteral(": ") + name;
}

ReminderRow contactRow(TAdrItem *contact, int slot, QDate rowDate)
{
    ReminderRow row;
    row.kind = ReminderKind::Contact;
    // Slots are numbered from 1, while the array index starts at 0.
    row.text = birthdayText(contact->Birthdays[static_cast<size_t>(slot - 1)].Name);
    row.date = rowDate;
    row.sortDate = OrgFromDate(rowDate);
    row.slot = slot;
    row.contact = contact;
    return row;
}

template <typename List, typename T> bool holds(const List &list, const T *item)
{
    // Compares by address against the pointers the store owns.
    return std::any_of(list.begin(), list.end(), [item](const auto &p) { return p.get() == item; });
}

} // namespace

int ReminderRow::icon() const
{
    switch (kind) {
    case ReminderKind::Alarm:
        return kReminderIconAlarm;
    case ReminderKind::Todo:
        return kReminderIconTodo;
    case ReminderKind::Calendar:
    case ReminderKind::Yearly:
        return kReminderIconCalendar;
    case ReminderKind::Contact:
        break;
    }
    // Contact and any value not listed get the contact icon.
    return kReminderIconContact;
}

QString ReminderRow::kindText() const
{
    switch (kind) {
    case ReminderKind::Alarm:
        return QStringLiteral("alarm");
    case ReminderKind::Todo:
        return QStringLiteral("todo");
    case ReminderKind::Calendar:
        return QStringLiteral("calendar");
    case ReminderKind::Yearly:
        return QStringLiteral("yearly");
    case ReminderKind::Contact:
        break;
    }
    // For example, slot 3 gives "contacts3".
    return QStringLiteral("contacts") + QString::number(slot);
}

bool ReminderRow::sortsBefore(const ReminderRow &other) const
{
    if (date != other.date)
        return date < other.date;
    // "hh:nn" sorts as text; a row without time comes first on its day.
    return timeText < other.timeText;
}

void SortReminderRows(std::vector<ReminderRow> &rows)
{
    // Ties keep the order in which tick's steps added the rows: alarms, to-dos, appointments,
    // yearly events, birthdays, snoozes.
    std::stable_sort(rows.begin(), rows.end(), [](const ReminderRow &a, const ReminderRow &b) { return a.sortsBefore(b); });
}

QString ReminderDateText(QDate date, QDate today, const QString &todayText, const QString &tomorrowText)
{
    if (date == today)
        return todayText;
    if (date == today.addDays(1))
        return tomorrowText;
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString ReminderWindowTitle(const QString &caption, const QDateTime &now)
{
    // The month names are fixed English, whatever the locale. Example: 5 Mar 2024 at 14:07:09
    // gives "05-Mar-2024 14:07:09".
    static const char *const months[12]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const QDate d = now.date();
    const QString stamp = QStringLiteral("%1-%2-%3 %4")
                              .arg(d.day(), 2, 10, QLatin1Char('0'))
                              .arg(QLatin1String(months[d.month() - 1]))
                              .arg(d.year(), 4, 10, QLatin1Char('0'))
                              .arg(now.time().toString(QStringLiteral("hh:mm:ss")));
    return QStringLiteral("Ostravelina - ") + caption + QStringLiteral("     (") + stamp + QLatin1Char(')');
}

bool ReminderSourceHeld(const ReminderRow &row, const ReminderStores &stores)
{
    switch (row.kind) {
    case ReminderKind::Alarm:
        // Alarm rows point to nothing; snooze makes a new alarm from the row's text.
        return true;
    case ReminderKind::Todo:
        return stores.todos && row.todo && holds(stores.todos->Items(), row.todo);
    case ReminderKind::Calendar: {
        const PlannerSource *source = stores.planner ? stores.planner->Source() : nullptr;
        // The entry must still have an Item, because snooze writes Item->WarnAgainIn.
        return source && row.entry && source->indexOf(row.entry) >= 0 && row.entry->Item;
    }
    case ReminderKind::Yearly:
        return stores.planner && row.yearly && holds(stores.planner->Yearly(), row.yearly);
    case ReminderKind::Contact:
        // The slot range check keeps snooze's Birthdays[slot - 1] inside the array.
        return stores.contacts && row.contact && row.slot >= 1 && row.slot <= kBirthdaySlots
            && holds(stores.contacts->Items(), row.contact);
    }
    return false;
}

ReminderClock::ReminderClock(ReminderStores stores)
    : m_stores(stores)
{ }

void ReminderClock::setSmartAlert(bool on, int minutes)
{
    m_smartOn = on;
    // Example: 5 becomes 10, and 2000 becomes 999.
    m_smartMinutes = std::clamp(minutes, 10, 999);
}

void ReminderClock::todaySeen()
{
    // Only the day of this moment matters to the checks that read it.
    m_todaySeen = OrgNow();
}

bool ReminderClock::todaySeenToday() const
{
    return m_todaySeen != 0 && IsSameDay(m_todaySeen, OrgNow());
}

ReminderTickResult ReminderClock::tick()
{
    ReminderTickResult result;
    // The clock is read once, so every step judges the same moment and today cannot change between
    // steps.
    const QDateTime nowTime = clock().now();
    const OrgDateTime now = OrgFromDateTime(nowTime);
    const QDate today = OrgToDate(now);
    const OrgDateTime todayValue = OrgFromDate(today);
    // Same test as todaySeenToday, but against this tick's moment rather than a fresh OrgNow.
    const bool seen = m_todaySeen != 0 && IsSameDay(m_todaySeen, now);

    alarms(result, now, today);
    todos(result, now);
    appointments(result, now, todayValue, seen);
    yearly(result, now, today);
    birthdays(result, today, seen);
    birthdaySnoozes(result, now, today);

    result.show = !result.rows.empty();
    // Every step that adds a row also changes a mark in its store: it deletes an alarm or sets
    // LastAlarm, clears ReminderDate, sets a Done flag, sets LastRemindDate, or clears SnoozeName.
    result.storesChanged = result.show;
    // Runs last because it reads the three counts the steps above filled in.
    smartAlert(result, now);
    return result;
}

void ReminderClock::alarms(ReminderTickResult &result, OrgDateTime now, QDate today)
{
    TAlarmList *list = m_stores.alarms;
    if (!list)
        return;
    // Last to first, so deleting a rung one-time alarm keeps the indexes.
    for (int i = list->Count() - 1; i >= 0; --i) {
        TAlarmItem *alarm = list->Item(i);
        if (!alarm->IsRepeating()) {
            // RemindTime 0 means unset. The alarm fires only once now is strictly later.
            if (alarm->RemindTime == 0 || !(now > alarm->RemindTime))
                continue;
            ReminderRow row;
            row.kind = ReminderKind::Alarm;
            row.text = alarm->Info;
            row.date = OrgToDate(alarm->RemindTime);
            row.timeText = hhnn(alarm->RemindTime);
            row.sortDate = alarm->RemindTime;
            result.rows.push_back(std::move(row));
            // The row has copied everything it needs, so the alarm can be deleted.
            list->DeleteItem(alarm);
            continue;
        }
        if (!alarmDueToday(*alarm, today))
            continue;
        // Example: RemindTime 3 Jan 07:30 with today 10 Jun gives due 10 Jun 07:30.
        const OrgDateTime due = OrgFromDate(today) + OrgTimeOf(alarm->RemindTime);
        // A LastAlarm on today means the alarm has already rung today.
        if (!(now > due) || (alarm->LastAlarm != 0 && IsOnDay(alarm->LastAlarm, today)))
            continue;
        alarm->LastAlarm = OrgFromDate(today);
        ReminderRow row;
        row.kind = ReminderKind::Alarm;
        row.text = alarm->Info;
        row.date = today;
        row.timeText = hhnn(alarm->RemindTime);
        row.sortDate = due;
        result.rows.push_back(std::move(row));
    }
}

void ReminderClock::todos(ReminderTickResult &result, OrgDateTime now)
{
    TTodoList *list = m_stores.todos;
    if (!list)
        return;
    for (int i = list->Count() - 1; i >= 0; --i) {
        TTodoListItem *item = list->Item(i);
        // Done or trashed items neither count as overdue nor remind.
        if (item->Done || item->InTrash)
            continue;
        // A due date is a whole day, so an item due today counts from midnight on.
        if (item->DueDate != 0 && now > item->DueDate)
            ++result.overdueTodos;
        if (item->ReminderDate == 0 || !(now > item->ReminderDate))
            continue;
        ReminderRow row;
        row.kind = ReminderKind::Todo;
        row.text = item->Subject;
        row.date = OrgToDate(item->ReminderDate);
        row.timeText = hhnn(item->ReminderDate);
        row.sortDate = item->ReminderDate;
        row.todo = item;
        result.rows.push_back(std::move(row));
        // Cleared so the reminder comes once; snooze sets a new date to bring it back.
        item->ReminderDate = 0;
    }
}

void ReminderClock::appointments(ReminderTickResult &result, OrgDateTime now, OrgDateTime today, bool seen)
{
    const PlannerSource *source = m_stores.planner ? m_stores.planner->Source() : nullptr;
    if (!source)
        return;
    // Plain numbers only: this runs over every appointment every ten seconds.
    const OrgDateTime tomorrow = today + 1;
    for (int i = source->count() - 1; i >= 0; --i) {
        PlannerEntry *entry = source->at(i);
        TPlannerItem *item = entry->Item.get();
        if (!item || item->Generated)
            continue;
        if (!entry->AllDay) {
            // A timed appointment counts only while it still lies ahead today. An all-day one
            // counts while today is within its span and the summary is unseen.
            if (entry->StartTime > now && entry->StartTime < tomorrow)
                ++result.todayAppointments;
        } else if (!seen && OrgDateOf(entry->StartTime) <= today && OrgDateOf(entry->EndTime) >= today) {
            ++result.todayAppointments;
        }
        const bool advance = item->RemindMinutesBefore != 0 && !item->RemindMinutesBeforeDone
            && now > entry->StartTime - item->RemindMinutesBefore / 1440.0;
        const bool atStart = item->RemindAtEventStart && !item->RemindAtEventStartDone && now > entry->StartTime;
        // A snooze comes back regardless of the two done flags.
        const bool snoozed = item->WarnAgainIn != 0 && now > item->WarnAgainIn;
        if (!advance && !atStart && !snoozed)
            continue;
        ReminderRow row;
        row.kind = ReminderKind::Calendar;
        row.text = item->Subject;
        row.date = OrgToDate(entry->StartTime);
        row.timeText = hhnn(entry->StartTime);
        row.sortDate = entry->StartTime;
        row.entry = entry;
        result.rows.push_back(std::move(row));
        // Several causes give one row, and each cause is marked on its own.
        if (advance)
            item->RemindMinutesBeforeDone = true;
        if (atStart)
            item->RemindAtEventStartDone = true;
        if (snoozed)
            item->WarnAgainIn = 0;
    }
}

void ReminderClock::yearly(ReminderTickResult &result, OrgDateTime now, QDate today)
{
    if (!m_stores.planner)
        return;
    for (const auto &owned : m_stores.planner->Yearly()) {
        TPlannerItemYearly *event = owned.get();
        if (event->Date != 0 && IsOnDay(event->Date, today))
            ++result.todayAppointments;
        // One reminder per day covers both the day itself and the advance reminder.
        const bool remindedToday = event->LastRemindDate != 0 && IsOnDay(event->LastRemindDate, today);
        const QDate date = event->Date != 0 ? OrgToDate(event->Date) : QDate();
        const bool onTheDay = event->RemindAtEventStart && !remindedToday && sameDayAndMonth(date, today);
        // Example: Date 14 Mar with RemindDaysBefore 3 gives 11 Mar, which is compared by day and
        // month with today.
        const bool advance = event->RemindDaysBefore != 0 && !remindedToday && date.isValid()
            && sameDayAndMonth(date.addDays(-event->RemindDaysBefore), today);
        const bool snoozed = event->WarnAgainIn != 0 && now > event->WarnAgainIn;
        if (!onTheDay && !advance && !snoozed)
            continue;
        ReminderRow row;
        row.kind = ReminderKind::Yearly;
        row.text = event->Subject;
        row.date = date;
        row.sortDate = event->Date;
        row.yearly = event;
        result.rows.push_back(std::move(row));
        // Also set for a snoozed row, so a snooze returning on the day itself blocks the day and
        // advance reminders for the rest of today.
        event->LastRemindDate = OrgFromDate(today);
        if (snoozed)
            event->WarnAgainIn = 0;
    }
}

void ReminderClock::birthdays(ReminderTickResult &result, QDate today, bool seen)
{
    if (!m_stores.contacts)
        return;
    for (const auto &owned : m_stores.contacts->Items()) {
        TAdrItem *contact = owned.get();
        // Named slots with a date; a slot without a date is no birthday.
        std::array<QDate, kBirthdaySlots> dates;
        bool any = false;
        for (int s = 0; s < kBirthdaySlots; ++s) {
            const TAdrBirthday &b = contact->Birthdays[static_cast<size_t>(s)];
            if (!b.Name.isEmpty() && b.Date != 0) {
                dates[static_cast<size_t>(s)] = OrgToDate(b.Date);
                any = true;
            }
        }
        if (!any)
            continue;
        if (!seen) {
            for (const QDate &d : dates)
                result.todayBirthdays += sameDayAndMonth(d, today) ? 1 : 0;
        }
        const int before = contact->BirthdayReminderDaysBefore;
        // Skipped when the contact was already reminded today, or when it has neither a day
        // reminder nor an advance reminder.
        if ((contact->LastRemindDate != 0 && IsOnDay(contact->LastRemindDate, today))
            || (!contact->BirthdayReminder && before == 0))
            continue;
        auto onTheDay = [&](const QDate &d) { return contact->BirthdayReminder && sameDayAndMonth(d, today); };
        auto advance = [&](const QDate &d) { return before != 0 && d.isValid() && sameDayAndMonth(d.addDays(-before), today); };
        const bool dayCase = std::any_of(dates.begin(), dates.end(), onTheDay);
        const bool advanceCase = std::any_of(dates.begin(), dates.end(), advance);
        if (!dayCase && !advanceCase)
            continue;
        for (int s = 0; s < kBirthdaySlots; ++s) {
            const QDate &d = dates[static_cast<size_t>(s)];
            const bool fromDay = dayCase && onTheDay(d);
            const bool fromAdvance = advanceCase && advance(d);
            if (!fromDay && !fromAdvance)
                continue;
            // Example: today 30 Dec 2024, before 5, birthday 4 Jan 1990. Four January minus 5 days
            // is 30 Dec, a match. inYear gives 4 Jan 2024, which is past, so the row is moved to 4
            // Jan 2025.
            QDate rowDate = inYear(d, today.year());
            // Reminded ahead of a birthday early next year: the row speaks of
            // the coming birthday, not of this year's, which is past.
            if (!fromDay && rowDate < today)
                rowDate = inYear(d, today.year() + 1);
            result.rows.push_back(contactRow(contact, s + 1, rowDate));
        }
        // One date per contact covers all of its slots.
        contact->LastRemindDate = OrgFromDate(today);
    }
}

void ReminderClock::birthdaySnoozes(ReminderTickResult &result, OrgDateTime now, QDate today)
{
    if (!m_stores.contacts)
        return;
    for (const auto &owned : m_stores.contacts->Items()) {
        TAdrItem *contact = owned.get();
        for (int s = 0; s < kBirthdaySlots; ++s) {
            TAdrBirthday &b = contact->Birthdays[static_cast<size_t>(s)];
            // A non-empty SnoozeName marks a pending snooze. It is cleared below so the snooze
            // fires once.
            if (b.SnoozeName.isEmpty() || !(now > b.SnoozeUntil))
                continue;
            // A slot without a date shows as today.
            const QDate d = b.Date != 0 ? OrgToDate(b.Date) : today;
            result.rows.push_back(contactRow(contact, s + 1, inYear(d, today.year())));
            b.SnoozeName.clear();
        }
    }
}

void ReminderClock::smartAlert(ReminderTickResult &result, OrgDateTime now)
{
    if (!m_smartOn || (result.overdueTodos <= 0 && result.todayAppointments <= 0 && result.todayBirthdays <= 0))
        return;
    // The difference in days times 86400 gives seconds. Example: with 60 minutes, the next alert
    // needs more than 3600 s to have passed.
    if (m_lastSmartAlert != 0 && (now - m_lastSmartAlert) * 86400.0 <= m_smartMinutes * 60.0)
        return;
    m_lastSmartAlert = now;
    result.smartAlert = true;
    // The pairs are count and language text number, in the order to-dos, appointments, birthdays.
    const std::pair<int, int> lines[] = { { result.overdueTodos, 2405 }, { result.todayAppointments, 2488 },
        { result.todayBirthdays, 2489 } };
    for (const auto &[count, text] : lines) {
        if (count > 0)
            result.smartAlertText += QString::number(count) + QLatin1Char(' ') + GetText(text) + QStringLiteral("\r\n");
    }
}

bool ReminderClock::snooze(const std::vector<ReminderRow> &rows, int value, SnoozeUnit unit)
{
    if (value <= 0)
        return false;
    const QDateTime now = clock().now();
    QDateTime until;
    // Minutes and hours add seconds, while days and weeks add calendar days, so the local time of
    // day is kept. qint64 keeps value * 60 and value * 3600 from overflowing int.
    switch (unit) {
    case SnoozeUnit::Minutes:
        until = now.addSecs(qint64(value) * 60);
        break;
    case SnoozeUnit::Hours:
        until = now.addSecs(qint64(value) * 3600);
        break;
    case SnoozeUnit::Days:
        until = now.addDays(value);
        break;
    case SnoozeUnit::Weeks:
        until = now.addDays(qint64(value) * 7);
        break;
    }
    // Every row gets the same moment.
    const OrgDateTime t = OrgFromDateTime(until);
    bool changed = false;
    for (const ReminderRow &row : rows) {
        if (!ReminderSourceHeld(row, m_stores))
            continue;
        switch (row.kind) {
        case ReminderKind::Alarm:
            if (!m_stores.alarms)
                continue;
            {
                TAlarmItem *alarm = m_stores.alarms->AddItem();
                alarm->Info = row.text;
                alarm->RemindTime = t;
            }
            break;
        case ReminderKind::Todo:
            row.todo->ReminderDate = t;
            break;
        case ReminderKind::Calendar:
            row.entry->Item->WarnAgainIn = t;
            break;
        case ReminderKind::Yearly:
            row.yearly->WarnAgainIn = t;
            break;
        case ReminderKind::Contact: {
            TAdrBirthday &b = row.contact->Birthdays[static_cast<size_t>(row.slot - 1)];
            // birthdaySnoozes picks up a slot only while SnoozeName is non-empty.
            b.SnoozeName = b.Name;
            b.SnoozeUntil = t;
            break;
        }
        }
        // Counts only rows whose source was still held.
        changed = true;
    }
    return changed;
}

} // namespace ov
