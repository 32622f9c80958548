/*
 * Lists the tab-group files of the groups folder in a single-selection list and acts on the
 * selected name. Save writes the open tabs of NoteTabs to a new group file, open reads one back
 * into the tabs, and rename and delete change the file in the folder. Each action reads the folder
 * from the settings anew. Actions that change the folder end with refresh, which rebuilds the list
 * and reselects the remembered name. The buttons, a double click and the right-click menu all lead
 * to the same four slots, and updateButtons enables Open and Delete only while an item is
 * selected.
 */
#include "ui/notes/TabGroupsPanel.h"

#include "core/FileOps.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "notes/TabFile.h"
#include "notes/TabGroups.h"
#include "ui/notes/NoteTabs.h"
#include "ui/notes/TdlgNewNote.h"
#include "utilities/translation/Translation.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace ov {

namespace {

// Buttons are never autoDefault, so Enter in the panel does not press one of them.
QPushButton *newButton(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

TabGroupsPanel::TabGroupsPanel(NoteTabs &tabs, QWidget *parent)
    : QWidget(parent)
    , m_tabs(tabs)
{
    setObjectName(QStringLiteral("PanelGroups"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListViewGroup"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_save = newButton(this, "pbGroupSave");
    m_open = newButton(this, "pbGroupOpen");
    m_delete = newButton(this, "pbGroupDelete");

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("mnuRightGroup"));
    // Actions start without text. applyTexts fills them by position, so it relies on this order
    // (open, rename, delete), and the object names let the connections below find them.
    for (const char *name : { "mnuRightGroupOpen", "mnuRightGroupRename", "mnuRightGroupDelete" })
        m_menu->addAction(QString())->setObjectName(QLatin1String(name));

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_save);
    buttons->addWidget(m_open);
    buttons->addWidget(m_delete);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &TabGroupsPanel::saveGroup);
    connect(m_open, &QPushButton::clicked, this, &TabGroupsPanel::openGroup);
    connect(m_delete, &QPushButton::clicked, this, &TabGroupsPanel::deleteGroup);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TabGroupsPanel::openGroup);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &TabGroupsPanel::updateButtons);
    const auto menuAction
        = [this](const char *name) { return m_menu->findChild<QAction *>(QLatin1String(name)); };
    connect(menuAction("mnuRightGroupOpen"), &QAction::triggered, this, &TabGroupsPanel::openGroup);
    connect(menuAction("mnuRightGroupRename"), &QAction::triggered, this, &TabGroupsPanel::renameGroup);
    connect(menuAction("mnuRightGroupDelete"), &QAction::triggered, this, &TabGroupsPanel::deleteGroup);
    // A right click on empty space keeps the earlier selection; when nothing is selected, every
    // menu action is disabled.
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The item under the mouse is the one the menu acts on.
        if (QListWidgetItem *item = m_list->itemAt(pos))
            m_list->setCurrentItem(item);
        const bool selected = !selectedGroup().isEmpty();
        for (QAction *a : m_menu->actions())
            a->setEnabled(selected);
        m_menu->popup(m_list->viewport()->mapToGlobal(pos));
    });

    applyTexts();
    // The hook lives as long as the panel and holds applyTexts as its callback.
    m_textsHook = std::make_unique<LanguageTextsHook>([this] { applyTexts(); });
    updateButtons();
}

TabGroupsPanel::~TabGroupsPanel() = default;

void TabGroupsPanel::applyTexts()
{
    m_save->setText(GetText(2002));
    m_open->setText(GetText(2361));
    m_delete->setText(GetText(1009));
    m_save->setToolTip(GetText(2330));
    const QList<QAction *> items = m_menu->actions();
    items.at(0)->setText(GetText(2361));
    items.at(1)->setText(GetText(2059) + QStringLiteral("..."));
    items.at(2)->setText(GetText(1009));
}

QString TabGroupsPanel::selectedGroup() const
{
    const QList<QListWidgetItem *> items = m_list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

void TabGroupsPanel::select(const QString &name)
{
    for (int i = 0; i < m_list->count(); ++i) {
        // The first case-insensitive match wins; with no match, the current selection stays as it
        // is.
        if (m_list->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
            m_list->setCurrentRow(i);
            return;
        }
    }
}

void TabGroupsPanel::refresh()
{
    // Read before clear(), which drops the selection.
    const QString selected = selectedGroup();
    m_list->clear();
    m_list->addItems(ListGroups(Settings().groupsFolder));
    if (!selected.isEmpty())
        select(selected);
    updateButtons();
}

void TabGroupsPanel::updateButtons()
{
    const bool selected = !selectedGroup().isEmpty();
    m_open->setEnabled(selected);
    m_delete->setEnabled(selected);
}

void TabGroupsPanel::saveGroup()
{
    const QString folder = Settings().groupsFolder;
    // With no folder set, or one that cannot be created, the save ends silently.
    if (folder.isEmpty() || !ForceFolder(folder))
        return;
    const std::optional<QString> name = TdlgNewNote::ask(window(), GetText(2330));
    if (!name)
        return;
    // An existing group file of that name stops the save with a message, so nothing is
    // overwritten.
    if (!FindGroupFile(folder, *name).isEmpty()) {
        ShowMessage(MessageKind::Information, GetText(2331));
        return;
    }
    if (!m_tabs.writeTabFile(GroupFilePath(folder, *name))) {
        ShowMessage(MessageKind::Information, GetText(1005));
        return;
    }
    refresh();
    select(*name);
}

void TabGroupsPanel::openGroup()
{
    const QString name = selectedGroup();
    if (name.isEmpty())
        return;
    const QString file = FindGroupFile(Settings().groupsFolder, name);
    if (file.isEmpty()) {
        refresh(); // the file went away meanwhile
        return;
    }
    m_tabs.readTabFile(file, true);
    emit groupOpened();
}

void TabGroupsPanel::renameGroup()
{
    const QString oldName = selectedGroup();
    if (oldName.isEmpty())
        return;
    const std::optional<QString> newName = TdlgNewNote::ask(window(), GetText(2339), oldName);
    if (!newName)
        return;
    // Unchanged ends quietly. Failed also refreshes, since the folder may no longer match the
    // list.
    switch (RenameGroup(Settings().groupsFolder, oldName, *newName)) {
    case GroupRenameResult::Unchanged:
        return;
    case GroupRenameResult::NameTaken:
        ShowMessage(MessageKind::Information, GetText(2331));
        return;
    case GroupRenameResult::Failed:
        ShowMessage(MessageKind::Information, GetText(1005));
        refresh();
        return;
    case GroupRenameResult::Renamed:
        // The selection is cleared first so refresh does not look for the old name; the new name
        // is selected after the list is rebuilt.
        m_list->clearSelection();
        refresh();
        select(*newName);
        return;
    }
}

void TabGroupsPanel::deleteGroup()
{
    const QString name = selectedGroup();
    if (name.isEmpty())
        return;
    // Only Yes deletes; the group name goes on its own line below the question.
    if (ShowMessage(MessageKind::QuestionYesNo, GetText(2332) + QLatin1Char('\n') + name)
        != MessageResult::Yes)
        return;
    // The result is not checked; refresh shows whatever the folder holds afterwards.
    DeleteGroup(Settings().groupsFolder, name, Settings().trashFolder);
    refresh();
}

} // namespace ov
