/*
 * Tests the decoding rules in TextCodec: DecodeText honours a UTF-16 or UTF-8 mark, otherwise
 * takes strictly valid UTF-8 and falls back to Windows-1252, and the helpers check UTF-8 and
 * encode Windows-1252.
 */
#include "core/TextCodec.h"

#include <gtest/gtest.h>

using namespace ov;

namespace {

struct DecodeCase
{
    const char *name;
    QByteArray bytes;
    QString expected;
};

// Lets gtest name a failing case by its name instead of printing its bytes.
void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class DecodeTextTest : public ::testing::TestWithParam<DecodeCase>
{};

TEST_P(DecodeTextTest, decodesByTheFileRule)
{
    EXPECT_EQ(DecodeText(GetParam().bytes), GetParam().expected);
}

// Only one UTF-8 mark is removed, so a second stays as U+FEFF, and an odd last byte of UTF-16 is
// dropped. Overlong, surrogate and truncated sequences fail the strict check, so the whole text
// decodes as Windows-1252, where an undefined byte such as 0x81 maps to the same code point.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeTextTest,
    ::testing::Values(
        DecodeCase{"empty", QByteArray(), QString()},
        DecodeCase{"ascii", QByteArray("plain"), QStringLiteral("plain")},
        DecodeCase{"utf8", QByteArray("Gr\xC3\xBC\xC3\x9F"), QStringLiteral("Grüß")},
        DecodeCase{"utf8Bom", QByteArray("\xEF\xBB\xBFok"), QStringLiteral("ok")},
        DecodeCase{"onlyOneUtf8BomRemoved", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFok"), QStringLiteral("\uFEFFok")},
        DecodeCase{"utf16le", QByteArray("\xFF\xFE" "A\0\xFC\0", 6), QStringLiteral("Aü")},
        DecodeCase{"utf16be", QByteArray("\xFE\xFF\0A\0\xFC", 6), QStringLiteral("Aü")},
        DecodeCase{"utf16OddByteDropped", QByteArray("\xFF\xFE" "A\0B", 5), QStringLiteral("A")},
        DecodeCase{"cp1252Umlaut", QByteArray("Gr\xFC\xDF"), QStringLiteral("Grüß")},
        DecodeCase{"cp1252Euro", QByteArray("5 \x80"), QStringLiteral("5 €")},
        DecodeCase{"cp1252Undefined", QByteArray("\x81"), QString(QChar(0x81))},
        DecodeCase{"overlongIsNotUtf8", QByteArray("\xC0\xAF"), QStringLiteral("À¯")},
        DecodeCase{"surrogateIsNotUtf8", QByteArray("\xED\xA0\x80"), QStringLiteral("í\u00A0€")},
        DecodeCase{"truncatedIsNotUtf8", QByteArray("a\xE2\x82"), QStringLiteral("aâ‚")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextCodec, validUtf8ReportsMultiByteSequences)
{
    bool multi = true;
    EXPECT_TRUE(IsValidUtf8("abc", &multi));
    EXPECT_FALSE(multi);
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80", &multi)); // U+1F600
    EXPECT_TRUE(multi);
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80")); // above U+10FFFF
    EXPECT_FALSE(IsValidUtf8("\xFF"));
}

TEST(TextCodec, configurationRuleNeedsAMultiByteSequence)
{
    // Both spellings give the same text: valid UTF-8 with a multi-byte sequence is read as UTF-8,
    // and the lone 0xE9 falls back to Windows-1252.
    EXPECT_EQ(DecodeUtf8OrAnsi("caf\xC3\xA9"), QStringLiteral("café"));
    EXPECT_EQ(DecodeUtf8OrAnsi("caf\xE9"), QStringLiteral("café"));
}

TEST(TextCodec, windows1252RoundTripsEveryByte)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    bool ok = false;
    EXPECT_EQ(EncodeWindows1252(DecodeWindows1252(all), &ok), all);
    EXPECT_TRUE(ok);
    // A character Windows-1252 cannot hold becomes '?' and clears ok.
    EXPECT_EQ(EncodeWindows1252(QStringLiteral("a\u4E2D"), &ok), QByteArray("a?"));
    EXPECT_FALSE(ok);
}

} // namespace
