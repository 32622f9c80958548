/*
 * Builds version 1 and 2 encrypted notes for tests and splits a file's payload from its header
 * lines. The payload is the plain data scrambled to hex with a key from the password, then
 * encrypted with the password bytes chosen by keyBytes; the header carries a CRC-32 of the plain
 * data and, for versions above 1, a CRC-32 of the payload.
 */
#include "EncryptedNoteTestWriter.h"

#include "core/Crc32.h"
#include "core/TextCodec.h"
#include "documents/crypto/EncryptedNote.h"

namespace ov::test {

QByteArray EncodeLegacyNoteForTests(
    QByteArrayView plain, const QString &password, int version, LegacyKeyBytes keyBytes)
{
    const QByteArray key = keyBytes == LegacyKeyBytes::Utf8 ? password.toUtf8() : EncodeWindows1252(password);
    // ScrambleKey always gets the password itself, so keyBytes changes only the cipher key.
    const QByteArray payload = EncryptText(ScrambleToHex(plain, ScrambleKey(password)), key);
    QByteArray file = QByteArray(kEncryptedFileHeader) + "\r\n";
    file += "version=" + QByteArray::number(version) + "\r\n";
    file += "checksum=" + Crc32Text(plain).toLatin1() + "\r\n";
    // Any version above 1 gets the checksum2 line.
    if (version > 1)
        file += "checksum2=" + Crc32Text(payload).toLatin1() + "\r\n";
    return file + payload;
}

QByteArray PayloadOf(const QByteArray &file, int headerLines)
{
    qsizetype pos = 0;
    for (int i = 0; i < headerLines; ++i) {
        const qsizetype end = file.indexOf("\r\n", pos);
        // Too few CRLF-ended lines give an empty result, the same as a file whose payload is
        // empty.
        if (end < 0)
            return {};
        pos = end + 2;
    }
    return file.mid(pos);
}

} // namespace ov::test
