#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace ov {

class TPlanner;

// The calendar's iCalendar commands: import asks for an .ics file, adds its
// events that are not there yet (a progress dialog while a large file is
// read) and says how many were added and skipped; export asks where to
// write every saved appointment and yearly event. Errors name the file.
void ImportICalendar(QWidget *parent, TPlanner &planner);
void ExportICalendar(QWidget *parent, const TPlanner &planner);

// The same for a file already chosen. False when nothing was read or
// written; a message has said why.
bool ImportICalendarFile(QWidget *parent, TPlanner &planner, const QString &path);
bool ExportICalendarFile(const TPlanner &planner, const QString &path);

// Whether the export command has anything to write (its enabled state).
bool CanExportICalendar(const TPlanner &planner);

// Tests choose the file instead of the file dialogs (save: for the
// export); an empty function restores the dialogs.
using ICalendarFileChooser = std::function<QString(bool save)>;
void SetICalendarFileChooser(ICalendarFileChooser chooser);

} // namespace ov
