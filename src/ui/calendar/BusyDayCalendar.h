#pragma once

#include <QCalendarWidget>
#include <QSet>

namespace ov {

// A month calendar that draws busy days bold on yellow and Saturdays and
// Sundays in red (the side calendar, and the date edit's drop-down).
class BusyDayCalendar : public QCalendarWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusyDayCalendar)

public:
    explicit BusyDayCalendar(QWidget *parent = nullptr);
    ~BusyDayCalendar() override;

    void setBusyDays(const QSet<QDate> &days);
    bool isBusy(QDate day) const { return m_busy.contains(day); }
    // The days shown on the current month page (with the neighbours' days).
    QDate firstShownDay() const;
    QDate lastShownDay() const;

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    QSet<QDate> m_busy;
};

} // namespace ov
