/*
 * Tests the main window's clock timer through MainWindowFixture. It checks when the timer runs:
 * not before start-up completes, not while the alarm list is open, and not after shutdown. It also
 * checks that a tick with a due alarm saves the stores and shows the reminder window, which the
 * Show Reminder menu item can bring back.
 */
#include "support/MainWindowHarness.h"

#include "organiser/alarms/TAlarmList.h"
#include "ui/alarms/AlarmCommands.h"
#include "ui/commands/MainMenus.h"
#include "ui/reminders/ClockTimer.h"
#include "ui/reminders/TdlgReminder.h"

#include <QAction>
#include <QTableWidget>
#include <QTimer>

using namespace ov;
using namespace ov::test;

namespace {

using ClockTimerFrame = MainWindowFixture;

TEST_F(ClockTimerFrame, timerStartsWithStartUpAndStopsForTheAlarmListAndClosing)
{
    ASSERT_TRUE(create());
    ClockTimer *timer = m_window->clockTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isRunning());
    // The tick reports false until start-up has completed.
    EXPECT_FALSE(timer->TimerClockTimer()); // start-up not complete

    m_window->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_window->startupComplete());
    EXPECT_TRUE(timer->isRunning());
    // The interval is 10000 ms, a tick every ten seconds.
    EXPECT_EQ(timer->timer()->interval(), 10000);

    emit m_window->alarmCommands()->alarmListOpened();
    EXPECT_FALSE(timer->isRunning());
    // While the alarm list is open, the window's guard is set.
    EXPECT_TRUE(m_window->guard());
    emit m_window->alarmCommands()->alarmListClosed();
    EXPECT_TRUE(timer->isRunning());

    m_window->shutdown();
    EXPECT_FALSE(timer->isRunning());
    EXPECT_FALSE(timer->TimerClockTimer());
}

TEST_F(ClockTimerFrame, aTickThatRingsSavesAllStoresAndShowReminderShowsTheWindow)
{
    startUp();
    m_stores->OrganiserStores::create(); // real stores in memory; nothing is read or written
    ClockTimer *timer = m_window->clockTimer();

    ASSERT_TRUE(timer->TimerClockTimer());
    // count() reports how often the fixture saw "saveStores".
    EXPECT_EQ(count(QStringLiteral("saveStores")), 0); // nothing due: nothing saved

    TAlarmItem *alarm = m_stores->alarms()->AddItem();
    alarm->Info = QStringLiteral("tea");
    // The remind time is counted in days, so 5.0 / 1440 is five minutes, with 1440 minutes to a
    // day; the alarm is already due.
    alarm->RemindTime = OrgNow() - 5.0 / 1440;
    ASSERT_TRUE(timer->TimerClockTimer());
    EXPECT_EQ(count(QStringLiteral("saveStores")), 1);
    TdlgReminder *window = timer->reminderWindow();
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(window->grid()->rowCount(), 1);
    // The rung alarm leaves the list.
    EXPECT_EQ(m_stores->alarms()->Count(), 0);

    window->hide();
    QAction *show = m_window->menus()->action(u"mnuShowReminder");
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(show->isEnabled());
    // The same window is shown again, with its row still in it.
    show->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->grid()->rowCount(), 1);
}

} // namespace
