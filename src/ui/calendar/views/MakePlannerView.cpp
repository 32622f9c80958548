// Placeholder until the drawn views land: an empty view that keeps the
// values it is given, so the calendar page can be built against the interface.
#include "ui/calendar/views/PlannerView.h"

namespace ov {
namespace {

class EmptyPlannerView final : public PlannerView
{
public:
    EmptyPlannerView(PlannerViewKind kind, QWidget *parent)
        : PlannerView(parent)
        , m_kind(kind)
    { }
    PlannerViewKind kind() const override { return m_kind; }
    void setSource(PlannerSource *) override { }
    void setDate(QDate date) override { m_date = date; }
    QDate date() const override { return m_date; }
    void setWeekStart(Qt::DayOfWeek) override { }
    void setTimeScale(int) override { }
    void setAutoSize(bool) override { }
    QList<PlannerEntry *> selectedEntries() const override { return {}; }
    PlannerSelection selectedRange() const override { return {}; }
    OrgDateTime selectedTime() const override { return m_time; }
    void setSelectedTime(OrgDateTime time) override { m_time = time; }

private:
    PlannerViewKind m_kind;
    QDate m_date;
    OrgDateTime m_time = 0;
};

} // namespace

PlannerView *MakePlannerView(PlannerViewKind kind, QWidget *parent)
{
    return new EmptyPlannerView(kind, parent);
}

} // namespace ov
