#include "ui/shell/MainWindowServices.h"

#include "core/MessageBox.h"
#include "core/Settings.h"
#include "notes/NoteLocations.h"
#include "notes/TabFile.h"
#include "ui/contacts/ContactsModule.h"
#include "ui/notes/NoteTabs.h"
#include "ui/notes/NotesModule.h"
#include "utilities/spelling/SpellChecker.h"

#include <QDir>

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
{
    if (m_contacts)
        m_contacts->FillContactList();
}
void MainWindowServices::selectTodayInCalendar()
{ }
void MainWindowServices::endTodoGridEdit()
{ }
void MainWindowServices::loadGridColumns()
{
    if (m_contacts)
        m_contacts->loadGridColumns(QDir(Settings().configFolder).filePath(QStringLiteral("velinpad2.ini")));
}
void MainWindowServices::saveGridColumns()
{
    if (m_contacts)
        m_contacts->saveGridColumns(QDir(Settings().configFolder).filePath(QStringLiteral("velinpad2.ini")));
}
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
NoteTabs *MainWindowServices::tabs() const
{
    return m_notes ? m_notes->noteTabs() : nullptr;
}
void MainWindowServices::createFirstTab()
{
    if (NoteTabs *t = tabs())
        t->createFirstTab();
}
void MainWindowServices::fillNoteTree(const QString &notesFolder)
{
    if (m_notes)
        m_notes->fillNoteTree(notesFolder);
}
void MainWindowServices::applyListFonts()
{ }
void MainWindowServices::applyNoteColours()
{
    if (NoteTabs *t = tabs())
        t->applyAppearance();
}
bool MainWindowServices::reopenTabFile()
{
    NoteTabs *t = tabs();
    return t && t->readTabFile(TabFilePath(), false);
}
void MainWindowServices::writeTabFile()
{
    if (NoteTabs *t = tabs())
        t->writeTabFile(TabFilePath());
}
bool MainWindowServices::isNoteOpen(const QString &path)
{
    NoteTabs *t = tabs();
    return t && t->indexOfFile(path) >= 0;
}
bool MainWindowServices::openNoteFile(const QString &path, bool inNewTab)
{
    return m_notes && m_notes->openNoteFile(path, inNewTab);
}
void MainWindowServices::openFirstNote()
{
    if (m_notes)
        m_notes->openFirstNote();
}
void MainWindowServices::focusEditor()
{
    if (m_notes)
        m_notes->focusEditor();
}
QStringList MainWindowServices::markedLocationFolders()
{
    return CloseOnMinimizeFolders(CurrentNoteLocationsSource());
}
bool MainWindowServices::saveAndCloseNotes(bool closeEncrypted, const QStringList &closeFolders)
{
    NoteTabs *t = tabs();
    return t && t->saveAll(closeEncrypted, closeFolders);
}
void MainWindowServices::refreshTabDisplay()
{
    if (NoteTabs *t = tabs())
        t->updateTabWidths();
}
void MainWindowServices::saveFolderIndex()
{
    if (m_notes)
        m_notes->saveFolderIndex();
}
void MainWindowServices::closeAllTabs()
{
    if (NoteTabs *t = tabs())
        t->closeAllTabs();
}
void MainWindowServices::closeActiveNote()
{
    if (NoteTabs *t = tabs())
        t->closeActiveNote();
}
void MainWindowServices::freeTabs()
{
    if (NoteTabs *t = tabs())
        t->freeTabs();
}
void MainWindowServices::fillTabGroups()
{
    if (m_notes)
        m_notes->fillTabGroups();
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
