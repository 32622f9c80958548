/*
 * Drives the real planner widgets with synthetic mouse and key events: TimeGridView for the day
 * and week views and DayGridView for month and year. The fixture installs a FakeClock at 10:00 on
 * 11 March 2026 and fills a PlannerSource with entries. make() builds a view on that source,
 * sized, shown and laid out, so entryRect, slotRect and dayRect give real pixel positions. Tests
 * turn those rects into drags and clicks, then check the changed entries, the selection and the
 * signals caught by QSignalSpy.
 */
#include "organiser/calendar/PlannerSource.h"
#include "organiser/calendar/TPlanner.h"
#include "support/FakeClock.h"
#include "ui/calendar/views/DayGridView.h"
#include "ui/calendar/views/TimeGridView.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace ov;

namespace {

// A moment in March 2026 at the given day, hour and minute.
OrgDateTime At(int d, int h, int min = 0)
{
    return OrgEncode(QDate(2026, 3, d), QTime(h, min));
}

QDate March(int d)
{
    return QDate(2026, 3, d);
}

// Views on a small list, on the week of Wednesday 11 March 2026 (today).
class PlannerViewsTest : public ::testing::Test
{
protected:
    void SetUp() override { setClock(&m_clock); }
    void TearDown() override
    {
        // The views are destroyed before setClock(nullptr), so none outlives the fake clock it was
        // built under.
        m_views.clear();
        setClock(nullptr);
    }

    // Adds an entry whose TPlannerItem holds the subject and memo. Both reminder flags start as
    // done so a test can see a change clear them. generated marks entries that the views let be
    // selected but not changed.
    PlannerEntry *add(const QString &subject, const QString &memo, OrgDateTime start, OrgDateTime end,
        bool allDay = false, bool generated = false)
    {
        PlannerEntry e;
        e.Text = MakeDisplayText(subject, memo);
        e.StartTime = start;
        e.EndTime = end;
        e.AllDay = allDay;
        e.Item = std::make_unique<TPlannerItem>();
        e.Item->Subject = subject;
        e.Item->Memo = memo;
        e.Item->Generated = generated;
        e.Item->RemindAtEventStartDone = true;
        e.Item->RemindMinutesBeforeDone = true;
        return m_source.append(std::move(e));
    }

    // The view is owned by m_views, and ensureLayout() after show() makes the rects valid before a
    // test reads them. A Monday week start and 30-minute slots fix every pixel offset the tests
    // compute.
    template<class View> View *make(PlannerViewKind kind, QSize size = QSize(900, 600))
    {
        auto *view = new View(kind);
        m_views.emplace_back(view);
        view->setWeekStart(Qt::Monday);
        view->setTimeScale(30);
        view->setDate(March(11));
        view->setSource(&m_source);
        view->resize(size);
        view->show();
        view->ensureLayout();
        return view;
    }

    // The button that caused the event is LeftButton for a press or release but NoButton for a
    // move, while buttons is the held state; positions are widget-local and mapped to global.
    static void send(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, mods);
        QApplication::sendEvent(w, &event);
    }
    // Passes through the midpoint so the view sees a real move before the end point.
    static void drag(QWidget *w, QPoint from, QPoint to)
    {
        send(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(w, QEvent::MouseMove, from + (to - from) / 2, Qt::LeftButton);
        send(w, QEvent::MouseMove, to, Qt::LeftButton);
        send(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    static void click(QWidget *w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, mods);
        send(w, QEvent::MouseButtonRelease, at, Qt::NoButton, mods);
    }

    // Today is Wednesday 11 March 2026 at 10:00.
    test::FakeClock m_clock { QDateTime(March(11), QTime(10, 0)) };
    PlannerSource m_source;
    std::vector<std::unique_ptr<QWidget>> m_views;
};

TEST_F(PlannerViewsTest, factoryMakesEachKindAndShowsTheRightDays)
{
    struct Case
    {
        PlannerViewKind kind;
        QDate first;
        QDate last;
    };
    // Month shows six whole weeks, 23 February to 5 April, which is 42 days; year shows all of
    // 2026.
    const Case cases[] = {
        { PlannerViewKind::Day, March(11), March(11) },
        { PlannerViewKind::Week, March(9), March(15) },
        { PlannerViewKind::Month, QDate(2026, 2, 23), QDate(2026, 4, 5) },
        { PlannerViewKind::Year, QDate(2026, 1, 1), QDate(2026, 12, 31) },
    };
    for (const Case &c : cases) {
        // Built through the factory with no size or source, so the shown days depend only on kind,
        // week start and date.
        std::unique_ptr<PlannerView> view(MakePlannerView(c.kind));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->kind(), c.kind);
        view->setWeekStart(Qt::Monday);
        view->setDate(March(11));
        auto *base = dynamic_cast<PlannerViewBase *>(view.get());
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->firstShownDay(), c.first);
        EXPECT_EQ(base->lastShownDay(), c.last);
        // The view asks the list to fill what it shows.
        QList<PlannerDateRange> asked;
        PlannerSource source;
        source.setRangeRequester([&](QDate a, QDate b) { asked.append({ a, b }); });
        view->setSource(&source);
        // Exactly one request, covering just the shown days.
        EXPECT_EQ(asked, (QList<PlannerDateRange> { { c.first, c.last } }));
    }
}

TEST_F(PlannerViewsTest, weekViewDragMovesAnEntryToAnotherDayKeepingItsLength)
{
    PlannerEntry *e = add(QStringLiteral("Dentist"), {}, At(11, 9), At(11, 10, 30));
    auto *view = make<TimeGridView>(PlannerViewKind::Week);
    QSignalSpy moved(view, &PlannerView::entryMoved);
    QSignalSpy ended(view, &PlannerView::dragEnded);

    const QRect r = view->entryRect(e);
    ASSERT_FALSE(r.isEmpty());
    const QPoint from = r.center();
    // Two days to the right, one hour (two slots) down.
    const QPoint to = from
        + QPoint(view->slotRect(March(13), 540).x() - view->slotRect(March(11), 540).x(),
            view->slotRect(March(11), 600).y() - view->slotRect(March(11), 540).y());
    // The 90-minute length survives the move: 09:00 to 10:30 on the 11th becomes 10:00 to 11:30 on
    // the 13th.
    drag(view, from, to);

    EXPECT_EQ(e->StartTime, At(13, 10));
    EXPECT_EQ(e->EndTime, At(13, 11, 30));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).value<PlannerEntry *>(), e);
    // dragEnded fires once, alongside the single entryMoved.
    EXPECT_EQ(ended.count(), 1);
    // Moved times mean the reminders have to come again.
    EXPECT_FALSE(e->Item->RemindAtEventStartDone);
    EXPECT_FALSE(e->Item->RemindMinutesBeforeDone);
}

TEST_F(PlannerViewsTest, escapeDuringADragLeavesTheEntryWhereItWas)
{
    PlannerEntry *e = add(QStringLiteral("Dentist"), {}, At(11, 9), At(11, 10));
    auto *week = make<TimeGridView>(PlannerViewKind::Week);
    auto *month = make<DayGridView>(PlannerViewKind::Month);
    for (PlannerViewBase *view :
        { static_cast<PlannerViewBase *>(week), static_cast<PlannerViewBase *>(month) }) {
        QSignalSpy moved(view, &PlannerView::entryMoved);
        // The month view draws the entry as a bar, so each view's own entryRect gives the starting
        // point; the target is more than a column away and 60 px down.
        const QRect r = week == view ? week->entryRect(e) : month->entryRect(e);
        const QPoint from = r.center();
        const QPoint to = from + QPoint(r.width() + 150, 60);
        send(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(view, QEvent::MouseMove, to, Qt::LeftButton);
        // Escape while the button is still down cancels, so the later release must not drop the
        // entry.
        QTest::keyClick(view, Qt::Key_Escape);
        send(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
        EXPECT_EQ(e->StartTime, At(11, 9));
        EXPECT_EQ(e->EndTime, At(11, 10));
        EXPECT_EQ(moved.count(), 0);
    }
}

TEST_F(PlannerViewsTest, dayViewResizeByTheBottomEdgeChangesOnlyTheEnd)
{
    PlannerEntry *e = add(QStringLiteral("Meeting"), {}, At(11, 9), At(11, 10));
    auto *view = make<TimeGridView>(PlannerViewKind::Day);
    QSignalSpy moved(view, &PlannerView::entryMoved);
    const QRect r = view->entryRect(e);
    // slot is the pixel height of one 30-minute slot, 09:30 to 10:00.
    const int slot = view->slotRect(March(11), 600).y() - view->slotRect(March(11), 570).y();
    // One pixel above the bottom edge grabs the resize edge rather than moving the whole entry.
    const QPoint from(r.center().x(), r.bottom() - 1);
    // Three slots down adds 90 minutes: the end goes from 10:00 to 11:30 and the start stays.
    drag(view, from, from + QPoint(0, 3 * slot));

    EXPECT_EQ(e->StartTime, At(11, 9));
    EXPECT_EQ(e->EndTime, At(11, 11, 30));
    EXPECT_EQ(moved.count(), 1);

    // Pulled above its start it keeps one slot.
    drag(view, QPoint(r.center().x(), view->entryRect(e).bottom() - 1),
        QPoint(r.center().x(), r.top() - 4 * slot));
    // 09:00 plus one 30-minute slot.
    EXPECT_EQ(e->EndTime, At(11, 9, 30));
}

TEST_F(PlannerViewsTest, timeRangeSelectionCoversWholeSlots)
{
    auto *view = make<TimeGridView>(PlannerViewKind::Day);
    QSignalSpy days(view, &PlannerView::dayChosen);
    // Both ends snap to whole slots. Dragging from the middle of the 09:00 slot to the middle of
    // the 10:00 slot selects 09:00 up to the end of the 10:00 slot, 10:30.
    drag(view, view->slotRect(March(11), 540).center(), view->slotRect(March(11), 600).center());
    const PlannerSelection sel = view->selectedRange();
    EXPECT_EQ(sel.start, At(11, 9));
    EXPECT_EQ(sel.end, At(11, 10, 30));
    EXPECT_EQ(view->selectedTime(), At(11, 9));
    // In the day view dayChosen fires at least once, naming the 11th.
    ASSERT_GE(days.count(), 1);
    EXPECT_EQ(days.at(0).at(0).toDate(), March(11));

    // Dragging upwards gives the same kind of range.
    drag(view, view->slotRect(March(11), 600).center(), view->slotRect(March(11), 480).center());
    EXPECT_EQ(view->selectedRange().start, At(11, 8));
    EXPECT_EQ(view->selectedRange().end, At(11, 10, 30));

    // The keys move the selection by a slot and a day.
    QTest::keyClick(view, Qt::Key_Down);
    // Down collapses the range to the single slot after its start: 08:00 becomes 08:30 to 09:00.
    EXPECT_EQ(view->selectedRange().start, At(11, 8, 30));
    EXPECT_EQ(view->selectedRange().end, At(11, 9));
    view->setSelectedTime(At(11, 23, 45));
    // 23:45 snaps to the 23:30 slot, whose end is midnight of the 12th.
    EXPECT_EQ(view->selectedRange().start, At(11, 23, 30));
    EXPECT_EQ(view->selectedRange().end, OrgFromDate(March(12)));
}

TEST_F(PlannerViewsTest, monthViewSelectsWholeDaysMondayToWednesday)
{
    auto *view = make<DayGridView>(PlannerViewKind::Month);
    QSignalSpy days(view, &PlannerView::dayChosen);
    drag(view, view->dayRect(March(9)).center(), view->dayRect(March(11)).center());
    const PlannerSelection sel = view->selectedRange();
    // Day selections run from midnight of the first day to midnight after the last, so 9 to 11
    // March ends at the 12th.
    EXPECT_EQ(sel.start, OrgFromDate(March(9)));
    EXPECT_EQ(sel.end, OrgFromDate(March(12)));
    EXPECT_EQ(view->selectedTime(), OrgFromDate(March(9)));
    // dayChosen fires once for the whole drag.
    EXPECT_EQ(days.count(), 1);

    // The year view selects days the same way.
    auto *year = make<DayGridView>(PlannerViewKind::Year, QSize(1100, 600));
    // 30 January to 2 February crosses two month rows yet gives one range, ending at midnight on 3
    // February.
    drag(year, year->dayRect(QDate(2026, 1, 30)).center(), year->dayRect(QDate(2026, 2, 2)).center());
    EXPECT_EQ(year->selectedRange().start, OrgFromDate(QDate(2026, 1, 30)));
    EXPECT_EQ(year->selectedRange().end, OrgFromDate(QDate(2026, 2, 3)));
}

TEST_F(PlannerViewsTest, monthViewDragMovesWholeDays)
{
    PlannerEntry *e = add(QStringLiteral("Trip"), {}, At(10, 8), At(12, 18));
    auto *view = make<DayGridView>(PlannerViewKind::Month);
    QSignalSpy moved(view, &PlannerView::entryMoved);
    QSignalSpy ended(view, &PlannerView::dragEnded);
    const QRect bar = view->entryRect(e);
    ASSERT_FALSE(bar.isEmpty());
    // Grabbed on the 10th inside the bar's row and dropped on the 17th, the whole entry shifts
    // seven days with its times kept. 08:00 on the 10th becomes 08:00 on the 17th, and 18:00 on
    // the 12th becomes 18:00 on the 19th.
    const QPoint from(view->dayRect(March(10)).center().x(), bar.center().y());
    const QPoint to(view->dayRect(March(17)).center().x(), view->dayRect(March(17)).center().y());
    drag(view, from, to);
    EXPECT_EQ(e->StartTime, At(17, 8));
    EXPECT_EQ(e->EndTime, At(19, 18));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(PlannerViewsTest, generatedEntriesCanBeSelectedButNotChanged)
{
    // All day from 00:00:00.001 to 23:59:59.001, with generated set.
    PlannerEntry *birthday = add(QStringLiteral("Birthday: Ann"), {}, OrgEncode(March(11), QTime(0, 0, 0, 1)),
        OrgEncode(March(11), QTime(23, 59, 59, 1)), true, true);
    const OrgDateTime start = birthday->StartTime;
    auto *week = make<TimeGridView>(PlannerViewKind::Week);
    QSignalSpy moved(week, &PlannerView::entryMoved);
    const QRect r = week->entryRect(birthday);
    ASSERT_FALSE(r.isEmpty());
    // Two day columns to the right in the week view.
    drag(week, r.center(), r.center() + QPoint(2 * week->slotRect(March(11), 0).width(), 0));
    EXPECT_EQ(birthday->StartTime, start);
    // The press still selects the entry even though it stays put.
    EXPECT_EQ(week->selectedEntries(), QList<PlannerEntry *> { birthday });
    QTest::keyClick(week, Qt::Key_F2);
    EXPECT_FALSE(week->beginEdit(birthday));
    // Either no editor was ever made or it is hidden.
    EXPECT_TRUE(!week->inplaceEditor() || !week->inplaceEditor()->isVisible());

    auto *month = make<DayGridView>(PlannerViewKind::Month);
    QSignalSpy movedMonth(month, &PlannerView::entryMoved);
    drag(month, month->entryRect(birthday).center(), month->dayRect(March(20)).center());
    EXPECT_EQ(birthday->StartTime, start);
    // Neither view sent entryMoved.
    EXPECT_EQ(moved.count() + movedMonth.count(), 0);
}

TEST_F(PlannerViewsTest, inPlaceEditChangesTheSubjectAndKeepsTheMemo)
{
    PlannerEntry *e
        = add(QStringLiteral("Lunch"), QStringLiteral("bring the papers"), At(11, 12), At(11, 13));
    auto *view = make<TimeGridView>(PlannerViewKind::Week);
    QSignalSpy edited(view, &PlannerView::entryTextEdited);
    click(view, view->entryRect(e).center());
    QTest::keyClick(view, Qt::Key_F2);
    // The in-place editor is found by its object name and starts with the subject only, not the
    // memo.
    auto *editor = view->findChild<QLineEdit *>(QStringLiteral("plannerInplaceEdit"));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("Lunch"));

    // Esc leaves everything as it was.
    editor->setText(QStringLiteral("Dropped"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    // Text is the subject and memo joined by CRLF, as MakeDisplayText gave it in add().
    EXPECT_EQ(e->Text, QStringLiteral("Lunch\r\nbring the papers"));
    EXPECT_EQ(edited.count(), 0);

    QTest::keyClick(view, Qt::Key_F2);
    editor->setText(QStringLiteral("Lunch with Ann"));
    // Return stores the new subject in Item and rebuilds Text with the memo unchanged.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(e->Text, QStringLiteral("Lunch with Ann\r\nbring the papers"));
    EXPECT_EQ(e->Item->Subject, QStringLiteral("Lunch with Ann"));
    EXPECT_EQ(e->Item->Memo, QStringLiteral("bring the papers"));
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(0).value<PlannerEntry *>(), e);

    // A blank subject is not stored.
    QTest::keyClick(view, Qt::Key_F2);
    // Whitespace only counts as blank: Item keeps the previous subject and no signal is sent.
    editor->setText(QStringLiteral("   "));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(e->Item->Subject, QStringLiteral("Lunch with Ann"));
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(PlannerViewsTest, keysAndDoubleClickAskForEditAndDelete)
{
    PlannerEntry *e = add(QStringLiteral("Call"), {}, At(11, 9), At(11, 10));
    auto *view = make<TimeGridView>(PlannerViewKind::Day);
    QSignalSpy deletes(view, &PlannerView::deleteRequested);
    QSignalSpy edits(view, &PlannerView::editRequested);
    view->setFocus();

    // With nothing selected, Delete sends nothing but Return asks for an edit with a null entry.
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(deletes.count(), 0);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(edits.count(), 1);
    EXPECT_EQ(edits.at(0).at(0).value<PlannerEntry *>(), nullptr);

    click(view, view->entryRect(e).center());
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(deletes.count(), 1);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(edits.count(), 2);
    EXPECT_EQ(edits.at(1).at(0).value<PlannerEntry *>(), e);

    // A double click on an entry asks to edit it; on an empty slot, here 900 minutes or 15:00, it
    // asks with null and clears the selection.
    QTest::mouseDClick(view, Qt::LeftButton, {}, view->entryRect(e).center());
    EXPECT_EQ(edits.last().at(0).value<PlannerEntry *>(), e);
    QTest::mouseDClick(view, Qt::LeftButton, {}, view->slotRect(March(11), 900).center());
    EXPECT_EQ(edits.last().at(0).value<PlannerEntry *>(), nullptr);
    EXPECT_TRUE(view->selectedEntries().isEmpty());
}

TEST_F(PlannerViewsTest, overlappingEntriesStandSideBySideAndCtrlAddsToTheSelection)
{
    PlannerEntry *a = add(QStringLiteral("A"), {}, At(11, 9), At(11, 11));
    PlannerEntry *b = add(QStringLiteral("B"), {}, At(11, 10), At(11, 12));
    auto *view = make<TimeGridView>(PlannerViewKind::Day);
    const QRect ra = view->entryRect(a);
    const QRect rb = view->entryRect(b);
    // The two overlap from 10:00 to 11:00, so each stands in its own column, the earlier start on
    // the left.
    EXPECT_FALSE(ra.intersects(rb));
    EXPECT_LT(ra.left(), rb.left());
    click(view, ra.center());
    // Ctrl adds to the selection; Ctrl on an already selected entry removes it.
    click(view, rb.center(), Qt::ControlModifier);
    EXPECT_EQ(view->selectedEntries(), (QList<PlannerEntry *> { a, b }));
    click(view, ra.center(), Qt::ControlModifier);
    EXPECT_EQ(view->selectedEntries(), QList<PlannerEntry *> { b });
}

TEST_F(PlannerViewsTest, removedEntriesLeaveTheSelectionAndTheLayout)
{
    PlannerEntry *e = add(QStringLiteral("Gone soon"), {}, At(11, 9), At(11, 10));
    auto *view = make<TimeGridView>(PlannerViewKind::Week);
    QSignalSpy deletes(view, &PlannerView::deleteRequested);
    click(view, view->entryRect(e).center());
    ASSERT_EQ(view->selectedEntries().size(), 1);
    // Removing the entry from the source must drop it from the view's selection at once, or Delete
    // would still ask for the removed entry.
    m_source.remove(0);
    EXPECT_TRUE(view->selectedEntries().isEmpty());
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(deletes.count(), 0);
    view->grab(); // paints without touching the deleted entry
}

TEST_F(PlannerViewsTest, weekViewOpensAtSevenInTheMorning)
{
    auto *view = make<TimeGridView>(PlannerViewKind::Week);
    const QRect seven = view->slotRect(March(11), 7 * 60);
    // The view opens scrolled down, with the 07:00 slot inside the visible height.
    EXPECT_GT(view->scrollBar()->value(), 0);
    EXPECT_GT(seven.top(), 0);
    EXPECT_LT(seven.bottom(), view->height());
}

TEST_F(PlannerViewsTest, autoSizeGrowsInStepsUntilTheDaysEntriesFit)
{
    struct Case
    {
        PlannerViewKind kind;
        int step;
    };
    // growStep is the height the content grows by: 120 for month and 240 for year.
    for (const Case c : { Case { PlannerViewKind::Month, 120 }, Case { PlannerViewKind::Year, 240 } }) {
        m_source.clear();
        add(QStringLiteral("One"), {}, At(11, 9), At(11, 10));
        auto *view = make<DayGridView>(c.kind, QSize(900, 500));
        EXPECT_EQ(view->growStep(), c.step);
        // One entry fits, so the content is exactly the widget height and no scroll bar shows.
        EXPECT_EQ(view->contentHeight(), view->height());
        EXPECT_FALSE(view->scrollBar()->isVisible());

        // 40 more entries on the same day make 41 lanes, more than fit. The content grows by whole
        // steps until laneCapacity covers them, and the scroll bar appears.
        for (int i = 0; i < 40; ++i)
            add(QStringLiteral("Busy %1").arg(i), {}, At(11, 9), At(11, 10));
        const int grown = view->contentHeight();
        EXPECT_GT(grown, view->height());
        EXPECT_EQ((grown - view->height()) % c.step, 0);
        EXPECT_GE(view->laneCapacity(), view->lanesNeeded());
        EXPECT_EQ(view->lanesNeeded(), 41);
        EXPECT_TRUE(view->scrollBar()->isVisible());

        // Without auto-size the view keeps its height.
        view->setAutoSize(false);
        EXPECT_EQ(view->contentHeight(), view->height());
        // Back at the widget height, the lanes no longer fit.
        EXPECT_LT(view->laneCapacity(), view->lanesNeeded());
    }
}

TEST_F(PlannerViewsTest, withoutAutoSizeEveryDayWithAnEntryGetsARedMark)
{
    add(QStringLiteral("Short"), {}, At(10, 9), At(10, 10));
    add(QStringLiteral("Three days"), {}, At(16, 9), At(18, 10));
    for (PlannerViewKind kind : { PlannerViewKind::Month, PlannerViewKind::Year }) {
        auto *view = make<DayGridView>(kind, QSize(1100, 700));
        // A mark counts as red when the pixel at the middle of markRect is exactly 255, 0, 0.
        const auto isRed = [&](const QImage &image, QDate day) {
            const QRect mark = view->markRect(day);
            return image.pixelColor(mark.center()) == QColor(255, 0, 0);
        };
        QImage image = view->grab().toImage();
        EXPECT_FALSE(isRed(image, March(10))) << "auto-size draws no marks";

        view->setAutoSize(false);
        image = view->grab().toImage();
        // Each day the three-day entry touches gets its own mark, as does the 10th; the days next
        // to them stay unmarked.
        for (int d : { 10, 16, 17, 18 })
            EXPECT_TRUE(isRed(image, March(d))) << d;
        for (int d : { 11, 15, 19 })
            EXPECT_FALSE(isRed(image, March(d))) << d;
    }
}

} // namespace
