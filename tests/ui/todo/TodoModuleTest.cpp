/*
 * Drives the to-do page through its real widgets, keys, menus and model in a shown main window,
 * and checks which items are listed, the counts on the view buttons, trash and restore, completion
 * changes, search and group filters, quick entry, row styling, in-place editing and the saved
 * column layout. The fixture points settings at a fresh temporary folder, fills the organiser's
 * to-do list with five items and then builds the window, host and module in a fixed order:
 * buildPages, wireCommands, the model tester, startupCompleted. Helpers find widgets by object
 * name, read subjects in the model's current row order and select rows by subject, so tests keep
 * working after sorting or filtering. Confirmation answers are queued on a scripted prompter, and
 * time is held by a fake clock that tests advance by hand.
 */
#include "ui/todo/TodoModule.h"

#include "core/Settings.h"
#include "organiser/stores/OrganiserStores.h"
#include "organiser/todo/TTodoList.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/SettingsFixtures.h"
#include "ui/commands/MainMenus.h"
#include "ui/module/ModuleHost.h"
#include "ui/todo/TdlgTodoEdit.h"
#include "ui/todo/TodoGrid.h"
#include "ui/todo/TodoTableModel.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ov;
using ov::test::FakeClock;
using ov::test::ScriptedPrompter;

namespace {

class TestHost : public ModuleHost
{
public:
    explicit TestHost(QMainWindow &window)
        : m_window(window)
        , m_menus(&window)
    { }
    Module currentModule() const override { return Module::Todo; }
    void switchModule(Module) override { }
    void focusEditor() override { }
    QWidget *dialogParent() override { return &m_window; }
    MainMenus &mainMenus() override { return m_menus; }

private:
    QMainWindow &m_window;
    MainMenus m_menus;
};

// The to-do page on its own, with a small list: open "Alpha" (Work, red),
// open "bravo" (no group, memo), done "Charlie" (Work), open "Delta" (Home,
// due tomorrow), open "Echo" (Work, 75 %).
class TodoModuleTest : public ov::test::DefaultSettingsTest
{
protected:
    // The order matters: settings must point at the temporary folder before the stores are
    // created, and the items are added before build() so the first fill already sees them. Charlie
    // is added at 100 %, which makes it done, so the default list shows four open rows.
    void SetUp() override
    {
        DefaultSettingsTest::SetUp();
        // An assertion here stops the test before the stores are created on a folder that does not
        // exist.
        ASSERT_TRUE(m_config.isValid());
        Settings().configFolder = m_config.path();
        m_stores.create();
        add("Alpha", "Work", 0);
        add("bravo", "", 0)->Memo = QStringLiteral("Ring the LANDLORD");
        add("Charlie", "Work", 100);
        add("Delta", "Home", 0)->DueDate = OrgToday() + 1;
        add("Echo", "Work", 75);
        // Runs over the list itself, not the model, so done Charlie gets the Work colour too;
        // tests then check that this colour carries over to items that move into Work.
        for (const auto &p : list().Items())
            if (p->Group == QLatin1String("Work"))
                p->GroupColor = RgbColor(200, 0, 0);
        build();
    }
    // Drops the tester, module, host and window in the reverse order of creation and builds them
    // again on the same stores, so a second call acts as a restart that reloads saved settings.
    // The tester goes first because it watches the module's model and must not outlive it.
    void build()
    {
        m_tester.reset();
        m_module.reset();
        m_host.reset(); // its menus belong to the window
        m_window.reset();
        m_window = std::make_unique<QMainWindow>();
        m_host = std::make_unique<TestHost>(*m_window);
        m_module = std::make_unique<TodoModule>(*m_host, m_stores);
        // After setCentralWidget the window owns the central widget, and with it both page
        // containers that buildPages fills.
        auto *central = new QWidget;
        m_left = new QWidget(central);
        m_right = new QWidget(central);
        m_window->setCentralWidget(central);
        m_module->buildPages(m_left, m_right);
        m_module->wireCommands();
        // Fatal mode aborts the test on the first inconsistent model signal; attaching it before
        // startupCompleted means whatever startup does to the model is checked as well.
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_module->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        m_module->startupCompleted();
        m_window->resize(900, 600);
        // Showing the window makes isVisible checks meaningful and gives cells a real visualRect
        // for the mouse-click tests; widgets of a hidden window report isVisible as false.
        m_window->show();
    }
    // Writes into the list directly, not through the model, so the grid shows the item only after
    // the next fill. The completion is set through SetTodoItemCompletion with today's date, so 100
    // also marks the item done with a finish date, and UpdateGroups adds the group name to the
    // list's known groups.
    TTodoListItem *add(const char *subject, const char *group, int completion)
    {
        TTodoListItem *item = list().AddItem();
        item->Subject = QString::fromUtf8(subject);
        item->Group = QString::fromUtf8(group);
        SetTodoItemCompletion(*item, completion, OrgToday());
        list().UpdateGroups(item->Group);
        return item;
    }
    TTodoList &list() { return *m_stores.todos(); }
    // Linear search on the exact subject; returns null when nothing matches, which the rename test
    // relies on.
    TTodoListItem *byName(const char *subject)
    {
        for (const auto &p : list().Items())
            if (p->Subject == QLatin1String(subject))
                return p.get();
        return nullptr;
    }
    // Searches every descendant of the window by object name. A miss is recorded as a failure that
    // names the widget, but the test continues and the caller receives null.
    template<typename W> W *find(const char *name) const
    {
        W *w = m_window->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Subjects in the model's present row order, so the result reflects the current sort, view,
    // search and group filter.
    QStringList rows() const
    {
        QStringList out;
        for (TTodoListItem *item : m_module->model()->items())
            out << item->Subject;
        return out;
    }
    // Selects the rows of these subjects; the first is the current row.
    void select(const QStringList &subjects)
    {
        TodoGrid *grid = m_module->grid();
        grid->clearSelection();
        bool first = true;
        for (const QString &s : subjects) {
            // The row is looked up by subject in the current order, so the helper works after any
            // sort. An unknown subject fails the assertion and returns early from select.
            const int row = int(rows().indexOf(s));
            ASSERT_GE(row, 0) << s.toStdString();
            const QModelIndex index = m_module->model()->index(row, TodoTableModel::ColSubject);
            // Only the first subject goes through setCurrentIndex with ClearAndSelect, which makes
            // it current; the later ones are added to the selection without moving the current
            // row.
            if (first)
                grid->selectionModel()->setCurrentIndex(
                    index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            else
                grid->selectionModel()->select(
                    index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            first = false;
        }
    }
    QModelIndex cell(const char *subject, int column) const
    {
        // For a subject that is not listed, indexOf gives -1 and the model returns an invalid
        // index.
        return m_module->model()->index(int(rows().indexOf(QString::fromLatin1(subject))), column);
    }

    // Fixed starting time that tests advance by hand; the type-ahead test depends on it to end a
    // typing run.
    FakeClock m_clock { QDateTime(QDate(2026, 3, 14), QTime(10, 0)) };
    // Answers queued with queueAnswer are handed out to the module's prompts in turn, and texts()
    // records each question asked.
    ScriptedPrompter m_prompter;
    // Holds the settings folder for one test; it is removed when the fixture is destroyed.
    QTemporaryDir m_config;
    OrganiserStores m_stores;
    std::unique_ptr<QMainWindow> m_window;
    std::unique_ptr<TestHost> m_host;
    std::unique_ptr<TodoModule> m_module;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    QWidget *m_left = nullptr;
    QWidget *m_right = nullptr;
};

TEST_F(TodoModuleTest, FillsTheOpenItemsSortedBySubjectWithTheirCounts)
{
    // Charlie is done and hidden. The order is case-insensitive: "bravo" sorts between Alpha and
    // Delta, whereas plain code-point order would put every capitalised subject before it.
    EXPECT_EQ(rows(), QStringList({ "Alpha", "bravo", "Delta", "Echo" }));
    // All counts the four open items and Completed counts Charlie, with two spaces before the
    // parenthesis.
    EXPECT_EQ(find<QRadioButton>("rbTodoShowAll")->text(), QStringLiteral("All  (4)"));
    EXPECT_EQ(find<QRadioButton>("rbTodoShowCompleted")->text(), QStringLiteral("Completed  (1)"));
    EXPECT_EQ(find<QRadioButton>("rbTodoShowTrash")->text(), QStringLiteral("Trash  (0)"));
    // The header sorts; the refill keeps the sort column and direction.
    m_module->grid()->sortByColumn(TodoTableModel::ColCompletion, Qt::DescendingOrder);
    EXPECT_EQ(rows().first(), QStringLiteral("Echo"));
    m_module->FillTodoList();
    EXPECT_EQ(rows().first(), QStringLiteral("Echo"));
    // The group filter lists "*", the empty entry and the groups.
    auto *groups = find<QComboBox>("cmbTodoGroups");
    // The entries are "*" for all groups, the empty entry for items without a group, then the
    // group names sorted; Home is at index 2.
    ASSERT_EQ(groups->count(), 4);
    EXPECT_EQ(groups->itemText(0), QStringLiteral("*"));
    EXPECT_EQ(groups->itemText(1), QString());
    EXPECT_EQ(groups->itemText(2), QStringLiteral("Home"));
}

TEST_F(TodoModuleTest, TrashViewOffersOnlyRestore)
{
    // The trash view turns off new, delete, search and hide-completed, and hides the quick input
    // panel.
    find<QRadioButton>("rbTodoShowTrash")->click();
    EXPECT_EQ(m_module->view(), TodoView::Trash);
    EXPECT_FALSE(find<QToolButton>("pbTodoNew")->isEnabled());
    EXPECT_FALSE(find<QToolButton>("pbTodoDelete")->isEnabled());
    EXPECT_FALSE(find<QLineEdit>("dfTodoFind")->isEnabled());
    EXPECT_FALSE(find<QWidget>("PanelTodoInputLine")->isVisible());
    EXPECT_FALSE(find<QCheckBox>("cbTodoHideCompleted")->isEnabled());
    // Action visibility is set per view inside prepareContextMenu, so it must run before the
    // actions are read.
    m_module->prepareContextMenu();
    QMenu *menu = m_module->contextMenu();
    EXPECT_TRUE(menu->findChild<QAction *>(QStringLiteral("mnuRightTodoRestore"))->isVisible());
    EXPECT_FALSE(menu->findChild<QAction *>(QStringLiteral("mnuRightTodoDelete"))->isVisible());
    EXPECT_FALSE(menu->findChild<QAction *>(QStringLiteral("mnuRightTodoNew"))->isVisible());

    // Switching back to All restores the editing controls and swaps restore for delete in the
    // menu.
    find<QRadioButton>("rbTodoShowAll")->click();
    EXPECT_TRUE(find<QToolButton>("pbTodoNew")->isEnabled());
    EXPECT_TRUE(find<QWidget>("PanelTodoInputLine")->isVisible());
    m_module->prepareContextMenu();
    EXPECT_FALSE(menu->findChild<QAction *>(QStringLiteral("mnuRightTodoRestore"))->isVisible());
    EXPECT_TRUE(menu->findChild<QAction *>(QStringLiteral("mnuRightTodoDelete"))->isVisible());
}

TEST_F(TodoModuleTest, DeleteMovesTheSelectionToTheTrashAndRestoreBringsItBack)
{
    TTodoListItem *delta = byName("Delta");
    const OrgDateTime due = delta->DueDate;
    select({ "Alpha", "Delta", "Echo" });
    // The first Delete is answered No, which leaves all rows. The question text is compared with
    // the text the module looks up through GetText for that id.
    m_prompter.queueAnswer(MessageResult::No);
    QTest::keyClick(m_module->grid(), Qt::Key_Delete);
    EXPECT_EQ(rows().size(), 4); // No keeps everything
    ASSERT_EQ(m_prompter.texts().size(), 1);
    EXPECT_EQ(m_prompter.texts().first(), GetText(2491));

    m_prompter.queueAnswer(MessageResult::Yes);
    QTest::keyClick(m_module->grid(), Qt::Key_Delete);
    EXPECT_EQ(rows(), QStringList({ "bravo" }));
    EXPECT_EQ(find<QRadioButton>("rbTodoShowAll")->text(), QStringLiteral("All  (1)"));
    EXPECT_EQ(find<QRadioButton>("rbTodoShowTrash")->text(), QStringLiteral("Trash  (3)"));
    // Deleting only sets InTrash: all five items stay in the list, so the delta pointer taken
    // earlier remains valid.
    EXPECT_EQ(list().Count(), 5); // nothing freed
    EXPECT_TRUE(delta->InTrash);
    // Trashed items keep their group in the lists for the run.
    EXPECT_TRUE(list().Groups().contains(QStringLiteral("Home")));

    // The trash view lists the three trashed items, sorted by subject.
    m_module->setView(TodoView::Trash);
    EXPECT_EQ(rows(), QStringList({ "Alpha", "Delta", "Echo" }));
    select({ "Delta" });
    // Restoring also asks for confirmation and goes ahead on Yes.
    m_prompter.queueAnswer(MessageResult::Yes);
    m_module->RestoreSelected();
    EXPECT_EQ(rows(), QStringList({ "Alpha", "Echo" }));
    EXPECT_EQ(find<QRadioButton>("rbTodoShowTrash")->text(), QStringLiteral("Trash  (2)"));
    m_module->setView(TodoView::All);
    // Delta returns to the open list while Alpha and Echo stay in the trash; the trash round trip
    // does not change its due date or group.
    EXPECT_EQ(rows(), QStringList({ "bravo", "Delta" }));
    EXPECT_FALSE(delta->InTrash);
    EXPECT_EQ(delta->DueDate, due);
    EXPECT_EQ(delta->Group, QStringLiteral("Home"));
}

TEST_F(TodoModuleTest, DoneBoxCompletesAndTheHiddenRowLeavesAtTheNextRefill)
{
    TodoGrid *grid = m_module->grid();
    const QModelIndex box = cell("Alpha", TodoTableModel::ColDone);
    // Clicks the centre of Alpha's checkbox cell, so the grid handles the click in the done column
    // the same way it handles a user's click.
    const QRect rect = grid->visualRect(box);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    TTodoListItem *alpha = byName("Alpha");
    EXPECT_TRUE(alpha->Done);
    EXPECT_EQ(alpha->Completion, 100);
    EXPECT_EQ(alpha->FinishDate, OrgToday());
    // The Completed count already reads 2 while the row stays, because only a refill removes
    // hidden rows.
    EXPECT_TRUE(rows().contains(QStringLiteral("Alpha"))); // stays until the refill
    EXPECT_EQ(find<QRadioButton>("rbTodoShowCompleted")->text(), QStringLiteral("Completed  (2)"));

    // A second click undoes it: completion goes back to 0 and the finish date is cleared to 0.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_FALSE(alpha->Done);
    EXPECT_EQ(alpha->Completion, 0);
    EXPECT_EQ(alpha->FinishDate, 0);

    // Setting the check state on the model marks the item done without a mouse click. Hide
    // completed is on by default, so the next fill drops Alpha.
    m_module->model()->setData(cell("Alpha", TodoTableModel::ColDone), Qt::Checked, Qt::CheckStateRole);
    m_module->FillTodoList();
    EXPECT_FALSE(rows().contains(QStringLiteral("Alpha")));
    // Unticking the box refills the list at once, bringing back Alpha and Charlie, and stores the
    // choice in Settings.
    find<QCheckBox>("cbTodoHideCompleted")->setChecked(false);
    EXPECT_TRUE(rows().contains(QStringLiteral("Alpha")));
    EXPECT_TRUE(rows().contains(QStringLiteral("Charlie")));
    EXPECT_FALSE(Settings().todoHideCompleted);
}

TEST_F(TodoModuleTest, NumberPadChangesCompletionByQuarters)
{
    select({ "Echo" });
    // Keypad plus raises Echo by a quarter, from 75 to 100, which marks it done with today's
    // finish date. Keypad minus takes it back to 75 and clears both.
    QTest::keyClick(m_module->grid(), Qt::Key_Plus, Qt::KeypadModifier);
    TTodoListItem *echo = byName("Echo");
    EXPECT_TRUE(echo->Done);
    EXPECT_EQ(echo->FinishDate, OrgToday());
    QTest::keyClick(m_module->grid(), Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_FALSE(echo->Done);
    EXPECT_EQ(echo->Completion, 75);
    EXPECT_EQ(echo->FinishDate, 0);
    // The plain minus key is a type-ahead character, not a step.
    QTest::keyClick(m_module->grid(), Qt::Key_Minus);
    EXPECT_EQ(echo->Completion, 75);
    // The completion submenu acts on every selected row.
    select({ "Alpha", "bravo" });
    m_module->SetTodoCompletion(50);
    EXPECT_EQ(byName("Alpha")->Completion, 50);
    EXPECT_EQ(byName("bravo")->Completion, 50);
    EXPECT_EQ(echo->Completion, 75);
}

TEST_F(TodoModuleTest, SearchMatchesTheMemoAndMarksTheField)
{
    auto *find = this->find<QLineEdit>("dfTodoFind");
    // The lowercase "landlord" finds the memo "Ring the LANDLORD", so the search ignores case and
    // looks into memos as well as subjects.
    QTest::keyClicks(find, QStringLiteral("landlord"));
    EXPECT_EQ(rows(), QStringList({ "bravo" }));
    // A yellow style on the field marks an active search; the single match becomes the current
    // item.
    EXPECT_TRUE(find->styleSheet().contains(QStringLiteral("yellow")));
    EXPECT_EQ(m_module->CurrentTodo(), byName("bravo"));
    // The memo panel shows the selected item's memo.
    EXPECT_EQ(this->find<QPlainTextEdit>("PlusMemoTodo")->toPlainText(), QStringLiteral("Ring the LANDLORD"));
    // The counts ignore the search.
    EXPECT_EQ(this->find<QRadioButton>("rbTodoShowAll")->text(), QStringLiteral("All  (4)"));
    // Escape clears the text and the marking and brings back all four rows.
    QTest::keyClick(find, Qt::Key_Escape);
    EXPECT_TRUE(find->text().isEmpty());
    EXPECT_TRUE(find->styleSheet().isEmpty());
    EXPECT_EQ(rows().size(), 4);
}

TEST_F(TodoModuleTest, GroupFilterEmptyEntryShowsItemsWithoutGroup)
{
    auto *groups = find<QComboBox>("cmbTodoGroups");
    // Index 1 is the empty entry, which lists only items without a group. Unlike a search, the
    // group filter also changes the All count, here to 1.
    groups->setCurrentIndex(1);
    EXPECT_EQ(rows(), QStringList({ "bravo" }));
    EXPECT_EQ(find<QRadioButton>("rbTodoShowAll")->text(), QStringLiteral("All  (1)"));
    // Work lists Alpha and Echo, while done Charlie stays hidden. The quick input's group follows
    // the filter, so new items are added to the filtered group.
    groups->setCurrentIndex(groups->findText(QStringLiteral("Work")));
    EXPECT_EQ(rows(), QStringList({ "Alpha", "Echo" }));
    EXPECT_EQ(find<QComboBox>("cmbTodoInputLineGroup")->currentText(), QStringLiteral("Work"));
    EXPECT_TRUE(groups->styleSheet().contains(QStringLiteral("yellow")));
    // Show group toggles back to all groups.
    m_module->ShowGroup();
    EXPECT_EQ(groups->currentIndex(), 0);
    EXPECT_EQ(rows().size(), 4);
    // ... and from a row to that row's group, keeping it selected.
    select({ "Delta" });
    // Ctrl+Return on Delta runs the same toggle from a row: the filter goes to Delta's group,
    // Home, and Delta stays current.
    QTest::keyClick(m_module->grid(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(groups->currentText(), QStringLiteral("Home"));
    EXPECT_EQ(m_module->CurrentTodo(), byName("Delta"));
}

TEST_F(TodoModuleTest, QuickInputLineAddsTrimmedItemsAndStepsThePriority)
{
    auto *subject = find<QLineEdit>("dfTodoInputLine");
    auto *priority = find<QComboBox>("cmbTodoInputLinePriority");
    auto *group = find<QComboBox>("cmbTodoInputLineGroup");
    const int before = list().Count();
    // Return with an empty subject adds nothing.
    QTest::keyClick(subject, Qt::Key_Return);
    EXPECT_EQ(list().Count(), before);

    // The priority starts at index 2, as the reset check below shows, so two Up presses reach 0
    // and the other two stay clamped there.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(subject, Qt::Key_Up);
    EXPECT_EQ(priority->currentIndex(), 0);
    QTest::keyClick(subject, Qt::Key_Down);
    EXPECT_EQ(priority->currentIndex(), 1);
    // The padded, lowercase " home " is trimmed and matched to the existing group spelled "Home".
    group->setEditText(QStringLiteral(" home "));
    QTest::keyClicks(subject, QStringLiteral("  Buy milk  "));
    QTest::keyClick(subject, Qt::Key_Return);
    ASSERT_EQ(list().Count(), before + 1);
    // New items are appended, so the item is found at the old count.
    TTodoListItem *item = list().Item(before);
    EXPECT_EQ(item->Subject, QStringLiteral("Buy milk"));
    EXPECT_EQ(item->Group, QStringLiteral("Home"));
    EXPECT_EQ(item->Priority, 1);
    EXPECT_TRUE(rows().contains(QStringLiteral("Buy milk")));
    EXPECT_EQ(find<QRadioButton>("rbTodoShowAll")->text(), QStringLiteral("All  (5)"));
    // Reset: empty subject, normal priority.
    EXPECT_TRUE(subject->text().isEmpty());
    EXPECT_EQ(priority->currentIndex(), 2);
}

TEST_F(TodoModuleTest, OverdueRowsAreBoldRedAndDoneRowsGreyStruck)
{
    TTodoListItem *alpha = byName("Alpha");
    // A due date of today already counts as overdue: the subject is bold and red. Delta, due
    // tomorrow, keeps the normal font and has no foreground role at all.
    alpha->DueDate = OrgToday();
    // The due date was changed directly on the item, so the row has to be refreshed before the
    // model reports the new styling.
    m_module->ShowTodoRow(alpha);
    TodoTableModel *model = m_module->model();
    const QModelIndex today = cell("Alpha", TodoTableModel::ColSubject);
    EXPECT_TRUE(today.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(today.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    const QModelIndex tomorrow = cell("Delta", TodoTableModel::ColSubject);
    EXPECT_FALSE(tomorrow.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(tomorrow.data(Qt::ForegroundRole).isValid());
    // Group colour on the group cell of other rows.
    EXPECT_EQ(
        cell("Echo", TodoTableModel::ColGroup).data(Qt::ForegroundRole).value<QColor>(), QColor(200, 0, 0));

    // In the completed view, done rows are not struck out.
    m_module->setView(TodoView::Completed);
    const QModelIndex done = cell("Charlie", TodoTableModel::ColSubject);
    EXPECT_FALSE(done.data(Qt::FontRole).value<QFont>().strikeOut()); // not in the completed view
    m_module->setView(TodoView::All);
    // In All with completed items visible, Charlie is struck out and is not shown in red.
    find<QCheckBox>("cbTodoHideCompleted")->setChecked(false);
    const QModelIndex struck = cell("Charlie", TodoTableModel::ColSubject);
    EXPECT_TRUE(struck.data(Qt::FontRole).value<QFont>().strikeOut());
    EXPECT_NE(struck.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    (void)model;
}

TEST_F(TodoModuleTest, QuickEditOfTheGroupTakesTheKnownFormAndColour)
{
    TodoGrid *grid = m_module->grid();
    grid->setFocus();
    // The current cell is bravo's group cell; F2 opens the in-place editor there, a combo box
    // found by name among the grid's children.
    grid->setCurrentIndex(cell("bravo", TodoTableModel::ColGroup));
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_TRUE(m_module->quickEditing());
    auto *editor = grid->findChild<QComboBox *>(QStringLiteral("cmbTodoGroupEditor"));
    ASSERT_NE(editor, nullptr);
    // The capitalised "WORK" is matched to the existing "Work", so bravo takes that spelling and
    // Work's colour, and its memo is not changed.
    editor->setEditText(QStringLiteral("WORK"));
    m_module->EndQuickEdit();
    EXPECT_FALSE(m_module->quickEditing());
    TTodoListItem *bravo = byName("bravo");
    EXPECT_EQ(bravo->Group, QStringLiteral("Work"));
    EXPECT_EQ(bravo->GroupColor, RgbColor(200, 0, 0));
    EXPECT_EQ(bravo->Memo, QStringLiteral("Ring the LANDLORD")); // untouched

    // F2 does nothing on a column without in-place editor.
    grid->setCurrentIndex(cell("Alpha", TodoTableModel::ColMemo));
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_FALSE(m_module->quickEditing());
}

TEST_F(TodoModuleTest, CompletionEditedInPlaceKeepsTheDoneMarkAndZeroDateEmptiesTheDue)
{
    TodoTableModel *model = m_module->model();
    // Unlike the done box, the keypad and the dialog, an in-place completion of 100 does not set
    // the done flag.
    EXPECT_TRUE(model->setData(cell("Alpha", TodoTableModel::ColCompletion), 100, Qt::EditRole));
    EXPECT_EQ(byName("Alpha")->Completion, 100);
    EXPECT_FALSE(byName("Alpha")->Done);
    // The locale's short form of the date whose value is zero; entering it clears Delta's due date
    // to 0.
    const QString zero = QLocale().toString(QDate(1899, 12, 30), QLocale::ShortFormat);
    EXPECT_TRUE(model->setData(cell("Delta", TodoTableModel::ColDueDate), zero, Qt::EditRole));
    EXPECT_EQ(byName("Delta")->DueDate, 0);
    // Text that does not parse as a date is refused with false, and the stored value stays as it
    // was.
    EXPECT_FALSE(
        model->setData(cell("Delta", TodoTableModel::ColDueDate), QStringLiteral("soon"), Qt::EditRole));
    EXPECT_EQ(byName("Delta")->DueDate, 0);
}

TEST_F(TodoModuleTest, TypingSearchesBySubject)
{
    TodoGrid *grid = m_module->grid();
    grid->setCurrentIndex(cell("Alpha", TodoTableModel::ColSubject));
    // Starting from Alpha, D jumps to the first subject beginning with d, which is Delta.
    QTest::keyClick(grid, Qt::Key_D);
    EXPECT_EQ(m_module->CurrentTodo(), byName("Delta"));
    QTest::keyClick(grid, Qt::Key_X); // "dx": no match, the selection stays
    EXPECT_EQ(m_module->CurrentTodo(), byName("Delta"));
    // Advancing the fake clock by 600 ms ends the typing run, so B starts a new search and finds
    // the lowercase bravo.
    m_clock.advanceMs(600);
    QTest::keyClick(grid, Qt::Key_B);
    EXPECT_EQ(m_module->CurrentTodo(), byName("bravo"));
}

TEST_F(TodoModuleTest, DialogAddsAndEditsItems)
{
    QString seen;
    // The runner takes the place of running the dialog modally: it reads and changes the dialog's
    // fields and returns the result code the module acts on.
    m_module->setDialogRunner([&](TdlgTodoEdit &dialog) {
        seen = dialog.findChild<QLineEdit *>(QStringLiteral("dfSubject"))->text();
        dialog.findChild<QComboBox *>(QStringLiteral("cmbGroup"))->setEditText(QStringLiteral("work"));
        dialog.findChild<QSpinBox *>(QStringLiteral("dfCompletion"))->setValue(100);
        return int(QDialog::Accepted);
    });
    const int before = list().Count();
    // The text passed to NewTodo pre-fills the dialog's subject.
    m_module->NewTodo(QStringLiteral("From a note"));
    EXPECT_EQ(seen, QStringLiteral("From a note"));
    ASSERT_EQ(list().Count(), before + 1);
    TTodoListItem *item = list().Item(before);
    // The typed "work" is matched to the existing "Work". A completion of 100 set in the dialog
    // marks the item done with today's finish date, and the new item becomes current.
    EXPECT_EQ(item->Group, QStringLiteral("Work"));
    EXPECT_TRUE(item->Done);
    EXPECT_EQ(item->FinishDate, OrgToday());
    EXPECT_EQ(m_module->CurrentTodo(), item);

    // A blank subject adds nothing; Cancel neither.
    m_module->NewTodo(QStringLiteral("   "));
    EXPECT_EQ(list().Count(), before + 1);
    m_module->setDialogRunner([](TdlgTodoEdit &) { return int(QDialog::Rejected); });
    m_module->NewTodo(QStringLiteral("Cancelled"));
    EXPECT_EQ(list().Count(), before + 1);

    // Editing: the dialog shows the item; the group colour spreads.
    m_module->setDialogRunner([&](TdlgTodoEdit &dialog) {
        seen = dialog.findChild<QLineEdit *>(QStringLiteral("dfSubject"))->text();
        EXPECT_TRUE(dialog.findChild<QCheckBox *>(QStringLiteral("cbDueDate"))->isChecked());
        dialog.findChild<QLineEdit *>(QStringLiteral("dfSubject"))->setText(QStringLiteral("Delta 2"));
        return int(QDialog::Accepted);
    });
    m_module->EditTodo(byName("Delta"));
    EXPECT_EQ(seen, QStringLiteral("Delta"));
    EXPECT_NE(byName("Delta 2"), nullptr);
}

TEST_F(TodoModuleTest, MemoPanelWritesIntoTheItemAndColumnsFollowTheMenu)
{
    select({ "Alpha" });
    // Text typed into the memo panel goes straight into the selected item, and the memo column
    // then shows a decoration for it.
    m_module->setMemoPanelVisible(true);
    auto *memo = find<QPlainTextEdit>("PlusMemoTodo");
    memo->setPlainText(QStringLiteral("new memo"));
    EXPECT_EQ(byName("Alpha")->Memo, QStringLiteral("new memo"));
    EXPECT_TRUE(cell("Alpha", TodoTableModel::ColMemo).data(Qt::DecorationRole).isValid());
    // Escape in the memo hides the panel and stores that choice in Settings.
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_FALSE(find<QWidget>("PanelTodoMemo")->isVisible());
    EXPECT_FALSE(Settings().todoShowNoteField);

    // The column actions live in the host's main menus; triggering the ticked Group action unticks
    // it and hides that column.
    QAction *group = m_host->mainMenus().action(u"mnuTodoShowColumnGroup");
    ASSERT_TRUE(group->isEnabled());
    group->trigger(); // unticks
    EXPECT_TRUE(m_module->grid()->isColumnHidden(TodoTableModel::ColGroup));
    // The finish-date column starts hidden in All, is shown in the completed view whatever the
    // menu says, and the menu action shows it in All.
    QAction *finished = m_host->mainMenus().action(u"mnuTodoShowColumnFinished");
    EXPECT_TRUE(m_module->grid()->isColumnHidden(TodoTableModel::ColFinishDate));
    m_module->setView(TodoView::Completed); // the completed view shows the finish date
    EXPECT_FALSE(m_module->grid()->isColumnHidden(TodoTableModel::ColFinishDate));
    m_module->setView(TodoView::All);
    finished->trigger();
    EXPECT_FALSE(m_module->grid()->isColumnHidden(TodoTableModel::ColFinishDate));
}

TEST_F(TodoModuleTest, ColumnLayoutSurvivesARestart)
{
    QHeaderView *header = m_module->grid()->horizontalHeader();
    header->resizeSection(TodoTableModel::ColGroup, 155);
    m_module->grid()->setColumnHidden(TodoTableModel::ColDueDate, true);
    m_module->grid()->sortByColumn(TodoTableModel::ColCompletion, Qt::AscendingOrder);
    m_module->saveColumnLayout();
    QSettings ini(m_config.path() + QStringLiteral("/velinpad2.ini"), QSettings::IniFormat);
    EXPECT_TRUE(ini.childGroups().contains(QStringLiteral("TodoColumns")));

    // Rebuilding reads the layout back from that file: the width, the hidden column, the sort
    // indicator and the menu tick all return.
    build();
    header = m_module->grid()->horizontalHeader();
    EXPECT_EQ(header->sectionSize(TodoTableModel::ColGroup), 155);
    EXPECT_TRUE(header->isSectionHidden(TodoTableModel::ColDueDate));
    EXPECT_EQ(header->sortIndicatorSection(), TodoTableModel::ColCompletion);
    EXPECT_EQ(rows().first(), QStringLiteral("Alpha")); // 0 %, sorted by completion
    EXPECT_FALSE(m_host->mainMenus().action(u"mnuTodoShowColumnDueDate")->isChecked());
}

TEST_F(TodoModuleTest, PriorityAndGroupCommandsActOnTheSelection)
{
    select({ "Alpha", "Delta" });
    // The priority command takes a text; "urgent" sets priority 0 on both selected items.
    m_module->SetTodoPriority(QStringLiteral("urgent"));
    EXPECT_EQ(byName("Alpha")->Priority, 0);
    EXPECT_EQ(byName("Delta")->Priority, 0);
    // Delta moves into Work and takes Work's colour, and the group filter no longer offers Home
    // once no item uses it.
    m_module->SetTodoGroup(QStringLiteral("Work"));
    EXPECT_EQ(byName("Delta")->Group, QStringLiteral("Work"));
    EXPECT_EQ(byName("Delta")->GroupColor, RgbColor(200, 0, 0));
    // "Home" has no item any more.
    EXPECT_FALSE(list().Groups().contains(QStringLiteral("Home")));
    EXPECT_EQ(find<QComboBox>("cmbTodoGroups")->findText(QStringLiteral("Home")), -1);
}

} // namespace

namespace {

TEST_F(TodoModuleTest, AddTodoCommandTakesTheSelectedNoteText)
{
    // The note editor sits inside the left page. The selection runs from offset 6 to 25, that is
    // "Call the", the line break and "bank today"; the command turns the break into a space.
    auto *editor = new QTextEdit(m_left);
    editor->setPlainText(QStringLiteral("Intro\nCall the\nbank today\nOutro"));
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(6);
    cursor.setPosition(25, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    editor->show();
    // Focus only moves for real inside an active window, so the test waits for activation and
    // checks that the editor has focus before the command reads it.
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    editor->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), editor);

    QString subject;
    m_module->setDialogRunner([&](TdlgTodoEdit &dialog) {
        subject = dialog.findChild<QLineEdit *>(QStringLiteral("dfSubject"))->text();
        return int(QDialog::Accepted);
    });
    QAction *command = m_host->mainMenus().action(u"mnuAddTodo");
    ASSERT_TRUE(command->isEnabled());
    const int before = list().Count();
    // The command opens the dialog with the selected text as its subject, and accepting it adds
    // the item.
    command->trigger();
    EXPECT_EQ(subject, QStringLiteral("Call the bank today"));
    ASSERT_EQ(list().Count(), before + 1);
    EXPECT_EQ(list().Item(before)->Subject, QStringLiteral("Call the bank today"));
}

} // namespace

namespace {

TEST_F(TodoModuleTest, CtrlIGoesToTheQuickInputLineAndEscBack)
{
    // Focus changes only take effect in an active window, so the test waits for activation first.
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    m_module->grid()->setFocus();
    QTest::keyClick(m_module->grid(), Qt::Key_I, Qt::ControlModifier);
    auto *line = find<QLineEdit>("dfTodoInputLine");
    EXPECT_EQ(QApplication::focusWidget(), line);
    QTest::keyClicks(line, QStringLiteral("half"));
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_TRUE(line->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), m_module->grid());
}

} // namespace

namespace {

TEST_F(TodoModuleTest, EnteringThePageSelectsTheFirstRow)
{
    // With no current row and no selection, entering the page makes Alpha, the first row, current
    // and the single selected row.
    m_module->grid()->clearSelection();
    m_module->grid()->setCurrentIndex({});
    m_module->enter();
    EXPECT_EQ(m_module->CurrentTodo(), byName("Alpha"));
    EXPECT_EQ(m_module->grid()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(m_module->selectedTodos(), QList<TTodoListItem *>({ byName("Alpha") }));
}

} // namespace

namespace {

TEST_F(TodoModuleTest, SortsManyRowsBySubjectBothWays)
{
    // Enough distinct subjects for the kept collation keys to grow several
    // times while one sort runs.
    for (int i = 0; i < 3000; ++i)
        add(QStringLiteral("Item %1").arg((i * 7919) % 3000, 4, 10, QLatin1Char('0')).toUtf8().constData(),
            "", 0);
    // The items were added to the list directly, so a refill is needed to bring them into the
    // model.
    m_module->FillTodoList();
    m_module->grid()->sortByColumn(TodoTableModel::ColSubject, Qt::DescendingOrder);
    const QStringList down = rows();
    // The 3000 new items plus the four open ones. In descending order "Item 2999" comes first, and
    // Alpha comes last, behind bravo, Delta and Echo.
    ASSERT_EQ(down.size(), 3004);
    EXPECT_EQ(down.first(), QStringLiteral("Item 2999"));
    EXPECT_EQ(down.last(), QStringLiteral("Alpha"));
    m_module->grid()->sortByColumn(TodoTableModel::ColSubject, Qt::AscendingOrder);
    EXPECT_EQ(rows().first(), QStringLiteral("Alpha"));
    // In ascending order, Alpha, bravo, Delta and Echo take rows 0 to 3, so "Item 0000" is at row
    // 4.
    EXPECT_EQ(rows().at(4), QStringLiteral("Item 0000"));
}

} // namespace
