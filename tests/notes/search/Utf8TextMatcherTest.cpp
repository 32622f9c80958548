// The byte matcher the search runs on note texts gives TextMatches' answer
// for every text: case folding beyond ASCII, whole words next to multi-byte
// characters and at the ends of the text and of its eight-byte steps, the
// position carried from word to word, and the texts it hands back to
// TextMatches.

#include "notes/search/GlobalSearch.h"
#include "notes/search/Utf8TextMatcher.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace ov;

namespace {

SearchOptions options(const QString &text, bool allWords, bool matchCase, bool wholeWords)
{
    return { SplitSearchWords(text), allWords, matchCase, wholeWords };
}

bool byteMatch(const QByteArray &utf8, const SearchOptions &o)
{
    QByteArray scratch;
    return Utf8TextMatcher(o).matches(utf8, scratch);
}

} // namespace

TEST(Utf8TextMatcher, givesTheAnswersOfTextMatches)
{
    const struct
    {
        const char *text;
        const char *search;
        bool matchCase, wholeWords;
        bool expected; // with all words; one word gives the same unless below
        int oneWord = -1;
    } cases[] = {
        { "ärger über alles", "ÄRGER", false, false, true },
        { "ÄRGER", "ärger", false, false, true },
        { "ÄRGER", "ärger", true, false, false },
        { "Ärger", "Ärger", true, true, true },
        // Simple folding: one character for one, so ß is no "ss".
        { "Straße", "STRASSE", false, false, false },
        { "STRAẞE", "straße", false, false, true },
        { "Übersicht", "übersicht", false, true, true },
        { "ÜBERSICHT", "bersicht", false, true, false }, // Ü is a letter
        { "x\u212A", "k", false, false, true }, // the Kelvin sign folds to k
        { "x\u212A", "k", true, false, false },
        { "sa\u017Fe", "SASE", false, false, true }, // long s
        { "ΣΊΣΥΦΟΣ", "σίσυφος", false, false, true },
        { "ΣΊΣΥΦΟΣ", "σίσυφοσ", false, false, true }, // final sigma folds to σ
        // Neighbours of whole words: multi-byte letters and non-letters.
        { "äalpha", "alpha", false, true, false },
        { "alphaß", "alpha", false, true, false },
        { "—alpha—", "alpha", false, true, true },
        { "€alpha€", "alpha", false, true, true },
        { "alpha", "alpha", false, true, true },
        { "alpha_", "alpha", false, true, false },
        { "9alpha", "alpha", false, true, false },
        // The ASCII step must fold letters only: @ [ ` { are neighbours of them.
        { "@[`{", "@[`{", false, false, true },
        { "@[`{", "`{", false, false, true },
        { "{", "[", false, false, false },
        { "@", "`", false, false, false },
        { "AZAZAZAZAZ", "azazazazaz", false, false, true },
        // Order: each word after the previous hit.
        { "beta gamma alpha", "alpha beta", false, false, false, true },
        { "alpha gamma beta", "alpha beta", false, false, true },
        { "Ärger Ärger", "ärger ärger", false, true, true },
        { "Ärger", "ärger ärger", false, true, false, true },
        // Texts handed to TextMatches: characters outside the basic plane,
        // invalid bytes, a character whose folded form is a letter but it
        // is not (U+0345 folds to iota).
        { "\U0001F600alpha", "alpha", false, true, true },
        { "alpha\U0001F600", "ALPHA", false, false, true },
        { "\xff alpha", "alpha", false, true, true },
        { "\xcd\x85" "alpha", "alpha", false, true, true },
        { "\xe2\x82", "alpha", false, false, false },
    };
    for (const auto &c : cases) {
        for (const bool all : { true, false }) {
            const QByteArray utf8(c.text);
            const SearchOptions o = options(QString::fromUtf8(c.search), all, c.matchCase, c.wholeWords);
            const bool expected = all || c.oneWord < 0 ? c.expected : c.oneWord == 1;
            SCOPED_TRACE(std::string(c.text) + " / " + c.search + (all ? " (all words)" : " (one word)"));
            EXPECT_EQ(TextMatches(QString::fromUtf8(utf8), o), expected);
            EXPECT_EQ(byteMatch(utf8, o), expected);
        }
    }
}

TEST(Utf8TextMatcher, findsWordsAtEveryOffsetOfTheEightByteSteps)
{
    // A word at every position around two steps, in ASCII and after a
    // multi-byte character, at the very start and end of the text.
    for (const char *word : { "Zebra", "z", "quartz_9" }) {
        for (int before = 0; before < 20; ++before) {
            for (const bool umlaut : { false, true }) {
                QString text = QString(before, QLatin1Char('x')) + (umlaut ? QStringLiteral("ä ") : QString())
                    + QString::fromLatin1(word).toUpper();
                const QByteArray utf8 = text.toUtf8();
                for (const bool whole : { false, true }) {
                    SCOPED_TRACE(text.toStdString());
                    const SearchOptions o = options(QString::fromLatin1(word), true, false, whole);
                    const bool expected = !whole || before == 0 || umlaut;
                    EXPECT_EQ(TextMatches(text, o), expected);
                    EXPECT_EQ(byteMatch(utf8, o), expected);
                    EXPECT_FALSE(byteMatch(utf8.chopped(1), o));
                }
            }
        }
    }
}

TEST(Utf8TextMatcher, agreesWithTextMatchesOnRandomTexts)
{
    // Texts and words drawn from pieces that fold in every way the matcher
    // treats differently: ASCII, two- and three-byte letters and their
    // capitals, characters that fold to ASCII, letters and non-letters
    // beyond the basic plane, separators.
    const QStringList pieces = {
        QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("ab"), QStringLiteral("_"),
        QStringLiteral(" "), QStringLiteral("."), QStringLiteral("ä"), QStringLiteral("Ä"),
        QStringLiteral("ß"), QStringLiteral("ẞ"), QStringLiteral("\u212A"), QStringLiteral("k"),
        QStringLiteral("σ"), QStringLiteral("Σ"), QStringLiteral("ς"), QStringLiteral("—"),
        QStringLiteral("\U0001F600"), QStringLiteral("\U00010400"), QStringLiteral("1"),
    };
    QRandomGenerator rng(3030);
    const auto draw = [&](int most) {
        QString s;
        const int n = int(rng.bounded(1, most + 1));
        for (int i = 0; i < n; ++i)
            s += pieces[int(rng.bounded(int(pieces.size())))];
        return s;
    };
    int matched = 0;
    for (int round = 0; round < 3000; ++round) {
        const QString text = draw(30);
        QStringList words;
        for (int w = int(rng.bounded(1, 4)); w > 0; --w) {
            QString word = draw(3).trimmed();
            if (!word.isEmpty())
                words << word;
        }
        if (words.isEmpty())
            continue;
        const SearchOptions o { words, rng.bounded(2) == 0, rng.bounded(2) == 0, rng.bounded(2) == 0 };
        const bool expected = TextMatches(text, o);
        matched += expected;
        ASSERT_EQ(byteMatch(text.toUtf8(), o), expected)
            << text.toStdString() << " / " << words.join(QLatin1Char('|')).toStdString() << " all " << o.allWords
            << " case " << o.matchCase << " whole " << o.wholeWords;
    }
    // Both answers turn up often enough for the comparison to mean something.
    EXPECT_GT(matched, 300);
    EXPECT_LT(matched, 2700);
}
