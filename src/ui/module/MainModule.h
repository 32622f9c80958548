#pragma once

#include <QObject>

class QLabel;
class QWidget;

namespace ov {

class OrganiserStores;
enum class StoreKind;
struct StartupOptions;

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

    // --- life cycle ------------------------------------------------------------
    // The frame calls these for every module, in the navigation bar's order,
    // at fixed points of starting, saving and closing; the steps that span
    // modules (the organiser stores, settings, toolbars, tray) stay with the
    // frame. A module does its own part here and nothing else.

    // Creation, once the settings and the language are loaded: the module's
    // first objects (the Notes module: the first tab with an empty note).
    virtual void create() { }
    // Creation, after the window geometry and the toolbars: what the module
    // shows from files of its own (the Notes module: the note tree of the
    // notes folder, the tab groups, the clips). The organiser stores are
    // loaded by the frame at the first show (see storeLoaded).
    virtual void load() { }
    // The settings the module shows: list fonts, colours, calendar sizing
    // and week start. At creation, after the module loaded.
    virtual void applySettings() { }
    // First show, before the stores are read: the column layouts of the
    // module's grids ("velinpad2.ini").
    virtual void loadLayouts() { }
    // First show: the frame has read one organiser store (to-do, contacts,
    // alarms, calendar, in this order); `loaded` is false when its file
    // could not be read. The stores object lives as long as the frame.
    virtual void storeLoaded(OrganiserStores &stores, StoreKind store, bool loaded)
    {
        Q_UNUSED(stores);
        Q_UNUSED(store);
        Q_UNUSED(loaded);
    }
    // Every show of the window, the first one included, once the start
    // module was switched to: the panel settings (calendar page, to-do
    // panel switches).
    virtual void windowShown() { }
    // The second start-up phase, once the window is on screen and the tray
    // icon is up: what the module opens (the Notes module: the tabs of the
    // last run, the note of the command line, else the first note).
    virtual void startSecondPhase(const StartupOptions &options) { Q_UNUSED(options); }
    // Save all, before the frame saves the organiser stores: the module
    // saves what it holds. `closeEncrypted`: encrypted notes are closed;
    // `closeMarkedLocations`: notes lying in locations marked to be closed
    // on minimising are closed. True when such notes were closed.
    virtual bool save(bool closeEncrypted, bool closeMarkedLocations)
    {
        Q_UNUSED(closeEncrypted);
        Q_UNUSED(closeMarkedLocations);
        return false;
    }
    // Save all, after the organiser stores: layouts (the folder index of the
    // current note location, the grids' column layouts).
    virtual void saveLayouts() { }
    // Closing, right after the last save all: what the next start reads
    // (the Notes module: the tab file without the encrypted notes that were
    // just closed).
    virtual void saveForNextStart() { }
    // Closing, after the settings and the toolbars were saved: the module
    // lets go of what it holds open (the active note's lock file).
    virtual void close() { }
    // Destruction, before the organiser stores are freed: the module frees
    // what it owns (the Notes module: every tab, last to first).
    virtual void free() { }
    // The window went to the task bar or the tray and save all has run.
    virtual void minimised() { }
    // The window came back from the task bar or the tray.
    // `closedAtMinimise`: minimising closed notes because of their location.
    virtual void restored(bool closedAtMinimise) { Q_UNUSED(closedAtMinimise); }

    // --- frame ---------------------------------------------------------------
    // The module was chosen (navigation bar, module command), also when it
    // was already shown; enter() follows only when it was not.
    virtual void selected() { }
    // Whether the toolbars and the editing menus (Edit, Style, Insert,
    // Table) belong to this module; they are shown and enabled only then.
    virtual bool usesNoteEditing() const { return false; }

signals:
    // The module's state changed what the frame's routed commands offer.
    void commandsChanged();

protected:
    // A heading with the module's name at the top of a page.
    static QLabel *addHeading(QWidget *page, const QString &objectName);
};

} // namespace ov
