#pragma once

#include "organiser/listprint/ListPrintPage.h"
#include "ui/module/MainModule.h"

#include <QList>
#include <QObject>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace ov {

class MainMenus;
class TTodoListItem;
struct PlannerEntry;
struct TAdrItem;

// Print and print preview of the organiser modules: the to-do list, the
// calendar's table and the contact list are filled into their page
// templates and shown in the print preview, from which the user prints; the
// calendar's drawn views print as a picture of the view. The Notes module
// keeps these commands to itself.
class ListPrintCommands : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListPrintCommands)

public:
    // What the shown module offers, asked at the moment of printing.
    struct Sources
    {
        std::function<Module()> module;
        std::function<QString()> programDataFolder; // holds "templates"
        // The rows as the grids show them: same filter, same order.
        std::function<QList<TTodoListItem *>()> todoRows;
        std::function<QList<TAdrItem *>()> contactRows;
        std::function<QList<const PlannerEntry *>()> calendarRows;
        std::function<bool()> calendarTableShown;
        // The calendar's shown view and the text of its caption.
        std::function<QWidget *()> calendarView;
        std::function<QString()> calendarCaption;
    };
    // Shows the print preview; tests replace it to print straight into a file.
    using PreviewRunner
        = std::function<void(const QString &title, const std::function<void(QPrinter &)> &paint)>;
    // Asks for the printer; false when the user cancelled.
    using PrinterChooser = std::function<bool(QPrinter &printer)>;

    ListPrintCommands(Sources sources, QWidget *dialogParent);
    ~ListPrintCommands() override;

    void wireCommands(MainMenus &menus);
    // The commands work in the organiser modules.
    void updateCommands(MainMenus &menus, Module shown) const;

    // The filled page of the list; nothing (and the user told) when its
    // template cannot be read or has no row markers.
    std::optional<QString> buildPage(PrintList list) const;
    // The print and print preview commands for the shown module.
    bool print(bool preview);

    void setPreviewRunner(PreviewRunner runner) { m_preview = std::move(runner); }
    void setPrinterChooser(PrinterChooser chooser) { m_chooser = std::move(chooser); }

private:
    bool printList(PrintList list);
    bool printCalendarView(bool preview);

    Sources m_sources;
    QWidget *m_dialogParent = nullptr;
    PreviewRunner m_preview;
    PrinterChooser m_chooser;
};

} // namespace ov
