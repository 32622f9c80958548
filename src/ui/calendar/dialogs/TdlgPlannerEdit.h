#pragma once

#include "organiser/calendar/AppointmentRules.h"

#include <QDialog>
#include <QDate>
#include <QTime>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;

namespace ov {

class ColorPicker;

// The appointment dialog: the task page (subject, start, end, all-day,
// colour, reminders, note) and the repeat page of a new appointment. OK is
// accepted only when ValidateAppointment accepts the fields; a refusal shows
// its message and puts the focus on the field concerned.
class TdlgPlannerEdit : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgPlannerEdit)

public:
    explicit TdlgPlannerEdit(QWidget *parent = nullptr);
    ~TdlgPlannerEdit() override;

    // Fills every field. The times given here are those unticking all-day
    // restores.
    void setFields(const AppointmentFields &fields);
    // The fields as the user left them (repeat only while the repeat page is
    // offered and ticked).
    AppointmentFields fields() const;

    // Editing an existing appointment: no repeat page.
    void setEditing();
    // A member of a series of `count` entries: the note says so; the days and
    // the repeat box cannot be changed, the edit applies to every member.
    void setSeries(int count);
    // A generated occurrence: nothing can be changed and OK is disabled.
    void setReadOnly();

    void accept() override;

private:
    void applyTexts();
    void updateEnabled();
    void allDayToggled(bool checked);
    void repeatToggled(bool checked);
    void focusField(AppointmentField field);

    AppointmentFields m_fields;
    QTime m_openStartTime;
    QTime m_openEndTime;
    QDate m_shownStartDate;
    bool m_editing = false;
    bool m_series = false;
    bool m_readOnly = false;

    QTabWidget *m_pages = nullptr;
    QWidget *m_taskPage = nullptr;
    QWidget *m_repeatPage = nullptr;
    QLabel *m_subjectLabel = nullptr;
    QLineEdit *m_subject = nullptr;
    QLabel *m_startLabel = nullptr;
    QDateEdit *m_startDate = nullptr;
    QTimeEdit *m_startTime = nullptr;
    QLabel *m_endLabel = nullptr;
    QDateEdit *m_endDate = nullptr;
    QTimeEdit *m_endTime = nullptr;
    QCheckBox *m_allDay = nullptr;
    QLabel *m_colorLabel = nullptr;
    ColorPicker *m_color = nullptr;
    QCheckBox *m_remindAtStart = nullptr;
    QCheckBox *m_remindBefore = nullptr;
    QSpinBox *m_leadValue = nullptr;
    QComboBox *m_leadUnit = nullptr;
    QLabel *m_seriesNote = nullptr;
    QLabel *m_memoLabel = nullptr;
    QPlainTextEdit *m_memo = nullptr;

    QCheckBox *m_repeat = nullptr;
    QGroupBox *m_pattern = nullptr;
    QRadioButton *m_daily = nullptr;
    QRadioButton *m_weekly = nullptr;
    QRadioButton *m_monthly = nullptr;
    QRadioButton *m_yearly = nullptr;
    QGroupBox *m_range = nullptr;
    QRadioButton *m_endByDate = nullptr;
    QDateEdit *m_repeatEndDate = nullptr;
    QRadioButton *m_endAfter = nullptr;
    QSpinBox *m_repeatCount = nullptr;
    QLabel *m_repeatCountLabel = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace ov
