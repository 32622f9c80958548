#pragma once

#include "utilities/spelling/SpellText.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

namespace ov {

// The spell checker's own files in the config folder (see docs/spelling.md).
inline constexpr char kSpellConfigFile[] = "CustomSpell.cfg"; // options, chosen dictionary
inline constexpr char kSpellLearnedFile[] = "CustomSpell.adl"; // learned replacements
inline constexpr char kSpellUserWordsFile[] = "CustomSpell.words"; // user dictionary
inline constexpr char kSpellIgnoredWordsFile[] = "CustomSpell.ignore"; // "ignore all" words

// Suggestions offered for one word, at most.
inline constexpr int kMaxSpellSuggestions = 16;

// The checking options kept in "CustomSpell.cfg".
struct SpellOptions
{
    // The dictionary's name ("de_DE"); empty: chosen by the interface
    // language.
    QString dictionary;
    bool ignoreUpperCase = true; // "PDF", "NATO"
    bool ignoreWordsWithNumbers = true; // "mp3", "2nd"
    bool ignoreInternetAddresses = true; // "www.example.org", "a@b.de"
    bool operator==(const SpellOptions &) const = default;
};

// A Hunspell dictionary: "<name>.aff" with "<name>.dic" beside it.
struct SpellDictionaryFile
{
    QString name;
    QString affPath;
    QString dicPath;
    bool operator==(const SpellDictionaryFile &) const = default;
};

// The folders searched for dictionaries, in this order: the config folder,
// the program's "dict" folder, and the folder where the system's Hunspell
// dictionaries are installed.
QStringList SpellDictionaryFolders(const QString &configFolder);

// The dictionaries of the folders, sorted by name. A name found in more than
// one folder (letter case ignored) is taken from the first.
QList<SpellDictionaryFile> FindSpellDictionaries(const QStringList &folders);

// The dictionary that suits an interface language file: "german.lng" gives
// "de_DE", "french.lng" "fr_FR" ...; any language without its own gives
// "en_US".
QString SpellDictionaryForLanguage(const QString &languageFile);

// Picks the dictionary to use among `available`: `wanted` itself (letter
// case ignored), else another of the same language ("de_AT" for "de_DE"),
// else "en_US", else another English one. Empty when none of these exists.
QString ChooseSpellDictionary(const QList<SpellDictionaryFile> &available, const QString &wanted);

// Checks words against a Hunspell dictionary, a user dictionary and an
// "ignore all" list. No widgets: editors, the checking dialog and the
// right-click menu use it. A checker without a usable dictionary reports
// every word as correct and isAvailable() false.
class SpellChecker : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpellChecker)

public:
    explicit SpellChecker(QObject *parent = nullptr);
    ~SpellChecker() override;

    // Reads the options and word lists of the config folder and chooses the
    // dictionary among those of `dictionaryFolders`: the one of the options,
    // else the one of the interface language. The dictionary is loaded at
    // its first use. Emits checkingChanged().
    void configure(
        const QString &languageFile, const QString &configFolder, const QStringList &dictionaryFolders);

    // Whether a dictionary was found and loads; loads it when not yet done.
    // Whether a dictionary can be had, without loading it: true once one is
    // loaded, or while the chosen one's files are there and no load failed.
    // For enabling commands, which must not cost a dictionary load.
    bool hasDictionary() const;
    bool isAvailable() const;
    // The chosen dictionary's name, empty when none was found.
    QString dictionaryName() const;
    // The dictionaries that the options may choose from.
    QList<SpellDictionaryFile> dictionaries() const { return m_dictionaries; }

    SpellOptions options() const { return m_options; }
    // Stores the options in "CustomSpell.cfg" and applies them (another
    // dictionary is chosen when asked). Emits checkingChanged(). False when
    // the file could not be written; the options apply all the same.
    bool setOptions(const SpellOptions &options);

    // One word: known to the dictionary, in the user dictionary or on the
    // ignore list. Always true without a dictionary.
    bool isCorrect(const QString &word) const;
    // The misspelt words of a text under the options' skip rules. Of a
    // hyphenated word only the wrong parts are reported; a word directly
    // followed by "." is also tried as an abbreviation with its dot.
    QList<SpellRange> misspellings(QStringView text) const;
    // Up to kMaxSpellSuggestions replacements, best first: a replacement
    // learned from earlier corrections of the same word, then the
    // dictionary's. Empty without a dictionary.
    QStringList suggestions(const QString &word) const;

    // The user dictionary and the "ignore all" list, kept in the config
    // folder. A word is trimmed; an empty one or one holding a blank or a
    // line break is refused (false). Adding a word already there is true and
    // writes nothing. False also when the file could not be written; the
    // word applies for this run all the same. Emits wordsChanged(word).
    bool addToUserDictionary(const QString &word);
    bool removeFromUserDictionary(const QString &word);
    bool ignoreAll(const QString &word);
    bool removeFromIgnoreList(const QString &word);
    QStringList userWords() const { return m_userWords; }
    QStringList ignoredWords() const { return m_ignoredWords; }

    // Remembers that `word` was corrected to `replacement`; the replacement
    // becomes the first suggestion for that word.
    void learnReplacement(const QString &word, const QString &replacement);

signals:
    // The verdict on `word` may have changed (added, ignored, removed).
    void wordsChanged(const QString &word);
    // Everything may be judged differently: another dictionary or options.
    void checkingChanged();

private:
    class Dictionary;

    bool load() const;
    bool dictionaryAccepts(const QString &word) const;
    bool userAccepts(const QString &word) const;
    bool wordIsCorrect(const QString &word) const; // cached
    bool skipped(QStringView word) const;
    QString filePath(const char *name) const;
    bool saveWords(const char *fileName, const QStringList &words) const;
    bool saveLearned() const;
    void rebuildUserIndex();

    QString m_configFolder;
    QString m_languageFile;
    QList<SpellDictionaryFile> m_dictionaries;
    SpellDictionaryFile m_chosen;
    SpellOptions m_options;

    QStringList m_userWords; // in the order added
    QSet<QString> m_userExact;
    QSet<QString> m_userLower; // user words written in lower case
    QSet<QString> m_userUpper; // every user word in capitals
    QStringList m_ignoredWords;
    QSet<QString> m_ignored;
    QList<std::pair<QString, QString>> m_learned; // oldest first

    mutable std::unique_ptr<Dictionary> m_dictionary;
    mutable bool m_loadTried = false;
    mutable QHash<QString, bool> m_verdicts;
};

// The process-wide checker that every editor of the program shares.
SpellChecker &Spelling();

// Sets up the process-wide checker for the interface language at start and
// after every language change: the config folder's "CustomSpell" files and
// the dictionaries of SpellDictionaryFolders(configFolder).
void ConfigureSpelling(const QString &languageFile, const QString &configFolder);
void ConfigureSpelling(SpellChecker &checker, const QString &languageFile, const QString &configFolder,
    const QStringList &dictionaryFolders);

} // namespace ov
