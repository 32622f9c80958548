// Any bytes as an encrypted note file, and as the plain data of one.
//
// Reading must survive every input and never hand out data with a failure.
// The same bytes with their "checksum2=" line made to fit the payload reach
// the key-derivation limits and the authentication of version 3 (the fuzzer
// would almost never hit a matching CRC on its own). The limits are lowered
// so inputs asking for more than the minimum cost are refused quickly, which
// exercises the refusal itself. Finally the bytes are encrypted as a note
// (versions 2 and 3), read back, and one changed byte is never accepted.

#include "../documents/crypto/EncryptedNoteTestWriter.h"
#include "FuzzCheck.h"
#include "core/Crc32.h"
#include "documents/crypto/EncryptedNote.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

using namespace ov;

namespace {

const EncryptedNoteReadLimits kLimits { .maxOpsLimit = 2, .maxMemLimit = 16384 };
const QString kPassword = QStringLiteral("pässwort");

void CheckRead(QByteArrayView file)
{
    const EncryptedNoteReadResult result = ReadEncryptedNote(file, kPassword, kLimits);
    FUZZ_CHECK(result.ok() || result.plain.isEmpty());
    FUZZ_CHECK(result.version >= 0);
    FUZZ_CHECK(result.status != EncryptedNoteStatus::Unreadable);
}

// The input with the value of its first "checksum2=" line replaced by the
// CRC-32 of everything after that line.
QByteArray WithFittingChecksum(QByteArrayView input)
{
    const QByteArray bytes = input.toByteArray();
    const qsizetype start = bytes.indexOf("\r\nchecksum2=");
    if (start < 0)
        return {};
    const qsizetype valueStart = start + 12;
    const qsizetype end = bytes.indexOf("\r\n", valueStart);
    if (end < 0)
        return {};
    const QByteArray payload = bytes.mid(end + 2);
    return bytes.left(valueStart) + Crc32Text(payload).toLatin1() + bytes.mid(end);
}

void CheckRoundTrip(QByteArrayView plain)
{
    const QByteArray v3 = EncodeEncryptedNote(plain, kPassword, EncryptedNoteKdfCost::MinimumForTestsOnly);
    FUZZ_CHECK(!v3.isEmpty());
    const EncryptedNoteReadResult read3 = ReadEncryptedNote(v3, kPassword, kLimits);
    FUZZ_CHECK(read3.ok() && read3.version == 3 && read3.plain == plain);

    const QByteArray v2 = test::EncodeLegacyNoteForTests(plain, kPassword, 2);
    const EncryptedNoteReadResult read2 = ReadEncryptedNote(v2, kPassword, kLimits);
    FUZZ_CHECK(read2.ok() && read2.version == 2 && read2.plain == plain);

    // One changed byte anywhere in the version 3 file, the position chosen by
    // the input: never accepted.
    if (!plain.isEmpty()) {
        QByteArray changed = v3;
        const qsizetype at = qsizetype(uchar(plain[0]) * 131 + plain.size()) % changed.size();
        changed[at] = char(changed[at] ^ (plain.size() > 1 ? (uchar(plain[1]) | 1) : 1));
        FUZZ_CHECK(!ReadEncryptedNote(changed, kPassword, kLimits).ok());
        // ... also when the payload checksum is made to fit again (unless
        // that undid the change, which was then in the checksum's value).
        const QByteArray forged = WithFittingChecksum(changed);
        if (!forged.isEmpty() && forged != v3)
            FUZZ_CHECK(!ReadEncryptedNote(forged, kPassword, kLimits).ok());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    CheckRead(bytes);
    const QByteArray fitted = WithFittingChecksum(bytes);
    if (!fitted.isEmpty())
        CheckRead(fitted);
    if (size <= 4096)
        CheckRoundTrip(bytes);
    return 0;
}
