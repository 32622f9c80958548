#pragma once

// The organiser subsystem: the to-do, calendar, contact and alarm stores and
// what is built on them. Each store lives in its own header.
namespace ov::organiser {

// File names of the stores in the config folder.
inline constexpr char kTodoFile[] = "todo.xml";
inline constexpr char kPlannerFile[] = "planner.xml";
inline constexpr char kContactsFile[] = "contacts.xml";
inline constexpr char kAlarmFile[] = "alarm.xml";

} // namespace ov::organiser
