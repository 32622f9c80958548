/*
 * Turns the to-do list, planner entries and contacts into an HTML page built from a template file.
 * A caller looks up the list's template path, row markers and output name with PrintListFormOf and
 * cuts the template text with SplitListTemplate. It then collects the head fields from
 * PrintHeadFields and one PrintFields per item from the matching row function. BuildListPage fills
 * the head once and the row pattern once per item through FillPlaceholders. Text from the stores
 * and from the language lookup is escaped before it enters a field, so every field value is
 * already HTML when it is filled in.
 */
#include "organiser/listprint/ListPrintPage.h"

#include "core/OrgDateTime.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/contacts/TAdrList.h"
#include "organiser/today/TodayPage.h"
#include "organiser/todo/TTodoList.h"

namespace ov {

namespace {

// Blank values print as a non-breaking space, so a cell never ends up empty.
const QString kSpace = QStringLiteral("&nbsp;");

QString shortDate(OrgDateTime value, const QLocale &locale)
{
    return locale.toString(OrgToDate(value), QLocale::ShortFormat);
}

QString shortTime(OrgDateTime value, const QLocale &locale)
{
    return locale.toString(OrgToTime(value), QLocale::ShortFormat);
}

} // namespace

const PrintListForm &PrintListFormOf(PrintList list)
{
    static const PrintListForm forms[] = {
        { "templates/todo/print/index.htm", "{todo_line_begin}", "{todo_line_end}", "todo.html" },
        { "templates/planner/print/index.htm", "{task_line_begin}", "{task_line_end}", "planner.html" },
        { "templates/contacts/print/index.htm", "{adr_line_begin}", "{adr_line_end}", "addresses.html" },
    };
    return forms[int(list)];
}

std::optional<ListTemplate> SplitListTemplate(
    const QString &text, const QString &rowBegin, const QString &rowEnd)
{
    // Example: the text "A{x}B{y}C" with the markers "{x}" and "{y}" gives begin 1, rowStart 4 and
    // end 5, which yields head "A", row "B" and tail "C". An empty rowBegin would be found at 0,
    // so the empty checks below must stay.
    const qsizetype begin = text.indexOf(rowBegin, 0, Qt::CaseInsensitive);
    if (begin < 0 || rowBegin.isEmpty() || rowEnd.isEmpty())
        return std::nullopt;
    const qsizetype rowStart = begin + rowBegin.size();
    // The end marker is searched only after the begin marker. An end marker that lies before it is
    // passed over, and if none follows, nothing is returned.
    const qsizetype end = text.indexOf(rowEnd, rowStart, Qt::CaseInsensitive);
    if (end < 0)
        return std::nullopt;
    return ListTemplate { text.left(begin), text.mid(rowStart, end - rowStart),
        text.mid(end + rowEnd.size()) };
}

QString HtmlCellText(const QString &value)
{
    // Whitespace-only values count as blank as well.
    if (value.trimmed().isEmpty())
        return kSpace;
    QString html = value.toHtmlEscaped();
    // CR LF is replaced first so that a two-character break gives one <br>, not two. Lone LF and
    // lone CR are handled after it.
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(u'\n', QStringLiteral("<br>"));
    html.replace(u'\r', QStringLiteral("<br>"));
    return html;
}

PrintFields PrintHeadFields(PrintList list, const TextLookup &text)
{
    // Looked-up texts are escaped here because PrintFields holds HTML.
    const auto field = [&text](const char *name, int number) {
        return std::pair { QString::fromLatin1(name), text(number).toHtmlEscaped() };
    };
    switch (list) {
    case PrintList::Todo:
        return { field("{txt_title}", 2409), field("{txt_priority}", 2444), field("{txt_subject}", 2424),
            field("{txt_group}", 2443), field("{txt_duedate}", 2446), field("{txt_completion}", 2445) };
    case PrintList::Planner:
        return { field("{txt_title}", 2488), field("{txt_subject}", 2424), field("{txt_starttime}", 2425),
            field("{txt_endtime}", 2426) };
    case PrintList::Contacts:
        return { field("{txt_title}", 2407), field("{txt_name}", 2388), field("{txt_address}", 2479),
            field("{txt_phone}", 2498) };
    }
    // Reached only for a value outside the enum; the head then gets no fields.
    return {};
}

PrintFields TodoPrintRow(const TTodoListItem &item, const QLocale &locale)
{
    QString priority;
    // The priority words are fixed markup and are not escaped. Any priority not listed here gives
    // a blank cell.
    switch (item.Priority) {
    case PriorityUrgent:
        priority = QStringLiteral("<b>Urgent</b>");
        break;
    case PriorityHigh:
        priority = QStringLiteral("<b>High</b>");
        break;
    case PriorityLow:
        priority = QStringLiteral("Low");
        break;
    default:
        priority = kSpace;
    }
    // The memo follows a line break, so it starts below the subject. A memo of only spaces is not
    // empty and gives "<br>&nbsp;".
    const QString info = item.Memo.isEmpty() ? kSpace : QStringLiteral("<br>") + HtmlCellText(item.Memo);
    // A DueDate of 0 means the item has no due date.
    const QString due = item.DueDate == 0 ? kSpace : HtmlCellText(shortDate(item.DueDate, locale));
    return {
        { QStringLiteral("{priority}"), priority },
        { QStringLiteral("{subject}"), HtmlCellText(item.Subject) },
        { QStringLiteral("{info}"), info },
        { QStringLiteral("{group}"), HtmlCellText(item.Group) },
        { QStringLiteral("{duedate}"), due },
        { QStringLiteral("{completion}"), QString::number(item.Completion) + u'%' },
    };
}

PrintFields PlannerPrintRow(const PlannerEntry &entry, const QLocale &locale)
{
    // Generated and foreign entries show their drawn text; appointments show
    // subject and memo as the table does.
    const QString text = entry.Item ? MakeDisplayText(entry.Item->Subject, entry.Item->Memo) : entry.Text;
    // A zero time gives a blank cell. All-day entries print the date only, and timed ones print
    // the date, two non-breaking spaces, then the time.
    const auto cell = [&](OrgDateTime value) {
        if (value == 0)
            return kSpace;
        QString html = HtmlCellText(shortDate(value, locale));
        if (!entry.AllDay)
            html += QStringLiteral("&nbsp;&nbsp;") + HtmlCellText(shortTime(value, locale));
        return html;
    };
    return {
        { QStringLiteral("{subject}"), HtmlCellText(text) },
        { QStringLiteral("{starttime}"), cell(entry.StartTime) },
        { QStringLiteral("{endtime}"), cell(entry.EndTime) },
    };
}

PrintFields ContactPrintRow(const TAdrItem &contact)
{
    return {
        { QStringLiteral("{name}"), HtmlCellText(contact.FullName()) },
        { QStringLiteral("{company}"), HtmlCellText(contact.Company) },
        { QStringLiteral("{street}"), HtmlCellText(contact.Street) },
        { QStringLiteral("{address}"), HtmlCellText(contact.Address) },
        { QStringLiteral("{phone1}"), HtmlCellText(contact.Phone) },
        { QStringLiteral("{phone2}"), HtmlCellText(contact.Phone2) },
    };
}

QString BuildListPage(
    const ListTemplate &pageTemplate, const PrintFields &head, const QList<PrintFields> &rows)
{
    // The tail is appended as it stands, with no placeholders filled in it.
    QString page = FillPlaceholders(pageTemplate.head, head);
    for (const PrintFields &row : rows)
        page += FillPlaceholders(pageTemplate.row, row);
    return page + pageTemplate.tail;
}

} // namespace ov
