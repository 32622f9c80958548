/*
 * Checks the text encodings of settings values: booleans, strict and lenient integers,
 * drive-relative paths, bracketed text, fourteen-digit time stamps and font descriptions. Each
 * test feeds table-driven cases through a Decode function, usually with a fallback default. It
 * checks the matching Encode function either by its exact output or by a round trip. Each case
 * pins down which malformed input falls back to the default and which is read forgivingly.
 */
#include "core/IniValue.h"

#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

using namespace ov;

namespace {

// Only exactly "1" or "0" decides the result; anything else, even "01", " 1", "true" or an empty
// string, returns the default unchanged.
TEST(IniBool, readsOnlyOneAndZero)
{
    EXPECT_EQ(EncodeBool(true), QStringLiteral("1"));
    EXPECT_EQ(EncodeBool(false), QStringLiteral("0"));
    const struct
    {
        const char *value;
        bool def;
        bool expected;
    } cases[] = { { "1", false, true }, { "0", true, false }, { "", true, true }, { "", false, false },
        { "true", false, false }, { "2", true, true }, { " 1", false, false }, { "01", true, true },
        { "yes", true, true } };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeBool(QString::fromLatin1(c.value), c.def), c.expected) << c.value << " def " << c.def;
}

// Leading or trailing junk, a fraction, hex notation or one past INT_MAX all yield the default 99.
TEST(IniInt, standardConversionElseDefault)
{
    EXPECT_EQ(EncodeInt(-42), QStringLiteral("-42"));
    EXPECT_EQ(EncodeInt(0), QStringLiteral("0"));
    const struct
    {
        const char *value;
        // INT_MIN is spelled -2147483647 - 1 because the literal 2147483648 does not fit in int
        // before negation.
        int expected;
    } cases[]
        = { { "17", 17 }, { "-5", -5 }, { "2147483647", 2147483647 }, { "-2147483648", -2147483647 - 1 },
              { "", 99 }, { "x2", 99 }, { "2x", 99 }, { "1.5", 99 }, { "2147483648", 99 }, { "0x10", 99 } };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeInt(QString::fromLatin1(c.value), 99), c.expected) << c.value;
}

// Non-digits are dropped and a minus before the first digit is kept, so "1,000" is 1000, "-x7" is
// -7 and "7-" is 7. With no digits, or a value outside int, the default -1 comes back rather than
// a wrapped number.
TEST(IniLenientInt, keepsTheDigitsOnly)
{
    const struct
    {
        const char *value;
        int expected;
    } cases[] = {
        { "2", 2 },
        { "x2", 2 }, // a typo in a hand-edited file still reads
        { "3 generations", 3 },
        { "1,000", 1000 },
        { " -7", -7 },
        { "-x7", -7 },
        { "7-", 7 },
        { "", -1 },
        { "none", -1 },
        { "-", -1 },
        { "2147483647", 2147483647 },
        { "-2147483648", -2147483647 - 1 },
        { "0000000000000000000000012", 12 }, // leading zeros are not an overflow
        { "2147483648", -1 }, // beyond the range: the default, not a wrapped value
        { "99999999999999999999999999", -1 },
        { "-2147483649", -1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeLenientInt(QString::fromLatin1(c.value), -1), c.expected) << c.value;
}

// A drive letter matching the program's, compared case-blind, becomes '$'. Other drives, UNC,
// POSIX and empty paths are stored as given.
TEST(IniDriveRelativePath, programDriveIsStoredAsDollar)
{
    const QString program = QStringLiteral("D:\\Programs\\Ostravelina\\ostravelina.exe");
    const struct
    {
        const char *path;
        const char *stored;
    } cases[] = {
        { "D:\\sounds\\a.wav", "$:\\sounds\\a.wav" },
        { "d:\\sounds\\a.wav", "$:\\sounds\\a.wav" }, // drive letters compare case-blind
        { "D:", "$:" },
        { "C:\\sounds\\a.wav", "C:\\sounds\\a.wav" },
        { "\\\\server\\share\\a.wav", "\\\\server\\share\\a.wav" },
        { "/home/user/a.wav", "/home/user/a.wav" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            EncodeDriveRelativePath(QString::fromLatin1(c.path), program), QString::fromLatin1(c.stored))
            << c.path;
}

// A leading "$:" or "::" takes the program's drive only when the text is longer than two
// characters, so "$:" stays as it is while "$:x" becomes "E:x".
TEST(IniDriveRelativePath, dollarOrColonTakesTheProgramDrive)
{
    const QString program = QStringLiteral("E:\\Ostravelina\\ostravelina.exe");
    const struct
    {
        const char *stored;
        const char *path;
    } cases[] = {
        { "$:\\sounds\\a.wav", "E:\\sounds\\a.wav" },
        { "::\\sounds\\a.wav", "E:\\sounds\\a.wav" },
        { "$:", "$:" }, // not longer than two characters
        { "$:x", "E:x" },
        { "D:\\sounds\\a.wav", "D:\\sounds\\a.wav" },
        { "$\\sounds", "$\\sounds" },
        { "/home/user/a.wav", "/home/user/a.wav" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            DecodeDriveRelativePath(QString::fromLatin1(c.stored), program), QString::fromLatin1(c.path))
            << c.stored;
}

// A program path with no drive letter leaves both directions unchanged, '$' and '::' markers
// included.
TEST(IniDriveRelativePath, posixProgramLeavesEverythingAlone)
{
    const QString program = QStringLiteral("/usr/bin/ostravelina");
    for (const char *p : { "/home/user/a.wav", "D:\\sounds\\a.wav", "$:\\sounds\\a.wav", "::\\x" }) {
        EXPECT_EQ(EncodeDriveRelativePath(QString::fromLatin1(p), program), QString::fromLatin1(p));
        EXPECT_EQ(DecodeDriveRelativePath(QString::fromLatin1(p), program), QString::fromLatin1(p));
    }
}

// D:\notes encodes as "$:\notes" against a program on D, and then decodes as E:\notes against a
// program on E.
TEST(IniDriveRelativePath, roundTripFollowsTheProgramToAnotherDrive)
{
    const QString stored
        = EncodeDriveRelativePath(QStringLiteral("D:\\notes"), QStringLiteral("D:\\ov\\ostravelina.exe"));
    EXPECT_EQ(DecodeDriveRelativePath(stored, QStringLiteral("E:\\ov\\ostravelina.exe")),
        QStringLiteral("E:\\notes"));
}

// QString() encodes as "[]", so an empty text survives. Decoding strips one pair only when both
// ends are brackets, so lone brackets are kept and "[[x]]" becomes "[x]".
TEST(IniBracketed, keepsAnEmptyTextDistinct)
{
    EXPECT_EQ(EncodeBracketed(QString()), QStringLiteral("[]"));
    EXPECT_EQ(EncodeBracketed(QStringLiteral("hh:mm")), QStringLiteral("[hh:mm]"));
    const struct
    {
        const char *value;
        const char *text;
    } cases[] = {
        { "[]", "" },
        { "[yyyy-mm-dd]", "yyyy-mm-dd" },
        { "yyyy", "yyyy" },
        { "[yyyy", "[yyyy" },
        { "yyyy]", "yyyy]" },
        { "[", "[" },
        { "]", "]" },
        { "[[x]]", "[x]" },
        { "[ - done (%date% %time%)]", " - done (%date% %time%)" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeBracketed(QString::fromLatin1(c.value)), QString::fromLatin1(c.text)) << c.value;
}

// Milliseconds are dropped, so 890 ms vanishes. Both an invalid value and 30 December 1899 encode
// as an empty string.
TEST(IniTimeStamp, writesFourteenDigitsOfLocalTime)
{
    EXPECT_EQ(
        EncodeTimeStamp(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 890))), QStringLiteral("20260304050607"));
    EXPECT_EQ(EncodeTimeStamp(QDateTime()), QString());
    EXPECT_EQ(EncodeTimeStamp(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), QString());
}

// With the zone at UTC+5:30, 05:06:07 UTC is written as local 10:36:07 and reads back as the same
// instant.
TEST(IniTimeStamp, writesAndReadsLocalTimeWhateverTheTimeSpec)
{
    test::ScopedTimeZone zone("Asia/Kolkata");
    if (!zone.available())
        GTEST_SKIP() << "no time zone data";
    const QDateTime utc(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    EXPECT_EQ(EncodeTimeStamp(utc), QStringLiteral("20260304103607"));
    EXPECT_EQ(DecodeTimeStamp(u"20260304103607").toUTC(), utc);
}

// The first fourteen digits are read wherever they sit. Fewer digits, or a field out of range,
// gives an invalid QDateTime.
TEST(IniTimeStamp, readsTheDigitsOnly)
{
    const QDateTime expected(QDate(2026, 3, 4), QTime(5, 6, 7));
    const struct
    {
        const char *value;
        QDateTime result;
    } cases[] = {
        { "20260304050607", expected },
        { "2026-03-04 05:06:07", expected },
        { "2026030405060799", expected }, // digits past the fourteenth are ignored
        { "2026030405060", QDateTime() },
        { "", QDateTime() },
        { "20261304050607", QDateTime() }, // month 13
        { "20260230050607", QDateTime() }, // 30 February
        { "20260304250607", QDateTime() }, // hour 25
        { "00000000000000", QDateTime() },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeTimeStamp(QString::fromLatin1(c.value)), c.result) << c.value;
    EXPECT_EQ(DecodeTimeStamp(EncodeTimeStamp(expected)), expected);
}

// The fields are tab-separated: name, point size, the bold/italic/underline/strike-out flags and
// an uppercase hex colour. An untouched FontText gives size 10 and black.
TEST(IniFontText, writesNameSizeStylesAndColour)
{
    FontText header;
    header.name = QStringLiteral("Verdana");
    header.size = 12;
    header.bold = true;
    header.underline = true;
    header.color = RgbColor(0xCC, 0, 0);
    EXPECT_EQ(EncodeFontText(header), QStringLiteral("Verdana\t12\t1010\tCC0000"));

    FontText mono;
    mono.name = QStringLiteral("Courier New");
    mono.italic = true;
    mono.strikeOut = true;
    EXPECT_EQ(EncodeFontText(mono), QStringLiteral("Courier New\t10\t0101\t000000"));
    EXPECT_EQ(DecodeFontText(EncodeFontText(header)), header);
    EXPECT_EQ(DecodeFontText(EncodeFontText(mono)), mono);
}

// styles needs at least four characters, read in the same flag order as the encoding.
FontText font(const char *name, int size, const char *styles, ColorValue color)
{
    FontText f;
    f.name = QString::fromLatin1(name);
    f.size = size;
    f.bold = styles[0] == '1';
    f.italic = styles[1] == '1';
    f.underline = styles[2] == '1';
    f.strikeOut = styles[3] == '1';
    f.color = color;
    return f;
}

// Tab, CR, LF or CR LF each separate one field, so an empty size keeps its place, and fields past
// the fourth are ignored. An unusable size (empty, digitless, 0 or overflowing) gives 10, while
// "11pt" reads as 11 and "-8" as 8. Only '1' sets a flag and missing flags are off; an unreadable
// colour is black.
TEST(IniFontText, readsForgivingly)
{
    const struct
    {
        const char *value;
        FontText expected;
    } cases[] = {
        // The stored defaults carry a fifth field, which is ignored.
        { "Verdana\t10\t0000\t000000\t0", font("Verdana", 10, "0000", kColorBlack) },
        { "Verdana\t12\t1010\tcc0000\t0", font("Verdana", 12, "1010", RgbColor(0xCC, 0, 0)) },
        { "Courier New\r\n9\r\n0001\r\n0000FF", font("Courier New", 9, "0001", RgbColor(0, 0, 255)) },
        { "Arial\t11pt\t1111\tFFFFFF", font("Arial", 11, "1111", kColorWhite) },
        { "Arial\r12\n0100\r00FF00", font("Arial", 12, "0100", RgbColor(0, 255, 0)) },
        // An empty size field keeps its place.
        { "Arial\t\t1000\t0000FF", font("Arial", 10, "1000", RgbColor(0, 0, 255)) },
        { "Arial\tbig\t0000\t000000", font("Arial", 10, "0000", kColorBlack) },
        { "Arial\t0\t0000\t000000", font("Arial", 10, "0000", kColorBlack) },
        { "Arial\t99999999999999\t0000\t000000", font("Arial", 10, "0000", kColorBlack) },
        { "Arial\t-8\t0000\t000000", font("Arial", 8, "0000", kColorBlack) },
        { "Arial\t10\t1\tnonsense", font("Arial", 10, "1000", kColorBlack) },
        { "Arial\t10\tx1y1\t00FF00", font("Arial", 10, "0101", RgbColor(0, 255, 0)) },
        { "Arial", font("Arial", 10, "0000", kColorBlack) },
        { "", font("", 10, "0000", kColorBlack) },
        { "\t14", font("", 14, "0000", kColorBlack) },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeFontText(QString::fromLatin1(c.value)), c.expected) << c.value;
}

// The colour travels separately because QFont has none. A pixel-sized font has no point size and
// reads back as 10, and a size of 0 becomes a 10-point QFont.
TEST(IniFontText, convertsToAndFromQFont)
{
    const FontText f = font("Courier New", 13, "1011", RgbColor(1, 2, 3));
    const QFont q = FontTextToQFont(f);
    EXPECT_EQ(q.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(q.pointSize(), 13);
    EXPECT_TRUE(q.bold());
    EXPECT_FALSE(q.italic());
    EXPECT_TRUE(q.underline());
    EXPECT_TRUE(q.strikeOut());
    EXPECT_EQ(FontTextFromQFont(q, f.color), f);

    QFont pixels(QStringLiteral("Arial"));
    pixels.setPixelSize(20);
    EXPECT_EQ(FontTextFromQFont(pixels, kColorBlack).size, 10);
    FontText noSize = f;
    noSize.size = 0;
    EXPECT_EQ(FontTextToQFont(noSize).pointSize(), 10);
}

} // namespace
