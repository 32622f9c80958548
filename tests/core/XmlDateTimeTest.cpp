/*
 * Tests ParseXmlDateTime, which reads the date and time from fixed character positions, and
 * FormatXmlDateTime, which writes only the date at exact midnight and otherwise the full form with
 * milliseconds and Z. The cases show three fallbacks: empty text gives the caller's default, a
 * date that cannot be read gives a fixed noon value, and a bad hour or minute, or a second out of
 * range, gives midnight of the parsed date.
 */
#include "core/XmlDateTime.h"

#include <gtest/gtest.h>

using namespace ov;

namespace {

QDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, n, s, ms));
}

struct ParseCase
{
    const char *name;
    const char *text;
    QDateTime expected;
};

void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.name;
}

class XmlDateTimeParseTest : public ::testing::TestWithParam<ParseCase>
{
};

const QDateTime kDefault = at(1985, 6, 7, 8, 9);
// This is what the parser returns when the date part fails; it differs from kDefault, so the tests
// can tell the two outcomes apart.
const QDateTime kDatePartFailed = at(2000, 1, 1, 12);

TEST_P(XmlDateTimeParseTest, readsByFixedPositions)
{
    EXPECT_EQ(ParseXmlDateTime(QString::fromUtf8(GetParam().text), kDefault), GetParam().expected);
}

// Positions, as the separator case shows: year 0-3, month 5-6, day 8-9, hour 11-12, minute 14-15,
// second 17-18, milliseconds 20-22. A one-digit month moves the day out of place and fails the
// date, while seconds or milliseconds that are not digits each become zero.
INSTANTIATE_TEST_SUITE_P(Cases, XmlDateTimeParseTest,
    ::testing::Values(ParseCase { "emptyGivesDefault", "", kDefault },
        ParseCase { "dateOnlyIsMidnight", "2024-03-05", at(2024, 3, 5) },
        ParseCase { "full", "2024-03-05T14:30:15.250Z", at(2024, 3, 5, 14, 30, 15, 250) },
        // Hour and minute are read only from texts longer than 16 characters.
        ParseCase { "sixteenCharactersIsMidnight", "2024-03-05T14:30", at(2024, 3, 5) },
        ParseCase { "seventeenCharactersReadsTheTime", "2024-03-05T14:30Z", at(2024, 3, 5, 14, 30) },
        ParseCase { "secondsAndMillisNotNumbersAreZero", "2024-03-05T14:30:xx.yyyZ", at(2024, 3, 5, 14, 30) },
        ParseCase { "millisNotNumberSecondsKept", "2024-03-05T14:30:07.abcZ", at(2024, 3, 5, 14, 30, 7) },
        ParseCase { "noMillis", "2024-03-05T14:30:07", at(2024, 3, 5, 14, 30, 7) },
        ParseCase { "hourFailsGivesMidnight", "2024-03-05Taa:30:00.000Z", at(2024, 3, 5) },
        ParseCase { "minuteFailsGivesMidnight", "2024-03-05T14:bb:00.000Z", at(2024, 3, 5) },
        ParseCase { "hourOutOfRangeGivesMidnight", "2024-03-05T25:00:00.000Z", at(2024, 3, 5) },
        ParseCase { "secondOutOfRangeGivesMidnight", "2024-03-05T10:00:75.000Z", at(2024, 3, 5) },
        ParseCase { "separatorsAreNotChecked", "2024/03/05 14h30m15s250", at(2024, 3, 5, 14, 30, 15, 250) },
        ParseCase { "badMonth", "2024-13-05", kDatePartFailed },
        ParseCase { "badDay", "2024-02-30", kDatePartFailed },
        ParseCase { "yearZero", "0000-01-01", kDatePartFailed },
        ParseCase { "garbage", "garbage", kDatePartFailed },
        ParseCase { "tooShort", "2024-03", kDatePartFailed },
        ParseCase { "singleDigitsShiftPositions", "2024-3-5", kDatePartFailed },
        ParseCase { "leapDay", "2024-02-29T00:00:00.001Z", at(2024, 2, 29, 0, 0, 0, 1) }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(XmlDateTime, writesDateOnlyAtExactMidnight)
{
    const struct
    {
        QDateTime value;
        const char *expected;
    } cases[] = {
        { at(2024, 3, 5), "2024-03-05" },
        { at(2024, 3, 5, 14, 30, 15, 250), "2024-03-05T14:30:15.250Z" },
        { at(2024, 3, 5, 0, 0, 0, 1), "2024-03-05T00:00:00.001Z" },
        { at(2024, 12, 31, 23, 59, 59, 999), "2024-12-31T23:59:59.999Z" },
        { at(812, 1, 2, 3, 4, 5, 6), "0812-01-02T03:04:05.006Z" },
        { QDateTime(), "" },
    };
    // Years below 1000 are padded to four digits, and an invalid QDateTime gives an empty string.
    for (const auto &c : cases)
        EXPECT_EQ(FormatXmlDateTime(c.value), QString::fromLatin1(c.expected));
}

TEST(XmlDateTime, writtenFormReadsBackExactly)
{
    // The extremes year 1 and year 9999 also read back unchanged.
    for (const QDateTime &v : { at(2024, 3, 5), at(2024, 3, 5, 14, 30, 15, 250), at(1, 1, 1, 0, 0, 0, 1),
             at(9999, 12, 31, 23, 59, 59, 999) })
        EXPECT_EQ(ParseXmlDateTime(FormatXmlDateTime(v)), v) << FormatXmlDateTime(v).toStdString();
}

} // namespace
