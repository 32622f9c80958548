#pragma once

#include <QString>

namespace ov {

// The utilities the main window's life cycle calls that belong to no module:
// the clock timer, toolbar layout, program shortcuts, error log and crash
// reporter, spelling, backups. What a module does in the life cycle is the
// module's own hook (MainModule). The frame calls these in the fixed order
// of start-up, saving and closing; tests replace this object to record them.
//
// A call whose subsystem has not been built yet does nothing; the comment
// of each such call names the subsystem that completes it.
class MainWindowServices
{
public:
    MainWindowServices();
    virtual ~MainWindowServices();
    MainWindowServices(const MainWindowServices &) = delete;
    MainWindowServices &operator=(const MainWindowServices &) = delete;

    // Start-up reached the clock timer; the timer itself is the frame's
    // ClockTimer, started right after this call.
    virtual void startClockTimer();
    virtual void showUninstallDialog();
    // First start: the autostart entry with "/minimize" (not portable).
    virtual void createAutostartEntry();
    // The check marks of the three program-shortcut menu items.
    virtual void checkShortcutMenus();
    virtual void loadToolbarLayout();
    virtual void saveToolbarLayout();
    // Sends the error log to "velinpad.err" in the config folder.
    virtual void directErrorLog(const QString &configFolder);
    // Tells the crash reporter that the program ends normally.
    virtual void announceProgramEnd();
    // Reports an unexpected error (the crash reporter when there is one).
    virtual void reportError(const QString &text);
    // Points both spelling checkers at their dictionaries and files.
    virtual void configureSpelling();
    // Deletes automatic backup archives older than their keep period.
    virtual void deleteOldAutoBackups();
    // Shows again a backup progress window hidden with the main window.
    virtual void showHiddenProgressWindow();
};

} // namespace ov
