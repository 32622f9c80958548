/*
 * Turns a pattern of classic date-time letters into text in one left-to-right scan. Quoted text is
 * copied, each run of one letter is measured and expanded from the date, the time or the locale,
 * and any other character passes through. A prescan decides once whether hours use the 12-hour
 * clock, and the last letter seen tells minutes from months.
 */
#include "core/DateTimeFormat.h"

namespace ov {

namespace {

QChar upper(QChar c)
{
    return c.toUpper();
}

// Counts the same letter from pos on, ignoring case; for example "ddMM" gives 2 at 0 and 2 at 2.
int runLength(QStringView pattern, qsizetype pos)
{
    const QChar c = upper(pattern[pos]);
    qsizetype end = pos + 1;
    while (end < pattern.size() && upper(pattern[end]) == c)
        ++end;
    return int(end - pos);
}

// padded(5, 2) gives "05"; longer numbers are not cut, so padded(2024, 2) stays "2024".
QString padded(int number, int digits)
{
    return QString::number(number).rightJustified(digits, QLatin1Char('0'));
}

bool startsWithCi(QStringView text, qsizetype pos, QStringView word)
{
    return text.mid(pos).startsWith(word, Qt::CaseInsensitive);
}

// Whether an hour is written on the 12-hour clock: the pattern holds one of
// the am/pm markers outside quoted text.
bool uses12HourClock(QStringView pattern)
{
    QChar quote;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // Inside a quote nothing is searched until the same quote mark closes it, so a quoted "am"
        // keeps the 24-hour clock.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (startsWithCi(pattern, i, u"am/pm") || startsWithCi(pattern, i, u"a/p")
            || startsWithCi(pattern, i, u"ampm"))
            return true;
    }
    return false;
}

QString dateSeparator(const QLocale &locale)
{
    // Takes the first character of the locale's short date format that is neither a letter nor an
    // apostrophe, for example "." from "dd.MM.yyyy"; a format of letters only falls back to "/".
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    for (const QChar c : format) {
        if (!c.isLetter() && c != u'\'')
            return QString(c);
    }
    return QStringLiteral("/");
}

// "am"/"pm" (or "a"/"p") with each letter in the case the pattern wrote it.
QString caseLike(QStringView written, const QString &text)
{
    // Letter i follows the case of written letter i; for example "Am" with "am" gives "Am", and
    // "PM" with "pm" gives "PM".
    QString out = text;
    for (qsizetype i = 0; i < out.size() && i < written.size(); ++i)
        out[i] = written[i].isUpper() ? out[i].toUpper() : out[i].toLower();
    return out;
}

} // namespace

QString FormatDateTime(QStringView pattern, const QDateTime &dateTime, const QLocale &locale)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    const bool twelveHour = uses12HourClock(pattern);
    const bool afternoon = time.hour() >= 12;
    QString out;
    QChar lastToken;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'\'' || c == u'"') {
            // An unclosed quote copies the rest of the pattern; i then lands one past the end,
            // which ends the loop.
            const qsizetype close = pattern.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        QChar token = upper(c);
        // Only ASCII letters update lastToken, so the ":" in "hh:mm" keeps H as the last letter
        // and the m's become minutes.
        if (token.isLetter() && token.unicode() < 128) {
            // A month letter right after an hour means minutes ("hh:mm").
            if (token == u'M' && lastToken == u'H')
                token = u'N';
            lastToken = token;
        }
        // The run is measured on the letters as written, so in "hhmm" the minute run is 2 even
        // though the token is now N.
        const int count = runLength(pattern, i);
        switch (token.unicode()) {
        case 'D':
            // For the 5th, "d" gives "5" and "dd" gives "05".
            if (count <= 2)
                out += padded(date.day(), count);
            else if (count == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (count == 4)
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (count == 5)
                out += locale.toString(date, QLocale::ShortFormat);
            else
                out += locale.toString(date, QLocale::LongFormat);
            i += count;
            continue;
        case 'M':
            if (count <= 2)
                out += padded(date.month(), count);
            else if (count == 3)
                out += locale.monthName(date.month(), QLocale::ShortFormat);
            else
                out += locale.monthName(date.month(), QLocale::LongFormat);
            i += count;
            continue;
        case 'Y':
            // "yy" writes the year modulo 100, so 2024 gives "24"; "yyy" and longer give four
            // digits.
            out += count <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
            i += count;
            continue;
        case 'H': {
            int hour = time.hour();
            if (twelveHour) {
                // On the 12-hour clock hour 0 becomes 12 and hour 13 becomes 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += padded(hour, count >= 2 ? 2 : 1);
            i += count;
            continue;
        }
        case 'N':
            out += padded(time.minute(), count >= 2 ? 2 : 1);
            i += count;
            continue;
        case 'S':
            out += padded(time.second(), count >= 2 ? 2 : 1);
            i += count;
            continue;
        case 'Z':
            // Two or more z's pad to three digits, so 7 ms gives "007"; one z gives "7".
            out += padded(time.msec(), count >= 2 ? 3 : 1);
            i += count;
            continue;
        case 'T':
            out += locale.toString(time, count == 1 ? QLocale::ShortFormat : QLocale::LongFormat);
            i += count;
            continue;
        case 'C':
            out += locale.toString(date, QLocale::ShortFormat);
            // At midnight only the date is written.
            if (time != QTime(0, 0))
                out += u' ' + locale.toString(time, QLocale::LongFormat);
            // Only one c is consumed, so "cc" writes the date and time twice.
            i += 1;
            continue;
        case 'A':
            if (startsWithCi(pattern, i, u"ampm")) {
                out += afternoon ? locale.pmText() : locale.amText();
                i += 4;
            } else if (startsWithCi(pattern, i, u"am/pm")) {
                // The afternoon text takes its case from the "pm" half, which starts three
                // characters after the "a"; the morning text takes it from the "am" half.
                out += afternoon ? caseLike(pattern.mid(i + 3, 2), QStringLiteral("pm"))
                                 : caseLike(pattern.mid(i, 2), QStringLiteral("am"));
                i += 5;
            } else if (startsWithCi(pattern, i, u"a/p")) {
                out += afternoon ? caseLike(pattern.mid(i + 2, 1), QStringLiteral("p"))
                                 : caseLike(pattern.mid(i, 1), QStringLiteral("a"));
                i += 3;
            } else {
                // An "a" that starts no marker is copied as it was written.
                out += c;
                i += 1;
            }
            continue;
        case '/':
            // Each slash becomes the locale's separator; ":" is not matched here and is copied by
            // the default case.
            out += dateSeparator(locale);
            i += 1;
            continue;
        default:
            out += c;
            i += 1;
            continue;
        }
    }
    return out;
}

} // namespace ov
