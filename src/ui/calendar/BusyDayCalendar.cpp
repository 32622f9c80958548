/*
 * Marks busy days on a month calendar. The owner hands in a set of dates with setBusyDays, and
 * paintCell draws any date in that set itself while leaving every other date to the base calendar.
 * firstShownDay and lastShownDay give the date range around the current month page, so the owner
 * can work out which busy days to hand in.
 */
#include "ui/calendar/BusyDayCalendar.h"

#include <QPainter>
#include <QTextCharFormat>

namespace ov {

BusyDayCalendar::BusyDayCalendar(QWidget *parent)
    : QCalendarWidget(parent)
{
    // Weekend names are red in the header and, through the base painter, in cells that are not
    // busy; paintCell repeats the red for busy weekend cells.
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QTextCharFormat weekend;
    weekend.setForeground(QColor(Qt::red));
    setWeekdayTextFormat(Qt::Saturday, weekend);
    setWeekdayTextFormat(Qt::Sunday, weekend);
}

BusyDayCalendar::~BusyDayCalendar() = default;

void BusyDayCalendar::setBusyDays(const QSet<QDate> &days)
{
    // An unchanged set returns before updateCells, so handing in the same days again triggers no
    // repaint.
    if (days == m_busy)
        return;
    m_busy = days;
    updateCells();
}

QDate BusyDayCalendar::firstShownDay() const
{
    // Six weeks are shown, starting on or before the first of the month.
    const QDate first(yearShown(), monthShown(), 1);
    // The modulo gives the days back to the week's first day, and 7 more are subtracted. Example:
    // the first is a Wednesday and weeks start on Monday, so (3 - 1 + 7) % 7 = 2, and the result
    // is first.addDays(-9), the Monday of the week before.
    return first.addDays(-((first.dayOfWeek() - int(firstDayOfWeek()) + 7) % 7) - 7);
}

QDate BusyDayCalendar::lastShownDay() const
{
    // 49 days after firstShownDay, so the range spans seven weeks.
    return firstShownDay().addDays(7 * 7);
}

void BusyDayCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    if (!m_busy.contains(date)) {
        QCalendarWidget::paintCell(painter, rect, date);
        return;
    }
    painter->save();
    painter->fillRect(rect, QColor(Qt::yellow));
    QFont font = painter->font();
    font.setBold(true);
    painter->setFont(font);
    // Qt numbers Saturday 6 and Sunday 7, so >= Saturday matches both.
    const bool weekend = date.dayOfWeek() >= Qt::Saturday;
    const bool otherMonth = date.month() != monthShown();
    // Days of the neighbouring months are grey whatever their weekday.
    painter->setPen(otherMonth ? QColor(Qt::gray) : (weekend ? QColor(Qt::red) : QColor(Qt::black)));
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    // The selection frame is drawn here because this branch never calls the base painter.
    if (date == selectedDate()) {
        painter->setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter->drawRect(rect.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

} // namespace ov
