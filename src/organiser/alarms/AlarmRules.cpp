/*
 * Turns the alarm dialog's minutes field into a moment and back, keeps the nine repeat flags
 * exclusive between weekdays, Month and Year, and builds the two captions of the alarm list. Times
 * are counted on the wall clock in whole seconds of the day, so zones and daylight saving play no
 * part.
 */
#include "organiser/alarms/AlarmRules.h"

#include <QDateTime>
#include <cmath>

namespace ov {

namespace {

constexpr qint64 kSecondsPerDay = 86400;
// Far enough to reach any day of years 1..9999 from any other.
constexpr qint64 kMaxMinutes = 10000LL * 366 * 1440;

qint64 secondsOf(QTime time)
{
    // An invalid time counts as midnight.
    return time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0;
}

std::optional<qint64> wholeNumber(QStringView text)
{
    QStringView digits = text;
    if (digits.startsWith(u'+') || digits.startsWith(u'-'))
        digits = digits.sliced(1);
    // Twelve digits at most, so toLongLong, which is given the sign too, cannot overflow.
    if (digits.isEmpty() || digits.size() > 12)
        return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return text.toLongLong();
}

} // namespace

AlarmMoment AlarmReference(const QDateTime &now)
{
    const QTime t = now.time();
    return { now.date(), QTime(t.hour(), t.minute()) };
}

qint64 AlarmMinutesUntil(const AlarmMoment &reference, const AlarmMoment &moment)
{
    // Example: reference 10:00 and moment 10:05 on the same day give 301 seconds, so 5 minutes; a
    // moment of 09:59 gives -59 seconds, which truncates to 0.
    const qint64 seconds = reference.date.daysTo(moment.date) * kSecondsPerDay + secondsOf(moment.time)
        - secondsOf(reference.time) + 1;
    // The whole part, towards zero as for a negative moment in the past.
    return seconds >= 0 ? seconds / 60 : -((-seconds) / 60);
}

AlarmMinutesInput AlarmMomentFromMinutes(const QString &text, const AlarmMoment &reference, QTime presetTime)
{
    AlarmMinutesInput input;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == u"-" || trimmed == u"+") {
        input.moment = AlarmMoment { reference.date, presetTime };
        return input;
    }
    std::optional<qint64> minutes = wholeNumber(trimmed);
    if (!minutes) {
        input.replacement = QStringLiteral("0");
        minutes = 0;
    }
    if (std::llabs(*minutes) > kMaxMinutes)
        return input;
    const qint64 total = secondsOf(reference.time) + *minutes * 60;
    // Days round towards minus infinity so the time of day stays in 0..86399: reference 00:00 and
    // -1 minute give a total of -60, days -1 and a time of 23:59 on the day before.
    const qint64 days
        = total >= 0 ? total / kSecondsPerDay : -((-total + kSecondsPerDay - 1) / kSecondsPerDay);
    const QDate date = reference.date.addDays(days);
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return input;
    input.moment
        = AlarmMoment { date, QTime::fromMSecsSinceStartOfDay(int((total - days * kSecondsPerDay) * 1000)) };
    return input;
}

AlarmFlags AlarmFlagsOf(const TAlarmItem &a)
{
    return { a.Mon, a.Tue, a.Wed, a.Thu, a.Fri, a.Sat, a.Sun, a.Month, a.Year };
}

void SetAlarmFlags(TAlarmItem &a, const AlarmFlags &f)
{
    a.Mon = f[0];
    a.Tue = f[1];
    a.Wed = f[2];
    a.Thu = f[3];
    a.Fri = f[4];
    a.Sat = f[5];
    a.Sun = f[6];
    a.Month = f[7];
    a.Year = f[8];
}

AlarmFlags ApplyAlarmFlagTick(AlarmFlags flags, int index, bool ticked)
{
    if (index < 0 || index >= int(flags.size()))
        return flags;
    flags[size_t(index)] = ticked;
    if (!ticked)
        return flags;
    // Ticking Month (index 7) clears every other flag, while ticking a weekday clears only indexes
    // 7 and 8.
    for (int i = 0; i < int(flags.size()); ++i) {
        const bool weekday = i < kAlarmFlagMonth;
        const bool clear = index < kAlarmFlagMonth ? !weekday : i != index;
        if (clear)
            flags[size_t(i)] = false;
    }
    return flags;
}

QString AlarmListDateCaption(const TAlarmItem &alarm, const QStringList &weekdayNames,
    const QString &monthlyText, const QString &yearlyText, const QLocale &locale)
{
    const QDate date = OrgToDate(alarm.RemindTime);
    if (!alarm.IsRepeating())
        return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    const AlarmFlags flags = AlarmFlagsOf(alarm);
    QStringList parts;
    for (int i = 0; i < kAlarmFlagMonth; ++i)
        if (flags[size_t(i)])
            parts.append(weekdayNames.value(i));
    const QString dateText = locale.toString(date, QLocale::ShortFormat);
    if (alarm.Month)
        parts.append(monthlyText + QStringLiteral(" - ") + dateText);
    if (alarm.Year)
        parts.append(yearlyText + QStringLiteral(" - ") + dateText);
    return parts.join(u',');
}

QString AlarmListTimeCaption(const TAlarmItem &alarm, const QLocale &locale)
{
    return locale.toString(OrgToTime(alarm.RemindTime), QLocale::ShortFormat);
}

} // namespace ov
