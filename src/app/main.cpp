#include "core/MessageBox.h"
#include "core/StartupOptions.h"
#include "notes/search/CommandLineSearch.h"
#include "platform/Platform.h"
#include "platform/Restart.h"
#include "platform/ShutdownSignals.h"
#include "platform/SingleInstance.h"
#include "ui/shell/TfrmMain.h"
#include "ui/widgets/WidgetPrompter.h"

#include <QApplication>
#include <QSessionManager>
#include <QTextStream>

int main(int argc, char *argv[])
{
    ov::platform::DisableCoreDumps();
    // "--help" and "--search" print and end: no window, no single-instance
    // claim, so they work beside a running instance and without a display.
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        const ov::CommandLineRequest request = ov::ParseCommandLineRequest(arguments);
        if (request.runsWithoutWindow()) {
            QCoreApplication tool(argc, argv);
            QCoreApplication::setApplicationName(QStringLiteral("Ostravelina"));
            QCoreApplication::setOrganizationName(QStringLiteral("tarvix"));
            QTextStream out(stdout);
            QTextStream err(stderr);
            if (request.help && request.error.isEmpty()) {
                out << ov::CommandLineHelp();
                return 0;
            }
            return ov::RunCommandLineSearch(QCoreApplication::arguments(),
                ov::CurrentFolderEnvironment(ov::platform::loginName()), out, err);
        }
    }
    // A restarted instance first waits for its predecessor to end.
    ov::platform::PrepareRestart(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostravelina"));
    // No display name: Qt would append it to every window title ("... — Ostravelina"),
    // and the main window's caption already names the program and its version.
    QApplication::setOrganizationName(QStringLiteral("tarvix"));
    // The window may sit in the tray with no window shown; the program ends
    // when the main window has run its closing sequence.
    QApplication::setQuitOnLastWindowClosed(false);

    ov::WidgetPrompter prompter;
    ov::setPrompter(&prompter);

    // One instance per user: a later start brings the running window to the
    // front and ends without opening anything.
    ov::platform::SingleInstance instance;
    if (!instance.claim()) {
        instance.activateRunningInstance();
        if (ov::ParseStartupOptions(QApplication::arguments()).uninstall)
            ov::ShowMessage(ov::MessageKind::SystemInformation,
                QStringLiteral(
                    "Error: Cannot remove configurations and bookmarks, seems that another copy of "
                    "Ostravelina is running!"));
        ov::setPrompter(nullptr);
        return 0;
    }

    // Termination signals run the closing sequence like the Exit command.
    ov::platform::ShutdownSignals shutdownSignals;

    int rc = 0;
    {
        ov::TfrmMain window;
        QObject::connect(&window, &ov::TfrmMain::mainWindowClosed, &app, &QCoreApplication::quit);
        QObject::connect(
            &shutdownSignals, &ov::platform::ShutdownSignals::shutdownRequested, &window, [&window](int) {
                window.shutdown();
                // A message shown during start-up runs its own event loop;
                // it ends too, and the start stops after it.
                for (int i = 0; i < 16 && QApplication::activeModalWidget(); ++i)
                    QApplication::activeModalWidget()->close();
            });
        QObject::connect(&instance, &ov::platform::SingleInstance::activationRequested, &window,
            [&window] { window.RestoreMainWindow(); });
        // Logging out of the desktop runs the closing sequence before the
        // session ends; a session checkpoint only saves.
        QObject::connect(
            &app, &QGuiApplication::commitDataRequest, &window,
            [&window](QSessionManager &) { window.shutdown(); }, Qt::DirectConnection);
        QObject::connect(
            &app, &QGuiApplication::saveStateRequest, &window,
            [&window](QSessionManager &) { window.saveCheckpoint(); }, Qt::DirectConnection);

        ov::MainWindowContext context;
        context.arguments = QApplication::arguments();
        context.folders = ov::CurrentFolderEnvironment(ov::platform::loginName());
        if (!window.Create(context))
            return 1;
        // Ended by a signal while starting: the closing sequence has run.
        if (window.closingDone())
            return 0;
        window.show();
        rc = QApplication::exec();
    }
    ov::setPrompter(nullptr);
    return rc;
}
