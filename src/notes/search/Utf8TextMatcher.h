#pragma once

// TextMatches over the UTF-8 bytes of a note's text, without turning every
// note into a QString: the words are prepared once (case-folded unless case
// matters), each text is folded into a reused buffer with a fast path for
// ASCII, and the words are found with memchr on their rarest byte. The
// answer is always TextMatches' own: a text the byte path cannot judge
// exactly (invalid UTF-8, characters outside the Basic Multilingual Plane,
// a character whose folding changes whether it is a letter) is decoded and
// handed to TextMatches.

#include "notes/search/GlobalSearch.h"

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace ov {

class Utf8TextMatcher
{
public:
    explicit Utf8TextMatcher(const SearchOptions &options);

    const SearchOptions &options() const { return m_options; }
    // TextMatches(QString::fromUtf8(text), options()); `scratch` holds the
    // folded text and is reused between calls.
    bool matches(QByteArrayView text, QByteArray &scratch) const;

private:
    struct Word
    {
        QByteArray bytes; // UTF-8, folded unless case matters
        qsizetype rare = 0; // the byte memchr looks for
    };

    bool findFrom(QByteArrayView text, const Word &word, qsizetype &from) const;

    SearchOptions m_options;
    std::vector<Word> m_words;
    bool m_bytePath = true; // every word could be prepared
};

} // namespace ov
