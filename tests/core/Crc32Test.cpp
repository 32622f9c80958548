/*
 * Checks the CRC-32 functions of core/Crc32.h against reference values, both as a number and as
 * the decimal text Crc32Text gives. It also checks that Crc32Accumulator, fed in pieces, reaches
 * the same number, text and byte count as a single call on the whole.
 */
#include "core/Crc32.h"

#include <gtest/gtest.h>

using namespace ov;

namespace {

QByteArray allByteValues()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

// Long enough for the eight-byte steps, with a tail of a few bytes.
QByteArray patternBytes()
{
    QByteArray bytes;
    // The i / 256 term shifts the pattern by one every 256 bytes, so the bytes do not repeat with
    // a plain period; byte 256 is (1792 + 1) % 251 = 36.
    for (int i = 0; i < 1000; ++i)
        bytes.append(static_cast<char>((i * 7 + i / 256) % 251));
    return bytes;
}

struct CrcCase
{
    const char *name;
    QByteArray data;
    quint32 crc;
    const char *text;
};

void PrintTo(const CrcCase &c, std::ostream *os)
{
    *os << c.name;
}

class Crc32Known : public ::testing::TestWithParam<CrcCase>
{
};

TEST_P(Crc32Known, matchesTheStandardChecksum)
{
    const CrcCase &c = GetParam();
    EXPECT_EQ(Crc32(c.data), c.crc);
    // The text is the unsigned decimal of the value, 0xCBF43926 giving "3421780262", and empty for
    // empty data rather than "0".
    EXPECT_EQ(Crc32Text(c.data), QString::fromLatin1(c.text));
}

// Reference values as zlib computes them.
INSTANTIATE_TEST_SUITE_P(Vectors, Crc32Known,
    ::testing::Values(CrcCase { "empty", QByteArray(), 0u, "" },
        CrcCase { "checkString", QByteArray("123456789"), 0xCBF43926u, "3421780262" },
        CrcCase { "oneByte", QByteArray("a"), 0xE8B7BE43u, "3904355907" },
        CrcCase { "sentence", QByteArray("The quick brown fox jumps over the lazy dog"), 0x414FA339u,
            "1095738169" },
        CrcCase { "zeros", QByteArray(32, '\0'), 420107693u, "420107693" },
        CrcCase { "allByteValues", allByteValues(), 688229491u, "688229491" },
        CrcCase { "longPattern", patternBytes(), 137380880u, "137380880" },
        CrcCase { "allOnesGivesMaximum", QByteArray(4, '\xFF'), 0xFFFFFFFFu, "4294967295" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Crc32, singleChangedByteChangesTheChecksum)
{
    QByteArray data = allByteValues();
    const quint32 before = Crc32(data);
    // Flips only the lowest bit of one byte; a CRC-32 detects every single-bit change.
    data[100] = static_cast<char>(data[100] ^ 0x01);
    EXPECT_NE(Crc32(data), before);
}

TEST(Crc32Accumulator, piecesGiveTheSameChecksumAsTheWhole)
{
    const QByteArray data = allByteValues() + QByteArray("tail of the payload");
    // Every cut from 0 to the full size, so either piece may be empty.
    for (qsizetype cut = 0; cut <= data.size(); ++cut) {
        Crc32Accumulator acc;
        acc.update(QByteArrayView(data).first(cut));
        acc.update(QByteArrayView(data).sliced(cut));
        ASSERT_EQ(acc.value(), Crc32(data)) << "cut at " << cut;
        ASSERT_EQ(acc.text(), Crc32Text(data));
        ASSERT_EQ(acc.size(), data.size());
    }
}

TEST(Crc32Accumulator, textStaysEmptyUntilDataArrivesAndAfterReset)
{
    Crc32Accumulator acc;
    EXPECT_EQ(acc.text(), QString());
    // An empty update counts as no data: the text stays empty and the value stays 0.
    acc.update(QByteArrayView());
    EXPECT_EQ(acc.text(), QString());
    EXPECT_EQ(acc.value(), 0u);

    acc.update("1234");
    acc.update("56789");
    EXPECT_EQ(acc.text(), QStringLiteral("3421780262"));

    // reset starts a fresh checksum, so "a" afterwards gives the one-byte vector's value.
    acc.reset();
    EXPECT_EQ(acc.text(), QString());
    acc.update("a");
    EXPECT_EQ(acc.value(), 0xE8B7BE43u);
}

} // namespace
