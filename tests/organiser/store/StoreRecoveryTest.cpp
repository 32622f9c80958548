/*
 * Drives the damaged-file recovery through a scripted prompter and checks, for each dialog button
 * and follow-up answer, which message boxes appear, what becomes of the store file and its _bak
 * copy, and how the process ends. Every test gets a fresh temporary folder, a fake clock, an exit
 * recorder and a restart recorder as fixture members, so they are in place before the test body
 * runs and are undone after it. The recovery reports its end by throwing StoreRecoveryEnded, which
 * run() catches and hands back so the tests can read whether a restart was asked for. A
 * parameterised table lists, per case, the queued choice and answers, the expected boxes, the
 * final file state and the restart flag. A last test checks RestartProgram alone, with and without
 * a launcher installed.
 */
#include "support/TestFiles.h"
#include "organiser/store/StoreRecovery.h"

#include "core/FatalExit.h"
#include "core/ProgramRestart.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace ov;
using ov::test::FakeClock;
using ov::test::ScriptedPrompter;

using ov::test::readAll;
using ov::test::writeAll;

namespace {

// Store-specific sentence handed to the recovery; the dialog test expects it verbatim between the
// file path and the manual steps.
const QString kSentence = QStringLiteral("<b>This file contains all entered TODO items.</b>");

// Counts the restarts the recovery asks for, for its lifetime.
class RestartRecorder
{
public:
    // Installs a launcher that counts each call and reports success, keeping the launcher it
    // replaced so the destructor can put it back.
    RestartRecorder()
    {
        m_previous = SetRestartLauncher([this] {
            ++m_launches;
            return true;
        });
    }
    // Puts the earlier launcher back, so tests that run later do not inherit this counting lambda,
    // which captures this object.
    ~RestartRecorder() { SetRestartLauncher(std::move(m_previous)); }
    int launches() const { return m_launches; }

private:
    RestartLauncher m_previous;
    int m_launches = 0;
};

// Fixture shared by the dialog, button-table and failed-action tests; all helpers are members, so
// their lifetimes match one test.
class StoreRecoveryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every path used below lives in this folder, so the test stops here if the folder could
        // not be made.
        ASSERT_TRUE(m_dir.isValid());
        // The file need not exist yet; each test writes the bytes it wants there first.
        m_path = m_dir.filePath(QStringLiteral("todo.xml"));
    }

    // Runs the recovery and returns how it ended.
    std::optional<StoreRecoveryEnded> run()
    {
        // The queued choice and answers in the prompter decide which path the recovery takes; on
        // every path it ends by throwing, and the caught value is returned.
        try {
            RunDamagedFileRecovery(m_path, kSentence);
        } catch (const StoreRecoveryEnded &ended) {
            return ended;
        }
        return std::nullopt; // unreachable: the function is [[noreturn]]
    }

    QTemporaryDir m_dir;
    QString m_path;
    FakeClock m_clock; // the delete retries pause without waiting
    ScriptedPrompter m_prompter;
    FatalExitRecorder m_exit;
    RestartRecorder m_restart;
};

// Choice 3 is the exit button, so the task dialog is shown once and nothing else follows; only the
// recorded dialog call is inspected.
TEST_F(StoreRecoveryTest, dialogShowsHeaderTextAndButtonsExactly)
{
    // The bytes only need to exist, since the recovery is called directly rather than after a
    // failed parse.
    writeAll(m_path, "<root><todo>");
    m_prompter.queueChoice(3);
    run();

    ASSERT_EQ(m_prompter.taskCalls().size(), 1);
    const auto &call = m_prompter.taskCalls().first();
    EXPECT_EQ(call.op, ScriptedPrompter::TaskOp::ChooseButton);
    EXPECT_EQ(call.header, QStringLiteral("Error reading file"));
    // Lines are joined with CR LF, and the path is inserted as given between the underlined
    // heading and the store sentence.
    EXPECT_EQ(call.text,
        QStringLiteral("<u>The following file seems to be damaged:</u>\r\n") + m_path
            + QStringLiteral("\r\n\r\n<b>This file contains all entered TODO items.</b>\r\n\r\n"
                             "To avoid data loss, please apply one of the following steps to resolve this "
                             "problem:\r\n\r\n<u>Manual steps to solve that problem:</u>\r\n"
                             "1. Copy back a \"*.xml_bak\" file (same directory)\r\n"
                             "2. Try to fix that file manually via a text editor\r\n"
                             "3. Restore that file from an AutoBackup or a manual backup"));
    // The button order fixes the choice numbers used in the table below: 1 restores the bak file,
    // 2 deletes the file, 3 exits.
    EXPECT_EQ(call.buttons,
        (QStringList { QStringLiteral("Restore BAK file"), QStringLiteral("Delete all items"),
            QStringLiteral("Exit Ostravelina") }));
}

// State the store file must be in once the recovery has ended.
enum class FileAfter { Unchanged, FromBak, Deleted };

// One row of the button table, named for the generated test name.
struct ButtonCase
{
    const char *name;
    // Button number queued for the task dialog; -1 means the dialog was closed without pressing a
    // button.
    int choice;
    // Whether a good copy is written beside the damaged file under the _bak suffix.
    bool withBak;
    QList<MessageResult> answers; // to the questions, in order
    QList<std::pair<MessageKind, QString>> messages; // every box shown
    FileAfter fileAfter;
    // Whether the run must end asking for a restart, which also decides the expected exit code and
    // the launch count.
    bool restart;
};

class RecoveryButtons : public StoreRecoveryTest, public ::testing::WithParamInterface<ButtonCase>
{
};

const QString kNotFound
    = QStringLiteral("BAK file not found, please try another solution and restart Ostravelina");
const QString kRestoreQuestion = QStringLiteral("Restore BAK file now?");
const QString kRestored
    = QStringLiteral("BAK file restored. Ostravelina should now be restarted automatically.");
const QString kDeleteQuestion = QStringLiteral("Delete that file and all items now?");
const QString kDeleted = QStringLiteral("File deleted. Ostravelina should now be restarted automatically.");

TEST_P(RecoveryButtons, eachButtonAsksTellsActsAndNeverReturns)
{
    const ButtonCase &c = GetParam();
    // The damaged bytes are an unclosed document and the good bytes a complete one, so FromBak and
    // Unchanged can be told apart by content.
    const QByteArray damaged("<?xml version=\"1.0\"?>\r\n<root><todo><item>");
    const QByteArray good("<?xml version=\"1.0\"?>\r\n<root/>\r\n");
    writeAll(m_path, damaged);
    if (c.withBak)
        writeAll(m_path + QStringLiteral("_bak"), good);
    m_prompter.queueChoice(c.choice);
    // Answers are consumed in order by the yes/no/cancel questions; an empty list means no
    // question is expected.
    for (const MessageResult r : c.answers)
        m_prompter.queueAnswer(r);

    const auto ended = run();

    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->restart, c.restart);
    // Every case exits exactly once, with the restart exit code only when a restart was asked for.
    EXPECT_EQ(m_exit.calls(), 1);
    EXPECT_EQ(m_exit.lastCode(), c.restart ? kRecoveryRestartExitCode : kRecoveryExitCode);
    EXPECT_EQ(m_restart.launches(), c.restart ? 1 : 0);

    // Sizes are compared first, so the indexed loop cannot read past either list.
    ASSERT_EQ(m_prompter.texts().size(), c.messages.size());
    for (qsizetype i = 0; i < c.messages.size(); ++i) {
        EXPECT_EQ(m_prompter.kinds().at(i), c.messages.at(i).first) << i;
        EXPECT_EQ(m_prompter.texts().at(i), c.messages.at(i).second) << i;
    }

    switch (c.fileAfter) {
    case FileAfter::Unchanged:
        EXPECT_EQ(readAll(m_path), damaged);
        break;
    case FileAfter::FromBak:
        EXPECT_EQ(readAll(m_path), good);
        break;
    case FileAfter::Deleted:
        EXPECT_FALSE(QFile::exists(m_path));
        break;
    }
    // A restore copies the bak file rather than moving it, so the good bytes must still be there
    // afterwards.
    if (c.withBak) {
        EXPECT_EQ(readAll(m_path + QStringLiteral("_bak")), good);
    }
}

using MK = MessageKind;
using MR = MessageResult;

// Restore without a bak file only informs and still restarts; a No or Cancel to either question
// leaves the file as it was but still restarts; only the exit button and closing the dialog end
// without a restart.
INSTANTIATE_TEST_SUITE_P(Recovery, RecoveryButtons,
    ::testing::Values(ButtonCase { "restoreWithoutBak", 1, false, {}, { { MK::Information, kNotFound } },
                          FileAfter::Unchanged, true },
        ButtonCase { "restoreYes", 1, true, { MR::Yes },
            { { MK::QuestionYesNoCancel, kRestoreQuestion }, { MK::SystemInformation, kRestored } },
            FileAfter::FromBak, true },
        ButtonCase { "restoreNo", 1, true, { MR::No }, { { MK::QuestionYesNoCancel, kRestoreQuestion } },
            FileAfter::Unchanged, true },
        ButtonCase { "restoreCancel", 1, true, { MR::Cancel },
            { { MK::QuestionYesNoCancel, kRestoreQuestion } }, FileAfter::Unchanged, true },
        ButtonCase { "deleteYes", 2, true, { MR::Yes },
            { { MK::QuestionYesNoCancel, kDeleteQuestion }, { MK::SystemInformation, kDeleted } },
            FileAfter::Deleted, true },
        ButtonCase { "deleteNo", 2, false, { MR::No }, { { MK::QuestionYesNoCancel, kDeleteQuestion } },
            FileAfter::Unchanged, true },
        ButtonCase { "deleteCancel", 2, false, { MR::Cancel },
            { { MK::QuestionYesNoCancel, kDeleteQuestion } }, FileAfter::Unchanged, true },
        ButtonCase { "exit", 3, true, {}, {}, FileAfter::Unchanged, false },
        ButtonCase { "closedWithoutButton", -1, true, {}, {}, FileAfter::Unchanged, false }),
    [](const ::testing::TestParamInfo<ButtonCase> &info) { return std::string(info.param.name); });

// The damaged "file" is a folder that holds a file, so it can be neither
// replaced nor deleted: the recovery must not report success.
TEST_F(StoreRecoveryTest, failedRestoreOrDeleteIsNotReportedAsDone)
{
    // Runs restore (1) and then delete (2) against the same folder setup; clearing the prompter
    // keeps each pass to its own messages and queue.
    for (const int choice : { 1, 2 }) {
        SCOPED_TRACE(choice);
        m_prompter.clear();
        // mkpath turns the store path into a folder; on the second pass it already exists, which
        // mkpath accepts.
        ASSERT_TRUE(QDir().mkpath(m_path));
        writeAll(m_path + QStringLiteral("/inside"), "x");
        writeAll(m_path + QStringLiteral("_bak"), "<root/>");
        m_prompter.queueChoice(choice);
        // Yes to the recovery's question; the file layer's "Try again?"
        // then gets the unscripted No.
        m_prompter.queueAnswer(MessageResult::Yes);

        const auto ended = run();
        ASSERT_TRUE(ended.has_value());
        // A failed action still ends with a restart request.
        EXPECT_TRUE(ended->restart);
        EXPECT_TRUE(QFileInfo(m_path).isDir());
        ASSERT_FALSE(m_prompter.texts().isEmpty());
        // The failure message must be the last box shown, after the file layer's retry question.
        const QString last = m_prompter.texts().last();
        EXPECT_EQ(last,
            choice == 1
                ? QStringLiteral("BAK file could not be restored, please try another solution and restart "
                                 "Ostravelina")
                : QStringLiteral("File could not be deleted, please try another solution and restart "
                                 "Ostravelina"));
        EXPECT_FALSE(m_prompter.texts().contains(kRestored));
        EXPECT_FALSE(m_prompter.texts().contains(kDeleted));
    }
}

// With an empty launcher RestartProgram reports false yet still exits once; with a counting
// launcher it reports true, launches once and exits with the code it was given, 2 here.
TEST(ProgramRestart, withoutLauncherTheProcessStillEnds)
{
    // The launcher in place before the test is kept so it can be restored at the end.
    const RestartLauncher previous = SetRestartLauncher({});
    FatalExitRecorder exit;
    EXPECT_FALSE(RestartProgram(0));
    EXPECT_EQ(exit.calls(), 1);
    int launches = 0;
    SetRestartLauncher([&launches] {
        ++launches;
        return true;
    });
    EXPECT_TRUE(RestartProgram(2));
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(exit.calls(), 2);
    EXPECT_EQ(exit.lastCode(), 2);
    // Restores the saved launcher so no later code calls the lambda that refers to the local
    // counter, which goes out of scope here.
    SetRestartLauncher(previous);
}

} // namespace
