#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace ov {

// Strict UTF-8 check: no overlong forms, no surrogates, nothing above
// U+10FFFF, no truncated sequence. hasMultiByte tells whether at least one
// sequence of two or more bytes was seen.
bool IsValidUtf8(QByteArrayView bytes, bool *hasMultiByte = nullptr);

// Windows-1252 is our single-byte code page for text that is not UTF-8. The
// five bytes the code page leaves undefined map to the C1 control of the
// same value, as the Windows converter does.
QString DecodeWindows1252(QByteArrayView bytes);
// Characters the code page cannot hold become '?'; ok (when given) is false
// when that happened.
QByteArray EncodeWindows1252(const QString &text, bool *ok = nullptr);

// Text read from disk: a UTF-16 byte-order mark (FE FF or FF FE) selects
// UTF-16 of that order; otherwise valid UTF-8 (a leading UTF-8 mark removed);
// anything else is Windows-1252.
QString DecodeText(QByteArrayView bytes);

// The configuration-file rule: UTF-8 when the bytes are valid UTF-8 holding
// at least one multi-byte sequence, else Windows-1252. (Plain ASCII decodes
// alike either way.)
QString DecodeUtf8OrAnsi(QByteArrayView bytes);

} // namespace ov
