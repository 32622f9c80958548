#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <utility>

namespace ov {

class TAdrList;
class TPlanner;
class TTodoList;

// The headings the page shows, in the interface language.
struct TodayTexts
{
    QString todo; // over the overdue to-dos
    QString planner; // over the appointments
    QString birthdays;
};

// What one Today page is made of. A store left null counts as empty.
struct TodayPageInput
{
    QString pageTemplate;
    const TTodoList *todos = nullptr;
    const TPlanner *planner = nullptr;
    const TAdrList *contacts = nullptr;
    QDateTime now;
    QLocale locale;
    TodayTexts texts;
    // Before the second start-up phase has run the stores are not all read:
    // the page stays empty rather than telling the user of a day without
    // appointments.
    bool startupComplete = true;
};

// The filled template: date and headings put in, each of the three lists in
// its place, the block of an empty list blanked out. Every text taken from
// the stores is HTML-escaped: a subject holding markup shows as typed.
QString BuildTodayPage(const TodayPageInput &input);

// The list items of each block, as the page puts them in. To-dos: open, not
// trashed, with a due day before now (so due today counts), last to first.
QString TodayTodoItems(const TTodoList &todos, const QDateTime &now);
// Timed appointments starting today ("b_closed" once begun, "c_open" while
// coming), all-day appointments spanning today and yearly events falling on
// today (both "a_alldayevent"), sorted so that all-day entries come first,
// then the begun ones, then the coming ones, each by start time.
QStringList TodayPlannerLines(const TPlanner &planner, const QDateTime &now);
// Every named birthday slot of every contact whose day and month are today's.
QString TodayBirthdayItems(const TAdrList &contacts, const QDateTime &now);

// Overwrites each begin..end block (markers included) with spaces, so the
// text keeps its length; an end marker that only occurs before the begin
// marker is looked for after it, and a begin without a following end stops
// the blanking. Markers match without regard to case.
QString BlankTemplateBlock(QString text, const QString &beginMarker, const QString &endMarker);
// Placeholder -> value.
using TemplateFields = QList<std::pair<QString, QString>>;
// Puts each value in for every occurrence of its placeholder (without regard
// to case) in one pass over the text, so a value that happens to hold a
// placeholder's name is never replaced again.
QString FillPlaceholders(const QString &text, const TemplateFields &fields);

} // namespace ov
