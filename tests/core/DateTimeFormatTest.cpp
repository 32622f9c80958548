#include "core/DateTimeFormat.h"

#include <gtest/gtest.h>

using namespace ov;

namespace {

struct FormatCase
{
    const char *pattern;
    const char *expected;
};

// Tuesday, 5 March 2024, 14:07:09.045.
const QDateTime kAfternoon(QDate(2024, 3, 5), QTime(14, 7, 9, 45));

class DateTimeFormatTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(DateTimeFormatTest, formatsLikeTheStoredPatternsExpect)
{
    const FormatCase &c = GetParam();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(
        FormatDateTime(QString::fromUtf8(c.pattern), kAfternoon, english), QString::fromUtf8(c.expected))
        << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(Patterns, DateTimeFormatTest,
    ::testing::Values(
        // The defaults of "DateFormat" and "TimeFormat", and the examples the
        // options dialog shows.
        FormatCase { "yyyy-mm-dd", "2024-03-05" }, FormatCase { "hh:mm", "14:07" },
        FormatCase { "hh:mm:ss", "14:07:09" }, FormatCase { "dd.mm.yyyy", "05.03.2024" },
        FormatCase { "mmm dd, yyyy", "Mar 05, 2024" }, FormatCase { "mmmm dd, yyyy", "March 05, 2024" },
        // Letters are case-blind; single letters drop the leading zero.
        FormatCase { "YYYY-MM-DD", "2024-03-05" }, FormatCase { "d.m.yy", "5.3.24" },
        FormatCase { "h:n:s", "14:7:9" }, FormatCase { "hh:nn:ss.zzz", "14:07:09.045" },
        FormatCase { "dddd, ddd", "Tuesday, Tue" },
        // A month letter right after an hour is the minute, even across a
        // separator; elsewhere it stays the month.
        FormatCase { "h mm", "14 07" }, FormatCase { "mm:ss", "03:09" },
        // The 12-hour clock with its markers in the case written.
        FormatCase { "hh:mm am/pm", "02:07 pm" }, FormatCase { "h AM/PM", "2 PM" },
        FormatCase { "h a/p", "2 p" }, FormatCase { "h ampm", "2 PM" },
        // Quoted text and the date separator.
        FormatCase { "'mm' yyyy \"hh\"", "mm 2024 hh" }, FormatCase { "d/m/yyyy", "5/3/2024" },
        FormatCase { "[x]", "[x]" }));

TEST(DateTimeFormat, midnightIsTwelveOnTheTwelveHourClock)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDateTime midnight(QDate(2024, 3, 5), QTime(0, 5));
    EXPECT_EQ(FormatDateTime(u"h:nn am/pm", midnight, english), QStringLiteral("12:05 am"));
    EXPECT_EQ(FormatDateTime(u"hh:nn", midnight, english), QStringLiteral("00:05"));
}

TEST(DateTimeFormat, unclosedQuoteRunsToTheEnd)
{
    EXPECT_EQ(FormatDateTime(u"yyyy 'rest", kAfternoon), QStringLiteral("2024 rest"));
}

} // namespace
