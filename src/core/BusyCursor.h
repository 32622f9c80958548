#pragma once

#include <QtGlobal>
#include <optional>

namespace ov {

// The process has one busy cursor, like a single global cursor setting:
// code 1 shows the hourglass (wait cursor), 2 the application-starting
// cursor, any other value the default cursor. Setting it replaces whatever
// override cursor was showing. Does nothing without a GUI application or off
// the GUI thread, so library code may call it freely.
void BusyCursor(int code);

// Shows a busy cursor for the lifetime of the guard and puts back the cursor
// that was showing before (the default for an outermost guard) on every way
// out, exceptions included.
class BusyCursorGuard
{
    Q_DISABLE_COPY_MOVE(BusyCursorGuard)

public:
    explicit BusyCursorGuard(int code = 1);
    ~BusyCursorGuard();

private:
    std::optional<int> m_previousShape;
    bool m_active = false;
};

} // namespace ov
