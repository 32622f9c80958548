#pragma once

#include "organiser/calendar/PlannerSelection.h"

class QWidget;

namespace ov {

class TPlanner;
struct PlannerEntry;

// The appointment dialog for a new appointment (a series when the user asks
// for one), starting from the view's selected range when there is one.
// Returns whether appointments were added to the planner's item list.
bool NewAppointment(QWidget *parent, TPlanner &planner, const PlannerSelection &selection);
// The appointment dialog on an entry (read-only for a generated occurrence;
// for a member of a series the change applies to the whole series). Returns
// whether anything was changed.
bool EditAppointment(QWidget *parent, TPlanner &planner, PlannerEntry *entry);
// The list of yearly events (new, edit, delete). The caller renews the
// generated occurrences afterwards.
void ShowYearlyEvents(QWidget *parent, TPlanner &planner);

} // namespace ov
