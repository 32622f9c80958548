/*
 * Drives a ScriptedPrompter through the process-wide ov::prompter() interface and checks that each
 * task call takes the next queued answer and is recorded in call order. The calls go through
 * `asked`, not `p`, yet are answered from p's queues, so p must exist before the calls are made.
 */
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using ov::MessageKind;
using ov::MessageResult;
using ov::test::ScriptedPrompter;

// Tests of code that asks through task dialogs rely on these scripts.
TEST(ScriptedPrompterTasks, answersFromItsQueuesAndRecordsTheCalls)
{
    ScriptedPrompter p;
    ov::Prompter &asked = ov::prompter();
    // Button and option choices share one queue that is consumed in call order, so 2 goes to
    // taskChooseButton, 3 to taskChooseOption, and the third call finds the queue empty.
    p.queueChoice(2);
    p.queueChoice(3);
    EXPECT_EQ(asked.taskChooseButton("H", "T", { "A", "B" }), 2);
    EXPECT_EQ(asked.taskChooseOption("H2", "T2", { "x", "y", "z" }, 1), 3);
    EXPECT_EQ(asked.taskChooseButton("H", "T", { "A" }), -1); // queue empty

    QString text = QStringLiteral("old");
    // A nullopt answer makes taskAskText return false and leave the text untouched, the same as an
    // empty queue does on the third call.
    p.queueTextAnswer(std::nullopt);
    p.queueTextAnswer(QStringLiteral("new"));
    EXPECT_FALSE(asked.taskAskText("H", "Name", text));
    EXPECT_EQ(text, QStringLiteral("old"));
    EXPECT_TRUE(asked.taskAskText("H", "Name", text, QPoint(5, 6)));
    EXPECT_EQ(text, QStringLiteral("new"));
    EXPECT_FALSE(asked.taskAskText("H", "Name", text));
    EXPECT_EQ(text, QStringLiteral("new"));

    bool checked = false;
    p.queueAnswer(MessageResult::Yes);
    // The answer and the check state come from separate queues; the second confirm finds both
    // empty, returns No and leaves `checked` alone.
    p.queueCheckState(true);
    EXPECT_EQ(
        asked.confirmWithCheckBox(MessageKind::QuestionYesNo, "Sure?", "Again", checked), MessageResult::Yes);
    EXPECT_TRUE(checked);
    EXPECT_EQ(
        asked.confirmWithCheckBox(MessageKind::QuestionYesNo, "Sure?", "Again", checked), MessageResult::No);
    EXPECT_TRUE(checked); // no scripted state: left as it was

    asked.taskShowText("Head", "Body", ov::Prompter::TextSize::Large, true);

    const auto &calls = p.taskCalls();
    // Nine calls in order: three choices (0 to 2), three text prompts (3 to 5), two confirmations
    // (6, 7) and one shown text (8). So calls[4] is the second prompt, which saw "old" because the
    // first prompt was cancelled.
    ASSERT_EQ(calls.size(), 9);
    EXPECT_EQ(calls[1].op, ScriptedPrompter::TaskOp::ChooseOption);
    EXPECT_EQ(calls[1].options, (QStringList { "x", "y", "z" }));
    EXPECT_EQ(calls[1].selectedIndex, 1);
    EXPECT_EQ(calls[4].input, QStringLiteral("old"));
    EXPECT_EQ(calls[4].screenPos, QPoint(5, 6));
    EXPECT_EQ(calls[6].checkText, QStringLiteral("Again"));
    EXPECT_EQ(calls[8].op, ScriptedPrompter::TaskOp::ShowText);
    EXPECT_EQ(calls[8].size, ov::Prompter::TextSize::Large);
    EXPECT_TRUE(calls[8].topMost);
    // The message-box side still sees the confirmations and the shown text.
    EXPECT_EQ(p.texts(), (QStringList { "Sure?", "Sure?", "Head\n\nBody" }));
}
