/*
 * Builds and drives the to-do page. The left page holds the view radio buttons, the group filter
 * and the hide-completed box. The right page holds a toolbar with search, a quick input line, and
 * the grid with its model and delegate above a memo panel in a splitter. m_filter holds the view,
 * group, search and hide-completed state; FillTodoList rebuilds the model's rows from the list
 * through it. Commands on the selection change items directly and then call ShowTodoRow to refresh
 * the row, the group boxes and the counts. The host calls buildPages first, then wireCommands once
 * the menus exist, then startupCompleted, which loads the saved column layout and fills the grid;
 * later column changes are written back through a queued save.
 */
#include "ui/todo/TodoModule.h"

#include "core/Layout.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "organiser/stores/OrganiserStores.h"
#include "organiser/todo/TTodoList.h"
#include "ui/commands/MainMenus.h"
#include "ui/module/ModuleHost.h"
#include "ui/todo/TdlgTodoEdit.h"
#include "ui/todo/TodoGrid.h"
#include "ui/todo/TodoIcons.h"
#include "ui/todo/TodoMemoEdit.h"
#include "ui/todo/TodoTableModel.h"
#include "ui/widgets/ToolButtons.h"
#include "utilities/translation/Translation.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace ov {

namespace {

// Both the width table and the sort-kind table are sized by this count and list eight values in
// model column order.
constexpr int kColumnCount = TodoTableModel::ColumnCount;

// The six optional columns behind the View › Columns entries.
struct ColumnEntry
{
    // Name under which MainMenus finds the checkable action.
    const char16_t *command;
    int column;
};
// The done and subject columns are not listed, because HeaderLayout never hides them.
constexpr ColumnEntry kColumnEntries[] = {
    { u"mnuTodoShowColumnPriority", TodoTableModel::ColPriority },
    { u"mnuTodoShowColumnGroup", TodoTableModel::ColGroup },
    { u"mnuTodoShowColumnDueDate", TodoTableModel::ColDueDate },
    { u"mnuTodoShowColumnCompletion", TodoTableModel::ColCompletion },
    { u"mnuTodoShowColumnFinished", TodoTableModel::ColFinishDate },
    { u"mnuTodoShowColumnMemo", TodoTableModel::ColMemo },
};

// Widths in pixels, in model column order. They are applied in buildRightPage and reported for
// hidden columns when the layout is saved.
constexpr int kDefaultWidths[kColumnCount] = { 22, 22, 22, 300, 100, 90, 90, 90 };

// Sort kinds stored with the column layout: text, number, date, check box.
constexpr int kSortKinds[kColumnCount] = { 3, 0, 1, 0, 0, 2, 1, 2 };

// saveColumnLayout writes nothing when the config folder setting is empty.
QString layoutFile()
{
    return Settings().configFolder + QStringLiteral("/velinpad2.ini");
}

// The grid's header as the layout helpers see it.
class HeaderLayout : public GridColumnLayout
{
public:
    // The finish-date flag is taken by pointer instead of from the header, because that column's
    // hidden state also depends on the view (updateEnableStates always shows it in the completed
    // view). Both pointers must outlive the adapter; loadColumnLayout and saveColumnLayout only
    // keep it on the stack.
    HeaderLayout(QHeaderView *header, bool *showFinished)
        : m_header(header)
        , m_showFinished(showFinished)
    { }
    int columnCount() const override { return kColumnCount; }
    // A hidden column keeps its designed width for when it is shown again.
    int columnWidth(int column) const override
    {
        // Example: a hidden priority column reports 22 even though its section size is 0.
        return m_header->isSectionHidden(column) ? kDefaultWidths[column] : m_header->sectionSize(column);
    }
    void setColumnWidth(int column, int width) override
    {
        // Widths of zero or less read from the file are skipped. The done column, whose section
        // mode is fixed, keeps its size.
        if (width > 0 && column != TodoTableModel::ColDone)
            m_header->resizeSection(column, width);
    }
    QString columnName(int column) const override { return TodoTableModel::columnKey(column); }
    // The finish date is stored as the menu has it, not as the completed
    // view shows it.
    bool columnVisible(int column) const override
    {
        return column == TodoTableModel::ColFinishDate ? *m_showFinished : !m_header->isSectionHidden(column);
    }
    // The visual index is stored, so a dragged column is saved where the user sees it.
    int columnPosition(int column) const override { return m_header->visualIndex(column); }
    int columnSortKind(int column) const override { return kSortKinds[column]; }
    bool columnSorted(int column) const override { return m_header->sortIndicatorSection() == column; }
    void setColumnVisible(int column, bool visible) override
    {
        // The done box and the subject are always there.
        if (column == TodoTableModel::ColFinishDate)
            *m_showFinished = visible;
        else if (column != TodoTableModel::ColDone && column != TodoTableModel::ColSubject)
            m_header->setSectionHidden(column, !visible);
    }
    void setColumnPosition(int column, int position) override
    {
        // Nothing is moved into position 0 and the done column is never moved, which keeps the
        // done box in front.
        if (column == TodoTableModel::ColDone || position == 0)
            return;
        // moveSection works on visual indexes, so the column's current visual place is looked up
        // first.
        m_header->moveSection(m_header->visualIndex(column), position);
    }
    // Sort kinds come only from kSortKinds; the value read back from the file is dropped.
    void setColumnSortKind(int, int) override { }
    void setColumnSorted(int column, bool sorted) override
    {
        // A sorted column sets the indicator, always in ascending order; an unsorted one leaves
        // the indicator as it is.
        if (sorted)
            m_header->setSortIndicator(column, Qt::AscendingOrder);
    }

private:
    QHeaderView *m_header;
    bool *m_showFinished;
};


// The action starts without text. prepareContextMenu and applyTexts find it later by this object
// name through findChild.
QAction *menuAction(QMenu *menu, const char *name)
{
    auto *a = menu->addAction(QString());
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

// Only the hide-completed flag is read here. The widgets do not exist until buildPages runs.
TodoModule::TodoModule(ModuleHost &host, OrganiserStores &stores, QObject *parent)
    : MainModule(parent)
    , m_host(host)
    , m_stores(stores)
{
    m_filter.hideCompleted = Settings().todoHideCompleted;
}

TodoModule::~TodoModule() = default;

TTodoList *TodoModule::list() const
{
    return m_stores.todos();
}

QAction *TodoModule::command(QStringView name) const
{
    // The menus are built after the pages.
    return m_menusWired ? m_host.mainMenus().action(name) : nullptr;
}

bool TodoModule::isActive() const
{
    return m_host.currentModule() == Module::Todo;
}

// --- pages ------------------------------------------------------------------------

void TodoModule::buildPages(QWidget *leftPage, QWidget *rightPage)
{
    // Order matters. buildRightPage creates the grid, which buildContextMenu uses as the menu's
    // parent. applyTexts needs both the widgets and the menu actions. While the main menus are not
    // wired yet, the two visibility calls only store the setting and show or hide the panels.
    m_left = leftPage;
    m_right = rightPage;
    buildLeftPage(leftPage);
    buildRightPage(rightPage);
    buildContextMenu();
    RefreshTodoGroupLists();
    applyTexts();
    setInputLineVisible(Settings().todoShowInputLine);
    setMemoPanelVisible(Settings().todoShowNoteField);
    updateEnableStates();
}

void TodoModule::buildLeftPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    m_views = new QButtonGroup(page);
    m_rbAll = new QRadioButton(page);
    m_rbAll->setObjectName(QStringLiteral("rbTodoShowAll"));
    m_rbCompleted = new QRadioButton(page);
    m_rbCompleted->setObjectName(QStringLiteral("rbTodoShowCompleted"));
    m_rbTrash = new QRadioButton(page);
    m_rbTrash->setObjectName(QStringLiteral("rbTodoShowTrash"));
    m_views->addButton(m_rbAll, int(TodoView::All));
    m_views->addButton(m_rbCompleted, int(TodoView::Completed));
    m_views->addButton(m_rbTrash, int(TodoView::Trash));
    m_rbAll->setChecked(true);
    layout->addWidget(m_rbAll);
    layout->addWidget(m_rbCompleted);
    layout->addWidget(m_rbTrash);
    layout->addSpacing(12);
    m_groupLabel = new QLabel(page);
    layout->addWidget(m_groupLabel);
    m_groups = new QComboBox(page);
    m_groups->setObjectName(QStringLiteral("cmbTodoGroups"));
    layout->addWidget(m_groups);
    m_hideCompleted = new QCheckBox(page);
    m_hideCompleted->setObjectName(QStringLiteral("cbTodoHideCompleted"));
    m_hideCompleted->setChecked(m_filter.hideCompleted);
    layout->addWidget(m_hideCompleted);
    layout->addStretch(1);

    // idToggled fires for both the button that turns off and the one that turns on. Only the
    // checked one switches the view.
    connect(m_views, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            setView(TodoView(id));
    });
    connect(m_groups, &QComboBox::currentIndexChanged, this, [this] { onGroupFilterChanged(); });
    // Closing the drop-down hands the keys back to the grid.
    connect(m_groups, &QComboBox::activated, this, [this] { m_grid->setFocus(); });
    connect(m_hideCompleted, &QCheckBox::toggled, this, [this](bool on) {
        m_filter.hideCompleted = on;
        Settings().todoHideCompleted = on;
        // Before the first fill only the filter and the setting change. The grid is filled later
        // by startupCompleted or enter.
        if (m_shown) {
            FillTodoList();
            afterViewChange();
        }
    });
}

void TodoModule::buildRightPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto *bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("PanelTodoToolbar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 4, 4, 0);
    m_pbNew = MakeToolButton(bar, "pbTodoNew", QStyle::SP_FileIcon, true);
    m_pbEdit = MakeToolButton(bar, "pbTodoEdit", QStyle::SP_FileDialogDetailedView, true);
    m_pbDelete = MakeToolButton(bar, "pbTodoDelete", QStyle::SP_TrashIcon, true);
    m_find = new QLineEdit(bar);
    m_find->setObjectName(QStringLiteral("dfTodoFind"));
    m_find->setClearButtonEnabled(true);
    m_find->setMaximumWidth(260);
    // The module's eventFilter clears the search on Escape.
    m_find->installEventFilter(this);
    barLayout->addWidget(m_pbNew);
    barLayout->addWidget(m_pbEdit);
    barLayout->addWidget(m_pbDelete);
    barLayout->addStretch(1);
    barLayout->addWidget(m_find);
    layout->addWidget(bar);
    connect(m_pbNew, &QToolButton::clicked, this, [this] { NewTodo(); });
    connect(m_pbEdit, &QToolButton::clicked, this, [this] { EditTodo(CurrentTodo()); });
    connect(m_pbDelete, &QToolButton::clicked, this, [this] { DeleteSelected(); });
    connect(m_find, &QLineEdit::textChanged, this, [this] { onSearchChanged(); });

    // Ctrl+I is the italic command of the notes; that command is off while
    // this page is shown, and here the key goes to the quick input line.
    auto *toInput = new QShortcut(
        QKeySequence(Qt::CTRL | Qt::Key_I), page, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    // When the input line is hidden, the shortcut does nothing.
    connect(toInput, &QShortcut::activated, this, [this] {
        if (m_inputPanel->isVisible())
            m_inputSubject->setFocus();
    });

    m_inputPanel = new QWidget(page);
    m_inputPanel->setObjectName(QStringLiteral("PanelTodoInputLine"));
    auto *inputLayout = new QHBoxLayout(m_inputPanel);
    inputLayout->setContentsMargins(4, 0, 4, 0);
    m_inputSubject = new QLineEdit(m_inputPanel);
    m_inputSubject->setObjectName(QStringLiteral("dfTodoInputLine"));
    m_inputGroup = new QComboBox(m_inputPanel);
    m_inputGroup->setObjectName(QStringLiteral("cmbTodoInputLineGroup"));
    // Editable so a new group name can be typed. NoInsert keeps typed names out of the list, which
    // RefreshTodoGroupLists rebuilds only from the list's groups.
    m_inputGroup->setEditable(true);
    m_inputGroup->setInsertPolicy(QComboBox::NoInsert);
    m_inputGroup->setMinimumWidth(120);
    m_inputPriority = new QComboBox(m_inputPanel);
    m_inputPriority->setObjectName(QStringLiteral("cmbTodoInputLinePriority"));
    // The combo index is the priority number 0..3. commitInputLine passes it on as the priority,
    // and eventFilter keeps it within 0..3.
    for (int p = 0; p < 4; ++p)
        m_inputPriority->addItem(TodoPriorityIcon(p), QString());
    m_inputPriority->setCurrentIndex(PriorityNormal);
    inputLayout->addWidget(m_inputSubject, 1);
    inputLayout->addWidget(m_inputGroup);
    inputLayout->addWidget(m_inputPriority);
    // All three fields share one filter, so Up/Down, Enter and Escape act the same from any of
    // them.
    for (QWidget *w : { static_cast<QWidget *>(m_inputSubject), static_cast<QWidget *>(m_inputGroup),
             static_cast<QWidget *>(m_inputPriority) })
        w->installEventFilter(this);
    layout->addWidget(m_inputPanel);

    m_splitter = new QSplitter(Qt::Vertical, page);
    m_splitter->setObjectName(QStringLiteral("SplitterTodoMemo"));
    m_splitter->setChildrenCollapsible(false);
    m_model = new TodoTableModel(this);
    m_grid = new TodoGrid(m_splitter);
    m_delegate = new TodoItemDelegate(m_grid);
    // The group names are asked for each time an editor opens, so groups added since then appear.
    // Without a list the editor gets no names.
    m_delegate->setGroupSource([this] { return list() ? list()->Groups() : QStringList(); });
    m_grid->setItemDelegate(m_delegate);
    m_grid->setModel(m_model);
    QHeaderView *header = m_grid->horizontalHeader();
    // The subject column stretches over the remaining width, while the done column keeps its fixed
    // 22 pixels.
    header->setMinimumSectionSize(18);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(TodoTableModel::ColDone, QHeaderView::Fixed);
    for (int c = 0; c < kColumnCount; ++c)
        header->resizeSection(c, kDefaultWidths[c]);
    header->setSectionResizeMode(TodoTableModel::ColSubject, QHeaderView::Stretch);
    // These are the defaults until loadColumnLayout applies the saved header state and
    // updateEnableStates decides whether the finish-date column is shown.
    header->setSortIndicator(TodoTableModel::ColSubject, Qt::AscendingOrder);
    header->setSectionHidden(TodoTableModel::ColFinishDate, true);
    // The done box stays the first column.
    connect(header, &QHeaderView::sectionMoved, this, [this, header](int, int, int) {
        // A move that pushes the done column out of place is undone at once. The second
        // moveSection fires this handler again, which then finds the done column first and only
        // schedules a save; scheduleLayoutSave merges the two into one write.
        if (header->visualIndex(TodoTableModel::ColDone) != 0)
            header->moveSection(header->visualIndex(TodoTableModel::ColDone), 0);
        scheduleLayoutSave();
    });
    // The layout is written as soon as the user changes it.
    connect(header, &QHeaderView::sectionResized, this, [this] { scheduleLayoutSave(); });
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this] { scheduleLayoutSave(); });
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // Quick edit is ended first, so the menu's commands work on values already written into
        // the item.
        EndQuickEdit();
        prepareContextMenu();
        m_contextMenu->popup(m_grid->viewport()->mapToGlobal(pos));
    });
    // Moving to another cell ends an open quick edit, which writes its value. The memo panel
    // follows the current row in every case.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current, const QModelIndex &previous) {
            if (m_quickEdit && current != previous)
                EndQuickEdit();
            ShowTodoMemo();
        });
    connect(m_grid, &TodoGrid::quickEditKey, this, [this] { StartQuickEdit(); });
    connect(m_grid, &TodoGrid::showGroupKey, this, [this] { ShowGroup(); });
    // Enter commits an open in-place editor; otherwise it opens the edit dialog for the current
    // item.
    connect(m_grid, &TodoGrid::enterKey, this, [this] {
        if (m_quickEdit)
            EndQuickEdit();
        else
            EditTodo(CurrentTodo());
    });
    connect(m_grid, &TodoGrid::escapeKey, this, [this] { EndQuickEdit(); });
    connect(m_grid, &TodoGrid::deleteKey, this, [this] { DeleteSelected(); });
    connect(m_grid, &TodoGrid::completionStep, this, [this](int step) { AddTodoCompletion(step); });
    connect(m_grid, &TodoGrid::openItem, this, [this] { EditTodo(CurrentTodo()); });
    connect(m_grid, &TodoGrid::showMemo, this, [this] {
        setMemoPanelVisible(true);
        m_memo->setFocus();
    });
    // However the editor closes, the module and the grid both leave quick-edit mode, so their
    // flags stay in step.
    connect(m_grid, &TodoGrid::editorClosed, this, [this] {
        m_quickEdit = false;
        m_grid->setQuickEdit(false);
    });
    // After an in-place edit is written, the group boxes, the counts and the painting are brought
    // up to date.
    connect(m_model, &TodoTableModel::rowCommitted, this,
        [this](TTodoListItem *item, int column) { onRowCommitted(item, column); });

    m_memoPanel = new QWidget(m_splitter);
    m_memoPanel->setObjectName(QStringLiteral("PanelTodoMemo"));
    auto *memoLayout = new QVBoxLayout(m_memoPanel);
    memoLayout->setContentsMargins(4, 2, 4, 4);
    auto *memoHead = new QHBoxLayout;
    m_memoLabel = new QLabel(m_memoPanel);
    m_memoClose = new QToolButton(m_memoPanel);
    m_memoClose->setObjectName(QStringLiteral("pbTodoMemoClose"));
    m_memoClose->setIcon(m_memoPanel->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_memoClose->setAutoRaise(true);
    memoHead->addWidget(m_memoLabel, 1);
    memoHead->addWidget(m_memoClose);
    m_memo = new TodoMemoEdit(m_memoPanel);
    m_memo->setObjectName(QStringLiteral("PlusMemoTodo"));
    m_memo->installEventFilter(this);
    memoLayout->addLayout(memoHead);
    memoLayout->addWidget(m_memo, 1);
    // Every keystroke is written straight into the current item through onMemoEdited.
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] { onMemoEdited(); });
    connect(m_memoClose, &QToolButton::clicked, this, [this] {
        setMemoPanelVisible(false);
        m_grid->setFocus();
    });
    // The height is remembered only while the panel is visible. setMemoPanelVisible uses it the
    // next time the panel opens.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        if (m_memoPanel->isVisible())
            Settings().todoNoteFieldHeight = m_memoPanel->height();
    });
    m_splitter->addWidget(m_grid);
    m_splitter->addWidget(m_memoPanel);
    // When the page is resized, the grid takes the change and the memo panel keeps its height.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    layout->addWidget(m_splitter, 1);
}

void TodoModule::buildContextMenu()
{
    m_contextMenu = new QMenu(m_grid);
    m_contextMenu->setObjectName(QStringLiteral("mnuRightTodo"));
    connect(menuAction(m_contextMenu, "mnuRightTodoNew"), &QAction::triggered, this, [this] { NewTodo(); });
    connect(menuAction(m_contextMenu, "mnuRightTodoEdit"), &QAction::triggered, this,
        [this] { EditTodo(CurrentTodo()); });
    QAction *quick = menuAction(m_contextMenu, "mnuRightTodoQuickEdit");
    quick->setShortcut(QKeySequence(Qt::Key_F2));
    quick->setShortcutContext(Qt::WidgetShortcut); // the grid answers F2 itself
    connect(quick, &QAction::triggered, this, [this] { StartQuickEdit(); });
    QAction *del = menuAction(m_contextMenu, "mnuRightTodoDelete");
    del->setShortcut(QKeySequence(Qt::Key_Delete));
    del->setShortcutContext(Qt::WidgetShortcut);
    connect(del, &QAction::triggered, this, [this] { DeleteSelected(); });
    connect(menuAction(m_contextMenu, "mnuRightTodoRestore"), &QAction::triggered, this,
        [this] { RestoreSelected(); });
    m_contextMenu->addSeparator();

    m_groupMenu = m_contextMenu->addMenu(QString());
    m_groupMenu->setObjectName(QStringLiteral("mnuRightTodoGroup"));
    m_groupMenu->menuAction()->setObjectName(QStringLiteral("mnuRightTodoGroup"));
    // The submenu is rebuilt each time it opens, so it lists the current groups. Blank names are
    // skipped, and each action holds its own copy of the name.
    connect(m_groupMenu, &QMenu::aboutToShow, this, [this] {
        m_groupMenu->clear();
        if (!list())
            return;
        for (const QString &g : list()->Groups()) {
            if (g.trimmed().isEmpty())
                continue;
            QAction *a = m_groupMenu->addAction(g);
            connect(a, &QAction::triggered, this, [this, g] { SetTodoGroup(g); });
        }
    });

    m_priorityMenu = m_contextMenu->addMenu(QString());
    m_priorityMenu->setObjectName(QStringLiteral("mnuRightTodoPriority"));
    m_priorityMenu->menuAction()->setObjectName(QStringLiteral("mnuRightTodoPriority"));
    static const char *const kPriorityItems[] = { "mnuRightTodoPriorityUrgent", "mnuRightTodoPriorityHigh",
        "mnuRightTodoPriorityNormal", "mnuRightTodoPriorityLow" };
    for (int p = 0; p < 4; ++p) {
        QAction *a = menuAction(m_priorityMenu, kPriorityItems[p]);
        a->setIcon(TodoPriorityIcon(p));
        // The priority number is passed to SetTodoPriority in its word form.
        connect(a, &QAction::triggered, this, [this, p] { SetTodoPriority(PriorityWord(p)); });
    }

    m_completionMenu = m_contextMenu->addMenu(QString());
    m_completionMenu->setObjectName(QStringLiteral("mnuRightTodoCompletion"));
    m_completionMenu->menuAction()->setObjectName(QStringLiteral("mnuRightTodoCompletion"));
    QAction *inc = menuAction(m_completionMenu, "mnuRightTodoCompletionIncrease");
    inc->setShortcut(QKeySequence(Qt::KeypadModifier | Qt::Key_Plus));
    inc->setShortcutContext(Qt::WidgetShortcut);
    // Plus and minus add or take away 25. Example: 75 + 25 gives 100 passed to
    // SetTodoItemCompletion.
    connect(inc, &QAction::triggered, this, [this] { AddTodoCompletion(25); });
    QAction *dec = menuAction(m_completionMenu, "mnuRightTodoCompletionDecrease");
    dec->setShortcut(QKeySequence(Qt::KeypadModifier | Qt::Key_Minus));
    dec->setShortcutContext(Qt::WidgetShortcut);
    connect(dec, &QAction::triggered, this, [this] { AddTodoCompletion(-25); });
    m_completionMenu->addSeparator();
    // Five fixed values: 0, 25, 50, 75 and 100, with object names such as
    // mnuRightTodoCompletion50.
    for (int v = 0; v <= 100; v += 25) {
        QAction *a = m_completionMenu->addAction(QString::number(v) + QLatin1Char('%'));
        a->setObjectName(QStringLiteral("mnuRightTodoCompletion%1").arg(v));
        connect(a, &QAction::triggered, this, [this, v] { SetTodoCompletion(v); });
    }
    m_contextMenu->addSeparator();
    // Both entries call ShowGroup. With no group filter it filters on the current item's group,
    // otherwise it clears the filter. prepareContextMenu shows only the entry that fits.
    connect(menuAction(m_contextMenu, "mnuRightTodoShowGroup"), &QAction::triggered, this,
        [this] { ShowGroup(); });
    connect(menuAction(m_contextMenu, "mnuRightTodoRemoveGroupFilter"), &QAction::triggered, this,
        [this] { ShowGroup(); });
}

void TodoModule::prepareContextMenu()
{
    // In the trash view only Restore stays visible. Outside it, the entries that need an item are
    // disabled when there is no current row.
    const bool trash = m_filter.view == TodoView::Trash;
    const bool hasItem = CurrentTodo() != nullptr;
    auto item
        = [this](const char *name) { return m_contextMenu->findChild<QAction *>(QString::fromLatin1(name)); };
    item("mnuRightTodoNew")->setVisible(!trash);
    item("mnuRightTodoEdit")->setVisible(!trash);
    item("mnuRightTodoEdit")->setEnabled(hasItem);
    item("mnuRightTodoQuickEdit")->setVisible(!trash);
    item("mnuRightTodoQuickEdit")->setEnabled(hasItem);
    item("mnuRightTodoDelete")->setVisible(!trash);
    item("mnuRightTodoDelete")->setEnabled(hasItem);
    item("mnuRightTodoRestore")->setVisible(trash);
    item("mnuRightTodoRestore")->setEnabled(hasItem);
    m_groupMenu->menuAction()->setVisible(!trash);
    // The group submenu also needs at least one group name in the list.
    m_groupMenu->menuAction()->setEnabled(hasItem && list() && !list()->Groups().isEmpty());
    m_priorityMenu->menuAction()->setVisible(!trash);
    m_priorityMenu->menuAction()->setEnabled(hasItem);
    m_completionMenu->menuAction()->setVisible(!trash);
    m_completionMenu->menuAction()->setEnabled(hasItem);
    // Outside the trash exactly one of the two group entries is visible, depending on whether a
    // group filter is set.
    item("mnuRightTodoShowGroup")->setVisible(!trash && !m_filter.groupSet);
    item("mnuRightTodoShowGroup")->setEnabled(hasItem);
    item("mnuRightTodoRemoveGroupFilter")->setVisible(!trash && m_filter.groupSet);
}

// Source for the subject of mnuAddTodo. It is empty when the focused widget is not a QTextEdit or
// nothing is selected. simplified turns line breaks and runs of spaces into single spaces, so
// "buy\n  milk" becomes "buy milk".
QString TodoModule::selectedNoteText()
{
    // The note editor keeps the focus while its pop-up menu is open.
    auto *editor = qobject_cast<QTextEdit *>(QApplication::focusWidget());
    if (!editor)
        return {};
    // A subject is one line.
    return editor->textCursor().selection().toPlainText().simplified();
}

// --- frame hooks ---------------------------------------------------------------------

void TodoModule::wireCommands()
{
    MainMenus &m = m_host.mainMenus();
    // Set before anything else, so that command() and syncColumnMenu can reach the menus from here
    // on.
    m_menusWired = true;
    m.wire(u"mnuAddTodo", this, [this] { NewTodo(selectedNoteText()); });
    m.wire(u"mnuTodoShowInputLine", this, [this](bool on) { setInputLineVisible(on); });
    m.wire(u"mnuTodoShowNoteField", this, [this](bool on) { setMemoPanelVisible(on); });
    // All six entries share one handler, which re-reads every check mark.
    for (const ColumnEntry &e : kColumnEntries)
        m.wire(QStringView(e.command), this, [this] { applyColumnMenu(); });
    // The marks are refreshed each time the menu opens, because loading the layout or changing the
    // view can change the columns.
    if (QMenu *columns = m.menu(u"mnuTodoColumns"))
        connect(columns, &QMenu::aboutToShow, this, [this] { syncColumnMenu(); });
    if (QAction *a = m.action(u"mnuTodoShowInputLine"))
        a->setChecked(Settings().todoShowInputLine);
    if (QAction *a = m.action(u"mnuTodoShowNoteField"))
        a->setChecked(Settings().todoShowNoteField);
    syncColumnMenu();
}

void TodoModule::updateCommands()
{
    syncColumnMenu();
}

void TodoModule::enter()
{
    // On the first entry the grid is filled now. Later entries keep the rows they have.
    if (!m_shown)
        FillTodoList();
    selectFirstRowIfNone();
    if (m_grid) {
        m_grid->setFocus();
        // The page was hidden while the selection changed.
        m_grid->viewport()->update();
    }
}

bool TodoModule::newItem()
{
    NewTodo();
    return true;
}

void TodoModule::startupCompleted()
{
    loadColumnLayout();
    FillTodoList();
    setInputLineVisible(Settings().todoShowInputLine);
    setMemoPanelVisible(Settings().todoShowNoteField);
    m_hideCompleted->setChecked(Settings().todoHideCompleted);
    // Started on this page: it was entered before the list was read.
    if (isActive()) {
        selectFirstRowIfNone();
        m_grid->setFocus();
    }
}

// Ends quick edit so an open editor's value reaches the item. Returns false, and the list itself
// is not written here.
bool TodoModule::save(bool, bool)
{
    EndQuickEdit();
    return false;
}

void TodoModule::applyTexts()
{
    // m_rbAll is null until buildPages has run, and then there is nothing to translate.
    if (!m_rbAll)
        return;
    m_groupLabel->setText(GetText(2443) + QLatin1Char(':'));
    m_hideCompleted->setText(GetText(2884));
    m_pbNew->setText(GetText(1002));
    m_pbEdit->setText(GetText(1008));
    m_pbDelete->setText(GetText(1009));
    m_find->setPlaceholderText(GetText(2891));
    m_inputSubject->setPlaceholderText(GetText(2454) + QLatin1String(" (Ctrl+I)..."));
    for (int p = 0; p < 4; ++p)
        m_inputPriority->setItemData(p, TodoPriorityName(p), Qt::ToolTipRole);
    m_memoLabel->setText(GetText(2143) + QLatin1Char(':'));
    auto item
        = [this](const char *name) { return m_contextMenu->findChild<QAction *>(QString::fromLatin1(name)); };
    item("mnuRightTodoNew")->setText(GetText(1002) + QLatin1String("..."));
    item("mnuRightTodoEdit")->setText(GetText(1008) + QLatin1String("..."));
    item("mnuRightTodoQuickEdit")->setText(GetText(2885));
    item("mnuRightTodoDelete")->setText(GetText(1009));
    item("mnuRightTodoRestore")->setText(GetText(2886));
    m_groupMenu->setTitle(GetText(2443));
    m_priorityMenu->setTitle(GetText(2444));
    m_completionMenu->setTitle(GetText(2445));
    static const char *const kPriorityItems[] = { "mnuRightTodoPriorityUrgent", "mnuRightTodoPriorityHigh",
        "mnuRightTodoPriorityNormal", "mnuRightTodoPriorityLow" };
    for (int p = 0; p < 4; ++p)
        item(kPriorityItems[p])->setText(TodoPriorityName(p));
    item("mnuRightTodoCompletionIncrease")->setText(GetText(2889));
    item("mnuRightTodoCompletionDecrease")->setText(GetText(2890));
    item("mnuRightTodoShowGroup")->setText(GetText(2887));
    item("mnuRightTodoRemoveGroupFilter")->setText(GetText(2888));
    m_pbNew->setToolTip(GetText(1002));
    m_pbEdit->setToolTip(GetText(1008));
    m_pbDelete->setToolTip(GetText(1009));
    UpdateTodoCounts();
    // Tells the views that every header caption changed, so they read the texts again in the new
    // language.
    m_model->headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

// --- filling ---------------------------------------------------------------------------

void TodoModule::updateEnableStates()
{
    // Hide-completed applies only to the All view. The finish-date column shows in the completed
    // view or when the column menu asks for it.
    const bool trash = m_filter.view == TodoView::Trash;
    m_pbNew->setEnabled(!trash);
    m_pbDelete->setEnabled(!trash);
    m_find->setEnabled(!trash);
    m_hideCompleted->setEnabled(m_filter.view == TodoView::All);
    m_inputPanel->setVisible(Settings().todoShowInputLine && !trash);
    m_grid->setColumnHidden(
        TodoTableModel::ColFinishDate, !(m_filter.view == TodoView::Completed || m_showFinished));
}

// Takes the group box and the search text into the filter, then collects the accepted items in
// list order and hands them to the model. The memo link is dropped before the rows are replaced,
// and ShowTodoMemo at the end picks up the new current item.
void TodoModule::FillTodoList()
{
    groupFilterFromBox();
    m_filter.search = m_find->text();
    updateEnableStates();
    m_model->setStrikeDone(m_filter.view != TodoView::Completed);
    TTodoList *l = list();
    m_model->setList(l);
    QList<TTodoListItem *> rows;
    if (l) {
        // Called before the items are read, so the collected rows reflect the list after
        // PurgeFinished.
        l->PurgeFinished();
        rows.reserve(l->Count());
        for (const auto &p : l->Items())
            if (m_filter.accepts(*p))
                rows.append(p.get());
    }
    m_memoItem = nullptr;
    m_model->setItems(std::move(rows));
    m_shown = true;
    // m_reselect is set by ShowGroup. The item is selected and scrolled into view if it is among
    // the new rows, and it is forgotten either way.
    if (m_reselect) {
        const int row = m_model->rowOf(m_reselect);
        if (row >= 0) {
            m_grid->selectRow(row);
            m_grid->scrollTo(m_model->index(row, TodoTableModel::ColSubject));
        }
        m_reselect = nullptr;
    }
    UpdateTodoCounts();
    ShowTodoMemo();
}

void TodoModule::UpdateTodoCounts()
{
    if (!m_rbAll)
        return;
    TodoCounts c;
    if (list())
        c = CountTodos(*list(), m_filter);
    m_rbAll->setText(TodoViewCaption(GetText(2363), c.all));
    m_rbCompleted->setText(TodoViewCaption(GetText(2462), c.completed));
    m_rbTrash->setText(TodoViewCaption(GetText(2463), c.trash));
}

void TodoModule::RefreshTodoGroupLists()
{
    // The group box holds "*" at index 0 (no filter), an empty entry at 1 (items without a group),
    // and then the list's groups from index 2 on. The input line's box holds only the groups.
    const QStringList groups = list() ? list()->Groups() : QStringList();
    {
        const QString current = m_groups->currentIndex() > 0 ? m_groups->currentText() : QString();
        const bool wasSet = m_groups->currentIndex() > 0;
        // Signals are blocked so that rebuilding the box does not run onGroupFilterChanged and
        // refill the grid.
        QSignalBlocker block(m_groups);
        m_groups->clear();
        m_groups->addItem(QStringLiteral("*"));
        m_groups->addItem(QString());
        m_groups->addItems(groups);
        int index = 0;
        if (wasSet) {
            // Example: a filter on "Work", found at position 3 of groups, gives index 5. The empty
            // entry is index 1.
            index = current.isEmpty() ? 1 : int(groups.indexOf(current)) + 2;
            // A name that is no longer in the list gives indexOf -1 and index 1. The name is then
            // appended as a last entry so the filter keeps it.
            if (index < 2 && !current.isEmpty()) {
                // The filtered group is gone: its items are not there any more
                // either; the filter stays on the name.
                m_groups->addItem(current);
                index = m_groups->count() - 1;
            }
        }
        m_groups->setCurrentIndex(index);
    }
    {
        QSignalBlocker block(m_inputGroup);
        // The typed text is kept across the rebuild. Index -1 makes sure no list entry replaces
        // it.
        const QString text = m_inputGroup->currentText();
        m_inputGroup->clear();
        m_inputGroup->addItems(groups);
        m_inputGroup->setCurrentIndex(-1);
        m_inputGroup->setEditText(text);
    }
}

void TodoModule::groupFilterFromBox()
{
    // Index 0 means no filter. Index 1, the empty entry, filters on items without a group.
    m_filter.groupSet = m_groups->currentIndex() > 0;
    m_filter.group = m_filter.groupSet ? m_groups->currentText() : QString();
}

// Used after any change to one item. UpdateGroups gets the item's group so a new name joins the
// list before the boxes are rebuilt.
void TodoModule::ShowTodoRow(TTodoListItem *item)
{
    if (!item || !list())
        return;
    m_model->refreshItem(item);
    list()->UpdateGroups(item->Group);
    RefreshTodoGroupLists();
    UpdateTodoCounts();
}

TTodoListItem *TodoModule::CurrentTodo() const
{
    return m_grid ? m_model->itemAt(m_grid->currentIndex().row()) : nullptr;
}

// Returns the selected rows, or only the current row when nothing is selected, sorted into grid
// order. Rows without an item are skipped.
QList<TTodoListItem *> TodoModule::selectedTodos() const
{
    QList<int> rows;
    for (const QModelIndex &i : m_grid->selectionModel()->selectedRows())
        rows.append(i.row());
    if (rows.isEmpty() && m_grid->currentIndex().isValid())
        rows.append(m_grid->currentIndex().row());
    std::sort(rows.begin(), rows.end());
    QList<TTodoListItem *> items;
    for (int r : rows)
        if (TTodoListItem *it = m_model->itemAt(r))
            items.append(it);
    return items;
}

void TodoModule::ShowTodoMemo()
{
    if (!m_memo)
        return;
    m_memoItem = CurrentTodo();
    // The flag keeps onMemoEdited from writing the text that is being loaded back into the item as
    // an edit.
    m_loadingMemo = true;
    m_memo->setPlainText(m_memoItem ? m_memoItem->Memo : QString());
    m_loadingMemo = false;
    m_memo->setEnabled(m_memoItem != nullptr);
}

void TodoModule::onMemoEdited()
{
    if (m_loadingMemo || !m_memoItem)
        return;
    m_memoItem->Memo = m_memo->toPlainText();
    m_model->refreshItem(m_memoItem);
}

void TodoModule::selectFirstRowIfNone()
{
    if (!m_grid || m_model->rowCount() == 0)
        return;
    // An existing selection is kept. Only an empty grid selection moves to the first row.
    if (!m_grid->selectionModel()->hasSelection()) {
        m_grid->setCurrentIndex(m_model->index(0, TodoTableModel::ColSubject));
        m_grid->selectRow(0);
    }
    ShowTodoMemo();
}

void TodoModule::setView(TodoView view)
{
    EndQuickEdit();
    m_filter.view = view;
    // When the view is set from code, the radio button is checked with signals blocked, so
    // idToggled does not call setView a second time.
    if (QAbstractButton *b = m_views->button(int(view)); b && !b->isChecked()) {
        QSignalBlocker block(m_views);
        b->setChecked(true);
    }
    FillTodoList();
    afterViewChange();
}

void TodoModule::afterViewChange()
{
    selectFirstRowIfNone();
    m_grid->setFocus();
}

void TodoModule::setHighlighted(QWidget *w, bool on)
{
    // Marks an active filter or search in yellow. The empty style sheet restores the normal look.
    w->setStyleSheet(on ? QStringLiteral("background-color: yellow; color: black;") : QString());
}

void TodoModule::onGroupFilterChanged()
{
    EndQuickEdit();
    const bool set = m_groups->currentIndex() > 0;
    setHighlighted(m_groups, set);
    // The input line's group follows the filter, so quickly added items go into the filtered
    // group.
    m_inputGroup->setEditText(set ? m_groups->currentText() : QString());
    FillTodoList();
    selectFirstRowIfNone();
}

void TodoModule::onSearchChanged()
{
    setHighlighted(m_find, !m_find->text().isEmpty());
    FillTodoList();
    // Every change to the search moves to the first match, even when a row was already selected.
    if (m_model->rowCount() > 0) {
        m_grid->setCurrentIndex(m_model->index(0, TodoTableModel::ColSubject));
        m_grid->selectRow(0);
    }
    ShowTodoMemo();
}

// --- dialog ------------------------------------------------------------------------------

int TodoModule::runDialog(TdlgTodoEdit &dialog)
{
    // When m_runDialog is set, it runs the dialog instead of a modal exec.
    return m_runDialog ? m_runDialog(dialog) : dialog.exec();
}

void TodoModule::NewTodo(const QString &subject)
{
    TTodoList *l = list();
    // New items are not allowed in the trash view.
    if (!l || m_filter.view == TodoView::Trash)
        return;
    EndQuickEdit();
    TdlgTodoEdit dialog(*l, m_host.dialogParent());
    dialog.setSubject(subject);
    // A new item starts in the filtered group.
    if (m_filter.groupSet)
        dialog.setGroup(m_filter.group);
    // Cancel or an empty subject adds nothing. The item is created only after the dialog is
    // accepted.
    if (runDialog(dialog) != QDialog::Accepted || !dialog.hasSubject())
        return;
    TTodoListItem *item = l->AddItem();
    dialog.applyTo(*l, *item);
    // The item is appended even if the current filter would not show it, so the user sees it until
    // the next fill.
    m_model->appendItem(item);
    ShowTodoRow(item);
    const int row = m_model->rowOf(item);
    m_grid->setCurrentIndex(m_model->index(row, TodoTableModel::ColSubject));
    m_grid->selectRow(row);
    ShowTodoMemo();
}

void TodoModule::EditTodo(TTodoListItem *item)
{
    TTodoList *l = list();
    if (!l || !item)
        return;
    EndQuickEdit();
    TdlgTodoEdit dialog(*l, m_host.dialogParent());
    dialog.loadItem(*item);
    if (runDialog(dialog) != QDialog::Accepted || !dialog.hasSubject())
        return;
    dialog.applyTo(*l, *item);
    ShowTodoRow(item);
    ShowTodoMemo();
    m_grid->viewport()->update();
}

// --- commands on the selection ---------------------------------------------------------

void TodoModule::SetTodoCompletion(int value)
{
    for (TTodoListItem *item : selectedTodos()) {
        // Each selected item gets the value together with today's date from OrgToday.
        SetTodoItemCompletion(*item, value, OrgToday());
        ShowTodoRow(item);
    }
}

void TodoModule::AddTodoCompletion(int step)
{
    for (TTodoListItem *item : selectedTodos()) {
        // The sum is passed as is. Example: 100 + 25 gives 125.
        SetTodoItemCompletion(*item, item->Completion + step, OrgToday());
        ShowTodoRow(item);
    }
}

void TodoModule::SetTodoPriority(const QString &word)
{
    for (TTodoListItem *item : selectedTodos()) {
        item->SetPriorityFromWord(word);
        ShowTodoRow(item);
    }
}

void TodoModule::SetTodoGroup(const QString &name)
{
    if (!list())
        return;
    for (TTodoListItem *item : selectedTodos()) {
        item->Group = name;
        // The colour is asked of the list for this item and group name.
        item->GroupColor = list()->GroupColorOf(item, name);
        ShowTodoRow(item);
    }
}

void TodoModule::StartQuickEdit()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid() || m_filter.view == TodoView::Trash)
        return;
    // Only the subject, priority, group, completion and due-date columns open an in-place editor.
    // Other columns do nothing.
    switch (current.column()) {
    case TodoTableModel::ColSubject:
    case TodoTableModel::ColPriority:
    case TodoTableModel::ColGroup:
    case TodoTableModel::ColCompletion:
    case TodoTableModel::ColDueDate:
        break;
    default:
        return;
    }
    m_quickEdit = true;
    // The grid is told first, so that while the editor is open it leaves Delete, the number pad
    // and typing to the editor logic.
    m_grid->setQuickEdit(true);
    m_grid->edit(current);
}

void TodoModule::EndQuickEdit()
{
    if (!m_quickEdit || !m_grid)
        return;
    // finishEditing writes the editor's value into the model. The flags are then cleared here as
    // well, since the closing editor also clears them through editorClosed.
    m_grid->finishEditing();
    m_quickEdit = false;
    m_grid->setQuickEdit(false);
}

// The column is not needed. Any committed cell can change groups or counts, so all of them are
// refreshed.
void TodoModule::onRowCommitted(TTodoListItem *, int column)
{
    Q_UNUSED(column);
    // The model has written the cells into the item and found the group's
    // form and colour.
    RefreshTodoGroupLists();
    m_grid->viewport()->update();
    UpdateTodoCounts();
}

void TodoModule::DeleteSelected()
{
    TTodoList *l = list();
    // Delete does nothing while an in-place editor is open, so the key stays with that editor.
    if (!l || m_filter.view == TodoView::Trash || m_quickEdit)
        return;
    const QList<TTodoListItem *> items = selectedTodos();
    if (items.isEmpty())
        return;
    if (ShowMessage(MessageKind::QuestionYesNo, GetText(2491)) != MessageResult::Yes)
        return;
    // Items are only flagged as in the trash and their rows removed, last to first. They stay in
    // the list, which lets RestoreSelected bring them back.
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        (*it)->InTrash = true;
        m_model->removeRowOf(*it);
    }
    // Groups are recomputed because a group may have no items left.
    l->UpdateGroups();
    RefreshTodoGroupLists();
    UpdateTodoCounts();
    ShowTodoMemo();
}

void TodoModule::RestoreSelected()
{
    TTodoList *l = list();
    if (!l || m_filter.view != TodoView::Trash)
        return;
    // The question is asked before checking for a current row. With no current row nothing is
    // restored, even after answering yes.
    if (ShowMessage(MessageKind::QuestionYesNo, GetText(2492)) != MessageResult::Yes
        || !m_grid->currentIndex().isValid())
        return;
    const QList<TTodoListItem *> items = selectedTodos();
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        (*it)->InTrash = false;
        m_model->removeRowOf(*it);
    }
    l->UpdateGroups();
    RefreshTodoGroupLists();
    UpdateTodoCounts();
    ShowTodoMemo();
}

void TodoModule::ShowGroup()
{
    EndQuickEdit();
    TTodoListItem *item = CurrentTodo();
    if (item && !m_filter.groupSet) {
        m_reselect = item;
        // Example: an item in "home" matches an entry "Home" at index 4, because the search
        // ignores case. A result below 2, including -1 for not found, falls back to index 0, which
        // clears the filter.
        int index = 1; // the empty entry: the items without group
        if (!item->Group.isEmpty()) {
            index = m_groups->findText(item->Group, Qt::MatchFixedString); // case-blind
            if (index < 2)
                index = 0;
        }
        // Setting the index it already has sends no signal, so the refill is started directly to
        // still reach m_reselect.
        if (m_groups->currentIndex() == index)
            onGroupFilterChanged();
        else
            m_groups->setCurrentIndex(index);
    } else {
        m_groups->setCurrentIndex(0);
    }
}

// --- quick input line -------------------------------------------------------------------

void TodoModule::resetInputLine()
{
    m_inputSubject->clear();
    m_inputPriority->setCurrentIndex(PriorityNormal);
    // After a reset, the group field shows the filtered group again.
    m_inputGroup->setEditText(m_groups->currentIndex() > 0 ? m_groups->currentText() : QString());
}

void TodoModule::commitInputLine()
{
    TTodoList *l = list();
    if (!l)
        return;
    // The priority is the combo index 0..3. If AddQuickTodo returns no item, the fields are left
    // as they are.
    TTodoListItem *item = AddQuickTodo(
        *l, m_inputSubject->text(), m_inputGroup->currentText(), m_inputPriority->currentIndex());
    if (item) {
        // The new item gets a grid row only if it passes the current view, group and search. The
        // group boxes and counts are updated either way.
        if (m_filter.accepts(*item))
            m_model->appendItem(item);
        ShowTodoRow(item);
        resetInputLine();
    }
    // The focus stays in the subject field for the next entry.
    m_inputSubject->setFocus();
}

void TodoModule::setInputLineVisible(bool visible)
{
    Settings().todoShowInputLine = visible;
    if (QAction *a = command(u"mnuTodoShowInputLine"))
        a->setChecked(visible);
    // The input line stays hidden in the trash view, whatever the setting.
    if (m_inputPanel)
        m_inputPanel->setVisible(visible && m_filter.view != TodoView::Trash);
}

void TodoModule::setMemoPanelVisible(bool visible)
{
    Settings().todoShowNoteField = visible;
    if (QAction *a = command(u"mnuTodoShowNoteField"))
        a->setChecked(visible);
    if (!m_memoPanel)
        return;
    m_memoPanel->setVisible(visible);
    if (!visible)
        return;
    // The panel keeps its height, but leaves the grid at least 150 pixels
    // and is itself at least 70 high.
    const int total = m_splitter->height();
    // Example: total 400 with a stored height of 300 leaves only 100 for the grid, so memoHeight
    // becomes max(70, 250) = 250 and the sizes are {150, 250}. With total 180 and stored 100,
    // memoHeight becomes max(70, 30) = 70 and the sizes are {110, 70}. Before the splitter has a
    // height (total 0), the stored height is used and the grid gets 1.
    int memoHeight = std::max(70, Settings().todoNoteFieldHeight);
    if (total > 0 && total - memoHeight < 150)
        memoHeight = std::max(70, total - 150);
    m_splitter->setSizes({ std::max(1, total - memoHeight), memoHeight });
}

bool TodoModule::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled here. Everything else goes to the base filter.
    if (event->type() != QEvent::KeyPress)
        return MainModule::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == m_find && key->key() == Qt::Key_Escape) {
        m_find->clear();
        return true;
    }
    if (watched == m_memo && key->key() == Qt::Key_Escape) {
        setMemoPanelVisible(false);
        m_grid->setFocus();
        return true;
    }
    if (watched == m_inputSubject || watched == m_inputGroup || watched == m_inputPriority) {
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down: {
            // While the group drop-down list is open, the arrows move through that list instead of
            // changing the priority.
            if (watched == m_inputGroup && m_inputGroup->view()->isVisible())
                return false;
            const int step = key->key() == Qt::Key_Up ? -1 : 1;
            // Example: Down on priority 3 gives 4, which is clamped back to 3.
            m_inputPriority->setCurrentIndex(std::clamp(m_inputPriority->currentIndex() + step, 0, 3));
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            commitInputLine();
            return true;
        case Qt::Key_Escape:
            resetInputLine();
            m_grid->setFocus();
            return true;
        default:
            break;
        }
    }
    return MainModule::eventFilter(watched, event);
}

// --- columns -----------------------------------------------------------------------------

void TodoModule::syncColumnMenu()
{
    // Signals are blocked while the marks are set, so that syncing does not run applyColumnMenu.
    if (!m_grid || !m_menusWired)
        return;
    MainMenus &m = m_host.mainMenus();
    for (const ColumnEntry &e : kColumnEntries)
        if (QAction *a = m.action(QStringView(e.command))) {
            QSignalBlocker block(a);
            a->setChecked(e.column == TodoTableModel::ColFinishDate ? m_showFinished
                                                                    : !m_grid->isColumnHidden(e.column));
        }
}

void TodoModule::applyColumnMenu()
{
    if (!m_menusWired)
        return;
    MainMenus &m = m_host.mainMenus();
    for (const ColumnEntry &e : kColumnEntries)
        if (QAction *a = m.action(QStringView(e.command))) {
            if (e.column == TodoTableModel::ColFinishDate)
                m_showFinished = a->isChecked();
            else
                m_grid->setColumnHidden(e.column, !a->isChecked());
        }
    updateEnableStates();
    scheduleLayoutSave();
}

void TodoModule::scheduleLayoutSave()
{
    // Nothing is saved before the layout has been loaded, and only one save is queued at a time.
    // Many resize signals in one event turn become a single write once control returns to the
    // event loop.
    if (!m_layoutLoaded || m_layoutSavePending)
        return;
    m_layoutSavePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_layoutSavePending = false;
            saveColumnLayout();
        },
        Qt::QueuedConnection);
}

void TodoModule::loadColumnLayout()
{
    if (!m_grid)
        return;
    HeaderLayout layout(m_grid->horizontalHeader(), &m_showFinished);
    LoadGridColumns(layout, layoutFile(), QStringLiteral("Todo"));
    QHeaderView *h = m_grid->horizontalHeader();
    // The model is sorted to match the sort indicator read from the file.
    m_model->sort(h->sortIndicatorSection(), h->sortIndicatorOrder());
    // Set only after loading, so the header changes made during loading do not schedule a save.
    m_layoutLoaded = true;
    updateEnableStates();
    syncColumnMenu();
}

void TodoModule::saveColumnLayout() const
{
    if (!m_grid || !m_layoutLoaded || Settings().configFolder.isEmpty())
        return;
    // HeaderLayout needs a writable flag, and this method is const, so a local copy is handed
    // over. The member is never changed by saving.
    bool showFinished = m_showFinished;
    HeaderLayout layout(m_grid->horizontalHeader(), &showFinished);
    SaveGridColumns(layout, layoutFile(), QStringLiteral("Todo"));
}

} // namespace ov
