/*
 * Tests the alarm edit dialog, the alarm list dialog and the alarm commands against a TAlarmList
 * that stores its data in a temporary folder. The fixture fixes the current time through a
 * FakeClock at kNow and catches any message with a ScriptedPrompter, so no dialog waits for a
 * user. The configuration folder is also the temporary folder, so the list dialog's saved size and
 * column widths land in velinpad2.ini there. Widgets are looked up by object name through child().
 * Modal dialogs opened by commands are handled by whenModal handlers registered before the
 * triggering action.
 */
#include "core/Layout.h"
#include "core/Settings.h"
#include "organiser/alarms/TAlarmList.h"
#include "organiser/stores/OrganiserStores.h"
#include "support/FakeClock.h"
#include "support/ModalHelper.h"
#include "support/ScriptedPrompter.h"
#include "support/UiTestFixtures.h"
#include "ui/alarms/AlarmCommands.h"
#include "ui/alarms/TdlgWecker.h"
#include "ui/alarms/TdlgWeckerBearbeiten.h"
#include "ui/commands/MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace ov {
namespace {

const QDate kToday(2026, 3, 10); // a Tuesday
// The seconds are dropped by the dialog, which shows 14:20; every minute count below is measured
// from 14:20.
const QDateTime kNow(kToday, QTime(14, 20, 45));

// Reports a failure naming the widget when it is missing, but still returns the null pointer to
// the caller.
template<class T> T *child(QWidget &parent, const char *name)
{
    T *w = parent.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

class AlarmDialogsTest : public test::DefaultSettingsTest
{
protected:
    void SetUp() override
    {
        DefaultSettingsTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        Settings().configFolder = m_dir.path();
        // The list saves into and loads from this folder; the list test reads it back with a
        // second TAlarmList.
        m_list.SetDataFolder(m_dir.path());
    }

    // In the flag lists these tests pass, position 0 checks Monday, 1 Tuesday, 3 Thursday, 4
    // Friday and 7 the monthly repeat, as the dialog's check boxes and the list's captions show.
    TAlarmItem *addAlarm(const QString &info, QDate date, QTime time, AlarmFlags flags = {})
    {
        TAlarmItem *a = m_list.AddItem();
        a->Info = info;
        a->RemindTime = OrgEncode(date, time);
        SetAlarmFlags(*a, flags);
        return a;
    }
    QString layoutFile() const { return m_dir.filePath(QStringLiteral("velinpad2.ini")); }

    QTemporaryDir m_dir;
    test::FakeClock m_clock { kNow };
    test::ScriptedPrompter m_prompter;
    TAlarmList m_list;
};

TEST_F(AlarmDialogsTest, minutesAndDateTimeFollowEachOtherWithoutEchoing)
{
    TdlgWeckerBearbeiten dialog(m_list, nullptr, kNow);
    auto *date = child<QDateEdit>(dialog, "cmbDatum");
    auto *time = child<QTimeEdit>(dialog, "dfZeit");
    auto *minutes = child<QLineEdit>(dialog, "dfMinuten");
    EXPECT_EQ(date->date(), kToday);
    EXPECT_EQ(time->time(), QTime(14, 20));
    EXPECT_EQ(minutes->text(), u"0");

    // Typed minutes move the date and time; the typed text stays as typed.
    minutes->clear();
    // From 14:20, +90 minutes gives 15:50 on the same day.
    QTest::keyClicks(minutes, "+90");
    EXPECT_EQ(date->date(), kToday);
    EXPECT_EQ(time->time(), QTime(15, 50));
    EXPECT_EQ(minutes->text(), u"+90");

    // A changed date or time recomputes the minutes.
    date->setDate(kToday.addDays(1));
    // The next day at 15:50 is 1440 + 90 = 1530 minutes after 14:20 today.
    EXPECT_EQ(minutes->text(), u"1530");
    time->setTime(QTime(14, 19));
    // The next day at 14:19 is 1440 − 1 = 1439 minutes after 14:20 today.
    EXPECT_EQ(minutes->text(), u"1439");

    // Not a number: "0", which is now; empty or a lone sign: today at the preset time.
    minutes->clear();
    QTest::keyClicks(minutes, "x");
    // Text that is not a number is replaced by "0", and the time returns to 14:20.
    EXPECT_EQ(minutes->text(), u"0");
    EXPECT_EQ(time->time(), QTime(14, 20));
    minutes->selectAll();
    QTest::keyClicks(minutes, "600");
    // 600 minutes after 14:20 is 00:20 on the next day, so the date moves forward.
    EXPECT_EQ(date->date(), kToday.addDays(1));
    QTest::keyClick(minutes, Qt::Key_Backspace);
    QTest::keyClick(minutes, Qt::Key_Backspace);
    QTest::keyClick(minutes, Qt::Key_Backspace);
    EXPECT_EQ(minutes->text(), QString());
    // Deleting all three digits leaves an empty field, which resets the date and time to today at
    // 14:20 without writing a number back.
    EXPECT_EQ(date->date(), kToday);
    EXPECT_EQ(time->time(), QTime(14, 20));
    QTest::keyClicks(minutes, "-");
    EXPECT_EQ(date->date(), kToday);
}

TEST_F(AlarmDialogsTest, repeatFlagsExcludeEachOtherAndDisableTheMinutes)
{
    // A Monday and Friday alarm at 18:00: because it repeats, the minutes field starts disabled
    // and empty.
    TAlarmItem *alarm = addAlarm(QStringLiteral("gym"), kToday, QTime(18, 0),
        { true, false, false, false, true, false, false, false, false });
    TdlgWeckerBearbeiten dialog(m_list, alarm, kNow);
    auto *minutes = child<QLineEdit>(dialog, "dfMinuten");
    auto *before = child<QLabel>(dialog, "lblMinutesBefore");
    auto *mo = child<QCheckBox>(dialog, "cbMo");
    auto *fr = child<QCheckBox>(dialog, "cbFr");
    auto *month = child<QCheckBox>(dialog, "cbMonth");
    auto *year = child<QCheckBox>(dialog, "cbYear");
    EXPECT_TRUE(mo->isChecked() && fr->isChecked());
    EXPECT_FALSE(minutes->isEnabled());
    EXPECT_TRUE(minutes->text().isEmpty());

    // The repeat choices exclude each other: checking monthly clears the weekdays, yearly clears
    // monthly, and a weekday clears yearly.
    month->click();
    EXPECT_FALSE(mo->isChecked());
    EXPECT_FALSE(fr->isChecked());
    EXPECT_TRUE(month->isChecked());
    year->click();
    EXPECT_FALSE(month->isChecked());
    EXPECT_TRUE(year->isChecked());
    child<QCheckBox>(dialog, "cbSo")->click();
    EXPECT_FALSE(year->isChecked());
    EXPECT_FALSE(minutes->isEnabled());
    EXPECT_FALSE(before->isEnabled());

    // No flag left: the minutes come back, counted from now.
    child<QCheckBox>(dialog, "cbSo")->click();
    EXPECT_TRUE(minutes->isEnabled());
    EXPECT_TRUE(before->isEnabled());
    // With no repeat left, the alarm is a one-off at 18:00 today, which is 220 minutes after
    // 14:20.
    EXPECT_EQ(minutes->text(), u"220");
}

TEST_F(AlarmDialogsTest, okStoresTheAlarmAndCancelAddsNothing)
{
    {
        TdlgWeckerBearbeiten dialog(m_list, nullptr, kNow);
        dialog.show();
        QTest::keyClicks(child<QLineEdit>(dialog, "dfMinuten"), "0");
        QTest::keyClick(child<QLineEdit>(dialog, "dfMinuten"), Qt::Key_Escape);
        // Escape rejects the dialog even after the minutes were typed, so the list stays empty.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(m_list.Count(), 0);

    {
        TdlgWeckerBearbeiten dialog(m_list, nullptr, kNow);
        dialog.show();
        child<QLineEdit>(dialog, "dfInfo")->setText(QStringLiteral("tea"));
        auto *minutes = child<QLineEdit>(dialog, "dfMinuten");
        minutes->selectAll();
        // After selectAll, "90" replaces the preset "0", giving 15:50 today.
        QTest::keyClicks(minutes, "90");
        QTest::keyClick(minutes, Qt::Key_Return); // Enter confirms
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    ASSERT_EQ(m_list.Count(), 1);
    EXPECT_EQ(m_list.Item(0)->Info, u"tea");
    EXPECT_EQ(m_list.Item(0)->RemindTime, OrgEncode(kToday, QTime(15, 50)));
    EXPECT_FALSE(m_list.Item(0)->IsRepeating());

    // An edited repeating alarm may ring again today.
    TAlarmItem *weekly = addAlarm(QStringLiteral("bins"), kToday, QTime(7, 0),
        { false, true, false, false, false, false, false, false, false });
    // Marks the alarm as already rung today; accepting the edit must set this back to 0.
    weekly->LastAlarm = OrgFromDate(kToday);
    TdlgWeckerBearbeiten dialog(m_list, weekly, kNow);
    child<QCheckBox>(dialog, "cbMi")->click();
    dialog.accept();
    // Editing an existing alarm does not add a row, so the count stays at the two alarms.
    EXPECT_EQ(m_list.Count(), 2);
    EXPECT_EQ(weekly->LastAlarm, 0);
    EXPECT_TRUE(weekly->Tue && weekly->Wed);
}

// The rows keep the list's order. Column 0 shows the date for a one-off alarm, the day names for a
// weekly alarm and a "Monthly - " caption for a monthly one, and one-off and repeating rows get
// different icons. Delete removes the selected row at once without a question. Close saves both
// the list and the dialog layout.
TEST_F(AlarmDialogsTest, listShowsCaptionsAndDeletesWithoutAskingSavedOnClose)
{
    addAlarm(QStringLiteral("dentist"), QDate(2026, 4, 2), QTime(9, 30));
    addAlarm(QStringLiteral("bins"), kToday, QTime(7, 0),
        { false, true, false, true, false, false, false, false, false });
    addAlarm(QStringLiteral("rent"), QDate(2026, 3, 1), QTime(8, 0),
        { false, false, false, false, false, false, false, true, false });
    {
        TdlgWecker dialog(m_list, layoutFile());
        QTreeWidget *rows = dialog.list();
        ASSERT_EQ(rows->topLevelItemCount(), 3);
        EXPECT_EQ(rows->topLevelItem(0)->text(0), u"2026-04-02");
        EXPECT_EQ(rows->topLevelItem(0)->text(2), u"dentist");
        EXPECT_EQ(rows->topLevelItem(1)->text(0), u"Tuesday,Thursday");
        EXPECT_TRUE(rows->topLevelItem(2)->text(0).startsWith(u"Monthly - "));
        EXPECT_NE(rows->topLevelItem(0)->icon(0).cacheKey(), rows->topLevelItem(1)->icon(0).cacheKey());

        auto *edit = child<QToolButton>(dialog, "pbEdit");
        auto *del = child<QToolButton>(dialog, "pbDelete");
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_FALSE(del->isEnabled());
        rows->setCurrentItem(rows->topLevelItem(1));
        EXPECT_TRUE(edit->isEnabled());
        // Row 1 (bins) is deleted; texts() staying empty shows no confirmation was asked.
        del->click();
        EXPECT_EQ(rows->topLevelItemCount(), 2);
        EXPECT_EQ(m_list.Count(), 2);
        EXPECT_TRUE(m_prompter.texts().isEmpty());
        // Delete is never enabled while nothing is selected.
        EXPECT_FALSE(del->isEnabled() && rows->selectedItems().isEmpty());

        dialog.resize(610, 333);
        rows->setColumnWidth(0, 150);
        rows->setColumnWidth(1, 61);
        child<QToolButton>(dialog, "pbClose")->click();
    }
    // A second list reading the same folder shows that closing wrote the file: rent, the third
    // alarm, is now at index 1.
    TAlarmList again;
    again.SetDataFolder(m_dir.path());
    ASSERT_TRUE(again.LoadFromFile());
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.Item(1)->Info, u"rent");

    // The size and the column widths come back with the next list.
    TdlgWecker reopened(m_list, layoutFile());
    EXPECT_EQ(reopened.size(), QSize(610, 333));
    EXPECT_EQ(reopened.list()->columnWidth(0), 150);
    EXPECT_EQ(reopened.list()->columnWidth(1), 61);
}

// Commands do nothing until the alarm store is loaded. After that, New opens the edit dialog and
// adds the entered alarm. Open List shows the list once, emits opened and closed around it, and
// refuses a second list or a new alarm while it shows.
TEST_F(AlarmDialogsTest, alarmCommandsOpenTheListOnceAndAddNewAlarms)
{
    OrganiserStores stores;
    stores.create();
    QMainWindow window;
    MainMenus menus(&window);
    AlarmCommands commands(stores, &window);
    commands.wireCommands(menus);
    QAction *newAlarm = menus.action(u"ActionAlarmNew");
    QAction *openList = menus.action(u"ActionAlarmOpenList");
    ASSERT_TRUE(newAlarm && openList);
    EXPECT_TRUE(newAlarm->isEnabled());
    EXPECT_TRUE(openList->isEnabled());
    EXPECT_EQ(newAlarm->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+A")));

    // Before the alarm file was read nothing opens: closing the list would
    // write an empty list over it.
    bool shown = false;
    // Queued for the next event loop run: any modal dialog that appears is rejected and noted.
    // processEvents below runs it after both calls have returned false.
    QTimer::singleShot(0, [&shown] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            shown = true;
            modal->reject();
        }
    });
    EXPECT_FALSE(commands.newAlarm());
    EXPECT_FALSE(commands.openList());
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    stores.load(StoreKind::Alarms);

    // The handler fills in the text and accepts the edit dialog that triggering New opens.
    test::whenModal<TdlgWeckerBearbeiten>([](TdlgWeckerBearbeiten &d) {
        d.findChild<QLineEdit *>(QStringLiteral("dfInfo"))->setText(QStringLiteral("call back"));
        d.accept();
    });
    newAlarm->trigger();
    ASSERT_EQ(stores.alarms()->Count(), 1);
    EXPECT_EQ(stores.alarms()->Item(0)->Info, u"call back");

    // The clock timer's seam: opened, then closed; a second open while the
    // list shows only raises it.
    QSignalSpy opened(&commands, &AlarmCommands::alarmListOpened);
    QSignalSpy closed(&commands, &AlarmCommands::alarmListClosed);
    bool secondOpened = true;
    bool newWhileOpen = true;
    int openWhileShowing = -1;
    test::whenModal<TdlgWecker>([&](TdlgWecker &d) {
        // Packs both signal counts into one number, opened in tens and closed in units; 10 means
        // opened once and not yet closed while the list shows.
        openWhileShowing = int(opened.count()) * 10 + int(closed.count());
        EXPECT_TRUE(commands.isListOpen());
        // Both calls return false while the list shows, and the window still has only one list
        // dialog.
        secondOpened = commands.openList();
        newWhileOpen = commands.newAlarm();
        EXPECT_EQ(window.findChildren<TdlgWecker *>().size(), 1);
        d.accept();
    });
    openList->trigger();
    EXPECT_EQ(openWhileShowing, 10);
    EXPECT_FALSE(secondOpened);
    EXPECT_FALSE(newWhileOpen);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(commands.isListOpen());
    EXPECT_EQ(stores.alarms()->Count(), 1);
    // Frees the stores this test created itself.
    stores.free();
}

} // namespace
} // namespace ov
