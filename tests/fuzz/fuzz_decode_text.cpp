// Any bytes through the text decoding rules: no crash, and the properties the
// readers rely on hold.
#include "FuzzCheck.h"
#include "core/TextCodec.h"

#include <QString>
#include <cstdint>

using namespace ov;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    bool anyHigh = false;
    for (const char c : bytes)
        anyHigh = anyHigh || static_cast<unsigned char>(c) >= 0x80;

    bool multi = false;
    const bool valid = IsValidUtf8(bytes, &multi);
    if (valid) {
        // Strict UTF-8 decodes without loss (Qt drops one leading byte-order
        // mark), and a valid text has a multi-byte sequence exactly when it
        // has a byte above 0x7F.
        const QByteArrayView body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
        FUZZ_CHECK(QString::fromUtf8(bytes).toUtf8() == body);
        FUZZ_CHECK(multi == anyHigh);
    }
    // Plain ASCII is valid UTF-8 without multi-byte sequences.
    if (!anyHigh)
        FUZZ_CHECK(valid && !multi);

    // Windows-1252 maps every byte to one character and back.
    const QString ansi = DecodeWindows1252(bytes);
    FUZZ_CHECK(ansi.size() == bytes.size());
    bool mapped = false;
    FUZZ_CHECK(EncodeWindows1252(ansi, &mapped) == bytes);
    FUZZ_CHECK(mapped);

    const QString mixed = DecodeUtf8OrAnsi(bytes);
    FUZZ_CHECK(mixed == ((valid && multi) ? QString::fromUtf8(bytes) : ansi));

    const QString text = DecodeText(bytes);
    const bool utf16 = bytes.size() >= 2
        && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    if (utf16) {
        FUZZ_CHECK(text.size() == (bytes.size() - 2) / 2);
    } else if (valid) {
        FUZZ_CHECK(text == QString::fromUtf8(bytes));
    } else {
        FUZZ_CHECK(text == ansi);
    }
    return 0;
}
