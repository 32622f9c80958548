/*
 * Checks FatalExit and FatalExitRecorder. With no handler set, FatalExit ends the process with the
 * given code, shown in a forked child. A recorder replaces the current handler for its lifetime,
 * counts calls and keeps the last code, then puts the previous handler back.
 */
#include "core/FatalExit.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ov;

namespace {

TEST(FatalExit, defaultHandlerEndsTheProcessWithTheCode)
{
    // The default handler ends the process, so it runs in a child and the parent reads the exit
    // status.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FatalExit(7);
        _exit(0); // reached only when FatalExit returned
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The child's exit code must be the one passed to FatalExit, not the 0 from the fallback
    // _exit.
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST(FatalExit, recorderObservesAndRestoresThePreviousHandler)
{
    int outer = 0;
    // An outer handler set before the recorder, used to see which handler receives each call.
    SetFatalExitHandler([&](int code) { outer = code; });
    {
        FatalExitRecorder recorder;
        FatalExit(3);
        EXPECT_EQ(recorder.calls(), 1);
        EXPECT_EQ(recorder.lastCode(), 3);
        // While the recorder lives, the outer handler is not called.
        EXPECT_EQ(outer, 0);
    }
    FatalExit(5);
    // After the recorder is destroyed, the outer handler receives calls again.
    EXPECT_EQ(outer, 5);
    // The outer handler refers to a local variable, so it is cleared before the test returns.
    SetFatalExitHandler({});
}

} // namespace
