/*
 * Tests the spelling helpers and the SpellChecker class against small Hunspell dictionaries
 * written into temporary folders, and against the installed system dictionaries when they exist.
 * The free functions are checked on their own: how text is split into words, which spans count as
 * internet addresses, which word kinds are skipped and how a dictionary is chosen by interface
 * language. Checker tests build a SpellChecker through the fixture's configure() helper before
 * checking words. They then read the CustomSpell.* files in the config folder back, either
 * directly or through a second checker, to confirm what was persisted.
 */
#include "utilities/spelling/SpellChecker.h"

#include "support/FakeClock.h"
#include "support/SpellTestDictionary.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ov;

namespace {

const QString kSystemDictionaries = QStringLiteral("/usr/share/hunspell");

bool systemDictionaryInstalled(const QString &name)
{
    // A Hunspell dictionary counts as installed only when both its .aff and its .dic file are in
    // the system folder.
    return QFileInfo::exists(kSystemDictionaries + QLatin1Char('/') + name + QStringLiteral(".aff"))
        && QFileInfo::exists(kSystemDictionaries + QLatin1Char('/') + name + QStringLiteral(".dic"));
}

// The name is pasted between string literals, so it must itself be a string literal. GTEST_SKIP
// returns from the test body, so this must be used as a statement in a test that returns void.
#define REQUIRE_DICTIONARY(name)                                                                             \
    if (!systemDictionaryInstalled(QStringLiteral(name)))                                                    \
    GTEST_SKIP() << "the Hunspell dictionary " name " is not installed"

// Turns ranges back into substrings so expectations read as words, not offsets. For example,
// "don't stop" with ranges {0,5} and {6,4} gives "don't" and "stop".
QStringList wordsOf(QStringView text, const QList<SpellRange> &ranges)
{
    QStringList words;
    for (const SpellRange &r : ranges)
        words << text.mid(r.start, r.length).toString();
    return words;
}

void writeDictionary(
    const QString &folder, const QString &name, const QByteArray &encoding, const QStringList &words)
{
    test::writeSpellDictionary(folder, name, encoding, words);
}

// Gives each test a fresh config folder, where the checker keeps its CustomSpell.* files, and a
// dictionary folder. Both are removed when the test ends.
class SpellCheckerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QTemporaryDir can fail to create its folder. Stopping here keeps a test from writing to
        // an empty path.
        ASSERT_TRUE(m_config.isValid());
        ASSERT_TRUE(m_dicts.isValid());
    }

    QString config() const { return m_config.path(); }
    QString dicts() const { return m_dicts.path(); }

    // A checker of the test's config folder with the given dictionary
    // folders (the test's own folder when none are given).
    void configure(SpellChecker &checker, const QString &language = QStringLiteral("english.lng"),
        QStringList folders = {}) const
    {
        // Without explicit folders, only the test's dictionary folder is searched. The system
        // dictionaries take part only in tests that pass kSystemDictionaries.
        if (folders.isEmpty())
            folders << dicts();
        checker.configure(language, config(), folders);
    }

    QTemporaryDir m_config;
    QTemporaryDir m_dicts;
};

// --- word splitting ---------------------------------------------------------

struct SplitCase
{
    // UTF-16 literals let cases hold characters beyond Latin-1 without any encoding step.
    const char16_t *text;
    QStringList words;
};

// Found by googletest in the parameter's namespace, so failing cases are named by their text
// instead of a byte dump.
void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << QString::fromUtf16(c.text).toStdString();
}

class SpellWordRangesTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SpellWordRangesTest, findsTheWords)
{
    const QString text = QString::fromUtf16(GetParam().text);
    EXPECT_EQ(wordsOf(text, SpellWordRanges(text)), GetParam().words) << text.toStdString();
}

// The cases expect the following. Apostrophes and hyphens are kept inside a word but dropped at
// its edges or when they stand alone. A dot splits "4.5" into "4" and "5". A no-break space
// separates words. Empty or punctuation-only text yields no words.
INSTANTIATE_TEST_SUITE_P(Cases, SpellWordRangesTest,
    ::testing::Values(SplitCase { u"don't stop", { "don't", "stop" } },
        SplitCase { u"rock\u2019n\u2019roll", { QString::fromUtf16(u"rock\u2019n\u2019roll") } },
        SplitCase { u"'quoted' words''", { "quoted", "words" } },
        SplitCase { u"well-known - fact -x y-", { "well-known", "fact", "x", "y" } },
        SplitCase { u"abc123 4.5 2nd", { "abc123", "4", "5", "2nd" } },
        SplitCase { u"end. (Start) \"mid\"", { "end", "Start", "mid" } },
        // A combining accent belongs to its letter; a lone mark starts no word.
        SplitCase { u"cafe\u0301 \u0301x", { QString::fromUtf16(u"cafe\u0301"), "x" } },
        // A letter outside the basic plane (mathematical bold A) is a letter.
        SplitCase { u"\U0001D400bc def", { QString::fromUtf16(u"\U0001D400bc"), "def" } },
        SplitCase { u"Stra\u00DFe\u00A0M\u00E4dchen",
            { QString::fromUtf16(u"Stra\u00DFe"), QString::fromUtf16(u"M\u00E4dchen") } },
        SplitCase { u"", {} }, SplitCase { u" - ' ", {} }));

// SpellWordParts splits at hyphens. A word without one yields a single range over all of it, as
// {0,5} for "plain".
TEST(SpellText, hyphenatedWordParts)
{
    const QString word = QStringLiteral("Ost-West-Konflikt");
    EXPECT_EQ(wordsOf(word, SpellWordParts(word)), QStringList({ "Ost", "West", "Konflikt" }));
    EXPECT_EQ(SpellWordParts(u"plain"), QList<SpellRange>({ { 0, 5 } }));
}

TEST(SpellText, internetAddresses)
{
    for (const char16_t *address : { u"http://example.org", u"HTTPS://x.y/z", u"(www.exampel.com)",
             u"ftp.gnu.org", u"mailto:someone", u"a.b@c.de", u"\"file://C:/x\"", u"news:comp.lang" })
        EXPECT_TRUE(IsInternetAddress(QStringView(address))) << QString::fromUtf16(address).toStdString();
    for (const char16_t *other : { u"example.org", u"user@host", u"wwwx", u"and/or", u"" })
        EXPECT_FALSE(IsInternetAddress(QStringView(other))) << QString::fromUtf16(other).toStdString();

    // Only the address spans are returned; the ordinary words around them are left out.
    const QString text = QStringLiteral("see www.exampel.com or mail x@y.de now");
    EXPECT_EQ(wordsOf(text, InternetAddressRanges(text)), QStringList({ "www.exampel.com", "x@y.de" }));
}

TEST(SpellText, wordKinds)
{
    // All-capitals needs at least one letter, so "123" is not upper case, but a hyphen between
    // capitals is allowed.
    EXPECT_TRUE(SpellWordIsUpperCase(u"NATO"));
    EXPECT_TRUE(SpellWordIsUpperCase(u"PDF-A"));
    EXPECT_FALSE(SpellWordIsUpperCase(u"NATo"));
    EXPECT_FALSE(SpellWordIsUpperCase(u"123"));
    EXPECT_TRUE(SpellWordIsNumber(u"2024"));
    EXPECT_FALSE(SpellWordIsNumber(u"2nd"));
    EXPECT_TRUE(SpellWordHasDigit(u"mp3"));
    EXPECT_FALSE(SpellWordHasDigit(u"mp"));
    // The typographic apostrophe is turned into the ASCII one.
    EXPECT_EQ(SpellPlainApostrophes(u"don\u2019t"), QStringLiteral("don't"));
}

// --- choosing the dictionary -----------------------------------------------

TEST(SpellDictionaryChoice, byInterfaceLanguage)
{
    // The file name is matched without regard to case, and a trailing digit as in "polish2" still
    // matches. Unknown and empty names fall back to en_US.
    const std::pair<const char *, const char *> cases[]
        = { { "english.lng", "en_US" }, { "german.lng", "de_DE" }, { "GERMAN.LNG", "de_DE" },
              { "french.lng", "fr_FR" }, { "polish2.lng", "pl_PL" }, { "portuguese-br.lng", "pt_BR" },
              { "klingon.lng", "en_US" }, { "", "en_US" } };
    for (const auto &[file, dictionary] : cases)
        EXPECT_EQ(SpellDictionaryForLanguage(QLatin1String(file)), QLatin1String(dictionary)) << file;
}

// The expected order of choice is: an exact name match regardless of case, then another region of
// the same language, then en_US, then any English dictionary. When nothing fits, the result is
// empty.
TEST(SpellDictionaryChoice, fallsBackToTheSameLanguageThenAmericanEnglish)
{
    // Only names are filled in; the choice is expected to work from names alone.
    const auto dicts = [](std::initializer_list<const char *> names) {
        QList<SpellDictionaryFile> list;
        for (const char *n : names)
            list.append({ QLatin1String(n), {}, {} });
        return list;
    };
    EXPECT_EQ(ChooseSpellDictionary(dicts({ "de_DE", "en_US" }), QStringLiteral("de_de")), "de_DE");
    EXPECT_EQ(ChooseSpellDictionary(dicts({ "de_AT", "en_US" }), QStringLiteral("de_DE")), "de_AT");
    EXPECT_EQ(ChooseSpellDictionary(dicts({ "de_DE", "en_US" }), QStringLiteral("fr_FR")), "en_US");
    EXPECT_EQ(ChooseSpellDictionary(dicts({ "de_DE", "en_GB" }), QStringLiteral("fr_FR")), "en_GB");
    EXPECT_EQ(ChooseSpellDictionary(dicts({ "de_DE" }), QStringLiteral("fr_FR")), "");
    EXPECT_EQ(ChooseSpellDictionary({}, QStringLiteral("en_US")), "");
}

// Earlier folders take precedence. XX_xx in the second folder is dropped because xx_XX was already
// found, so duplicates are compared without regard to case. A folder that does not exist is passed
// over.
TEST_F(SpellCheckerTest, findsDictionariesFirstFolderFirst)
{
    QTemporaryDir second;
    writeDictionary(dicts(), QStringLiteral("xx_XX"), "UTF-8", { "one" });
    writeDictionary(second.path(), QStringLiteral("XX_xx"), "UTF-8", { "two" });
    writeDictionary(second.path(), QStringLiteral("yy_YY"), "UTF-8", { "three" });
    // An .aff without its .dic is no dictionary.
    test::writeAll(second.path() + QStringLiteral("/zz_ZZ.aff"), "SET UTF-8\n");

    // The missing folder yields nothing.
    const QList<SpellDictionaryFile> found
        = FindSpellDictionaries({ dicts(), second.path(), "/no/such/folder" });
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].name, "xx_XX");
    EXPECT_EQ(found[0].affPath, dicts() + QStringLiteral("/xx_XX.aff"));
    EXPECT_EQ(found[0].dicPath, dicts() + QStringLiteral("/xx_XX.dic"));
    EXPECT_EQ(found[1].name, "yy_YY");
}

TEST_F(SpellCheckerTest, searchFoldersStartWithTheConfigFolderAndEndWithTheSystemFolder)
{
    // Exactly three folders are expected: the config folder, one ending in /dict, and the system
    // Hunspell folder last.
    const QStringList folders = SpellDictionaryFolders(config());
    ASSERT_EQ(folders.size(), 3);
    EXPECT_EQ(folders.first(), config());
    EXPECT_TRUE(folders[1].endsWith(QStringLiteral("/dict")));
    EXPECT_EQ(folders.last(), kSystemDictionaries);
}

// --- the real dictionaries --------------------------------------------------

TEST_F(SpellCheckerTest, americanEnglishFindsAMisspeltWordWithSuggestions)
{
    // The test is skipped on machines without the system dictionary instead of failing there.
    REQUIRE_DICTIONARY("en_US");
    SpellChecker checker;
    // The config folder comes first, so a dictionary placed there would win over the system one.
    configure(checker, QStringLiteral("english.lng"), { config(), kSystemDictionaries });
    ASSERT_TRUE(checker.isAvailable());
    EXPECT_EQ(checker.dictionaryName(), "en_US");

    EXPECT_FALSE(checker.isCorrect(QStringLiteral("speling")));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("spelling")));
    const QStringList suggestions = checker.suggestions(QStringLiteral("speling"));
    EXPECT_TRUE(suggestions.contains(QStringLiteral("spelling"))) << suggestions.join(',').toStdString();
    // Suggestions are capped at kMaxSpellSuggestions.
    EXPECT_LE(suggestions.size(), kMaxSpellSuggestions);

    const QString text
        = QStringLiteral("This sentense has one speling mistake, isn\u2019t it? Yes, don't worry.");
    // Neither "isn’t" with the typographic apostrophe nor "don't" may be reported.
    EXPECT_EQ(wordsOf(text, checker.misspellings(text)), QStringList({ "sentense", "speling" }));
    // "This " is five characters long, so "sentense" starts at offset 5 with length 8.
    EXPECT_EQ(checker.misspellings(text).first(), SpellRange({ 5, 8 }));
    // Of a hyphenated word only its wrong part is marked.
    const QString hyphenated = QStringLiteral("a well-knwon fact");
    // Each part of a hyphenated word is checked on its own, and only the failing part's range is
    // returned.
    EXPECT_EQ(wordsOf(hyphenated, checker.misspellings(hyphenated)), QStringList({ "knwon" }));
}

TEST_F(SpellCheckerTest, germanInterfaceChecksWithTheGermanDictionary)
{
    REQUIRE_DICTIONARY("de_DE");
    REQUIRE_DICTIONARY("en_US");
    SpellChecker checker;
    configure(checker, QStringLiteral("german.lng"), { config(), kSystemDictionaries });
    ASSERT_TRUE(checker.isAvailable());
    EXPECT_EQ(checker.dictionaryName(), "de_DE");

    const QString text = QStringLiteral("Das Mädchen läuft über die Straße zum Hauss.");
    // Words with umlauts and ß must pass, so words reach the dictionary intact.
    EXPECT_EQ(wordsOf(text, checker.misspellings(text)), QStringList({ "Hauss" }));
    EXPECT_TRUE(checker.suggestions(QStringLiteral("Mädchn")).contains(QStringLiteral("Mädchen")));
    // Only the chosen German dictionary is consulted; an English word is not accepted through a
    // fallback.
    EXPECT_FALSE(checker.isCorrect(QStringLiteral("spelling")));
}

// --- options and the dictionary chosen by the user ---------------------------

TEST_F(SpellCheckerTest, chosenDictionaryOverridesTheLanguageAndIsKeptInTheConfigFile)
{
    // Each test dictionary holds a few words, so any other word is misspelt in it.
    writeDictionary(dicts(), QStringLiteral("en_US"), "UTF-8", { "house" });
    writeDictionary(dicts(), QStringLiteral("de_DE"), "UTF-8", { "Haus" });
    {
        SpellChecker checker;
        configure(checker);
        ASSERT_EQ(checker.dictionaryName(), "en_US");
        // One setOptions call that changes both the dictionary and a flag is expected to emit
        // checkingChanged once.
        QSignalSpy changed(&checker, &SpellChecker::checkingChanged);
        SpellOptions options = checker.options();
        options.dictionary = QStringLiteral("de_DE");
        options.ignoreUpperCase = false;
        EXPECT_TRUE(checker.setOptions(options));
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(checker.dictionaryName(), "de_DE");
        EXPECT_TRUE(checker.isCorrect(QStringLiteral("Haus")));
        EXPECT_FALSE(checker.isCorrect(QStringLiteral("house")));
    }
    // The file is read once the first checker is gone. Entries are expected in key=value form with
    // CRLF line ends.
    const QByteArray cfg = test::readAll(config() + QStringLiteral("/CustomSpell.cfg"));
    EXPECT_TRUE(cfg.contains("Dictionary=de_DE\r\n")) << cfg.toStdString();

    // A new checker on the same config folder reloads both the chosen dictionary and the flags.
    SpellChecker again;
    configure(again);
    EXPECT_EQ(again.dictionaryName(), "de_DE");
    EXPECT_FALSE(again.options().ignoreUpperCase);
    // This flag was not touched, so it keeps the value it had before.
    EXPECT_TRUE(again.options().ignoreWordsWithNumbers);

    // Back to the interface language's dictionary.
    SpellOptions byLanguage = again.options();
    // An empty dictionary name means the interface language's dictionary is used again.
    byLanguage.dictionary.clear();
    again.setOptions(byLanguage);
    EXPECT_EQ(again.dictionaryName(), "en_US");
}

TEST_F(SpellCheckerTest, skipRulesFollowTheOptions)
{
    writeDictionary(dicts(), QStringLiteral("en_US"), "UTF-8", { "see", "or", "now" });
    SpellChecker checker;
    configure(checker);
    // With the options as they start, upper-case words, words with digits, addresses and plain
    // numbers are all skipped. None of the non-dictionary words is reported.
    const QString text = QStringLiteral("see NATO mp3 www.exampel.com or a.b@c.de now 2024");
    EXPECT_TRUE(checker.misspellings(text).isEmpty());

    // A default-constructed SpellOptions is used here, not the checker's current options. Its
    // dictionary is therefore empty, and the language's dictionary stays in use.
    SpellOptions strict;
    strict.ignoreUpperCase = false;
    strict.ignoreWordsWithNumbers = false;
    strict.ignoreInternetAddresses = false;
    // Once addresses are no longer skipped, they are split at dots and @ like any other text.
    checker.setOptions(strict);
    // Plain numbers are never words.
    EXPECT_EQ(wordsOf(text, checker.misspellings(text)),
        QStringList({ "NATO", "mp3", "www", "exampel", "com", "a", "b", "c", "de" }));
}

TEST_F(SpellCheckerTest, abbreviationIsCheckedWithItsDot)
{
    // The dictionary entry includes the dot, so the abbreviation is looked up with the dot that
    // follows it.
    writeDictionary(dicts(), QStringLiteral("en_US"), "UTF-8", { "usw.", "und" });
    SpellChecker checker;
    configure(checker);
    const QString text = QStringLiteral("und usw. und usw");
    // In "und usw. und usw", the first "usw." matches with its dot. The final "usw" has no dot, so
    // only it is reported, at offset 13 with length 3.
    EXPECT_EQ(checker.misspellings(text), QList<SpellRange>({ { 13, 3 } }));
}

// --- dictionaries in other encodings ---------------------------------------

struct EncodingCase
{
    // The encoding name with which the dictionary files are written.
    const char *encoding;
    QString known; // in the dictionary
    QString misspelt; // one letter short of `known`
};

void PrintTo(const EncodingCase &c, std::ostream *os)
{
    *os << c.encoding;
}

// The fixture's folders are combined with a parameter, so each encoding gets a fresh dictionary.
class SpellEncodingTest : public SpellCheckerTest, public ::testing::WithParamInterface<EncodingCase>
{
};

TEST_P(SpellEncodingTest, wordsAndSuggestionsAreConvertedWithTheDictionaryEncoding)
{
    const EncodingCase &c = GetParam();
    // "plain" gives the dictionary a second word next to the known one.
    writeDictionary(dicts(), QStringLiteral("en_US"), c.encoding, { c.known, QStringLiteral("plain") });
    SpellChecker checker;
    configure(checker);
    ASSERT_TRUE(checker.isAvailable());
    EXPECT_TRUE(checker.isCorrect(c.known));
    EXPECT_FALSE(checker.isCorrect(c.misspelt));
    EXPECT_TRUE(checker.suggestions(c.misspelt).contains(c.known))
        << checker.suggestions(c.misspelt).join(',').toStdString();
    // A word the encoding cannot hold is not in the dictionary, and costs
    // no crash.
    EXPECT_FALSE(checker.isCorrect(QStringLiteral("日本")));
    // The suggestion cap must hold even for a word the encoding cannot hold.
    EXPECT_TRUE(checker.suggestions(QStringLiteral("日本x")).size() <= kMaxSpellSuggestions);
}

// Besides UTF-8, these cases include two single-byte encodings, one for Latin and one for Cyrillic
// letters.
INSTANTIATE_TEST_SUITE_P(Encodings, SpellEncodingTest,
    ::testing::Values(EncodingCase { "UTF-8", QStringLiteral("straße"), QStringLiteral("strae") },
        EncodingCase { "ISO8859-1", QStringLiteral("naïve"), QStringLiteral("naïe") },
        EncodingCase { "microsoft-cp1251", QStringLiteral("привет"), QStringLiteral("приет") }));

// --- user dictionary, ignore list, learned replacements ----------------------

TEST_F(SpellCheckerTest, userDictionaryPersistsAcrossCheckers)
{
    writeDictionary(dicts(), QStringLiteral("en_US"), "UTF-8", { "plain" });
    {
        SpellChecker checker;
        configure(checker);
        ASSERT_FALSE(checker.isCorrect(QStringLiteral("ostravelina")));
        QSignalSpy words(&checker, &SpellChecker::wordsChanged);
        // Surrounding blanks are trimmed, so the stored and signalled word is "ostravelina".
        EXPECT_TRUE(checker.addToUserDictionary(QStringLiteral(" ostravelina ")));
        EXPECT_TRUE(checker.addToUserDictionary(QStringLiteral("McWord")));
        // wordsChanged is emitted once per accepted word, with the word as its first argument.
        // Refused words emit nothing.
        ASSERT_EQ(words.count(), 2);
        EXPECT_EQ(words.first().first().toString(), "ostravelina");
        // Refused: blanks inside, line breaks, nothing.
        EXPECT_FALSE(checker.addToUserDictionary(QStringLiteral("two words")));
        EXPECT_FALSE(checker.addToUserDictionary(QStringLiteral("a\nb")));
        EXPECT_FALSE(checker.addToUserDictionary(QString()));
        EXPECT_EQ(words.count(), 2);
    }
    // Words are written in the order they were added, each ending in CRLF.
    EXPECT_EQ(test::readAll(config() + QStringLiteral("/CustomSpell.words")), "ostravelina\r\nMcWord\r\n");

    SpellChecker again;
    configure(again);
    EXPECT_EQ(again.userWords(), QStringList({ "ostravelina", "McWord" }));
    // A lower-case word also accepts its capitalised and capitals forms; a
    // word with capitals only itself and its capitals form.
    for (const char *ok : { "ostravelina", "Ostravelina", "OSTRAVELINA", "McWord", "MCWORD" })
        EXPECT_TRUE(again.isCorrect(QLatin1String(ok))) << ok;
    // Mixed case that is neither the word itself, its capitalised form nor its all-capitals form
    // is rejected.
    for (const char *wrong : { "oStravelina", "mcword", "Mcword" })
        EXPECT_FALSE(again.isCorrect(QLatin1String(wrong))) << wrong;
    const QString text = QStringLiteral("Ostravelina notes");
    EXPECT_EQ(wordsOf(text, again.misspellings(text)), QStringList({ "notes" }));
    // The dictionary suggests user words too.
    EXPECT_TRUE(again.suggestions(QStringLiteral("ostravelna")).contains(QStringLiteral("ostravelina")));

    // Removing a word takes effect at once and rewrites the file without it.
    EXPECT_TRUE(again.removeFromUserDictionary(QStringLiteral("ostravelina")));
    EXPECT_FALSE(again.isCorrect(QStringLiteral("ostravelina")));
    EXPECT_EQ(test::readAll(config() + QStringLiteral("/CustomSpell.words")), "McWord\r\n");
}

TEST_F(SpellCheckerTest, ignoreAllPersistsAndMatchesTheWordExactly)
{
    writeDictionary(dicts(), QStringLiteral("en_US"), "UTF-8", { "plain" });
    {
        SpellChecker checker;
        configure(checker);
        QSignalSpy words(&checker, &SpellChecker::wordsChanged);
        // Ignored words are matched with their exact case only, unlike user-dictionary words.
        EXPECT_TRUE(checker.ignoreAll(QStringLiteral("Qwerty")));
        EXPECT_EQ(words.count(), 1);
        EXPECT_TRUE(checker.isCorrect(QStringLiteral("Qwerty")));
        EXPECT_FALSE(checker.isCorrect(QStringLiteral("qwerty")));
    }
    // The ignore list gets its own file, separate from the user dictionary.
    EXPECT_EQ(test::readAll(config() + QStringLiteral("/CustomSpell.ignore")), "Qwerty\r\n");
    SpellChecker again;
    configure(again);
    EXPECT_TRUE(again.isCorrect(QStringLiteral("Qwerty")));
    EXPECT_EQ(again.ignoredWords(), QStringList({ "Qwerty" }));
    // Ignored words are no suggestions: they are not added to the dictionary.
    EXPECT_FALSE(again.suggestions(QStringLiteral("Qwert")).contains(QStringLiteral("Qwerty")));
    // After removal, the word is checked against the dictionary again and fails.
    again.removeFromIgnoreList(QStringLiteral("Qwerty"));
    EXPECT_FALSE(again.isCorrect(QStringLiteral("Qwerty")));
}

TEST_F(SpellCheckerTest, learnedReplacementComesFirstAndPersists)
{
    writeDictionary(dicts(), QStringLiteral("en_US"), "UTF-8", { "teh", "the", "ten", "tea" });
    {
        SpellChecker checker;
        configure(checker);
        // A second replacement learned for the same misspelling takes the place of the first. Only
        // "thh" to "the" is written.
        checker.learnReplacement(QStringLiteral("thh"), QStringLiteral("tea"));
        checker.learnReplacement(QStringLiteral("thh"), QStringLiteral("the"));
        EXPECT_EQ(checker.suggestions(QStringLiteral("thh")).value(0), "the");
    }
    EXPECT_EQ(test::readAll(config() + QStringLiteral("/CustomSpell.adl")), "thh\tthe\r\n");
    SpellChecker again;
    configure(again);
    const QStringList suggestions = again.suggestions(QStringLiteral("thh"));
    EXPECT_EQ(suggestions.value(0), "the");
    // The learned replacement is not listed twice, even though the dictionary could suggest "the"
    // as well.
    EXPECT_EQ(suggestions.count(QStringLiteral("the")), 1);
}

TEST_F(SpellCheckerTest, wordListsSurviveAFailedWrite)
{
    test::FakeClock clock; // the write retries cost no time
    writeDictionary(dicts(), QStringLiteral("en_US"), "UTF-8", { "plain" });
    // A config folder below a regular file cannot be written to.
    test::writeAll(config() + QStringLiteral("/file"), "x");
    SpellChecker checker;
    // configure() is called directly here because the fixture helper always uses the writable
    // config folder.
    checker.configure(QStringLiteral("english.lng"), config() + QStringLiteral("/file/sub"), { dicts() });
    ASSERT_TRUE(checker.isAvailable());
    // A failed write returns false, but the word is still accepted for the rest of this checker's
    // life.
    EXPECT_FALSE(checker.addToUserDictionary(QStringLiteral("zorblat")));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("zorblat")));
    EXPECT_FALSE(checker.ignoreAll(QStringLiteral("quux")));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("quux")));
}

// --- no dictionary ----------------------------------------------------------

TEST_F(SpellCheckerTest, withoutADictionaryNothingIsCheckedAndNothingCrashes)
{
    SpellChecker checker;
    configure(checker); // the folder holds no dictionary
    // With no dictionary, the checker reports every word as correct and offers no suggestions.
    EXPECT_FALSE(checker.isAvailable());
    EXPECT_EQ(checker.dictionaryName(), "");
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("speling")));
    EXPECT_TRUE(checker.misspellings(u"speling mistakse").isEmpty());
    EXPECT_TRUE(checker.suggestions(QStringLiteral("speling")).isEmpty());
    // The lists still work and are kept.
    EXPECT_TRUE(checker.addToUserDictionary(QStringLiteral("word")));

    // Never configured at all.
    SpellChecker blank;
    EXPECT_FALSE(blank.isAvailable());
    EXPECT_TRUE(blank.misspellings(u"speling").isEmpty());
    // A checker that was never configured has no config folder, so adding a word is refused.
    EXPECT_FALSE(blank.addToUserDictionary(QStringLiteral("word")));
}

TEST_F(SpellCheckerTest, dictionaryInAnUnknownEncodingIsUnavailable)
{
    writeDictionary(dicts(), QStringLiteral("en_US"), "UTF-8", { "plain" });
    // The .aff written by writeDictionary is replaced, so it names an encoding that does not
    // exist.
    test::writeAll(dicts() + QStringLiteral("/en_US.aff"), "SET X-NO-SUCH-ENCODING\n");
    SpellChecker checker;
    configure(checker);
    // The dictionary is still chosen by name, even though it cannot be used.
    EXPECT_EQ(checker.dictionaryName(), "en_US");
    EXPECT_FALSE(checker.isAvailable());
    EXPECT_TRUE(checker.misspellings(u"plain speling").isEmpty());
}

TEST_F(SpellCheckerTest, processWideCheckerIsConfiguredFromTheConfigFolder)
{
    writeDictionary(config(), QStringLiteral("de_DE"), "UTF-8", { "Konfig" });
    // The process-wide checker is expected to search the config folder, where this dictionary
    // lives.
    ConfigureSpelling(QStringLiteral("german.lng"), config());
    EXPECT_EQ(Spelling().dictionaryName(), "de_DE");
    EXPECT_TRUE(Spelling().isCorrect(QStringLiteral("Konfig")));
    // Leave no dictionary of a deleted folder behind for later tests.
    Spelling().configure(QStringLiteral("english.lng"), QString(), {});
}

} // namespace
