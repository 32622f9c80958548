#pragma once

#include <QString>

// The only place that knows the operating system. Everything above asks
// these functions instead of calling the system directly.
namespace ov::platform {

// The login name of the current user ("" when it cannot be found).
QString loginName();

// Decrypted notes and typed passwords must not end up in a core file: the
// process writes none (soft and hard limit 0) and is not dumpable, which also
// keeps other processes of the user from attaching to it. False when the
// system refused.
bool DisableCoreDumps();

} // namespace ov::platform
