#include "notes/search/Utf8TextMatcher.h"

#include <QChar>
#include <QString>
#include <cstring>
#include <optional>

namespace ov {

namespace {

bool IsWordCodePoint(char32_t c)
{
    return c == U'_' || QChar::isLetterOrNumber(c);
}

bool IsAsciiWordByte(unsigned char b)
{
    return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_';
}

void AppendUtf8(char *out, qsizetype &n, char32_t c)
{
    char *p = out + n;
    if (c < 0x80) {
        p[0] = char(c);
        n += 1;
    } else if (c < 0x800) {
        p[0] = char(0xC0 | (c >> 6));
        p[1] = char(0x80 | (c & 0x3F));
        n += 2;
    } else {
        p[0] = char(0xE0 | (c >> 12));
        p[1] = char(0x80 | ((c >> 6) & 0x3F));
        p[2] = char(0x80 | (c & 0x3F));
        n += 3;
    }
}

// A code point of two or three bytes at p (lead byte >= 0x80), or nothing
// when the bytes are no character the byte path judges exactly: invalid or
// overlong sequences and surrogates (the decoder's replacement characters
// would stand there), characters outside the Basic Multilingual Plane (a
// QString holds them as two units that are no letters), the byte-order mark
// and the noncharacters (decoders treat them differently).
std::optional<char32_t> DecodeAt(const unsigned char *p, const unsigned char *end, int &length)
{
    const unsigned char b = p[0];
    char32_t c = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        if (end - p < 2 || (p[1] & 0xC0) != 0x80)
            return std::nullopt;
        c = char32_t((b & 0x1F) << 6 | (p[1] & 0x3F));
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80)
            return std::nullopt;
        c = char32_t((b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
        length = 3;
        if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFEFF || c >= 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    return c;
}

// Copies the text into `out`, case-folded when `fold` is set, or returns
// false when the byte path cannot judge it (see DecodeAt). ASCII goes eight
// bytes a step: letters A-Z get their 0x20 bit.
bool FoldUtf8(QByteArrayView text, bool fold, QByteArray &out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const unsigned char *const end = p + text.size();
    // Folding never makes a character longer in UTF-8 (checked below).
    if (out.size() < text.size())
        out.resize(text.size());
    char *const dst = out.data();
    qsizetype n = 0;
    constexpr quint64 kHigh = 0x8080808080808080ULL;
    while (p < end) {
        if (end - p >= 8) {
            quint64 w;
            std::memcpy(&w, p, 8);
            if ((w & kHigh) == 0) {
                if (fold) {
                    const quint64 atLeastA = w + 0x3F3F3F3F3F3F3F3FULL; // high bit: byte >= 'A'
                    const quint64 aboveZ = w + 0x2525252525252525ULL; // high bit: byte > 'Z'
                    w |= ((atLeastA & ~aboveZ) & kHigh) >> 2;
                }
                std::memcpy(dst + n, &w, 8);
                p += 8;
                n += 8;
                continue;
            }
        }
        const unsigned char b = *p;
        if (b < 0x80) {
            dst[n++] = char(fold && b >= 'A' && b <= 'Z' ? b + 0x20 : b);
            ++p;
            continue;
        }
        int length = 0;
        const std::optional<char32_t> c = DecodeAt(p, end, length);
        if (!c)
            return false;
        char32_t folded = *c;
        if (fold) {
            folded = QChar::toCaseFolded(*c);
            // Whole words look at the neighbours' folded form, which must
            // tell a letter as the original does; a longer form would not
            // fit the buffer.
            const int foldedLength = folded < 0x80 ? 1 : folded < 0x800 ? 2 : 3;
            if (folded > 0xFFFF || (folded >= 0xD800 && folded <= 0xDFFF) || foldedLength > length
                || IsWordCodePoint(folded) != IsWordCodePoint(*c))
                return false;
        }
        AppendUtf8(dst, n, folded);
        p += length;
    }
    out.truncate(n);
    return true;
}

// How often a byte turns up in ordinary text, roughly (higher: more often);
// a word is looked for by its least common byte.
int Commonness(unsigned char b)
{
    static constexpr char kLetters[] = "zqxjkvbpygfwmucldrhsnioate"; // rarest first
    if (b == ' ')
        return 100;
    if (b >= 'a' && b <= 'z')
        return 30 + int(std::strchr(kLetters, b) - kLetters);
    if (b >= 'A' && b <= 'Z')
        return 20;
    if (b >= 0x80)
        return 25;
    if (b >= '0' && b <= '9')
        return 15;
    return 10;
}

// The code point that ends right before `at` / starts at `at` in folded,
// valid UTF-8.
char32_t CodePointBefore(QByteArrayView text, qsizetype at)
{
    qsizetype start = at - 1;
    while (start > 0 && (uchar(text[start]) & 0xC0) == 0x80)
        --start;
    int length = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    return DecodeAt(p + start, p + at, length).value_or(0);
}

char32_t CodePointAt(QByteArrayView text, qsizetype at)
{
    int length = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    return DecodeAt(p + at, p + text.size(), length).value_or(0);
}

bool WordCharBefore(QByteArrayView text, qsizetype at)
{
    if (at <= 0)
        return false;
    const auto b = uchar(text[at - 1]);
    return b < 0x80 ? IsAsciiWordByte(b) : IsWordCodePoint(CodePointBefore(text, at));
}

bool WordCharAt(QByteArrayView text, qsizetype at)
{
    if (at >= text.size())
        return false;
    const auto b = uchar(text[at]);
    return b < 0x80 ? IsAsciiWordByte(b) : IsWordCodePoint(CodePointAt(text, at));
}

} // namespace

Utf8TextMatcher::Utf8TextMatcher(const SearchOptions &options)
    : m_options(options)
{
    for (const QString &word : options.words) {
        QByteArray bytes;
        QString prepared;
        prepared.reserve(word.size());
        for (const QChar c : word) {
            if (c.isSurrogate()) {
                m_bytePath = false;
                break;
            }
            prepared += options.matchCase ? c : c.toCaseFolded();
        }
        bytes = prepared.toUtf8();
        // A word with a character the byte path refuses in texts could only
        // match where the text goes to TextMatches anyway, but its bytes
        // would have to be refused the same way: simply use TextMatches.
        QByteArray check;
        if (!m_bytePath || !FoldUtf8(bytes, false, check)) {
            m_bytePath = false;
            break;
        }
        Word w { bytes, 0 };
        for (qsizetype i = 1; i < bytes.size(); ++i) {
            if (Commonness(uchar(bytes[i])) < Commonness(uchar(bytes[w.rare])))
                w.rare = i;
        }
        m_words.push_back(w);
    }
}

bool Utf8TextMatcher::findFrom(QByteArrayView text, const Word &word, qsizetype &from) const
{
    const qsizetype size = word.bytes.size();
    if (size == 0)
        return false;
    const char *const data = text.data();
    const char rare = word.bytes[word.rare];
    // Where the word may start: [from, last].
    const qsizetype last = text.size() - size;
    qsizetype at = from;
    while (at <= last) {
        const void *hit = std::memchr(data + at + word.rare, rare, size_t(last - at + 1));
        if (!hit)
            return false;
        const qsizetype start = static_cast<const char *>(hit) - data - word.rare;
        if (std::memcmp(data + start, word.bytes.constData(), size_t(size)) == 0
            && (!m_options.wholeWords || (!WordCharBefore(text, start) && !WordCharAt(text, start + size)))) {
            from = start + size;
            return true;
        }
        at = start + 1;
    }
    return false;
}

bool Utf8TextMatcher::matches(QByteArrayView text, QByteArray &scratch) const
{
    if (m_options.words.isEmpty())
        return false;
    if (!m_bytePath || !FoldUtf8(text, !m_options.matchCase, scratch))
        return TextMatches(QString::fromUtf8(text), m_options);
    const QByteArrayView folded(scratch);
    qsizetype position = 0;
    for (const Word &word : m_words) {
        const bool found = findFrom(folded, word, position);
        if (m_options.allWords && !found)
            return false;
        if (!m_options.allWords && found)
            return true;
    }
    return m_options.allWords;
}

} // namespace ov
