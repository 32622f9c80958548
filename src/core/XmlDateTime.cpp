/*
 * Converts date-times to and from the fixed-position text of the XML stores. part clips a 1-based
 * slice at the text's end, and number turns that slice into an int or nothing. A short or
 * malformed text therefore fails one field instead of reading out of range.
 */
#include "core/XmlDateTime.h"

#include <optional>

namespace ov {

namespace {

// Characters [first, first + count) counted from 1, cut at the end of the
// text, so a short text yields a short (and then usually failing) part.
QStringView part(QStringView text, qsizetype first, qsizetype count)
{
    const qsizetype start = first - 1;
    if (start >= text.size())
        return {};
    return text.sliced(start, std::min(count, text.size() - start));
}

std::optional<int> number(QStringView digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

QString FormatXmlDateTime(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    const QDate d = value.date();
    const QTime t = value.time();
    // Only exact midnight drops the time; 00:00:00.001 still gets the full form.
    if (t == QTime(0, 0))
        return QString::asprintf("%.4d-%.2d-%.2d", d.year(), d.month(), d.day());
    return QString::asprintf("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ", d.year(), d.month(), d.day(), t.hour(),
        t.minute(), t.second(), t.msec());
}

QDateTime ParseXmlDateTime(QStringView text, const QDateTime &defaultValue)
{
    if (text.isEmpty())
        return defaultValue;

    const auto year = number(part(text, 1, 4));
    const auto month = number(part(text, 6, 2));
    const auto day = number(part(text, 9, 2));
    // The year bounds run before QDate::isValid, which also rejects impossible values such as
    // month 13 or day 31 of a 30-day month.
    if (!year || !month || !day || *year < 1 || *year > 9999 || !QDate::isValid(*year, *month, *day))
        return QDateTime(QDate(2000, 1, 1), QTime(12, 0));
    const QDate date(*year, *month, *day);

    QTime time(0, 0);
    // A text of exactly 16 characters, which would end after the minutes, keeps midnight.
    if (text.size() > 16) {
        const auto hour = number(part(text, 12, 2));
        const auto minute = number(part(text, 15, 2));
        const int second = number(part(text, 18, 2)).value_or(0);
        const int msec = number(part(text, 21, 3)).value_or(0);
        if (hour && minute && QTime::isValid(*hour, *minute, second, msec))
            time = QTime(*hour, *minute, second, msec);
    }
    return QDateTime(date, time);
}

} // namespace ov
