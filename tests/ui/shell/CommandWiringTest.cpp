#include "support/ActionHandlers.h"
#include "support/MainWindowHarness.h"
#include "ui/commands/MainMenuCommands.h"
#include "ui/commands/MainMenus.h"

#include <QAction>

using namespace ov;
using namespace ov::test;

namespace {

using CommandWiring = MainWindowFixture;

// The command table says which commands work; the started window must agree
// whoever wires them: a command marked implemented without a handler is an
// enabled item that does nothing, a handler on an unmarked command is a
// feature the menus keep disabled.
TEST_F(CommandWiring, implementedCommandsAreExactlyThoseWithAHandlerInTheStartedWindow)
{
    startUp();
    MainMenus *menus = m_window->menus();
    ASSERT_NE(menus, nullptr);
    const QStringList &implemented = ImplementedCommands();
    QStringList markedWithoutHandler;
    QStringList handledButNotMarked;
    for (const QString &name : menus->commandNames()) {
        const bool handled = TriggeredHandlerCount(menus->action(name)) > 0;
        if (implemented.contains(name) && !handled)
            markedWithoutHandler << name;
        if (!implemented.contains(name) && handled)
            handledButNotMarked << name;
    }
    EXPECT_TRUE(markedWithoutHandler.isEmpty())
        << "implemented, no handler: " << markedWithoutHandler.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(handledButNotMarked.isEmpty())
        << "handled, not implemented: " << handledButNotMarked.join(QLatin1Char(' ')).toStdString();
    EXPECT_GT(implemented.size(), 0);
}

} // namespace
