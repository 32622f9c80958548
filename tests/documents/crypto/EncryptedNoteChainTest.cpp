#include "documents/crypto/EncryptedNote.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// A text of n hexadecimal characters, as the scrambling step produces.
QByteArray hexText(qsizetype n)
{
    QByteArray t;
    for (qsizetype i = 0; i < n; ++i)
        t.append("0123456789abcdef"[i * 7 % 16]);
    return t;
}

TEST(EncryptedNoteChainTest, scrambleKeyDependsOnlyOnTheLengthAndHasSevenCharactersAtLeast)
{
    // 0 + 37 = 5 + 1 * 32: the digits of 5 and 1, filled at the front.
    EXPECT_EQ(ScrambleKey(QString()), QByteArray("QQQQQZ3"));
    EXPECT_EQ(ScrambleKey(QStringLiteral("abc")), ScrambleKey(QStringLiteral("xyz")));
    EXPECT_EQ(ScrambleKey(QStringLiteral("Ä€😀")), ScrambleKey(QStringLiteral("abcd"))); // UTF-16 units
    EXPECT_NE(ScrambleKey(QStringLiteral("abc")), ScrambleKey(QStringLiteral("abcd")));

    QByteArray previous;
    for (int length = 0; length < 3000; length += 37) {
        const QByteArray key = ScrambleKey(QString(length, QLatin1Char('p')));
        EXPECT_GE(key.size(), 7);
        EXPECT_NE(key, previous) << length;
        for (const char c : key)
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << length;
        previous = key;
    }
}

TEST(EncryptedNoteChainTest, scrambledHexIsLowerCaseAndRoundTripsEveryByte)
{
    QByteArray data;
    for (int b = 0; b < 256; ++b)
        data.append(char(b));
    const QByteArray key = ScrambleKey(QStringLiteral("password"));
    const QByteArray scrambled = ScrambleToHex(data, key);
    ASSERT_EQ(scrambled.size(), 2 * data.size());
    for (const char c : scrambled)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << c;
    EXPECT_NE(scrambled, data.toHex()); // the key text changes the bytes
    EXPECT_EQ(UnscrambleFromHex(scrambled, key), data);
    EXPECT_EQ(ScrambleToHex(data, QByteArray()), data.toHex());
}

TEST(EncryptedNoteChainTest, unscrambleIgnoresAnOddCharacterAndReadsBadPairsAs32)
{
    const QByteArray key = ScrambleKey(QStringLiteral("pw"));
    const QByteArray scrambled = ScrambleToHex("note", key);
    EXPECT_EQ(UnscrambleFromHex(scrambled + "7", key), QByteArray("note"));

    const auto bad = [&key](int index) { return char(32 ^ key.at(index % key.size())); };
    const QByteArray decoded = UnscrambleFromHex("zz" + scrambled.mid(2, 2) + "0g" + "G1" + " 1", key);
    ASSERT_EQ(decoded.size(), 5);
    EXPECT_EQ(decoded.at(0), bad(0));
    EXPECT_EQ(decoded.at(1), 'o');
    EXPECT_EQ(decoded.at(2), bad(2));
    EXPECT_EQ(decoded.at(3), bad(3));
    EXPECT_EQ(decoded.at(4), bad(4));
    EXPECT_EQ(UnscrambleFromHex("AB", QByteArray()), QByteArray("\xAB"));
}

TEST(EncryptedNoteChainTest, framedPayloadIsAMultipleOf8AndAtLeast64Bytes)
{
    const QByteArray key("secret");
    for (const qsizetype length : { 0, 1, 2, 54, 55, 56, 57, 58, 63, 64, 200, 1001 }) {
        SCOPED_TRACE(length);
        const QByteArray text = hexText(length);
        const QByteArray payload = EncryptText(text, key);
        EXPECT_EQ(payload.size(), qMax<qsizetype>(64, (8 + length + 7) / 8 * 8));
        EXPECT_EQ(DecryptText(payload, key), text);
    }
}

TEST(EncryptedNoteChainTest, shortTextsArePaddedWithFreshRandomBytes)
{
    const QByteArray key("secret");
    const QByteArray a = EncryptText("abcd", key);
    const QByteArray b = EncryptText("abcd", key);
    // The first block holds the length and the first characters; the padding
    // blocks after it come from the random source.
    EXPECT_EQ(a.left(8), b.left(8));
    EXPECT_NE(a.mid(8), b.mid(8));
    EXPECT_EQ(DecryptText(a, key), QByteArray("abcd"));
    EXPECT_EQ(DecryptText(b, key), QByteArray("abcd"));
}

TEST(EncryptedNoteChainTest, keysAreFilledTo16AndCutTo56Bytes)
{
    // 56 characters and more leave no room for random padding, so equal keys
    // give equal bytes.
    const QByteArray text = hexText(120);
    const QByteArray shortKey("abc");
    const QByteArray payload = EncryptText(text, shortKey);
    EXPECT_EQ(payload, EncryptText(text, shortKey));

    // A short key decrypts only with itself, and differs from other short keys.
    EXPECT_EQ(DecryptText(payload, shortKey), text);
    EXPECT_NE(payload, EncryptText(text, "abd"));
    EXPECT_NE(payload, EncryptText(text, "ab"));
    // Filled with one fixed letter: exactly one 16-byte key of the form
    // "abc" + 13 times the same letter gives the same bytes.
    int sameAsFilled = 0;
    for (char c = 'A'; c <= 'z'; ++c) {
        if (!QChar(c).isLetter())
            continue;
        if (EncryptText(text, "abc" + QByteArray(13, c)) == payload)
            ++sameAsFilled;
    }
    EXPECT_EQ(sameAsFilled, 1);

    const QByteArray key56(56, 'k');
    EXPECT_EQ(EncryptText(text, key56 + "tail"), EncryptText(text, key56));
    EXPECT_NE(EncryptText(text, QByteArray(55, 'k') + "x"), EncryptText(text, key56));
}

TEST(EncryptedNoteChainTest, decryptionFailsOnAWrongKeyAndToleratesRaggedInput)
{
    const QByteArray text = hexText(40);
    const QByteArray payload = EncryptText(text, "right key");
    EXPECT_TRUE(DecryptText(payload, "wrong key").isEmpty());
    EXPECT_EQ(DecryptText(payload + "xyz", "right key"), text); // a partial block is ignored
    EXPECT_TRUE(DecryptText(payload.left(7), "right key").isEmpty());
    EXPECT_TRUE(DecryptText(QByteArray(), "right key").isEmpty());
    // A length beyond the data keeps what there is.
    const QByteArray cut = payload.left(16);
    EXPECT_EQ(DecryptText(cut, "right key"), text.left(8));
}

} // namespace
