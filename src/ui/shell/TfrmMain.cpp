/*
 * Builds the main window's frame and connects its parts. The frame is a toolbar dock above a
 * splitter: the left side stacks one left page per module above the navigation bar, and the right
 * side stacks one right page per module, both indexed by the Module value. A factory makes the
 * four modules, which build into those pages, and menu commands, the clock timer, alarms, the
 * Today window and list printing are wired by name through MainMenus. SwitchModule keeps the bar,
 * both stacks, the dock and the menu states in step. The guard flag blocks restoring the window
 * while the alarm list or the Today window is open, and closeEvent decides between hiding in the
 * tray and running the closing sequence.
 */
#include "ui/shell/TfrmMain.h"

#include "core/AppInfo.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "organiser/calendar/TPlanner.h"
#include "platform/GlobalHotKey.h"
#include "platform/WorkingSet.h"
#include "ui/alarms/AlarmCommands.h"
#include "ui/calendar/CalendarModule.h"
#include "ui/calendar/PlannerTableModel.h"
#include "ui/calendar/views/PlannerView.h"
#include "ui/commands/MainMenus.h"
#include "ui/contacts/ContactsModule.h"
#include "ui/module/ModuleHost.h"
#include "ui/notes/NotesModule.h"
#include "ui/reminders/ClockTimer.h"
#include "ui/shell/MainWindowServices.h"
#include "ui/shell/NxOutlookBar.h"
#include "ui/shell/TdlgLanguage.h"
#include "ui/shell/TrayIcon.h"
#include "ui/today/ListPrintCommands.h"
#include "ui/today/TodayCommands.h"
#include "ui/todo/TodoModule.h"
#include "ui/todo/TodoTableModel.h"
#include "ui/widgets/HelpTopic.h"
#include "utilities/translation/LanguageLocale.h"
#include "utilities/translation/Translation.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace ov {

namespace {

// Pages are appended, so a page's index in the stack is its position in the order of calls;
// leftPage and rightPage depend on that.
QWidget *newPage(QStackedWidget *book, const QString &name)
{
    auto *page = new QWidget(book);
    page->setObjectName(name);
    book->addWidget(page);
    return page;
}

// The frame as its modules see it.
class FrameHost : public ModuleHost
{
public:
    // Each call forwards to the frame. The frame owns this host through m_host, so the reference
    // lives as long as the host does.
    explicit FrameHost(TfrmMain &frame)
        : m_frame(frame)
    { }
    Module currentModule() const override { return m_frame.currentModule(); }
    void switchModule(Module module) override { m_frame.SwitchModule(module); }
    void focusEditor() override { m_frame.FocusEditor(); }
    QWidget *dialogParent() override { return &m_frame; }
    // Valid only once the frame has created its menus, which happens after buildFrame; a module
    // must not call this while building its pages.
    MainMenus &mainMenus() override { return *m_frame.menus(); }

private:
    TfrmMain &m_frame;
};

// F1 opens the manual's page of the module in front.
int helpTopic(Module module)
{
    // Notes, and any value not listed, fall through to the notes topic.
    switch (module) {
    case Module::Todo:
        return kHelpTopicTodo;
    case Module::Calendar:
        return kHelpTopicCalendar;
    case Module::Contacts:
        return kHelpTopicContacts;
    case Module::Notes:
        break;
    }
    return kHelpTopicNotes;
}

constexpr int kLeftPaneMinimumWidth = 120;

// Only the Notes module is made without the stores, and any value not listed also yields a
// NotesModule.
MainModule *makeRealModule(Module module, ModuleHost &host, OrganiserStores &stores, QObject *parent)
{
    switch (module) {
    case Module::Todo:
        return new TodoModule(host, stores, parent);
    case Module::Calendar:
        return new CalendarModule(host, stores, parent);
    case Module::Contacts:
        return new ContactsModule(host, stores, parent);
    case Module::Notes:
        break;
    }
    return new NotesModule(host, parent);
}

} // namespace

// The order matters: the DPI is read before the frame is built, the menus need the toolbar dock
// that buildFrame creates, wireCommands needs the menus, and the texts are applied last, once the
// navigation bar and the modules exist.
TfrmMain::TfrmMain(MainWindowParts parts, QWidget *parent)
    : QMainWindow(parent)
    , m_services(parts.services ? std::move(parts.services) : std::make_unique<MainWindowServices>())
    , m_stores(parts.stores ? std::move(parts.stores) : std::make_unique<OrganiserStores>())
    , m_host(std::make_unique<FrameHost>(*this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(applicationTitle());
    resize(700, 570);

    // An injected tray is taken out of its unique_ptr; after that, parenting it to the window
    // makes Qt delete it with the window.
    m_tray = parts.tray ? parts.tray.release() : new SystemTrayIcon;
    m_tray->setParent(this);
    m_tray->setToolTip(QStringLiteral("Ostravelina"));
    connect(m_tray, &TrayIcon::activated, this, [this] {
        if (!m_guard)
            RestoreMainWindow();
    });

    m_pixelsPerInch = logicalDpiY();
    buildFrame(parts.makeModule ? parts.makeModule : ModuleFactory(makeRealModule));
    m_menus = std::make_unique<MainMenus>(this, m_toolbarDock);
    wireCommands();
    m_hotKey = new platform::GlobalHotKey(this);
    // The hot key brings the window to the front unless the alarm list or the
    // Today window is open.
    connect(m_hotKey, &platform::GlobalHotKey::activated, this, [this] {
        if (!m_guard)
            RestoreMainWindow();
    });
    // The hook receives applyTexts to call later; the direct call below fills in the texts now.
    m_textsHook = std::make_unique<LanguageTextsHook>([this] { applyTexts(); });
    applyTexts();
}

QString TfrmMain::applicationTitle()
{
    return ApplicationTitle();
}

// The two stacks each get four pages in Module order before any module is made, so every module
// finds both its pages when it builds.
void TfrmMain::buildFrame(const ModuleFactory &makeModule)
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("PanelMain"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The toolbars live in this dock; it is shown only in the Notes module.
    m_toolbarDock = new QWidget(central);
    m_toolbarDock->setObjectName(QStringLiteral("TBDock1"));
    auto *dockLayout = new QHBoxLayout(m_toolbarDock);
    dockLayout->setContentsMargins(0, 0, 0, 0);
    dockLayout->setSpacing(0);
    dockLayout->addStretch(1);
    layout->addWidget(m_toolbarDock);

    m_splitter = new QSplitter(Qt::Horizontal, central);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    // Neither pane can be dragged down to zero width.
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter, 1);

    m_panelNotes = new QWidget(m_splitter);
    m_panelNotes->setObjectName(QStringLiteral("PanelNotes"));
    auto *panelLayout = new QVBoxLayout(m_panelNotes);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(2);
    m_leftBook = new QStackedWidget(m_panelNotes);
    m_leftBook->setObjectName(QStringLiteral("PageBookLeft"));
    panelLayout->addWidget(m_leftBook, 1);
    m_navBar = new NxOutlookBar(m_panelNotes);
    panelLayout->addWidget(m_navBar);

    m_rightBook = new QStackedWidget(m_splitter);
    m_rightBook->setObjectName(QStringLiteral("PageBookRight"));
    m_splitter->addWidget(m_panelNotes);
    m_splitter->addWidget(m_rightBook);
    // When the window is resized, the right pane takes the extra width and the left pane keeps its
    // own.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    setCentralWidget(central);

    // The i-th name belongs to Module(i): leftPage and rightPage look a page up by int(module), so
    // this order must follow the enum.
    static const char *const kLeft[] = { "tsLeftNotes", "tsLeftTodo", "tsLeftCalendar", "tsLeftAdr" };
    static const char *const kRight[] = { "tsRightNotes", "tsRightTodo", "tsRightCalendar", "tsRightAdr" };
    for (int i = 0; i < 4; ++i) {
        newPage(m_leftBook, QString::fromLatin1(kLeft[i]));
        newPage(m_rightBook, QString::fromLatin1(kRight[i]));
    }

    // Module(i) is stored at index i, which is what moduleObject and modules() index by.
    for (int i = 0; i < 4; ++i)
        m_modules[i] = makeModule(Module(i), *m_host, *m_stores, this);
    // qobject_cast yields null when the factory made another type, so m_notes and m_calendar may
    // be null; the code that uses them checks.
    m_notes = qobject_cast<NotesModule *>(m_modules[int(Module::Notes)]);
    m_calendar = qobject_cast<CalendarModule *>(m_modules[int(Module::Calendar)]);
    for (MainModule *m : modules())
        m->buildPages(leftPage(m->module()), rightPage(m->module()));

    QStyle *st = style();
    // Four items in Module order, so an item's index converts straight to a Module at the click
    // below; their texts stay empty until applyTexts.
    m_navBar->addItem(st->standardIcon(QStyle::SP_FileDialogContentsView), QString());
    m_navBar->addItem(st->standardIcon(QStyle::SP_DialogApplyButton), QString());
    m_navBar->addItem(st->standardIcon(QStyle::SP_FileDialogInfoView), QString());
    m_navBar->addItem(st->standardIcon(QStyle::SP_DirHomeIcon), QString());
    // Item 0 is marked active here, and both stacks are set to page 0 further down.
    m_navBar->setActiveIndex(0);
    connect(m_navBar, &NxOutlookBar::itemClicked, this, [this](int index) { SwitchModule(Module(index)); });

    // The left pane is as narrow as the user drags it: the widest left page
    // of any module (the stack's hint) must not widen the stored splitter
    // position at the next start; a page narrower than its controls clips them.
    m_panelNotes->setMinimumWidth(kLeftPaneMinimumWidth);

    m_leftBook->setCurrentIndex(0);
    m_rightBook->setCurrentIndex(0);
}

// The commands of the menu bar, the File toolbar and the tray menu that the
// frame carries out.
void TfrmMain::wireCommands()
{
    // Order matters here: the clock timer exists before the alarm list's open and close handlers
    // use it, and the alarm commands exist before the Today window's busy check reads them.
    MainMenus &m = *m_menus;
    m.wire(u"mnuModuleNotes", this, [this] { SwitchModule(Module::Notes); });
    m.wire(u"mnuModuleTodo", this, [this] { SwitchModule(Module::Todo); });
    m.wire(u"mnuModuleCalendar", this, [this] { SwitchModule(Module::Calendar); });
    m.wire(u"mnuModuleContacts", this, [this] { SwitchModule(Module::Contacts); });
    m.wire(u"mnuShowNavigationBar", this, [this](bool checked) { setNavigationBarVisible(checked); });
    m.wire(u"ActionToTraybar", this, [this] { HideInTray(); });
    m.wire(u"ActionMaximize", this, [this] { toggleMaximize(); });
    m.wire(u"mnuAlwaysOnTop", this, [this](bool checked) { setAlwaysOnTop(checked); });
    m.wire(u"mnuLanguage", this, [this] { runLanguageDialog(); });
    m.wire(u"mnuHelpContents", this, [this] { OpenHelpTopic(helpTopic(m_module)); });
    m.wire(u"ActionSaveAll", this, [this] { SaveAllNotes(false, false); });
    m.wire(u"mnuExit", this, [this] { requestExit(); });
    m.wire(u"mnuTrayExit", this, [this] { requestExit(); });
    m.wire(u"mnuTrayRestore", this, [this] {
        if (!m_guard)
            RestoreMainWindow();
    });
    // The tray's context menu comes from the menus, so its Exit and Restore entries are the ones
    // wired above.
    m_tray->setContextMenu(m.trayMenu());
    m_clockTimer = new ClockTimer(*m_stores, this);
    wireClockTimer();
    m_alarms = new AlarmCommands(*m_stores, this);
    // The alarm list edits what a tick would ring: the timer waits meanwhile.
    connect(m_alarms, &AlarmCommands::alarmListOpened, this, [this] {
        setGuard(true);
        m_clockTimer->pause();
    });
    connect(m_alarms, &AlarmCommands::alarmListClosed, this, [this] {
        setGuard(false);
        m_clockTimer->resume();
    });
    m_alarms->wireCommands(m);
    wireTodayCommands();
    wireRoutedCommands();
    for (MainModule *module : modules()) {
        // A module reporting changed commands re-evaluates only the shared routed keys, for
        // whichever module is shown.
        connect(module, &MainModule::commandsChanged, this, &TfrmMain::updateRoutedCommands);
        module->wireCommands();
    }
}

// A tick that marked reminders saves every store; its daily clean-up is the
// frame's; the smart alert's click opens the Today window.
void TfrmMain::wireClockTimer()
{
    // No backup check is given; a tick's save and its daily clean-up run the frame's own code.
    m_clockTimer->setHooks({
        .backupCheck = {},
        .saveAll = [this] { SaveAllNotes(false, false); },
        .housekeeping = [this] { runDailyHousekeeping(false); },
    });
    m_menus->wire(u"mnuShowReminder", this, [this] { m_clockTimer->showReminderWindow(); });
    connect(m_clockTimer, &ClockTimer::todayRequested, this, [this] {
        // The smart alert opens the Today window only through its menu action, and only while that
        // action exists and is enabled.
        if (QAction *today = m_menus->action(u"mnuShowToday"); today && today->isEnabled())
            today->trigger();
    });
    // These are skipped when the factory made no module of the expected type.
    connect(m_clockTimer, &ClockTimer::todoChanged, this, [this](TTodoListItem *item) {
        if (auto *todo = qobject_cast<TodoModule *>(moduleObject(Module::Todo)))
            todo->ShowTodoRow(item);
    });
    connect(m_clockTimer, &ClockTimer::contactsChanged, this, [this] {
        if (auto *contacts = qobject_cast<ContactsModule *>(moduleObject(Module::Contacts)))
            contacts->FillContactList();
    });
}

// The Today window and the printing of the organiser lists.
void TfrmMain::wireTodayCommands()
{
    MainMenus &m = *m_menus;
    TodayCommands::Context today;
    // The lambdas read the fields when they are called, so values set later during start-up are
    // the ones used.
    today.pageTemplate = [this] { return m_todayTemplate; };
    today.programDataFolder = [this] { return m_programDataFolder; };
    today.startupComplete = [this] { return m_startupComplete; };
    // The window counts as busy while the guard is set or the alarm list is open.
    today.busy = [this] { return m_guard || (m_alarms && m_alarms->isListOpen()); };
    m_today = new TodayCommands(*m_stores, std::move(today), this);
    connect(m_today, &TodayCommands::todayOpened, this, [this] { setGuard(true); });
    connect(m_today, &TodayCommands::todayClosed, this, [this] { setGuard(false); });
    // Seeing the summary stops the smart alert counting today's all-day
    // entries and birthdays.
    connect(m_today, &TodayCommands::todayShown, this, [this] {
        if (m_clockTimer)
            m_clockTimer->todaySeen();
    });
    m_today->wireCommands(m);

    ListPrintCommands::Sources lists;
    lists.module = [this] { return m_module; };
    lists.programDataFolder = [this] { return m_programDataFolder; };
    lists.todoRows = [this] {
        auto *todo = qobject_cast<TodoModule *>(moduleObject(Module::Todo));
        return todo && todo->model() ? todo->model()->items() : QList<TTodoListItem *>();
    };
    lists.contactRows = [this] {
        QList<TAdrItem *> rows;
        auto *contacts = qobject_cast<ContactsModule *>(moduleObject(Module::Contacts));
        // Hidden rows are skipped, so the printout follows the grid's current filter. Each row
        // keeps its item's pointer as a quintptr under Qt::UserRole in the image column, and that
        // value is cast back here.
        if (QTreeWidget *grid = contacts ? contacts->grid() : nullptr) {
            for (int i = 0; i < grid->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *row = grid->topLevelItem(i);
                if (!row->isHidden())
                    rows << reinterpret_cast<TAdrItem *>(
                        row->data(ContactsModule::colAdrImage, Qt::UserRole).value<quintptr>());
            }
        }
        return rows;
    };
    // The calendar prints its table in the order shown, or else the view in
    // front as a picture.
    lists.calendarRows = [this] {
        QList<const PlannerEntry *> rows;
        const PlannerTableModel *model = m_calendar ? m_calendar->tableModel() : nullptr;
        // Rows come in the table model's order; a row without an entry is left out.
        for (int i = 0; model && i < model->rowCount(); ++i) {
            if (const PlannerEntry *entry = model->entryAt(i))
                rows << entry;
        }
        return rows;
    };
    lists.calendarTableShown = [this] { return m_calendar && m_calendar->showsTableView(); };
    // The view in front is used when there is one, otherwise the calendar's whole right page.
    lists.calendarView = [this]() -> QWidget * {
        if (m_calendar && m_calendar->activeView())
            return m_calendar->activeView();
        return rightPage(Module::Calendar);
    };
    // The fallback is the same text as the Calendar item of the navigation bar.
    lists.calendarCaption = [this] { return m_calendar ? m_calendar->pageCaption() : GetText(2406); };
    m_listPrint = new ListPrintCommands(std::move(lists), this);
    m_listPrint->wireCommands(m);
    // Sets the printing commands to fit the module in front at start.
    m_listPrint->updateCommands(m, m_module);
}

// Shared keys whose meaning depends on the shown module: the new-tab key is
// the module's "new item", the tab keys step through its pages.
void TfrmMain::wireRoutedCommands()
{
    MainMenus &m = *m_menus;
    // These use the module shown at the moment the key is pressed, not the one shown when they
    // were wired.
    m.wire(u"ActionNewTab", this, [this] { moduleObject(m_module)->newItem(); });
    m.wire(u"ActionNextTab", this, [this] { moduleObject(m_module)->cyclePage(1); });
    m.wire(u"ActionPrevTab", this, [this] { moduleObject(m_module)->cyclePage(-1); });
}

void TfrmMain::updateRoutedCommands()
{
    // New item is always enabled; the next and previous keys only when the shown module steps
    // through pages.
    m_menus->setCommandEnabled(u"ActionNewTab", true);
    const bool cycles = moduleObject(m_module)->cyclesPages();
    m_menus->setCommandEnabled(u"ActionNextTab", cycles);
    m_menus->setCommandEnabled(u"ActionPrevTab", cycles);
}

// The editing menus act on a note: they are enabled only in the module that
// edits notes.
void TfrmMain::updateModuleMenus()
{
    const bool notes = moduleObject(m_module)->usesNoteEditing();
    for (const QStringView name : { u"mnuEdit", u"mnuStyle", u"mnuInsert", u"mnuTable" }) {
        if (QMenu *menu = m_menus->menu(name))
            menu->menuAction()->setEnabled(notes);
    }
    // After the editing menus, each module sets its own commands, then printing and the routed
    // keys follow.
    for (MainModule *module : modules())
        module->updateCommands();
    if (m_listPrint)
        m_listPrint->updateCommands(*m_menus, m_module);
    updateRoutedCommands();
}

void TfrmMain::runLanguageDialog()
{
    // However the dialog closed, the language of the setting is loaded again.
    const std::optional<QString> chosen = TdlgLanguage::choose(LanguageFolder(), Settings().language, this);
    // A cancelled dialog yields no value, and the current setting is reloaded instead.
    changeLanguage(chosen.value_or(Settings().language));
}

void TfrmMain::applyTexts()
{
    // Items are addressed by Module value, matching the order in which buildFrame added them.
    m_navBar->setItemText(int(Module::Notes), GetText(2173));
    m_navBar->setItemText(int(Module::Todo), GetText(2405));
    m_navBar->setItemText(int(Module::Calendar), GetText(2406));
    m_navBar->setItemText(int(Module::Contacts), GetText(2407));
    for (MainModule *m : modules())
        m->applyTexts();
}

QWidget *TfrmMain::leftPage(Module module) const
{
    return m_leftBook->widget(int(module));
}

QWidget *TfrmMain::rightPage(Module module) const
{
    return m_rightBook->widget(int(module));
}

std::array<MainModule *, 4> TfrmMain::modules() const
{
    return m_modules;
}

MainModule *TfrmMain::moduleObject(Module module) const
{
    return m_modules[int(module)];
}

void TfrmMain::SwitchModule(Module module)
{
    // selected() runs on every call, even when the module is already shown; enter() runs only on a
    // real switch.
    moduleObject(module)->selected();
    // m_moduleShown makes the first call do the full switch even for the default module. A
    // repeated call only refreshes the menus and emits again.
    if (m_moduleShown && module == m_module) {
        updateModuleMenus();
        emit moduleSwitched(module);
        return;
    }
    // Switching from the calendar's table view keeps old appointments: the
    // table is where the user looks at them.
    if (module == Module::Calendar && m_calendar && !m_calendar->showsTableView())
        m_stores->purgeOldAppointments(Settings().deleteTasksAfterDays);

    // Painting is suspended so the bar, both stacks and the dock change together without any
    // in-between frame.
    setUpdatesEnabled(false);
    m_module = module;
    m_moduleShown = true;
    m_navBar->setActiveIndex(int(module));
    m_leftBook->setCurrentWidget(leftPage(module));
    m_rightBook->setCurrentWidget(rightPage(module));
    // Only a module that edits notes shows the toolbars.
    m_toolbarDock->setVisible(moduleObject(module)->usesNoteEditing());
    setUpdatesEnabled(true);
    updateModuleMenus();

    // enter() runs after the menus fit the new module.
    moduleObject(module)->enter();
    emit moduleSwitched(module);
}

void TfrmMain::setNavigationBarVisible(bool visible)
{
    // The setting, the bar and the menu check mark are all set here, so a call from code and a
    // click on the menu leave the same state.
    Settings().showOutlookbar = visible;
    m_navBar->setVisible(visible);
    if (QAction *check = m_menus->action(u"mnuShowNavigationBar"))
        check->setChecked(visible);
}

bool TfrmMain::isNavigationBarVisible() const
{
    // isHidden reports the bar's own flag, so the answer stays right while the whole window is
    // hidden in the tray.
    return !m_navBar->isHidden();
}

void TfrmMain::FocusEditor()
{
    // Nothing happens while the window is out of sight or when there is no notes module.
    if (isMinimized() || isHidden() || !m_notes)
        return;
    m_notes->focusEditor();
}

void TfrmMain::HideInTray()
{
    // Where the desktop has no tray the icon cannot appear; the window then
    // stays where it is rather than vanish with no way back.
    m_tray->setVisible(true);
    if (!m_tray->isVisible())
        return;
    hide();
    // Pending events are handled, the hide among them, before the slower save begins.
    QCoreApplication::processEvents();
    const AAA_STRUCT &s = Settings();
    // Notes of marked locations are closed when any one of these four settings is on.
    AfterMinimise(s.closeAllNotesOnMinimize || s.trayIcon || s.minimizeOnClose || s.trayOnMinimize);
}

void TfrmMain::AfterMinimise(bool closeMarkedLocations)
{
    // Before start-up is complete, minimising saves nothing and does not tell the modules.
    if (!m_startupComplete)
        return;
    SaveAllNotes(true, closeMarkedLocations);
    for (MainModule *module : modules())
        module->minimised();
    platform::trimWorkingSet();
}

void TfrmMain::RestoreMainWindow()
{
    if (m_guard)
        return;
    // m_restoring makes changeEvent ignore the state change caused here, so restoring does not
    // call itself again.
    m_restoring = true;
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    m_restoring = false;
    // The icon stays in the tray only when the tray icon setting is on.
    if (!Settings().trayIcon && m_tray->isVisible())
        m_tray->setVisible(false);
    m_services->showHiddenProgressWindow();
    raise();
    activateWindow();
    // The flag is read and cleared before the modules are told, so each module gets the same value
    // and the next restore starts from false.
    const bool closedAtMinimise = m_notesClosedAtMinimise;
    m_notesClosedAtMinimise = false;
    for (MainModule *module : modules())
        module->restored(closedAtMinimise);
}

void TfrmMain::toggleMaximize()
{
    if (isMinimized())
        return;
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void TfrmMain::setAlwaysOnTop(bool on)
{
    m_alwaysOnTop = on;
    Settings().alwaysOnTop = on;
    if (QAction *check = m_menus->action(u"mnuAlwaysOnTop"))
        check->setChecked(on);
    // The flag goes to the native window directly: setting it on the widget
    // would hide and show the window, moving and activating it.
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    overrideWindowFlags(flags);
    if (QWindow *w = windowHandle())
        w->setFlag(Qt::WindowStaysOnTopHint, on);
    // Saved at once only after start-up is complete and not while closing.
    if (m_startupComplete && !m_closing)
        saveSettingsNow();
}

bool TfrmMain::isAlwaysOnTop() const
{
    return m_alwaysOnTop;
}

void TfrmMain::changeLanguage(const QString &languageFile)
{
    // The setting is written first so the reload reads it. When the reload fails, the locale, the
    // spelling and the save are skipped.
    Settings().language = languageFile;
    // Reloads the language (English when it fails) and puts every text of
    // the window in again.
    if (!ReloadLanguage(Settings().language))
        return;
    ApplyLanguageLocale(CurrentLanguageFile());
    m_services->configureSpelling();
    saveSettingsNow();
}

void TfrmMain::requestExit()
{
    // The flag makes closeEvent skip the minimise-on-close path.
    m_exitRequested = true;
    close();
}

void TfrmMain::shutdown()
{
    // A hidden window gets its close event too.
    m_exitRequested = true;
    // The flag makes confirmCloseWithUnsavedNotes agree without asking anyone.
    m_shutdownRequested = true;
    close();
}

bool TfrmMain::confirmCloseWithUnsavedNotes()
{
    // There is nothing to ask before creation or start-up is complete, or during a shutdown. The
    // first module that refuses stops the loop, and the later ones are not asked.
    if (!m_created || !m_startupComplete || m_shutdownRequested)
        return true;
    for (MainModule *module : modules()) {
        if (!module->confirmClose())
            return false;
    }
    return true;
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // A close that arrives after the closing sequence has run is accepted at once.
    if (m_closingDone) {
        event->accept();
        return;
    }
    // The close box with "MinimizeOnClose" hides the window instead, unless an exit was requested
    // or creation has not finished.
    if (!m_exitRequested && m_created && Settings().minimizeOnClose) {
        event->ignore();
        HideInTray();
        return;
    }
    if (!m_closing && !confirmCloseWithUnsavedNotes()) {
        event->ignore();
        // After a refused close the request is dropped, so the next click on the close box follows
        // "MinimizeOnClose" again.
        m_exitRequested = false;
        return;
    }
    // The sequence runs before the event is accepted, and mainWindowClosed is emitted only after
    // both.
    runClosingSequence();
    event->accept();
    emit mainWindowClosed();
}

void TfrmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // State changes during closing or inside RestoreMainWindow are not handled here.
    if (event->type() != QEvent::WindowStateChange || m_closing || m_restoring)
        return;
    const auto *e = static_cast<QWindowStateChangeEvent *>(event);
    const bool wasMinimized = e->oldState().testFlag(Qt::WindowMinimized);
    const bool minimized = windowState().testFlag(Qt::WindowMinimized);
    if (minimized && !wasMinimized) {
        // Hiding from inside the state change would fight the window
        // manager's own handling of it; the tray step runs right after.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // By the time the queued call runs, the window may have been restored or closing
                // may have begun, so both are checked again.
                if (!isMinimized() || m_closing)
                    return;
                if (Settings().trayOnMinimize) {
                    HideInTray();
                    // A window that is now hidden has already had AfterMinimise run by HideInTray.
                    // A window still shown means there was no tray, so the plain minimise handling
                    // follows.
                    if (isHidden())
                        return;
                }
                AfterMinimise(Settings().closeAllNotesOnMinimize);
            },
            Qt::QueuedConnection);
    } else if (!minimized && wasMinimized) {
        // Un-minimising through the window system goes through the same restore as the tray and
        // the hot key.
        RestoreMainWindow();
    }
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A window coming back from the task bar is shown by the window system
    // (a spontaneous event); only the program's own showing counts here.
    if (event->spontaneous())
        return;
    // firstShow runs once; everyShow runs on every show made by the program, the first one
    // included.
    if (!m_shownOnce) {
        m_shownOnce = true;
        firstShow();
    }
    everyShow();
}

} // namespace ov
