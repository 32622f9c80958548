/*
 * Shows due reminders in a stay-on-top window, one table row per reminder, with a snooze value and
 * unit under the table. addRows adds rows to those already held, sorts them and redraws the table.
 * The OK button (confirm) snoozes every held row through the ReminderClock, empties the window,
 * hides it and reports the rows if the stores changed. Double-clicking a row or using the context
 * action opens the matching source editor, updates the row's text and emits sourceEdited.
 * EditReminderSource picks that editor by kind and returns the new text, or an empty string when
 * there is none.
 */
#include "ui/reminders/TdlgReminder.h"

#include "core/Clock.h"
#include "core/Settings.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/contacts/TAdrList.h"
#include "organiser/todo/TTodoList.h"
#include "ui/calendar/dialogs/AppointmentDialogs.h"
#include "ui/contacts/TdlgAdrEdit.h"
#include "ui/todo/TdlgTodoEdit.h"
#include "utilities/translation/Translation.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ov {

namespace {

QIcon kindIcon(const ReminderRow &row, const QStyle *style)
{
    // Each kind tries a theme icon and falls back to a standard style icon when the theme lacks
    // it.
    switch (row.kind) {
    case ReminderKind::Alarm:
        return QIcon::fromTheme(QStringLiteral("alarm-symbolic"), style->standardIcon(QStyle::SP_MessageBoxWarning));
    case ReminderKind::Todo:
        return QIcon::fromTheme(QStringLiteral("task-due"), style->standardIcon(QStyle::SP_DialogApplyButton));
    case ReminderKind::Calendar:
    case ReminderKind::Yearly:
        return QIcon::fromTheme(QStringLiteral("x-office-calendar"), style->standardIcon(QStyle::SP_FileDialogInfoView));
    case ReminderKind::Contact:
        // Contact rows leave the switch and get the address-book icon below.
        break;
    }
    return QIcon::fromTheme(QStringLiteral("x-office-address-book"), style->standardIcon(QStyle::SP_DirHomeIcon));
}

bool editable(const ReminderRow &row)
{
    // Alarm and Yearly rows have no source editor, so the edit action stays disabled for them.
    return row.kind == ReminderKind::Todo || row.kind == ReminderKind::Calendar || row.kind == ReminderKind::Contact;
}

} // namespace

TdlgReminder::TdlgReminder(ReminderClock &clock, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_clock(clock)
{
    setObjectName(QStringLiteral("dlgReminder"));
    // Shown by a timer while the user types elsewhere: never steal the keys.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(560, 260);

    auto *layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(0, ColumnCount, this);
    m_grid->setObjectName(QStringLiteral("ngReminder"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->hide();
    // The type and sort-date columns are filled but hidden.
    m_grid->setColumnHidden(ColType, true);
    m_grid->setColumnHidden(ColSortDate, true);
    m_grid->horizontalHeader()->setSectionResizeMode(ColImage, QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(ColDate, QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(ColTime, QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->horizontalHeader()->setSectionResizeMode(ColText, QHeaderView::Stretch);
    // Each header item carries its column's name in the UserRole data; the header itself is
    // hidden.
    const char *columnNames[ColumnCount] = { "colReminderImage", "colReminderDate", "colReminderTime",
        "colReminderText", "colReminderType", "colReminderSortDate" };
    for (int c = 0; c < ColumnCount; ++c) {
        auto *header = new QTableWidgetItem;
        header->setData(Qt::UserRole, QString::fromLatin1(columnNames[c]));
        m_grid->setHorizontalHeaderItem(c, header);
    }
    layout->addWidget(m_grid, 1);

    m_edit = new QAction(this);
    m_edit->setObjectName(QStringLiteral("pbEdit"));
    m_grid->addAction(m_edit);
    connect(m_edit, &QAction::triggered, this, [this] { editRow(m_grid->currentRow()); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { editRow(row); });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { updateEditAction(); });

    auto *bottom = new QHBoxLayout;
    m_snoozeGroup = new QGroupBox(this);
    m_snoozeGroup->setObjectName(QStringLiteral("gbWarnIn"));
    auto *snooze = new QHBoxLayout(m_snoozeGroup);
    m_value = new QSpinBox(m_snoozeGroup);
    m_value->setObjectName(QStringLiteral("dfWarnInWert"));
    // The snooze value is limited to 0..1000, and MyShow clamps the configured default to the same
    // range.
    m_value->setRange(0, 1000);
    m_unit = new QComboBox(m_snoozeGroup);
    m_unit->setObjectName(QStringLiteral("cmbWarnInEinheit"));
    // The four unit entries start empty; applyTexts fills them on every show.
    for (int i = 0; i < 4; ++i)
        m_unit->addItem(QString());
    snooze->addWidget(m_value);
    snooze->addWidget(m_unit);
    snooze->addStretch();
    bottom->addWidget(m_snoozeGroup, 1);
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("pbOK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { confirm(); });
    bottom->addWidget(m_ok, 0, Qt::AlignBottom);
    layout->addLayout(bottom);

    applyTexts();
    updateEditAction();
}

TdlgReminder::~TdlgReminder() = default;

void TdlgReminder::applyTexts()
{
    m_snoozeGroup->setTitle(GetText(2134));
    const int units[] = { 2041, 2440, 2132, 2133 };
    for (int i = 0; i < 4; ++i)
        m_unit->setItemText(i, GetText(units[i]));
    m_ok->setText(GetText(1003));
    m_edit->setText(GetText(1008) + QStringLiteral("..."));
    setWindowTitle(ReminderWindowTitle(GetText(2399), clock().now()));
}

void TdlgReminder::addRows(std::vector<ReminderRow> rows)
{
    // Date texts are computed against the day the rows arrive, so a row added yesterday still
    // reads as it did then.
    const QDate today = clock().now().date();
    const QString todayText = GetText(2357);
    const QString tomorrowText = GetText(2475);
    for (ReminderRow &row : rows) {
        row.dateText = ReminderDateText(row.date, today, todayText, tomorrowText);
        // New rows join those not yet confirmed rather than replacing them.
        m_rows.push_back(std::move(row));
    }
    SortReminderRows(m_rows);
    fillGrid();
    if (!m_rows.empty())
        m_grid->setCurrentCell(0, ColText);
}

void TdlgReminder::fillGrid()
{
    const QDate today = clock().now().date();
    // Setting the row count to zero first drops every old item before the table is rebuilt.
    m_grid->setRowCount(0);
    m_grid->setRowCount(static_cast<int>(m_rows.size()));
    QFont bold = m_grid->font();
    bold.setBold(true);
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        const ReminderRow &row = m_rows[static_cast<size_t>(r)];
        const QString cells[ColumnCount] = { QString::number(row.icon()), row.dateText, row.timeText, row.text,
            row.kindText(), OrgToDateTime(row.sortDate).toString(Qt::ISODate) };
        // Reminders about today stand out.
        const bool isToday = row.sortDate != 0 && IsOnDay(row.sortDate, today);
        for (int c = 0; c < ColumnCount; ++c) {
            // The image column holds no text: the row's icon number goes into its UserRole data
            // instead.
            auto *item = new QTableWidgetItem(c == ColImage ? QString() : cells[c]);
            if (c == ColImage) {
                item->setIcon(kindIcon(row, style()));
                item->setData(Qt::UserRole, row.icon());
            }
            if (isToday)
                item->setFont(bold);
            m_grid->setItem(r, c, item);
        }
    }
    updateEditAction();
}

void TdlgReminder::updateEditAction()
{
    const int r = m_grid->currentRow();
    // The action is enabled only for a real current row of an editable kind; with no selection the
    // row is -1, which disables it.
    m_edit->setEnabled(r >= 0 && r < static_cast<int>(m_rows.size()) && editable(m_rows[static_cast<size_t>(r)]));
}

void TdlgReminder::MyShow()
{
    // The window is made before the language is loaded and may outlive a
    // change of language: its texts are set each time it is shown.
    applyTexts();
    // The window is centred only on its first show; later shows keep wherever the user moved it.
    if (!m_placed) {
        m_placed = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    // Each show resets the snooze to minutes and to the configured default, dropping any earlier
    // choice.
    m_unit->setCurrentIndex(int(SnoozeUnit::Minutes));
    m_value->setValue(std::clamp(Settings().tweaks.defaultRemindAgainIn, 0, 1000));
    // Turning the stay-on-top flag back on here also undoes editRow having turned it off.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    raise();
    m_value->setFocus();
    m_value->selectAll();
}

bool TdlgReminder::confirm()
{
    const bool changed
        = m_clock.snooze(m_rows, m_value->value(), static_cast<SnoozeUnit>(std::max(0, m_unit->currentIndex())));
    std::vector<ReminderRow> rows;
    // Swapping empties m_rows before the refill, so the window is left empty while the snoozed
    // rows are still there to report.
    rows.swap(m_rows);
    fillGrid();
    hide();
    if (changed)
        emit storesChanged(rows);
    return changed;
}

bool TdlgReminder::editRow(int r)
{
    if (r < 0 || r >= static_cast<int>(m_rows.size()))
        return false;
    ReminderRow &row = m_rows[static_cast<size_t>(r)];
    // A row whose source item is no longer in the stores is not edited.
    if (!editable(row) || !ReminderSourceHeld(row, m_clock.stores()))
        return false;
    // The dialog must be reachable above us while it is open.
    const bool shown = isVisible();
    // Changing window flags hides a visible widget, so it is shown again after each change.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (shown)
        show();
    // An injected editor replaces EditReminderSource.
    const QString text = m_editor ? m_editor(row, this) : EditReminderSource(row, m_clock.stores(), this);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (shown) {
        show();
        raise();
    }
    // An empty result keeps the old row text, as after a cancelled dialog.
    if (!text.isEmpty()) {
        row.text = text;
        if (QTableWidgetItem *item = m_grid->item(r, ColText))
            item->setText(text);
    }
    // sourceEdited is emitted even when no new text came back, so listeners redraw after any edit
    // attempt.
    emit sourceEdited(row);
    return true;
}

void TdlgReminder::closeEvent(QCloseEvent *event)
{
    // The close box only hides: the rows wait until they are confirmed, and
    // the Tools menu shows them again.
    event->ignore();
    hide();
}

QString EditReminderSource(const ReminderRow &row, const ReminderStores &stores, QWidget *parent)
{
    switch (row.kind) {
    case ReminderKind::Todo: {
        if (!stores.todos)
            return {};
        TdlgTodoEdit dialog(*stores.todos, parent);
        dialog.loadItem(*row.todo);
        if (dialog.exec() != QDialog::Accepted || !dialog.hasSubject())
            return {};
        // The new subject is read after applyTo, so it is the text the row shows from then on.
        dialog.applyTo(*stores.todos, *row.todo);
        return row.todo->Subject;
    }
    case ReminderKind::Calendar:
        if (!stores.planner || !EditAppointment(parent, *stores.planner, row.entry))
            return {};
        // The entry may have been replaced by the dialog (a series edited).
        if (stores.planner->Source() && stores.planner->Source()->indexOf(row.entry) >= 0)
            return row.entry->Text;
        return {};
    case ReminderKind::Contact:
        if (stores.contacts) {
            TdlgAdrEdit dialog(*stores.contacts, row.contact, clock().now().date(), parent);
            dialog.exec();
        }
        // The contact dialog's outcome is not used: contacts always return empty, so the row text
        // stays.
        return {};
    case ReminderKind::Alarm:
    case ReminderKind::Yearly:
        break;
    }
    return {};
}

} // namespace ov
