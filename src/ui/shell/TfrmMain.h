#pragma once

#include "core/DailyHousekeeping.h"
#include "core/DataFolders.h"
#include "core/StartupOptions.h"
#include "organiser/stores/OrganiserStores.h"
#include "ui/module/MainModule.h"
#include "ui/module/ModuleHost.h"
#include "ui/shell/MainWindowServices.h"
#include "ui/shell/TrayIcon.h"
#include "utilities/translation/Translation.h"

#include <QDateTime>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QSplitter;
class QStackedWidget;

namespace ov::platform {
class GlobalHotKey;
}

namespace ov {

class AlarmCommands;
class CalendarModule;
class ClockTimer;
class ListPrintCommands;
class MainMenus;
class NotesModule;
class NxOutlookBar;
class TodayCommands;

// What a start hands to the main window.
struct MainWindowContext
{
    QStringList arguments; // the command line, the program first
    FolderEnvironment folders; // where the data folders are resolved
    QString programDataFolder; // holds "templates"; empty: the program data
    // The desktop asked to start minimised (a launcher's minimised state).
    bool startedMinimized = false;
};

// Makes the module of one navigation item, its widgets parented to `parent`.
using ModuleFactory = std::function<MainModule *(Module module, ModuleHost &host, OrganiserStores &stores, QObject *parent)>;

// What the main window is built from; a part left empty is the real one.
struct MainWindowParts
{
    std::unique_ptr<MainWindowServices> services;
    std::unique_ptr<OrganiserStores> stores;
    std::unique_ptr<TrayIcon> tray;
    ModuleFactory makeModule;
};

// The main window: a frame that owns the organiser stores and the four
// module widgets, switches between the
// modules and runs the program's life cycle: the creation steps, the first
// show, the second start-up phase, saving and closing.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmMain)

public:
    explicit TfrmMain(MainWindowParts parts = {}, QWidget *parent = nullptr);
    // Frees the modules' objects (the tabs), then the stores.
    ~TfrmMain() override;

    static QString applicationTitle();

    // --- life cycle -----------------------------------------------------------
    // The creation steps: folders, settings, language, command line,
    // geometry, note tree, texts, the Today template. False when the start
    // ended (the process ends through FatalExit; only a test's handler
    // returns).
    bool Create(const MainWindowContext &context);
    // Brings the window back from the task bar or the tray and focuses it.
    // Does nothing while the guard flag is set.
    void RestoreMainWindow();
    void FocusEditor();
    // Saves every modified note, the tab file (only once start-up is
    // complete), the organiser stores, the folder index and the grid
    // layouts; closes encrypted notes and notes of marked locations when
    // asked.
    void SaveAllNotes(bool closeEncrypted, bool closeMarkedLocations);
    // The once-a-day clean-up; the clock timer calls it with force off.
    bool runDailyHousekeeping(bool force);
    // Runs the closing sequence now (termination signal, desktop logout) and
    // reports mainWindowClosed. Closing is never refused.
    void shutdown();
    // A session checkpoint: saves everything and the settings, keeps running.
    void saveCheckpoint();
    // The Exit commands: close, whatever "MinimizeOnClose" says.
    void requestExit();

    // --- frame ----------------------------------------------------------------
    void SwitchModule(Module module);
    // The screen's DPI changed: the window is rescaled from its current
    // pixels per inch to the new one and the icon sets follow.
    void changeDpi(int newDpi);
    int pixelsPerInch() const { return m_pixelsPerInch; }
    Module currentModule() const { return m_module; }
    void setNavigationBarVisible(bool visible);
    bool isNavigationBarVisible() const;
    // F8 and the close box with "MinimizeOnClose": hide in the tray when the
    // desktop has one.
    void HideInTray();
    void AfterMinimise(bool closeMarkedLocations);
    // F11: normal <-> maximised; nothing while minimised.
    void toggleMaximize();
    void setAlwaysOnTop(bool on);
    bool isAlwaysOnTop() const;
    // Set while the alarm list or the Today window is open: the tray, the
    // restore commands and the hot key do nothing then.
    void setGuard(bool on) { m_guard = on; }
    bool guard() const { return m_guard; }
    // After the language dialog chose a language file.
    void changeLanguage(const QString &languageFile);

    // --- state ----------------------------------------------------------------
    bool startupComplete() const { return m_startupComplete; }
    bool isClosing() const { return m_closing; }
    bool closingDone() const { return m_closingDone; }
    bool notesClosedAtMinimise() const { return m_notesClosedAtMinimise; }
    const StartupOptions &startupOptions() const { return m_options; }
    const QString &todayTemplate() const { return m_todayTemplate; }
    QDateTime runStartTime() const { return m_runStart; }

    MainWindowServices &services() const { return *m_services; }
    OrganiserStores &stores() const { return *m_stores; }
    TrayIcon &trayIcon() const { return *m_tray; }
    NxOutlookBar *navigationBar() const { return m_navBar; }
    // The dock at the top that holds the toolbars; shown only in Notes.
    QWidget *toolbarDock() const { return m_toolbarDock; }
    NotesModule *notesModule() const { return m_notes; }
    AlarmCommands *alarmCommands() const { return m_alarms; }
    // The ten-second clock timer and the reminder window; the Today window
    // calls its todaySeen when it opens.
    ClockTimer *clockTimer() const { return m_clockTimer; }
    // The Today window: showToday() opens it (the smart alert's click);
    // its todayShown signal tells when the user saw the day's summary.
    TodayCommands *todayCommands() const { return m_today; }
    ListPrintCommands *listPrintCommands() const { return m_listPrint; }
    // Holds "templates".
    const QString &programDataFolder() const { return m_programDataFolder; }
    MainMenus *menus() const { return m_menus.get(); }
    platform::GlobalHotKey *hotKey() const { return m_hotKey; }
    QSplitter *splitter() const { return m_splitter; }

signals:
    // The closing sequence has run; the application may end.
    void mainWindowClosed();
    void moduleSwitched(ov::Module module);
    // The second start-up phase has finished.
    void startupCompleted();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildFrame(const ModuleFactory &makeModule);
    void wireCommands();
    void wireClockTimer();
    void updateModuleMenus();
    // The new-tab and tab keys go to the shown module.
    void wireRoutedCommands();
    void wireTodayCommands();
    void updateRoutedCommands();
    void runLanguageDialog();
    void applyTexts();
    void applyWindowGeometry();
    void firstShow();
    void reloadIconSets();
    void watchScreenDpi();
    void everyShow();
    void deferredStartup();
    void runClosingSequence();
    // Saves the notes; when changes could not be written, asks whether to
    // close anyway. False keeps the window open.
    bool confirmCloseWithUnsavedNotes();
    void saveSettingsNow();
    void storeFrameStateInSettings();
    QWidget *leftPage(Module module) const;
    QWidget *rightPage(Module module) const;
    MainModule *moduleObject(Module module) const;
    // The four modules in the navigation bar's order.
    std::array<MainModule *, 4> modules() const;
    DailyHousekeeping::Folders housekeepingFolders() const;

    std::unique_ptr<MainWindowServices> m_services;
    std::unique_ptr<OrganiserStores> m_stores;
    // What the modules see of the frame.
    std::unique_ptr<ModuleHost> m_host;
    TrayIcon *m_tray = nullptr;
    std::unique_ptr<LanguageTextsHook> m_textsHook;

    // Frame widgets.
    QWidget *m_toolbarDock = nullptr;
    QSplitter *m_splitter = nullptr;
    QWidget *m_panelNotes = nullptr;
    NxOutlookBar *m_navBar = nullptr;
    QStackedWidget *m_leftBook = nullptr;
    QStackedWidget *m_rightBook = nullptr;
    NotesModule *m_notes = nullptr;
    int m_pixelsPerInch = 96;
    QMetaObject::Connection m_screenDpiConnection;
    CalendarModule *m_calendar = nullptr;
    AlarmCommands *m_alarms = nullptr;
    ClockTimer *m_clockTimer = nullptr;
    TodayCommands *m_today = nullptr;
    ListPrintCommands *m_listPrint = nullptr;
    // In the navigation bar's order.
    std::array<MainModule *, 4> m_modules {};
    std::unique_ptr<MainMenus> m_menus;
    platform::GlobalHotKey *m_hotKey = nullptr;

    // Life cycle.
    StartupOptions m_options;
    QString m_programDataFolder;
    QString m_todayTemplate;
    QDateTime m_runStart;
    std::unique_ptr<DailyHousekeeping> m_housekeeping;
    Module m_module = Module::Notes;
    bool m_moduleShown = false; // no module was switched to yet
    bool m_created = false;
    bool m_maximizeAtFirstShow = false;
    bool m_startedMinimized = false;
    bool m_shownOnce = false;
    bool m_phaseTwoPosted = false;
    bool m_finalSizeAwaited = false;
    bool m_startupComplete = false;
    bool m_closing = false;
    bool m_closingDone = false;
    bool m_exitRequested = false;
    // The session or a signal ends the program: nobody is there to answer.
    bool m_shutdownRequested = false;
    bool m_notesClosedAtMinimise = false;
    bool m_guard = false;
    bool m_restoring = false;
    bool m_alwaysOnTop = false;
};

} // namespace ov
