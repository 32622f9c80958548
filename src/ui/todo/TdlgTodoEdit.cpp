/*
 * An edit dialog for a single to-do item. The constructor builds the form with defaults: today for
 * the dates, the current hour and minute for the reminder, and no group. loadItem fills the fields
 * from an existing item, and applyTo writes them back into an item and its list. The colour picker
 * follows the group text through the list's GroupColorOf. Each check box enables its own date and
 * time fields. The list is held by const reference for reading groups and colours; changes go only
 * through the list passed to applyTo.
 */
#include "ui/todo/TdlgTodoEdit.h"

#include "organiser/todo/TTodoList.h"
#include "organiser/todo/TodoView.h"
#include "ui/todo/TodoIcons.h"
#include "ui/todo/TodoMemoEdit.h"
#include "ui/widgets/ColorPicker.h"
#include "ui/widgets/DialogButtons.h"
#include "utilities/translation/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace ov {

namespace {

// Form labels are the translated text followed by a colon.
QString label(int textNo)
{
    return GetText(textNo) + QLatin1Char(':');
}

} // namespace

TdlgTodoEdit::TdlgTodoEdit(const TTodoList &list, QWidget *parent)
    : QDialog(parent)
    , m_list(list)
{
    setObjectName(QStringLiteral("TdlgTodoEdit"));
    setWindowTitle(GetText(2409));
    auto *form = new QFormLayout;

    m_subject = new QLineEdit(this);
    m_subject->setObjectName(QStringLiteral("dfSubject"));
    form->addRow(label(2424), m_subject);

    m_group = new QComboBox(this);
    m_group->setObjectName(QStringLiteral("cmbGroup"));
    // Editable, so a new group name can be typed; NoInsert keeps typed names out of the drop-down
    // entries.
    m_group->setEditable(true);
    m_group->setInsertPolicy(QComboBox::NoInsert);
    QStringList groups = list.Groups();
    groups.sort(Qt::CaseInsensitive);
    m_group->addItems(groups);
    // Index -1 with empty text means a new item starts without a group.
    m_group->setCurrentIndex(-1);
    m_group->setEditText(QString());
    form->addRow(label(2443), m_group);

    m_color = new ColorPicker(this);
    m_color->setObjectName(QStringLiteral("rzColorGroup"));
    m_color->setDefaultColor(kColorWindowText);
    // Starts at the colour the list gives to items without a group.
    m_color->setColor(list.GroupColorOf(nullptr, QString()));
    form->addRow(QString(), m_color);
    connect(m_group, &QComboBox::editTextChanged, this,
        [this](const QString &text) { m_color->setColor(m_list.GroupColorOf(nullptr, text)); });

    m_priority = new QComboBox(this);
    m_priority->setObjectName(QStringLiteral("cmbPriority"));
    for (int p = 0; p < 4; ++p)
        m_priority->addItem(TodoPriorityIcon(p), TodoPriorityName(p));
    // The entry index is the priority value itself, since loadItem and applyTo pass it straight
    // through; the four entries cover values 0 to 3.
    m_priority->setCurrentIndex(PriorityNormal);
    form->addRow(label(2444), m_priority);

    m_completion = new QSpinBox(this);
    m_completion->setObjectName(QStringLiteral("dfCompletion"));
    m_completion->setRange(0, 100);
    // The arrows move the value in steps of 25, for example 50 to 75; the range stops it at 0 and
    // 100.
    m_completion->setSingleStep(25);
    m_completion->setSuffix(QStringLiteral(" %"));
    form->addRow(label(2445), m_completion);

    const QDateTime now = OrgToDateTime(OrgNow());
    m_dueCheck = new QCheckBox(label(2446), this);
    m_dueCheck->setObjectName(QStringLiteral("cbDueDate"));
    m_dueDate = new QDateEdit(now.date(), this);
    m_dueDate->setObjectName(QStringLiteral("dfDueDate"));
    m_dueDate->setCalendarPopup(true);
    m_dueDate->setEnabled(false);
    connect(m_dueCheck, &QCheckBox::toggled, m_dueDate, &QWidget::setEnabled);
    form->addRow(m_dueCheck, m_dueDate);

    m_reminderCheck = new QCheckBox(label(2399), this);
    m_reminderCheck->setObjectName(QStringLiteral("cbReminder"));
    auto *reminderRow = new QHBoxLayout;
    m_reminderDate = new QDateEdit(now.date(), this);
    m_reminderDate->setObjectName(QStringLiteral("dfReminderDate"));
    m_reminderDate->setCalendarPopup(true);
    // Seconds are dropped, for example 14:30:45 is shown as 14:30.
    m_reminderTime = new QTimeEdit(QTime(now.time().hour(), now.time().minute()), this);
    m_reminderTime->setObjectName(QStringLiteral("dfReminderTime"));
    m_reminderDate->setEnabled(false);
    m_reminderTime->setEnabled(false);
    connect(m_reminderCheck, &QCheckBox::toggled, m_reminderDate, &QWidget::setEnabled);
    connect(m_reminderCheck, &QCheckBox::toggled, m_reminderTime, &QWidget::setEnabled);
    reminderRow->addWidget(m_reminderDate);
    reminderRow->addWidget(m_reminderTime);
    form->addRow(m_reminderCheck, reminderRow);

    m_memo = new TodoMemoEdit(this);
    m_memo->setObjectName(QStringLiteral("PlusMemo1"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(label(2143), this));
    layout->addWidget(m_memo, 1);
    layout->addLayout(OkCancelRow(this));
    resize(460, 460);
    m_subject->setFocus();
}

TdlgTodoEdit::~TdlgTodoEdit() = default;

void TdlgTodoEdit::setSubject(const QString &subject)
{
    m_subject->setText(subject);
}

void TdlgTodoEdit::setGroup(const QString &group)
{
    m_group->setEditText(group);
    m_color->setColor(m_list.GroupColorOf(nullptr, group));
}

void TdlgTodoEdit::loadItem(TTodoListItem &item)
{
    m_subject->setText(item.Subject);
    // Setting the group text fires editTextChanged, which sets the list's colour for that group;
    // the item's own colour is set afterwards below and overrides it, so this order matters.
    m_group->setEditText(item.Group);
    m_priority->setCurrentIndex(item.GetPriority());
    m_completion->setValue(item.Completion);
    // Zero means no date. A zero leaves the check box and the field as the constructor set them,
    // so this expects a freshly built dialog.
    if (item.DueDate != 0) {
        m_dueCheck->setChecked(true);
        m_dueDate->setDate(OrgToDate(item.DueDate));
    }
    if (item.ReminderDate != 0) {
        m_reminderCheck->setChecked(true);
        const QDateTime at = OrgToDateTime(item.ReminderDate);
        m_reminderDate->setDate(at.date());
        m_reminderTime->setTime(at.time());
    }
    m_color->setColor(item.GroupColor);
    m_memo->setPlainText(item.Memo);
}

bool TdlgTodoEdit::hasSubject() const
{
    // A subject made only of spaces counts as blank.
    return !m_subject->text().trimmed().isEmpty();
}

void TdlgTodoEdit::applyTo(TTodoList &list, TTodoListItem &item) const
{
    item.Subject = m_subject->text();
    // The typed text goes through MatchGroupName before it is stored, so the group name stored is
    // the one the list gives back.
    item.Group = list.MatchGroupName(m_group->currentText());
    item.SetPriority(m_priority->currentIndex());
    SetTodoItemCompletion(item, m_completion->value(), OrgToday());
    item.DueDate = m_dueCheck->isChecked() ? OrgFromDate(m_dueDate->date()) : 0;
    // Zero when the box is unchecked. The time is rebuilt from hour and minute only, so 14:30:45
    // is stored as 14:30.
    item.ReminderDate = m_reminderCheck->isChecked() ? OrgEncode(m_reminderDate->date(),
                            QTime(m_reminderTime->time().hour(), m_reminderTime->time().minute()))
                                                     : 0;
    item.GroupColor = m_color->color();
    item.Memo = m_memo->toPlainText();
    // Called after GroupColor is set, so the list receives the colour the user picked.
    list.ApplyGroupColor(&item);
}

} // namespace ov
