// The Notes module's tab commands: close and close all (the frame routes
// new, next and previous tab to the shown module), the tab row's right-click menu and the selection of the
// active note in the note tree.

#include "ui/commands/MainMenus.h"
#include "ui/module/ModuleHost.h"
#include "ui/notes/NoteTabMenu.h"
#include "ui/notes/NoteTabs.h"
#include "ui/notes/NotesModule.h"
#include "ui/notes/TMyNote.h"
#include "ui/notes/TabGroupsPanel.h"

#include <QAction>
#include <QLayout>

namespace ov {

void NotesModule::wireTabCommands()
{
    MainMenus &m = m_host.mainMenus();
    m.wire(u"ActionCloseTab", this, [this] {
        if (!inNotes())
            return;
        m_noteTabs->closeTab(m_noteTabs->activeIndex()); // a locked tab stays
        m_host.focusEditor();
    });
    m.wire(u"ActionCloseAllTabs", this, [this] {
        if (!inNotes())
            return;
        m_noteTabs->closeAllTabs();
        m_host.focusEditor();
    });

    m_tabMenu = new NoteTabMenu(*m_noteTabs, m_host.dialogParent());
    connect(m_noteTabs, &NoteTabs::tabMenuRequested, m_tabMenu, &NoteTabMenu::popup);
    connect(m_tabMenu, &NoteTabMenu::newTabRequested, this, [this] { newItem(); });
    connect(m_tabMenu, &NoteTabMenu::closeAllRequested, this, [this] {
        m_noteTabs->closeAllTabs();
        m_host.focusEditor();
    });
    connect(m_tabMenu, &NoteTabMenu::closeWithoutSavingRequested, this, [this] { CloseWithoutSaving(); });
    connect(m_tabMenu, &NoteTabMenu::selectInFolderPaneRequested, this,
        [this] { selectActiveNoteInFolderPane(); });

    m_tabGroups = new TabGroupsPanel(*m_noteTabs, m_groupsPage);
    m_groupsPage->layout()->addWidget(m_tabGroups);
    connect(m_tabGroups, &TabGroupsPanel::groupOpened, this, [this] { m_host.focusEditor(); });
}

bool NotesModule::newItem()
{
    // The new tab shows the empty placeholder.
    if (TMyNote *note = m_noteTabs->newTab())
        note->CloseNote();
    m_host.focusEditor();
    return true;
}

bool NotesModule::cyclePage(int step)
{
    m_noteTabs->activateNextTab(step);
    m_host.focusEditor();
    return true;
}

bool NotesModule::cyclesPages() const
{
    return m_noteTabs && m_noteTabs->count() >= 2;
}

void NotesModule::selectActiveNoteInFolderPane()
{
    const TMyNote *note = m_noteTabs->activeNote();
    if (note && selectEntryOfPath(note->fileName()) && inNotes())
        showNoteTreePage();
}

void NotesModule::updateTabCommands()
{
    const bool notes = inNotes();
    const int tabs = m_noteTabs ? m_noteTabs->count() : 0;
    const bool activeLocked = tabs > 0 && m_noteTabs->isTabLocked(m_noteTabs->activeIndex());
    m_host.mainMenus().setCommandEnabled(u"ActionCloseTab", notes && tabs >= 2 && !activeLocked);
    m_host.mainMenus().setCommandEnabled(u"ActionCloseAllTabs", notes && tabs >= 2);
    // The frame enables the routed next / previous tab keys.
    emit commandsChanged();
}

} // namespace ov
