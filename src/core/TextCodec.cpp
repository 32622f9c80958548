/*
 * Converts between bytes and text for three encodings. DecodeText and DecodeUtf8OrAnsi both run
 * the strict IsValidUtf8 check to choose between UTF-8 and DecodeWindows1252. DecodeText first
 * lets a UTF-16 byte-order mark send the remaining bytes to decodeUtf16. EncodeWindows1252
 * reverses DecodeWindows1252 through the same 32-entry table, and no function keeps state.
 */
#include "core/TextCodec.h"

#include <QStringDecoder>

namespace ov {

namespace {

// 0x80..0x9F of Windows-1252; undefined positions keep their C1 value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    const qsizetype units = bytes.size() / 2; // an odd last byte cannot form a unit
    QString out(units, Qt::Uninitialized);
    auto *dst = reinterpret_cast<char16_t *>(out.data());
    const auto *src = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned a = src[2 * i];
        const unsigned b = src[2 * i + 1];
        // Each pair becomes one UTF-16 unit as it stands, so surrogate pairs pass through
        // unchecked; bytes 41 00 give 'A' little-endian and U+4100 big-endian.
        dst[i] = static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    return out;
}

} // namespace

bool IsValidUtf8(QByteArrayView bytes, bool *hasMultiByte)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    bool multi = false;
    qsizetype i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        unsigned lo = 0x80, hi = 0xBF; // allowed range of the second byte
        // C0 and C1 could only start overlong two-byte forms, so two-byte leads begin at C2.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0; // overlong
            else if (c == 0xED)
                hi = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90; // overlong
            else if (c == 0xF4)
                hi = 0x8F; // above U+10FFFF
        } else {
            if (hasMultiByte)
                *hasMultiByte = multi;
            return false;
        }
        // The length test also guards the reads that follow: E2 82 alone gives 0 + 3 > 2 and fails
        // before p[i + 2] is read.
        if (i + len > n || p[i + 1] < lo || p[i + 1] > hi) {
            if (hasMultiByte)
                *hasMultiByte = multi;
            return false;
        }
        // The second byte was already checked against its narrowed range; later bytes only need
        // the 10xxxxxx form.
        for (int k = 2; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) {
                if (hasMultiByte)
                    *hasMultiByte = multi;
                return false;
            }
        }
        multi = true;
        i += len;
    }
    if (hasMultiByte)
        *hasMultiByte = multi;
    return true;
}

QString DecodeWindows1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    auto *dst = reinterpret_cast<char16_t *>(out.data());
    const auto *src = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned c = src[i];
        // Only 80..9F differ from Latin-1, so every other byte is its own code point and the
        // output has one character per byte.
        dst[i] = (c >= 0x80 && c < 0xA0) ? kCp1252High[c - 0x80] : static_cast<char16_t>(c);
    }
    return out;
}

QByteArray EncodeWindows1252(const QString &text, bool *ok)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    bool allMapped = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        char b = '?';
        // Each UTF-16 unit is handled alone, so a character outside the Basic Multilingual Plane
        // becomes two '?' bytes.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            b = static_cast<char>(u);
        } else {
            bool found = false;
            // A linear search of the table; a C1 control at one of its undefined positions finds
            // itself there and returns to its own byte.
            for (int k = 0; k < 32; ++k) {
                if (kCp1252High[k] == u) {
                    b = static_cast<char>(0x80 + k);
                    found = true;
                    break;
                }
            }
            allMapped = allMapped && found;
        }
        out[i] = b;
    }
    if (ok)
        *ok = allMapped;
    return out;
}

QString DecodeText(QByteArrayView bytes)
{
    if (bytes.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(bytes[0]);
        const auto b1 = static_cast<unsigned char>(bytes[1]);
        if (b0 == 0xFE && b1 == 0xFF)
            return decodeUtf16(bytes.sliced(2), true);
        if (b0 == 0xFF && b1 == 0xFE)
            return decodeUtf16(bytes.sliced(2), false);
    }
    // The check runs over the whole buffer, mark included, because EF BB BF is itself valid UTF-8.
    if (IsValidUtf8(bytes)) {
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);
        // QString::fromUtf8 would drop a second mark as well; one is removed.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(bytes);
    }
    return DecodeWindows1252(bytes);
}

QString DecodeUtf8OrAnsi(QByteArrayView bytes)
{
    bool multi = false;
    if (IsValidUtf8(bytes, &multi) && multi)
        return QString::fromUtf8(bytes);
    return DecodeWindows1252(bytes);
}

} // namespace ov
