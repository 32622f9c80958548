/*
 * Finds the candidate words of a text and the pieces that are internet addresses, and classifies a
 * word for the checker's skip rules. Every scan walks the text by code point through codePointAt,
 * so a surrogate pair is tested as one character and stepped over as two units, while the ranges
 * it returns count code units. The small predicates decide which characters start, continue or
 * join a word.
 */
#include "utilities/spelling/SpellText.h"

#include <QChar>

namespace ov {

namespace {

// One decoded character and the number of UTF-16 units it took, so a caller can step past it.
struct CodePoint
{
    char32_t value = 0;
    int size = 0; // code units
};

// A high surrogate followed by a low one gives the combined code point and size 2; a lone
// surrogate, or one at the end of the text, comes back as itself with size 1, so every scan still
// advances.
CodePoint codePointAt(QStringView text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return { QChar::surrogateToUcs4(c, text.at(i + 1)), 2 };
    return { c.unicode(), 1 };
}

bool isWordChar(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

bool isApostrophe(char32_t c)
{
    return c == u'\'' || c == 0x2019 || c == 0x02BC;
}

bool isHyphen(char32_t c)
{
    return c == u'-' || c == 0x2010 || c == 0x2011;
}

bool isJoiner(char32_t c)
{
    return isApostrophe(c) || isHyphen(c);
}

bool isBlank(QChar c)
{
    return c.isSpace() || c == QChar::ObjectReplacementCharacter;
}

} // namespace

QList<SpellRange> SpellWordRanges(QStringView text)
{
    QList<SpellRange> words;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        CodePoint cp = codePointAt(text, i);
        // A word starts with a letter or a digit, never with a mark.
        if (!QChar::isLetterOrNumber(cp.value)) {
            i += cp.size;
            continue;
        }
        const qsizetype start = i;
        i += cp.size;
        while (i < n) {
            cp = codePointAt(text, i);
            if (isWordChar(cp.value)) {
                i += cp.size;
                continue;
            }
            // A joiner is taken only when a letter or digit follows it; what precedes it is
            // already part of the word. In "well-known." the hyphen is followed by "k" and kept,
            // then the "." breaks, giving {0, 10}; in "a - b" the word "a" ends at the blank, and
            // the closing quote of "'word'" has no letter after it, so the word stops before it.
            if (isJoiner(cp.value) && i + cp.size < n) {
                const CodePoint next = codePointAt(text, i + cp.size);
                if (QChar::isLetterOrNumber(next.value)) {
                    i += cp.size;
                    continue;
                }
            }
            break;
        }
        words.append({ int(start), int(i - start) });
    }
    return words;
}

QList<SpellRange> SpellWordParts(QStringView word)
{
    QList<SpellRange> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < word.size();) {
        const CodePoint cp = codePointAt(word, i);
        if (isHyphen(cp.value)) {
            // Empty parts from a leading, trailing or doubled hyphen are dropped: "-a--b-" gives
            // {1,1} and {4,1}.
            if (i > start)
                parts.append({ int(start), int(i - start) });
            start = i + cp.size;
        }
        i += cp.size;
    }
    if (word.size() > start)
        parts.append({ int(start), int(word.size() - start) });
    return parts;
}

bool IsInternetAddress(QStringView piece)
{
    while (!piece.isEmpty() && QStringView(u"([{<\"'\u201C\u2018").contains(piece.front()))
        piece = piece.mid(1);
    static const char16_t *const kPrefixes[] = { u"http://", u"https://", u"ftp://", u"file://", u"gopher://",
        u"mailto:", u"news:", u"telnet:", u"wais:", u"www.", u"ftp." };
    for (const char16_t *prefix : kPrefixes) {
        if (piece.startsWith(QStringView(prefix), Qt::CaseInsensitive))
            return true;
    }
    const qsizetype at = piece.indexOf(u'@');
    return at >= 0 && piece.indexOf(u'.', at + 1) > at;
}

QList<SpellRange> InternetAddressRanges(QStringView text)
{
    QList<SpellRange> ranges;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && isBlank(text.at(i)))
            ++i;
        const qsizetype start = i;
        while (i < n && !isBlank(text.at(i)))
            ++i;
        if (i > start && IsInternetAddress(text.mid(start, i - start)))
            ranges.append({ int(start), int(i - start) });
    }
    return ranges;
}

bool SpellWordHasDigit(QStringView word)
{
    for (qsizetype i = 0; i < word.size();) {
        const CodePoint cp = codePointAt(word, i);
        if (QChar::isDigit(cp.value))
            return true;
        i += cp.size;
    }
    return false;
}

bool SpellWordIsNumber(QStringView word)
{
    bool digit = false;
    for (qsizetype i = 0; i < word.size();) {
        const CodePoint cp = codePointAt(word, i);
        if (QChar::isLetter(cp.value))
            return false;
        digit = digit || QChar::isDigit(cp.value);
        i += cp.size;
    }
    return digit;
}

bool SpellWordIsUpperCase(QStringView word)
{
    bool letter = false;
    for (qsizetype i = 0; i < word.size();) {
        const CodePoint cp = codePointAt(word, i);
        if (QChar::isLetter(cp.value)) {
            if (QChar::isLower(cp.value) || QChar::isTitleCase(cp.value))
                return false;
            // Letters without case (CJK, Arabic) make no capitals word.
            if (!QChar::isUpper(cp.value))
                return false;
            letter = true;
        }
        i += cp.size;
    }
    return letter;
}

QString SpellPlainApostrophes(QStringView word)
{
    QString plain = word.toString();
    plain.replace(QChar(0x2019), QLatin1Char('\''));
    plain.replace(QChar(0x02BC), QLatin1Char('\''));
    return plain;
}

} // namespace ov
