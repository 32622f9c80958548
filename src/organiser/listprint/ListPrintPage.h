#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace ov {

class TTodoListItem;
struct PlannerEntry;
struct TAdrItem;

// The organiser lists that print through a page template.
enum class PrintList { Todo, Planner, Contacts };

// Where each list's template lies (under the program data folder), its row
// markers and the page file written into the temporary folder.
struct PrintListForm
{
    const char *templatePath; // "templates/todo/print/index.htm"
    const char *rowBegin; // "{todo_line_begin}"
    const char *rowEnd;
    const char *outputFile; // "todo.html"
};
const PrintListForm &PrintListFormOf(PrintList list);

// A template cut at its row markers (found without regard to case; the
// markers belong to no piece).
struct ListTemplate
{
    QString head;
    QString row;
    QString tail;
};
// Nothing when a marker is missing or the end comes before the begin.
std::optional<ListTemplate> SplitListTemplate(
    const QString &text, const QString &rowBegin, const QString &rowEnd);

// Placeholder -> value, already HTML.
using PrintFields = QList<std::pair<QString, QString>>;

// A value as a table cell: blank is "&nbsp;", markup characters and "&" are
// escaped (a subject holding "<script>" prints as typed), line breaks become
// "<br>".
QString HtmlCellText(const QString &value);

// The language texts of the head, by number.
using TextLookup = std::function<QString(int number)>;
PrintFields PrintHeadFields(PrintList list, const TextLookup &text);

// One row's placeholders.
PrintFields TodoPrintRow(const TTodoListItem &item, const QLocale &locale = QLocale());
PrintFields PlannerPrintRow(const PlannerEntry &entry, const QLocale &locale = QLocale());
PrintFields ContactPrintRow(const TAdrItem &contact);

// Head with its placeholders filled (every occurrence, without regard to
// case), one filled copy of the row pattern per row, the tail.
QString BuildListPage(
    const ListTemplate &pageTemplate, const PrintFields &head, const QList<PrintFields> &rows);

} // namespace ov
