#pragma once

#include "core/ColorValue.h"
#include "core/OrgDateTime.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QTime>

namespace ov {

class TAdrList;
class TPlanner;
class TTodoList;
class PlannerSource;
struct PlannerEntry;
struct TAdrBirthday;

// The pages of the calendar, in the order of the page control and of the
// stored "SelectedTab".
enum class PlannerPage { Day = 0, Week = 1, Month = 2, Year = 3, Table = 4 };
inline constexpr int kPlannerPageCount = 5;
// "SelectedTab" out of range falls back to the week page.
PlannerPage PlannerPageFromIndex(int index);

// Colours of the generated occurrences (a yearly event uses its own).
inline constexpr ColorValue kTodoOccurrenceColor = RgbColor(255, 128, 128);
inline constexpr ColorValue kBirthdayOccurrenceColor = RgbColor(255, 128, 64);

// Colours of the overview tree.
inline constexpr ColorValue kOverviewHeaderColor = RgbColor(107, 138, 222);
inline constexpr ColorValue kOverviewTodoColor = RgbColor(255, 0, 0);
inline constexpr ColorValue kOverviewBirthdayColor = RgbColor(193, 97, 0);
inline constexpr ColorValue kOverviewYearlyColor = RgbColor(0, 0, 255);
inline constexpr ColorValue kOverviewAllDayColor = RgbColor(0, 128, 0);
inline constexpr ColorValue kOverviewTimedColor = kColorWindowText;

// The interface words the generated texts begin with (the to-do word and the
// birthday word of the language file).
struct OccurrenceWords
{
    QString todo;
    QString birthday;
};

// "<todo word>: subject".
QString TodoOccurrenceText(const QString &todoWord, const QString &subject);
// "<birthday word>: name", CR LF, the slot's date as "dd-Mon-yyyy" with the
// English month abbreviation (whatever the interface language).
QString BirthdayOccurrenceText(const QString &birthdayWord, const TAdrBirthday &slot);
// The day and month of `date` in `year`; invalid when that year has no such
// day (29 February outside leap years).
QDate SameDayInYear(QDate date, int year);

// Fills first..last (whole days, both included) with the generated all-day
// entries: yearly events, to-dos due (not in the trash, below 100 %) and the
// birthdays and anniversaries of contacts. An occurrence already there (same
// text, same day) is not added twice. The to-do list and the address book
// may be null (not created).
void GenerateOccurrences(TPlanner &planner, const TTodoList *todos, const TAdrList *contacts, QDate first,
    QDate last, const OccurrenceWords &words);

// --- overview ------------------------------------------------------------------

enum class OverviewKind { Todo, Birthday, Yearly, AllDayAppointment, TimedAppointment };

struct OverviewRow
{
    QString text;
    ColorValue color = kOverviewTimedColor;
    OverviewKind kind = OverviewKind::TimedAppointment;
    PlannerEntry *entry = nullptr; // the appointment the row stands for
    bool operator==(const OverviewRow &) const = default;
};

enum class OverviewGroupKind { Today, Running, Tomorrow };

struct OverviewGroup
{
    OverviewGroupKind kind = OverviewGroupKind::Today;
    QString header; // the word, then " (count)" when the group has rows
    QList<OverviewRow> rows;
};

// The words of the three group headers.
struct OverviewWords
{
    OccurrenceWords occurrence;
    QString today;
    QString running;
    QString tomorrow;
};

// The overview of `today`: the Today group always, Running and Tomorrow only
// when they have rows, in this order. Appointments of a group are in the
// order of their start.
QList<OverviewGroup> PlannerOverview(const TPlanner &planner, const TTodoList *todos, const TAdrList *contacts,
    QDate today, const OverviewWords &words, const QLocale &locale = QLocale());

// --- table ---------------------------------------------------------------------

inline constexpr int kSeriesIcon = 103;
inline constexpr int kAppointmentIcon = 98;

struct PlannerTableRow
{
    PlannerEntry *entry = nullptr;
    int icon = kAppointmentIcon;
    QString subject;
    QDate startDate;
    QDate endDate;
    QTime startTime; // null for all-day entries
    QTime endTime;
};

// The subject of an entry: its own data's subject, else (foreign entries)
// its display text.
QString EntrySubject(const PlannerEntry &entry);
// Whether the table lists the entry: not generated and, when the search
// text is not blank, its display text holds it (case-blind).
bool PlannerTableAccepts(const PlannerEntry &entry, const QString &search);
PlannerTableRow PlannerTableRowOf(PlannerEntry &entry);
// The rows of the table in item-list order.
QList<PlannerTableRow> PlannerTableRows(const TPlanner &planner, const QString &search);

// The days of first..last that lie between the start day and the end day
// (both included) of any entry of the list, generated ones too.
QSet<QDate> BusyDays(const PlannerSource &source, QDate first, QDate last);

// --- captions and navigation -----------------------------------------------------

// The first day of the week that holds `date`.
QDate WeekFirstDay(QDate date, Qt::DayOfWeek weekStart);
// The caption above a view showing `date`: day: the long date; week: first
// and last day of its week in the short form and the week number of the
// first day + 3 days after `weekWord`; month: "mmmm yyyy"; year: the year.
// Empty for the table.
QString PlannerCaption(PlannerPage page, QDate date, Qt::DayOfWeek weekStart, const QString &weekWord,
    const QLocale &locale = QLocale());
// The date previous (-1) or next (+1) moves to: a day, seven days, a month
// or twelve months. The table does not move.
QDate PlannerStep(PlannerPage page, QDate date, int direction);
// Slot lengths other than 5, 10, 15, 30 or 60 minutes become 30.
int SanitizeTimeScale(int minutes);
// The days from 60 days before to 60 days after `date` that the calendar
// keeps filled.
inline constexpr int kPlannerRangeDays = 60;

} // namespace ov
