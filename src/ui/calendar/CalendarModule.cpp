/*
 * Runs the calendar module: a month calendar and an overview tree on the left page, and on the
 * right a tab control with four planner views (day, week, month, year) and a table page, plus one
 * toolbar that moves onto whichever page is current. The selected date of the side calendar is the
 * module's current date. The date edit mirrors it under a Suppress guard, and RequestPlannerRange
 * asks the planner source for a window of days around it, which the range requester fills with
 * generated occurrences. Edits from dialogs, views and menus end in afterChange, which rebuilds
 * the overview, range, table and command states. buildPages creates every widget, so members that
 * touch them either return early or must wait until it has run.
 */
#include "ui/calendar/CalendarModule.h"
#include "core/ColorValue.h"
#include "core/Layout.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "organiser/calendar/PlannerSource.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/stores/OrganiserStores.h"
#include "ui/calendar/BusyDayCalendar.h"
#include "ui/calendar/PlannerTableModel.h"
#include "ui/calendar/dialogs/AppointmentDialogs.h"
#include "ui/calendar/dialogs/CalendarExchange.h"
#include "ui/commands/MainMenus.h"
#include "ui/module/ModuleHost.h"
#include "ui/widgets/ToolButtons.h"
#include "utilities/translation/Translation.h"


#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <set>

namespace ov {

namespace {

// Object names of the tab pages in page order, so index i is the page PlannerPage(i).
constexpr const char *kPageNames[kPlannerPageCount]
    = { "tsPlannerDay", "tsPlannerWeek", "tsPlannerMonth", "tsPlannerYear", "tsPlannerTable" };
// Text ids for the tab titles, turned into strings by GetText in applyTexts.
constexpr int kPageTexts[kPlannerPageCount] = { 2950, 2474, 2951, 2952, 2953 };
// Only the four view pages have a caption label and a view; the table page, index 4, has neither.
constexpr const char *kCaptionNames[4]
    = { "NxPanelPlannerDay", "NxPanelPlannerWeek", "NxPanelPlannerMonth", "NxPanelPlannerYear" };
constexpr const char *kViewNames[4] = { "SPDayPlanner1", "SPWeekPlanner1", "SPMonthPlanner1", "SPYearPlanner1" };
// The menu commands that choose a page, in page order.
constexpr const char16_t *kPageCommands[kPlannerPageCount] = { u"mnuPlannerViewDay", u"mnuPlannerViewWeek",
    u"mnuPlannerViewMonth", u"mnuPlannerViewYear", u"mnuPlannerViewTable" };
// Overview items keep their entry pointer as a quintptr under this role; onOverviewActivated looks
// it up again before using it.
constexpr int kEntryRole = Qt::UserRole;

// Keeps the program's own date changes from looking like the user's.
class Suppress
{
public:
    // Keeps the flag's old value, so when a nested guard ends it puts back true instead of
    // clearing the flag while an outer guard is still active.
    explicit Suppress(bool &flag)
        : m_flag(flag)
        , m_old(flag)
    {
        m_flag = true;
    }
    ~Suppress() { m_flag = m_old; }
    Q_DISABLE_COPY_MOVE(Suppress)

private:
    bool &m_flag;
    bool m_old;
};

// Gives LoadGridColumns and SaveGridColumns access to the table's horizontal header: width,
// visibility, visual order and the sorted column. Sort kind is reported as 0, and setting it does
// nothing.
class TableLayout : public GridColumnLayout
{
public:
    explicit TableLayout(QTableView &table)
        : m_table(table)
    { }
    int columnCount() const override { return PlannerTableModel::ColumnCount; }
    int columnWidth(int column) const override
    {
        const QHeaderView *h = m_table.horizontalHeader();
        // A hidden section reports 100 rather than its own size.
        return h->isSectionHidden(column) ? 100 : h->sectionSize(column);
    }
    void setColumnWidth(int column, int width) override
    {
        // Widths of zero or less are ignored, and the section keeps its current size.
        if (width > 0)
            m_table.horizontalHeader()->resizeSection(column, width);
    }
    QString columnName(int column) const override { return PlannerTableModel::columnName(column); }
    bool columnVisible(int column) const override { return !m_table.horizontalHeader()->isSectionHidden(column); }
    int columnPosition(int column) const override { return m_table.horizontalHeader()->visualIndex(column); }
    int columnSortKind(int) const override { return 0; }
    bool columnSorted(int column) const override
    {
        return m_table.horizontalHeader()->sortIndicatorSection() == column;
    }
    void setColumnVisible(int column, bool visible) override
    {
        m_table.horizontalHeader()->setSectionHidden(column, !visible);
    }
    void setColumnPosition(int column, int position) override
    {
        QHeaderView *h = m_table.horizontalHeader();
        // moveSection works on visual indices at both ends, so the logical column is first mapped
        // to where it now stands.
        h->moveSection(h->visualIndex(column), position);
    }
    void setColumnSortKind(int, int) override { }
    void setColumnSorted(int column, bool sorted) override
    {
        // Only an ascending sort is restored; false leaves the current sort as it is.
        if (sorted)
            m_table.sortByColumn(column, Qt::AscendingOrder);
    }

private:
    QTableView &m_table;
};

QString layoutFile()
{
    // The table's column layout is kept in this file under the "Planner" section, in both
    // loadLayouts and saveLayouts.
    return QDir(Settings().configFolder).filePath(QStringLiteral("velinpad2.ini"));
}


QDate today()
{
    return OrgToDate(OrgToday());
}

} // namespace

// The view factory and the three dialog functions are stored as members, and buildPages and the
// commands call them only through m_makeView and m_dialogs.
CalendarModule::CalendarModule(ModuleHost &host, OrganiserStores &stores, QObject *parent)
    : MainModule(parent)
    , m_host(host)
    , m_stores(stores)
    , m_makeView([](PlannerViewKind kind, QWidget *p) { return MakePlannerView(kind, p); })
    , m_dialogs { &NewAppointment, &EditAppointment, &ShowYearlyEvents }
{ }

// The null check covers a module whose pages were never built.
CalendarModule::~CalendarModule()
{
    // The views must not call back into the page while it goes.
    for (PlannerView *v : m_views)
        if (v)
            disconnect(v, nullptr, this, nullptr);
}

TPlanner *CalendarModule::planner() const
{
    return m_stores.planner();
}

// --- building ------------------------------------------------------------------

void CalendarModule::buildPages(QWidget *leftPage, QWidget *rightPage)
{
    m_left = leftPage;
    m_right = rightPage;

    // Left: the month calendar above the overview.
    auto *leftLayout = qobject_cast<QVBoxLayout *>(leftPage->layout());
    // An existing vertical layout on the page is reused; otherwise a new one is made with 4 pixel
    // margins.
    if (!leftLayout) {
        leftLayout = new QVBoxLayout(leftPage);
        leftLayout->setContentsMargins(4, 4, 4, 4);
    }
    // The month calendar scrolls rather than making the window's smallest
    // size larger than the frame allows.
    auto *sideScroll = new QScrollArea(leftPage);
    sideScroll->setObjectName(QStringLiteral("RzCalendarLeftScroll"));
    sideScroll->setWidgetResizable(true);
    sideScroll->setFrameShape(QFrame::NoFrame);
    // The side calendar's selected date is the date all views, captions and range requests read.
    m_side = new BusyDayCalendar(sideScroll);
    m_side->setObjectName(QStringLiteral("RzCalendarLeft"));
    m_side->setSelectedDate(today());
    sideScroll->setWidget(m_side);
    leftLayout->addWidget(sideScroll);
    m_overviewHeading = new QLabel(leftPage);
    m_overviewHeading->setObjectName(QStringLiteral("lblPlannerOverview"));
    leftLayout->addWidget(m_overviewHeading);
    m_overview = new QTreeWidget(leftPage);
    m_overview->setObjectName(QStringLiteral("amtPlanner"));
    m_overview->setHeaderHidden(true);
    m_overview->setColumnCount(1);
    m_overview->setRootIsDecorated(true);
    leftLayout->addWidget(m_overview, 1);

    // Right: the toolbar (moved onto the page in front) and the page control.
    auto *rightLayout = qobject_cast<QVBoxLayout *>(rightPage->layout());
    // Same rule as on the left page, but a new layout here has no margins.
    if (!rightLayout) {
        rightLayout = new QVBoxLayout(rightPage);
        rightLayout->setContentsMargins(0, 0, 0, 0);
    }
    m_pages = new QTabWidget(rightPage);
    m_pages->setObjectName(QStringLiteral("PageControlPlanner"));
    rightLayout->addWidget(m_pages, 1);

    m_toolbar = new QWidget(rightPage);
    m_toolbar->setObjectName(QStringLiteral("PanelPlannerToolbar"));
    // A narrow window cuts the toolbar off instead of growing; the commands
    // stay in the Calendar menu.
    m_toolbar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(2, 2, 2, 2);
    m_pbNew = MakeToolButton(m_toolbar, "pbPlannerNew", QStyle::SP_FileIcon, true);
    m_pbEdit = MakeToolButton(m_toolbar, "pbPlannerEdit", QStyle::SP_FileDialogDetailedView, true);
    m_pbDelete = MakeToolButton(m_toolbar, "pbPlannerDelete", QStyle::SP_TrashIcon, true);
    m_dateEdit = new QDateEdit(m_toolbar);
    m_dateEdit->setObjectName(QStringLiteral("RzDateTimeEditPlanner"));
    m_dateEdit->setCalendarPopup(true);
    // The drop-down is also a BusyDayCalendar, so refreshBusyDays can mark busy days in it as well
    // as in the side calendar.
    m_dateEditCalendar = new BusyDayCalendar(m_dateEdit);
    m_dateEdit->setCalendarWidget(m_dateEditCalendar);
    m_dateEdit->setDate(today());
    m_pbToday = MakeToolButton(m_toolbar, "pbPlannerToday", QStyle::SP_DialogResetButton, true);
    m_pbPrevious = MakeToolButton(m_toolbar, "pbPlannerPrevious", QStyle::SP_ArrowBack, true);
    m_pbNext = MakeToolButton(m_toolbar, "pbPlannerNext", QStyle::SP_ArrowForward, true);
    m_pbYearly = MakeToolButton(m_toolbar, "pbPlannerYearly", QStyle::SP_FileDialogListView, true);
    m_find = new QLineEdit(m_toolbar);
    m_find->setObjectName(QStringLiteral("dfPlannerFind"));
    m_find->setClearButtonEnabled(true);
    // The filter handles Escape, Down and Return in the find field; see eventFilter.
    m_find->installEventFilter(this);
    for (QWidget *w : std::initializer_list<QWidget *> { m_pbNew, m_pbEdit, m_pbDelete, m_dateEdit, m_pbToday,
             m_pbPrevious, m_pbNext, m_pbYearly })
        bar->addWidget(w);
    bar->addWidget(m_find, 1);
    bar->addStretch();

    // Pages 0 to 3 get a caption and a view, and page 4 gets the table, matching the index arrays
    // above.
    for (int i = 0; i < kPlannerPageCount; ++i) {
        auto *page = new QWidget(m_pages);
        page->setObjectName(QString::fromLatin1(kPageNames[i]));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(2);
        m_pageWidgets[size_t(i)] = page;
        if (i < 4) {
            auto *caption = new QLabel(page);
            caption->setObjectName(QString::fromLatin1(kCaptionNames[i]));
            QFont f = caption->font();
            f.setBold(true);
            f.setPointSizeF(f.pointSizeF() * 1.2);
            caption->setFont(f);
            // The Ignored policy keeps a long caption from widening the page.
            caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            layout->addWidget(caption);
            m_captions[size_t(i)] = caption;
            // The view kind is taken from the page index, so PlannerViewKind must list its kinds
            // in the same order as the pages.
            PlannerView *v = m_makeView(PlannerViewKind(i), page);
            v->setObjectName(QString::fromLatin1(kViewNames[i]));
            m_views[size_t(i)] = v;
            // The month and year views grow taller than the page; it scrolls.
            if (i >= int(PlannerViewKind::Month)) {
                auto *scroll = new QScrollArea(page);
                scroll->setObjectName(QString::fromLatin1(kViewNames[i]) + QStringLiteral("Scroll"));
                scroll->setWidgetResizable(true);
                scroll->setFrameShape(QFrame::NoFrame);
                scroll->setWidget(v);
                layout->addWidget(scroll, 1);
            } else {
                layout->addWidget(v, 1);
            }
            connectView(v);
        } else {
            m_table = new QTableView(page);
            m_table->setObjectName(QStringLiteral("NextGridPlanner1"));
            // The model is parented to the table, so it is destroyed with it.
            m_model = new PlannerTableModel(m_table);
            m_table->setModel(m_model);
            m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
            m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
            m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
            m_table->verticalHeader()->hide();
            m_table->horizontalHeader()->setSectionsMovable(true);
            m_table->horizontalHeader()->setStretchLastSection(false);
            m_table->horizontalHeader()->resizeSection(PlannerTableModel::colPlannerImage, 26);
            m_table->horizontalHeader()->resizeSection(PlannerTableModel::colPlannerSubject, 260);
            m_table->setSortingEnabled(true);
            // Start date is the initial sort; FillPlannerTable re-sorts by whatever the header
            // shows after each refill.
            m_table->sortByColumn(PlannerTableModel::colPlannerStartDate, Qt::AscendingOrder);
            m_table->setContextMenuPolicy(Qt::CustomContextMenu);
            m_table->installEventFilter(this);
            layout->addWidget(m_table, 1);
            // The double-clicked row is mapped to its entry through the model; editAppointment
            // checks that the entry is still in the source.
            connect(m_table, &QTableView::doubleClicked, this,
                [this](const QModelIndex &index) { editAppointment(m_model->entryAt(index.row())); });
            connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { updateButtons(); emit commandsChanged(); });
            // The position arrives in viewport coordinates, so the viewport is passed;
            // showContextMenu tells the table from a view by that widget.
            connect(m_table, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &pos) { showContextMenu(m_table->viewport(), pos); });
        }
        // Tabs start without titles; applyTexts sets them.
        m_pages->addTab(page, QString());
    }

    // The three items are New, Edit and Delete in this order; applyTexts and updateButtons reach
    // them by position 0 to 2, so the order must stay.
    m_contextMenu = new QMenu(m_pages);
    m_contextMenu->setObjectName(QStringLiteral("mnuRightPlanner"));
    auto addItem = [this](const char *name, auto handler) {
        QAction *a = m_contextMenu->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
    };
    addItem("mnuRightPlannerNew", [this] { newAppointment(); });
    addItem("mnuRightPlannerEdit", [this] { editAppointment(); });
    addItem("mnuRightPlannerDelete", [this] { DeleteSelected(); });

    connect(m_pbNew, &QToolButton::clicked, this, [this] { newAppointment(); });
    connect(m_pbEdit, &QToolButton::clicked, this, [this] { editAppointment(); });
    connect(m_pbDelete, &QToolButton::clicked, this, [this] { DeleteSelected(); });
    connect(m_pbToday, &QToolButton::clicked, this, [this] { goToday(); });
    connect(m_pbPrevious, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_pbNext, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_pbYearly, &QToolButton::clicked, this, [this] { showYearlyEvents(); });
    connect(m_dateEdit, &QDateEdit::dateChanged, this, &CalendarModule::onDateEdited);
    connect(m_side, &QCalendarWidget::selectionChanged, this, &CalendarModule::onSideDateChosen);
    // Paging either calendar to another month only recomputes busy days; the selected date does
    // not change.
    connect(m_side, &QCalendarWidget::currentPageChanged, this, [this] { refreshBusyDays(); });
    connect(m_dateEditCalendar, &QCalendarWidget::currentPageChanged, this, [this] { refreshBusyDays(); });
    connect(m_find, &QLineEdit::textChanged, this, &CalendarModule::onSearchChanged);
    connect(m_overview, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem *item) { onOverviewActivated(item); });
    connect(m_pages, &QTabWidget::currentChanged, this, &CalendarModule::pageChanged);

    // Opens on the week page. pageChanged is also called directly, so the toolbar is placed even
    // when the index change sends no signal. m_pageRestored is still false, so neither call stores
    // the tab in the settings.
    m_pages->setCurrentIndex(int(PlannerPage::Week));
    pageChanged(m_pages->currentIndex());
    // Texts come before settings and buttons because the context menu items and tab titles must
    // exist with their text before their states are set.
    applyTexts();
    applySettings();
    updateButtons();
}

void CalendarModule::connectView(PlannerView *v)
{
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    // Each view opens the shared context menu at the point in its own coordinates.
    connect(v, &QWidget::customContextMenuRequested, this, [this, v](const QPoint &pos) { showContextMenu(v, pos); });
    connect(v, &PlannerView::entryMoved, this, &CalendarModule::onEntryMoved);
    connect(v, &PlannerView::entryTextEdited, this, &CalendarModule::onEntryTextEdited);
    // A request without an entry means an empty slot, so it opens the new appointment dialog
    // instead.
    connect(v, &PlannerView::editRequested, this, [this](PlannerEntry *entry) {
        if (entry)
            editAppointment(entry);
        else
            newAppointment();
    });
    connect(v, &PlannerView::deleteRequested, this, &CalendarModule::DeleteSelected);
    connect(v, &PlannerView::dayChosen, this, &CalendarModule::onDayChosen);
    // Generated occurrences are dropped after a drag, so the range request in afterChange can
    // build them again from the changed data.
    connect(v, &PlannerView::dragEnded, this, [this] {
        if (TPlanner *p = planner())
            p->RemoveGeneratedOccurrences();
        afterChange();
    });
    connect(v, &PlannerView::selectionChanged, this, [this] {
        updateButtons();
        emit commandsChanged();
    });
}

// Installs everything at most once. It returns quietly until the planner and its source exist, and
// it is called from every path that needs the source, so the first such call wires the views, the
// table model and the requester.
void CalendarModule::installRangeRequester()
{
    TPlanner *p = planner();
    if (m_requesterInstalled || !p || !p->Source())
        return;
    m_requesterInstalled = true;
    for (PlannerView *v : m_views)
        v->setSource(p->Source());
    m_model->setSource(p->Source());
    // A view may delete entries on its own: the overview follows once the
    // change is complete.
    connect(p->Source(), &PlannerSource::entryRemoved, this, &CalendarModule::scheduleOverviewRefresh);
    connect(p->Source(), &PlannerSource::reset, this, &CalendarModule::scheduleOverviewRefresh);
    // Called by the source for a range of days; it generates the entries from the planner, the
    // to-do and contact stores for first to last, labelled with the occurrence word of
    // overviewWords.
    p->Source()->setRangeRequester([this](QDate first, QDate last) {
        if (TPlanner *pl = planner())
            GenerateOccurrences(*pl, m_stores.todos(), m_stores.contacts(), first, last, overviewWords().occurrence);
    });
}

// --- frame hooks -------------------------------------------------------------------

void CalendarModule::wireCommands()
{
    MainMenus &m = m_host.mainMenus();
    // The flag is set before any wiring, so the updateCommands call at the end sets the command
    // states instead of returning early.
    m_menusWired = true;
    m.wire(u"mnuPlannerNew", this, [this] { newAppointment(); });
    m.wire(u"mnuPlannerEdit", this, [this] { editAppointment(); });
    m.wire(u"mnuPlannerDelete", this, [this] { DeleteSelected(); });
    m.wire(u"mnuPlannerToday", this, [this] { goToday(); });
    m.wire(u"mnuPlannerPrevious", this, [this] { step(-1); });
    m.wire(u"mnuPlannerNext", this, [this] { step(1); });
    m.wire(u"mnuPlannerYearly", this, [this] { showYearlyEvents(); });
    m.wire(u"mnuPlannerImportICal", this, [this] {
        TPlanner *planner = m_stores.planner();
        // Same rule as in updateCommands: no import until the calendar store was read.
        if (!planner || !m_stores.wasRead(StoreKind::Calendar))
            return;
        ImportICalendar(m_host.dialogParent(), *planner);
        // After an import the overview, the requested range and, on the table page, the rows are
        // rebuilt, and the command states refreshed.
        RefreshPlannerOverview();
        RequestPlannerRange();
        if (showsTableView())
            FillPlannerTable();
        updateCommands();
    });
    m.wire(u"mnuPlannerExportICal", this, [this] {
        if (TPlanner *planner = m_stores.planner())
            ExportICalendar(m_host.dialogParent(), *planner);
    });
    // i is captured by value, so each page command keeps its own page.
    for (int i = 0; i < kPlannerPageCount; ++i)
        m.wire(QStringView(kPageCommands[i]), this, [this, i] { setPage(PlannerPage(i)); });
    updateCommands();
}

void CalendarModule::updateCommands()
{
    // Before wireCommands has run there are no wired commands to change.
    if (!m_menusWired)
        return;
    MainMenus &m = m_host.mainMenus();
    const bool active = isActive();
    // Every state below includes isActive, so all the calendar commands are off while another
    // module is current.
    const bool selected = active && !selectedEntries().isEmpty();
    // Today, Previous and Next move the views' date and have no meaning on the table page.
    const bool onView = active && page() != PlannerPage::Table;
    m.setCommandEnabled(u"mnuPlannerNew", active);
    m.setCommandEnabled(u"mnuPlannerEdit", selected);
    m.setCommandEnabled(u"mnuPlannerDelete", selected);
    m.setCommandEnabled(u"mnuPlannerToday", onView);
    m.setCommandEnabled(u"mnuPlannerPrevious", onView);
    m.setCommandEnabled(u"mnuPlannerNext", onView);
    m.setCommandEnabled(u"mnuPlannerYearly", active);
    // Importing before the calendar file was read would mix the file into an
    // empty store that is never written.
    const bool storeReady = active && m_stores.planner() && m_stores.wasRead(StoreKind::Calendar);
    m.setCommandEnabled(u"mnuPlannerImportICal", storeReady);
    m.setCommandEnabled(u"mnuPlannerExportICal", storeReady && CanExportICalendar(*m_stores.planner()));
    // The page commands are made checkable here, and only the command of the current page is
    // checked.
    for (int i = 0; i < kPlannerPageCount; ++i) {
        m.setCommandEnabled(QStringView(kPageCommands[i]), active);
        if (QAction *a = m.action(QStringView(kPageCommands[i]))) {
            a->setCheckable(true);
            a->setChecked(int(page()) == i);
        }
    }
}

bool CalendarModule::isActive() const
{
    return m_host.currentModule() == Module::Calendar;
}

void CalendarModule::enter()
{
    // Entering can be the first moment the source exists, so the requester is installed before the
    // range is asked for.
    installRangeRequester();
    if (TPlanner *p = planner()) {
        // Yearly events, to-dos and contacts may have changed elsewhere.
        p->RemoveGeneratedOccurrences();
    }
    RequestPlannerRange();
    RefreshPlannerOverview();
    // The table page puts focus in the find field; a view page focuses its view.
    if (page() == PlannerPage::Table) {
        FillPlannerTable();
        m_find->setFocus();
    } else if (PlannerView *v = activeView()) {
        v->setFocus();
    }
    updateButtons();
}

void CalendarModule::applyTexts()
{
    // Before buildPages there are no widgets to label.
    if (!m_pages)
        return;
    for (int i = 0; i < kPlannerPageCount; ++i)
        m_pages->setTabText(i, GetText(kPageTexts[i]));
    m_overviewHeading->setText(GetText(2965));
    m_pbNew->setText(GetText(1002));
    m_pbNew->setToolTip(GetText(2954));
    m_pbEdit->setText(GetText(1008));
    m_pbEdit->setToolTip(GetText(2955));
    m_pbDelete->setText(GetText(1009));
    m_pbDelete->setToolTip(GetText(2956));
    m_pbToday->setText(GetText(2357));
    m_pbPrevious->setToolTip(GetText(2957));
    m_pbNext->setToolTip(GetText(2958));
    m_pbYearly->setText(GetText(2538));
    m_dateEdit->setToolTip(GetText(2021));
    m_find->setPlaceholderText(GetText(2964));
    const int menuTexts[] = { 1002, 1008, 1009 };
    const QList<QAction *> items = m_contextMenu->actions();
    // New and Edit open a dialog and get an ellipsis; Delete asks its own question and gets none.
    for (int i = 0; i < items.size() && i < 3; ++i)
        items[i]->setText(GetText(menuTexts[i]) + (i < 2 ? QStringLiteral("...") : QString()));
    m_model->applyTexts();
    // Captions and overview headings also use translated words, so both are rebuilt here.
    UpdatePlannerCaptions();
    RefreshPlannerOverview();
}

void CalendarModule::applySettings()
{
    const AAA_STRUCT &s = Settings();
    const Qt::DayOfWeek first = weekStart();
    // The time scale from the settings is passed through SanitizeTimeScale before it reaches the
    // views.
    const int scale = SanitizeTimeScale(s.plannerTimeScale);
    // Slots of views not yet built are null and skipped.
    for (PlannerView *v : m_views) {
        if (!v)
            continue;
        v->setWeekStart(first);
        v->setTimeScale(scale);
        v->setAutoSize(s.tweaks.autoSizeMonthYearCalendar);
    }
    // The two calendars are built together, so one check covers both.
    if (m_side) {
        m_side->setFirstDayOfWeek(first);
        m_dateEditCalendar->setFirstDayOfWeek(first);
    }
    UpdatePlannerCaptions();
}

Qt::DayOfWeek CalendarModule::weekStart() const
{
    return CalendarFirstDayOfWeek(Settings().tweaks.calendarWeekStartDay);
}

void CalendarModule::loadLayouts()
{
    // Column layouts exist only once the table is built; before that nothing is loaded or saved.
    if (!m_table)
        return;
    TableLayout layout(*m_table);
    LoadGridColumns(layout, layoutFile(), QStringLiteral("Planner"));
}

void CalendarModule::saveLayouts()
{
    if (!m_table)
        return;
    TableLayout layout(*m_table);
    SaveGridColumns(layout, layoutFile(), QStringLiteral("Planner"));
}

void CalendarModule::storeLoaded(OrganiserStores &, StoreKind store, bool)
{
    // Only the calendar store concerns this module; the to-do and contact stores are read through
    // the overview instead.
    if (store != StoreKind::Calendar)
        return;
    // The calendar opens on today whether or not its file could be read.
    installRangeRequester();
    GoToPlannerDate(today(), true);
    RefreshPlannerOverview();
    if (page() == PlannerPage::Table)
        FillPlannerTable();
}

void CalendarModule::windowShown()
{
    // Runs once: the saved tab is set before m_pageRestored turns true, so pageChanged does not
    // write it back.
    if (!m_pageRestored) {
        setPage(PlannerPageFromIndex(Settings().plannerSelectedTab));
        m_pageRestored = true;
    }
    // The one-time jump to today also installs the requester, since the calendar store may not
    // have signalled yet.
    if (!m_wentToToday) {
        m_wentToToday = true;
        installRangeRequester();
        GoToPlannerDate(today(), true);
    }
}

bool CalendarModule::newItem()
{
    // Always reports the command as handled, even if the dialog returns early.
    newAppointment();
    return true;
}

bool CalendarModule::cyclePage(int step)
{
    if (!m_pages)
        return false;
    const int count = m_pages->count();
    // Wraps in both directions. With 5 pages, index 0 and step -1: -1 % 5 is -1 in C++, + 5 is 4,
    // % 5 is 4, the table page.
    m_pages->setCurrentIndex(((m_pages->currentIndex() + step) % count + count) % count);
    return true;
}

// --- pages ---------------------------------------------------------------------------

PlannerPage CalendarModule::page() const
{
    // Week is returned before the tab control exists.
    return m_pages ? PlannerPageFromIndex(m_pages->currentIndex()) : PlannerPage::Week;
}

void CalendarModule::setPage(PlannerPage p)
{
    if (m_pages)
        m_pages->setCurrentIndex(int(p));
}

PlannerView *CalendarModule::activeView() const
{
    const PlannerPage p = page();
    // Page values 0 to 3 index m_views directly; the table page has no view.
    return p == PlannerPage::Table ? nullptr : m_views[size_t(p)];
}

QDate CalendarModule::sideDate() const
{
    return m_side ? m_side->selectedDate() : today();
}

void CalendarModule::moveToolbar(int index)
{
    // insertWidget takes the single toolbar out of the page it was on, so it sits on one page at a
    // time: after the caption (row 1) on a view page, at the top of the table page.
    auto *layout = qobject_cast<QVBoxLayout *>(m_pageWidgets[size_t(index)]->layout());
    // Under the caption panel of a view page, at the top of the table page.
    layout->insertWidget(index < 4 ? 1 : 0, m_toolbar);
    m_toolbar->show();
    // Date navigation is shown only on view pages, and the find field only on the table page.
    const bool onView = index != int(PlannerPage::Table);
    m_dateEdit->setVisible(onView);
    m_pbToday->setVisible(onView);
    m_pbPrevious->setVisible(onView);
    m_pbNext->setVisible(onView);
    m_find->setVisible(!onView);
}

void CalendarModule::pageChanged(int index)
{
    // The tab control reports -1 when it has no current page.
    if (index < 0)
        return;
    moveToolbar(index);
    // The tab is stored only after windowShown has restored the saved one, so the startup Week
    // page never overwrites it.
    if (m_pageRestored)
        Settings().plannerSelectedTab = index;
    if (PlannerPageFromIndex(index) == PlannerPage::Table) {
        FillPlannerTable();
        if (m_find->isVisible())
            m_find->setFocus();
    } else {
        SyncPlannerViews();
        // Focus is only moved to a visible view, which keeps the startup call from taking focus
        // away.
        if (PlannerView *v = activeView(); v && v->isVisible())
            v->setFocus();
    }
    updateButtons();
    updateCommands();
    emit commandsChanged();
}

// --- dates ---------------------------------------------------------------------------

QString CalendarModule::pageCaption() const
{
    const int index = int(page());
    if (index >= 0 && index < int(m_captions.size()) && m_captions[size_t(index)])
        return m_captions[size_t(index)]->text();
    return GetText(2406);
}

void CalendarModule::GoToPlannerDate(QDate date, bool syncViews)
{
    // Invalid dates are ignored, as are calls before the side calendar exists.
    if (!date.isValid() || !m_side)
        return;
    {
        // The guard covers both setters, so neither onDateEdited nor onSideDateChosen runs again
        // for this change; it ends before the range request.
        Suppress quiet(m_suppressDateChange);
        if (m_dateEdit->date() != date)
            m_dateEdit->setDate(date);
        m_side->setSelectedDate(date);
        // The month page follows the date, so a date in another month shows its own month.
        m_side->setCurrentPage(date.year(), date.month());
    }
    RequestPlannerRange();
    if (syncViews)
        SyncPlannerViews();
}

void CalendarModule::SyncPlannerViews()
{
    if (!m_side)
        return;
    // The side calendar's selection is the date every view is moved to.
    const QDate date = m_side->selectedDate();
    if (m_dateEdit->date() != date) {
        Suppress quiet(m_suppressDateChange);
        m_dateEdit->setDate(date);
    }
    RequestPlannerRange();
    if (PlannerView *v = activeView()) {
        const OrgDateTime selected = v->selectedTime();
        // A selected time of 0 means none, and the current time is used instead.
        const QTime time = selected != 0 ? OrgToTime(selected) : OrgToTime(OrgNow());
        v->setDate(date);
        // Only the hour is kept. A selection at 14:37 on the new date becomes 14:00; an invalid
        // time becomes 00:00.
        v->setSelectedTime(OrgEncode(date, QTime(time.isValid() ? time.hour() : 0, 0)));
    }
    UpdatePlannerCaptions();
}

void CalendarModule::RequestPlannerRange()
{
    TPlanner *p = planner();
    if (p && p->Source() && m_side) {
        installRangeRequester();
        const QDate date = m_side->selectedDate();
        // Asks for kPlannerRangeDays on each side of the selected date.
        p->Source()->requestRange(date.addDays(-kPlannerRangeDays), date.addDays(kPlannerRangeDays));
    }
    // Busy days are refreshed even without a source; refreshBusyDays then clears them.
    refreshBusyDays();
}

void CalendarModule::refreshBusyDays()
{
    if (!m_side)
        return;
    TPlanner *p = planner();
    // Each calendar uses its own shown range, since the drop-down can be paged to another month
    // than the side calendar.
    for (BusyDayCalendar *c : { m_side, m_dateEditCalendar }) {
        if (p && p->Source())
            c->setBusyDays(BusyDays(*p->Source(), c->firstShownDay(), c->lastShownDay()));
        else
            c->setBusyDays({});
    }
}

void CalendarModule::UpdatePlannerCaptions()
{
    const QString week = GetText(2474);
    for (int i = 0; i < 4; ++i) {
        if (!m_captions[size_t(i)] || !m_views[size_t(i)])
            continue;
        // A view without a valid date yet is captioned with the side calendar's date.
        const QDate date = m_views[size_t(i)]->date().isValid() ? m_views[size_t(i)]->date() : sideDate();
        m_captions[size_t(i)]->setText(PlannerCaption(PlannerPage(i), date, weekStart(), week));
    }
}

void CalendarModule::onSideDateChosen()
{
    // Set while the program itself changes the date; see Suppress.
    if (m_suppressDateChange)
        return;
    SyncPlannerViews();
}

void CalendarModule::onDateEdited(QDate date)
{
    if (m_suppressDateChange)
        return;
    GoToPlannerDate(date, true);
}

// A day picked in a view moves only the side calendar and the date edit, quietly. The views are
// not resynced and no range is requested here.
void CalendarModule::onDayChosen(QDate day)
{
    if (!day.isValid() || day == sideDate())
        return;
    Suppress quiet(m_suppressDateChange);
    m_side->setSelectedDate(day);
    m_dateEdit->setDate(day);
}

void CalendarModule::goToday()
{
    GoToPlannerDate(today(), true);
}

void CalendarModule::step(int direction)
{
    if (page() == PlannerPage::Table)
        return;
    // PlannerStep gives the date one page unit away in the given direction, for example a week on
    // the week page.
    GoToPlannerDate(PlannerStep(page(), sideDate(), direction), true);
}

// --- overview and table -------------------------------------------------------------

OverviewWords CalendarModule::overviewWords() const
{
    // Translated words for the overview; their meaning is fixed by the OverviewWords fields in
    // order.
    return { { GetText(2409), GetText(2387) }, GetText(2357), GetText(2493), GetText(2475) };
}

void CalendarModule::RefreshPlannerOverview()
{
    if (!m_overview)
        return;
    // Cleared before the planner check, so old rows also vanish when there is no planner.
    m_overview->clear();
    TPlanner *p = planner();
    if (!p)
        return;
    const QList<OverviewGroup> groups
        = PlannerOverview(*p, m_stores.todos(), m_stores.contacts(), today(), overviewWords());
    for (const OverviewGroup &group : groups) {
        auto *header = new QTreeWidgetItem(m_overview, QStringList { group.header });
        QFont bold = header->font(0);
        bold.setBold(true);
        header->setFont(0, bold);
        header->setForeground(0, ToQColor(kOverviewHeaderColor));
        for (const OverviewRow &row : group.rows) {
            // The row shows only the text up to the first carriage return; the tooltip keeps all
            // of it.
            auto *item = new QTreeWidgetItem(header, QStringList { row.text.section(u'\r', 0, 0) });
            item->setForeground(0, ToQColor(row.color));
            item->setToolTip(0, row.text);
            // Rows without an entry store nothing, so activating them does nothing.
            if (row.entry)
                item->setData(0, kEntryRole, QVariant::fromValue(quintptr(row.entry)));
        }
        header->setExpanded(true);
    }
}

void CalendarModule::scheduleOverviewRefresh()
{
    // Several removals before the event loop runs again collapse into one rebuild.
    if (m_overviewRefreshPending)
        return;
    m_overviewRefreshPending = true;
    // A zero timer runs after the current change has finished, so the overview never reads a
    // source that is halfway through a removal.
    QTimer::singleShot(0, this, [this] {
        m_overviewRefreshPending = false;
        RefreshPlannerOverview();
        refreshBusyDays();
    });
}

void CalendarModule::onOverviewActivated(QTreeWidgetItem *item)
{
    TPlanner *p = planner();
    if (!item || !p || !p->Source())
        return;
    const auto wanted = item->data(0, kEntryRole).value<quintptr>();
    // Headers and rows without an entry read 0 here.
    if (!wanted)
        return;
    // The row may outlive its entry (a view deleted it): look it up first.
    for (int i = 0; i < p->Source()->count(); ++i)
        if (quintptr(p->Source()->at(i)) == wanted) {
            editAppointment(p->Source()->at(i));
            return;
        }
}

void CalendarModule::FillPlannerTable()
{
    TPlanner *p = planner();
    if (!m_model || !p)
        return;
    // The table may be filled before enter has run, so the requester is installed here as well.
    installRangeRequester();
    // PurgePast is run on the planner before the rows are built.
    p->PurgePast();
    m_model->setRows(PlannerTableRows(*p, m_find->text()));
    // setRows replaces all rows, so the sort shown by the header is applied again.
    m_model->sort(m_table->horizontalHeader()->sortIndicatorSection(),
        m_table->horizontalHeader()->sortIndicatorOrder());
    updateButtons();
}

void CalendarModule::onSearchChanged()
{
    // The yellow field shows that a filter is active.
    m_find->setStyleSheet(m_find->text().isEmpty() ? QString()
                                                   : QStringLiteral("QLineEdit { background: yellow; color: black; }"));
    FillPlannerTable();
    if (m_model->rowCount() > 0)
        m_table->selectRow(0);
}

QList<PlannerEntry *> CalendarModule::selectedEntries() const
{
    QList<PlannerEntry *> out;
    if (page() == PlannerPage::Table) {
        if (!m_table || !m_table->selectionModel())
            return out;
        QList<int> rows;
        for (const QModelIndex &i : m_table->selectionModel()->selectedRows())
            rows << i.row();
        // Selected rows arrive in no set order; sorting gives the entries in table order, and rows
        // without an entry are skipped.
        std::sort(rows.begin(), rows.end());
        for (int r : rows)
            if (PlannerEntry *e = m_model->entryAt(r))
                out << e;
    } else if (PlannerView *v = activeView()) {
        out = v->selectedEntries();
    }
    return out;
}

void CalendarModule::updateButtons()
{
    // Nothing to update before buildPages.
    if (!m_pbEdit)
        return;
    const bool selected = !selectedEntries().isEmpty();
    m_pbEdit->setEnabled(selected);
    m_pbDelete->setEnabled(selected);
    const QList<QAction *> items = m_contextMenu->actions();
    // Positions 1 and 2 are Edit and Delete, as added in buildPages; New stays enabled.
    items[1]->setEnabled(selected);
    items[2]->setEnabled(selected);
    updateCommands();
}

void CalendarModule::showContextMenu(QWidget *from, const QPoint &pos)
{
    if (from == m_table->viewport()) {
        const QModelIndex index = m_table->indexAt(pos);
        // Right-clicking a row outside the selection selects that row alone; inside it, a
        // multi-row selection is kept.
        if (index.isValid() && !m_table->selectionModel()->isRowSelected(index.row(), {}))
            m_table->selectRow(index.row());
    }
    updateButtons();
    m_contextMenu->popup(from->mapToGlobal(pos));
}

bool CalendarModule::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Escape clears a non-empty find field; with an empty field it goes on to the base class.
        if (watched == m_find && key->key() == Qt::Key_Escape && !m_find->text().isEmpty()) {
            m_find->clear();
            return true;
        }
        // Down or Return moves to the table only when the filter left rows to move to.
        if (watched == m_find && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Return)
            && m_model->rowCount() > 0) {
            m_table->setFocus();
            return true;
        }
        // Only plain keys are taken, so modified Return or Delete keep their normal handling.
        if (watched == m_table && key->modifiers() == Qt::NoModifier) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                editAppointment();
                return true;
            }
            if (key->key() == Qt::Key_Delete) {
                DeleteSelected();
                return true;
            }
        }
    }
    return MainModule::eventFilter(watched, event);
}

// --- commands ----------------------------------------------------------------------

void CalendarModule::afterChange()
{
    // The overview first, then the range, so generated occurrences and busy days follow the
    // change; the table only on its own page.
    RefreshPlannerOverview();
    RequestPlannerRange();
    if (page() == PlannerPage::Table)
        FillPlannerTable();
    updateButtons();
    emit commandsChanged();
}

void CalendarModule::newAppointment()
{
    TPlanner *p = planner();
    if (!p || !p->Source())
        return;
    PlannerSelection selection;
    // On the table page the selection stays default-constructed, which the new appointment dialog
    // receives as it is.
    if (PlannerView *v = activeView())
        selection = v->selectedRange();
    // Nothing is refreshed when the dialog reports no change.
    if (m_dialogs.newAppointment(m_host.dialogParent(), *p, selection))
        afterChange();
}

void CalendarModule::editAppointment(PlannerEntry *entry)
{
    TPlanner *p = planner();
    if (!p || !p->Source())
        return;
    // Without an argument the first selected entry is edited; with nothing selected the call does
    // nothing.
    if (!entry) {
        const QList<PlannerEntry *> selected = selectedEntries();
        if (selected.isEmpty())
            return;
        entry = selected.first();
    }
    // A pointer no longer in the source, for example from a stale table row, is ignored.
    if (p->Source()->indexOf(entry) < 0)
        return;
    if (m_dialogs.editAppointment(m_host.dialogParent(), *p, entry))
        afterChange();
}

void CalendarModule::showYearlyEvents()
{
    TPlanner *p = planner();
    if (!p)
        return;
    // The dialog's result is not checked: generated occurrences are always dropped and rebuilt
    // afterwards.
    m_dialogs.yearlyEvents(m_host.dialogParent(), *p);
    p->RemoveGeneratedOccurrences();
    afterChange();
}

void CalendarModule::DeleteSelected()
{
    TPlanner *p = planner();
    if (!p || !p->Source())
        return;
    PlannerSource &source = *p->Source();
    const QList<PlannerEntry *> selected = selectedEntries();
    if (selected.isEmpty())
        return;
    // Nothing is removed unless the user answers Yes.
    if (ShowMessage(MessageKind::QuestionYesNo, GetText(2494)) != MessageResult::Yes)
        return;

    // Series already asked about, so a series with several selected members is asked about once.
    std::set<QString> decided;
    QStringList wholeSeries;
    bool cancelled = false;
    // One removal at a time: the table and the views drop each entry before
    // the series question can let them paint again.
    for (qsizetype i = selected.size() - 1; i >= 0; --i) {
        PlannerEntry *entry = selected[i];
        const int index = source.indexOf(entry);
        // Generated occurrences and entries already gone from the source are skipped.
        if (index < 0 || (entry->Item && entry->Item->Generated))
            continue;
        const QString series = entry->Item ? entry->Item->RepeatID : QString();
        // insert().second is true only the first time a series is met.
        if (!series.isEmpty() && decided.insert(series).second) {
            const int choice = prompter().taskChooseOption(GetText(2495),
                QStringLiteral("\"") + EntrySubject(*entry) + QStringLiteral("\""),
                { GetText(2496), GetText(2497) }, 0);
            // A result below 1 stops the loop; entries already removed stay removed, the
            // whole-series pass is skipped and afterChange still runs.
            if (choice < 1) {
                cancelled = true;
                break;
            }
            // 1 marks the whole series; any other choice removes only this entry.
            if (choice == 1)
                wholeSeries << series;
        }
        // Removed by its current index, looked up again for each entry.
        source.remove(index);
    }
    // The other members of each series chosen whole, also those not shown.
    if (!cancelled && !wholeSeries.isEmpty())
        source.removeIf([&wholeSeries](const PlannerEntry &e) {
            return e.Item && !e.Item->Generated && wholeSeries.contains(e.Item->RepeatID);
        });
    afterChange();
}

void CalendarModule::onEntryMoved(PlannerEntry *entry)
{
    TPlanner *p = planner();
    if (!p || !p->Source() || p->Source()->indexOf(entry) < 0)
        return;
    if (entry->Item) {
        // A moved appointment reminds again at its new time.
        entry->Item->RemindMinutesBeforeDone = false;
        entry->Item->RemindAtEventStartDone = false;
    }
    RefreshPlannerOverview();
    refreshBusyDays();
}

void CalendarModule::onEntryTextEdited(PlannerEntry *entry)
{
    TPlanner *p = planner();
    if (!p || !p->Source())
        return;
    const int index = p->Source()->indexOf(entry);
    // Generated occurrences and entries without an item keep their edited text only in the view;
    // nothing is written back.
    if (index < 0 || !entry->Item || entry->Item->Generated)
        return;
    // The first line is the subject; the memo stays as it was.
    QString subject = entry->Text;
    // Only the first line counts. "Lunch\r\nwith guests" gives "Lunch\r", and the chop below
    // leaves "Lunch".
    subject = subject.section(u'\n', 0, 0);
    if (subject.endsWith(u'\r'))
        subject.chop(1);
    entry->Item->Subject = subject;
    // The display text is rebuilt from the new subject and the stored memo, so the other lines
    // typed in the view are dropped.
    entry->Text = MakeDisplayText(subject, entry->Item->Memo);
    // The source announces the changed row, so the views and the table redraw it.
    p->Source()->notifyChanged(index);
    RefreshPlannerOverview();
    if (page() == PlannerPage::Table)
        FillPlannerTable();
}

} // namespace ov
