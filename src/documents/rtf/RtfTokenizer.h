#pragma once

// Splits RTF bytes into groups, control words, control symbols and text.
// Never reads past the input and never allocates more than the input holds:
// names are cut at 32 letters and numbers are held to the range of an int
// however many digits they have.

#include <QByteArray>
#include <QByteArrayView>

namespace ov {

struct RtfToken
{
    enum Kind {
        End, // no more input
        GroupStart,
        GroupEnd,
        ControlWord, // \name or \nameN
        ControlSymbol, // \ and one character that is no letter (\~ \* \{ ...)
        HexByte, // \'hh
        Text, // bytes of plain text (no braces, backslashes or line ends)
    };
    Kind kind = End;
    QByteArrayView word; // the name of a control word (at most 32 letters)
    bool hasParam = false;
    int param = 0; // held to the range of an int
    char symbol = 0; // the character of a control symbol
    unsigned char byte = 0; // the value of a hex byte
    QByteArrayView text; // the bytes of a text token
};

class RtfTokenizer
{
public:
    explicit RtfTokenizer(QByteArrayView bytes)
        : m_bytes(bytes)
    { }

    RtfToken next();

    // The bytes after a \binN word: at most n, fewer when the input ends
    // first (damage). The position moves past them.
    QByteArrayView readBinary(qint64 n);

    qsizetype position() const { return m_pos; }
    // True when a \' was followed by fewer than two hex digits or the input
    // ended inside a control word: the file is damaged, not merely unusual.
    bool sawMalformedEscape() const { return m_malformed; }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    bool m_malformed = false;
};

} // namespace ov
