// The Notes module's part of the program's life cycle: creation, loading,
// the second start-up phase, save all, minimising, closing and freeing. The
// frame calls the hooks in its fixed orders; the steps are virtual so that a
// test can record them.

#include "core/Settings.h"
#include "core/StartupOptions.h"
#include "notes/FolderIndex.h"
#include "notes/NoteLocations.h"
#include "notes/NoteTree.h"
#include "notes/NoteTreeModel.h"
#include "notes/TabFile.h"
#include "ui/notes/NoteTabs.h"
#include "ui/notes/NotesModule.h"

#include <QFileInfo>

namespace ov {

QString NotesModule::TabFilePath()
{
    return Settings().configFolder + QLatin1Char('/') + QLatin1String(kTabFileName);
}

void NotesModule::create()
{
    createFirstTab();
}

void NotesModule::load()
{
    loadNoteTree(Settings().notesFolder);
    updateLocationPanel();
    // The recent-notes menu and the clips pane fill here once they exist.
    fillTabGroups();
}

void NotesModule::startSecondPhase(const StartupOptions &options)
{
    // The tabs of the last run.
    bool opened = false;
    if (Settings().reopenLastTabs)
        opened = reopenTabFile();
    // The note of the command line, in a new tab beside reopened ones.
    const QString &note = options.noteFile;
    if (!note.isEmpty() && QFileInfo(note).isFile()) {
        const bool newTab = opened && !isNoteOpen(note);
        if (openStartNote(note, newTab))
            opened = true;
    }
    // Else the first note of the tree.
    if (!opened)
        openFirstNote();
}

bool NotesModule::save(bool closeEncrypted, bool closeMarkedLocations)
{
    bool closedMarked = false;
    // Before the tabs of the last run are back, the open notes and the tab
    // file are left alone: writing it now would forget those tabs.
    if (m_startupComplete) {
        const QStringList marked = closeMarkedLocations ? markedLocationFolders() : QStringList();
        writeTabFile();
        closedMarked = saveAndCloseNotes(closeEncrypted, marked);
    }
    refreshTabDisplay();
    return closedMarked;
}

void NotesModule::saveLayouts()
{
    storeFolderIndex();
}

void NotesModule::saveForNextStart()
{
    // Right after the last save of the closing sequence: what could not be
    // saved goes to the recovery folder now, before anything a session
    // manager may cut short by killing the process.
    m_noteTabs->writeRecoveryCopies();
    // Only when the tabs of the last run were reopened: before that the file
    // still holds them and must stay.
    if (m_startupComplete)
        writeTabFile();
}

void NotesModule::close()
{
    // The active tab's note releases its lock file.
    closeActiveNote();
}

void NotesModule::free()
{
    freeTabs();
}

void NotesModule::minimised()
{
    if (!m_startupComplete || !Settings().closeAllNotesOnMinimize)
        return;
    closeAllTabs();
    closeActiveNote();
}

void NotesModule::restored(bool closedAtMinimise)
{
    if (closedAtMinimise && !Settings().closeAllNotesOnMinimize)
        reopenTabFile();
}

void NotesModule::selected()
{
    showNoteTreePage();
}

// --- the steps -------------------------------------------------------------------

void NotesModule::createFirstTab()
{
    m_noteTabs->createFirstTab();
}

void NotesModule::loadNoteTree(const QString &notesFolder)
{
    fillNoteTree(notesFolder);
}

bool NotesModule::reopenTabFile()
{
    return m_noteTabs->readTabFile(TabFilePath(), false);
}

void NotesModule::writeTabFile()
{
    m_noteTabs->writeTabFile(TabFilePath());
}

bool NotesModule::isNoteOpen(const QString &path)
{
    return m_noteTabs->indexOfFile(path) >= 0;
}

bool NotesModule::openStartNote(const QString &path, bool inNewTab)
{
    return openNoteFile(path, inNewTab);
}

QStringList NotesModule::markedLocationFolders()
{
    return CloseOnMinimizeFolders(CurrentNoteLocationsSource());
}

bool NotesModule::saveAndCloseNotes(bool closeEncrypted, const QStringList &closeFolders)
{
    return m_noteTabs->saveAll(closeEncrypted, closeFolders);
}

void NotesModule::refreshTabDisplay()
{
    m_noteTabs->updateTabWidths();
}

void NotesModule::storeFolderIndex()
{
    saveFolderIndex();
}

void NotesModule::closeAllTabs()
{
    m_noteTabs->closeAllTabs();
}

void NotesModule::closeActiveNote()
{
    m_noteTabs->closeActiveNote();
}

void NotesModule::freeTabs()
{
    m_noteTabs->freeTabs();
}

} // namespace ov
