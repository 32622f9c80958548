/*
 * Checks PlannerSource, the shared entry list that both the planner and the views work on.
 * requestRange passes only the days not yet covered to the installed requester, then merges the
 * request into a sorted record of requested ranges; requestAgain replays that record. Changes are
 * signalled with the affected index. removeIf reports a single removal as entryRemoved and several
 * as one reset. Nested beginUpdate/endUpdate calls hold signals back until the outermost end,
 * which emits a single reset only if something changed.
 */
#include "organiser/calendar/PlannerSource.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// Fixes the year at 2024, a leap year, which is why the gap before March ends on 29 February in
// hole_between_two.
QDate d(int month, int day)
{
    return QDate(2024, month, day);
}

struct RangeCase
{
    const char *name;
    QList<PlannerDateRange> before; // requested first, in this order
    PlannerDateRange request;
    // Holds the gaps handed to the requester, in ascending order, for the final request only.
    QList<PlannerDateRange> expectedCalls; // for the last request only
    // The merged record after the final request; apart_stays_apart shows that it is sorted by
    // first day, not by request order.
    QList<PlannerDateRange> expectedRecord;
};

class PlannerSourceRangeTest : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(PlannerSourceRangeTest, requestsOnlyTheDaysNotRequestedBefore)
{
    const RangeCase &c = GetParam();
    PlannerSource source;
    QList<PlannerDateRange> calls;
    // The requester only records its arguments, so the test sees exactly which gaps requestRange
    // asked to fill.
    source.setRangeRequester([&](QDate first, QDate last) { calls.append({ first, last }); });
    for (const PlannerDateRange &r : c.before)
        source.requestRange(r.first, r.last);
    // Calls made by the setup requests are discarded, so only the final request's calls are
    // compared.
    calls.clear();
    source.requestRange(c.request.first, c.request.last);
    EXPECT_EQ(calls, c.expectedCalls);
    EXPECT_EQ(source.requestedRanges(), c.expectedRecord);
}

// Days adjoining a recorded range merge with it (10 then 11 March), while a gap of even one day
// keeps ranges apart. Requests spanning several holes ask for each hole separately, and reversed
// bounds are swapped before use. Each test is named after its case.
INSTANTIATE_TEST_SUITE_P(Ranges, PlannerSourceRangeTest,
    ::testing::Values(RangeCase { "first", {}, { d(3, 1), d(3, 31) }, { { d(3, 1), d(3, 31) } },
                          { { d(3, 1), d(3, 31) } } },
        RangeCase {
            "same_again", { { d(3, 1), d(3, 31) } }, { d(3, 1), d(3, 31) }, {}, { { d(3, 1), d(3, 31) } } },
        RangeCase {
            "inside", { { d(3, 1), d(3, 31) } }, { d(3, 10), d(3, 12) }, {}, { { d(3, 1), d(3, 31) } } },
        RangeCase { "overlapping_end", { { d(3, 1), d(3, 31) } }, { d(3, 20), d(4, 10) },
            { { d(4, 1), d(4, 10) } }, { { d(3, 1), d(4, 10) } } },
        RangeCase { "hole_between_two", { { d(3, 1), d(3, 10) }, { d(3, 20), d(3, 31) } },
            { d(2, 25), d(4, 2) }, { { d(2, 25), d(2, 29) }, { d(3, 11), d(3, 19) }, { d(4, 1), d(4, 2) } },
            { { d(2, 25), d(4, 2) } } },
        RangeCase { "adjacent_merges", { { d(3, 1), d(3, 10) } }, { d(3, 11), d(3, 15) },
            { { d(3, 11), d(3, 15) } }, { { d(3, 1), d(3, 15) } } },
        RangeCase { "apart_stays_apart", { { d(3, 20), d(3, 25) } }, { d(3, 1), d(3, 10) },
            { { d(3, 1), d(3, 10) } }, { { d(3, 1), d(3, 10) }, { d(3, 20), d(3, 25) } } },
        RangeCase {
            "reversed_bounds", {}, { d(3, 9), d(3, 2) }, { { d(3, 2), d(3, 9) } }, { { d(3, 2), d(3, 9) } } },
        RangeCase { "single_day", { { d(3, 1), d(3, 1) } }, { d(3, 1), d(3, 2) }, { { d(3, 2), d(3, 2) } },
            { { d(3, 1), d(3, 2) } } }),
    [](const auto &info) { return std::string(info.param.name); });

// With no requester, requestRange records nothing, so the same days are still asked for once a
// requester is installed; requestAgain replays the record in order.
TEST(PlannerSourceTest, requestAgainCallsEveryRecordedRangeAndNothingIsRecordedWithoutRequester)
{
    PlannerSource source;
    source.requestRange(d(1, 1), d(1, 31)); // no requester yet: nothing filled, nothing recorded
    EXPECT_TRUE(source.requestedRanges().isEmpty());

    QList<PlannerDateRange> calls;
    source.setRangeRequester([&](QDate first, QDate last) { calls.append({ first, last }); });
    source.requestRange(d(1, 1), d(1, 31));
    source.requestRange(d(3, 1), d(3, 5));
    calls.clear();
    source.requestAgain();
    EXPECT_EQ(calls, (QList<PlannerDateRange> { { d(1, 1), d(1, 31) }, { d(3, 1), d(3, 5) } }));

    source.clearRequestedRanges();
    calls.clear();
    source.requestAgain();
    EXPECT_TRUE(calls.isEmpty());
    // A request with an invalid first date is ignored even though a requester is installed.
    source.requestRange(QDate(), d(3, 5));
    EXPECT_TRUE(calls.isEmpty());
}

// The requester asks again for the days it is filling. The inner request finds them already
// recorded, so there is one call and no recursion.
TEST(PlannerSourceTest, aRequestFromInsideTheRequesterDoesNotFillTheSameDaysTwice)
{
    PlannerSource source;
    int calls = 0;
    source.setRangeRequester([&](QDate first, QDate last) {
        ++calls;
        source.requestRange(first, last);
    });
    source.requestRange(d(5, 1), d(5, 3));
    EXPECT_EQ(calls, 1);
}

TEST(PlannerSourceTest, changesAreAnnouncedWithTheirIndicesAndUpdatesAreAnnouncedOnce)
{
    PlannerSource source;
    QSignalSpy appended(&source, &PlannerSource::entryAppended);
    QSignalSpy removed(&source, &PlannerSource::entryRemoved);
    QSignalSpy changed(&source, &PlannerSource::entryChanged);
    QSignalSpy reset(&source, &PlannerSource::reset);

    for (int i = 0; i < 4; ++i) {
        PlannerEntry e;
        e.Text = QString::number(i);
        // Only Text is set, yet the stored entry has resource "resource1" and the default colour,
        // which append or PlannerEntry supplies.
        source.append(std::move(e));
    }
    ASSERT_EQ(appended.count(), 4);
    EXPECT_EQ(appended.at(3).at(0).toInt(), 3);
    EXPECT_EQ(source.at(2)->Text, u"2");
    EXPECT_EQ(source.at(2)->Resource, u"resource1");
    EXPECT_EQ(source.at(2)->Color, RgbColor(191, 215, 191));
    // Indices past the end give nullptr rather than failing.
    EXPECT_EQ(source.at(4), nullptr);
    EXPECT_EQ(source.indexOf(source.at(3)), 3);

    // Later entries move down one place: the former index 2 is now at 1.
    source.remove(1);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(source.at(1)->Text, u"2");

    source.notifyChanged(0);
    source.notifyChanged(7); // out of range: nothing
    EXPECT_EQ(changed.count(), 1);

    // One removal by predicate reads as one removal, several as a reset.
    EXPECT_EQ(source.removeIf([](const PlannerEntry &e) { return e.Text == u"3"; }), 1);
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(removed.at(1).at(0).toInt(), 2);
    // append() with no argument adds an entry with empty Text, which the predicate below removes.
    source.append();
    source.append();
    EXPECT_EQ(source.removeIf([](const PlannerEntry &e) { return e.Text.isEmpty(); }), 2);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(source.count(), 2);
    EXPECT_EQ(source.at(0)->Text, u"0");
    EXPECT_EQ(source.at(1)->Text, u"2");

    appended.clear();
    // The inner pair's endUpdate emits nothing, and the append inside the update is not signalled
    // on its own; only the outer endUpdate emits one reset.
    source.beginUpdate();
    source.beginUpdate();
    source.append();
    source.remove(0);
    source.endUpdate();
    EXPECT_EQ(reset.count(), 1); // still inside the outer update
    source.endUpdate();
    EXPECT_EQ(appended.count(), 0);
    EXPECT_EQ(reset.count(), 2);
    source.beginUpdate();
    source.endUpdate(); // nothing changed: no reset
    EXPECT_EQ(reset.count(), 2);
}

} // namespace
