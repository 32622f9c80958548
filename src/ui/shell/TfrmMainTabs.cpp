// The main window's tab commands: new, close, close all, next and previous
// tab, the tab row's right-click menu and the selection of the active note
// in the note tree.

#include "ui/commands/MainMenus.h"
#include "ui/notes/NoteTabMenu.h"
#include "ui/notes/NoteTabs.h"
#include "ui/notes/NotesModule.h"
#include "ui/notes/TMyNote.h"
#include "ui/notes/TabGroupsPanel.h"
#include "ui/shell/TfrmMain.h"

#include <QAction>
#include <QLayout>

namespace ov {

void TfrmMain::wireTabCommands()
{
    MainMenus &m = *m_menus;
    m.wire(u"ActionNewTab", this, [this] { runNewTabCommand(); });
    m.wire(u"ActionCloseTab", this, [this] {
        if (m_module != Module::Notes)
            return;
        m_noteTabs->closeTab(m_noteTabs->activeIndex()); // a locked tab stays
        FocusEditor();
    });
    m.wire(u"ActionCloseAllTabs", this, [this] {
        if (m_module != Module::Notes)
            return;
        m_noteTabs->closeAllTabs();
        FocusEditor();
    });
    const auto cycle = [this](int step) {
        if (m_module == Module::Notes) {
            m_noteTabs->activateNextTab(step);
            FocusEditor();
        } else {
            moduleObject(m_module)->cyclePage(step);
        }
    };
    m.wire(u"ActionNextTab", this, [cycle] { cycle(1); });
    m.wire(u"ActionPrevTab", this, [cycle] { cycle(-1); });

    m_tabMenu = new NoteTabMenu(*m_noteTabs, this);
    connect(m_noteTabs, &NoteTabs::tabMenuRequested, m_tabMenu, &NoteTabMenu::popup);
    connect(m_tabMenu, &NoteTabMenu::newTabRequested, this, [this] { runNewTabCommand(); });
    connect(m_tabMenu, &NoteTabMenu::closeAllRequested, this, [this] {
        m_noteTabs->closeAllTabs();
        FocusEditor();
    });
    connect(m_tabMenu, &NoteTabMenu::closeWithoutSavingRequested, this, [this] { CloseWithoutSaving(); });
    connect(m_tabMenu, &NoteTabMenu::selectInFolderPaneRequested, this,
        [this] { selectActiveNoteInFolderPane(); });

    m_tabGroups = new TabGroupsPanel(*m_noteTabs, m_notes->groupsPage());
    m_notes->groupsPage()->layout()->addWidget(m_tabGroups);
    m_services->attachTabGroups(m_tabGroups);
    connect(m_tabGroups, &TabGroupsPanel::groupOpened, this, [this] { FocusEditor(); });
}

void TfrmMain::runNewTabCommand()
{
    if (m_module != Module::Notes) {
        moduleObject(m_module)->newItem();
        return;
    }
    // The new tab shows the empty placeholder.
    if (TMyNote *note = m_noteTabs->newTab())
        note->CloseNote();
    FocusEditor();
}

void TfrmMain::selectActiveNoteInFolderPane()
{
    const TMyNote *note = m_noteTabs->activeNote();
    if (note && m_services->selectEntryOfPath(note->fileName()))
        ShowNoteTreePage();
}

void TfrmMain::updateTabCommands()
{
    const bool notes = m_module == Module::Notes;
    const int tabs = m_noteTabs ? m_noteTabs->count() : 0;
    const bool activeLocked = tabs > 0 && m_noteTabs->isTabLocked(m_noteTabs->activeIndex());
    // Outside the Notes module the new-tab key is the module's "new item".
    m_menus->setCommandEnabled(u"ActionNewTab", true);
    m_menus->setCommandEnabled(u"ActionCloseTab", notes && tabs >= 2 && !activeLocked);
    m_menus->setCommandEnabled(u"ActionCloseAllTabs", notes && tabs >= 2);
    // The calendar steps through its view pages with the same keys.
    const bool cycles = (notes && tabs >= 2) || m_module == Module::Calendar;
    m_menus->setCommandEnabled(u"ActionNextTab", cycles);
    m_menus->setCommandEnabled(u"ActionPrevTab", cycles);
}

} // namespace ov
