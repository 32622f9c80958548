/*
 * Stands in for a real planner view in tests without drawing anything. Each setter stores its
 * argument and each getter returns a stored value, so a test can read back what the page pushed in
 * and preset what the page reads out. The kind is fixed at construction. Source and date stay
 * private behind getters, while the other state is public fields that tests read or write
 * directly.
 */
#pragma once

#include "ui/calendar/views/PlannerView.h"

namespace ov::test {

// A planner view that draws nothing: it keeps what the page gives it and
// lets a test set its selection and send its signals.
class FakePlannerView final : public PlannerView
{
public:
    FakePlannerView(PlannerViewKind kind, QWidget *parent)
        : PlannerView(parent)
        , m_kind(kind)
    { }
    PlannerViewKind kind() const override { return m_kind; }
    void setSource(PlannerSource *source) override { m_source = source; }
    void setDate(QDate date) override
    {
        m_date = date;
        // Counts calls rather than changes, so a test can tell that the page set the date, even
        // when it sets the same value again.
        ++dateSets;
    }
    QDate date() const override { return m_date; }
    void setWeekStart(Qt::DayOfWeek day) override { weekStart = day; }
    void setTimeScale(int minutes) override { timeScale = minutes; }
    void setAutoSize(bool on) override { autoSize = on; }
    QList<PlannerEntry *> selectedEntries() const override { return selection; }
    PlannerSelection selectedRange() const override { return range; }
    OrgDateTime selectedTime() const override { return time; }
    void setSelectedTime(OrgDateTime t) override { time = t; }

    PlannerSource *source() const { return m_source; }


    // Public fields take what the page sets and hold the selection a test wants the page to read.
    Qt::DayOfWeek weekStart = Qt::Monday;
    int timeScale = 0;
    bool autoSize = true;
    int dateSets = 0;
    QList<PlannerEntry *> selection;
    PlannerSelection range;
    OrgDateTime time = 0;

private:
    PlannerViewKind m_kind;
    PlannerSource *m_source = nullptr;
    QDate m_date;
};

} // namespace ov::test
