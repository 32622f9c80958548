#pragma once

#include "organiser/calendar/AppointmentRules.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace ov {

class ColorPicker;

// One yearly event: subject, date, colour, the reminder on the day and the
// one some days before. OK stays disabled while the subject is blank.
class TdlgPlannerYearlyEdit : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgPlannerYearlyEdit)

public:
    // A new event: the defaults of a new event, dated today.
    explicit TdlgPlannerYearlyEdit(QWidget *parent = nullptr);
    ~TdlgPlannerYearlyEdit() override;

    void setFields(const YearlyFields &fields);
    YearlyFields fields() const;

    void accept() override;

private:
    void updateEnabled();

    QLabel *m_subjectLabel = nullptr;
    QLineEdit *m_subject = nullptr;
    QLabel *m_dateLabel = nullptr;
    QDateEdit *m_date = nullptr;
    QLabel *m_colorLabel = nullptr;
    ColorPicker *m_color = nullptr;
    QCheckBox *m_remindAtStart = nullptr;
    QCheckBox *m_remindBefore = nullptr;
    QSpinBox *m_daysBefore = nullptr;
    QLabel *m_daysLabel = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace ov
