#include "core/Base64.h"

namespace ov {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

QByteArray Base64Encode(QByteArrayView data)
{
    return data.toByteArray().toBase64();
}

QByteArray Base64Decode(QByteArrayView text, bool *ok)
{
    QByteArray compact;
    compact.reserve(text.size());
    for (const char c : text) {
        if (!isBlank(c))
            compact.append(c);
    }

    // Qt's strict mode accepts a single dangling character (six bits, no
    // byte); that can only come from a cut-off payload.
    bool good = compact.size() % 4 != 1;
    QByteArray decoded;
    if (good) {
        auto result = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
        good = result.decodingStatus == QByteArray::Base64DecodingStatus::Ok;
        if (good)
            decoded = std::move(result.decoded);
    }
    if (ok)
        *ok = good;
    return decoded;
}

} // namespace ov
