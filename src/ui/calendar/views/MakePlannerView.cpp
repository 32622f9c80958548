/*
 * Builds the view for a kind: day and week get a time grid, month and year a day grid, and any
 * other value gives nullptr.
 */
#include "ui/calendar/views/DayGridView.h"
#include "ui/calendar/views/PlannerView.h"
#include "ui/calendar/views/TimeGridView.h"

namespace ov {

PlannerView *MakePlannerView(PlannerViewKind kind, QWidget *parent)
{
    switch (kind) {
    case PlannerViewKind::Day:
    case PlannerViewKind::Week:
        return new TimeGridView(kind, parent);
    case PlannerViewKind::Month:
    case PlannerViewKind::Year:
        return new DayGridView(kind, parent);
    }
    return nullptr;
}

} // namespace ov
