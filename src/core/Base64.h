#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace ov {

// Standard Base64 (RFC 4648 alphabet with "+" and "/"), padded with "=".
QByteArray Base64Encode(QByteArrayView data);

// Decodes standard Base64. Blanks, tabs and line breaks are skipped, since a
// payload may come from an XML element that someone wrapped; missing "="
// padding is accepted. Any other character outside the alphabet, misplaced
// or excess padding, or a lone trailing character makes the text damaged:
// the result is then empty and ok (when given) is false. Empty text decodes
// to empty data with ok true.
QByteArray Base64Decode(QByteArrayView text, bool *ok = nullptr);

} // namespace ov
