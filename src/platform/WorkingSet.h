#pragma once

namespace ov::platform {

// After the window went to the task bar or the tray, hands memory the
// process no longer uses back to the system. Does nothing where the
// platform offers no way to do so.
void trimWorkingSet();

} // namespace ov::platform
