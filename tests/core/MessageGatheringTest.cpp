#include "core/MessageGathering.h"

#include "core/MessageBox.h"

#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace ov;

namespace {

// One save of everything that fails in several places says so once, after
// the work, with every failure; questions are still asked when they come.
TEST(MessageGathering, informationIsShownOnceAtTheEndOfTheOutermostGathering)
{
    test::ScriptedPrompter prompter;
    prompter.queueAnswer(MessageResult::No);
    {
        const MessageGathering outer(QStringLiteral("Not everything could be saved:"));
        ShowMessage(MessageKind::Information, QStringLiteral("note A"));
        {
            const MessageGathering inner(QStringLiteral("inner heading is not used"));
            ShowMessage(MessageKind::Information, QStringLiteral("store B"));
            ShowMessage(MessageKind::Information, QStringLiteral("note A")); // the same again
            EXPECT_EQ(inner.messages(), QStringList({ "note A", "store B" }));
        }
        EXPECT_EQ(ShowMessage(MessageKind::QuestionYesNo, QStringLiteral("close anyway?")), MessageResult::No);
        EXPECT_EQ(prompter.texts(), QStringList({ "close anyway?" }));
        ShowMessage(MessageKind::Information, QStringLiteral("index C"));
    }
    EXPECT_EQ(prompter.texts(),
        QStringList({ "close anyway?", "Not everything could be saved:\n\nnote A\n\nstore B\n\nindex C" }));

    // Nothing failed: nothing is shown; afterwards messages show at once.
    prompter.clear();
    { const MessageGathering quiet(QStringLiteral("heading")); }
    EXPECT_TRUE(prompter.texts().isEmpty());
    ShowMessage(MessageKind::Information, QStringLiteral("alone"));
    EXPECT_EQ(prompter.texts(), QStringList({ "alone" }));
}

} // namespace
