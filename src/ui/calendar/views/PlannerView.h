#pragma once

#include "organiser/calendar/PlannerSelection.h"

#include <QDate>
#include <QList>
#include <QWidget>

namespace ov {

class PlannerSource;
struct PlannerEntry;

enum class PlannerViewKind { Day, Week, Month, Year };

// One of the four calendar views, drawing the entries of a shared item list.
// The calendar page talks to the views only through this interface: it feeds
// the list, sets the date, week start and slot length, reads the selection and
// reacts to the signals.
class PlannerView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlannerView)

public:
    using QWidget::QWidget;
    ~PlannerView() override = default;

    virtual PlannerViewKind kind() const = 0;
    // The list the view draws (not owned); nullptr shows no entries.
    virtual void setSource(PlannerSource *source) = 0;
    // Day view: that day; week view: the week holding the day (from the week
    // start); month view: its month; year view: its year.
    virtual void setDate(QDate date) = 0;
    virtual QDate date() const = 0;
    virtual void setWeekStart(Qt::DayOfWeek day) = 0;
    // Length of a time slot in minutes (day and week views; the others ignore it).
    virtual void setTimeScale(int minutes) = 0;
    // Month and year views: grow taller while a day's entries do not fit (true),
    // or keep the size and mark days with entries by a small red bar (false).
    virtual void setAutoSize(bool on) = 0;

    virtual QList<PlannerEntry *> selectedEntries() const = 0;
    // The selected time range; invalid when none.
    virtual PlannerSelection selectedRange() const = 0;
    // The moment the view's selection starts at (0 when none); the page keeps
    // its hour when it moves the view to another date.
    virtual OrgDateTime selectedTime() const = 0;
    virtual void setSelectedTime(OrgDateTime time) = 0;

signals:
    // The user moved or resized the entry (its times are already changed).
    void entryMoved(PlannerEntry *entry);
    // The user changed the entry's text in place (already stored in the entry).
    void entryTextEdited(PlannerEntry *entry);
    // Double-click or Enter: on an entry (edit) or on free time (entry nullptr: new).
    void editRequested(PlannerEntry *entry);
    // The Delete key with entries selected.
    void deleteRequested();
    // A click or key put the selection on this day.
    void dayChosen(QDate day);
    // A drag (move or resize) has ended.
    void dragEnded();
    void selectionChanged();
};

// Makes the view of that kind.
PlannerView *MakePlannerView(PlannerViewKind kind, QWidget *parent = nullptr);

} // namespace ov
