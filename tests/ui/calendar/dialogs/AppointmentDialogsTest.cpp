/*
 * Drives the appointment and yearly-event dialogs through their widgets, found by object name, and
 * checks both what the widgets show and what lands in the planner's source. Tests of the modal
 * entry points (NewAppointment, EditAppointment, ShowYearlyEvents) register a callback with
 * whenModal before the call. The callback then works on the dialog once it is shown and closes it
 * by OK, reject or a key. A fake clock fixed at 10:00 on 10 March 2026 keeps dates predictable. A
 * scripted prompter records each message and returns queued answers.
 */
#include "ui/calendar/dialogs/AppointmentDialogs.h"

#include "organiser/calendar/AppointmentRules.h"
#include "organiser/calendar/TPlanner.h"
#include "support/FakeClock.h"
#include "support/ModalHelper.h"
#include "support/ScriptedPrompter.h"
#include "support/UiTestFixtures.h"
#include "ui/calendar/dialogs/TdlgPlannerEdit.h"
#include "ui/calendar/dialogs/TdlgPlannerYearly.h"
#include "ui/calendar/dialogs/TdlgPlannerYearlyEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace ov {
namespace {

// Same date as the fake clock, so dialog defaults and the year that yearly dates are moved into
// can be compared with it.
const QDate kToday(2026, 3, 10);

// When no child of that type and name exists, this records a non-fatal failure naming the widget
// and returns null.
template<class T> T *child(QWidget &parent, const char *name)
{
    T *w = parent.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Encodes a local day and time as the planner's OrgDateTime, with hour and minute defaulting to
// midnight: at(2026, 3, 10, 14) is 14:00 on 10 March.
OrgDateTime at(int y, int m, int d, int h = 0, int mi = 0)
{
    return OrgEncode(QDate(y, m, d), QTime(h, mi));
}

QPushButton *okButton(QWidget &dialog)
{
    return child<QPushButton>(dialog, "pbOK");
}

class AppointmentDialogsTest : public test::DefaultSettingsTest
{
protected:
    // Base settings come first, then the planner is pointed at m_source, so entries the planner
    // adds show up in the list the tests inspect.
    void SetUp() override
    {
        DefaultSettingsTest::SetUp();
        m_planner.SetSource(&m_source);
    }

    // A series of three daily appointments 09:00-10:00 from 10 March.
    QString addSeries()
    {
        AppointmentFields f;
        f.subject = QStringLiteral("Stand-up");
        f.startDay = f.endDay = kToday;
        f.startTime = QTime(9, 0);
        f.endTime = QTime(10, 0);
        f.remindAtStart = true;
        f.repeat = true;
        f.rule = { RepeatKind::Daily, false, {}, 3 };
        // Daily with a count of 3 puts entries on 10, 11 and 12 March at source indices 0 to 2.
        EXPECT_EQ(AddAppointments(m_planner, f), 3);
        // Done marks are set so the edit tests can see which changes clear them.
        for (int i = 0; i < 3; ++i)
            m_source.at(i)->Item->RemindAtEventStartDone = true;
        // Every member carries the same series id, so the first one's stands for the series.
        return m_source.at(0)->Item->RepeatID;
    }

    // Starts at 10:00 on kToday; tests move it with set() to see which moment a dialog reads.
    test::FakeClock m_clock { QDateTime(kToday, QTime(10, 0)) };
    test::ScriptedPrompter m_prompter;
    PlannerSource m_source;
    TPlanner m_planner;
};

TEST_F(AppointmentDialogsTest, newDialog_startsWithTheRulesDefaultsAndEnablesByItsBoxes)
{
    // An empty selection gives an all-day appointment on today.
    TdlgPlannerEdit dialog;
    dialog.setFields(NewAppointmentFields({}, kToday));
    EXPECT_EQ(dialog.windowTitle(), GetText(2423));
    auto *allDay = child<QCheckBox>(dialog, "cbAllDayEvent");
    auto *startTime = child<QTimeEdit>(dialog, "StartTimeEdit");
    auto *endTime = child<QTimeEdit>(dialog, "EndTimeEdit");
    EXPECT_TRUE(allDay->isChecked());
    EXPECT_FALSE(startTime->isEnabled());
    EXPECT_FALSE(endTime->isEnabled());
    // All-day times show as 00:00:00.001 and 23:59:59.001, not as exact midnights.
    EXPECT_EQ(startTime->time(), QTime(0, 0, 0, 1));
    EXPECT_EQ(endTime->time(), QTime(23, 59, 59, 1));
    EXPECT_EQ(child<QDateEdit>(dialog, "StartDateEdit")->date(), kToday);
    EXPECT_EQ(child<QDateEdit>(dialog, "EndDateEdit")->date(), kToday);

    // Lead time: enabled by its box; minutes at start; 0..999.
    auto *remindBefore = child<QCheckBox>(dialog, "cbRemindBefore");
    auto *value = child<QSpinBox>(dialog, "dfReminderBefore");
    auto *unit = child<QComboBox>(dialog, "cmbReminderBeforeEH");
    EXPECT_FALSE(value->isEnabled());
    EXPECT_FALSE(unit->isEnabled());
    // The unit list starts on the minutes entry.
    EXPECT_EQ(unit->currentText(), GetText(2041));
    EXPECT_EQ(value->maximum(), 999);
    remindBefore->setChecked(true);
    EXPECT_TRUE(value->isEnabled());
    EXPECT_TRUE(unit->isEnabled());

    // Repeat page: everything waits for cbRepeatTask; daily and "after 10"
    // are chosen; ticking puts today into the end date.
    auto *repeat = child<QCheckBox>(dialog, "cbRepeatTask");
    auto *endDate = child<QDateEdit>(dialog, "dfRepeatEndDate");
    auto *count = child<QSpinBox>(dialog, "dfRepeatEndAfter");
    const char *repeatControls[] = { "rbRepeatDaily", "rbRepeatWeekly", "rbRepeatMonthly", "rbRepeatYearly",
        "rbEndDate", "rbEndAfter" };
    for (const char *name : repeatControls)
        EXPECT_FALSE(child<QRadioButton>(dialog, name)->isEnabled()) << name;
    EXPECT_FALSE(endDate->isEnabled());
    EXPECT_FALSE(count->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(dialog, "rbRepeatDaily")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "rbEndAfter")->isChecked());
    EXPECT_EQ(count->value(), 10);
    EXPECT_EQ(count->minimum(), 1);
    EXPECT_EQ(count->maximum(), 999);
    // The count label is the text plus the allowed range, after two spaces.
    EXPECT_EQ(
        child<QLabel>(dialog, "lblRepeatEndAfter")->text(), GetText(2437) + QStringLiteral("  (1-999)"));

    // A far end date and a clock two days ahead show that ticking repeat overwrites the end date
    // with the clock's current date, not kToday or the value already there.
    endDate->setDate(QDate(2030, 1, 1));
    m_clock.set(QDateTime(kToday.addDays(2), QTime(9, 0)));
    repeat->setChecked(true);
    for (const char *name : repeatControls)
        EXPECT_TRUE(child<QRadioButton>(dialog, name)->isEnabled()) << name;
    EXPECT_TRUE(endDate->isEnabled());
    EXPECT_TRUE(count->isEnabled());
    EXPECT_EQ(endDate->date(), kToday.addDays(2));
    // fields() follows the box at once, with no OK needed.
    EXPECT_TRUE(dialog.fields().repeat);
}

TEST_F(AppointmentDialogsTest, dayAndTimeFields_allDayRestoresTheOpeningTimesAndTheStartDayTakesTheEndDay)
{
    TdlgPlannerEdit dialog;
    // A 10:00 to 11:30 selection on kToday opens as a timed appointment.
    dialog.setFields(NewAppointmentFields({ at(2026, 3, 10, 10), at(2026, 3, 10, 11, 30) }, kToday));
    auto *allDay = child<QCheckBox>(dialog, "cbAllDayEvent");
    auto *startTime = child<QTimeEdit>(dialog, "StartTimeEdit");
    auto *endTime = child<QTimeEdit>(dialog, "EndTimeEdit");
    EXPECT_FALSE(allDay->isChecked());
    EXPECT_TRUE(startTime->isEnabled());

    startTime->setTime(QTime(12, 0)); // typed, then all-day ticked and unticked
    allDay->setChecked(true);
    EXPECT_EQ(startTime->time(), QTime(0, 0, 0, 1));
    EXPECT_EQ(endTime->time(), QTime(23, 59, 59, 1));
    EXPECT_FALSE(startTime->isEnabled());
    EXPECT_FALSE(endTime->isEnabled());
    allDay->setChecked(false);
    // Unticking restores the times the dialog opened with, 10:00 and 11:30, and drops the typed
    // 12:00.
    EXPECT_EQ(startTime->time(), QTime(10, 0));
    EXPECT_EQ(endTime->time(), QTime(11, 30));
    EXPECT_TRUE(startTime->isEnabled());
    EXPECT_TRUE(endTime->isEnabled());

    // A later start day takes the end day along; the end day alone moves
    // alone.
    auto *startDate = child<QDateEdit>(dialog, "StartDateEdit");
    auto *endDate = child<QDateEdit>(dialog, "EndDateEdit");
    endDate->setDate(QDate(2026, 3, 11));
    // The end is already on 11 March, one day after the start. Moving the start from 10 to 13
    // March shifts the end by the same three days, to 14 March.
    startDate->setDate(QDate(2026, 3, 13));
    EXPECT_EQ(endDate->date(), QDate(2026, 3, 14));
    EXPECT_EQ(startDate->date(), QDate(2026, 3, 13));
}

TEST_F(AppointmentDialogsTest, refusedOk_keepsTheDialogOpenWithTheMessageAndFocus)
{
    // Each case spoils one field after a valid subject, then expects one information message with
    // the given text number and focus on the offending widget.
    struct Case
    {
        const char *name;
        std::function<void(TdlgPlannerEdit &)> fill;
        int textNo;
        const char *focus;
    };
    const Case cases[] = {
        { "blank subject",
            [](TdlgPlannerEdit &d) { child<QLineEdit>(d, "TitleEdit")->setText(QStringLiteral(" ")); }, 2441,
            "TitleEdit" },
        { "advance reminder of 0",
            [](TdlgPlannerEdit &d) {
                child<QCheckBox>(d, "cbRemindBefore")->setChecked(true);
                child<QSpinBox>(d, "dfReminderBefore")->setValue(0);
            },
            2391, "dfReminderBefore" },
        { "timed end equal to start",
            [](TdlgPlannerEdit &d) { child<QTimeEdit>(d, "EndTimeEdit")->setTime(QTime(10, 0)); }, 2442,
            "EndTimeEdit" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so texts() holds only this case's message.
        m_prompter.clear();
        bool refusedWhileOpen = false;
        test::whenModal<TdlgPlannerEdit>([&](TdlgPlannerEdit &d) {
            child<QLineEdit>(d, "TitleEdit")->setText(QStringLiteral("Dentist"));
            c.fill(d);
            QTest::mouseClick(okButton(d), Qt::LeftButton);
            // Read right after the click: a refused OK leaves the dialog on screen.
            refusedWhileOpen = d.isVisible();
            ASSERT_EQ(m_prompter.texts().size(), 1);
            EXPECT_EQ(m_prompter.texts().first(), GetText(c.textNo));
            EXPECT_EQ(m_prompter.kinds().first(), MessageKind::Information);
            ASSERT_NE(d.focusWidget(), nullptr);
            EXPECT_EQ(d.focusWidget()->objectName(), QString::fromLatin1(c.focus));
            // Rejecting closes it, so NewAppointment returns false and adds nothing.
            d.reject();
        });
        // A 10:00 to 11:00 selection; the third case sets the end to 10:00, equal to the start.
        EXPECT_FALSE(NewAppointment(nullptr, m_planner, { at(2026, 3, 10, 10), at(2026, 3, 10, 11) }));
        EXPECT_TRUE(refusedWhileOpen);
        EXPECT_EQ(m_source.count(), 0);
    }
}

TEST_F(AppointmentDialogsTest, acceptedNewAppointment_writesTheEntries)
{
    // A single appointment from a week-view selection, two hours ahead.
    test::whenModal<TdlgPlannerEdit>([&](TdlgPlannerEdit &d) {
        child<QLineEdit>(d, "TitleEdit")->setText(QStringLiteral("Dentist"));
        child<QPlainTextEdit>(d, "PlusMemoNote")->setPlainText(QStringLiteral("card"));
        child<QCheckBox>(d, "cbRemindBefore")->setChecked(true);
        child<QSpinBox>(d, "dfReminderBefore")->setValue(2);
        // Index 1 counts in hours: 2 with that unit is stored as 120 minutes, with "hh" as the
        // unit.
        child<QComboBox>(d, "cmbReminderBeforeEH")->setCurrentIndex(1);
        QTest::mouseClick(okButton(d), Qt::LeftButton);
    });
    EXPECT_TRUE(NewAppointment(nullptr, m_planner, { at(2026, 3, 10, 14), at(2026, 3, 10, 15) }));
    ASSERT_EQ(m_source.count(), 1);
    const PlannerEntry &e = *m_source.at(0);
    // Subject and memo are joined with CRLF in the entry text.
    EXPECT_EQ(e.Text, QStringLiteral("Dentist\r\ncard"));
    EXPECT_EQ(e.StartTime, at(2026, 3, 10, 14));
    EXPECT_EQ(e.EndTime, at(2026, 3, 10, 15));
    EXPECT_FALSE(e.AllDay);
    EXPECT_EQ(e.Item->RemindMinutesBefore, 120);
    EXPECT_EQ(e.Item->RemindMinutesBeforeEH, QStringLiteral("hh"));

    // A monthly series of three from 31 January, asked for on the repeat
    // page.
    test::whenModal<TdlgPlannerEdit>([&](TdlgPlannerEdit &d) {
        child<QLineEdit>(d, "TitleEdit")->setText(QStringLiteral("Rent"));
        child<QCheckBox>(d, "cbRepeatTask")->setChecked(true);
        child<QRadioButton>(d, "rbRepeatMonthly")->setChecked(true);
        child<QSpinBox>(d, "dfRepeatEndAfter")->setValue(3);
        QTest::keyClick(child<QLineEdit>(d, "TitleEdit"), Qt::Key_Return); // Enter is OK
    });
    // A midnight-to-midnight selection from 31 January gives all-day members. A monthly series
    // from the 31st falls on 28 February, since 2027 is not a leap year, and then on 31 March
    // again.
    EXPECT_TRUE(NewAppointment(nullptr, m_planner, { at(2027, 1, 31), at(2027, 2, 1) }));
    // The earlier single appointment plus the three series members.
    ASSERT_EQ(m_source.count(), 4);
    const QDate expected[] = { { 2027, 1, 31 }, { 2027, 2, 28 }, { 2027, 3, 31 } };
    for (int i = 0; i < 3; ++i) {
        const PlannerEntry &member = *m_source.at(1 + i);
        EXPECT_TRUE(member.AllDay);
        EXPECT_EQ(OrgToDate(member.StartTime), expected[i]);
        EXPECT_EQ(OrgToDate(member.EndTime), expected[i]);
        // Every member shares the first member's series id, and that id must not be empty.
        EXPECT_EQ(member.Item->RepeatID, m_source.at(1)->Item->RepeatID);
    }
    EXPECT_FALSE(m_source.at(1)->Item->RepeatID.isEmpty());

    // Cancel adds nothing.
    test::whenModal<TdlgPlannerEdit>([](TdlgPlannerEdit &d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_FALSE(NewAppointment(nullptr, m_planner, {}));
    EXPECT_EQ(m_source.count(), 4);
}

TEST_F(AppointmentDialogsTest, editingASeries_showsTheNoteAndChangesEveryMemberTimes)
{
    addSeries();
    // Editing starts from the middle member, but the changes reach the whole series.
    PlannerEntry *middle = m_source.at(1);
    test::whenModal<TdlgPlannerEdit>([&](TdlgPlannerEdit &d) {
        auto *pages = child<QTabWidget>(d, "PageControl1");
        // Tab 1, the repeat page, is hidden, and the note fills %1 with the member count.
        EXPECT_FALSE(pages->isTabVisible(1));
        auto *note = child<QLabel>(d, "lblSeriesNote");
        EXPECT_FALSE(note->isHidden());
        EXPECT_EQ(note->text(), GetText(2422).replace(QStringLiteral("%1"), QStringLiteral("3")));
        EXPECT_FALSE(child<QDateEdit>(d, "StartDateEdit")->isEnabled());
        EXPECT_FALSE(child<QDateEdit>(d, "EndDateEdit")->isEnabled());
        EXPECT_FALSE(child<QCheckBox>(d, "cbRepeatTask")->isEnabled());
        // The dialog shows the member it was opened on, 11 March.
        EXPECT_EQ(child<QDateEdit>(d, "StartDateEdit")->date(), kToday.addDays(1));
        EXPECT_EQ(child<QLineEdit>(d, "TitleEdit")->text(), QStringLiteral("Stand-up"));
        EXPECT_TRUE(child<QCheckBox>(d, "cbRemindAtEventStart")->isChecked());
        child<QTimeEdit>(d, "StartTimeEdit")->setTime(QTime(8, 30));
        QTest::mouseClick(okButton(d), Qt::LeftButton);
    });
    EXPECT_TRUE(EditAppointment(nullptr, m_planner, middle));
    for (int i = 0; i < 3; ++i) {
        const PlannerEntry &e = *m_source.at(i);
        // Each member gets the 08:30 start on its own day and keeps its 10:00 end. The time change
        // clears each member's done mark.
        EXPECT_EQ(e.StartTime, at(2026, 3, 10 + i, 8, 30));
        EXPECT_EQ(e.EndTime, at(2026, 3, 10 + i, 10));
        EXPECT_FALSE(e.Item->RemindAtEventStartDone);
    }

    // A memo-only change keeps the done marks.
    for (int i = 0; i < 3; ++i)
        m_source.at(i)->Item->RemindAtEventStartDone = true;
    // Only the memo changes here, so the marks set just above must survive.
    test::whenModal<TdlgPlannerEdit>([&](TdlgPlannerEdit &d) {
        child<QPlainTextEdit>(d, "PlusMemoNote")->setPlainText(QStringLiteral("room 4"));
        QTest::mouseClick(okButton(d), Qt::LeftButton);
    });
    EXPECT_TRUE(EditAppointment(nullptr, m_planner, middle));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_source.at(i)->Item->Memo, QStringLiteral("room 4"));
        EXPECT_TRUE(m_source.at(i)->Item->RemindAtEventStartDone);
    }
}

TEST_F(AppointmentDialogsTest, editingTheLastMemberOfASeries_editsItAlone)
{
    const QString id = addSeries();
    // Removing index 0 twice leaves only the third member, now at index 0.
    m_source.remove(0);
    m_source.remove(0);
    PlannerEntry *last = m_source.at(0);
    test::whenModal<TdlgPlannerEdit>([&](TdlgPlannerEdit &d) {
        // A member left alone is edited as a single appointment, with no note and with its dates
        // enabled. Saving clears its series id.
        EXPECT_TRUE(child<QLabel>(d, "lblSeriesNote")->isHidden());
        auto *startDate = child<QDateEdit>(d, "StartDateEdit");
        EXPECT_TRUE(startDate->isEnabled());
        startDate->setDate(QDate(2026, 3, 20));
        child<QDateEdit>(d, "EndDateEdit")->setDate(QDate(2026, 3, 20));
        QTest::mouseClick(okButton(d), Qt::LeftButton);
    });
    EXPECT_TRUE(EditAppointment(nullptr, m_planner, last));
    EXPECT_TRUE(last->Item->RepeatID.isEmpty());
    // Moved to 20 March, keeping its 09:00 start.
    EXPECT_EQ(last->StartTime, at(2026, 3, 20, 9));
}

TEST_F(AppointmentDialogsTest, generatedOccurrence_opensReadOnly)
{
    // A generated occurrence sits in the source like any entry, but the dialog must not let it
    // change.
    m_planner.AddGeneratedOccurrence(QStringLiteral("Birthday: Ann"), RgbColor(255, 128, 64), kToday, kToday);
    PlannerEntry *generated = m_source.at(0);
    test::whenModal<TdlgPlannerEdit>([&](TdlgPlannerEdit &d) {
        // OK is disabled, text fields are read-only, and the repeat page is hidden.
        EXPECT_FALSE(okButton(d)->isEnabled());
        EXPECT_TRUE(child<QLineEdit>(d, "TitleEdit")->isReadOnly());
        EXPECT_TRUE(child<QPlainTextEdit>(d, "PlusMemoNote")->isReadOnly());
        EXPECT_FALSE(child<QCheckBox>(d, "cbAllDayEvent")->isEnabled());
        EXPECT_FALSE(child<QDateEdit>(d, "StartDateEdit")->isEnabled());
        EXPECT_FALSE(child<QTabWidget>(d, "PageControl1")->isTabVisible(1));
        d.accept(); // refused
        EXPECT_TRUE(d.isVisible());
        d.reject();
    });
    // Returns false and leaves the subject as generated.
    EXPECT_FALSE(EditAppointment(nullptr, m_planner, generated));
    EXPECT_EQ(generated->Item->Subject, QStringLiteral("Birthday: Ann"));

    // Nothing to edit for an entry that is not in the list.
    PlannerEntry stray;
    // An entry missing from the source and a null pointer both return false.
    EXPECT_FALSE(EditAppointment(nullptr, m_planner, &stray));
    EXPECT_FALSE(EditAppointment(nullptr, m_planner, nullptr));
}

// ---------------------------------------------------------------------------

class YearlyDialogsTest : public AppointmentDialogsTest
{
protected:
    // Adds through the planner, then writes the subject and raw date straight into the item, so
    // the list dialog sees the original year until it moves it.
    TPlannerItemYearly *addEvent(const QString &subject, QDate date)
    {
        TPlannerItemYearly *e = m_planner.AddYearly();
        e->Subject = subject;
        e->Date = OrgFromDate(date);
        return e;
    }
};

TEST_F(YearlyDialogsTest, list_movesDatesIntoThisYearAndAddsEditsDeletes)
{
    TPlannerItemYearly *ann = addEvent(QStringLiteral("Ann"), QDate(1980, 5, 17));
    addEvent(QStringLiteral("Leap"), QDate(2020, 2, 29));
    // Building the list moves each date into the current year: 17 May 1980 becomes 17 May 2026. 29
    // February 2020 goes to 2024, since 2026 has no such day.
    TdlgPlannerYearly dialog(m_planner);
    EXPECT_EQ(dialog.windowTitle(), GetText(2538));
    EXPECT_EQ(child<QToolButton>(dialog, "pbNew")->text(), GetText(1002));
    auto *tree = child<QTreeWidget>(dialog, "lvYearly");
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->headerItem()->text(1), GetText(2424));
    EXPECT_EQ(tree->headerItem()->text(2), GetText(2021));
    EXPECT_EQ(OrgToDate(ann->Date), QDate(2026, 5, 17));
    EXPECT_EQ(OrgToDate(m_planner.Yearly()[1]->Date), QDate(2024, 2, 29));
    EXPECT_EQ(tree->topLevelItem(0)->text(1), QStringLiteral("Ann"));

    // Insert: a new event; OK waits for a subject; the date is today.
    test::whenModal<TdlgPlannerYearlyEdit>([](TdlgPlannerYearlyEdit &d) {
        EXPECT_EQ(d.windowTitle(), GetText(2539));
        EXPECT_EQ(child<QDateEdit>(d, "dfDate")->date(), kToday);
        EXPECT_TRUE(child<QCheckBox>(d, "cbRemindAtEventStart")->isChecked());
        EXPECT_FALSE(child<QSpinBox>(d, "dfReminderBefore")->isEnabled());
        EXPECT_FALSE(okButton(d)->isEnabled());
        child<QLineEdit>(d, "TitleEdit")->setText(QStringLiteral("Wedding"));
        EXPECT_TRUE(okButton(d)->isEnabled());
        child<QDateEdit>(d, "dfDate")->setDate(QDate(2019, 8, 3));
        child<QCheckBox>(d, "cbRemindBefore")->setChecked(true);
        child<QSpinBox>(d, "dfReminderBefore")->setValue(3);
        QTest::mouseClick(okButton(d), Qt::LeftButton);
    });
    // Insert on the tree opens the edit dialog that the callback above handles.
    QTest::keyClick(tree, Qt::Key_Insert);
    ASSERT_EQ(m_planner.Yearly().size(), size_t(3));
    const TPlannerItemYearly &wedding = *m_planner.Yearly()[2];
    EXPECT_EQ(wedding.Subject, QStringLiteral("Wedding"));
    // The 2019 date entered is moved into 2026 as well.
    EXPECT_EQ(OrgToDate(wedding.Date), QDate(2026, 8, 3));
    EXPECT_EQ(wedding.RemindDaysBefore, 3);
    // A new event gets red as its colour.
    EXPECT_EQ(wedding.Color, RgbColor(255, 0, 0));
    EXPECT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->currentItem()->text(1), QStringLiteral("Wedding"));
    // changed() reports that the list altered planner data.
    EXPECT_TRUE(dialog.changed());

    // Enter edits the selected event; the advance reminder shows ticked.
    test::whenModal<TdlgPlannerYearlyEdit>([](TdlgPlannerYearlyEdit &d) {
        EXPECT_EQ(child<QLineEdit>(d, "TitleEdit")->text(), QStringLiteral("Wedding"));
        EXPECT_TRUE(child<QCheckBox>(d, "cbRemindBefore")->isChecked());
        child<QCheckBox>(d, "cbRemindBefore")->setChecked(false);
        child<QLineEdit>(d, "TitleEdit")->setText(QStringLiteral("Wedding day"));
        QTest::mouseClick(okButton(d), Qt::LeftButton);
    });
    // Return edits the current item, which is still the event just added.
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(wedding.Subject, QStringLiteral("Wedding day"));
    // Unticking the advance reminder stores 0 days.
    EXPECT_EQ(wedding.RemindDaysBefore, 0);
    EXPECT_EQ(tree->currentItem()->text(1), QStringLiteral("Wedding day"));

    // Delete asks; No keeps, Yes deletes.
    tree->setCurrentItem(tree->topLevelItem(0));
    // The answer is queued before the key, so the confirmation gets it when it asks.
    m_prompter.queueAnswer(MessageResult::No);
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_EQ(m_planner.Yearly().size(), size_t(3));
    EXPECT_EQ(m_prompter.texts().last(), GetText(2494));
    m_prompter.queueAnswer(MessageResult::Yes);
    // The button goes through the same confirmation as the Delete key.
    QTest::mouseClick(child<QToolButton>(dialog, "pbDelete"), Qt::LeftButton);
    ASSERT_EQ(m_planner.Yearly().size(), size_t(2));
    // Ann was first, so Leap now leads.
    EXPECT_EQ(m_planner.Yearly()[0]->Subject, QStringLiteral("Leap"));
    EXPECT_EQ(tree->topLevelItemCount(), 2);
}

TEST_F(YearlyDialogsTest, showYearlyEvents_opensTheListUntilClosed)
{
    addEvent(QStringLiteral("Ann"), QDate(1980, 5, 17));
    bool shown = false;
    test::whenModal<TdlgPlannerYearly>([&](TdlgPlannerYearly &d) {
        shown = child<QTreeWidget>(d, "lvYearly")->topLevelItemCount() == 1;
        QTest::mouseClick(child<QToolButton>(d, "pbClose"), Qt::LeftButton);
    });
    // Runs the list as a modal dialog; the callback above checks the one event and closes it with
    // pbClose.
    ShowYearlyEvents(nullptr, m_planner);
    EXPECT_TRUE(shown);
    // Just opening and closing the list still moves the date into this year.
    EXPECT_EQ(OrgToDate(m_planner.Yearly()[0]->Date), QDate(2026, 5, 17));
}

} // namespace
} // namespace ov
