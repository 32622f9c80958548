#pragma once

#include "core/OrgDateTime.h"

#include <QDate>
#include <QString>
#include <vector>

namespace ov {

class TAdrList;
class TAlarmList;
class TPlanner;
class TTodoList;
class TTodoListItem;
struct PlannerEntry;
struct TAdrItem;
struct TPlannerItemYearly;

enum class ReminderKind { Alarm, Todo, Calendar, Yearly, Contact };

// Icon numbers of the program's image list, by kind.
inline constexpr int kReminderIconAlarm = 13;
inline constexpr int kReminderIconTodo = 97;
inline constexpr int kReminderIconCalendar = 98;
inline constexpr int kReminderIconContact = 104;

// One row of the reminder window. The source pointers are only a reference:
// the user may delete the object while the row waits, so whoever follows
// one first asks ReminderSourceHeld.
struct ReminderRow
{
    ReminderKind kind = ReminderKind::Alarm;
    QString text;
    QDate date; // the day the date column speaks of
    QString dateText; // the date column as it read when the row arrived (the window sets it)
    QString timeText; // "hh:nn", or empty
    OrgDateTime sortDate = 0; // the moment the reminder is about
    int slot = 0; // 1..5: the birthday slot of a contact row
    TTodoListItem *todo = nullptr;
    PlannerEntry *entry = nullptr;
    TPlannerItemYearly *yearly = nullptr;
    TAdrItem *contact = nullptr;

    int icon() const;
    // "alarm", "todo", "calendar", "yearly", "contacts1" .. "contacts5".
    QString kindText() const;
    // Rows sort by their date column, then their time column.
    bool sortsBefore(const ReminderRow &other) const;
};

// Sorts rows by date, then time; rows of the same moment keep their order.
void SortReminderRows(std::vector<ReminderRow> &rows);

// The date column: `todayText` on today, `tomorrowText` on tomorrow, else the
// locale's short date.
QString ReminderDateText(QDate date, QDate today, const QString &todayText, const QString &tomorrowText);

// "Ostravelina - " + caption + "     (dd-Mon-yyyy hh:mm:ss)", month in English.
QString ReminderWindowTitle(const QString &caption, const QDateTime &now);

// The stores a tick reads and marks; any may be null (not loaded yet).
struct ReminderStores
{
    TAlarmList *alarms = nullptr;
    TTodoList *todos = nullptr;
    TPlanner *planner = nullptr;
    TAdrList *contacts = nullptr;
};

// Whether the row's source object is still in its store (alarm rows have
// none and always hold).
bool ReminderSourceHeld(const ReminderRow &row, const ReminderStores &stores);

struct ReminderTickResult
{
    std::vector<ReminderRow> rows; // in the order the steps found them
    // The window is to be shown; set exactly when rows were added.
    bool show = false;
    // Marks were set on the stores: save them all.
    bool storesChanged = false;
    int overdueTodos = 0;
    int todayAppointments = 0;
    int todayBirthdays = 0;
    // The smart alert is due in this tick; its text, one CR LF ended line
    // per count above 0.
    bool smartAlert = false;
    QString smartAlertText;
};

// Snooze units of the reminder window, in the order of its list.
enum class SnoozeUnit { Minutes = 0, Hours = 1, Days = 2, Weeks = 3 };

// The clock timer's rules, free of widgets: one tick finds what is due in
// the four stores, marks it so it is given once and reports the rows; the
// smart alert comes at most once per period. Time comes from ov::clock().
class ReminderClock
{
public:
    explicit ReminderClock(ReminderStores stores = {});

    void setStores(const ReminderStores &stores) { m_stores = stores; }
    const ReminderStores &stores() const { return m_stores; }

    // The smart-alert settings; minutes are held to 10..999.
    void setSmartAlert(bool on, int minutes);
    int smartAlertMinutes() const { return m_smartMinutes; }

    // Alarms, to-dos, appointments, yearly events, birthdays and their
    // snoozes, then the smart alert.
    ReminderTickResult tick();

    // The user has looked at today's summary (the Today window was opened):
    // all-day appointments and birthdays of today stop counting for the
    // smart alert until tomorrow.
    void todaySeen();
    bool todaySeenToday() const;

    // The moment the smart alert was last shown; 0 before the first.
    OrgDateTime lastSmartAlert() const { return m_lastSmartAlert; }

    // The reminder window confirmed with `value` units: with value > 0 every
    // row comes back at now + value units (an alarm row as a new one-time
    // alarm); with 0 or less nothing changes. Rows whose source is gone are
    // skipped. Returns whether any store was changed.
    bool snooze(const std::vector<ReminderRow> &rows, int value, SnoozeUnit unit);

private:
    void alarms(ReminderTickResult &result, OrgDateTime now, QDate today);
    void todos(ReminderTickResult &result, OrgDateTime now);
    void appointments(ReminderTickResult &result, OrgDateTime now, OrgDateTime today, bool seen);
    void yearly(ReminderTickResult &result, OrgDateTime now, QDate today);
    void birthdays(ReminderTickResult &result, QDate today, bool seen);
    void birthdaySnoozes(ReminderTickResult &result, OrgDateTime now, QDate today);
    void smartAlert(ReminderTickResult &result, OrgDateTime now);

    ReminderStores m_stores;
    bool m_smartOn = true;
    int m_smartMinutes = 60;
    OrgDateTime m_lastSmartAlert = 0;
    OrgDateTime m_todaySeen = 0;
};

} // namespace ov
