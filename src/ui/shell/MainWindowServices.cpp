#include "ui/shell/MainWindowServices.h"

#include "core/MessageBox.h"
#include "core/Settings.h"
#include "utilities/spelling/SpellChecker.h"

namespace ov {

MainWindowServices::MainWindowServices() = default;

MainWindowServices::~MainWindowServices() = default;

// --- calls of subsystems still to be built ----------------------------------
// Until a subsystem is built its calls do nothing: the window runs start-up
// and closing in their full order, and each subsystem fills in its calls
// when it lands.

// Clock timer and reminders.
void MainWindowServices::startClockTimer()
{ }

// Shell integration and toolbars, error log, spelling, backups.
void MainWindowServices::showUninstallDialog()
{ }
void MainWindowServices::createAutostartEntry()
{ }
void MainWindowServices::checkShortcutMenus()
{ }
void MainWindowServices::loadToolbarLayout()
{ }
void MainWindowServices::saveToolbarLayout()
{ }
void MainWindowServices::directErrorLog(const QString &)
{ }
void MainWindowServices::announceProgramEnd()
{ }
void MainWindowServices::configureSpelling()
{
    ConfigureSpelling(Settings().language, Settings().configFolder);
}
void MainWindowServices::deleteOldAutoBackups()
{ }
void MainWindowServices::showHiddenProgressWindow()
{ }

void MainWindowServices::reportError(const QString &text)
{
    // Without the crash reporter the error is at least shown.
    ShowMessage(MessageKind::SystemInformation, text);
}

} // namespace ov
