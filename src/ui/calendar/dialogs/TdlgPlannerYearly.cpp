/*
 * Shows the planner's yearly events as rows with a colour swatch, subject and date, and runs new,
 * edit and delete directly on TPlanner. The list is rebuilt after each change, keeping the changed
 * event or the neighbour of a deleted one selected. Each row stores its event's address, and
 * selectedEvent asks SelectedRowObject for the selected row's event among m_planner.Yearly().
 * Construction moves the events into the current year before the first fill, and changed() reports
 * whether any command altered the store. Return or Enter, Delete and Insert pressed in the list
 * run edit, delete and new through eventFilter.
 */
#include "ui/calendar/dialogs/TdlgPlannerYearly.h"

#include "core/MessageBox.h"
#include "organiser/calendar/AppointmentRules.h"
#include "organiser/calendar/TPlanner.h"
#include "ui/calendar/dialogs/TdlgPlannerYearlyEdit.h"
#include "ui/widgets/HelpTopic.h"
#include "ui/widgets/ToolButtons.h"
#include "ui/widgets/TreeRowObject.h"
#include "utilities/translation/Translation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ov {

namespace {


// The event's colour as the row's icon: the colour its days get in the views.
QIcon colorSwatch(ColorValue color)
{
    // A 12×12 swatch filled with the colour, with a dark grey border on its outermost pixels (0 to
    // 11).
    QPixmap pixmap(12, 12);
    pixmap.fill(ToQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, 11, 11);
    return QIcon(pixmap);
}

// The year of the organiser's today; new and edited events are placed in it.
int currentYear()
{
    return OrgToDate(OrgToday()).year();
}

} // namespace

TdlgPlannerYearly::TdlgPlannerYearly(TPlanner &planner, QWidget *parent)
    : QDialog(parent)
    , m_planner(planner)
{
    setObjectName(QStringLiteral("TdlgPlannerYearly"));
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
        [] { OpenHelpTopic(kHelpTopicCalendar); });
    auto *layout = new QVBoxLayout(this);
    // AddListDialogButtons creates the four tool buttons and places them in the layout.
    const ListDialogButtons buttons = AddListDialogButtons(this, layout);
    m_new = buttons.add;
    m_edit = buttons.edit;
    m_delete = buttons.remove;
    m_close = buttons.close;

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("lvYearly"));
    m_tree->setColumnCount(3);
    m_tree->setRootIsDecorated(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setColumnWidth(0, 28);
    m_tree->setColumnWidth(1, 240);
    // The filter lets the list handle Return, Delete and Insert itself.
    m_tree->installEventFilter(this);
    layout->addWidget(m_tree, 1);

    connect(m_new, &QToolButton::clicked, this, &TdlgPlannerYearly::newEvent);
    connect(m_edit, &QToolButton::clicked, this, &TdlgPlannerYearly::editEvent);
    connect(m_delete, &QToolButton::clicked, this, &TdlgPlannerYearly::deleteEvent);
    connect(m_close, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &TdlgPlannerYearly::updateButtons);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &TdlgPlannerYearly::editEvent);

    applyTexts();
    // The list shows (and the store keeps) each event in this year.
    MoveYearlyEventsIntoYear(m_planner, currentYear());
    fill();
    resize(460, 340);
    m_tree->setFocus();
}

TdlgPlannerYearly::~TdlgPlannerYearly() = default;

void TdlgPlannerYearly::applyTexts()
{
    setWindowTitle(GetText(2538));
    m_new->setText(GetText(1002));
    m_edit->setText(GetText(1008));
    m_delete->setText(GetText(1009));
    m_close->setText(GetText(1010));
    m_tree->setHeaderLabels({ QString(), GetText(2424), GetText(2021) });
}

void TdlgPlannerYearly::fillRow(QTreeWidgetItem *row, const TPlannerItemYearly &event) const
{
    row->setIcon(0, colorSwatch(event.Color));
    row->setText(1, event.Subject);
    // A Date of 0 leaves the date cell empty.
    row->setText(
        2, event.Date == 0 ? QString() : QLocale().toString(OrgToDate(event.Date), QLocale::ShortFormat));
    // Stores the event's address, which stays usable only until the next fill, because every
    // change rebuilds all rows.
    row->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(&event)));
}

void TdlgPlannerYearly::fill(const TPlannerItemYearly *current)
{
    // clear() also drops the current item, so the checks below see only rows of this fill.
    m_tree->clear();
    for (const auto &event : m_planner.Yearly()) {
        auto *row = new QTreeWidgetItem(m_tree);
        fillRow(row, *event);
        if (event.get() == current)
            m_tree->setCurrentItem(row);
    }
    // When `current` is null or no longer listed, the first row is selected. An empty list leaves
    // nothing selected, and updateButtons disables edit and delete.
    if (!m_tree->currentItem() && m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    updateButtons();
}

TPlannerItemYearly *TdlgPlannerYearly::selectedEvent() const
{
    return SelectedRowObject(*m_tree, m_planner.Yearly());
}

void TdlgPlannerYearly::updateButtons()
{
    const bool selected = selectedEvent() != nullptr;
    m_edit->setEnabled(selected);
    m_delete->setEnabled(selected);
}

void TdlgPlannerYearly::newEvent()
{
    TdlgPlannerYearlyEdit dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The new entry is added first, then filled from the dialog with the current year.
    TPlannerItemYearly *event = m_planner.AddYearly();
    ApplyYearlyFields(*event, dialog.fields(), currentYear());
    m_changed = true;
    fill(event);
}

void TdlgPlannerYearly::editEvent()
{
    TPlannerItemYearly *event = selectedEvent();
    if (!event)
        return;
    TdlgPlannerYearlyEdit dialog(this);
    dialog.setFields(FieldsOfYearly(*event));
    if (dialog.exec() != QDialog::Accepted)
        return;
    ApplyYearlyFields(*event, dialog.fields(), currentYear());
    m_changed = true;
    fill(event);
}

void TdlgPlannerYearly::deleteEvent()
{
    TPlannerItemYearly *event = selectedEvent();
    // Nothing is deleted without a selected event and a Yes answer.
    if (!event || ShowMessage(MessageKind::QuestionYesNo, GetText(2494)) != MessageResult::Yes)
        return;
    // The row below (or above) takes the selection.
    const int row = m_tree->indexOfTopLevelItem(m_tree->selectedItems().first());
    m_planner.DeleteYearly(event);
    m_changed = true;
    const auto &events = m_planner.Yearly();
    fill(events.empty() ? nullptr : events[size_t(std::min<int>(row, int(events.size()) - 1))].get());
}

bool TdlgPlannerYearly::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Any modifier other than the keypad one passes the key on, so Enter on the keypad still
        // edits while Shift+Delete keeps its default handling.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return QDialog::eventFilter(watched, event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            editEvent();
            // Returning true consumes the key so the list does not handle it as well.
            return true;
        case Qt::Key_Delete:
            deleteEvent();
            return true;
        case Qt::Key_Insert:
            newEvent();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ov
