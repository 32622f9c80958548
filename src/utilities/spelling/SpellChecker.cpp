/*
 * Loads Hunspell dictionaries and answers spelling questions for the editors and the checking
 * dialog. configure reads the options, the user and ignored word lists and the learned
 * replacements from the config folder, then picks a dictionary; load() opens that dictionary on
 * its first use and adds the user words to it. Checks go through a verdict cache over the ignore
 * list, the user-word index and the dictionary. Adding or removing a word and setting the options
 * clear that cache, rewrite their file and emit a signal. Dictionary converts between QString and
 * the dictionary's byte encoding with iconv.
 */
#include "utilities/spelling/SpellChecker.h"

#include "core/FileOps.h"
#include "core/TAnsiIniFile.h"
#include "core/ProgramData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <cerrno>
#include <hunspell.hxx>
#include <iconv.h>

namespace ov {

namespace {

const QString kOptionsSection = QStringLiteral("Options");

// Where Debian installs the Hunspell dictionaries of its "hunspell-*"
// packages.
const QString kSystemDictionaryFolder = QStringLiteral("/usr/share/hunspell");

// Longer "words" are no words; Hunspell refuses them anyway and its
// suggestion search would only waste time on them.
constexpr int kMaxWordLength = 100;

// Learned replacements kept, the newest last.
constexpr int kMaxLearned = 1000;

// The verdict cache is a convenience; a text of very many different words
// simply starts it again.
constexpr int kMaxCachedVerdicts = 200000;

// A word that the line-per-word files and the lists can hold.
bool usableWord(const QString &word)
{
    // This also keeps the files readable: a word with a space or a control character would not
    // survive being read back line by line.
    if (word.isEmpty() || word.size() > kMaxWordLength)
        return false;
    for (const QChar c : word) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// The name iconv knows for a Hunspell "SET" encoding.
QByteArray iconvName(const std::string &hunspellName)
{
    // Hunspell names may carry spaces or lower case; the two renames below cover names that iconv
    // spells differently, and any other name passes through unchanged.
    const QByteArray name = QByteArray::fromStdString(hunspellName).trimmed().toUpper();
    if (name == "MICROSOFT-CP1251")
        return "CP1251";
    if (name == "TIS620-2533")
        return "TIS-620";
    return name;
}

} // namespace

// A loaded Hunspell dictionary and the conversion between our text and its
// encoding (Hunspell works on bytes in the encoding named by the "SET" line
// of the .aff file).
class SpellChecker::Dictionary
{
public:
    Dictionary(const SpellDictionaryFile &file)
        : m_hunspell(QFile::encodeName(file.affPath).constData(), QFile::encodeName(file.dicPath).constData())
    {
        const QByteArray encoding = iconvName(m_hunspell.get_dict_encoding());
        // Both spellings of UTF-8 skip iconv entirely; m_utf8 then also makes usable() true.
        m_utf8 = encoding == "UTF-8" || encoding == "UTF8";
        if (m_utf8)
            return;
        // iconv_open returns (iconv_t)-1 for an encoding it does not know; the handle then stays
        // invalid() and usable() reports false.
        m_toDictionary = iconv_open(encoding.constData(), "UTF-8");
        m_fromDictionary = iconv_open("UTF-8", encoding.constData());
    }
    ~Dictionary()
    {
        // Only handles that were opened are closed; a UTF-8 dictionary opens none.
        if (m_toDictionary != invalid())
            iconv_close(m_toDictionary);
        if (m_fromDictionary != invalid())
            iconv_close(m_fromDictionary);
    }
    Dictionary(const Dictionary &) = delete;
    Dictionary &operator=(const Dictionary &) = delete;

    // An encoding that this system cannot convert makes the dictionary
    // unusable.
    bool usable() const { return m_utf8 || (m_toDictionary != invalid() && m_fromDictionary != invalid()); }

    bool spell(const QString &word)
    {
        std::string bytes;
        return encode(word, bytes) && m_hunspell.spell(bytes);
    }

    QStringList suggest(const QString &word)
    {
        std::string bytes;
        if (!encode(word, bytes))
            return {};
        QStringList result;
        for (const std::string &s : m_hunspell.suggest(bytes)) {
            const QString text = decode(s);
            // A suggestion that does not convert back to UTF-8 is dropped, not shown as an empty
            // entry.
            if (!text.isEmpty())
                result << text;
        }
        return result;
    }

    void add(const QString &word)
    {
        std::string bytes;
        // Adds to Hunspell's in-memory word list only; the dictionary files on disk stay
        // untouched.
        if (encode(word, bytes))
            m_hunspell.add(bytes);
    }

    void remove(const QString &word)
    {
        std::string bytes;
        if (encode(word, bytes))
            m_hunspell.remove(bytes);
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }

    // False when the word holds a character the dictionary's encoding lacks:
    // such a word cannot be in the dictionary.
    bool encode(const QString &word, std::string &out)
    {
        const QByteArray utf8 = word.toUtf8();
        if (m_utf8) {
            out = utf8.toStdString();
            return true;
        }
        return convert(m_toDictionary, utf8, out);
    }

    QString decode(const std::string &bytes)
    {
        if (m_utf8)
            return QString::fromStdString(bytes);
        std::string utf8;
        if (!convert(m_fromDictionary, QByteArray::fromStdString(bytes), utf8))
            return {};
        return QString::fromStdString(utf8);
    }

    static bool convert(iconv_t cd, const QByteArray &in, std::string &out)
    {
        out.clear();
        // Needed because the same handle serves every word, so state left by the previous
        // conversion would otherwise carry into this one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr); // reset the shift state
        QByteArray input = in;
        char *src = input.data();
        size_t srcLeft = size_t(input.size());
        char buffer[1024];
        while (srcLeft > 0) {
            char *dst = buffer;
            size_t dstLeft = sizeof buffer;
            // Converts as much as fits in the buffer. E2BIG only means the buffer is full, so its
            // bytes are appended and the loop goes on, e.g. 2500 output bytes take rounds of 1024,
            // 1024 and 452.
            const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, size_t(dst - buffer));
            // Any other error, such as a character missing from the target encoding or a cut-off
            // sequence, fails the whole conversion.
            if (r == size_t(-1) && errno != E2BIG)
                return false;
        }
        char *dst = buffer;
        size_t dstLeft = sizeof buffer;
        // A final call with null input writes any closing shift sequence the target encoding
        // needs.
        iconv(cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, size_t(dst - buffer));
        return true;
    }

    Hunspell m_hunspell;
    // The defaults describe a UTF-8 dictionary with no handles, so the destructor is correct when
    // the constructor returns early.
    bool m_utf8 = true;
    iconv_t m_toDictionary = invalid();
    iconv_t m_fromDictionary = invalid();
};

QStringList SpellDictionaryFolders(const QString &configFolder)
{
    QStringList folders;
    if (!configFolder.isEmpty())
        folders << configFolder;
    // The search order is the config folder, the program's dictionary folder, then the system
    // folder; FindSpellDictionaries keeps the first dictionary of each name, so an earlier folder
    // wins.
    folders << ProgramDataFolder(QStringLiteral("dict")) + QStringLiteral("/dict");
    folders << kSystemDictionaryFolder;
    return folders;
}

QList<SpellDictionaryFile> FindSpellDictionaries(const QStringList &folders)
{
    // Keyed by lower-cased name, so "en_US" and "EN_us" count as one, and values() comes back
    // sorted by that key.
    QMap<QString, SpellDictionaryFile> byName; // lower-cased name
    for (const QString &folder : folders) {
        const QDir dir(folder);
        const QStringList affs = dir.entryList({ QStringLiteral("*.aff") }, QDir::Files | QDir::Readable);
        for (const QString &aff : affs) {
            // chopped(4) drops ".aff", e.g. "en_US.aff" gives "en_US", which then needs
            // "en_US.dic" in the same folder.
            const QString name = aff.chopped(4);
            const QString dic = dir.filePath(name + QStringLiteral(".dic"));
            // A name already found in an earlier folder, or an .aff without its .dic, is skipped.
            if (name.isEmpty() || byName.contains(name.toLower()) || !QFileInfo(dic).isFile())
                continue;
            byName.insert(name.toLower(), { name, dir.filePath(aff), dic });
        }
    }
    return byName.values();
}

QString SpellDictionaryForLanguage(const QString &languageFile)
{
    const QString file = languageFile.toLower();
    static const QHash<QString, QString> kByFile {
        { QStringLiteral("german.lng"), QStringLiteral("de_DE") },
        { QStringLiteral("swedish.lng"), QStringLiteral("sv_SE") },
        { QStringLiteral("portuguese-br.lng"), QStringLiteral("pt_BR") },
        { QStringLiteral("spanish.lng"), QStringLiteral("es_ES") },
        { QStringLiteral("russian.lng"), QStringLiteral("ru_RU") },
        { QStringLiteral("czech.lng"), QStringLiteral("cs_CZ") },
        { QStringLiteral("dutch.lng"), QStringLiteral("nl_NL") },
        { QStringLiteral("danish.lng"), QStringLiteral("da_DK") },
        { QStringLiteral("norway.lng"), QStringLiteral("nb_NO") },
        { QStringLiteral("french.lng"), QStringLiteral("fr_FR") },
        { QStringLiteral("italian.lng"), QStringLiteral("it_IT") },
        { QStringLiteral("estonian.lng"), QStringLiteral("et_EE") },
        { QStringLiteral("catalan.lng"), QStringLiteral("ca_ES") },
    };
    // Any language file whose name contains "polish" maps to pl_PL before the table is consulted;
    // an unknown file falls back to en_US.
    if (file.contains(QLatin1String("polish")))
        return QStringLiteral("pl_PL");
    return kByFile.value(file, QStringLiteral("en_US"));
}

QString ChooseSpellDictionary(const QList<SpellDictionaryFile> &available, const QString &wanted)
{
    // The language part of a name, e.g. "pt_BR" and "pt-PT" both give "pt".
    const auto language = [](const QString &name) {
        return name.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    };
    const auto pick = [&](const QString &name) -> QString {
        if (name.isEmpty())
            return {};
        // First the exact name, ignoring case, then the first available dictionary of the same
        // language, e.g. wanting "de_AT" with only "de_DE" installed picks "de_DE".
        for (const SpellDictionaryFile &d : available) {
            if (d.name.compare(name, Qt::CaseInsensitive) == 0)
                return d.name;
        }
        for (const SpellDictionaryFile &d : available) {
            if (language(d.name) == language(name))
                return d.name;
        }
        return {};
    };
    QString chosen = pick(wanted);
    // Falls back to English; an empty result leaves the checker without a dictionary.
    if (chosen.isEmpty())
        chosen = pick(QStringLiteral("en_US"));
    return chosen;
}

SpellChecker::SpellChecker(QObject *parent)
    : QObject(parent)
{ }

SpellChecker::~SpellChecker() = default;

QString SpellChecker::filePath(const char *name) const
{
    // Empty without a config folder, and every reader and writer below treats an empty path as
    // having no file.
    return m_configFolder.isEmpty() ? QString() : m_configFolder + QLatin1Char('/') + QLatin1String(name);
}

void SpellChecker::configure(
    const QString &languageFile, const QString &configFolder, const QStringList &dictionaryFolders)
{
    m_languageFile = languageFile;
    m_configFolder = configFolder;
    m_dictionaries = FindSpellDictionaries(dictionaryFolders);

    // Starts from the defaults, so options from an earlier config folder do not survive a missing
    // file.
    m_options = SpellOptions();
    if (const QString path = filePath(kSpellConfigFile); !path.isEmpty()) {
        const TAnsiIniFile ini(path);
        const SpellOptions d;
        m_options.dictionary
            = ini.ReadString(kOptionsSection, QStringLiteral("Dictionary"), d.dictionary).trimmed();
        m_options.ignoreUpperCase
            = ini.ReadBool(kOptionsSection, QStringLiteral("IgnoreUpperCase"), d.ignoreUpperCase);
        m_options.ignoreWordsWithNumbers = ini.ReadBool(
            kOptionsSection, QStringLiteral("IgnoreWordsWithNumbers"), d.ignoreWordsWithNumbers);
        m_options.ignoreInternetAddresses = ini.ReadBool(
            kOptionsSection, QStringLiteral("IgnoreInternetAddresses"), d.ignoreInternetAddresses);
    }

    const auto readWords = [this](const char *name) {
        QStringList words;
        QStringList lines;
        const QString path = filePath(name);
        if (path.isEmpty() || !QFileInfo(path).isFile() || !LoadTextLines(path, lines))
            return words;
        for (const QString &line : std::as_const(lines)) {
            const QString word = line.trimmed();
            // Trimmed, filtered and without duplicates, in order of first occurrence, which is the
            // order saveWords writes back.
            if (usableWord(word) && !words.contains(word))
                words << word;
        }
        return words;
    };
    m_userWords = readWords(kSpellUserWordsFile);
    m_ignoredWords = readWords(kSpellIgnoredWordsFile);
    m_ignored = QSet<QString>(m_ignoredWords.cbegin(), m_ignoredWords.cend());
    rebuildUserIndex();

    m_learned.clear();
    QStringList lines;
    if (const QString path = filePath(kSpellLearnedFile);
        !path.isEmpty() && QFileInfo(path).isFile() && LoadTextLines(path, lines)) {
        for (const QString &line : std::as_const(lines)) {
            // Each line is word, tab, replacement; a line without a tab, or one starting with a
            // tab, is skipped, e.g. "teh\tthe" gives the pair (teh, the).
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            if (tab <= 0)
                continue;
            const QString word = line.left(tab);
            const QString replacement = line.mid(tab + 1);
            if (usableWord(word) && !replacement.isEmpty() && !replacement.contains(QLatin1Char('\t')))
                m_learned.append({ word, replacement });
        }
    }

    // An explicit dictionary option wins over the one derived from the language file.
    const QString wanted
        = m_options.dictionary.isEmpty() ? SpellDictionaryForLanguage(languageFile) : m_options.dictionary;
    const QString chosen = ChooseSpellDictionary(m_dictionaries, wanted);
    SpellDictionaryFile file;
    // When nothing was chosen, file keeps an empty name, so load() fails and checking stays off.
    for (const SpellDictionaryFile &d : std::as_const(m_dictionaries)) {
        if (d.name == chosen)
            file = d;
    }
    // Loaded afresh at its first use: the user words of this config folder
    // go into it.
    m_chosen = file;
    // Dropping the dictionary, the load flag and the cached verdicts together keeps the next check
    // from using the old dictionary's answers.
    m_dictionary.reset();
    m_loadTried = false;
    m_verdicts.clear();
    emit checkingChanged();
}

// Const because the const queries call it, so the members it sets must be mutable. The load is
// tried once per choice of dictionary; a failure is remembered until configure or setOptions
// resets m_loadTried.
bool SpellChecker::load() const
{
    if (m_loadTried)
        return m_dictionary != nullptr;
    m_loadTried = true;
    if (m_chosen.name.isEmpty() || !QFileInfo(m_chosen.affPath).isReadable()
        || !QFileInfo(m_chosen.dicPath).isReadable())
        return false;
    auto dictionary = std::make_unique<Dictionary>(m_chosen);
    if (!dictionary->usable())
        return false;
    // A word added before the load reaches the loaded dictionary this way.
    for (const QString &word : m_userWords)
        dictionary->add(word);
    m_dictionary = std::move(dictionary);
    return true;
}

bool SpellChecker::isAvailable() const
{
    return load();
}

// Unlike isAvailable, this never loads. Before the first load it only checks that the chosen files
// are readable, so it can be true for a dictionary whose encoding then proves unusable.
bool SpellChecker::hasDictionary() const
{
    if (m_loadTried)
        return m_dictionary != nullptr;
    return !m_chosen.name.isEmpty() && QFileInfo(m_chosen.affPath).isReadable()
        && QFileInfo(m_chosen.dicPath).isReadable();
}

QString SpellChecker::dictionaryName() const
{
    return m_chosen.name;
}

bool SpellChecker::setOptions(const SpellOptions &options)
{
    const QString path = filePath(kSpellConfigFile);
    bool saved = false;
    if (!path.isEmpty()) {
        TAnsiIniFile ini;
        ini.SetSuppressMissingNameMessage(true);
        QByteArray bytes;
        // The existing contents are loaded first, so the rewrite keeps the rest of the file.
        if (QFileInfo(path).isFile() && ReadFileBytes(path, bytes))
            ini.LoadFromBytes(bytes);
        ini.WriteString(kOptionsSection, QStringLiteral("Dictionary"), options.dictionary);
        ini.WriteBool(kOptionsSection, QStringLiteral("IgnoreUpperCase"), options.ignoreUpperCase);
        ini.WriteBool(
            kOptionsSection, QStringLiteral("IgnoreWordsWithNumbers"), options.ignoreWordsWithNumbers);
        ini.WriteBool(
            kOptionsSection, QStringLiteral("IgnoreInternetAddresses"), options.ignoreInternetAddresses);
        saved = WriteFileBytes(path, ini.Text());
        // The object has no file name: its destructor writes nothing.
    }
    // Only a changed dictionary option leads to a new choice, and only a different resulting name
    // drops the loaded dictionary, e.g. going from "de" to "de_DE" with only "de_DE" installed
    // keeps it loaded.
    const bool otherDictionary = options.dictionary != m_options.dictionary;
    m_options = options;
    if (otherDictionary) {
        const QString wanted = m_options.dictionary.isEmpty() ? SpellDictionaryForLanguage(m_languageFile)
                                                              : m_options.dictionary;
        const QString chosen = ChooseSpellDictionary(m_dictionaries, wanted);
        if (chosen != m_chosen.name) {
            m_chosen = {};
            for (const SpellDictionaryFile &d : std::as_const(m_dictionaries)) {
                if (d.name == chosen)
                    m_chosen = d;
            }
            m_dictionary.reset();
            m_loadTried = false;
        }
    }
    m_verdicts.clear();
    emit checkingChanged();
    // Reports only whether the file was written; the new options apply in memory either way.
    return saved;
}

void SpellChecker::rebuildUserIndex()
{
    m_userExact.clear();
    m_userLower.clear();
    m_userUpper.clear();
    for (const QString &w : std::as_const(m_userWords)) {
        m_userExact.insert(w);
        // m_userLower gets only words that are wholly lower case, and m_userUpper gets every word
        // in capitals, e.g. "McDonald" goes into the exact set and as "MCDONALD" into the capitals
        // set.
        if (w == w.toLower())
            m_userLower.insert(w);
        m_userUpper.insert(w.toUpper());
    }
}

// A user word in lower case also accepts its capitalised and its capitals
// forms ("ostravelina" accepts "Ostravelina" and "OSTRAVELINA"); any user
// word accepts its capitals form; otherwise only the word as added.
bool SpellChecker::userAccepts(const QString &word) const
{
    if (m_userExact.isEmpty())
        return false;
    if (m_userExact.contains(word))
        return true;
    const QString lower = word.toLower();
    if (m_userLower.contains(lower)) {
        // E.g. for the user word "ostravelina", "Ostravelina" matches the capitalised form;
        // "OstraVelina" fails both tests here and at the last line.
        const QString capitalised = lower.left(1).toUpper() + lower.mid(1);
        if (word == capitalised || word == word.toUpper())
            return true;
    }
    // E.g. for the user word "McDonald", "MCDONALD" is accepted here, but "Mcdonald" is not.
    return word == word.toUpper() && m_userUpper.contains(word);
}

bool SpellChecker::dictionaryAccepts(const QString &word) const
{
    // Without a dictionary every word passes, so nothing is marked.
    if (!load())
        return true;
    if (word.size() > kMaxWordLength)
        return false;
    if (m_dictionary->spell(word))
        return true;
    // Dictionaries spell "don't" with the typewriter apostrophe.
    const QString plain = SpellPlainApostrophes(word);
    return plain != word && m_dictionary->spell(plain);
}

// The verdicts are kept until a list, the options or the dictionary change.
bool SpellChecker::wordIsCorrect(const QString &word) const
{
    const auto it = m_verdicts.constFind(word);
    if (it != m_verdicts.cend())
        return it.value();
    // Order: the ignore list, then the user words, then the dictionary; the first to accept
    // decides.
    const bool correct = m_ignored.contains(word) || userAccepts(word) || dictionaryAccepts(word);
    // A full cache is emptied wholly, not trimmed, e.g. the 200001st distinct word starts a fresh
    // cache.
    if (m_verdicts.size() >= kMaxCachedVerdicts)
        m_verdicts.clear();
    m_verdicts.insert(word, correct);
    return correct;
}

bool SpellChecker::isCorrect(const QString &word) const
{
    if (!load())
        return true;
    return wordIsCorrect(word);
}

bool SpellChecker::skipped(QStringView word) const
{
    // Pure numbers are never checked; words with digits and all-capitals words are skipped only
    // when their option is on.
    if (SpellWordIsNumber(word))
        return true;
    if (m_options.ignoreWordsWithNumbers && SpellWordHasDigit(word))
        return true;
    return m_options.ignoreUpperCase && SpellWordIsUpperCase(word);
}

QList<SpellRange> SpellChecker::misspellings(QStringView text) const
{
    QList<SpellRange> wrong;
    if (!load())
        return wrong;
    // Both address ranges and word ranges are taken in text order, so one index can advance
    // through the addresses alongside the words.
    const QList<SpellRange> addresses
        = m_options.ignoreInternetAddresses ? InternetAddressRanges(text) : QList<SpellRange>();
    qsizetype nextAddress = 0;
    for (const SpellRange &r : SpellWordRanges(text)) {
        // Drops the addresses that end at or before this word; a word that starts inside the next
        // address is skipped, e.g. with an address at 10..30 a word at 15 is skipped and one at 30
        // is checked.
        while (nextAddress < addresses.size() && addresses[nextAddress].end() <= r.start)
            ++nextAddress;
        if (nextAddress < addresses.size() && addresses[nextAddress].start <= r.start)
            continue;
        const QStringView view = text.mid(r.start, r.length);
        if (skipped(view))
            continue;
        const QString word = view.toString();
        if (wordIsCorrect(word))
            continue;
        // An abbreviation is listed with its dot ("etc.", "usw.").
        if (r.end() < text.size() && text.at(r.end()) == QLatin1Char('.')
            && wordIsCorrect(word + QLatin1Char('.')))
            continue;
        // A word with fewer than two parts is marked as a whole.
        const QList<SpellRange> parts = SpellWordParts(view);
        if (parts.size() < 2) {
            wrong.append(r);
            continue;
        }
        // "well-knwon": only the wrong part is marked.
        QList<SpellRange> wrongParts;
        for (const SpellRange &p : parts) {
            const QStringView part = view.mid(p.start, p.length);
            if (!skipped(part) && !wordIsCorrect(part.toString()))
                wrongParts.append({ r.start + p.start, p.length });
        }
        // When every part passes alone but the whole word does not, the whole word is still
        // marked.
        if (wrongParts.isEmpty())
            wrong.append(r);
        else
            wrong.append(wrongParts);
    }
    return wrong;
}

QStringList SpellChecker::suggestions(const QString &word) const
{
    QStringList result;
    if (!load() || word.isEmpty() || word.size() > kMaxWordLength)
        return result;
    // Searched from the end because newer pairs are appended, so the newest replacement for the
    // word comes first.
    for (qsizetype i = m_learned.size() - 1; i >= 0; --i) {
        if (m_learned[i].first == word) {
            result << m_learned[i].second;
            break;
        }
    }
    QStringList found = m_dictionary->suggest(word);
    const QString plain = SpellPlainApostrophes(word);
    // Suggestions for the typewriter-apostrophe form are appended after those for the word as
    // written.
    if (plain != word)
        found += m_dictionary->suggest(plain);
    for (const QString &s : std::as_const(found)) {
        // Duplicates and the word itself are dropped, and at most kMaxSpellSuggestions are kept,
        // with the learned replacement counting towards that limit.
        if (result.size() >= kMaxSpellSuggestions)
            break;
        if (!result.contains(s) && s != word)
            result << s;
    }
    return result;
}

bool SpellChecker::saveWords(const char *fileName, const QStringList &words) const
{
    const QString path = filePath(fileName);
    if (path.isEmpty())
        return false;
    QString text;
    for (const QString &w : words)
        text += w + QStringLiteral("\r\n");
    return SaveTextFile(path, text);
}

bool SpellChecker::saveLearned() const
{
    const QString path = filePath(kSpellLearnedFile);
    if (path.isEmpty())
        return false;
    QString text;
    for (const auto &[word, replacement] : m_learned)
        text += word + QLatin1Char('\t') + replacement + QStringLiteral("\r\n");
    return SaveTextFile(path, text);
}

bool SpellChecker::addToUserDictionary(const QString &word)
{
    const QString w = word.trimmed();
    if (!usableWord(w))
        return false;
    if (m_userWords.contains(w))
        return true;
    m_userWords << w;
    rebuildUserIndex();
    // A loaded dictionary learns the word now; an unloaded one gets it from m_userWords in load().
    if (m_dictionary)
        m_dictionary->add(w);
    m_verdicts.clear();
    const bool saved = saveWords(kSpellUserWordsFile, m_userWords);
    // Emitted even when saving failed; the return value reports the save.
    emit wordsChanged(w);
    return saved;
}

bool SpellChecker::removeFromUserDictionary(const QString &word)
{
    const QString w = word.trimmed();
    if (!m_userWords.removeOne(w))
        return true;
    rebuildUserIndex();
    if (m_dictionary)
        m_dictionary->remove(w);
    m_verdicts.clear();
    const bool saved = saveWords(kSpellUserWordsFile, m_userWords);
    emit wordsChanged(w);
    return saved;
}

bool SpellChecker::ignoreAll(const QString &word)
{
    const QString w = word.trimmed();
    if (!usableWord(w))
        return false;
    // Membership is checked in the set; the list keeps the file's order.
    if (m_ignored.contains(w))
        return true;
    m_ignoredWords << w;
    m_ignored.insert(w);
    m_verdicts.clear();
    const bool saved = saveWords(kSpellIgnoredWordsFile, m_ignoredWords);
    emit wordsChanged(w);
    return saved;
}

bool SpellChecker::removeFromIgnoreList(const QString &word)
{
    const QString w = word.trimmed();
    if (!m_ignoredWords.removeOne(w))
        return true;
    m_ignored.remove(w);
    m_verdicts.clear();
    const bool saved = saveWords(kSpellIgnoredWordsFile, m_ignoredWords);
    emit wordsChanged(w);
    return saved;
}

void SpellChecker::learnReplacement(const QString &word, const QString &replacement)
{
    if (!usableWord(word) || replacement.isEmpty() || replacement == word
        || replacement.contains(QLatin1Char('\t')) || replacement.contains(QLatin1Char('\n'))
        || replacement.contains(QLatin1Char('\r')))
        return;
    // E.g. learning (teh, the) when (teh, thee) is stored removes the old pair and appends the new
    // one as the newest; the same pair already stored last is left alone, with no save.
    for (qsizetype i = 0; i < m_learned.size(); ++i) {
        if (m_learned[i].first == word) {
            if (m_learned[i].second == replacement && i == m_learned.size() - 1)
                return;
            m_learned.removeAt(i);
            break;
        }
    }
    m_learned.append({ word, replacement });
    // The oldest pairs are dropped from the front once more than kMaxLearned are kept.
    while (m_learned.size() > kMaxLearned)
        m_learned.removeFirst();
    // No signal and no clearing of the verdict cache here, because replacements only feed
    // suggestions.
    saveLearned();
}

SpellChecker &Spelling()
{
    static SpellChecker checker;
    return checker;
}

void ConfigureSpelling(SpellChecker &checker, const QString &languageFile, const QString &configFolder,
    const QStringList &dictionaryFolders)
{
    checker.configure(languageFile, configFolder, dictionaryFolders);
}

void ConfigureSpelling(const QString &languageFile, const QString &configFolder)
{
    // Uses the standard folder search for the given config folder.
    ConfigureSpelling(Spelling(), languageFile, configFolder, SpellDictionaryFolders(configFolder));
}

} // namespace ov
