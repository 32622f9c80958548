#pragma once

#include <QString>

namespace ov {

// The caption of the main window, every message box and every task dialog.
QString ApplicationTitle();

} // namespace ov
