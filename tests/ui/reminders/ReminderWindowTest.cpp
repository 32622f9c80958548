/*
 * Tests the reminder window and the clock timer that fills it, using the organiser stores and a
 * fake clock set to 09:00:05 on a fixed day. ReminderWindowTest builds rows by hand and checks
 * sorting, date texts, the snooze controls and what OK does to each row's source. ClockTimerTest
 * lets ClockTimer collect due items on each tick. It counts the backup, save and housekeeping
 * hooks, records sound playback and captures desktop notifications, so each test can tell which
 * ticks save, sound or pop up. Ticks are run by calling TimerClockTimer directly rather than
 * waiting for the 10-second timer.
 */
#include "ui/reminders/ClockTimer.h"
#include "ui/reminders/SmartAlertWindow.h"
#include "ui/reminders/TdlgReminder.h"

#include "organiser/alarms/TAlarmList.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/contacts/TAdrList.h"
#include "organiser/stores/OrganiserStores.h"
#include "organiser/todo/TTodoList.h"
#include "platform/DesktopNotification.h"
#include "support/FakeClock.h"
#include "support/SettingsFixtures.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace ov {
namespace {

const QDate kDay(2026, 3, 16);

class ReminderWindowTest : public test::DefaultSettingsTest
{
protected:
    void SetUp() override
    {
        DefaultSettingsTest::SetUp();
        stores.create();
        clock.set(QDateTime(kDay, QTime(9, 0, 5)));
        // The reminder rules read alarms, to-dos, the planner and contacts from the fixture's
        // stores.
        rules.setStores({ stores.alarms(), stores.todos(), stores.planner(), stores.contacts() });
        // No desktop notification leaves a test.
        platform::SetNotificationHandler([this](const QString &summary, const QString &) {
            notifications << summary;
            return true;
        });
    }
    void TearDown() override
    {
        platform::SetNotificationHandler({});
        DefaultSettingsTest::TearDown();
    }

    ReminderRow row(ReminderKind kind, const QString &text, QDate date, const QString &time = {})
    {
        ReminderRow r;
        r.kind = kind;
        r.text = text;
        r.date = date;
        r.timeText = time;
        // Rows sort by this encoded date and time. A row without a time counts as 00:00 of its
        // day.
        r.sortDate = OrgEncode(date, time.isEmpty() ? QTime(0, 0) : QTime::fromString(time, QStringLiteral("hh:mm")));
        return r;
    }

    static QStringList column(const QTableWidget *grid, int c)
    {
        QStringList cells;
        for (int r = 0; r < grid->rowCount(); ++r)
            cells << grid->item(r, c)->text();
        return cells;
    }

    test::FakeClock clock;
    OrganiserStores stores;
    ReminderClock rules;
    QStringList notifications;
};

TEST_F(ReminderWindowTest, rowsAccumulateSortedUntilConfirmed)
{
    TdlgReminder window(rules);
    // Two batches are given out of order, and the grid merges them into one list sorted by date
    // and time.
    window.addRows({ row(ReminderKind::Alarm, "late", kDay, "18:00"), row(ReminderKind::Alarm, "early", kDay, "07:30") });
    window.addRows({ row(ReminderKind::Alarm, "next day", kDay.addDays(1), "06:00"),
        row(ReminderKind::Alarm, "noon", kDay, "12:00") });

    QTableWidget *grid = window.findChild<QTableWidget *>(QStringLiteral("ngReminder"));
    ASSERT_TRUE(grid);
    // The next day's 06:00 comes last, after today's 18:00, because the date sorts first.
    EXPECT_EQ(column(grid, TdlgReminder::ColText), (QStringList { "early", "noon", "late", "next day" }));
    EXPECT_EQ(column(grid, TdlgReminder::ColTime), (QStringList { "07:30", "12:00", "18:00", "06:00" }));
    EXPECT_EQ(column(grid, TdlgReminder::ColType), (QStringList { "alarm", "alarm", "alarm", "alarm" }));
    EXPECT_EQ(grid->currentRow(), 0);
    // The type and sort-date columns hold data for the window but are not shown.
    EXPECT_TRUE(grid->isColumnHidden(TdlgReminder::ColType));
    EXPECT_TRUE(grid->isColumnHidden(TdlgReminder::ColSortDate));

    // With the snooze value at 0, confirm dismisses the rows, returns false and empties both the
    // grid and rows().
    EXPECT_FALSE(window.confirm()); // value 0: dismissed
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_TRUE(window.rows().empty());
}

TEST_F(ReminderWindowTest, todayRowsAreBoldAndDatesReadAsWords)
{
    TdlgReminder window(rules);
    // Only today and tomorrow are written as words. Yesterday and later days use the locale's
    // short date.
    const struct
    {
        QDate date;
        bool bold;
        QString dateText;
    } cases[] = {
        { kDay.addDays(-1), false, QLocale().toString(kDay.addDays(-1), QLocale::ShortFormat) },
        { kDay, true, GetText(2357) },
        { kDay.addDays(1), false, GetText(2475) },
        { kDay.addDays(5), false, QLocale().toString(kDay.addDays(5), QLocale::ShortFormat) },
    };
    for (const auto &c : cases)
        window.addRows({ row(ReminderKind::Todo, c.date.toString(Qt::ISODate), c.date, "10:00") });
    QTableWidget *grid = window.grid();
    ASSERT_EQ(grid->rowCount(), 4);
    for (int r = 0; r < 4; ++r) {
        for (int c : { int(TdlgReminder::ColDate), int(TdlgReminder::ColText) })
            EXPECT_EQ(grid->item(r, c)->font().bold(), cases[r].bold) << r;
        EXPECT_EQ(grid->item(r, TdlgReminder::ColDate)->text(), cases[r].dateText) << r;
    }
}

TEST_F(ReminderWindowTest, myShowResetsTheSnoozeAndSetsTheTitle)
{
    Settings().tweaks.defaultRemindAgainIn = 15;
    TdlgReminder window(rules);
    // Sets a different unit and value so that MyShow's reset is visible.
    window.snoozeUnit()->setCurrentIndex(3);
    window.snoozeValue()->setValue(2);
    window.MyShow();

    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.parentWidget(), nullptr);
    // MyShow restores the first unit and the configured default of 15.
    EXPECT_EQ(window.findChild<QComboBox *>(QStringLiteral("cmbWarnInEinheit"))->currentIndex(), 0);
    EXPECT_EQ(window.findChild<QSpinBox *>(QStringLiteral("dfWarnInWert"))->value(), 15);
    // The title ends with the clock's current time, 09:00:05 on the test day, in brackets.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ostravelina - ") + GetText(2399) + "     (16-Mar-2026 09:00:05)");
}

TEST_F(ReminderWindowTest, okSnoozesEveryRowByTheChosenUnit)
{
    TTodoListItem *item = stores.todos()->AddItem();
    item->Subject = QStringLiteral("report");
    TAdrItem *contact = stores.contacts()->AddItem();
    // Birthday entries are addressed by slot: the row's slot 2 refers to Birthdays[1].
    contact->Birthdays[1].Name = QStringLiteral("Ida");
    ReminderRow todo = row(ReminderKind::Todo, "report", kDay, "08:00");
    todo.todo = item;
    ReminderRow birthday = row(ReminderKind::Contact, "Birthday: Ida", kDay);
    birthday.contact = contact;
    birthday.slot = 2;

    TdlgReminder window(rules);
    QSignalSpy saved(&window, &TdlgReminder::storesChanged);
    window.addRows({ todo, birthday, row(ReminderKind::Alarm, "coffee", kDay, "08:30") });
    window.MyShow();
    window.snoozeValue()->setValue(2);
    // Unit index 1 is hours, so two hours after 09:00:05 gives 11:00:05 for every source.
    window.snoozeUnit()->setCurrentIndex(1); // hours
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("pbOK")), Qt::LeftButton);

    const OrgDateTime until = OrgEncode(kDay, QTime(11, 0, 5));
    EXPECT_EQ(item->ReminderDate, until);
    EXPECT_EQ(contact->Birthdays[1].SnoozeUntil, until);
    EXPECT_EQ(contact->Birthdays[1].SnoozeName, QStringLiteral("Ida"));
    // The alarm row has no stored alarm behind it, so snoozing creates one with the row's text.
    ASSERT_EQ(stores.alarms()->Count(), 1);
    EXPECT_EQ(stores.alarms()->Item(0)->Info, QStringLiteral("coffee"));
    // One storesChanged signal covers the whole batch, after which the window hides and clears its
    // grid.
    EXPECT_EQ(saved.count(), 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.grid()->rowCount(), 0);
}

TEST_F(ReminderWindowTest, editOpensOnlyEditableLiveSources)
{
    TTodoListItem *item = stores.todos()->AddItem();
    ReminderRow todo = row(ReminderKind::Todo, "old subject", kDay, "08:00");
    todo.todo = item;
    TdlgReminder window(rules);
    int opened = 0;
    // The injected editor returns the new subject, which the window writes into the row's text
    // cell.
    window.setEditor([&](const ReminderRow &r, QWidget *) {
        ++opened;
        EXPECT_EQ(r.todo, item);
        return QStringLiteral("new subject");
    });
    window.addRows({ row(ReminderKind::Alarm, "alarm", kDay, "07:00"), todo,
        row(ReminderKind::Yearly, "yearly", kDay.addDays(1)) });

    QAction *edit = window.findChild<QAction *>(QStringLiteral("pbEdit"));
    ASSERT_TRUE(edit);
    window.grid()->setCurrentCell(0, TdlgReminder::ColText);
    // The edit action follows the current row: it is disabled on an alarm row and enabled on a
    // to-do row.
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(window.editRow(0)); // alarm
    EXPECT_FALSE(window.editRow(2)); // yearly
    window.grid()->setCurrentCell(1, TdlgReminder::ColText);
    EXPECT_TRUE(edit->isEnabled());
    edit->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(window.grid()->item(1, TdlgReminder::ColText)->text(), QStringLiteral("new subject"));

    stores.todos()->Clear(); // deleted while the row waited
    // The row's to-do no longer exists in the store, so editing is refused without calling the
    // editor.
    EXPECT_FALSE(window.editRow(1));
    EXPECT_EQ(opened, 1);
}

TEST_F(ReminderWindowTest, closeBoxKeepsTheRows)
{
    TdlgReminder window(rules);
    window.addRows({ row(ReminderKind::Alarm, "a", kDay, "07:00") });
    window.MyShow();
    // Closing only hides the window. Unlike confirm, it keeps the rows for later.
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.grid()->rowCount(), 1);
}

class ClockTimerTest : public ReminderWindowTest
{
protected:
    void SetUp() override
    {
        ReminderWindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        timer = std::make_unique<ClockTimer>(stores);
        // The hooks only count calls and the sound player only records paths, so no backup, save
        // or audio happens.
        timer->setHooks({ .backupCheck = [this] { ++backups; },
            .saveAll = [this] { ++saves; },
            .housekeeping = [this] { ++housekeeping; } });
        timer->setSoundPlayer([this](const QString &path) { sounds << path; });
    }

    TAlarmItem *dueAlarm(const QString &info)
    {
        TAlarmItem *alarm = stores.alarms()->AddItem();
        alarm->Info = info;
        // 08:55 is before the clock's 09:00:05, so the alarm is due on the next tick.
        alarm->RemindTime = OrgEncode(kDay, QTime(8, 55));
        return alarm;
    }

    QString soundFile(const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The file only has to exist, because the injected player never reads it.
        f.write("RIFF");
        return path;
    }

    QTemporaryDir dir;
    std::unique_ptr<ClockTimer> timer;
    int backups = 0;
    int saves = 0;
    int housekeeping = 0;
    QStringList sounds;
};

TEST_F(ClockTimerTest, ticksRunOnlyAfterStartUpAndNeverOverlap)
{
    // Before start() a tick does nothing and reports false.
    EXPECT_FALSE(timer->TimerClockTimer()); // start-up not complete
    EXPECT_FALSE(timer->timer()->isActive());

    timer->start();
    EXPECT_EQ(timer->timer()->interval(), 10000);
    EXPECT_TRUE(timer->timer()->isActive());
    EXPECT_EQ(timer->timer()->objectName(), QStringLiteral("TimerClock"));

    // A tick that waits in a dialog: the next one is skipped.
    bool inner = true;
    // The backup hook starts a nested tick while the first one is still running. The nested tick
    // returns false, and the under-way flag is cleared once the outer tick finishes.
    timer->setHooks({ .backupCheck = [&] { inner = timer->TimerClockTimer(); }, .saveAll = {}, .housekeeping = {} });
    EXPECT_TRUE(timer->TimerClockTimer());
    EXPECT_FALSE(inner);
    EXPECT_FALSE(timer->tickUnderWay());

    // pause stops the timer and refuses ticks, and resume restarts both. After stop, a resume
    // leaves the timer off.
    timer->pause(); // the alarm list is open
    EXPECT_FALSE(timer->timer()->isActive());
    EXPECT_FALSE(timer->TimerClockTimer());
    timer->resume();
    EXPECT_TRUE(timer->TimerClockTimer());
    timer->stop(); // closing
    EXPECT_FALSE(timer->TimerClockTimer());
    timer->resume();
    EXPECT_FALSE(timer->timer()->isActive());
}

TEST_F(ClockTimerTest, aTickWithRowsShowsTheWindowPlaysAndSaves)
{
    Settings().reminderWav = soundFile(QStringLiteral("ring.wav"));
    dueAlarm(QStringLiteral("tea"));
    timer->start();

    // The first tick finds the due alarm. It gives one row, one save, one sound, one backup check
    // and one housekeeping pass.
    EXPECT_TRUE(timer->TimerClockTimer());
    TdlgReminder *window = timer->reminderWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->grid()->rowCount(), 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(sounds, QStringList { Settings().reminderWav });
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(housekeeping, 1);

    // Nothing new: no save, no sound; the rows stay.
    clock.advanceMs(10000);
    // With no new rows nothing is saved or played, yet housekeeping runs on every tick.
    EXPECT_TRUE(timer->TimerClockTimer());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(sounds.size(), 1);
    EXPECT_EQ(housekeeping, 2);

    // Another alarm a tick later joins the first; a missing sound is skipped.
    Settings().reminderWav = dir.filePath(QStringLiteral("missing.wav"));
    dueAlarm(QStringLiteral("cake"));
    clock.advanceMs(10000);
    EXPECT_TRUE(timer->TimerClockTimer());
    // The first alarm is not added twice; only the new one joins. It causes a save, but no sound
    // because the file is missing.
    EXPECT_EQ(window->grid()->rowCount(), 2);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(sounds.size(), 1);
}

TEST_F(ClockTimerTest, snoozeFromTheWindowSavesAllStores)
{
    dueAlarm(QStringLiteral("tea"));
    timer->start();
    timer->TimerClockTimer();
    ASSERT_EQ(saves, 1);
    // A snooze of zero dismisses, so confirm saves nothing.
    timer->reminderWindow()->snoozeValue()->setValue(0);
    timer->reminderWindow()->confirm();
    EXPECT_EQ(saves, 1); // dismissed: nothing changed
    dueAlarm(QStringLiteral("tea"));
    timer->TimerClockTimer();
    timer->reminderWindow()->snoozeValue()->setValue(5);
    timer->reminderWindow()->confirm();
    // The second tick saved once for its new row, and the snooze saved once more, giving 3.
    EXPECT_EQ(saves, 3);
}

TEST_F(ClockTimerTest, smartAlertPopsUpOncePerPeriodAndOpensToday)
{
    // The period is 60 minutes. The to-do overdue by two days is the single item counted in the
    // alert text.
    Settings().smartAlertMinutes = 60;
    Settings().smartAlertSound = soundFile(QStringLiteral("alert.wav"));
    TTodoListItem *overdue = stores.todos()->AddItem();
    overdue->DueDate = OrgFromDate(kDay.addDays(-2));
    timer->start();

    timer->TimerClockTimer();
    SmartAlertWindow *alert = timer->smartAlertWindow();
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->objectName(), QStringLiteral("NxAlertWindow1"));
    EXPECT_EQ(alert->captionLabel()->text(), QStringLiteral("Ostravelina ") + GetText(2357));
    EXPECT_EQ(alert->textLabel()->text(), QStringLiteral("1 ") + GetText(2405));
    EXPECT_EQ(alert->optionLabel()->text(), GetText(2490) + QStringLiteral("..."));
    EXPECT_TRUE(alert->closeTimer()->isActive());
    // The alert closes itself after 7000 ms.
    EXPECT_EQ(alert->closeTimer()->interval(), 7000);
    EXPECT_EQ(sounds, QStringList { Settings().smartAlertSound });
    EXPECT_EQ(notifications.size(), 1);

    // It closes by itself.
    QMetaObject::invokeMethod(alert->closeTimer(), "timeout", Qt::DirectConnection);
    EXPECT_FALSE(alert->isVisible());

    // 30 minutes after the first alert is still inside the 60-minute period, so nothing pops up.
    clock.advanceMs(30 * 60 * 1000);
    timer->TimerClockTimer();
    EXPECT_FALSE(alert->isVisible());
    // 61 minutes after the first alert the period has passed, and the alert shows again.
    clock.advanceMs(31 * 60 * 1000);
    timer->TimerClockTimer();
    EXPECT_TRUE(alert->isVisible());

    QSignalSpy today(timer.get(), &ClockTimer::todayRequested);
    // Clicking the alert asks for today's view and hides the alert.
    QTest::mouseClick(alert, Qt::LeftButton);
    EXPECT_EQ(today.count(), 1);
    EXPECT_FALSE(alert->isVisible());
}

TEST_F(ClockTimerTest, todoRowsAskForTheirListRowToBeRedrawn)
{
    TTodoListItem *item = stores.todos()->AddItem();
    item->ReminderDate = OrgEncode(kDay, QTime(8, 0));
    QList<TTodoListItem *> redrawn;
    QObject::connect(timer.get(), &ClockTimer::todoChanged, [&](TTodoListItem *i) { redrawn << i; });
    timer->start();
    timer->TimerClockTimer();
    // A to-do with a due reminder asks once for its list row to be redrawn.
    EXPECT_EQ(redrawn, QList<TTodoListItem *> { item });

    // A snooze after the item was deleted redraws nothing and touches nothing.
    stores.todos()->Clear();
    timer->reminderWindow()->snoozeValue()->setValue(5);
    // The item is gone, so confirm reports false and asks for no redraw.
    EXPECT_FALSE(timer->reminderWindow()->confirm());
    EXPECT_EQ(redrawn.size(), 1);
}

} // namespace
} // namespace ov
