#include "core/WindowSize.h"

#include <gtest/gtest.h>

using namespace ov;

TEST(WindowSize, maximisedSizePendingUntilTheFrameFillsTheFreeArea)
{
    const QSize free(1920, 1050);
    const struct
    {
        bool wanted;
        QSize frame;
        bool pending;
    } cases[] = {
        { true, QSize(800, 600), true }, // the normal size, before the window manager acts
        { true, QSize(1920, 600), true }, // only as wide
        { true, QSize(1920, 1050), false },
        { true, QSize(1900, 1000), false }, // a little short counts as arrived
        { false, QSize(800, 600), false }, // not to be maximised
    };
    for (const auto &c : cases)
        EXPECT_EQ(MaximisedSizePending(c.wanted, c.frame, free), c.pending) << c.frame.width();
    EXPECT_FALSE(MaximisedSizePending(true, QSize(800, 600), QSize()));
}
