#pragma once

#include <functional>

namespace ov {

// A configuration error the program cannot run with (a missing custom data
// folder, no language file at all) ends the process after its message was
// shown. The ending goes through a replaceable handler so that tests can
// observe it: when the handler returns, FatalExit returns too and the caller
// abandons its operation with a failure result.
using FatalExitHandler = std::function<void(int exitCode)>;

// Calls the installed handler; the default one flushes standard output and
// ends the process at once with the code, without running the destructors
// of objects that the application still holds.
void FatalExit(int exitCode = 1);

// Installs a handler and returns the previous one; an empty handler restores
// the default.
FatalExitHandler SetFatalExitHandler(FatalExitHandler handler);

// Installs a handler that counts the calls and remembers the last code, for
// its lifetime (tests).
class FatalExitRecorder
{
public:
    FatalExitRecorder();
    ~FatalExitRecorder();
    FatalExitRecorder(const FatalExitRecorder &) = delete;
    FatalExitRecorder &operator=(const FatalExitRecorder &) = delete;

    int calls() const { return m_calls; }
    int lastCode() const { return m_lastCode; }

private:
    FatalExitHandler m_previous;
    int m_calls = 0;
    int m_lastCode = 0;
};

} // namespace ov
