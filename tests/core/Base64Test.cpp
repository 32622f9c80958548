/*
 * Checks the Base64 codec of core/Base64.h: encoding against fixed vectors, round trips over byte
 * strings of many lengths, and decoding of damaged text, where a false ok flag and an empty result
 * go together. Decoding skips line breaks and blanks and accepts missing padding, but rejects any
 * other character, misplaced padding or a lone trailing character.
 */
#include "core/Base64.h"

#include <gtest/gtest.h>

using namespace ov;

namespace {

struct EncodeCase
{
    QByteArray data;
    QByteArray text;
};

// RFC 4648 test vectors plus bytes that use "+" and "/".
const EncodeCase kEncodeCases[] = {
    { "", "" },
    { "f", "Zg==" },
    { "fo", "Zm8=" },
    { "foo", "Zm9v" },
    { "foob", "Zm9vYg==" },
    { "fooba", "Zm9vYmE=" },
    { "foobar", "Zm9vYmFy" },
    { QByteArray("\xFB\xFF\xBF", 3), "+/+/" },
};

TEST(Base64, encodesAndDecodesTheStandardVectors)
{
    for (const auto &c : kEncodeCases) {
        EXPECT_EQ(Base64Encode(c.data), c.text) << c.data.constData();
        bool ok = false;
        EXPECT_EQ(Base64Decode(c.text, &ok), c.data) << c.text.constData();
        EXPECT_TRUE(ok) << c.text.constData();
    }
}

TEST(Base64, roundTripsEveryByteValue)
{
    QByteArray data;
    for (int i = 0; i < 256; ++i)
        data.append(static_cast<char>(i));
    // Lengths 0, 17, 34 and so on up to 255: since 17 leaves 2 over when divided by 3, the lengths
    // cycle through every remainder mod 3, so each padding case is exercised.
    for (qsizetype n = 0; n <= data.size(); n += 17) {
        bool ok = false;
        EXPECT_EQ(Base64Decode(Base64Encode(data.first(n)), &ok), data.first(n));
        EXPECT_TRUE(ok);
    }
}

struct DecodeCase
{
    const char *name;
    QByteArray text;
    bool ok;
    QByteArray data;
};

// Lets gtest print a case by its name instead of dumping its raw bytes.
void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class Base64DecodeCases : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(Base64DecodeCases, decodesOrReportsDamage)
{
    const DecodeCase &c = GetParam();
    // Starts ok at the opposite of the expected flag, so the check passes only when Base64Decode
    // actually writes it.
    bool ok = !c.ok;
    EXPECT_EQ(Base64Decode(c.text, &ok), c.data);
    EXPECT_EQ(ok, c.ok);
}

INSTANTIATE_TEST_SUITE_P(Cases, Base64DecodeCases,
    ::testing::Values(DecodeCase { "lineBreaksAndBlanksSkipped", "Zm9v\r\nYmFy \t\n", true, "foobar" },
        DecodeCase { "missingPaddingAccepted", "Zm9vYg", true, "foob" },
        DecodeCase { "characterOutsideAlphabet", "Zm9v*mFy", false, {} },
        DecodeCase { "urlSafeAlphabetIsNotStandard", "-_-_", false, {} },
        DecodeCase { "paddingInTheMiddle", "Zg==Zm9v", false, {} },
        DecodeCase { "tooMuchPadding", "Zg===", false, {} },
        DecodeCase { "partialPadding", "Zg=", false, {} }, DecodeCase { "onlyPadding", "====", false, {} },
        DecodeCase { "loneTrailingCharacter", "Zm9vY", false, {} },
        DecodeCase { "nulByte", QByteArray("Zm9v\0YmFy", 9), false, {} },
        DecodeCase { "highBytes", QByteArray("Zm9v\xC3\xA4"), false, {} },
        DecodeCase { "onlyBlanks", " \r\n", true, {} }),
    [](const auto &info) { return std::string(info.param.name); });

// Without the ok pointer a failed decode is seen only as an empty result.
TEST(Base64, okMayBeOmitted)
{
    EXPECT_EQ(Base64Decode("Zm9v"), QByteArray("foo"));
    EXPECT_TRUE(Base64Decode("Z!9v").isEmpty());
}

} // namespace
