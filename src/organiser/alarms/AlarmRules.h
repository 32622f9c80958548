#pragma once

#include "organiser/alarms/TAlarmList.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <QTime>
#include <array>
#include <optional>

namespace ov {

// The rules of the alarm dialog and the alarm list, free of widgets.

// A wall-clock moment of the alarm dialog: a day and a time of day.
struct AlarmMoment
{
    QDate date;
    QTime time;
    bool operator==(const AlarmMoment &) const = default;
};

// The dialog's reference moment: the day of `now` and its time with the
// seconds (and milliseconds) cut to zero.
AlarmMoment AlarmReference(const QDateTime &now);

// Whole minutes from the reference to the moment, with one second added so
// a moment exactly on a minute is not rounded down; counted on the wall
// clock (a day is 1440 minutes whatever the zone does).
qint64 AlarmMinutesUntil(const AlarmMoment &reference, const AlarmMoment &moment);

// What the minutes field's text means for the date and time fields.
struct AlarmMinutesInput
{
    // The moment to show; empty when the fields stay as they are (the
    // result would lie outside the years the store can hold).
    std::optional<AlarmMoment> moment;
    // The text the field is to show instead of what was typed ("0" for a
    // text that is no number); empty when the text stays.
    std::optional<QString> replacement;
};
// A whole number (optionally signed) gives reference + that many minutes;
// any other text counts as 0 and is replaced by "0"; an empty field or a
// lone sign gives today and `presetTime`.
AlarmMinutesInput AlarmMomentFromMinutes(const QString &text, const AlarmMoment &reference, QTime presetTime);

// The nine repeat flags in the order Mon .. Sun, Month, Year.
using AlarmFlags = std::array<bool, 9>;
inline constexpr int kAlarmFlagMonth = 7;
inline constexpr int kAlarmFlagYear = 8;
AlarmFlags AlarmFlagsOf(const TAlarmItem &alarm);
void SetAlarmFlags(TAlarmItem &alarm, const AlarmFlags &flags);
// Ticking a weekday unticks Month and Year; ticking Month unticks the
// weekdays and Year; ticking Year unticks the weekdays and Month. Unticking
// changes nothing else.
AlarmFlags ApplyAlarmFlagTick(AlarmFlags flags, int index, bool ticked);

// The alarm list's first column: for a repeating alarm the names of its
// weekdays (`weekdayNames`: Monday to Sunday), then "<monthly> - <date>" and
// "<yearly> - <date>" with the date of RemindTime in the locale's short
// format, joined by ","; for a one-time alarm its date as "yyyy-mm-dd".
QString AlarmListDateCaption(const TAlarmItem &alarm, const QStringList &weekdayNames,
    const QString &monthlyText, const QString &yearlyText, const QLocale &locale = QLocale());
// The second column: the time of day of RemindTime in the locale's format.
QString AlarmListTimeCaption(const TAlarmItem &alarm, const QLocale &locale = QLocale());

} // namespace ov
