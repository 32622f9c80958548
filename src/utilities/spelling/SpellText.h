#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace ov {

// A run of characters in a text: its first code unit and its length.
struct SpellRange
{
    int start = 0;
    int length = 0;
    int end() const { return start + length; }
    bool operator==(const SpellRange &) const = default;
};

// The candidate words of a text, in order. A word begins with a letter or a
// digit and goes on over letters, combining marks and digits; an apostrophe
// (', U+2019, U+02BC) or a hyphen (-, U+2010, U+2011) belongs to it only
// between two such characters, so "don't" and "well-known" are one word each
// while a quote around a word ('word') or a dash ("a - b") is not part of
// it. Characters outside the basic plane count by their code point.
QList<SpellRange> SpellWordRanges(QStringView text);

// The parts of a word between its hyphens, relative to the word.
QList<SpellRange> SpellWordParts(QStringView word);

// Whether a blank-delimited piece of text is an internet address: it begins
// (ignoring letter case and any opening bracket or quote) with "http://",
// "https://", "ftp://", "file://", "gopher://", "mailto:", "news:",
// "telnet:", "wais:", "www." or "ftp.", or it holds an "@" followed later by
// a ".".
bool IsInternetAddress(QStringView piece);

// The blank-delimited pieces of a text that are internet addresses.
QList<SpellRange> InternetAddressRanges(QStringView text);

// What a word is made of, for the checker's skip rules.
bool SpellWordHasDigit(QStringView word);
bool SpellWordIsNumber(QStringView word);
// At least one letter and no lower-case letter ("ABC", "PDF-A").
bool SpellWordIsUpperCase(QStringView word);
// The word with its typographic apostrophes (U+2019, U+02BC) written as "'".
QString SpellPlainApostrophes(QStringView word);

} // namespace ov
