// Placeholder until the appointment dialogs land.
#include "ui/calendar/dialogs/AppointmentDialogs.h"

namespace ov {

bool NewAppointment(QWidget *, TPlanner &, const PlannerSelection &) { return false; }
bool EditAppointment(QWidget *, TPlanner &, PlannerEntry *) { return false; }
void ShowYearlyEvents(QWidget *, TPlanner &) { }

} // namespace ov
