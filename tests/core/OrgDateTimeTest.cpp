/*
 * Checks the conversion between Qt dates and times and a double that counts days from 30 December
 * 1899, with the time of day as the fraction. The whole-day part truncates toward zero and the
 * fraction, taken without its sign, is the time from midnight, so -1.25 is 06:00 on 29 December
 * 1899. Zero means "not set", and values that are not finite or fall outside years 1 to 9999 give
 * invalid Qt values. Conversion goes through local time, rounds to the millisecond and moves a
 * wall-clock time skipped by a clock change past the gap.
 */
#include "core/OrgDateTime.h"

#include "support/FakeClock.h"
#include "support/ScopedTimeZone.h"

#include <QByteArray>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace ov;

namespace {

struct KnownCase
{
    const char *name;
    QDate date;
    QTime time;
    OrgDateTime value;
};

void PrintTo(const KnownCase &c, std::ostream *os)
{
    *os << c.name;
}

class OrgDateTimeKnown : public ::testing::TestWithParam<KnownCase>
{
};

TEST_P(OrgDateTimeKnown, convertsBothWays)
{
    const KnownCase &c = GetParam();
    EXPECT_DOUBLE_EQ(OrgEncode(c.date, c.time), c.value);
    EXPECT_EQ(OrgToDate(c.value), c.date);
    EXPECT_EQ(OrgToTime(c.value), c.time);
    // OrgToDateTime(0) is invalid because zero means "not set", so the midnight of day zero is
    // checked only through its date and time parts.
    if (c.value != 0) {
        EXPECT_EQ(OrgToDateTime(c.value), QDateTime(c.date, c.time));
        EXPECT_DOUBLE_EQ(OrgFromDateTime(QDateTime(c.date, c.time)), c.value);
    }
}

// For recentNoon, 14 March 2026 is day 46095 and noon adds 0.5; for year1800Evening, day -36522 at
// 18:00 gives -36522.75 because the fraction takes the sign of the day.
INSTANTIATE_TEST_SUITE_P(Values, OrgDateTimeKnown,
    ::testing::Values(KnownCase { "dayZero", QDate(1899, 12, 30), QTime(0, 0), 0.0 },
        KnownCase { "dayZeroMorning", QDate(1899, 12, 30), QTime(6, 0), 0.25 },
        KnownCase { "firstOfJanuary1900", QDate(1900, 1, 1), QTime(0, 0), 2.0 },
        KnownCase { "leapDay", QDate(2000, 2, 29), QTime(18, 0), 36585.75 },
        KnownCase { "recentNoon", QDate(2026, 3, 14), QTime(12, 0), 46095.5 },
        // Before day 0 the fraction still counts forward from midnight.
        KnownCase { "dayBeforeZero", QDate(1899, 12, 29), QTime(6, 0), -1.25 },
        KnownCase { "year1800Evening", QDate(1800, 1, 1), QTime(18, 0), -36522.75 },
        KnownCase { "firstDayOfYear1", QDate(1, 1, 1), QTime(0, 0), kOrgMin },
        KnownCase { "lastDayOfYear9999", QDate(9999, 12, 31), QTime(12, 0), kOrgMaxDay + 0.5 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(OrgDateTime, roundTripKeepsMilliseconds)
{
    const QDateTime moments[] = {
        QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0, 1)),
        QDateTime(QDate(2026, 3, 14), QTime(23, 59, 59, 999)),
        QDateTime(QDate(1970, 1, 1), QTime(0, 0, 0, 500)),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)),
        QDateTime(QDate(1899, 12, 29), QTime(0, 0, 0, 1)),
        QDateTime(QDate(1, 1, 1), QTime(13, 14, 15, 16)),
    };
    for (const QDateTime &m : moments)
        EXPECT_EQ(OrgToDateTime(OrgFromDateTime(m)), m) << m.toString(Qt::ISODateWithMs).toStdString();
    // The step is 86400000 / 997 + 1 = 86660 ms, giving 997 moments over the leap day with uneven
    // seconds and milliseconds; ASSERT stops at the first mismatch instead of reporting hundreds.
    for (int ms = 0; ms < 86400000; ms += 86400000 / 997 + 1) {
        const QDateTime m(QDate(2024, 2, 29), QTime::fromMSecsSinceStartOfDay(ms));
        ASSERT_EQ(OrgToDateTime(OrgFromDateTime(m)), m) << ms;
    }
}

TEST(OrgDateTime, notSetAndUnrepresentableValues)
{
    EXPECT_FALSE(OrgToDateTime(0).isValid());
    EXPECT_EQ(OrgFromDateTime(QDateTime()), 0.0);
    EXPECT_EQ(OrgFromDate(QDate()), 0.0);
    EXPECT_EQ(OrgFromDate(QDate(10000, 1, 1)), 0.0);
    EXPECT_EQ(OrgFromDate(QDate(0, 12, 31)), 0.0); // Qt's year 0 does not exist; -1 is 1 BC
    EXPECT_EQ(OrgFromDate(QDate(-1, 12, 31)), 0.0);
    // None of these can hold a date, so each conversion is invalid and IsSameDay is false even
    // when a value is compared with itself.
    for (const double v : { std::nan(""), std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity(), kOrgMaxDay + 1, kOrgMin - 1, 1e300 }) {
        EXPECT_FALSE(OrgToDateTime(v).isValid()) << v;
        EXPECT_FALSE(OrgToDate(v).isValid()) << v;
        EXPECT_FALSE(OrgToTime(v).isValid()) << v;
        EXPECT_FALSE(IsSameDay(v, v)) << v;
    }
}

TEST(OrgDateTime, otherTimeSpecsAreTakenAsLocalTime)
{
    test::ScopedTimeZone zone("Asia/Kolkata"); // local time differs from UTC by 5:30
    if (!zone.available())
        GTEST_SKIP() << "no time zone data";
    // Kolkata is UTC+5:30, so 10:00 UTC is 15:30 local time, which is the time the encoded value
    // holds.
    const QDateTime utc(QDate(2026, 3, 14), QTime(10, 0), Qt::UTC);
    EXPECT_DOUBLE_EQ(OrgFromDateTime(utc), OrgFromDateTime(utc.toLocalTime()));
    // An offset of +5:00 names the same instant, so after conversion to local time it encodes the
    // same.
    const QDateTime zoned = utc.toOffsetFromUtc(5 * 3600);
    EXPECT_DOUBLE_EQ(OrgFromDateTime(zoned), OrgFromDateTime(utc.toLocalTime()));
    EXPECT_EQ(OrgToDateTime(OrgFromDateTime(utc)).toUTC(), utc);
    EXPECT_EQ(OrgToTime(OrgFromDateTime(utc)), QTime(15, 30));
}

TEST(OrgDateTime, fractionRoundingUpToMidnightGivesTheNextDay)
{
    // 1e-10 of a day is under a millisecond, so rounding reaches midnight and the day rolls over
    // to 1 January 1900 instead of giving 24:00.
    const double almostTwo = 2.0 - 1e-10; // 23:59:59.99999 of 31 December 1899
    EXPECT_EQ(OrgToDateTime(almostTwo), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    EXPECT_EQ(OrgToDate(almostTwo), QDate(1900, 1, 1));
    // OrgDateOf and IsSameDay round the same way, so the parts agree with the converted value.
    EXPECT_DOUBLE_EQ(OrgDateOf(almostTwo), 2.0);
    EXPECT_TRUE(IsSameDay(almostTwo, 2.0));
    // Negative side: 29 December 1899, just before midnight.
    EXPECT_EQ(OrgToDateTime(-1.0 - (1.0 - 1e-10)), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

TEST(OrgDateTime, partsOfAValue)
{
    // Whole-day parts truncate toward zero and time parts drop the sign: -1.25 splits into -1.0
    // and 0.25, and -0.5 into 0.0 and 0.5.
    const struct
    {
        double value;
        double dateOf;
        double timeOf;
    } cases[] = { { 46095.75, 46095.0, 0.75 }, { 46095.0, 46095.0, 0.0 }, { -1.25, -1.0, 0.25 },
        { -0.5, 0.0, 0.5 }, // between -1 and 0: day 0, the fraction is the time
        { 0.0, 0.0, 0.0 } };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(OrgDateOf(c.value), c.dateOf) << c.value;
        EXPECT_DOUBLE_EQ(OrgTimeOf(c.value), c.timeOf) << c.value;
    }
    EXPECT_DOUBLE_EQ(OrgFromTime(QTime(18, 0)), 0.75);
    EXPECT_EQ(OrgFromTime(QTime()), 0.0);
    EXPECT_EQ(OrgToTime(46095.75), QTime(18, 0));
    EXPECT_DOUBLE_EQ(OrgEncode(QDate(2026, 3, 14), QTime()), 46095.0);
    // An invalid date gives 0, the "not set" value, even with a valid time.
    EXPECT_EQ(OrgEncode(QDate(), QTime(12, 0)), 0.0);
}

TEST(OrgDateTime, sameDayIsDecidedOnWholeDays)
{
    const struct
    {
        double a;
        double b;
        bool same;
    } cases[] = {
        { 46095.0, 46095.999, true },
        { 46095.999, 46096.0, false },
        { 46095.5, 46095.5, true },
        { 46094.9999, 46095.0, false },
        { -1.25, -1.9, true },
        { -1.25, -0.25, false },
        { -0.5, 0.5, true }, // both lie on day 0
        { 0.0, 0.75, true },
    };
    // Each pair is checked in both orders; 46094.9999 is about 23:59:51, far from rounding up, so
    // it stays on the day before 46095.
    for (const auto &c : cases) {
        EXPECT_EQ(IsSameDay(c.a, c.b), c.same) << c.a << " " << c.b;
        EXPECT_EQ(IsSameDay(c.b, c.a), c.same) << c.b << " " << c.a;
    }
    EXPECT_TRUE(IsOnDay(46095.99, QDate(2026, 3, 14)));
    EXPECT_FALSE(IsOnDay(46095.99, QDate(2026, 3, 15)));
    EXPECT_TRUE(IsOnDay(-1.25, QDate(1899, 12, 29)));
    EXPECT_FALSE(IsOnDay(46095.0, QDate()));
}

TEST(OrgDateTime, nowAndTodayFollowTheProcessClock)
{
    test::FakeClock fake(QDateTime(QDate(2026, 3, 14), QTime(18, 0)));
    // 18:00 on 14 March 2026 is 46095 + 0.75; advancing the fake clock by a day moves OrgToday to
    // 46096.
    EXPECT_DOUBLE_EQ(OrgNow(), 46095.75);
    EXPECT_DOUBLE_EQ(OrgToday(), 46095.0);
    fake.advanceDays(1);
    EXPECT_DOUBLE_EQ(OrgToday(), 46096.0);
}

TEST(OrgDateTime, wallClockTimeSkippedByTheClockChangeIsMovedPastTheGap)
{
    test::ScopedTimeZone zone("Europe/Berlin");
    if (!zone.available())
        GTEST_SKIP() << "no time zone data";
    // On 29 March 2026 Berlin's clocks jump from 02:00 to 03:00.
    const QDateTime inGap = OrgToDateTime(OrgEncode(QDate(2026, 3, 29), QTime(2, 30)));
    ASSERT_TRUE(inGap.isValid());
    // 02:30 does not exist that night, so the conversion moves it forward by the skipped hour, to
    // 03:30.
    EXPECT_EQ(inGap, QDateTime(QDate(2026, 3, 29), QTime(3, 30)));
    // Times either side are untouched, and the repeated autumn hour reads fine.
    EXPECT_EQ(OrgToDateTime(OrgEncode(QDate(2026, 3, 29), QTime(1, 59))).time(), QTime(1, 59));
    EXPECT_EQ(OrgToDateTime(OrgEncode(QDate(2026, 3, 29), QTime(3, 0))).time(), QTime(3, 0));
    // 02:30 occurs twice on 25 October and still converts to 02:30.
    EXPECT_EQ(OrgToDateTime(OrgEncode(QDate(2026, 10, 25), QTime(2, 30))).time(), QTime(2, 30));
    // Summer time round trip.
    const QDateTime summer(QDate(2026, 7, 1), QTime(12, 34, 56, 789));
    EXPECT_EQ(OrgToDateTime(OrgFromDateTime(summer)), summer);
}

} // namespace
