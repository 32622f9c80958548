#pragma once

#include "organiser/todo/TodoView.h"
#include "ui/module/MainModule.h"

#include <QPointer>
#include <functional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;
class QToolButton;

namespace ov {

class ModuleHost;
class OrganiserStores;
class TTodoList;
class TTodoListItem;
class TdlgTodoEdit;
class TodoGrid;
class TodoItemDelegate;
class TodoMemoEdit;
class TodoTableModel;

// The To-do module: the to-do list in a sortable grid with three views
// (open, completed, trash), a group filter and a search field, the quick
// input line above the grid, the memo panel below it, the item dialog and
// the commands that change several items at once. Every change goes
// straight into the items of the to-do store; the store is written with the
// other organiser stores.
//
// Left page: `rbTodoShowAll`, `rbTodoShowCompleted`, `rbTodoShowTrash`,
// `cmbTodoGroups`, `cbTodoHideCompleted`. Right page: `pbTodoNew`,
// `pbTodoEdit`, `pbTodoDelete`, `dfTodoFind`, `PanelTodoInputLine`, the grid
// `NextGridTodo1` and `PanelTodoMemo`. Grid pop-up menu: `mnuRightTodo`.
class TodoModule : public MainModule
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TodoModule)

public:
    TodoModule(ModuleHost &host, OrganiserStores &stores, QObject *parent = nullptr);
    ~TodoModule() override;

    Module module() const override { return Module::Todo; }
    void buildPages(QWidget *leftPage, QWidget *rightPage) override;
    void wireCommands() override;
    void updateCommands() override;
    void enter() override;
    void applyTexts() override;
    bool newItem() override;
    void startupCompleted() override;
    // An open cell editor is committed before the store is written.
    bool save(bool closeEncrypted, bool closeMarkedLocations) override;

    // --- the page ----------------------------------------------------------------
    // Rebuilds the grid from the store through the view, group and search
    // filters.
    void FillTodoList();
    void UpdateTodoCounts();
    void RefreshTodoGroupLists();
    // The item's row drawn again, the groups and counts brought up to date.
    void ShowTodoRow(TTodoListItem *item);
    void ShowTodoMemo();
    TTodoListItem *CurrentTodo() const;
    QList<TTodoListItem *> selectedTodos() const;
    TodoView view() const { return m_filter.view; }
    void setView(TodoView view);

    // --- commands -----------------------------------------------------------------
    // The dialog with the subject filled in; OK with a subject adds the item.
    void NewTodo(const QString &subject = {});
    void EditTodo(TTodoListItem *item);
    void SetTodoCompletion(int value);
    void AddTodoCompletion(int step);
    void SetTodoPriority(const QString &word);
    void SetTodoGroup(const QString &name);
    void StartQuickEdit();
    void EndQuickEdit();
    bool quickEditing() const { return m_quickEdit; }
    // Moves the selected items into the trash / back, asking first.
    void DeleteSelected();
    void RestoreSelected();
    // The group filter set to the current item's group, or removed.
    void ShowGroup();
    // The selected text of the focused note editor, on one line.
    static QString selectedNoteText();
    // The quick input line's Enter.
    void commitInputLine();
    void resetInputLine();
    void setMemoPanelVisible(bool visible);
    void setInputLineVisible(bool visible);

    // Column layout in the layout file, section "TodoColumns".
    void loadColumnLayout();
    void saveColumnLayout() const;

    // --- parts for the frame and the tests --------------------------------------
    TodoGrid *grid() const { return m_grid; }
    TodoTableModel *model() const { return m_model; }
    QMenu *contextMenu() const { return m_contextMenu; }
    // Fills the grid's pop-up menu for the current state (as before showing).
    void prepareContextMenu();
    // Runs the item dialog; replaced in tests.
    using DialogRunner = std::function<int(TdlgTodoEdit &dialog)>;
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TTodoList *list() const;
    void scheduleLayoutSave();
    bool isActive() const;
    QAction *command(QStringView name) const;
    void buildLeftPage(QWidget *page);
    void buildRightPage(QWidget *page);
    void buildContextMenu();
    void updateEnableStates();
    void afterViewChange();
    void selectFirstRowIfNone();
    void onGroupFilterChanged();
    void onSearchChanged();
    void onRowCommitted(TTodoListItem *item, int column);
    void onMemoEdited();
    void applyColumnMenu();
    void syncColumnMenu();
    int runDialog(TdlgTodoEdit &dialog);
    void setHighlighted(QWidget *w, bool on);
    void groupFilterFromBox();

    ModuleHost &m_host;
    OrganiserStores &m_stores;
    TodoFilter m_filter;
    bool m_quickEdit = false;
    bool m_shown = false; // the page was filled once
    TTodoListItem *m_reselect = nullptr;
    TTodoListItem *m_memoItem = nullptr;
    bool m_loadingMemo = false;
    bool m_showFinished = false; // View › Columns › Finish date
    bool m_layoutLoaded = false; // nothing is saved over the stored layout before
    bool m_layoutSavePending = false;
    bool m_menusWired = false;
    DialogRunner m_runDialog;

    QWidget *m_left = nullptr;
    QWidget *m_right = nullptr;
    QRadioButton *m_rbAll = nullptr;
    QRadioButton *m_rbCompleted = nullptr;
    QRadioButton *m_rbTrash = nullptr;
    QButtonGroup *m_views = nullptr;
    QLabel *m_groupLabel = nullptr;
    QComboBox *m_groups = nullptr;
    QCheckBox *m_hideCompleted = nullptr;
    QToolButton *m_pbNew = nullptr;
    QToolButton *m_pbEdit = nullptr;
    QToolButton *m_pbDelete = nullptr;
    QLineEdit *m_find = nullptr;
    QWidget *m_inputPanel = nullptr;
    QLineEdit *m_inputSubject = nullptr;
    QComboBox *m_inputGroup = nullptr;
    QComboBox *m_inputPriority = nullptr;
    QSplitter *m_splitter = nullptr;
    TodoGrid *m_grid = nullptr;
    TodoTableModel *m_model = nullptr;
    TodoItemDelegate *m_delegate = nullptr;
    QWidget *m_memoPanel = nullptr;
    QLabel *m_memoLabel = nullptr;
    TodoMemoEdit *m_memo = nullptr;
    QToolButton *m_memoClose = nullptr;
    QMenu *m_contextMenu = nullptr;
    QMenu *m_groupMenu = nullptr;
    QMenu *m_priorityMenu = nullptr;
    QMenu *m_completionMenu = nullptr;
};

} // namespace ov
