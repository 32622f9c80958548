/*
 * A dialog listing the alarms of a TAlarmList, one tree row per alarm. Each row's first column
 * stores the alarm's address, which selectedAlarm resolves against the list's items. New and edit
 * open the alarm editor and refresh only the affected row; delete removes the row and then the
 * item. Every way of closing goes through done, which writes the store and the dialog's size and
 * column widths to the layout file. m_now supplies the time passed to the editor and can be
 * replaced through setNow.
 */
#include "ui/alarms/TdlgWecker.h"

#include "core/Clock.h"
#include "core/Layout.h"
#include "organiser/alarms/AlarmRules.h"
#include "organiser/alarms/TAlarmList.h"
#include "ui/alarms/TdlgWeckerBearbeiten.h"
#include "ui/widgets/DialogSizeTarget.h"
#include "ui/widgets/HelpTopic.h"
#include "ui/widgets/ToolButtons.h"
#include "ui/widgets/TreeRowObject.h"
#include "utilities/translation/Translation.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ov {

namespace {

// The same section name is used for loading and saving both the size and the widths.
const QString kSection = QStringLiteral("Alarm");

// Adapts the tree to the column-width interface, so the shared helpers can read and set its widths
// when loading and saving.
class TreeColumns : public ColumnWidthTarget
{
public:
    explicit TreeColumns(QTreeWidget &tree)
        : m_tree(tree)
    { }
    int columnCount() const override { return m_tree.columnCount(); }
    int columnWidth(int column) const override { return m_tree.columnWidth(column); }
    void setColumnWidth(int column, int width) override { m_tree.setColumnWidth(column, width); }

private:
    QTreeWidget &m_tree;
};


} // namespace

TdlgWecker::TdlgWecker(TAlarmList &list, const QString &layoutFile, QWidget *parent)
    : QDialog(parent)
    , m_list(list)
    , m_layoutFile(layoutFile)
    , m_now([] { return clock().now(); })
{
    setObjectName(QStringLiteral("TdlgWecker"));
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
        [] { OpenHelpTopic(kHelpTopicAlarms); });
    resize(520, 320);
    auto *layout = new QVBoxLayout(this);
    const ListDialogButtons buttons = AddListDialogButtons(this, layout);
    m_new = buttons.add;
    m_edit = buttons.edit;
    m_delete = buttons.remove;
    m_close = buttons.close;

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("lvAlarms"));
    m_tree->setColumnCount(3);
    m_tree->setRootIsDecorated(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // These are default widths; loading from the layout file below can override them.
    m_tree->setColumnWidth(0, 200);
    m_tree->setColumnWidth(1, 70);
    layout->addWidget(m_tree, 1);

    connect(m_new, &QToolButton::clicked, this, &TdlgWecker::newAlarm);
    connect(m_edit, &QToolButton::clicked, this, &TdlgWecker::editAlarm);
    connect(m_delete, &QToolButton::clicked, this, &TdlgWecker::deleteAlarm);
    // Close accepts the dialog, which goes through done and saves everything.
    connect(m_close, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &TdlgWecker::updateButtons);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &TdlgWecker::editAlarm);

    DialogSizeTarget size(*this);
    // The saved size is loaded after the widgets exist, so it overrides the resize above.
    LoadFormSize(size, m_layoutFile, kSection);
    TreeColumns columns(*m_tree);
    LoadColumnWidths(columns, m_layoutFile, kSection, QStringLiteral("ColWidth"));

    applyTexts();
    fill();
}

TdlgWecker::~TdlgWecker() = default;

void TdlgWecker::applyTexts()
{
    setWindowTitle(GetText(2036));
    m_new->setText(GetText(1002));
    m_edit->setText(GetText(1008));
    m_delete->setText(GetText(1009));
    m_close->setText(GetText(1010));
    m_tree->setHeaderLabels({ GetText(2021), GetText(2022), GetText(2038) });
}

void TdlgWecker::fillRow(QTreeWidgetItem *row, const TAlarmItem &alarm) const
{
    // The day names Monday to Sunday go in order, followed by the monthly and yearly texts, into
    // the date caption.
    const QStringList days { GetText(2045), GetText(2046), GetText(2047), GetText(2048), GetText(2049),
        GetText(2050), GetText(2051) };
    row->setText(0, AlarmListDateCaption(alarm, days, GetText(2138), GetText(2139)));
    row->setText(1, AlarmListTimeCaption(alarm));
    row->setText(2, alarm.Info);
    // Repeating alarms show a recurring mark, one-time alarms a clock face.
    row->setIcon(
        0, style()->standardIcon(alarm.IsRepeating() ? QStyle::SP_BrowserReload : QStyle::SP_MediaPlay));
    // The row keeps the alarm's address as a number; it stays meaningful only while that item is
    // still in the list.
    row->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(&alarm)));
}

void TdlgWecker::fill()
{
    m_tree->clear();
    for (const auto &alarm : m_list.Items())
        fillRow(new QTreeWidgetItem(m_tree), *alarm);
    updateButtons();
}

TAlarmItem *TdlgWecker::selectedAlarm() const
{
    return SelectedRowObject(*m_tree, m_list.Items());
}

void TdlgWecker::updateButtons()
{
    const bool selected = selectedAlarm() != nullptr;
    m_edit->setEnabled(selected);
    m_delete->setEnabled(selected);
}

void TdlgWecker::newAlarm()
{
    // The editor's accept creates the item in the list itself, so here only a row is added for it.
    TdlgWeckerBearbeiten dialog(m_list, nullptr, m_now(), this);
    if (dialog.exec() != QDialog::Accepted || !dialog.alarm())
        return;
    auto *row = new QTreeWidgetItem(m_tree);
    fillRow(row, *dialog.alarm());
    // Making the new row current also selects it, so edit and delete apply to it next.
    m_tree->setCurrentItem(row);
    updateButtons();
}

void TdlgWecker::editAlarm()
{
    TAlarmItem *alarm = selectedAlarm();
    if (!alarm)
        return;
    TdlgWeckerBearbeiten dialog(m_list, alarm, m_now(), this);
    // The editor changed the item in place; only an accepted edit redraws the row.
    if (dialog.exec() == QDialog::Accepted)
        fillRow(m_tree->selectedItems().first(), *alarm);
}

void TdlgWecker::deleteAlarm()
{
    TAlarmItem *alarm = selectedAlarm();
    if (!alarm)
        return;
    // The row goes before the item, so the tree never holds the address of a freed alarm.
    delete m_tree->selectedItems().first();
    m_list.DeleteItem(alarm);
    // With the selected row gone, edit and delete are disabled until another row is selected.
    updateButtons();
}

void TdlgWecker::done(int result)
{
    // However the list closes, the store and the layout are kept.
    m_list.SaveToFile();
    DialogSizeTarget size(*this);
    SaveFormSize(size, m_layoutFile, kSection);
    TreeColumns columns(*m_tree);
    SaveColumnWidths(columns, m_layoutFile, kSection, QStringLiteral("ColWidth"));
    QDialog::done(result);
}

} // namespace ov
