#pragma once

#include <QObject>

class QLabel;
class QWidget;

namespace ov {

// The four modules of the main window; the values are the navigation bar's
// item indexes and the numbers stored as "LastModule".
enum class Module { Notes = 0, Todo = 1, Calendar = 2, Contacts = 3 };

// "StartWithModule" 1 to 4 picks notes, to-do, calendar, contacts; any other
// value uses "LastModule" (1 to-do, 2 calendar, 3 contacts, else notes).
Module StartModule(int startWithModule, int lastModule);

// One module of the main window. The frame creates a left and a right page
// for each module and hands them to the module to fill; the module never
// knows the frame.
class MainModule : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainModule)

public:
    explicit MainModule(QObject *parent = nullptr)
        : QObject(parent)
    { }
    ~MainModule() override = default;

    virtual Module module() const = 0;
    virtual void buildPages(QWidget *leftPage, QWidget *rightPage) = 0;
    // Wires the module's own commands on the shared menus and toolbars,
    // once the menus exist.
    virtual void wireCommands() { }
    // Enables the module's commands for the shown module and the module's
    // state (called when a module was switched to).
    virtual void updateCommands() { }
    // The module has just been switched to.
    virtual void enter() { }
    // Puts the interface texts in again (after a language change).
    virtual void applyTexts() { }
    // The new-item key (the new-tab key of the Notes module); false when the
    // module has none.
    virtual bool newItem() { return false; }
    // Next / previous page of the module's views (the tab keys); false when
    // the module has no such pages.
    virtual bool cyclePage(int step)
    {
        Q_UNUSED(step);
        return false;
    }
    // Whether the tab keys step through pages now.
    virtual bool cyclesPages() const { return false; }
    // Closing the program: the module saves what it holds and may ask the
    // user; false keeps the window open.
    virtual bool confirmClose() { return true; }
    // The second start-up phase has finished.
    virtual void startupCompleted() { }

signals:
    // The module's state changed what the frame's routed commands offer.
    void commandsChanged();

protected:
    // A heading with the module's name at the top of a page.
    static QLabel *addHeading(QWidget *page, const QString &objectName);
};

} // namespace ov
