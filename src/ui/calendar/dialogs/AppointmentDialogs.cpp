/*
 * Opens the appointment dialogs on a planner and turns accepted input into changes to its item
 * list through the appointment rules.
 */
#include "ui/calendar/dialogs/AppointmentDialogs.h"

#include "organiser/calendar/AppointmentRules.h"
#include "organiser/calendar/TPlanner.h"
#include "ui/calendar/dialogs/TdlgPlannerEdit.h"
#include "ui/calendar/dialogs/TdlgPlannerYearly.h"

namespace ov {

bool NewAppointment(QWidget *parent, TPlanner &planner, const PlannerSelection &selection)
{
    // Without an item list nothing can be added, so the dialog is not shown at all.
    if (!planner.Source())
        return false;
    TdlgPlannerEdit dialog(parent);
    dialog.setFields(NewAppointmentFields(selection, OrgToDate(OrgToday())));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return AddAppointments(planner, dialog.fields()) > 0;
}

bool EditAppointment(QWidget *parent, TPlanner &planner, PlannerEntry *entry)
{
    PlannerSource *source = planner.Source();
    // The entry must still be in the list before its fields are read.
    if (!entry || !source || source->indexOf(entry) < 0)
        return false;
    TdlgPlannerEdit dialog(parent);
    dialog.setFields(FieldsOfEntry(*entry));
    dialog.setEditing();
    // Generated occurrences and entries the program did not make are shown
    // only.
    const bool readOnly = !entry->Item || entry->Item->Generated;
    SeriesInfo series;
    if (readOnly) {
        dialog.setReadOnly();
    } else {
        series = PrepareSeriesEdit(planner, *entry);
        if (series.isSeries())
            dialog.setSeries(series.count);
    }
    // A read-only dialog returns false even when accepted, because nothing was changed.
    if (dialog.exec() != QDialog::Accepted || readOnly)
        return false;
    // The entry may have gone while the dialog was open.
    if (source->indexOf(entry) < 0)
        return false;
    // The series info prepared before the dialog opened tells the edit whether it applies to the
    // whole series.
    return ApplyAppointmentEdit(planner, *entry, dialog.fields(), series) > 0;
}

void ShowYearlyEvents(QWidget *parent, TPlanner &planner)
{
    TdlgPlannerYearly dialog(planner, parent);
    dialog.exec();
}

} // namespace ov
