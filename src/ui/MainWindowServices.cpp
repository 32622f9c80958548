#include "ui/MainWindowServices.h"

#include "core/MessageBox.h"

namespace ov {

// Until a subsystem is built, its calls below do nothing: the window runs
// its start-up and closing in full order, and each subsystem takes over its
// calls when it lands. The owner of each call is named beside it.

MainWindowServices::MainWindowServices() = default;
MainWindowServices::~MainWindowServices() = default;

// Organiser stores and views (to-do, calendar, contacts, alarms, reminders).
void MainWindowServices::createStores()
{ }
bool MainWindowServices::loadTodoStore()
{
    return false;
}
void MainWindowServices::fillTodoViews()
{ }
bool MainWindowServices::loadContactStore()
{
    return false;
}
void MainWindowServices::fillContactList()
{ }
bool MainWindowServices::loadAlarmStore()
{
    return false;
}
bool MainWindowServices::loadCalendarStore()
{
    return false;
}
void MainWindowServices::selectTodayInCalendar()
{ }
void MainWindowServices::purgeFinishedTodos(int)
{ }
void MainWindowServices::purgeOldAppointments(int)
{ }
void MainWindowServices::endTodoGridEdit()
{ }
void MainWindowServices::saveTodoStore()
{ }
void MainWindowServices::saveContactStore()
{ }
void MainWindowServices::saveCalendarStore()
{ }
void MainWindowServices::saveAlarmStore()
{ }
void MainWindowServices::destroyStores()
{ }
void MainWindowServices::loadGridColumns()
{ }
void MainWindowServices::saveGridColumns()
{ }
void MainWindowServices::applyCalendarSizing(bool)
{ }
void MainWindowServices::setCalendarFirstDayOfWeek(Qt::DayOfWeek)
{ }
void MainWindowServices::applyViewColours()
{ }
void MainWindowServices::applyOrganiserPanelSettings()
{ }
void MainWindowServices::startClockTimer()
{ }

// Notes: locations, folder index, note tree, tabs and tab groups, clips.
void MainWindowServices::createFirstTab()
{ }
void MainWindowServices::fillNoteTree(const QString &)
{ }
void MainWindowServices::applyListFonts()
{ }
void MainWindowServices::applyNoteColours()
{ }
bool MainWindowServices::reopenTabFile()
{
    return false;
}
void MainWindowServices::writeTabFile()
{ }
bool MainWindowServices::isNoteOpen(const QString &)
{
    return false;
}
bool MainWindowServices::openNoteFile(const QString &, bool)
{
    return false;
}
void MainWindowServices::openFirstNote()
{ }
void MainWindowServices::focusEditor()
{ }
QStringList MainWindowServices::markedLocationFolders()
{
    return {};
}
bool MainWindowServices::saveAndCloseNotes(bool, const QStringList &)
{
    return false;
}
void MainWindowServices::refreshTabDisplay()
{ }
void MainWindowServices::saveFolderIndex()
{ }
void MainWindowServices::closeAllTabs()
{ }
void MainWindowServices::closeActiveNote()
{ }
void MainWindowServices::freeTabs()
{ }
void MainWindowServices::fillTabGroups()
{ }
void MainWindowServices::fillClips()
{ }
void MainWindowServices::buildRecentNotesMenu()
{ }

// Utilities: shell integration and toolbars, error log, spelling, backups.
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
{ }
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
