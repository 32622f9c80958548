#include "core/WindowSize.h"

namespace ov {

bool MaximisedSizePending(bool maximiseWanted, QSize frame, QSize available)
{
    if (!maximiseWanted || available.isEmpty())
        return false;
    // Window managers may leave a maximised window a little short of the
    // free area (size increments, panels); nine tenths count as arrived.
    return frame.width() * 10 < available.width() * 9 || frame.height() * 10 < available.height() * 9;
}

} // namespace ov
