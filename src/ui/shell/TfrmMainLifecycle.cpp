// The main window's life cycle: creation, first show, the second start-up
// phase, saving and closing. The frame itself is in TfrmMain.cpp.

#include "core/AppInfo.h"
#include "core/BusyCursor.h"
#include "core/Clock.h"
#include "core/ExampleNotes.h"
#include "core/FatalExit.h"
#include "core/FileOps.h"
#include "core/MessageBox.h"
#include "core/MessageGathering.h"
#include "core/Profiling.h"
#include "core/ProgramData.h"
#include "core/Settings.h"
#include "core/WindowSize.h"
#include "platform/GlobalHotKey.h"
#include "ui/commands/MainMenus.h"
#include "ui/reminders/ClockTimer.h"
#include "ui/shell/MainWindowServices.h"
#include "ui/shell/NxOutlookBar.h"
#include "ui/shell/TfrmMain.h"
#include "ui/shell/TrayIcon.h"
#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/LanguageLocale.h"
#include "utilities/translation/Translation.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QWindow>
#include <exception>
#include <functional>
#include <utility>

namespace ov {

namespace {

QString iniPath(const QString &name)
{
    return Settings().configFolder + QLatin1Char('/') + name;
}

bool onlyLatin1(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 255)
            return false;
    }
    return true;
}

// Runs `arrived` once the window has its maximised size, or after a short
// wait when the window manager never gives it (the window stays normal).
class FinalSizeWatch : public QObject
{
public:
    FinalSizeWatch(QWidget *window, std::function<void()> arrived)
        : QObject(window)
        , m_window(window)
        , m_arrived(std::move(arrived))
    {
        window->installEventFilter(this);
        QTimer::singleShot(1500, this, [this] { finish(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::Resize)
            return QObject::eventFilter(watched, event);
        // The window and its children take the new size first; the tab row
        // is measured after that.
        m_window->removeEventFilter(this);
        QCoreApplication::sendEvent(m_window, event);
        const QScreen *screen = m_window->screen();
        if (!screen
            || !MaximisedSizePending(true, m_window->frameGeometry().size(), screen->availableGeometry().size()))
            finish();
        else
            m_window->installEventFilter(this);
        return true;
    }

private:
    void finish()
    {
        if (!m_arrived)
            return;
        const std::function<void()> arrived = std::exchange(m_arrived, {});
        m_window->removeEventFilter(this);
        deleteLater();
        arrived();
    }

    QWidget *m_window;
    std::function<void()> m_arrived;
};

} // namespace

bool TfrmMain::Create(const MainWindowContext &context)
{
    AAA_STRUCT &s = Settings();
    // 1. The interface font (Qt scales the window for the screen's DPI).
    ApplyInterfaceFont(this);

    // 2. Private state; the run start time.
    m_runStart = clock().now();
    m_housekeeping = std::make_unique<DailyHousekeeping>(m_runStart);
    m_housekeeping->setDeleteOldBackups([this] { m_services->deleteOldAutoBackups(); });
    m_startedMinimized = context.startedMinimized;
    m_programDataFolder = context.programDataFolder.isEmpty() ? ProgramDataFolder(QStringLiteral("templates"))
                                                              : context.programDataFolder;

    // 3. The organiser stores: alarms, to-do, contacts, calendar.
    m_stores->create();

    // 4. The help file follows the language (ApplyMainWindowTexts).
    // 5. Data folders.
    if (!InitFolders(s, context.folders))
        return false;

    // 6. The uninstall switch ends the start after its dialog.
    m_options = ParseStartupOptions(context.arguments);
    if (m_options.uninstall) {
        m_services->showUninstallDialog();
        FatalExit(0);
        return false;
    }

    // 7. The error log.
    if (onlyLatin1(s.configFolder))
        m_services->directErrorLog(s.configFolder);

    // 8. Settings.
    LoadSettings(
        iniPath(QStringLiteral("velinpad.ini")), s, context.folders.programFilePath, DefaultInterfaceFont());

    // 9. The interface language; without it the program cannot run.
    if (!LoadLanguage(s.language)) {
        FatalExit(1);
        return false;
    }
    ApplyLanguageLocale(CurrentLanguageFile());

    // 10. The command line was read above (step 6); paths keep their case.
    // 11. The global hot key.
    m_hotKey->setKey(s.hotKey);

    // 12. The spelling checkers (the calendar's sizing is a setting the
    //     calendar applies with the others, step 19).
    m_services->configureSpelling();

    // 13. First start: the autostart entry and the example notes.
    if (s.firstStart) {
        if (!s.portable)
            m_services->createAutostartEntry();
        CopyExampleNotes(m_programDataFolder + QStringLiteral("/templates/examples"), s.notesFolder);
    }

    // 15. The modules' first objects: the first tab. (14. The list fonts
    //     are settings each module applies, step 19.)
    for (MainModule *module : modules())
        module->create();

    // 16. Geometry and the window keys of "General".
    applyWindowGeometry();

    // 17. Toolbar layout.
    m_services->loadToolbarLayout();

    // 18. The notes folder of the command line, then what the modules show
    //     from their own files: the note tree, the tab groups, the clips.
    if (!m_options.notesFolder.isEmpty() && QFileInfo(m_options.notesFolder).isDir())
        s.notesFolder = m_options.notesFolder;
    for (MainModule *module : modules())
        module->load();

    // 19. The modules' settings: list fonts, colours, the calendar's sizing
    //     and first day of the week, the views' colours.
    for (MainModule *module : modules())
        module->applySettings();

    // 20. Interface texts, program-shortcut check marks.
    ApplyMainWindowTexts();
    m_services->checkShortcutMenus();
    if (QMenu *blind = m_menus->menu(u"mnuBlindUser"))
        blind->menuAction()->setVisible(s.tweaks.blindUser);

    // 21. The caption.
    setWindowTitle(ApplicationTitle() + (s.portable ? QStringLiteral(" Portable") : QString()));

    // 22. The error log's menu only when there is an error log; the notes
    //     pages of both page books.
    if (QMenu *errorLog = m_menus->menu(u"mnuErrorLog"))
        errorLog->menuAction()->setVisible(QFileInfo::exists(iniPath(QStringLiteral("velinpad.err"))));
    m_leftBook->setCurrentIndex(int(Module::Notes));
    m_rightBook->setCurrentIndex(int(Module::Notes));

    // 23. The Today page's template.
    QString today;
    const QString todayPath = m_programDataFolder + QStringLiteral("/templates/today.htm");
    if (!LoadTextFile(todayPath, today) || today.trimmed().isEmpty()) {
        ShowMessage(MessageKind::SystemInformation,
            QStringLiteral("Could not load template \"today.htm\", please re-install Ostravelina"));
        FatalExit(1);
        return false;
    }
    m_todayTemplate = today;

    m_created = true;
    return true;
}

void TfrmMain::applyWindowGeometry()
{
    AAA_STRUCT &s = Settings();
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    LoadWindowSettings(iniPath(QStringLiteral("velinpad.ini")), s, logicalDpiY(), screenSize);
    move(s.windowLeft, s.windowTop);
    resize(s.windowWidth, s.windowHeight);
    m_maximizeAtFirstShow = s.windowState == 2;
    m_splitter->setSizes({ s.splitter1, qMax(1, s.windowWidth - s.splitter1) });
    if (s.alwaysOnTop)
        setAlwaysOnTop(true);
}

void TfrmMain::reloadIconSets()
{
    m_navBar->applyDpi();
    m_menus->applyDpi(m_pixelsPerInch);
}

void TfrmMain::changeDpi(int newDpi)
{
    if (newDpi <= 0 || newDpi == m_pixelsPerInch)
        return;
    if (!isMaximized() && !isFullScreen())
        resize(width() * newDpi / m_pixelsPerInch, height() * newDpi / m_pixelsPerInch);
    m_pixelsPerInch = newDpi;
    reloadIconSets();
}

// Follows the DPI of the screen the window is on, also after it moved to
// another screen.
void TfrmMain::watchScreenDpi()
{
    QWindow *window = windowHandle();
    if (!window)
        return;
    const auto follow = [this](QScreen *screen) {
        disconnect(m_screenDpiConnection);
        if (!screen)
            return;
        m_screenDpiConnection = connect(screen, &QScreen::logicalDotsPerInchChanged, this,
            [this, screen] { changeDpi(qRound(screen->logicalDotsPerInchY())); });
        changeDpi(qRound(screen->logicalDotsPerInchY()));
    };
    connect(window, &QWindow::screenChanged, this, follow);
    follow(window->screen());
}

void TfrmMain::firstShow()
{
    const AAA_STRUCT &s = Settings();
    // 1. Icons for the DPI, the first navigation item, the bar's visibility.
    watchScreenDpi();
    reloadIconSets();
    m_navBar->setDisplayCount(s.outlookbarDisplayCount);
    m_navBar->setActiveIndex(0);
    setNavigationBarVisible(s.showOutlookbar);
    if (QAction *check = m_menus->action(u"mnuAlwaysOnTop"))
        check->setChecked(m_alwaysOnTop);
    if (!m_created)
        return;

    // 2. Keep the window reachable, then maximise when it was maximised.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QPoint reachable = VisibleWindowPosition(pos(), screen->virtualGeometry());
        if (reachable != pos())
            move(reachable);
    }
    m_splitter->setSizes({ s.splitter1, qMax(1, width() - s.splitter1) });
    if (m_maximizeAtFirstShow)
        setWindowState(windowState() | Qt::WindowMaximized);

    try {
        // 3. Grid column layouts.
        for (MainModule *module : modules())
            module->loadLayouts();
        // 4. The stores: to-do, contacts, alarms, calendar; each module
        //    fills its views from its store.
        for (const StoreKind store :
            { StoreKind::Todo, StoreKind::Contacts, StoreKind::Alarms, StoreKind::Calendar }) {
            const bool loaded = m_stores->load(store);
            for (MainModule *module : modules())
                module->storeLoaded(*m_stores, store, loaded);
        }
    } catch (const std::exception &e) {
        // 5. An error here leaves the stores unusable: report and end.
        m_services->reportError(QString::fromLocal8Bit(e.what()));
        FatalExit(1);
        return;
    } catch (...) {
        m_services->reportError(QStringLiteral("Unknown error while loading the organiser data"));
        FatalExit(1);
        return;
    }

    // The second start-up phase runs once, as soon as the event loop is idle
    // after this first show.
    if (!m_phaseTwoPosted) {
        m_phaseTwoPosted = true;
        QMetaObject::invokeMethod(this, &TfrmMain::deferredStartup, Qt::QueuedConnection);
    }
}

void TfrmMain::everyShow()
{
    if (!m_created)
        return;
    const AAA_STRUCT &s = Settings();
    SwitchModule(StartModule(s.startWithModule, s.lastModule));
    for (MainModule *module : modules())
        module->windowShown();
}

void TfrmMain::deferredStartup()
{
    if (m_startupComplete || m_closing)
        return;
    const AAA_STRUCT &s = Settings();
    // 0. A window maximised at its first show gets its size from the window
    //    manager a moment later; the tabs of the last run wait for it, as a
    //    tab row measured before has room for too few of them.
    const QScreen *screen = this->screen();
    if (!m_finalSizeAwaited && screen && !m_options.minimize && !m_startedMinimized
        && MaximisedSizePending(
            m_maximizeAtFirstShow, frameGeometry().size(), screen->availableGeometry().size())) {
        m_finalSizeAwaited = true;
        new FinalSizeWatch(this, [this] { deferredStartup(); });
        return;
    }
    // 1. The tray icon.
    if (s.trayIcon)
        m_tray->setVisible(true);
    // The window paints before the notes load: a large note takes seconds,
    // and a window that stays black meanwhile looks broken. Its first
    // expose (and so its first paint) is handled now; typing waits.
    if (isVisible()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (m_startupComplete || m_closing)
            return;
    }
    // 2. The tabs of the last run; 3. the note of the command line; 4. else
    //    the first note of the tree.
    for (MainModule *module : modules())
        module->startSecondPhase(m_options);
    // 5.
    FocusEditor();
    // 6. Start minimised: to the tray when a tray setting is on and the
    //    desktop has a tray, else to the task bar.
    if (m_options.minimize || m_startedMinimized) {
        if (s.trayIcon || s.minimizeOnClose || s.trayOnMinimize)
            HideInTray();
        if (isVisible())
            showMinimized();
    }
    // 7. The clock timer; 8. start-up is complete.
    m_services->startClockTimer();
    m_clockTimer->start();
    m_startupComplete = true;
    for (MainModule *module : modules())
        module->startupCompleted();
    emit startupCompleted();
}

void TfrmMain::SaveAllNotes(bool closeEncrypted, bool closeMarkedLocations)
{
    // What could not be written (notes, stores, the folder index) is said
    // in one message at the end.
    const MessageGathering failures(GetText(2873));
    m_notesClosedAtMinimise = false;
    // The open notes and the tab file (once the tabs of the last run are
    // back), an edit in progress in a grid.
    for (MainModule *module : modules()) {
        if (module->save(closeEncrypted, closeMarkedLocations))
            m_notesClosedAtMinimise = true;
    }
    m_stores->save();
    // The folder index of the note location, the grids' column layouts.
    for (MainModule *module : modules())
        module->saveLayouts();
}

DailyHousekeeping::Folders TfrmMain::housekeepingFolders() const
{
    const AAA_STRUCT &s = Settings();
    // The notes folder too: temporary files of saves cut short are removed there.
    return { s.trashFolder, s.tempFolder, s.configFolder, s.notesFolder };
}

bool TfrmMain::runDailyHousekeeping(bool force)
{
    if (!m_housekeeping || !m_created)
        return false;
    return m_housekeeping->run(force, housekeepingFolders());
}

void TfrmMain::storeFrameStateInSettings()
{
    AAA_STRUCT &s = Settings();
    s.lastModule = int(m_module);
    if (m_shownOnce && !m_panelNotes->isHidden())
        s.splitter1 = m_splitter->sizes().value(0, s.splitter1);
    s.outlookbarDisplayCount = m_navBar->displayCount();
    s.showOutlookbar = isNavigationBarVisible();
    s.alwaysOnTop = m_alwaysOnTop;
}

void TfrmMain::saveSettingsNow()
{
    if (!m_created)
        return;
    storeFrameStateInSettings();
    WindowGeometry geometry;
    geometry.maximized = windowState().testFlag(Qt::WindowMaximized);
    geometry.bounds = QRect(pos(), size());
    SaveSettings(&geometry);
}

void TfrmMain::saveCheckpoint()
{
    if (!m_created || m_closing)
        return;
    SaveAllNotes(false, false);
    saveSettingsNow();
}

void TfrmMain::runClosingSequence()
{
    if (m_closing || m_closingDone)
        return;
    // 1.
    m_closing = true;
    m_clockTimer->stop();
    if (m_created) {
        const AAA_STRUCT &s = Settings();
        // 2. Busy cursor. (A progress window for a program on a removable
        //    drive needs drive letters; this platform has none.)
        BusyCursorGuard busy(1);
        // 3. Old to-dos and appointments.
        m_stores->purgeFinishedTodos(s.deleteTodosAfterDays);
        m_stores->purgeOldAppointments(s.deleteTasksAfterDays);
        // 4. Daily housekeeping, forced.
        runDailyHousekeeping(true);
        // 5. Save everything; encrypted notes are closed.
        SaveAllNotes(true, false);
        // 6. The tab file again, without the closed encrypted notes.
        for (MainModule *module : modules())
            module->saveForNextStart();
        // 7. Settings and geometry.
        saveSettingsNow();
        // 8. Toolbar layout.
        m_services->saveToolbarLayout();
        // 9. Always-on-top off for the window; the setting was saved on.
        if (m_alwaysOnTop) {
            Qt::WindowFlags flags = windowFlags();
            flags.setFlag(Qt::WindowStaysOnTopHint, false);
            overrideWindowFlags(flags);
        }
        // 10. The busy cursor ends with this block.
    }
    // 11. The active tab's note releases its lock file.
    for (MainModule *module : modules())
        module->close();
    // 12. The crash reporter learns that the program ends normally.
    m_services->announceProgramEnd();
    if (m_created)
        WriteProfileReport(QCoreApplication::applicationFilePath());
    m_closingDone = true;
}

TfrmMain::~TfrmMain()
{
    // The modules' objects (tabs last to first, each note deletes its lock
    // file), then the stores.
    for (MainModule *module : modules())
        module->free();
    m_stores->free();
    // The modules go before the window's widgets: nothing a widget does
    // while it is torn down reaches a module.
    for (MainModule *&module : m_modules) {
        delete module;
        module = nullptr;
    }
    m_notes = nullptr;
    m_calendar = nullptr;
    m_textsHook.reset();
}

} // namespace ov
