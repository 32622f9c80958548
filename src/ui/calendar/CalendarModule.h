#pragma once

#include "organiser/calendar/CalendarRules.h"
#include "organiser/calendar/PlannerSelection.h"
#include "ui/calendar/views/PlannerView.h"
#include "ui/module/MainModule.h"

#include <QDate>
#include <array>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTableView;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ov {

class BusyDayCalendar;
class ModuleHost;
class OrganiserStores;
class PlannerTableModel;
class TPlanner;
struct PlannerEntry;

// The Calendar module: the page control `PageControlPlanner` with the day,
// week, month and year views and the table of appointments, one toolbar that
// moves onto the page in front, and on the left the month calendar
// `RzCalendarLeft` with the busy days and the overview `amtPlanner` of
// today's, running and tomorrow's entries. The views draw the calendar
// store's item list; the page fills it on request with the generated
// occurrences of yearly events, due to-dos and birthdays.
class CalendarModule : public MainModule
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarModule)

public:
    CalendarModule(ModuleHost &host, OrganiserStores &stores, QObject *parent = nullptr);
    ~CalendarModule() override;

    Module module() const override { return Module::Calendar; }
    void buildPages(QWidget *leftPage, QWidget *rightPage) override;
    void wireCommands() override;
    void updateCommands() override;
    void enter() override;
    void applyTexts() override;
    void applySettings() override;
    void loadLayouts() override;
    void storeLoaded(OrganiserStores &stores, StoreKind store, bool loaded) override;
    void windowShown() override;
    void saveLayouts() override;
    bool newItem() override;
    bool cyclePage(int step) override;
    // The tab keys step through the calendar's pages.
    bool cyclesPages() const override { return true; }

    // Whether the table page is in front; switching to the calendar from the
    // table leaves old appointments alone.
    bool showsTableView() const { return page() == PlannerPage::Table; }

    // --- the page -------------------------------------------------------------
    PlannerPage page() const;
    void setPage(PlannerPage page);
    // The view in front; nullptr on the table page.
    PlannerView *activeView() const;
    PlannerView *view(PlannerViewKind kind) const { return m_views[size_t(kind)]; }
    QDate sideDate() const;
    // The caption of the page in front (the day, the week, "December 2026",
    // the year); the module's name on the table page.
    QString pageCaption() const;

    void GoToPlannerDate(QDate date, bool syncViews);
    void SyncPlannerViews();
    void RequestPlannerRange();
    void UpdatePlannerCaptions();
    void RefreshPlannerOverview();
    void FillPlannerTable();
    // Today, previous (-1) and next (+1).
    void goToday();
    void step(int direction);

    // --- commands -------------------------------------------------------------
    void newAppointment();
    void editAppointment(PlannerEntry *entry = nullptr);
    // Deletes the selected appointments after asking (series: whole or one).
    void DeleteSelected();
    void showYearlyEvents();
    // The appointments selected on the page in front.
    QList<PlannerEntry *> selectedEntries() const;

    // --- parts for the tests ----------------------------------------------------
    using ViewFactory = std::function<PlannerView *(PlannerViewKind kind, QWidget *parent)>;
    // Makes the views of buildPages; the real views unless replaced first.
    void setViewFactory(ViewFactory factory) { m_makeView = std::move(factory); }
    // The appointment dialogs; replaced in tests.
    struct Dialogs
    {
        std::function<bool(QWidget *, TPlanner &, const PlannerSelection &)> newAppointment;
        std::function<bool(QWidget *, TPlanner &, PlannerEntry *)> editAppointment;
        std::function<void(QWidget *, TPlanner &)> yearlyEvents;
    };
    void setDialogs(Dialogs dialogs) { m_dialogs = std::move(dialogs); }
    PlannerTableModel *tableModel() const { return m_model; }
    QTableView *table() const { return m_table; }
    QTreeWidget *overview() const { return m_overview; }
    BusyDayCalendar *sideCalendar() const { return m_side; }
    QMenu *contextMenu() const { return m_contextMenu; }

private:
    TPlanner *planner() const;
    OverviewWords overviewWords() const;
    void installRangeRequester();
    void pageChanged(int index);
    void moveToolbar(int index);
    void connectView(PlannerView *view);
    void onSideDateChosen();
    void onDateEdited(QDate date);
    void onDayChosen(QDate day);
    void onEntryMoved(PlannerEntry *entry);
    void onEntryTextEdited(PlannerEntry *entry);
    void onSearchChanged();
    void onOverviewActivated(QTreeWidgetItem *item);
    void refreshBusyDays();
    void scheduleOverviewRefresh();
    void afterChange();
    void updateButtons();
    void showContextMenu(QWidget *from, const QPoint &pos);
    bool isActive() const;
    Qt::DayOfWeek weekStart() const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    ModuleHost &m_host;
    OrganiserStores &m_stores;
    ViewFactory m_makeView;
    Dialogs m_dialogs;
    bool m_requesterInstalled = false;
    bool m_suppressDateChange = false; // the program itself moves the dates
    bool m_pageRestored = false; // "SelectedTab" is followed from then on
    bool m_wentToToday = false;
    bool m_menusWired = false;
    bool m_overviewRefreshPending = false;

    QWidget *m_left = nullptr;
    QWidget *m_right = nullptr;
    QLabel *m_overviewHeading = nullptr;
    BusyDayCalendar *m_side = nullptr;
    QTreeWidget *m_overview = nullptr;
    QTabWidget *m_pages = nullptr;
    std::array<QWidget *, kPlannerPageCount> m_pageWidgets {};
    std::array<QLabel *, 4> m_captions {};
    std::array<PlannerView *, 4> m_views {};
    QWidget *m_toolbar = nullptr;
    QToolButton *m_pbNew = nullptr;
    QToolButton *m_pbEdit = nullptr;
    QToolButton *m_pbDelete = nullptr;
    QDateEdit *m_dateEdit = nullptr;
    BusyDayCalendar *m_dateEditCalendar = nullptr;
    QToolButton *m_pbToday = nullptr;
    QToolButton *m_pbPrevious = nullptr;
    QToolButton *m_pbNext = nullptr;
    QToolButton *m_pbYearly = nullptr;
    QLineEdit *m_find = nullptr;
    QTableView *m_table = nullptr;
    PlannerTableModel *m_model = nullptr;
    QMenu *m_contextMenu = nullptr;
};

} // namespace ov
