#pragma once

#include <QSize>

namespace ov {

// A window that is to be maximised but whose frame is still clearly smaller
// than the screen's free area has not got its maximised size yet: the
// window manager sets it a moment after the window appears.
bool MaximisedSizePending(bool maximiseWanted, QSize frame, QSize available);

} // namespace ov
