#pragma once

#include "core/ColorValue.h"
#include "core/OrgDateTime.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;
class QTimeEdit;

namespace ov {

class ColorPicker;
class TTodoList;
class TTodoListItem;
class TodoMemoEdit;

// The item dialog of the to-do list: subject, group, priority, completion,
// due date, reminder, group colour and memo.
class TdlgTodoEdit : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgTodoEdit)

public:
    // Today for the dates, now for the reminder time, the colour of the items
    // without group.
    TdlgTodoEdit(const TTodoList &list, QWidget *parent = nullptr);
    ~TdlgTodoEdit() override;

    // Fills the fields from an item.
    void loadItem(TTodoListItem &item);
    // The subject is not blank.
    bool hasSubject() const;
    // Writes the fields into the item (the list finds the group's form and
    // gives the group the picked colour).
    void applyTo(TTodoList &list, TTodoListItem &item) const;

    void setSubject(const QString &subject);
    // The group text; the colour follows the group.
    void setGroup(const QString &group);

    QLineEdit *subjectField() const { return m_subject; }

private:
    const TTodoList &m_list;
    QLineEdit *m_subject = nullptr;
    QComboBox *m_group = nullptr;
    QComboBox *m_priority = nullptr;
    QSpinBox *m_completion = nullptr;
    QCheckBox *m_dueCheck = nullptr;
    QDateEdit *m_dueDate = nullptr;
    QCheckBox *m_reminderCheck = nullptr;
    QDateEdit *m_reminderDate = nullptr;
    QTimeEdit *m_reminderTime = nullptr;
    ColorPicker *m_color = nullptr;
    TodoMemoEdit *m_memo = nullptr;
};

} // namespace ov
