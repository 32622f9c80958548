/*
 * Turns settings values to and from the text stored after the "=" of a configuration line:
 * booleans, integers, drive-relative paths, bracketed text, time stamps and fonts. Each decoder
 * reads the raw value and falls back to the caller's default, or to a fixed default, rather than
 * failing. The lenient integer reader and the font size both use digitsValue, which gathers every
 * ASCII digit and skips anything else. Time stamps go through the organiser conversions of
 * OrgDateTime.h in both directions.
 */
#include "core/IniValue.h"

#include "core/OrgDateTime.h"

#include <limits>

namespace ov {

namespace {

bool isAsciiLetter(QChar c)
{
    // Compares code units, so accented or other non-ASCII letters never count as drive letters.
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The drive letter of a path such as "D:\x", or a null QChar.
QChar driveLetter(const QString &path)
{
    // Both "D:" and "d:" qualify; "1:\x" and a one-character path give a null QChar.
    if (path.size() >= 2 && path[1] == QLatin1Char(':') && isAsciiLetter(path[0]))
        return path[0];
    return QChar();
}

// The number formed by all ASCII digits of the text, or -1 when there are
// none or it exceeds limit.
qint64 digitsValue(QStringView text, qint64 limit)
{
    bool any = false;
    qint64 value = 0;
    // Digits are joined across other characters, so "1-2" gives 12. The check after each digit
    // stops before the next multiplication, so value stays within limit * 10 + 9. Example: limit
    // 9999 and "12345" reach 12345 at the fifth digit and give -1.
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            continue;
        any = true;
        value = value * 10 + (c.unicode() - '0');
        if (value > limit)
            return -1;
    }
    return any ? value : -1;
}

} // namespace

QString EncodeBool(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

bool DecodeBool(QStringView value, bool defaultValue)
{
    if (value == u"1")
        return true;
    if (value == u"0")
        return false;
    return defaultValue;
}

QString EncodeInt(int value)
{
    return QString::number(value);
}

int DecodeInt(QStringView value, int defaultValue)
{
    bool ok = false;
    const int result = value.toInt(&ok, 10);
    return ok ? result : defaultValue;
}

int DecodeLenientInt(QStringView value, int defaultValue)
{
    // Only a leading "-" counts, so "5-3" reads 53. The negative limit is 2147483648, one more
    // than the positive one, so "-2147483648" reads exactly the int minimum and "2147483648" gives
    // the default.
    const bool negative = value.trimmed().startsWith(QLatin1Char('-'));
    const qint64 limit
        = negative ? -static_cast<qint64>(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    const qint64 magnitude = digitsValue(value, limit);
    if (magnitude < 0)
        return defaultValue;
    return static_cast<int>(negative ? -magnitude : magnitude);
}

QString EncodeDriveRelativePath(const QString &path, const QString &programPath)
{
    const QChar drive = driveLetter(path);
    const QChar programDrive = driveLetter(programPath);
    // With the program on "D:\bin", "d:\x" becomes "$:\x"; mid(1) keeps the colon and the rest.
    if (drive.isNull() || programDrive.isNull() || drive.toUpper() != programDrive.toUpper())
        return path;
    return QLatin1Char('$') + path.mid(1);
}

QString DecodeDriveRelativePath(const QString &value, const QString &programPath)
{
    const QChar programDrive = driveLetter(programPath);
    // Values of two characters or fewer, such as "$:" alone, stay unchanged. Both "$:" and "::"
    // are accepted. The letter comes from the program path as written, so "$:\a" with the program
    // on "E:\b" gives "E:\a".
    if (programDrive.isNull() || value.size() <= 2)
        return value;
    if (!value.startsWith(QLatin1String("$:")) && !value.startsWith(QLatin1String("::")))
        return value;
    return programDrive + value.mid(1);
}

QString EncodeBracketed(const QString &text)
{
    return QLatin1Char('[') + text + QLatin1Char(']');
}

QString DecodeBracketed(const QString &value)
{
    // "[]" gives an empty text; "[" or "[x" stays as it is.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('[')) && value.endsWith(QLatin1Char(']')))
        return value.mid(1, value.size() - 2);
    return value;
}

QString EncodeTimeStamp(const QDateTime &dateTime)
{
    if (OrgFromDateTime(dateTime) == 0)
        return QString();
    // Written in local time, with no zone or separators.
    return dateTime.toLocalTime().toString(QStringLiteral("yyyyMMddhhmmss"));
}

QDateTime DecodeTimeStamp(QStringView value)
{
    QString digits;
    // Separators such as "-", " " and ":" are skipped. Reading stops at the fourteenth digit, so
    // any digits after it are ignored.
    for (const QChar c : value) {
        if (isAsciiDigit(c))
            digits.append(c);
        if (digits.size() == 14)
            break;
    }
    if (digits.size() < 14)
        return QDateTime();
    // Every slice holds only digits, so toInt always succeeds here.
    const auto field = [&](int from, int length) { return QStringView(digits).mid(from, length).toInt(); };
    const QDate date(field(0, 4), field(4, 2), field(6, 2));
    const QTime time(field(8, 2), field(10, 2), field(12, 2));
    // A month of 13 or an hour of 24 gives a null QDateTime instead of a value that rolls over.
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    // Through the organiser conversion, so a time skipped by a clock change
    // still gives a valid moment.
    return OrgToDateTime(OrgEncode(date, time));
}

QString EncodeFontText(const FontText &font)
{
    const auto flag = [](bool on) { return on ? QLatin1Char('1') : QLatin1Char('0'); };
    QString styles;
    styles += flag(font.bold);
    styles += flag(font.italic);
    styles += flag(font.underline);
    styles += flag(font.strikeOut);
    return font.name + QLatin1Char('\t') + QString::number(font.size) + QLatin1Char('\t') + styles
        + QLatin1Char('\t') + EncodeColorText(font.color);
}

FontText DecodeFontText(QStringView value)
{
    // A CR LF pair is one break, as in a line list; empty fields keep their
    // place.
    QList<QStringView> fields;
    qsizetype start = 0;
    // The loop runs one past the end so the last field is always added; a value ending in TAB gets
    // an empty final field.
    for (qsizetype i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] != QLatin1Char('\t') && value[i] != QLatin1Char('\r')
            && value[i] != QLatin1Char('\n'))
            continue;
        fields.append(value.mid(start, i - start));
        // Skips the LF of a CR LF pair, so the pair does not add an empty field.
        if (i + 1 < value.size() && value[i] == QLatin1Char('\r') && value[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }

    FontText font;
    // value() gives an empty view for a field that is missing.
    font.name = fields.value(0).toString();
    const qint64 size = digitsValue(fields.value(1), 9999);
    // "12pt" reads 12; "0", "abc" or "10000" give 10.
    font.size = size > 0 ? static_cast<int>(size) : 10;
    const QStringView styles = fields.value(2);
    const auto styleSet
        = [&](int index) { return index < styles.size() && styles[index] == QLatin1Char('1'); };
    font.bold = styleSet(0);
    font.italic = styleSet(1);
    font.underline = styleSet(2);
    font.strikeOut = styleSet(3);
    font.color = DecodeColorText(fields.value(3));
    return font;
}

QFont FontTextToQFont(const FontText &font)
{
    QFont result;
    if (!font.name.isEmpty())
        result.setFamily(font.name);
    // A size of zero or below cannot be a point size, so 10 is used instead.
    result.setPointSize(font.size > 0 ? font.size : 10);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikeOut);
    return result;
}

FontText FontTextFromQFont(const QFont &font, ColorValue color)
{
    FontText result;
    result.name = font.family();
    // pointSizeF() is -1 for a font sized in pixels, which rounds to -1 and becomes 10; 11.6
    // points round to 12.
    const int points = qRound(font.pointSizeF());
    result.size = points > 0 ? points : 10;
    result.bold = font.bold();
    result.italic = font.italic();
    result.underline = font.underline();
    result.strikeOut = font.strikeOut();
    result.color = color;
    return result;
}

} // namespace ov
