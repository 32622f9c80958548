/*
 * Turns the print and print preview commands into output for whichever organiser module is shown
 * at the moment of printing. print asks the Sources callbacks which module is up, and to-do,
 * contact and calendar-table output goes through buildPage. buildPage reads the list's template
 * from the program data folder, splits it at the row markers and fills one row per item. The
 * finished page is copied to the temporary folder and opened in the preview. The calendar's drawn
 * views skip templates and are painted as a picture of the widget. setPreviewRunner and
 * setPrinterChooser replace the Qt preview and print dialogs when they are set.
 */
#include "ui/today/ListPrintCommands.h"

#include "core/FileOps.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "ui/commands/MainMenus.h"
#include "ui/today/OrganiserPrinting.h"
#include "utilities/translation/Translation.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>

namespace ov {

namespace {

// Maps each non-null item pointer to its print row and drops null entries, so there can be fewer
// rows than items: three pointers with one null give two rows.
template<typename T, typename Make> QList<PrintFields> rowsOf(const QList<T> &items, Make make)
{
    QList<PrintFields> rows;
    rows.reserve(items.size());
    for (const T item : items) {
        if (item)
            rows.append(make(*item));
    }
    return rows;
}

} // namespace

// The dialog parent is also the QObject parent, so these commands are destroyed together with that
// widget.
ListPrintCommands::ListPrintCommands(Sources sources, QWidget *dialogParent)
    : QObject(dialogParent)
    , m_sources(std::move(sources))
    , m_dialogParent(dialogParent)
{ }

ListPrintCommands::~ListPrintCommands() = default;

void ListPrintCommands::wireCommands(MainMenus &menus)
{
    menus.wire(u"ActionPrint", this, [this] { print(false); });
    menus.wire(u"ActionPrintPreview", this, [this] { print(true); });
}

void ListPrintCommands::updateCommands(MainMenus &menus, Module shown) const
{
    // Every module except Notes enables both commands, which matches print returning false for
    // Notes.
    const bool organiser = shown != Module::Notes;
    menus.setCommandEnabled(u"ActionPrint", organiser);
    menus.setCommandEnabled(u"ActionPrintPreview", organiser);
}

std::optional<QString> ListPrintCommands::buildPage(PrintList list) const
{
    const PrintListForm &form = PrintListFormOf(list);
    // Without a folder callback, the template path is resolved against an empty folder name.
    const QString folder = m_sources.programDataFolder ? m_sources.programDataFolder() : QString();
    const QString path = QDir(folder).filePath(QString::fromLatin1(form.templatePath));
    QString text;
    std::optional<ListTemplate> parts;
    if (LoadTextFile(path, text))
        parts = SplitListTemplate(text, QString::fromLatin1(form.rowBegin), QString::fromLatin1(form.rowEnd));
    // Both failures end here: a file that cannot be read, and a template that SplitListTemplate
    // rejects. The user is told the native path and no page is returned.
    if (!parts) {
        ShowMessage(MessageKind::Information,
            GetText(3010).replace(QStringLiteral("%1"), QDir::toNativeSeparators(path)));
        return std::nullopt;
    }
    QList<PrintFields> rows;
    // A missing row callback leaves rows empty, so the page is still built with its head fields
    // and no rows.
    switch (list) {
    case PrintList::Todo:
        if (m_sources.todoRows)
            rows = rowsOf(m_sources.todoRows(), [](const TTodoListItem &item) { return TodoPrintRow(item); });
        break;
    case PrintList::Planner:
        if (m_sources.calendarRows)
            rows = rowsOf(
                m_sources.calendarRows(), [](const PlannerEntry &entry) { return PlannerPrintRow(entry); });
        break;
    case PrintList::Contacts:
        if (m_sources.contactRows)
            rows = rowsOf(
                m_sources.contactRows(), [](const TAdrItem &contact) { return ContactPrintRow(contact); });
        break;
    }
    return BuildListPage(*parts, PrintHeadFields(list, [](int number) { return GetText(number); }), rows);
}

bool ListPrintCommands::print(bool preview)
{
    // A missing module callback counts as Notes, so print returns false.
    switch (m_sources.module ? m_sources.module() : Module::Notes) {
    case Module::Todo:
        return printList(PrintList::Todo);
    case Module::Contacts:
        return printList(PrintList::Contacts);
    case Module::Calendar:
        // While the calendar's table is shown it prints as a list; otherwise the drawn view prints
        // as a picture.
        if (m_sources.calendarTableShown && m_sources.calendarTableShown())
            return printList(PrintList::Planner);
        return printCalendarView(preview);
    case Module::Notes:
        break;
    }
    return false;
}

// A list goes to the preview from either command: the preview is where the
// user sees what the template made of it and prints.
bool ListPrintCommands::printList(PrintList list)
{
    const std::optional<QString> page = buildPage(list);
    if (!page)
        return false;
    // The copy is written before the preview opens, so it exists even when the user closes the
    // preview without printing.
    WritePageCopy(QString::fromLatin1(PrintListFormOf(list).outputFile), *page);
    const int title = list == PrintList::Todo ? 2409 : list == PrintList::Planner ? 2488 : 2407;
    // The lambda holds page by reference; that works only because the preview runner paints within
    // this call.
    const auto paint = [&page](QPrinter &printer) { PrintHtmlPage(*page, printer); };
    if (m_preview)
        m_preview(GetText(title), paint);
    else
        ShowPrintPreview(m_dialogParent, GetText(title), paint);
    return true;
}

bool ListPrintCommands::printCalendarView(bool preview)
{
    // Without a view there is nothing to paint, and false tells the caller.
    QWidget *view = m_sources.calendarView ? m_sources.calendarView() : nullptr;
    if (!view)
        return false;
    const QString caption = m_sources.calendarCaption ? m_sources.calendarCaption() : QString();
    const auto paint = [view, &caption](QPrinter &printer) { PrintWidgetPicture(*view, caption, printer); };
    const QString title = QStringLiteral("Planners");
    if (preview) {
        if (m_preview)
            m_preview(title, paint);
        else
            ShowPrintPreview(m_dialogParent, title, paint);
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    // A set chooser takes the place of the print dialog. Either way, false returns before anything
    // is painted.
    const bool chosen
        = m_chooser ? m_chooser(printer) : QPrintDialog(&printer, m_dialogParent).exec() == QDialog::Accepted;
    if (!chosen)
        return false;
    paint(printer);
    return true;
}

} // namespace ov
