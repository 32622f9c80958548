/*
 * Tests reading and writing of password-protected note files in three formats: versions 1 and 2
 * built by the legacy test writer, and version 3 written by EncodeEncryptedNote. Most tests build
 * a file in memory, alter one header line or payload byte with linesOf, withLine, withPayload or
 * PayloadOf, and then check which EncryptedNoteStatus ReadEncryptedNote reports and that the plain
 * data stays empty on every failure. Version 3 tests use the cheapest key-derivation cost to stay
 * fast, and a single test pays for the production cost. The last groups open the kept sample
 * files, probe IsEncryptedNoteFile on disk, check RTF detection and check the backup rotation done
 * by RestoreEncryptedNoteFromBackup.
 */
#include "EncryptedNoteTestWriter.h"
#include "core/Crc32.h"
#include "core/TextCodec.h"
#include "documents/crypto/EncryptedNote.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace ov;
using test::EncodeLegacyNoteForTests;
using test::LegacyKeyBytes;
using test::PayloadOf;
using Status = EncryptedNoteStatus;

namespace {

// The cheapest derivation cost, which writes opslimit=1 and memlimit=8192 into the header (as
// writesItsHeaderAndReadsBack checks); every version 3 test uses it except the production-cost
// test.
constexpr auto kFast = EncryptedNoteKdfCost::MinimumForTestsOnly;

// Plain data for most round trips, 45 bytes long; its LF-only line ends must come back unchanged,
// although the header lines around it end in CRLF.
const QByteArray kNote("OVRVF 1\n"
                       "text 11 0\n"
                       "Hello world\n"
                       "end 0 00000000\n");

// Collects up to count CRLF-ended lines from the front; a last line with no CRLF after it is
// dropped and the loop stops, so a cut file yields fewer lines, e.g. "a\r\nb" with count 3 gives
// only "a".
QList<QByteArray> linesOf(const QByteArray &file, int count)
{
    QList<QByteArray> lines;
    qsizetype pos = 0;
    for (int i = 0; i < count; ++i) {
        // A lone LF is not a line end here, so a file with LF-only header lines gives no lines at
        // all.
        const qsizetype end = file.indexOf("\r\n", pos);
        if (end < 0)
            break;
        lines << file.mid(pos, end - pos);
        pos = end + 2;
    }
    return lines;
}

// Replaces header line `index` (0-based) of a version 3 file and, when asked,
// makes "checksum2=" fit the payload again, so only the change itself can
// be noticed.
QByteArray withLine(const QByteArray &file, int index, const QByteArray &line)
{
    // Precondition: the file has all seven version 3 header lines, so any index from 0 to 6 exists
    // in the list.
    QList<QByteArray> lines = linesOf(file, 7);
    const QByteArray payload = PayloadOf(file, 7);
    // Only this one line changes; the payload is appended byte for byte, so an untouched
    // checksum2= line still matches it.
    lines[index] = line;
    return lines.join("\r\n") + "\r\n" + payload;
}

// Swaps the version 3 payload; with fixChecksum the seventh header line gets the CRC-32 text of
// the new payload, so the reader gets past the checksum and only authentication can reject the
// change, while without it the checksum mismatch is caught first.
QByteArray withPayload(const QByteArray &file, const QByteArray &payload, bool fixChecksum)
{
    QList<QByteArray> lines = linesOf(file, 7);
    if (fixChecksum)
        lines[6] = "checksum2=" + Crc32Text(payload).toLatin1();
    return lines.join("\r\n") + "\r\n" + payload;
}

// --- versions 1 and 2 ----------------------------------------------------------

TEST(EncryptedNoteLegacyTest, opensWithTheRightPasswordOnly)
{
    // The length 17 is given so the embedded NUL and the bytes after it are kept; the data also
    // holds CRLF, 0xff and 0x80, which the scramble and cipher must carry unchanged.
    const QByteArray binary("{\\rtf1\r\n\0\xff\x80 tail", 17);
    for (const int version : { 1, 2 }) {
        for (const QByteArray &plain : { kNote, binary, QByteArray("x") }) {
            SCOPED_TRACE(version);
            const QByteArray file = EncodeLegacyNoteForTests(plain, QStringLiteral("Geheim-42"), version);
            // The second header line of a legacy file names its version.
            EXPECT_EQ(linesOf(file, 3).at(1), "version=" + QByteArray::number(version));
            const EncryptedNoteReadResult ok = ReadEncryptedNote(file, QStringLiteral("Geheim-42"));
            EXPECT_EQ(ok.status, Status::Ok);
            EXPECT_EQ(ok.plain, plain);
            EXPECT_EQ(ok.version, version);

            // Wrong passwords differ only in case, are one character short, differ in the last
            // character, or are unrelated; each must be refused with no plain data returned.
            for (const char *wrong : { "geheim-42", "Geheim-4", "Geheim-43", "x" }) {
                const EncryptedNoteReadResult bad = ReadEncryptedNote(file, QString::fromLatin1(wrong));
                EXPECT_EQ(bad.status, Status::WrongPassword) << wrong;
                EXPECT_TRUE(bad.plain.isEmpty());
            }
        }
    }
}

TEST(EncryptedNoteLegacyTest, anEmptyNoteStillNeedsItsPassword)
{
    // Its checksum is the empty text, which an undecryptable payload would
    // also give; only a payload that decrypts soundly opens it.
    for (const int version : { 1, 2 }) {
        // Empty plain data gives an empty checksum= value, so the header alone can't tell a right
        // password from a wrong one.
        const QByteArray file = EncodeLegacyNoteForTests(QByteArray(), QStringLiteral("pw"), version);
        EXPECT_EQ(linesOf(file, 3).at(2), QByteArray("checksum="));
        const EncryptedNoteReadResult ok = ReadEncryptedNote(file, QStringLiteral("pw"));
        EXPECT_EQ(ok.status, Status::Ok);
        EXPECT_TRUE(ok.plain.isEmpty());
        EXPECT_EQ(ReadEncryptedNote(file, QStringLiteral("other")).status, Status::WrongPassword);
    }
}

TEST(EncryptedNoteLegacyTest, payloadBeginningWithCarriageReturnOrLineFeedOpens)
{
    for (const int version : { 1, 2 }) {
        for (const char first : { '\r', '\n' }) {
            // Passwords of one length share the scramble key; the cipher key
            // decides the first payload byte, so some password gives it.
            QString password;
            QByteArray file;
            // Tries the numbered passwords pw00000, pw00001 and so on, all seven characters long,
            // and stops at the first whose payload starts with the wanted byte.
            for (int i = 0; i < 20000 && file.isEmpty(); ++i) {
                const QString candidate = QStringLiteral("pw%1").arg(i, 5, 10, QLatin1Char('0'));
                const QByteArray f = EncodeLegacyNoteForTests(kNote, candidate, version);
                // Version 1 has three header lines before the payload and version 2 has four,
                // because only version 2 adds checksum2=.
                if (PayloadOf(f, version == 1 ? 3 : 4).startsWith(first)) {
                    password = candidate;
                    file = f;
                }
            }
            // Fails outright if no candidate gave the byte, rather than passing without testing
            // anything.
            ASSERT_FALSE(file.isEmpty());
            SCOPED_TRACE(version);
            const EncryptedNoteReadResult result = ReadEncryptedNote(file, password);
            EXPECT_EQ(result.status, Status::Ok) << int(first);
            EXPECT_EQ(result.plain, kNote);
        }
    }
}

// The same password must open files whose cipher key was its Windows-1252 bytes and files whose
// key was its UTF-8 bytes, so the reader has to accept either encoding.
TEST(EncryptedNoteLegacyTest, keyFromWindows1252BytesOfANonAsciiPasswordOpens)
{
    const QString password = QStringLiteral("Müßig€ß");
    // Guards the premise: if both encodings were equal, the loop would test the same case twice.
    ASSERT_NE(password.toUtf8(), EncodeWindows1252(password));
    for (const auto keyBytes : { LegacyKeyBytes::Windows1252, LegacyKeyBytes::Utf8 }) {
        const QByteArray file = EncodeLegacyNoteForTests(kNote, password, 2, keyBytes);
        const EncryptedNoteReadResult result = ReadEncryptedNote(file, password);
        EXPECT_EQ(result.status, Status::Ok);
        EXPECT_EQ(result.plain, kNote);
        // Only the last character differs (ß against s), and this must fail under either key
        // encoding.
        EXPECT_EQ(ReadEncryptedNote(file, QStringLiteral("Müßig€s")).status, Status::WrongPassword);
    }
}

TEST(EncryptedNoteLegacyTest, onlyTheFirst56KeyBytesCount)
{
    // 56 identical bytes, so the two 60-character passwords differ only beyond the counted part.
    const QString base = QString(56, QLatin1Char('k'));
    const QString first = base + QStringLiteral("ABCD");
    const QString second = base + QStringLiteral("WXYZ");
    const QByteArray file = EncodeLegacyNoteForTests(kNote, first, 2);
    // Each password opens the file written with the other, in both directions.
    EXPECT_EQ(ReadEncryptedNote(file, second).plain, kNote);
    EXPECT_EQ(ReadEncryptedNote(EncodeLegacyNoteForTests(kNote, second, 2), first).plain, kNote);
    // The same first 56 bytes but another length: another scramble key.
    EXPECT_EQ(ReadEncryptedNote(file, base + QStringLiteral("ABC")).status, Status::WrongPassword);
    // A difference inside the first 56 bytes counts.
    QString inside = first;
    // Index 55 is the last of the first 56 bytes; the length stays 60, so only the key bytes
    // differ.
    inside[55] = QLatin1Char('j');
    EXPECT_EQ(ReadEncryptedNote(file, inside).status, Status::WrongPassword);
}

TEST(EncryptedNoteLegacyTest, changedPayloadByteIsDamageForVersion2AndAWrongChecksumForVersion1)
{
    const QByteArray v2 = EncodeLegacyNoteForTests(kNote, QStringLiteral("pw"), 2);
    // The payload starts at the total size minus the size of what follows the four header lines.
    const qsizetype start = v2.size() - PayloadOf(v2, 4).size();
    // Flips bit 0 of the first payload byte, the tenth and the last one; each must be caught by
    // checksum2 before any decryption result is given out.
    for (const qsizetype at : { start, start + 9, v2.size() - 1 }) {
        QByteArray damaged = v2;
        damaged[at] = char(damaged[at] ^ 0x01);
        const EncryptedNoteReadResult result = ReadEncryptedNote(damaged, QStringLiteral("pw"));
        EXPECT_EQ(result.status, Status::PayloadDamaged) << at;
        EXPECT_TRUE(result.plain.isEmpty());
    }
    QByteArray truncated = v2;
    // Dropping the last byte also breaks checksum2, so it counts as damage too.
    truncated.chop(1);
    EXPECT_EQ(ReadEncryptedNote(truncated, QStringLiteral("pw")).status, Status::PayloadDamaged);

    // Version 1 has no payload checksum: the damage shows as a plain-data
    // checksum that no password meets.
    QByteArray v1 = EncodeLegacyNoteForTests(kNote, QStringLiteral("pw"), 1);
    // Flips bit 0x40 of the fourth payload byte; with no payload checksum the read gets as far as
    // decryption, and the plain-data checksum mismatch is reported as a wrong password.
    v1[v1.size() - PayloadOf(v1, 3).size() + 3] ^= 0x40;
    EXPECT_EQ(ReadEncryptedNote(v1, QStringLiteral("pw")).status, Status::WrongPassword);

    // An empty "checksum2=" is not checked.
    QList<QByteArray> lines = linesOf(v2, 4);
    // The fourth header line keeps its key but loses its value, and the read must still give back
    // the note.
    lines[3] = "checksum2=";
    EXPECT_EQ(
        ReadEncryptedNote(lines.join("\r\n") + "\r\n" + PayloadOf(v2, 4), QStringLiteral("pw")).plain, kNote);
}

TEST(EncryptedNoteLegacyTest, headerLinesAreReadByTheirRules)
{
    const QByteArray v2 = EncodeLegacyNoteForTests(kNote, QStringLiteral("pw"), 2);
    const QList<QByteArray> lines = linesOf(v2, 4);
    const QByteArray payload = PayloadOf(v2, 4);
    // Rebuilds a file from four given header lines and the original, untouched payload.
    auto make = [&](const QByteArray &l1, const QByteArray &l2, const QByteArray &l3, const QByteArray &l4) {
        return l1 + "\r\n" + l2 + "\r\n" + l3 + "\r\n" + l4 + "\r\n" + payload;
    };
    struct Case
    {
        const char *name;
        QByteArray file;
        Status status;
    };
    // Each case alters one header line of a valid version 2 file. The first line's text is not
    // compared, only the digits of the version line are collected whatever its key, versions above
    // 2 read as 2, and the checksum2 key is not compared. Without any version digit no checksum2
    // line is expected, so the read fails as a wrong password. The checksum= key must match
    // exactly, lines must end in CRLF, and too few lines is not a checksum file.
    const Case cases[] = {
        { "header text not compared", make("anything", lines[1], lines[2], lines[3]), Status::Ok },
        { "version digits collected", make(lines[0], "v=x2", lines[2], lines[3]), Status::Ok },
        { "later version read as 2", make(lines[0], "version=7", lines[2], lines[3]), Status::Ok },
        { "checksum2 name not compared", make(lines[0], lines[1], lines[2], "CHECKSUM2=" + lines[3].mid(10)),
            Status::Ok },
        { "no version: no checksum2 line", make(lines[0], "version=", lines[2], lines[3]),
            Status::WrongPassword },
        { "checksum line in other case", make(lines[0], lines[1], "Checksum=" + lines[2].mid(9), lines[3]),
            Status::NotAChecksumFile },
        { "checksum line missing", make(lines[0], lines[1], lines[3], lines[2]), Status::NotAChecksumFile },
        { "lines ended by LF only",
            lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3] + "\n" + payload,
            Status::NotAChecksumFile },
        { "empty file", QByteArray(), Status::NotAChecksumFile },
        { "header only", lines[0] + "\r\n", Status::NotAChecksumFile },
    };
    for (const Case &c : cases) {
        const EncryptedNoteReadResult result = ReadEncryptedNote(c.file, QStringLiteral("pw"));
        EXPECT_EQ(result.status, c.status) << c.name;
        // Plain data is non-empty exactly when the status is Ok.
        EXPECT_EQ(result.plain.isEmpty(), c.status != Status::Ok) << c.name;
    }
    // "v=x2" yields version 2 from its single digit; an empty version line yields 0.
    EXPECT_EQ(ReadEncryptedNote(make(lines[0], "v=x2", lines[2], lines[3]), QStringLiteral("pw")).version, 2);
    EXPECT_EQ(
        ReadEncryptedNote(make(lines[0], "version=", lines[2], lines[3]), QStringLiteral("pw")).version, 0);
}

// --- version 3 -------------------------------------------------------------------

TEST(EncryptedNoteV3Test, writesItsHeaderAndReadsBack)
{
    // Six bytes holding CRLF, NUL and high bytes, to show that version 3 carries binary data too.
    const QByteArray binary("\r\n\0\x01\xfe\xff", 6);
    // Covers text, binary data, empty data and a 100000-byte run of one letter.
    for (const QByteArray &plain : { kNote, binary, QByteArray(), QByteArray(100000, 'a') }) {
        const QByteArray file = EncodeEncryptedNote(plain, QStringLiteral("Geheim-42"), kFast);
        ASSERT_FALSE(file.isEmpty());
        const QList<QByteArray> lines = linesOf(file, 7);
        ASSERT_EQ(lines.size(), 7);
        EXPECT_EQ(lines[0], QByteArray(kEncryptedFileHeader));
        EXPECT_EQ(lines[1], QByteArray("version=3"));
        EXPECT_EQ(lines[2], QByteArray("opslimit=1"));
        EXPECT_EQ(lines[3], QByteArray("memlimit=8192"));
        // 32 hex digits encode a 16-byte salt, and the 48 hex digits checked next encode a 24-byte
        // nonce.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^salt=[0-9a-f]{32}$"))
                        .match(QString::fromLatin1(lines[4]))
                        .hasMatch());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^nonce=[0-9a-f]{48}$"))
                        .match(QString::fromLatin1(lines[5]))
                        .hasMatch());
        const QByteArray payload = PayloadOf(file, 7);
        EXPECT_EQ(lines[6], "checksum2=" + Crc32Text(payload).toLatin1());
        // Each payload is 16 bytes longer than the plain data, e.g. the 45-byte kNote gives a
        // 61-byte payload.
        EXPECT_EQ(payload.size(), plain.size() + 16);
        if (plain.size() >= 16) {
            // No 16-byte prefix of the plain data may appear anywhere in the payload.
            EXPECT_EQ(payload.indexOf(plain.left(16)), -1);
        }
        EXPECT_FALSE(file.contains("checksum=")); // nothing about the content in the clear

        const EncryptedNoteReadResult result = ReadEncryptedNote(file, QStringLiteral("Geheim-42"));
        EXPECT_EQ(result.status, Status::Ok);
        EXPECT_EQ(result.plain, plain);
        EXPECT_EQ(result.version, 3);
        EXPECT_EQ(ReadEncryptedNote(file, QStringLiteral("Geheim-43")).status, Status::WrongPassword);
    }
    // An empty password gives no file at all.
    EXPECT_TRUE(EncodeEncryptedNote(kNote, QString(), kFast).isEmpty());
}

TEST(EncryptedNoteV3Test, everySaveHasFreshSaltAndNonce)
{
    const QByteArray a = EncodeEncryptedNote(kNote, QStringLiteral("pw"), kFast);
    const QByteArray b = EncodeEncryptedNote(kNote, QStringLiteral("pw"), kFast);
    // Two saves of the same note with the same password must differ in salt, nonce and payload.
    EXPECT_NE(linesOf(a, 7)[4], linesOf(b, 7)[4]);
    EXPECT_NE(linesOf(a, 7)[5], linesOf(b, 7)[5]);
    EXPECT_NE(PayloadOf(a, 7), PayloadOf(b, 7));
}

TEST(EncryptedNoteV3Test, keptKeyReusesSaltAndLimitsWithAFreshNonce)
{
    EncryptedNoteKey key = DeriveEncryptedNoteKey(QStringLiteral("pw"), kFast);
    ASSERT_TRUE(key.isValid());
    // A key derived at the cheapest cost meets that cost but not Moderate.
    EXPECT_TRUE(key.isAtLeast(kFast));
    EXPECT_FALSE(key.isAtLeast(EncryptedNoteKdfCost::Moderate));
    const QByteArray a = EncodeEncryptedNote(kNote, key);
    const QByteArray b = EncodeEncryptedNote(kNote, key);
    // The opslimit, memlimit and salt lines come from the kept key and match; the nonce line is
    // drawn anew for each encode.
    for (const int line : { 2, 3, 4 })
        EXPECT_EQ(linesOf(a, 7)[line], linesOf(b, 7)[line]) << line;
    EXPECT_NE(linesOf(a, 7)[5], linesOf(b, 7)[5]);

    // Reading hands out the file's key, which writes files the password opens.
    EncryptedNoteKey read;
    // The fourth argument receives the key built from the file's own salt and limits; {} passes
    // value-initialised read limits.
    ASSERT_EQ(ReadEncryptedNote(b, QStringLiteral("pw"), {}, &read).status, Status::Ok);
    const QByteArray c = EncodeEncryptedNote(kNote, read);
    // c shares a's salt because b was written with the same kept key that wrote a.
    EXPECT_EQ(linesOf(c, 7)[4], linesOf(a, 7)[4]);
    EXPECT_EQ(ReadEncryptedNote(c, QStringLiteral("pw")).plain, kNote);

    // A failed read, a cleared key and a moved-from key give nothing to write with.
    EXPECT_EQ(ReadEncryptedNote(b, QStringLiteral("px"), {}, &read).status, Status::WrongPassword);
    EXPECT_FALSE(read.isValid());
    EncryptedNoteKey moved = std::move(key);
    EXPECT_FALSE(key.isValid()); // NOLINT(bugprone-use-after-move): the move empties it on purpose
    EXPECT_TRUE(moved.isValid());
    moved.clear();
    EXPECT_TRUE(EncodeEncryptedNote(kNote, moved).isEmpty());
    // An empty password gives an invalid key, as it gives an empty file above.
    EXPECT_FALSE(DeriveEncryptedNoteKey(QString(), kFast).isValid());
}

TEST(EncryptedNoteV3Test, nonAsciiPasswordUsesItsUtf8BytesOnly)
{
    const QString password = QStringLiteral("Müßig€ß");
    const QByteArray file = EncodeEncryptedNote(kNote, password, kFast);
    EXPECT_EQ(ReadEncryptedNote(file, password).plain, kNote);
    // Unlike the legacy reader, there is no other encoding to fall back on, so one changed
    // character fails.
    EXPECT_EQ(ReadEncryptedNote(file, QStringLiteral("Müßig€s")).status, Status::WrongPassword);
}

TEST(EncryptedNoteV3Test, changedPayloadIsDamageAndWithAFixedChecksumAnAuthenticationFailure)
{
    const QByteArray file = EncodeEncryptedNote(kNote, QStringLiteral("pw"), kFast);
    const QByteArray payload = PayloadOf(file, 7);
    // Flips the top bit of the first, middle and last payload byte in turn.
    for (const qsizetype at : { qsizetype(0), payload.size() / 2, payload.size() - 1 }) {
        QByteArray changed = payload;
        changed[at] = char(changed[at] ^ 0x80);
        const EncryptedNoteReadResult damaged
            = ReadEncryptedNote(withPayload(file, changed, false), QStringLiteral("pw"));
        EXPECT_EQ(damaged.status, Status::PayloadDamaged) << at;
        const EncryptedNoteReadResult forged
            = ReadEncryptedNote(withPayload(file, changed, true), QStringLiteral("pw"));
        EXPECT_EQ(forged.status, Status::WrongPassword) << at;
        EXPECT_TRUE(forged.plain.isEmpty());
    }
    // 15 bytes is shorter than the 16 bytes every payload carries beyond the plain data, so this
    // is damage even with a matching checksum.
    EXPECT_EQ(ReadEncryptedNote(withPayload(file, payload.left(15), true), QStringLiteral("pw")).status,
        Status::PayloadDamaged);
    // One extra byte with a matching checksum still fails authentication.
    EXPECT_EQ(ReadEncryptedNote(withPayload(file, payload + "x", true), QStringLiteral("pw")).status,
        Status::WrongPassword);
}

TEST(EncryptedNoteV3Test, alteredHeaderNeverGivesData)
{
    const QByteArray file = EncodeEncryptedNote(kNote, QStringLiteral("pw"), kFast);
    const QList<QByteArray> lines = linesOf(file, 7);
    QByteArray salt = lines[4];
    // Changes the first hex digit after "salt=" to another hex digit, so the line stays
    // well-formed.
    salt[5] = salt[5] == '0' ? '1' : '0';
    QByteArray nonce = lines[5];
    // Switches the last nonce digit between 'a' and 'b', again keeping it valid hex.
    nonce[nonce.size() - 1] = nonce.back() == 'a' ? 'b' : 'a';
    const struct
    {
        int line;
        QByteArray text;
    } changes[] = {
        { 0, "*** Ostravelina encrypted file ***x" },
        { 0, "*** Ostravelina Encrypted file ***" },
        { 1, "version=03" },
        { 2, "opslimit=2" },
        { 3, "memlimit=16384" },
        { 4, salt },
        { 5, nonce },
    };
    for (const auto &change : changes) {
        // The payload and its checksum are untouched, so the checksum passes
        // and only the authentication can notice.
        const EncryptedNoteReadResult result
            = ReadEncryptedNote(withLine(file, change.line, change.text), QStringLiteral("pw"));
        // Each change is refused as a wrong password rather than as damage, and no plain data
        // comes back.
        EXPECT_EQ(result.status, Status::WrongPassword) << change.text.constData();
        EXPECT_TRUE(result.plain.isEmpty());
    }
}

TEST(EncryptedNoteV3Test, malformedHeaderOrLimitsOutOfRangeAreDamage)
{
    const QByteArray file = EncodeEncryptedNote(kNote, QStringLiteral("pw"), kFast);
    const QList<QByteArray> lines = linesOf(file, 7);
    const struct
    {
        int line;
        QByteArray text;
    } cases[] = {
        { 2, "opslimit=0" }, // below the library's minimum
        { 2, "opslimit=17" }, // above our cap
        { 2, "opslimit=4294967296" },
        { 2, "opslimit=" },
        { 2, "opslimit=+1" },
        { 2, "opslimit=99999999999999999999999" },
        { 2, "memlimit=8192" },
        { 3, "memlimit=8191" },
        { 3, "memlimit=1073741825" }, // above 1 GiB: refused before any allocation
        { 3, "memlimit=1099511627776" },
        { 3, "memlimit=8192 " },
        { 4, lines[4].toUpper().replace("SALT=", "salt=") },
        { 4, lines[4].left(lines[4].size() - 2) },
        { 4, lines[4] + "00" },
        { 4, "nonce=" + lines[4].mid(5) },
        { 5, lines[5].left(lines[5].size() - 1) + "g" },
        { 6, "checksum2=" },
        { 6, "checksum=" + lines[6].mid(10) },
    };
    for (const auto &c : cases) {
        const QByteArray changed = withLine(file, c.line, c.text);
        EXPECT_EQ(ReadEncryptedNote(changed, QStringLiteral("pw")).status, Status::PayloadDamaged)
            << c.text.constData();
    }
    // Lines cut short by the end of the file.
    for (int keep = 2; keep < 7; ++keep) {
        const QByteArray cut = linesOf(file, keep).join("\r\n") + "\r\n";
        EXPECT_EQ(ReadEncryptedNote(cut, QStringLiteral("pw")).status, Status::PayloadDamaged) << keep;
    }
    // Below the production caps but above the caller's.
    const EncryptedNoteReadLimits tight { .maxOpsLimit = 1, .maxMemLimit = 8192 };
    EXPECT_EQ(ReadEncryptedNote(file, QStringLiteral("pw"), tight).status, Status::Ok);
    EXPECT_EQ(ReadEncryptedNote(withLine(file, 2, "opslimit=2"), QStringLiteral("pw"), tight).status,
        Status::PayloadDamaged);
    EXPECT_EQ(ReadEncryptedNote(withLine(file, 3, "memlimit=16384"), QStringLiteral("pw"), tight).status,
        Status::PayloadDamaged);
}

TEST(EncryptedNoteV3Test, aNoteReadFromAnOlderVersionIsSavedAsVersion3)
{
    const QByteArray v2 = EncodeLegacyNoteForTests(kNote, QStringLiteral("pw"), 2);
    const EncryptedNoteReadResult old = ReadEncryptedNote(v2, QStringLiteral("pw"));
    ASSERT_TRUE(old.ok());
    EXPECT_EQ(old.version, 2);
    // Re-encoding the plain data is all it takes; the legacy version number is not carried over.
    const QByteArray saved = EncodeEncryptedNote(old.plain, QStringLiteral("pw"), kFast);
    const EncryptedNoteReadResult again = ReadEncryptedNote(saved, QStringLiteral("pw"));
    EXPECT_EQ(again.version, 3);
    EXPECT_EQ(again.plain, kNote);
}

TEST(EncryptedNoteV3Test, productionSaveUsesAtLeastTheModerateCost)
{
    // The one test that pays for the real key derivation (256 MiB, 3 passes).
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.rvfenc"));
    // SaveEncryptedNoteFile takes no cost argument, so the header shows the cost it chose.
    ASSERT_TRUE(SaveEncryptedNoteFile(path, kNote, QStringLiteral("pw")));
    const QList<QByteArray> lines = linesOf(test::readAll(path), 7);
    ASSERT_EQ(lines.size(), 7);
    // mid(9) skips "opslimit=" and "memlimit=", both nine characters long; 268435456 bytes is 256
    // MiB.
    EXPECT_GE(lines[2].mid(9).toULongLong(), 3u);
    EXPECT_GE(lines[3].mid(9).toULongLong(), 268435456u);
    const EncryptedNoteReadResult result = ReadEncryptedNoteFile(path, QStringLiteral("pw"));
    EXPECT_EQ(result.status, Status::Ok);
    EXPECT_EQ(result.plain, kNote);
}

// --- samples kept in the repository ---------------------------------------------
// Files made once and kept: the scramble alphabet, length constant, fill and
// filler characters and the version 3 layout are part of the format, so
// these must open for ever.

TEST(EncryptedNoteSampleTest, keptSamplesOfEveryVersionOpen)
{
    const QByteArray note("OVRVF 1\n"
                          "text 26 0\n"
                          "A sample note: Groceries.\n"
                          "end 0 00000000\n");
    const struct
    {
        const char *file;
        const char *password;
        int version;
        QByteArray plain;
    } samples[] = {
        { "sample-v1.rvfenc", "Sample-1", 1, note },
        { "sample-v2.rvfenc", "Sample-2", 2, note },
        { "sample-v2-ansi-key.rvfenc", "Säfe-Ölkänne", 2, note },
        { "sample-v2-rtf.rvfenc", "Sample-2", 2, "{\\rtf1\\ansi Hello}" },
        { "sample-v3.rvfenc", "Sample-3", 3, note },
    };
    for (const auto &s : samples) {
        // OV_TEST_DATA_DIR is a string literal macro, so the folder joins into one literal at
        // compile time.
        const QString path = QStringLiteral(OV_TEST_DATA_DIR "/rvfenc/") + QLatin1String(s.file);
        EXPECT_TRUE(IsEncryptedNoteFile(path)) << s.file;
        const EncryptedNoteReadResult result = ReadEncryptedNoteFile(path, QString::fromUtf8(s.password));
        EXPECT_EQ(result.status, Status::Ok) << s.file;
        EXPECT_EQ(result.version, s.version) << s.file;
        EXPECT_EQ(result.plain, s.plain) << s.file;
        // In these samples RTF data begins with '{' and the other notes do not.
        EXPECT_EQ(result.isRtf(), s.plain.startsWith("{")) << s.file;
        // "Sample-0" is none of the sample passwords, so every sample must refuse it.
        EXPECT_EQ(ReadEncryptedNoteFile(path, QStringLiteral("Sample-0")).status, Status::WrongPassword)
            << s.file;
    }
}

// --- files, RTF, restore ------------------------------------------------------------

TEST(EncryptedNoteFilesTest, recognisesTheHeaderOfRegularFilesOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray header(kEncryptedFileHeader);
    const struct
    {
        const char *name;
        QByteArray content;
        bool expected;
    } cases[] = {
        { "exact.rvfenc", header, true },
        { "with-more.txt", header + "\r\nversion=2\r\n", true },
        { "no-extension", header + "\r\n", true },
        { "short", header.left(33), false },
        { "other-case", QByteArray("*** ostravelina encrypted file ***"), false },
        { "bom", "\xEF\xBB\xBF" + header, false },
        { "leading-blank", " " + header, false },
        { "empty", QByteArray(), false },
        { "plain.rvf", kNote, false },
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        test::writeAll(path, c.content);
        EXPECT_EQ(IsEncryptedNoteFile(path), c.expected) << c.name;
    }
    // A missing file, an empty path and a directory are all refused.
    EXPECT_FALSE(IsEncryptedNoteFile(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(IsEncryptedNoteFile(QString()));
    EXPECT_FALSE(IsEncryptedNoteFile(dir.path()));
    // A named pipe with no writer would block a plain open.
    const QString fifo = dir.filePath(QStringLiteral("pipe.rvfenc"));
    // Creates a POSIX named pipe, readable and writable by the owner only.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(IsEncryptedNoteFile(fifo));
    // Through a symbolic link the target counts.
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("exact.rvfenc")), dir.filePath(QStringLiteral("link"))));
    // The link's own name has no extension, yet the target's header decides.
    EXPECT_TRUE(IsEncryptedNoteFile(dir.filePath(QStringLiteral("link"))));
}

TEST(EncryptedNoteFilesTest, readsFromDiskAndReportsAnUnreadableFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("n.rvfenc"));
    test::writeAll(path, EncodeLegacyNoteForTests(kNote, QStringLiteral("pw"), 2));
    const EncryptedNoteReadResult result = ReadEncryptedNoteFile(path, QStringLiteral("pw"));
    EXPECT_EQ(result.status, Status::Ok);
    EXPECT_EQ(result.plain, kNote);

    const EncryptedNoteReadResult missing
        = ReadEncryptedNoteFile(dir.filePath(QStringLiteral("none.rvfenc")), QStringLiteral("pw"));
    EXPECT_EQ(missing.status, Status::Unreadable);
    // An unreadable file reports version -1, unlike the 0 of a file read with an empty version
    // line.
    EXPECT_EQ(missing.version, -1);
}

TEST(EncryptedNoteFilesTest, rtfIsRecognisedByItsFirstFiveCharactersInAnyCase)
{
    const struct
    {
        QByteArray plain;
        bool rtf;
    } cases[] = {
        { "{\\rtf1\\ansi hello}", true },
        { "{\\RTF1", true },
        { "{\\rTf", true },
        { "{\\rt", false },
        { " {\\rtf1", false },
        { kNote, false },
        { QByteArray(), false },
    };
    for (const auto &c : cases) {
        const QByteArray file = EncodeEncryptedNote(c.plain, QStringLiteral("pw"), kFast);
        const EncryptedNoteReadResult result = ReadEncryptedNote(file, QStringLiteral("pw"));
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.isRtf(), c.rtf) << c.plain.constData();
        // A failed read gives no plain data, so it is never RTF.
        EXPECT_FALSE(ReadEncryptedNote(file, QStringLiteral("no")).isRtf());
    }
}

// Each test gets its own temporary folder holding note.rvfenc and its backups, named by appending
// a suffix such as "_bak2".
class RestoreFromBackupTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const char *suffix = "") const
    {
        return m_dir.filePath(QStringLiteral("note.rvfenc") + QLatin1String(suffix));
    }
    void write(const char *suffix, const QByteArray &content) { test::writeAll(path(suffix), content); }
    QByteArray read(const char *suffix) const { return test::readAll(path(suffix)); }
    bool exists(const char *suffix) const { return QFile::exists(path(suffix)); }

    QTemporaryDir m_dir;
};

TEST_F(RestoreFromBackupTest, eachGenerationMovesUpOneStep)
{
    write("", "damaged");
    write("_bak", "one");
    write("_bak2", "two");
    write("_bak3", "three");
    EXPECT_TRUE(RestoreEncryptedNoteFromBackup(path()));
    EXPECT_EQ(read(""), "one");
    EXPECT_EQ(read("_bak"), "two");
    EXPECT_EQ(read("_bak2"), "three");
    // The oldest generation keeps its content, since nothing above it moves into it.
    EXPECT_EQ(read("_bak3"), "three");
}

TEST_F(RestoreFromBackupTest, missingGenerationsAreSkipped)
{
    write("", "damaged");
    write("_bak", "one");
    EXPECT_TRUE(RestoreEncryptedNoteFromBackup(path()));
    EXPECT_EQ(read(""), "one");
    EXPECT_EQ(read("_bak"), "one");
    // No generation is created for one that did not exist.
    EXPECT_FALSE(exists("_bak2"));
    EXPECT_FALSE(exists("_bak3"));
}

TEST_F(RestoreFromBackupTest, aGapKeepsTheGenerationAboveIt)
{
    write("", "damaged");
    write("_bak", "one");
    write("_bak3", "three");
    EXPECT_TRUE(RestoreEncryptedNoteFromBackup(path()));
    EXPECT_EQ(read(""), "one");
    EXPECT_EQ(read("_bak"), "one"); // no "_bak2" to copy over it
    // "_bak2" is made from "_bak3", which itself stays.
    EXPECT_EQ(read("_bak2"), "three");
    EXPECT_EQ(read("_bak3"), "three");
}

TEST_F(RestoreFromBackupTest, withoutBackupsTheFileStaysAsItIs)
{
    write("", "damaged");
    // Having nothing to restore still counts as success.
    EXPECT_TRUE(RestoreEncryptedNoteFromBackup(path()));
    EXPECT_EQ(read(""), "damaged");
    EXPECT_FALSE(exists("_bak"));
}

TEST_F(RestoreFromBackupTest, aFailedCopyIsReportedAndTheOthersAreStillMade)
{
    // "_bak2" is a folder: copying it over "_bak" fails.
    write("", "damaged");
    write("_bak", "one");
    ASSERT_TRUE(QDir().mkdir(path("_bak2")));
    // The failure is reported, yet "_bak" was still copied into the main file.
    EXPECT_FALSE(RestoreEncryptedNoteFromBackup(path()));
    EXPECT_EQ(read(""), "one");
    EXPECT_EQ(read("_bak"), "one");
}

} // namespace
