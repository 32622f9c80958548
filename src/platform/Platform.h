#pragma once

#include <QString>

// The only place that knows the operating system. Everything above asks
// these functions instead of calling the system directly.
namespace ov::platform {

// The login name of the current user ("" when it cannot be found).
QString loginName();

} // namespace ov::platform
