/*
 * Builds the text of the damaged-file dialog and runs the recovery it offers.
 * RunDamagedFileRecovery shows three buttons through prompter(), carries out a restore or a delete
 * after a yes/no question, and then hands every path to endProcess, which restarts the program or
 * exits. When the handler that ends the process comes back, endProcess throws StoreRecoveryEnded,
 * so a caller never goes on past the recovery.
 */
#include "organiser/store/StoreRecovery.h"

#include "core/FatalExit.h"
#include "core/FileOps.h"
#include "core/MessageBox.h"
#include "core/ProgramRestart.h"

#include <QFileInfo>
#include <QStringList>

namespace ov {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Restarts with a new instance or ends outright; the throw after both calls keeps [[noreturn]]
// true even when the handler returns.
[[noreturn]] void endProcess(int exitCode, bool restart)
{
    if (restart)
        RestartProgram(exitCode);
    else
        FatalExit(exitCode);
    // Only a test's handler comes back here.
    throw StoreRecoveryEnded { exitCode, restart };
}

} // namespace

QString DamagedFileRecoveryText(const QString &path, const QString &storeSentence)
{
    return QStringLiteral("<u>The following file seems to be damaged:</u>\r\n") + path + kCrLf + kCrLf
        + storeSentence + kCrLf + kCrLf
        + QStringLiteral(
            "To avoid data loss, please apply one of the following steps to resolve this problem:")
        + kCrLf + kCrLf + QStringLiteral("<u>Manual steps to solve that problem:</u>") + kCrLf
        + QStringLiteral("1. Copy back a \"*.xml_bak\" file (same directory)") + kCrLf
        + QStringLiteral("2. Try to fix that file manually via a text editor") + kCrLf
        + QStringLiteral("3. Restore that file from an AutoBackup or a manual backup");
}

void RunDamagedFileRecovery(const QString &path, const QString &storeSentence)
{
    const QStringList buttons { QStringLiteral("Restore BAK file"), QStringLiteral("Delete all items"),
        QStringLiteral("Exit Ostravelina") };
    // The checks below take 1 as the first button and 2 as the second; any other value, the third
    // button included, falls through to the plain exit.
    const int choice = prompter().taskChooseButton(
        QStringLiteral("Error reading file"), DamagedFileRecoveryText(path, storeSentence), buttons);

    if (choice == 1) {
        const QString bak = path + QStringLiteral("_bak");
        // isFile rather than exists: a folder of that name does not count as a backup.
        if (!QFileInfo(bak).isFile()) {
            ShowMessage(MessageKind::Information,
                QStringLiteral("BAK file not found, please try another solution and restart Ostravelina"));
        } else if (ShowMessage(MessageKind::QuestionYesNoCancel, QStringLiteral("Restore BAK file now?"))
            == MessageResult::Yes) {
            if (CopyFileReplacing(bak, path)) {
                ShowMessage(MessageKind::SystemInformation,
                    QStringLiteral("BAK file restored. Ostravelina should now be restarted automatically."));
            } else {
                // Claiming success here would send the user into the same
                // damaged file again without a word.
                ShowMessage(MessageKind::SystemInformation,
                    QStringLiteral("BAK file could not be restored, please try another solution and restart "
                                   "Ostravelina"));
            }
        }
        // The restart also follows No, Cancel or a missing backup, so if the file is still
        // damaged, the next load fails again and brings this dialog back.
        endProcess(kRecoveryRestartExitCode, true);
    }

    if (choice == 2) {
        if (ShowMessage(
                MessageKind::QuestionYesNoCancel, QStringLiteral("Delete that file and all items now?"))
            == MessageResult::Yes) {
            if (DeleteFileAsking(path)) {
                ShowMessage(MessageKind::SystemInformation,
                    QStringLiteral("File deleted. Ostravelina should now be restarted automatically."));
            } else {
                ShowMessage(MessageKind::SystemInformation,
                    QStringLiteral("File could not be deleted, please try another solution and restart "
                                   "Ostravelina"));
            }
        }
        endProcess(kRecoveryRestartExitCode, true);
    }

    // Ends without starting a new instance and with kRecoveryExitCode.
    endProcess(kRecoveryExitCode, false);
}

} // namespace ov
