/*
 * Checks ColorValue, a 32-bit colour that holds either RGB with red in the lowest byte or a system
 * colour index, and its conversions. These are resolution of system colours to RGB, QColor in both
 * directions, a six-digit text form written red first, and a "$" form that writes the raw value.
 */
#include "core/ColorValue.h"

#include <gtest/gtest.h>

using namespace ov;

namespace {

// The core tests run without a QGuiApplication, so system colours resolve
// through the built-in desktop scheme here; the palette path is tested with
// the widget tests.

TEST(ColorValue, layoutPutsRedInTheLowestByte)
{
    // RgbColor works at compile time; 0x12, 0x34, 0x56 land as 0x00563412, so blue is the highest
    // of the three bytes.
    constexpr ColorValue c = RgbColor(0x12, 0x34, 0x56);
    static_assert(c == 0x00563412u);
    EXPECT_EQ(RedOf(c), 0x12);
    EXPECT_EQ(GreenOf(c), 0x34);
    EXPECT_EQ(BlueOf(c), 0x56);
    // A system colour carries its index in the low bits: kColorWindowText is 0xFF000008, index 8.
    EXPECT_EQ(kColorWindowText, 0xFF000008u);
    EXPECT_TRUE(IsSystemColor(kColorWindowText));
    EXPECT_EQ(SystemColorIndex(kColorWindowText), 8);
    EXPECT_FALSE(IsSystemColor(0x00FFFFFFu));
    EXPECT_FALSE(IsSystemColor(0x1FFFFFFFu)); // "no colour" marker of older files, not a system colour
}

TEST(ColorValue, resolvesSystemColoursWithoutAGuiApplication)
{
    const struct
    {
        ColorValue value;
        ColorValue rgb;
    } cases[] = {
        { kColorWindow, RgbColor(255, 255, 255) },
        { kColorWindowText, RgbColor(0, 0, 0) },
        { kColorInfoBackground, RgbColor(255, 255, 225) },
        { kColorButtonFace, RgbColor(240, 240, 240) },
        { kColorGrayText, RgbColor(109, 109, 109) },
        { SystemColor(SysColor::MenuBar), RgbColor(240, 240, 240) },
        { SystemColor(31), kColorBlack }, // no such system colour
        { 0xFF0000FFu, kColorBlack },
        { RgbColor(1, 2, 3), RgbColor(1, 2, 3) }, // RGB passes unchanged
        { 0x1FFFFFFFu, 0x1FFFFFFFu },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ResolveColor(c.value), c.rgb) << std::hex << c.value;
}

TEST(ColorValue, convertsToAndFromQColor)
{
    EXPECT_EQ(ToQColor(RgbColor(10, 20, 30)), QColor(10, 20, 30));
    EXPECT_EQ(ToQColor(kColorWindow), QColor(255, 255, 255));
    EXPECT_EQ(ToQColor(kColorInfoBackground), QColor(255, 255, 225));
    // FromQColor drops the alpha (40 here), converts other colour specs such as HSV to RGB, and
    // gives black for an invalid QColor.
    EXPECT_EQ(FromQColor(QColor(10, 20, 30, 40)), RgbColor(10, 20, 30));
    EXPECT_EQ(FromQColor(QColor::fromHsv(0, 255, 255)), RgbColor(255, 0, 0));
    EXPECT_EQ(FromQColor(QColor()), kColorBlack);
}

TEST(ColorText, writesUpperCaseRedGreenBlueOfTheResolvedColour)
{
    EXPECT_EQ(EncodeColorText(RgbColor(255, 0, 0)), QStringLiteral("FF0000"));
    EXPECT_EQ(EncodeColorText(RgbColor(0, 0, 255)), QStringLiteral("0000FF"));
    // The text reverses the memory order: RgbColor(0xCC, 0x0A, 0x01) is stored as 0x00010ACC but
    // written "CC0A01"; system colours are resolved first.
    EXPECT_EQ(EncodeColorText(RgbColor(0xCC, 0x0A, 0x01)), QStringLiteral("CC0A01"));
    EXPECT_EQ(EncodeColorText(kColorInfoBackground), QStringLiteral("FFFFE1"));
    EXPECT_EQ(EncodeColorText(kColorWindowText), QStringLiteral("000000"));
}

// Only exactly six hex digits, after trimming outer blanks, convert; shorter, longer, prefixed,
// signed or inner-blank text all give black, with no separate failure signal.
TEST(ColorText, readsAnyCaseAndGivesBlackForTextThatDoesNotConvert)
{
    const struct
    {
        const char *text;
        ColorValue expected;
    } cases[] = {
        { "ffffe1", RgbColor(255, 255, 225) },
        { "FFFFE1", RgbColor(255, 255, 225) },
        { "fFfFe1", RgbColor(255, 255, 225) },
        { "cc0000", RgbColor(0xCC, 0, 0) },
        { "0000ff", RgbColor(0, 0, 255) },
        { " 00ff00 ", RgbColor(0, 255, 0) },
        { "", kColorBlack },
        { "fff", kColorBlack },
        { "ffffe1ff", kColorBlack },
        { "gg0000", kColorBlack },
        { "+fffff", kColorBlack },
        { "0xffff", kColorBlack },
        { "ff ff e1", kColorBlack },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeColorText(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(ColorText, lowerCaseIsWrittenBackUpperCase)
{
    EXPECT_EQ(EncodeColorText(DecodeColorText(u"ffffe1")), QStringLiteral("FFFFE1"));
}

TEST(OrgColor, writesDollarAndEightDigitsRedLowest)
{
    EXPECT_EQ(EncodeOrgColor(RgbColor(255, 0, 0)), QStringLiteral("$000000FF"));
    EXPECT_EQ(EncodeOrgColor(RgbColor(0, 0, 255)), QStringLiteral("$00FF0000"));
    // The "$" form writes the raw value as eight hex digits, so 0xAB, 0xCD, 0xEF comes out as
    // "$00EFCDAB", the reverse of the six-digit text.
    EXPECT_EQ(EncodeOrgColor(RgbColor(0xAB, 0xCD, 0xEF)), QStringLiteral("$00EFCDAB"));
    EXPECT_EQ(EncodeOrgColor(kColorInfoBackground), QStringLiteral("$00E1FFFF")); // resolved
    EXPECT_EQ(EncodeOrgColor(kColorWindowText), QStringLiteral("$00000000"));
}

// Decoding keeps system colours unresolved, accepts one to eight hex digits after "$" and decimals
// within the 32-bit signed and unsigned ranges, else nullopt; -16777208 is 0xFF000008 read as
// signed, since 4278190088 - 4294967296 = -16777208.
TEST(OrgColor, readsHexAfterDollarOrDecimal)
{
    const struct
    {
        const char *text;
        std::optional<ColorValue> expected;
    } cases[] = {
        { "$000000FF", RgbColor(255, 0, 0) },
        { "$00ff0000", RgbColor(0, 0, 255) },
        { "$FF000008", kColorWindowText },
        { "$ff", 0xFFu },
        { " $00E1FFFF ", RgbColor(255, 255, 225) },
        { "255", 0xFFu },
        { "-16777208", kColorWindowText }, // a system colour written as a signed number
        { "4294967295", 0xFFFFFFFFu },
        { "", std::nullopt },
        { "$", std::nullopt },
        { "$123456789", std::nullopt },
        { "$GG0000", std::nullopt },
        { "$-1", std::nullopt },
        { "red", std::nullopt },
        { "4294967296", std::nullopt },
        { "-2147483649", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeOrgColor(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// Only RGB values round trip, because encoding resolves system colours to RGB.
TEST(OrgColor, roundTripsRgbColours)
{
    for (const ColorValue c : { RgbColor(0, 0, 0), RgbColor(255, 255, 255), RgbColor(1, 128, 254) })
        EXPECT_EQ(DecodeOrgColor(EncodeOrgColor(c)), c);
}

} // namespace
