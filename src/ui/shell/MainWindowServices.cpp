#include "ui/shell/MainWindowServices.h"

#include "core/MessageBox.h"
#include "core/Settings.h"
#include "notes/FolderIndex.h"
#include "notes/NoteLocations.h"
#include "notes/NoteTabRules.h"
#include "notes/NoteTree.h"
#include "notes/TabFile.h"
#include "ui/notes/NoteTabs.h"
#include "ui/notes/NoteTreeView.h"
#include "ui/notes/TabGroupsPanel.h"
#include "utilities/spelling/SpellChecker.h"

namespace ov {

MainWindowServices::MainWindowServices() = default;

QString MainWindowServices::TabFilePath()
{
    return Settings().configFolder + QLatin1Char('/') + QLatin1String(kTabFileName);
}
MainWindowServices::~MainWindowServices() = default;

// --- calls of subsystems still to be built ----------------------------------
// Until a subsystem is built its calls do nothing: the window runs start-up
// and closing in their full order, and each subsystem fills in its calls
// when it lands.

// Organiser module views: to-do, calendar and contact grids and views.
void MainWindowServices::fillTodoViews()
{ }
void MainWindowServices::fillContactList()
{ }
void MainWindowServices::selectTodayInCalendar()
{ }
void MainWindowServices::endTodoGridEdit()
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

// Clock timer and reminders.
void MainWindowServices::startClockTimer()
{ }

// Notes: locations, folder index, note tree, tabs and tab groups, clips.
void MainWindowServices::createFirstTab()
{
    if (m_noteTabs)
        m_noteTabs->createFirstTab();
}
void MainWindowServices::fillNoteTree(const QString &notesFolder)
{
    if (m_treeModel)
        FillNoteTree(*m_treeModel, notesFolder, NoteTreeFillOptionsFromSettings());
}
void MainWindowServices::selectFirstExistingNote()
{
    if (m_treeModel && m_treeView)
        m_treeView->selectEntry(FirstExistingNote(*m_treeModel));
}
void MainWindowServices::applyListFonts()
{ }
void MainWindowServices::applyNoteColours()
{
    if (m_noteTabs)
        m_noteTabs->applyAppearance();
}
bool MainWindowServices::reopenTabFile()
{
    return m_noteTabs && m_noteTabs->readTabFile(TabFilePath(), false);
}
void MainWindowServices::writeTabFile()
{
    if (m_noteTabs)
        m_noteTabs->writeTabFile(TabFilePath());
}
bool MainWindowServices::isNoteOpen(const QString &path)
{
    return m_noteTabs && m_noteTabs->indexOfFile(path) >= 0;
}
bool MainWindowServices::openNoteFile(const QString &path, bool inNewTab)
{
    if (!m_noteTabs || !m_noteTabs->openNote(path, inNewTab))
        return false;
    selectEntryOfPath(path);
    return true;
}
bool MainWindowServices::selectEntryOfPath(const QString &path)
{
    if (!m_treeModel || !m_treeView)
        return false;
    const QModelIndex entry = EntryOfPath(*m_treeModel, path);
    if (!entry.isValid())
        return false;
    m_treeView->selectEntry(entry);
    return true;
}
void MainWindowServices::openFirstNote()
{
    if (!m_treeModel || !m_treeView)
        return;
    selectFirstExistingNote();
    const QModelIndex first = m_treeView->selectedEntry();
    if (first.isValid())
        openNoteFile(FilePathOf(*m_treeModel, first), false);
}
void MainWindowServices::focusEditor()
{
    if (m_noteTabs)
        m_noteTabs->focusEditor();
}
QStringList MainWindowServices::markedLocationFolders()
{
    return CloseOnMinimizeFolders(CurrentNoteLocationsSource());
}
bool MainWindowServices::saveAndCloseNotes(bool closeEncrypted, const QStringList &closeFolders)
{
    return m_noteTabs && m_noteTabs->saveAll(closeEncrypted, closeFolders);
}
void MainWindowServices::refreshTabDisplay()
{
    if (m_noteTabs)
        m_noteTabs->updateTabWidths();
}
void MainWindowServices::saveFolderIndex()
{
    if (m_treeModel)
        SaveFolderIndex(*m_treeModel, FolderIndexOptionsFromSettings());
}
void MainWindowServices::closeAllTabs()
{
    if (m_noteTabs)
        m_noteTabs->closeAllTabs();
}
void MainWindowServices::closeActiveNote()
{
    if (m_noteTabs)
        m_noteTabs->closeActiveNote();
}
void MainWindowServices::freeTabs()
{
    if (m_noteTabs)
        m_noteTabs->freeTabs();
}
void MainWindowServices::fillTabGroups()
{
    if (m_tabGroups)
        m_tabGroups->refresh();
}
void MainWindowServices::fillClips()
{ }
void MainWindowServices::buildRecentNotesMenu()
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
