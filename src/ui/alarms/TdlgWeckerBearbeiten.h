#pragma once

#include "organiser/alarms/AlarmRules.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimeEdit;

namespace ov {

class TAlarmList;
class TAlarmItem;

// The alarm dialog: a new alarm (`alarm` null; created in the list on OK)
// or an existing one. The date and time fields and the minutes from now
// follow each other; the repeat flags allow weekdays, or monthly, or yearly.
class TdlgWeckerBearbeiten : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgWeckerBearbeiten)

public:
    // `now` is the moment the minutes count from (the clock's now).
    TdlgWeckerBearbeiten(
        TAlarmList &list, TAlarmItem *alarm, const QDateTime &now, QWidget *parent = nullptr);
    ~TdlgWeckerBearbeiten() override;

    // The alarm stored on OK (the new one when the dialog created it).
    TAlarmItem *alarm() const { return m_alarm; }

    void accept() override;

private:
    void applyTexts();
    void dateOrTimeChanged();
    void minutesEdited(const QString &text);
    void flagToggled(int index, bool checked);
    void recomputeMinutes();
    void updateMinutesEnabled();
    AlarmFlags flags() const;
    AlarmMoment moment() const;

    TAlarmList &m_list;
    TAlarmItem *m_alarm = nullptr;
    AlarmMoment m_reference;
    QTime m_presetTime;
    bool m_updating = false; // a field is being set by the other: no echo back

    QDateEdit *m_date = nullptr;
    QTimeEdit *m_time = nullptr;
    QLineEdit *m_minutes = nullptr;
    QLabel *m_minutesBefore = nullptr;
    QLabel *m_minutesAfter = nullptr;
    QLineEdit *m_info = nullptr;
    QLabel *m_infoLabel = nullptr;
    QLabel *m_repeatLabel = nullptr;
    std::array<QCheckBox *, 9> m_flags {};
};

} // namespace ov
