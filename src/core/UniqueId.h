#pragma once

#include <QString>

namespace ov {

// A text that is unique within this process and practically unique across
// runs: the local date-time from ov::clock() as "yyyyMMddhhmmsszzz" followed
// by a process-wide counter (1, 2, ... 999999, then 1 again). Safe to call
// from any thread. Used for repeat-series ids and temporary file names.
QString MakeUniqueId();

namespace detail {
// Tests only: the next MakeUniqueId uses this counter value (1..999999).
void SetUniqueIdCounter(int next);
} // namespace detail

} // namespace ov
