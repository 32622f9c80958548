/*
 * Tests the calendar page of CalendarModule. The day, week, month and year views are
 * FakePlannerView objects that expose their state and let tests emit the view signals by hand. The
 * new, edit and yearly dialogs are lambdas that record what they are given. TestHost supplies the
 * main window, the menus and the module reported as current. build() mirrors start-up: pages,
 * commands, settings, layouts, the loaded calendar store, show, windowShown and enter, then it
 * drains queued events. A QAbstractItemModelTester watches the table model for the whole test.
 * Tests that loop over cases call TearDown and SetUp each round to get a fresh module.
 */
#include "ui/calendar/CalendarModule.h"

#include "FakePlannerView.h"
#include "core/Settings.h"
#include "organiser/calendar/PlannerSource.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/stores/OrganiserStores.h"
#include "organiser/todo/TTodoList.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/SettingsFixtures.h"
#include "ui/calendar/BusyDayCalendar.h"
#include "ui/calendar/PlannerTableModel.h"
#include "ui/commands/MainMenus.h"
#include "ui/module/ModuleHost.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace ov;
using ov::test::FakeClock;
using ov::test::FakePlannerView;
using ov::test::ScriptedPrompter;

namespace {

// Reports whatever module the public current field holds (the calendar at first), so tests can put
// another module in front. Switching and focusing do nothing.
class TestHost : public ModuleHost
{
public:
    explicit TestHost(QMainWindow &window)
        : m_window(window)
        , m_menus(&window)
    { }
    Module currentModule() const override { return current; }
    void switchModule(Module) override { }
    void focusEditor() override { }
    QWidget *dialogParent() override { return &m_window; }
    MainMenus &mainMenus() override { return m_menus; }
    Module current = Module::Calendar;

private:
    QMainWindow &m_window;
    MainMenus m_menus;
};

// Builds an organiser time, e.g. at(2026, 3, 14, 14, 35) is 14 March 2026 at 14:35.
OrgDateTime at(int y, int m, int d, int h = 0, int mi = 0)
{
    return OrgEncode(QDate(y, m, d), QTime(h, mi));
}

// The calendar page with fake views and recording dialogs, on 14 March 2026
// at 10:00.
class CalendarModuleTest : public ov::test::DefaultSettingsTest
{
protected:
    void SetUp() override
    {
        DefaultSettingsTest::SetUp();
        ASSERT_TRUE(m_config.isValid());
        // Layout saves go to velinpad2.ini in this temporary folder, which the column layout test
        // reads directly.
        Settings().configFolder = m_config.path();
        m_stores.create();
    }
    void TearDown() override
    {
        // Resets in the reverse order of build(): the tester watches the module's model, the
        // module was built on the host, and the host refers to the window.
        m_tester.reset();
        m_module.reset();
        m_host.reset();
        m_window.reset();
        DefaultSettingsTest::TearDown();
    }
    void build()
    {
        m_window = std::make_unique<QMainWindow>();
        m_host = std::make_unique<TestHost>(*m_window);
        m_module = std::make_unique<CalendarModule>(*m_host, m_stores);
        // Set before buildPages, so each view page gets a fake view that fakeView() can cast back
        // to FakePlannerView.
        m_module->setViewFactory([](PlannerViewKind kind, QWidget *parent) { return new FakePlannerView(kind, parent); });
        // The new-appointment and edit hooks record their argument and return false; the yearly
        // hook only counts how often it was shown.
        m_module->setDialogs({
            [this](QWidget *, TPlanner &, const PlannerSelection &selection) {
                m_newSelections << selection;
                return false;
            },
            [this](QWidget *, TPlanner &, PlannerEntry *entry) {
                m_edited << entry;
                return false;
            },
            [this](QWidget *, TPlanner &) { ++m_yearlyShown; },
        });
        auto *central = new QWidget;
        m_left = new QWidget(central);
        m_right = new QWidget(central);
        auto *layout = new QHBoxLayout(central);
        layout->addWidget(m_left);
        layout->addWidget(m_right, 1);
        m_window->setCentralWidget(central);
        m_module->buildPages(m_left, m_right);
        m_module->wireCommands();
        // Attached before the store is loaded and the window is shown, so every later model change
        // is checked; Fatal aborts at the first inconsistency.
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_module->tableModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        m_module->applySettings();
        m_module->loadLayouts();
        // Hands over the calendar store as loaded, which fills the planner source the views read.
        m_module->storeLoaded(m_stores, StoreKind::Calendar, true);
        m_window->resize(1000, 700);
        m_window->show();
        m_module->windowShown();
        m_module->enter();
        // Let the queued overview refresh run before tests read the tree.
        QCoreApplication::processEvents();
    }
    template<typename W> W *find(const char *name) const
    {
        return m_window->findChild<W *>(QString::fromLatin1(name));
    }
    FakePlannerView *fakeView(PlannerViewKind kind) const
    {
        return static_cast<FakePlannerView *>(m_module->view(kind));
    }
    TPlanner &planner() { return *m_stores.planner(); }
    PlannerSource &source() { return *planner().Source(); }
    // Subject and Text are both set to the subject. Entries that share a series id belong to one
    // repeating series, as the delete test uses with R1.
    PlannerEntry *add(const QString &subject, OrgDateTime start, OrgDateTime end, const QString &series = {})
    {
        PlannerEntry *e = planner().AddItem();
        e->Item->Subject = subject;
        e->Text = subject;
        e->StartTime = start;
        e->EndTime = end;
        e->Item->RepeatID = series;
        return e;
    }
    QStringList subjects()
    {
        QStringList out;
        // Generated occurrences, such as those from to-dos and yearly events, are skipped, so the
        // list holds only entries the tests added.
        for (int i = 0; i < source().count(); ++i)
            if (!source().at(i)->Item || !source().at(i)->Item->Generated)
                out << EntrySubject(*source().at(i));
        return out;
    }

    FakeClock m_clock;
    QTemporaryDir m_config;
    OrganiserStores m_stores;
    std::unique_ptr<QMainWindow> m_window;
    std::unique_ptr<TestHost> m_host;
    std::unique_ptr<CalendarModule> m_module;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    QWidget *m_left = nullptr;
    QWidget *m_right = nullptr;
    QList<PlannerSelection> m_newSelections;
    QList<PlannerEntry *> m_edited;
    int m_yearlyShown = 0;
};

TEST_F(CalendarModuleTest, pagesCarryTheToolbarAndTheSearchFieldOnlyOnTheTable)
{
    build();
    auto *pages = find<QTabWidget>("PageControlPlanner");
    ASSERT_TRUE(pages);
    const char *names[] = { "tsPlannerDay", "tsPlannerWeek", "tsPlannerMonth", "tsPlannerYear", "tsPlannerTable" };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pages->widget(i)->objectName(), QLatin1String(names[i]));
        pages->setCurrentIndex(i);
        auto *toolbar = find<QWidget>("PanelPlannerToolbar");
        // A single toolbar widget is reparented into whichever page is current.
        EXPECT_EQ(toolbar->parentWidget(), pages->widget(i)) << names[i];
        EXPECT_TRUE(toolbar->isVisible()) << names[i];
        const bool table = i == 4;
        EXPECT_EQ(find<QLineEdit>("dfPlannerFind")->isVisible(), table) << names[i];
        for (const char *navigation : { "RzDateTimeEditPlanner", "pbPlannerToday", "pbPlannerPrevious", "pbPlannerNext" })
            EXPECT_EQ(find<QWidget>(navigation)->isVisible(), !table) << names[i] << " " << navigation;
        EXPECT_TRUE(find<QToolButton>("pbPlannerNew")->isVisible());
        EXPECT_TRUE(find<QToolButton>("pbPlannerYearly")->isVisible());
        // The table page has no planner view, so activeView() is null only there.
        EXPECT_EQ(m_module->activeView() == nullptr, table);
    }
    EXPECT_TRUE(m_module->showsTableView());
}

TEST_F(CalendarModuleTest, selectedTabIsRestoredAtTheFirstShowAndFollowedFromThen)
{
    struct Case
    {
        int stored;
        PlannerPage expected;
    };
    // Stored tab numbers map to pages in the order day 0, week 1, month 2, year 3, table 4.
    for (const Case &c : { Case { 1, PlannerPage::Week }, Case { 0, PlannerPage::Day }, Case { 4, PlannerPage::Table },
             Case { 3, PlannerPage::Year } }) {
        TearDown();
        SetUp();
        Settings().plannerSelectedTab = c.stored;
        build();
        EXPECT_EQ(m_module->page(), c.expected) << c.stored;
        // Restoring the tab does not write the setting back.
        EXPECT_EQ(Settings().plannerSelectedTab, c.stored);
    }
    m_module->setPage(PlannerPage::Month);
    EXPECT_EQ(Settings().plannerSelectedTab, 2);
    m_module->cyclePage(1);
    // From month (2), one step forward gives year (3); the following two steps give 5, which wraps
    // to day (0).
    EXPECT_EQ(Settings().plannerSelectedTab, 3);
    m_module->cyclePage(2); // wraps round to the day view
    EXPECT_EQ(m_module->page(), PlannerPage::Day);
    // One step back from day (0) wraps to the table (4).
    m_module->cyclePage(-1);
    EXPECT_EQ(m_module->page(), PlannerPage::Table);
}

TEST_F(CalendarModuleTest, settingsReadAfterTheIniFilesReachTheViewsAndTheSideCalendar)
{
    build();
    // The INI files are read after the page was built; applySettings follows.
    Settings().plannerTimeScale = 15;
    // A week start of 7 maps to Sunday and 1 to Monday, both for the views and for the side
    // calendar.
    Settings().tweaks.calendarWeekStartDay = 7;
    Settings().tweaks.autoSizeMonthYearCalendar = false;
    m_module->applySettings();
    for (PlannerViewKind kind : { PlannerViewKind::Day, PlannerViewKind::Week, PlannerViewKind::Month, PlannerViewKind::Year }) {
        EXPECT_EQ(fakeView(kind)->timeScale, 15);
        EXPECT_EQ(fakeView(kind)->weekStart, Qt::Sunday);
        EXPECT_FALSE(fakeView(kind)->autoSize);
    }
    EXPECT_EQ(m_module->sideCalendar()->firstDayOfWeek(), Qt::Sunday);

    Settings().plannerTimeScale = 20; // not a slot length: 30
    Settings().tweaks.calendarWeekStartDay = 1;
    m_module->applySettings();
    EXPECT_EQ(fakeView(PlannerViewKind::Week)->timeScale, 30);
    EXPECT_EQ(fakeView(PlannerViewKind::Day)->weekStart, Qt::Monday);
    EXPECT_EQ(m_module->sideCalendar()->firstDayOfWeek(), Qt::Monday);
}

TEST_F(CalendarModuleTest, goToDateSyncsTheActiveViewKeepingTheHourAndFillsSixtyDaysAround)
{
    build();
    EXPECT_EQ(m_module->sideDate(), QDate(2026, 3, 14)) << "the first show goes to today";
    FakePlannerView *week = fakeView(PlannerViewKind::Week);
    EXPECT_EQ(week->date(), QDate(2026, 3, 14));
    EXPECT_EQ(week->source(), &source());

    week->time = at(2026, 3, 14, 14, 35);
    m_module->GoToPlannerDate(QDate(2026, 7, 2), true);
    EXPECT_EQ(week->date(), QDate(2026, 7, 2));
    // The hour of the view's selected time is kept on the new date and its minutes are dropped:
    // 14:35 becomes 14:00.
    EXPECT_EQ(week->time, at(2026, 7, 2, 14, 0));
    EXPECT_EQ(find<QDateEdit>("RzDateTimeEditPlanner")->date(), QDate(2026, 7, 2));
    EXPECT_EQ(m_module->sideDate(), QDate(2026, 7, 2));
    // 2 July 2026 falls in ISO week 27.
    EXPECT_TRUE(find<QLabel>("NxPanelPlannerWeek")->text().contains(QLatin1String("(Week 27)")))
        << find<QLabel>("NxPanelPlannerWeek")->text().toStdString();
    // Printing heads the page with the caption of the page in front.
    EXPECT_EQ(m_module->pageCaption(), find<QLabel>("NxPanelPlannerWeek")->text());
    m_module->setPage(PlannerPage::Month);
    EXPECT_EQ(m_module->pageCaption(), QStringLiteral("July 2026"));
    m_module->setPage(PlannerPage::Table);
    EXPECT_EQ(m_module->pageCaption(), GetText(2406));
    m_module->setPage(PlannerPage::Week);
    bool covered = false;
    // Some requested range must span 3 May to 31 August, which is 60 days either side of 2 July.
    for (const PlannerDateRange &r : source().requestedRanges())
        covered |= r.first <= QDate(2026, 5, 3) && r.last >= QDate(2026, 8, 31);
    EXPECT_TRUE(covered);

    // Without a selected time the hour of the clock is kept.
    week->time = 0;
    m_module->GoToPlannerDate(QDate(2026, 7, 9), true);
    // A selected time of 0 counts as none, so the fake clock's hour, 10:00, is used.
    EXPECT_EQ(week->time, at(2026, 7, 9, 10, 0));

    // Without syncing only the side calendar and the date edit move.
    m_module->GoToPlannerDate(QDate(2026, 8, 1), false);
    // Without syncing, the week view keeps the date of the previous call.
    EXPECT_EQ(week->date(), QDate(2026, 7, 9));
    EXPECT_EQ(m_module->sideDate(), QDate(2026, 8, 1));

    // The user picks a day in the date edit: views follow.
    find<QDateEdit>("RzDateTimeEditPlanner")->setDate(QDate(2026, 9, 5));
    EXPECT_EQ(week->date(), QDate(2026, 9, 5));
    EXPECT_EQ(m_module->sideDate(), QDate(2026, 9, 5));
}

TEST_F(CalendarModuleTest, previousNextAndTodayMoveByTheActiveView)
{
    build();
    struct Case
    {
        PlannerPage page;
        QDate next;
        QDate previous;
    };
    // From 31 January 2026: a day step gives 1 February and 30 January; a week step ±7 days; a
    // month step clamps to 28 February or gives 31 December; a year step gives the same day in
    // 2027 or 2025.
    const Case cases[] = {
        { PlannerPage::Day, QDate(2026, 2, 1), QDate(2026, 1, 30) },
        { PlannerPage::Week, QDate(2026, 2, 7), QDate(2026, 1, 24) },
        { PlannerPage::Month, QDate(2026, 2, 28), QDate(2025, 12, 31) },
        { PlannerPage::Year, QDate(2027, 1, 31), QDate(2025, 1, 31) },
    };
    for (const Case &c : cases) {
        m_module->setPage(c.page);
        m_module->GoToPlannerDate(QDate(2026, 1, 31), true);
        find<QToolButton>("pbPlannerNext")->click();
        EXPECT_EQ(m_module->sideDate(), c.next) << int(c.page);
        EXPECT_EQ(m_module->activeView()->date(), c.next) << int(c.page);
        m_module->GoToPlannerDate(QDate(2026, 1, 31), true);
        // Previous is triggered from the menu and next from the toolbar button, so both routes are
        // covered.
        m_host->mainMenus().action(u"mnuPlannerPrevious")->trigger();
        EXPECT_EQ(m_module->sideDate(), c.previous) << int(c.page);
        find<QToolButton>("pbPlannerToday")->click();
        EXPECT_EQ(m_module->sideDate(), QDate(2026, 3, 14));
        EXPECT_EQ(m_module->activeView()->date(), QDate(2026, 3, 14));
    }
}

TEST_F(CalendarModuleTest, aDayChosenInAViewMovesTheSideCalendarWithoutResyncingTheViews)
{
    build();
    FakePlannerView *week = fakeView(PlannerViewKind::Week);
    const int setsBefore = week->dateSets;
    emit week->dayChosen(QDate(2026, 3, 12));
    EXPECT_EQ(m_module->sideDate(), QDate(2026, 3, 12));
    // dateSets stays unchanged, so the chosen day did not go back into the views.
    EXPECT_EQ(week->dateSets, setsBefore);
    EXPECT_EQ(week->date(), QDate(2026, 3, 14));
}

TEST_F(CalendarModuleTest, deleteAsksThenChoosesPerSeries)
{
    struct Case
    {
        const char *name;
        MessageResult question;
        int choice; // 1 whole series, 2 only this one, -1 cancelled
        QStringList left;
    };
    // Only a Yes answer leads to deleting. Choice 1 removes all of R1 plus B, choice 2 removes
    // only A1 plus B, and cancelling after B was removed keeps the series. C is never selected.
    const Case cases[] = {
        { "no", MessageResult::No, 0, { "A1", "A2", "A3", "B", "C" } },
        { "whole series", MessageResult::Yes, 1, { "C" } },
        { "only this one", MessageResult::Yes, 2, { "A2", "A3", "C" } },
        // B (last selected) goes first; cancelling at A1 stops there.
        { "cancelled", MessageResult::Yes, -1, { "A1", "A2", "A3", "C" } },
    };
    for (const Case &c : cases) {
        TearDown();
        SetUp();
        build();
        // A2 and A3 lie outside the shown week: the whole series still goes.
        PlannerEntry *a1 = add(QStringLiteral("A1"), at(2026, 3, 14, 9), at(2026, 3, 14, 10), QStringLiteral("R1"));
        add(QStringLiteral("A2"), at(2026, 5, 14, 9), at(2026, 5, 14, 10), QStringLiteral("R1"));
        add(QStringLiteral("A3"), at(2026, 7, 14, 9), at(2026, 7, 14, 10), QStringLiteral("R1"));
        PlannerEntry *b = add(QStringLiteral("B"), at(2026, 3, 13, 9), at(2026, 3, 13, 10));
        add(QStringLiteral("C"), at(2026, 3, 15, 9), at(2026, 3, 15, 10));
        planner().AddGeneratedOccurrence(QStringLiteral("gen"), kTodoOccurrenceColor, QDate(2026, 3, 14),
            QDate(2026, 3, 14));
        // The generated occurrence was added last, so it is the final entry of the source.
        PlannerEntry *generated = source().at(source().count() - 1);

        ScriptedPrompter prompter;
        prompter.queueAnswer(c.question);
        // A choice is queued only when the series question is expected, so the "no" case has an
        // empty choice queue.
        if (c.choice != 0)
            prompter.queueChoice(c.choice);
        FakePlannerView *week = fakeView(PlannerViewKind::Week);
        week->selection = { a1, generated, b };
        emit week->deleteRequested();
        week->selection.clear();

        EXPECT_EQ(subjects(), c.left) << c.name;
        EXPECT_EQ(prompter.texts().value(0), QStringLiteral("Delete the selected entries?")) << c.name;
        if (c.choice != 0) {
            // Only one series question is asked: B has no series id and the generated occurrence
            // is skipped.
            ASSERT_EQ(prompter.taskCalls().size(), 1) << c.name;
            const auto &call = prompter.taskCalls()[0];
            EXPECT_EQ(call.header, QStringLiteral("Delete a repeating appointment"));
            EXPECT_EQ(call.text, QStringLiteral("\"A1\""));
            EXPECT_EQ(call.options, (QStringList { "Delete the whole series", "Delete only this appointment" }));
            // Index 0 preselects deleting the whole series.
            EXPECT_EQ(call.selectedIndex, 0);
        }
        bool generatedKept = false;
        for (int i = 0; i < source().count(); ++i)
            generatedKept |= source().at(i)->Item && source().at(i)->Item->Generated;
        EXPECT_TRUE(generatedKept) << c.name << ": generated occurrences are never deleted";
    }
}

TEST_F(CalendarModuleTest, tableListsAppointmentsSearchesAndDeletesFromTheSelection)
{
    add(QStringLiteral("Dentist"), at(2026, 3, 20, 9), at(2026, 3, 20, 10));
    add(QStringLiteral("Yoga"), at(2026, 3, 16, 18), at(2026, 3, 16, 19), QStringLiteral("R9"));
    add(QStringLiteral("Yoga"), at(2026, 3, 23, 18), at(2026, 3, 23, 19), QStringLiteral("R9"));
    build();
    m_module->setPage(PlannerPage::Table);
    PlannerTableModel *model = m_module->tableModel();
    // Three rows, sorted by start date, come from the three added entries.
    ASSERT_EQ(model->rowCount(), 3) << "generated occurrences are not listed";
    EXPECT_EQ(model->index(0, PlannerTableModel::colPlannerSubject).data().toString(), QStringLiteral("Yoga"));
    EXPECT_EQ(model->index(0, PlannerTableModel::colPlannerImage).data(PlannerTableModel::IconNumberRole).toInt(), 103);
    // Sorted by start date: Yoga 16th, Dentist 20th, Yoga 23rd.
    EXPECT_EQ(model->index(1, PlannerTableModel::colPlannerImage).data(PlannerTableModel::IconNumberRole).toInt(), 98);
    EXPECT_EQ(model->index(1, PlannerTableModel::colPlannerStartTime).data().toString(), QStringLiteral("09:00"));
    EXPECT_EQ(model->index(2, PlannerTableModel::colPlannerStartDate).data().toString(),
        QLocale().toString(QDate(2026, 3, 23), QLocale::ShortFormat));

    // Sorting by subject in descending order puts both Yoga rows before Dentist.
    m_module->table()->sortByColumn(PlannerTableModel::colPlannerSubject, Qt::DescendingOrder);
    EXPECT_EQ(model->index(0, PlannerTableModel::colPlannerSubject).data().toString(), QStringLiteral("Yoga"));
    EXPECT_EQ(model->index(2, PlannerTableModel::colPlannerSubject).data().toString(), QStringLiteral("Dentist"));

    auto *find = this->find<QLineEdit>("dfPlannerFind");
    // The search ignores case, so "DENT" keeps only Dentist. The field is highlighted, and the
    // first remaining row is selected, which enables Edit.
    find->setText(QStringLiteral("DENT"));
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_TRUE(find->styleSheet().contains(QLatin1String("yellow")));
    ASSERT_EQ(m_module->selectedEntries().size(), 1) << "the first row is selected";
    EXPECT_TRUE(m_host->mainMenus().action(u"mnuPlannerEdit")->isEnabled());

    ScriptedPrompter prompter;
    prompter.queueAnswer(MessageResult::Yes);
    // With Yes queued, the Delete key removes the selected Dentist entry. The filter still
    // applies, so no rows remain and Edit is disabled.
    QTest::keyClick(m_module->table(), Qt::Key_Delete);
    EXPECT_EQ(subjects(), (QStringList { "Yoga", "Yoga" }));
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(m_host->mainMenus().action(u"mnuPlannerEdit")->isEnabled());

    find->clear();
    EXPECT_TRUE(find->styleSheet().isEmpty());
    // Clearing the search removes the highlight and shows the two Yoga rows again.
    EXPECT_EQ(model->rowCount(), 2);
}

TEST_F(CalendarModuleTest, tableColumnLayoutIsSavedAndReadBack)
{
    build();
    QTableView *table = m_module->table();
    table->horizontalHeader()->resizeSection(PlannerTableModel::colPlannerSubject, 333);
    table->horizontalHeader()->setSectionHidden(PlannerTableModel::colPlannerEndTime, true);
    m_module->saveLayouts();
    QFile file(m_config.filePath(QStringLiteral("velinpad2.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QLatin1String("[PlannerColumns]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("colPlannerSubject="))) << text.toStdString();
    file.close();

    // Rebuilds the page but keeps the configuration folder, so loadLayouts in build() reads the
    // saved section width and hidden column back.
    m_tester.reset();
    m_module.reset();
    m_host.reset();
    m_window.reset();
    build();
    EXPECT_EQ(m_module->table()->horizontalHeader()->sectionSize(PlannerTableModel::colPlannerSubject), 333);
    EXPECT_TRUE(m_module->table()->horizontalHeader()->isSectionHidden(PlannerTableModel::colPlannerEndTime));
}

TEST_F(CalendarModuleTest, overviewShowsTheGroupsAndDoubleClickEditsTheAppointment)
{
    PlannerEntry *dentist = add(QStringLiteral("Dentist"), at(2026, 3, 14, 15, 30), at(2026, 3, 14, 16));
    TTodoListItem *todo = m_stores.todos()->AddItem();
    todo->Subject = QStringLiteral("Pay rent");
    todo->DueDate = at(2026, 3, 15);
    build();
    QTreeWidget *tree = find<QTreeWidget>("amtPlanner");
    // Two groups: Today holds the dentist entry and Tomorrow holds the to-do due on 15 March,
    // whose row is red.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem *today = tree->topLevelItem(0);
    EXPECT_EQ(today->text(0), QStringLiteral("Today (1)"));
    EXPECT_TRUE(today->font(0).bold());
    EXPECT_TRUE(today->isExpanded());
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Tomorrow (1)"));
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->foreground(0).color(), QColor(255, 0, 0));
    ASSERT_EQ(today->childCount(), 1);
    QTreeWidgetItem *row = today->child(0);
    EXPECT_EQ(row->text(0), QStringLiteral("15:30 Dentist"));

    // The window must be exposed so the row's rectangle is valid and lies inside the viewport
    // before clicking.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    const QRect rect = tree->visualItemRect(row);
    ASSERT_TRUE(tree->viewport()->rect().contains(rect.center()));
    // A real double-click: press, release, press, double-click, release.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, rect.center());
    // The double-click goes to the edit hook with the appointment behind the row.
    EXPECT_EQ(m_edited, QList<PlannerEntry *> { dentist });

    // A view deletes the appointment on its own: the overview follows.
    source().remove(source().indexOf(dentist));
    // The overview refresh is queued, so events must run before the tree is read. An empty group
    // shows no count.
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Today"));
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);

    // The due to-do is also an occurrence in the calendar.
    bool occurrence = false;
    // The due to-do also appears in the planner source as an entry whose text starts with "To-do:
    // ".
    for (int i = 0; i < source().count(); ++i)
        occurrence |= source().at(i)->Text == QLatin1String("To-do: Pay rent");
    EXPECT_TRUE(occurrence);
}

TEST_F(CalendarModuleTest, commandsOnlyWhileTheCalendarIsInFrontAndEditDeleteWithASelection)
{
    PlannerEntry *entry = add(QStringLiteral("Dentist"), at(2026, 3, 14, 15, 30), at(2026, 3, 14, 16));
    build();
    MainMenus &menus = m_host->mainMenus();
    EXPECT_TRUE(menus.action(u"mnuPlannerNew")->isEnabled());
    EXPECT_TRUE(menus.action(u"mnuPlannerYearly")->isEnabled());
    EXPECT_TRUE(menus.action(u"mnuPlannerToday")->isEnabled());
    EXPECT_FALSE(menus.action(u"mnuPlannerEdit")->isEnabled());
    EXPECT_FALSE(menus.action(u"mnuPlannerDelete")->isEnabled());

    FakePlannerView *week = fakeView(PlannerViewKind::Week);
    week->selection = { entry };
    emit week->selectionChanged();
    // The view's selectionChanged signal alone is not relied on here; updateCommands refreshes the
    // menu states.
    m_module->updateCommands();
    EXPECT_TRUE(menus.action(u"mnuPlannerEdit")->isEnabled());
    EXPECT_TRUE(find<QToolButton>("pbPlannerEdit")->isEnabled());
    menus.action(u"mnuPlannerEdit")->trigger();
    EXPECT_EQ(m_edited, QList<PlannerEntry *> { entry });

    week->range = { at(2026, 3, 16, 9), at(2026, 3, 16, 10) };
    // New takes the start of the view's selected range, 16 March at 09:00.
    menus.action(u"mnuPlannerNew")->trigger();
    ASSERT_EQ(m_newSelections.size(), 1);
    EXPECT_EQ(m_newSelections[0].start, at(2026, 3, 16, 9));
    // Calling newItem directly opens the new-appointment hook again and returns true, even though
    // the hook returned false.
    EXPECT_TRUE(m_module->newItem());
    EXPECT_EQ(m_newSelections.size(), 2);

    menus.action(u"mnuPlannerViewMonth")->trigger();
    EXPECT_EQ(m_module->page(), PlannerPage::Month);
    EXPECT_TRUE(menus.action(u"mnuPlannerViewMonth")->isChecked());

    m_host->current = Module::Todo;
    m_module->updateCommands();
    // With the to-do module in front, every listed planner command is disabled.
    for (const char16_t *name : { u"mnuPlannerNew", u"mnuPlannerEdit", u"mnuPlannerDelete", u"mnuPlannerToday",
             u"mnuPlannerNext", u"mnuPlannerViewDay", u"mnuPlannerYearly" })
        EXPECT_FALSE(menus.action(QStringView(name))->isEnabled()) << QStringView(name).toString().toStdString();
}

TEST_F(CalendarModuleTest, occurrencesAreRenewedOnEnterAndAfterTheYearlyDialogAndADrag)
{
    build();
    const auto occurrences = [this](const QString &text) {
        int n = 0;
        for (int i = 0; i < source().count(); ++i)
            n += source().at(i)->Text == text && source().at(i)->Item && source().at(i)->Item->Generated;
        return n;
    };
    TPlannerItemYearly *event = planner().AddYearly();
    event->Subject = QStringLiteral("Wedding day");
    event->Date = at(2010, 3, 20);
    EXPECT_EQ(occurrences(QStringLiteral("Wedding day")), 0);
    m_module->enter();
    // A yearly event added to the planner gets no occurrence until enter() renews the occurrences;
    // its 2010 date yields one in the current range.
    EXPECT_EQ(occurrences(QStringLiteral("Wedding day")), 1);

    event->Subject = QStringLiteral("Silver wedding");
    find<QToolButton>("pbPlannerYearly")->click();
    EXPECT_EQ(m_yearlyShown, 1);
    // Closing the yearly dialog renews the occurrences, so the old subject's occurrence is
    // replaced by the new one.
    EXPECT_EQ(occurrences(QStringLiteral("Wedding day")), 0);
    EXPECT_EQ(occurrences(QStringLiteral("Silver wedding")), 1);

    event->Subject = QStringLiteral("Ruby wedding");
    emit fakeView(PlannerViewKind::Week)->dragEnded();
    // The end of a drag in a view renews the occurrences too.
    EXPECT_EQ(occurrences(QStringLiteral("Ruby wedding")), 1);
    EXPECT_EQ(occurrences(QStringLiteral("Silver wedding")), 0);
}

TEST_F(CalendarModuleTest, aMovedEntryRemindsAgainAndAnEditedTextBecomesTheSubject)
{
    PlannerEntry *entry = add(QStringLiteral("Dentist"), at(2026, 3, 14, 15, 30), at(2026, 3, 14, 16));
    entry->Item->Memo = QStringLiteral("Bring card");
    entry->Item->RemindAtEventStartDone = true;
    entry->Item->RemindMinutesBeforeDone = true;
    build();
    FakePlannerView *week = fakeView(PlannerViewKind::Week);
    entry->StartTime = at(2026, 3, 14, 17);
    entry->EndTime = at(2026, 3, 14, 18);
    emit week->entryMoved(entry);
    // A moved entry clears both reminder-done flags so its reminders can fire again at the new
    // time; the overview shows the new start, 17:00.
    EXPECT_FALSE(entry->Item->RemindAtEventStartDone);
    EXPECT_FALSE(entry->Item->RemindMinutesBeforeDone);
    EXPECT_EQ(find<QTreeWidget>("amtPlanner")->topLevelItem(0)->child(0)->text(0), QStringLiteral("17:00 Dentist"));

    entry->Text = QStringLiteral("Orthodontist");
    emit week->entryTextEdited(entry);
    EXPECT_EQ(entry->Item->Subject, QStringLiteral("Orthodontist"));
    // The edited text becomes the subject, and Text is rebuilt as the subject, a CRLF, then the
    // memo.
    EXPECT_EQ(entry->Text, QStringLiteral("Orthodontist\r\nBring card"));
}

} // namespace
