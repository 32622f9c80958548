#pragma once

#include <functional>

namespace ov {

// Starting the program again is the platform's business, which the libraries
// cannot reach; main() installs the real launcher, tests install their own.
//
// A launcher starts a new instance of the program with the command line and
// working directory of this run. The new instance waits until this process
// has ended before it starts for real, so this process must end right after.
// Returns whether the new instance was started.
using RestartLauncher = std::function<bool()>;

// Installs a launcher and returns the previous one; an empty one removes it.
RestartLauncher SetRestartLauncher(RestartLauncher launcher);

// Starts the new instance through the installed launcher; false when none is
// installed or the start failed.
bool LaunchNewInstance();

// Restarts the program: starts the new instance, then ends this process at
// once through FatalExit(exitCode), without saving anything and without the
// shutdown steps. Returns only when the FatalExit handler returned (tests);
// the result tells whether the new instance was started.
bool RestartProgram(int exitCode);

} // namespace ov
