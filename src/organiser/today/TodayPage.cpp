/*
 * Builds the HTML of the today page from a template. BuildTodayPage first blanks the marked block
 * of each list that came out empty, then fills every placeholder in one left-to-right pass of
 * FillPlaceholders. The lists come from three helpers: overdue open to-dos, today's calendar lines
 * together with the yearly events, and today's birthdays of the contacts, each putting user text
 * through HTML escaping. Before start-up is complete the page is empty.
 */
#include "organiser/today/TodayPage.h"

#include "core/OrgDateTime.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/contacts/TAdrList.h"
#include "organiser/todo/TTodoList.h"

#include <algorithm>

namespace ov {

namespace {

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Day and month of a stored date equal today's. Zero is "no date", not
// 30 December.
bool fallsOnDayOfYear(OrgDateTime value, QDate today)
{
    if (value == 0)
        return false;
    const QDate date = OrgToDate(value);
    return date.isValid() && date.month() == today.month() && date.day() == today.day();
}

} // namespace

// Each round takes the earliest match of any key, case-insensitively, with ties going to the
// earlier field, and then goes on after it, so inserted values are never searched again. Example:
// "A{date}B" with {date} mapped to "1 May" finds {date} at 1, appends "A" and "1 May", moves on to
// 7 and appends "B".
QString FillPlaceholders(const QString &text, const TemplateFields &fields)
{
    QString result;
    result.reserve(text.size());
    qsizetype done = 0;
    while (done < text.size()) {
        qsizetype best = -1;
        const std::pair<QString, QString> *bestField = nullptr;
        for (const auto &field : fields) {
            // An empty key would match at done in every round without moving on.
            if (field.first.isEmpty())
                continue;
            const qsizetype at = text.indexOf(field.first, done, Qt::CaseInsensitive);
            if (at >= 0 && (best < 0 || at < best)) {
                best = at;
                bestField = &field;
            }
        }
        if (!bestField)
            break;
        result += QStringView(text).mid(done, best - done);
        result += bestField->second;
        done = best + bestField->first.size();
    }
    result += QStringView(text).mid(done);
    return result;
}

QString BlankTemplateBlock(QString text, const QString &beginMarker, const QString &endMarker)
{
    // An empty marker would be found at 0 again and again.
    if (beginMarker.isEmpty() || endMarker.isEmpty())
        return text;
    qsizetype begin;
    while ((begin = text.indexOf(beginMarker, 0, Qt::CaseInsensitive)) >= 0) {
        const qsizetype end = text.indexOf(endMarker, begin + beginMarker.size(), Qt::CaseInsensitive);
        if (end < 0)
            break;
        const qsizetype stop = end + endMarker.size();
        // The block, markers included, becomes as many spaces as it had characters, so the text
        // keeps its length and the next search, again from 0, meets the following block.
        text.replace(begin, stop - begin, QString(stop - begin, u' '));
    }
    return text;
}

QString TodayTodoItems(const TTodoList &todos, const QDateTime &now)
{
    const OrgDateTime moment = OrgFromDateTime(now);
    QString items;
    // Walks from the last item to the first, so the list shows later items first.
    for (int i = todos.Count() - 1; i >= 0; --i) {
        const TTodoListItem &item = *todos.Item(i);
        // DueDate 0 means no due date; the strict < leaves out an item that is due exactly now.
        if (item.DueDate != 0 && !item.Done && !item.InTrash && item.DueDate < moment)
            items += QStringLiteral("<li>") + escaped(item.Subject);
    }
    return items;
}

QStringList TodayPlannerLines(const TPlanner &planner, const QDateTime &now)
{
    const OrgDateTime moment = OrgFromDateTime(now);
    const QDate today = now.date();
    QStringList lines;
    if (const PlannerSource *source = planner.Source()) {
        for (int i = source->count() - 1; i >= 0; --i) {
            const PlannerEntry &entry = *source->at(i);
            if (!entry.Item || entry.Item->Generated)
                continue;
            const QString subject = escaped(entry.Item->Subject);
            if (!entry.AllDay) {
                if (!IsOnDay(entry.StartTime, today))
                    continue;
                const QString time = OrgToTime(entry.StartTime).toString(QStringLiteral("hh:mm"));
                // An appointment that has begun (its start at or before now) gets b_closed, and a
                // coming one gets c_open.
                const QString cls
                    = entry.StartTime <= moment ? QStringLiteral("b_closed") : QStringLiteral("c_open");
                lines << QStringLiteral("<li class=\"%1\">%2 - %3").arg(cls, time, subject);
            } else {
                const QDate first = OrgToDate(entry.StartTime);
                const QDate last = OrgToDate(entry.EndTime);
                // An all-day entry shows on every day from its start date to its end date, both
                // included.
                if (first.isValid() && last.isValid() && first <= today && last >= today)
                    lines << QStringLiteral("<li class=\"a_alldayevent\">") + subject;
            }
        }
    }
    // A yearly event recurs on its day and month from its first year on.
    for (const auto &event : planner.Yearly()) {
        if (fallsOnDayOfYear(event->Date, today) && OrgToDate(event->Date).year() <= today.year())
            lines << QStringLiteral("<li class=\"a_alldayevent\">") + escaped(event->Subject);
    }
    // The class names sort all-day entries first, then the begun
    // appointments, then the coming ones; "hh:mm" sorts each by time.
    std::stable_sort(lines.begin(), lines.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return lines;
}

QString TodayBirthdayItems(const TAdrList &contacts, const QDateTime &now)
{
    const QDate today = now.date();
    QString items;
    for (const auto &contact : contacts.Items()) {
        for (const TAdrBirthday &slot : contact->Birthdays) {
            // A slot without a name is skipped even when its date matches.
            if (!slot.Name.isEmpty() && fallsOnDayOfYear(slot.Date, today))
                items += QStringLiteral("<li>") + escaped(slot.Name);
        }
    }
    return items;
}

QString BuildTodayPage(const TodayPageInput &input)
{
    if (!input.startupComplete)
        return {};
    QString page = input.pageTemplate;
    TemplateFields fields {
        { QStringLiteral("{date}"), escaped(input.locale.toString(input.now.date(), QLocale::LongFormat)) },
        { QStringLiteral("{txt_todo}"), escaped(input.texts.todo) },
        { QStringLiteral("{txt_planner}"), escaped(input.texts.planner) },
        { QStringLiteral("{txt_birthdays}"), escaped(input.texts.birthdays) },
    };
    // Empty blocks go before anything from the stores is put in.
    const auto list = [&](const QString &items, const QString &placeholder, const QString &block) {
        // Only a non-empty list adds its placeholder; for an empty one the block is blanked
        // instead, and its placeholder is left out of the fields.
        if (!items.isEmpty())
            fields.append({ placeholder, items });
        else
            page = BlankTemplateBlock(
                page, QStringLiteral("<begin_%1>").arg(block), QStringLiteral("<end_%1>").arg(block));
    };
    list(input.todos ? TodayTodoItems(*input.todos, input.now) : QString(), QStringLiteral("{todolist}"),
        QStringLiteral("todo"));
    // The calendar's lines are joined with CRLF, while the to-do and birthday items run on with
    // nothing between them.
    list(
        input.planner ? TodayPlannerLines(*input.planner, input.now).join(QStringLiteral("\r\n")) : QString(),
        QStringLiteral("{plannerlist}"), QStringLiteral("planner"));
    list(input.contacts ? TodayBirthdayItems(*input.contacts, input.now) : QString(),
        QStringLiteral("{birthdaylist}"), QStringLiteral("birthday"));
    return FillPlaceholders(page, fields);
}

} // namespace ov
