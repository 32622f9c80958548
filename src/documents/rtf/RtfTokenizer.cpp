/*
 * Turns a byte view into tokens one at a time as next() is called, never copying: words and text
 * are views into the input, so the bytes must outlive every token taken from them. next() skips
 * line ends, then reads a brace, a run of plain text, a control word with its optional number, a
 * control symbol or a \'hh byte. readBinary() lets the caller take the raw bytes after \binN
 * without tokenizing them, and both calls move one shared position forward. Damage found along the
 * way is only recorded in a flag the caller reads afterwards.
 */
#include "documents/rtf/RtfTokenizer.h"

#include "core/HexDigit.h"

#include <climits>

namespace ov {

namespace {

// Longer names are still read to their last letter; only the view handed out is cut to this
// length.
constexpr qsizetype kMaxWordLength = 32;

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// Each call leaves the position just past the token it returns, so calling again gives the next
// one; at the end of input a token of kind End is returned every time.
RtfToken RtfTokenizer::next()
{
    RtfToken t;
    const qsizetype n = m_bytes.size();
    // Line ends between tokens mean nothing in RTF.
    while (m_pos < n && (m_bytes[m_pos] == '\r' || m_bytes[m_pos] == '\n'))
        ++m_pos;
    // Nothing but line ends was left, so t still has kind End.
    if (m_pos >= n)
        return t;

    const char c = m_bytes[m_pos];
    if (c == '{') {
        ++m_pos;
        t.kind = RtfToken::GroupStart;
        return t;
    }
    if (c == '}') {
        ++m_pos;
        t.kind = RtfToken::GroupEnd;
        return t;
    }
    // Plain text runs up to the next special byte, so a text token is never empty: the byte at the
    // start is none of the stop bytes.
    if (c != '\\') {
        const qsizetype start = m_pos;
        while (m_pos < n) {
            const char b = m_bytes[m_pos];
            if (b == '\\' || b == '{' || b == '}' || b == '\r' || b == '\n')
                break;
            ++m_pos;
        }
        t.kind = RtfToken::Text;
        t.text = m_bytes.sliced(start, m_pos - start);
        return t;
    }

    ++m_pos; // the backslash
    // A backslash as the last byte: the token stays End and the input counts as damaged.
    if (m_pos >= n) {
        m_malformed = true;
        return t;
    }
    const char s = m_bytes[m_pos];
    if (IsLetter(s)) {
        const qsizetype start = m_pos;
        while (m_pos < n && IsLetter(m_bytes[m_pos]))
            ++m_pos;
        t.kind = RtfToken::ControlWord;
        t.word = m_bytes.sliced(start, qMin(m_pos - start, kMaxWordLength));
        // A '-' with no digits after it is consumed but gives no parameter, so hasParam stays
        // false.
        if (m_pos < n && (m_bytes[m_pos] == '-' || IsDigit(m_bytes[m_pos]))) {
            bool negative = false;
            if (m_bytes[m_pos] == '-') {
                negative = true;
                ++m_pos;
            }
            qint64 value = 0;
            bool any = false;
            while (m_pos < n && IsDigit(m_bytes[m_pos])) {
                any = true;
                // Digits past this bound are still consumed but no longer added, so the value
                // cannot overflow a qint64 however long the number is; for example \fs99999999999
                // ends up clamped to INT_MAX, and \li-2147483648 gives exactly INT_MIN.
                if (value <= qint64(INT_MAX) + 1)
                    value = value * 10 + (m_bytes[m_pos] - '0');
                ++m_pos;
            }
            if (any) {
                t.hasParam = true;
                if (negative)
                    value = -value;
                t.param = int(qBound(qint64(INT_MIN), value, qint64(INT_MAX)));
            }
        }
        // One blank after a control word is its delimiter, not text.
        if (m_pos < n && m_bytes[m_pos] == ' ')
            ++m_pos;
        return t;
    }
    ++m_pos;
    // \' must be followed by two hex digits; the position is already past the quote here.
    if (s == '\'') {
        const int hi = m_pos < n ? HexDigitValue(m_bytes[m_pos]) : -1;
        const int lo = m_pos + 1 < n ? HexDigitValue(m_bytes[m_pos + 1]) : -1;
        if (hi < 0 || lo < 0) {
            // Not a hex escape after all: an unknown symbol, which readers
            // ignore; the bytes that follow are read as they are.
            m_malformed = true;
            t.kind = RtfToken::ControlSymbol;
            t.symbol = s;
            return t;
        }
        m_pos += 2;
        t.kind = RtfToken::HexByte;
        // For example \'e9 gives 14 * 16 + 9 = 233.
        t.byte = static_cast<unsigned char>(hi * 16 + lo);
        return t;
    }
    t.kind = RtfToken::ControlSymbol;
    t.symbol = s;
    return t;
}

// Returns a view into the input, not a copy; n at or below zero takes nothing. Asking for 10 bytes
// with 4 left gives those 4 and sets the damage flag.
QByteArrayView RtfTokenizer::readBinary(qint64 n)
{
    const qsizetype available = m_bytes.size() - m_pos;
    const qsizetype take = n <= 0 ? 0 : qsizetype(qMin<qint64>(n, available));
    if (n > available)
        m_malformed = true;
    const QByteArrayView out = m_bytes.sliced(m_pos, take);
    m_pos += take;
    return out;
}

} // namespace ov
