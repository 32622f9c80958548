#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace ov::test {

// Which bytes of the password made the cipher key of an older file.
enum class LegacyKeyBytes { Utf8, Windows1252 };

// A version 1 or 2 encrypted note as the older program wrote it: the header,
// "version=", "checksum=" (CRC-32 of the plain data), for version 2
// "checksum2=" (CRC-32 of the payload), then the Blowfish payload. We never
// write these versions; this exists so tests (and the fuzz target) can make
// such files.
QByteArray EncodeLegacyNoteForTests(QByteArrayView plain, const QString &password, int version,
    LegacyKeyBytes keyBytes = LegacyKeyBytes::Utf8);

// The bytes after the header lines of a version 1 (three lines) or version 2
// or 3 file; empty when the file has fewer lines.
QByteArray PayloadOf(const QByteArray &file, int headerLines);

} // namespace ov::test
