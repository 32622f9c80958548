#pragma once

#include <QIcon>
#include <QString>

namespace ov {

// The drawn icons of the to-do grid and the caption of each priority
// ("Urgent", "High", "Normal", "Low" in the current language).
QIcon TodoPriorityIcon(int priority);
QIcon TodoMemoIcon();
QString TodoPriorityName(int priority);

} // namespace ov
