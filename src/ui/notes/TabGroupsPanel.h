#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;

namespace ov {

class LanguageTextsHook;
class NoteTabs;

// The groups page of the Notes module's left pane: the list of tab groups
// `ListViewGroup` (one item per ".grp" file of the groups folder), the
// buttons `pbGroupSave`, `pbGroupOpen`, `pbGroupDelete` and the list's
// right-click menu `mnuRightGroup` (open, rename, delete). A double click
// opens a group. Opening never reuses the active tab; saving writes the
// open tabs as a tab file; deleting moves the file into the trash folder.
class TabGroupsPanel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabGroupsPanel)

public:
    TabGroupsPanel(NoteTabs &tabs, QWidget *parent = nullptr);
    ~TabGroupsPanel() override;

    QListWidget *list() const { return m_list; }
    QMenu *menu() const { return m_menu; }
    // The group whose item is selected; empty when none is.
    QString selectedGroup() const;
    // Fills the list from the groups folder again, keeping the selection.
    void refresh();

    void saveGroup();
    void openGroup();
    void renameGroup();
    void deleteGroup();

signals:
    // A group's notes were opened.
    void groupOpened();

private:
    void applyTexts();
    void updateButtons();
    void select(const QString &name);

    NoteTabs &m_tabs;
    QListWidget *m_list = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_delete = nullptr;
    QMenu *m_menu = nullptr;
    std::unique_ptr<LanguageTextsHook> m_textsHook;
};

} // namespace ov
