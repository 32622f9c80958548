// The Notes module's find, replace and global search commands.

#include "core/Settings.h"
#include "notes/NoteTabRules.h"
#include "notes/NoteTree.h"
#include "notes/NoteTreeModel.h"
#include "ui/commands/MainMenus.h"
#include "ui/module/ModuleHost.h"
#include "ui/notes/NoteKindIcon.h"
#include "ui/notes/NoteTabs.h"
#include "ui/notes/NoteTreeView.h"
#include "ui/notes/NotesModule.h"
#include "ui/notes/TMyNote.h"
#include "ui/richtext/NoteTextEdit.h"
#include "ui/search/GlobalSearchPanel.h"
#include "ui/search/TextFindDialogs.h"

#include <QTabWidget>

namespace ov {

void NotesModule::wireSearchCommands()
{
    // The text editor of the active note, read-only ones included.
    const auto textEditor = [this]() -> QTextEdit * {
        const TMyNote *note = m_noteTabs->activeNote();
        if (!inNotes() || !note || note->fileName().isEmpty() || note->kind() != nkText)
            return nullptr;
        return note->editor();
    };
    m_textFind = new TextFindCommands(m_host.dialogParent(), this);
    m_textFind->setEditorSource(textEditor);

    m_searchPanel->setNotesFolderSource([] { return Settings().notesFolder; });
    m_searchPanel->setCurrentFolderSource([this] {
        const QModelIndex focused = m_noteTree->currentIndex();
        return FolderPathOf(*m_noteTreeModel, focused);
    });
    m_searchPanel->setResultOpener([this](const QString &path, bool newTab) {
        m_host.switchModule(Module::Notes);
        const bool opened = openNoteFile(path, newTab);
        // Selecting the note in the tree must not take the pane away from
        // the results: the next click and F3 still work on them.
        m_pages->setCurrentWidget(m_searchPage);
        return opened;
    });
    m_searchPanel->setIconSource([](int entryType) { return TabIconImage(TabIconOf(entryType, QString(), false)); });
    connect(m_searchPanel, &GlobalSearchPanel::escapePressed, this, [this] { showNoteTreePage(); });
    connect(m_searchPanel, &GlobalSearchPanel::resultOpened, this, [this] { findNextOfSearch(); });
    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        if (m_pages->currentWidget() == m_searchPage)
            m_searchPanel->focusSearchText();
    });

    MainMenus &m = m_host.mainMenus();
    m.wire(u"ActionFind", this, [this] {
        if (inNotes())
            m_textFind->find();
    });
    m.wire(u"ActionReplace", this, [this] {
        if (inNotes())
            m_textFind->replace();
    });
    m.wire(u"ActionFindNext", this, [this] {
        if (!inNotes())
            return;
        if (m_pages->currentWidget() == m_searchPage)
            findNextOfSearch();
        else
            m_textFind->findNext();
    });
    m.wire(u"ActionGlobalSearch", this, [this] {
        if (!inNotes())
            return;
        m_pages->setCurrentWidget(m_searchPage);
        m_searchPanel->focusSearchText();
    });
}

// F3 while the search page shows: the whole search text (blanks included,
// not split into words) from the caret onwards; a miss is not reported.
void NotesModule::findNextOfSearch()
{
    const TMyNote *note = m_noteTabs->activeNote();
    if (!note || note->fileName().isEmpty() || note->kind() != nkText)
        return;
    TextFindQuery query;
    query.text = m_searchPanel->searchText();
    query.matchCase = m_searchPanel->matchCase();
    query.wholeWords = m_searchPanel->wholeWords();
    FindInTextEditor(note->editor(), query);
}

} // namespace ov
