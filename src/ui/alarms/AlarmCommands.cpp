#include "ui/alarms/AlarmCommands.h"

#include "core/Clock.h"
#include "core/Settings.h"
#include "organiser/alarms/TAlarmList.h"
#include "organiser/stores/OrganiserStores.h"
#include "ui/alarms/TdlgWecker.h"
#include "ui/alarms/TdlgWeckerBearbeiten.h"
#include "ui/commands/MainMenus.h"

#include <QDir>

namespace ov {

AlarmCommands::AlarmCommands(OrganiserStores &stores, QWidget *dialogParent)
    : QObject(dialogParent)
    , m_stores(stores)
    , m_dialogParent(dialogParent)
{ }

AlarmCommands::~AlarmCommands() = default;

void AlarmCommands::wireCommands(MainMenus &menus)
{
    menus.wire(u"ActionAlarmNew", this, [this] { newAlarm(); });
    menus.wire(u"ActionAlarmOpenList", this, [this] { openList(); });
    menus.setCommandEnabled(u"ActionAlarmNew", true);
    menus.setCommandEnabled(u"ActionAlarmOpenList", true);
}

// The alarms once their file was read: saving a list that never loaded
// would write an empty one over the user's alarms.
TAlarmList *AlarmCommands::loadedAlarms() const
{
    return m_stores.wasRead(StoreKind::Alarms) ? m_stores.alarms() : nullptr;
}

bool AlarmCommands::newAlarm()
{
    TAlarmList *alarms = loadedAlarms();
    // From the tray while the list is open: the list is where alarms change now.
    if (!alarms || m_editing || isListOpen()) {
        if (isListOpen())
            m_list->activateWindow();
        return false;
    }
    m_editing = true;
    TdlgWeckerBearbeiten dialog(*alarms, nullptr, clock().now(), m_dialogParent);
    const bool added = dialog.exec() == QDialog::Accepted && dialog.alarm();
    m_editing = false;
    return added;
}

bool AlarmCommands::openList()
{
    TAlarmList *alarms = loadedAlarms();
    if (!alarms || m_editing)
        return false;
    if (isListOpen()) {
        m_list->raise();
        m_list->activateWindow();
        return false;
    }
    auto *dialog = new TdlgWecker(
        *alarms, QDir(Settings().configFolder).filePath(QStringLiteral("velinpad2.ini")), m_dialogParent);
    m_list = dialog;
    emit alarmListOpened();
    dialog->exec();
    delete dialog;
    emit alarmListClosed();
    return true;
}

} // namespace ov
