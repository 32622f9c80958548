/*
 * Tests the alarm rules that need no file or clock. AlarmReference cuts a clock time to the
 * minute, and AlarmMinutesUntil counts whole minutes from that reference to a moment.
 * AlarmMomentFromMinutes turns typed minutes back into a moment, and ApplyAlarmFlagTick keeps
 * weekday, monthly and yearly repetition apart. The caption functions format a stored alarm for
 * the list. All moments are built from one fixed date, so no result depends on the day the tests
 * run.
 */
#include "organiser/alarms/AlarmRules.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace ov {
namespace {

const QDate kToday(2026, 3, 10);

TEST(AlarmRules, referenceCutsTheSeconds)
{
    // Seconds and milliseconds are dropped: 14:20:45.512 becomes 14:20.
    EXPECT_EQ(
        AlarmReference(QDateTime(kToday, QTime(14, 20, 45, 512))), (AlarmMoment { kToday, QTime(14, 20) }));
}

// The cases show that one second is added to the difference before it is cut towards zero.
// 14:20:59 gives 59 + 1 = 60 s, which is 1 minute. 14:19 gives -60 + 1 = -59 s, which is 0. A day
// back gives -86400 + 1 s, which is -1439.
TEST(AlarmRules, minutesUntilTheMoment)
{
    const AlarmMoment r { kToday, QTime(14, 20) };
    const struct
    {
        AlarmMoment moment;
        qint64 minutes;
    } cases[] = {
        { { kToday, QTime(14, 20) }, 0 },
        { { kToday, QTime(15, 50) }, 90 },
        { { kToday, QTime(14, 20, 59) }, 1 }, // the added second tips it over
        { { kToday.addDays(1), QTime(14, 20) }, 1440 },
        { { kToday, QTime(14, 19) }, 0 }, // towards zero: -59 s
        { { kToday, QTime(14, 0) }, -19 },
        { { kToday.addDays(-1), QTime(14, 20) }, -1439 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(AlarmMinutesUntil(r, c.moment), c.minutes)
            << c.moment.date.toString().toStdString() << " " << c.moment.time.toString().toStdString();
}

// The minutes count from R. "+600" lands at 24:20, which is 00:20 the next day. 14:20 is 860
// minutes after midnight, so "-860" gives 00:00 and "-861" gives 23:59 the day before. Text that
// is no whole number gives R with the field replaced by "0". Empty text or a lone sign gives today
// at the preset time.
TEST(AlarmRules, minutesTextGivesTheMoment)
{
    // The dialog opened at 14:20:45: R is 14:20.
    const AlarmMoment r = AlarmReference(QDateTime(kToday, QTime(14, 20, 45)));
    const QTime preset(8, 0);
    const struct
    {
        const char *text;
        std::optional<AlarmMoment> moment;
        std::optional<QString> replacement;
    } cases[] = {
        { "90", AlarmMoment { kToday, QTime(15, 50) }, std::nullopt },
        { "+600", AlarmMoment { kToday.addDays(1), QTime(0, 20) }, std::nullopt },
        { "-860", AlarmMoment { kToday, QTime(0, 0) }, std::nullopt },
        { "-861", AlarmMoment { kToday.addDays(-1), QTime(23, 59) }, std::nullopt },
        { "abc", AlarmMoment { kToday, QTime(14, 20) }, QStringLiteral("0") },
        { "1.5", AlarmMoment { kToday, QTime(14, 20) }, QStringLiteral("0") },
        { "", AlarmMoment { kToday, preset }, std::nullopt },
        { "-", AlarmMoment { kToday, preset }, std::nullopt },
        { "+", AlarmMoment { kToday, preset }, std::nullopt },
        { "999999999999", std::nullopt, std::nullopt }, // beyond year 9999: fields stay
    };
    for (const auto &c : cases) {
        const AlarmMinutesInput in = AlarmMomentFromMinutes(QString::fromLatin1(c.text), r, preset);
        EXPECT_EQ(in.moment, c.moment) << c.text;
        EXPECT_EQ(in.replacement, c.replacement) << c.text;
    }
}

// The moment is built from R and the minutes, and the count comes back unchanged. 3000000000
// minutes is about 5700 years after 2026, still before year 9999.
TEST(AlarmRules, minutesAndMomentInvertEachOther)
{
    // Forward in time; a moment in the past counts towards zero (above).
    const AlarmMoment r { kToday, QTime(23, 59) };
    for (const qint64 minutes : { 0LL, 1LL, 59LL, 1441LL, 525600LL, 3000000000LL }) {
        const AlarmMinutesInput in = AlarmMomentFromMinutes(QString::number(minutes), r, QTime());
        ASSERT_TRUE(in.moment);
        EXPECT_EQ(AlarmMinutesUntil(r, *in.moment), minutes);
    }
}

// Weekdays are indexes 0 to 6, and the month and year flags have their own constants. Ticking
// month or year clears every other flag. Ticking a weekday clears month and year but keeps the
// other weekdays. Unticking clears only that flag.
TEST(AlarmRules, tickingAFlagClearsTheOtherKinds)
{
    //                                    Mo Tu We Th Fr Sa Su Month Year
    const AlarmFlags monFri { true, false, false, false, true, false, false, false, false };
    const AlarmFlags month { false, false, false, false, false, false, false, true, false };
    const AlarmFlags year { false, false, false, false, false, false, false, false, true };
    const struct
    {
        AlarmFlags before;
        int index;
        bool ticked;
        AlarmFlags after;
    } cases[] = {
        { monFri, kAlarmFlagMonth, true, month },
        { monFri, kAlarmFlagYear, true, year },
        { month, 2, true, { false, false, true, false, false, false, false, false, false } },
        { year, 6, true, { false, false, false, false, false, false, true, false, false } },
        { month, kAlarmFlagYear, true, year },
        { year, kAlarmFlagMonth, true, month },
        { monFri, 1, true,
            { true, true, false, false, true, false, false, false, false } }, // weekdays combine
        { monFri, 0, false, { false, false, false, false, true, false, false, false, false } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ApplyAlarmFlagTick(c.before, c.index, c.ticked), c.after) << c.index;
}

// A one-time alarm shows its date in ISO form. Weekdays are joined with commas and no spaces, from
// Monday on. Monthly and yearly alarms show the given word, " - " and the locale's short date,
// which is dd.MM.yy for German.
TEST(AlarmRules, listCaptionsOfRepeatingAndOneTimeAlarms)
{
    const QStringList days { "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday" };
    const QLocale locale(QLocale::German, QLocale::Germany);
    const OrgDateTime when = OrgEncode(QDate(2026, 3, 7), QTime(6, 30, 15));
    auto alarm = [when](AlarmFlags flags) {
        TAlarmItem a;
        a.RemindTime = when;
        SetAlarmFlags(a, flags);
        return a;
    };
    const struct
    {
        AlarmFlags flags;
        const char *caption;
    } cases[] = {
        { {}, "2026-03-07" },
        { { true, false, true, false, false, false, true, false, false }, "Monday,Wednesday,Sunday" },
        { { false, false, false, false, false, false, false, true, false }, "Monthly - 07.03.26" },
        { { false, false, false, false, false, false, false, false, true }, "Yearly - 07.03.26" },
    };
    for (const auto &c : cases) {
        const TAlarmItem a = alarm(c.flags);
        EXPECT_EQ(AlarmListDateCaption(a, days, QStringLiteral("Monthly"), QStringLiteral("Yearly"), locale),
            QString::fromLatin1(c.caption));
    }
    // The time caption is hours and minutes only; the 15 seconds are dropped.
    EXPECT_EQ(AlarmListTimeCaption(alarm({}), locale), u"06:30");
}

} // namespace
} // namespace ov
