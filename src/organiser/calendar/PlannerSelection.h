#pragma once

#include "core/OrgDateTime.h"

namespace ov {

// A span of time the user selected in a planner view (whole time slots in the
// day and week views, whole days in the month and year views, where the end is
// midnight after the last day). Both zero when nothing is selected.
struct PlannerSelection
{
    OrgDateTime start = 0;
    OrgDateTime end = 0;
    bool isValid() const { return start != 0 && end != 0; }
};

} // namespace ov
