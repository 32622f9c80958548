#pragma once

#include "ui/module/MainModule.h"

class QTabWidget;

namespace ov {
class NoteLocationPanel;
}

namespace ov {

// The Notes module's pages. The left page holds the page control
// `OvPageControlLeft` with the note tree (`TabSheetNotes`), the global
// search (`TabSheetSearch`), the tab groups (`TabSheetGroups`) and the clips
// (`TabSheetClips`); the right page holds the open notes' tabs. The tree,
// search, groups, clips and tabs fill these pages when they are built.
class NotesModule : public MainModule
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotesModule)

public:
    explicit NotesModule(QObject *parent = nullptr);
    ~NotesModule() override;

    Module module() const override { return Module::Notes; }
    void buildPages(QWidget *leftPage, QWidget *rightPage) override;
    void applyTexts() override;

    // Shows the note-tree page of the left pane.
    void showNoteTreePage();

    QTabWidget *leftPageControl() const { return m_pages; }
    QWidget *treePage() const { return m_treePage; }
    QWidget *searchPage() const { return m_searchPage; }
    QWidget *groupsPage() const { return m_groupsPage; }
    QWidget *clipsPage() const { return m_clipsPage; }
    QWidget *tabsPage() const { return m_tabsPage; }
    // `PanelNoteLocation` at the top of the tree page.
    NoteLocationPanel *locationPanel() const { return m_locationPanel; }

private:
    QTabWidget *m_pages = nullptr;
    QWidget *m_treePage = nullptr;
    QWidget *m_searchPage = nullptr;
    QWidget *m_groupsPage = nullptr;
    QWidget *m_clipsPage = nullptr;
    QWidget *m_tabsPage = nullptr;
    NoteLocationPanel *m_locationPanel = nullptr;
};

} // namespace ov
