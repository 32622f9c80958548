/*
 * Tests MakeUniqueId, which joins the local time of the injected clock, written as seventeen
 * digits down to milliseconds, with a running counter that starts at 1, wraps after 999999 and is
 * shared across threads. The fixture resets the counter before and after each test and holds a
 * fake clock still at one fixed time, so every expected id can be written out in full.
 */
#include "core/UniqueId.h"

#include "support/FakeClock.h"
#include "support/ScopedTimeZone.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace ov;

namespace {

class UniqueIdTest : public ::testing::Test
{
protected:
    void SetUp() override { detail::SetUniqueIdCounter(1); }
    void TearDown() override { detail::SetUniqueIdCounter(1); }

    test::FakeClock m_clock { QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89)) };
};

TEST_F(UniqueIdTest, isTheLocalTimeFollowedByARunningNumber)
{
    EXPECT_EQ(MakeUniqueId(), QStringLiteral("20260304050607089") + QStringLiteral("1"));
    EXPECT_EQ(MakeUniqueId(), QStringLiteral("202603040506070892"));
    m_clock.advanceMs(1);
    // A new millisecond does not restart the counter, which goes on to 3.
    EXPECT_EQ(MakeUniqueId(), QStringLiteral("202603040506070903"));
}

TEST_F(UniqueIdTest, takesTheLocalTimeOfAClockThatReportsUtc)
{
    test::ScopedTimeZone zone("Asia/Kolkata");
    if (!zone.available())
        GTEST_SKIP() << "no time zone data";
    m_clock.set(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::UTC));
    // The clock reports UTC, and Kolkata is five and a half hours ahead, so 05:06 becomes 10:36 in
    // the id.
    EXPECT_EQ(MakeUniqueId(), QStringLiteral("202603041036070891"));
}

TEST_F(UniqueIdTest, counterWrapsFrom999999BackTo1)
{
    detail::SetUniqueIdCounter(999998);
    EXPECT_TRUE(MakeUniqueId().endsWith(QStringLiteral("089999998")));
    EXPECT_TRUE(MakeUniqueId().endsWith(QStringLiteral("089999999")));
    // After 999999 the next number is 1, written without padding.
    EXPECT_EQ(MakeUniqueId(), QStringLiteral("202603040506070891"));
    EXPECT_EQ(MakeUniqueId(), QStringLiteral("202603040506070892"));
}

TEST_F(UniqueIdTest, idsFromSeveralThreadsAreAllDistinct)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    std::vector<QStringList> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&results, t] {
            for (int i = 0; i < kPerThread; ++i)
                results[t].append(MakeUniqueId());
        });
    }
    for (auto &th : threads)
        th.join();

    QSet<QString> all;
    for (const QStringList &list : results)
        for (const QString &id : list)
            all.insert(id);
    // The clock stands still, so only the counter can keep them apart.
    EXPECT_EQ(all.size(), kThreads * kPerThread);
    EXPECT_TRUE(all.contains(QStringLiteral("202603040506070891")));
    // The counter starts at 1 and never reaches the wrap here, so one of the 8000 ids ends in
    // 8000.
    EXPECT_TRUE(all.contains(QStringLiteral("20260304050607089") + QString::number(kThreads * kPerThread)));
}

} // namespace
