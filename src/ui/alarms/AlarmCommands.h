#pragma once

#include "ui/alarms/TdlgWecker.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace ov {

class MainMenus;
class OrganiserStores;
class TAlarmList;

// The alarm commands of the Tools menu, the File toolbar and the tray menu:
// a new alarm (straight into the alarm dialog, saved with the next save of
// all stores) and the alarm list. While the list is open the clock timer
// must not ring alarms that the list is editing: the frame stops it on
// alarmListOpened and starts it again on alarmListClosed; the list cannot be
// opened a second time meanwhile.
class AlarmCommands : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AlarmCommands)

public:
    // `dialogParent` owns the dialogs; the stores give the alarm list once
    // they exist.
    AlarmCommands(OrganiserStores &stores, QWidget *dialogParent);
    ~AlarmCommands() override;

    void wireCommands(MainMenus &menus);

    // Opens the alarm dialog on a new alarm; false when nothing was added.
    bool newAlarm();
    // Shows the alarm list until it is closed; while it is open a second
    // call only brings it to the front (false).
    bool openList();
    bool isListOpen() const { return !m_list.isNull(); }
    TdlgWecker *listDialog() const { return m_list.data(); }

signals:
    void alarmListOpened();
    void alarmListClosed();

private:
    TAlarmList *loadedAlarms() const;

    OrganiserStores &m_stores;
    QWidget *m_dialogParent = nullptr;
    QPointer<TdlgWecker> m_list;
    bool m_editing = false; // the alarm dialog of a new alarm is open
};

} // namespace ov
