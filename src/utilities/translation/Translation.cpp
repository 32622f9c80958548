/*
 * Loads an interface language file of numbered texts, fills the numbers it lacks from english.lng,
 * and publishes the result as one process-wide table that GetText and the other readers consult
 * under a read-write lock. LoadLanguage parses, completes and publishes; ReloadLanguage adds a
 * fallback to English and then runs the registered callbacks so windows pick up the new texts.
 * Helpers also assign menu accelerators, list the available languages and find the help page of a
 * language.
 */
#include "utilities/translation/Translation.h"

#include "core/FatalExit.h"
#include "core/FileOps.h"
#include "core/MessageBox.h"
#include "core/TextCodec.h"
#include "core/ProgramData.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QReadWriteLock>
#include <QSet>

namespace ov {

namespace {

const QString kEnglish = QStringLiteral("english.lng");

// Duplicate numbers may stay in entries; firstText makes the first of them the one GetText
// returns.
struct TextTable
{
    QList<TransTextStruct> entries;
    QHash<int, QString> firstText; // the first entry of each number
    QString fileName;
    bool autoAccelerators = true;
};

QReadWriteLock &tableLock()
{
    static QReadWriteLock lock;
    return lock;
}

// Replaced as a whole by publish() under the write lock; every reader holds the read lock.
TextTable &table()
{
    static TextTable t;
    return t;
}

// Blanks as the file format knows them: every character up to the space.
QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code unit up to 0x20, control characters included, counts as a blank, so " \tText\r"
    // trims to "Text".
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

bool startsWithFourDigits(const QString &line)
{
    if (line.size() < 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const char16_t c = line.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The first 100 characters, without cutting a surrogate pair in half.
QString messageExcerpt(const QString &line)
{
    qsizetype n = qMin<qsizetype>(100, line.size());
    if (n > 0 && n < line.size() && line.at(n - 1).isHighSurrogate())
        --n;
    return line.left(n);
}

// Each "\r\n", lone "\r" or lone "\n" ends a line and empty lines are kept; text after the last
// break is a line of its own, but a final break adds no empty line: "a\r\n\nb\n" gives "a", "",
// "b".
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

// The entry in the folder whose name equals `name` case-blind (the exact
// name first); empty when there is none.
QString findFileCaseBlind(const QString &folder, const QString &name)
{
    // A name with "/" is refused. The exact name is tried first; otherwise the first case-blind
    // match in the directory listing wins.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return QString();
    const QString exact = folder + QLatin1Char('/') + name;
    if (QFileInfo(exact).isFile())
        return exact;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + entry;
    }
    return QString();
}

// Reads from the new table, so it must run after that table is published.
void setTaskDialogCaptions()
{
    TaskDialogCaptions &captions = taskDialogCaptions();
    captions.ok = GetText(1003);
    captions.cancel = GetText(1004);
    captions.third = GetText(2572);
}

void publish(QList<TransTextStruct> &&entries, const QString &fileName, bool autoAccelerators)
{
    // The table is built outside the lock and swapped in whole, so a reader sees either the old
    // table or the new one. The captions are set only after the write lock is released, since
    // GetText takes the read lock of the same non-recursive lock.
    TextTable t;
    t.entries = std::move(entries);
    t.firstText.reserve(t.entries.size());
    for (const TransTextStruct &e : std::as_const(t.entries)) {
        if (!t.firstText.contains(e.number))
            t.firstText.insert(e.number, e.text);
    }
    t.fileName = fileName;
    t.autoAccelerators = autoAccelerators;
    {
        const QWriteLocker locker(&tableLock());
        table() = std::move(t);
    }
    setTaskDialogCaptions();
}

// The registered functions keyed by id; the mutex guards both the map and the counter.
struct Callbacks
{
    QMutex mutex;
    QMap<int, std::function<void()>> byId; // ids grow, so map order is registration order
    int nextId = 1;
};

Callbacks &callbacks()
{
    static Callbacks c;
    return c;
}

} // namespace

QString DecodeLanguageText(QByteArrayView bytes)
{
    // A leading UTF-8 byte-order mark is dropped before decoding.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    return DecodeUtf8OrAnsi(bytes);
}

LanguageParseResult ParseLanguageFile(
    QByteArrayView bytes, LanguageFileRole role, QList<TransTextStruct> &entries)
{
    LanguageParseResult result;
    const QString text = DecodeLanguageText(bytes);
    // An empty text returns the default result and adds nothing.
    if (text.isEmpty())
        return result;
    const bool chosen = role == LanguageFileRole::Chosen;
    // The marker may stand anywhere in the file, letter case ignored.
    if (chosen)
        result.autoAccelerators = !text.contains(QLatin1String("rethinkhotkeys=0"), Qt::CaseInsensitive);

    QSet<int> known;
    // For the English completion the numbers already present are collected, so English adds only
    // numbers the chosen file lacks; a number repeated within english.lng is also taken once.
    if (!chosen) {
        for (const TransTextStruct &e : std::as_const(entries))
            known.insert(e.number);
    }

    const QStringList lines = splitLines(text);
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        const QChar first = line.front();
        if (first == QLatin1Char(';') || first == QLatin1Char('/'))
            continue;
        // Lines of five characters or fewer are skipped before any check, so "1001," is ignored
        // while "1001,x" is read.
        if (line.size() <= 5)
            continue;
        // In the chosen file a "[" line ends the texts and parsing stops with what was read; in
        // english.lng it is an error.
        if (first == QLatin1Char('[')) {
            if (chosen) {
                result.outcome = LanguageParseResult::Outcome::EndOfTable;
                return result;
            }
            result.outcome = LanguageParseResult::Outcome::BadLine;
            result.badLine = line;
            return result;
        }
        QString entryLine = line;
        // A trailing "..." is cut before parsing, so "1005,Open..." stores "Open".
        if (entryLine.endsWith(QLatin1String("...")))
            entryLine.chop(3);
        const qsizetype comma = entryLine.indexOf(QLatin1Char(','));
        if (!startsWithFourDigits(entryLine) || comma < 0) {
            result.outcome = LanguageParseResult::Outcome::BadLine;
            result.badLine = line;
            return result;
        }
        // Only the first four characters form the number and the text is everything after the
        // first comma, trimmed: "1234 x,Save" gives 1234 and "Save".
        const int number = QStringView(entryLine).left(4).toInt();
        QString value = trimBlanks(entryLine.mid(comma + 1));
        if (chosen) {
            // Every "&" ends up doubled, whether written single or double: "A&B" and "A&&B" both
            // become "A&&B".
            value.replace(QLatin1String("&&"), QLatin1String("&"));
            value.replace(QLatin1String("&"), QLatin1String("&&"));
        } else {
            if (known.contains(number))
                continue;
            known.insert(number);
        }
        // Within the chosen file repeated numbers are all kept; GetText uses the first.
        entries.append(TransTextStruct { number, value });
    }
    return result;
}

QString LanguageFolder()
{
    return ProgramDataFolder(QStringLiteral("lang")) + QStringLiteral("/lang");
}

bool LoadLanguage(const QString &fileName, const QString &languageFolder)
{
    const QString folder = QDir::cleanPath(languageFolder);
    QString name = fileName;
    QString path = findFileCaseBlind(folder, name);
    // A missing chosen file falls back to english.lng with a notice; without english.lng the
    // program ends.
    if (path.isEmpty()) {
        const QString asked = folder + QLatin1Char('/') + fileName;
        name = kEnglish;
        path = findFileCaseBlind(folder, name);
        if (path.isEmpty()) {
            ShowMessage(MessageKind::SystemInformation,
                QStringLiteral("Error: open language file: ") + folder + QLatin1Char('/') + kEnglish);
            FatalExit(1);
            return false;
        }
        ShowMessage(MessageKind::SystemInformation, QStringLiteral("language-file not found: ") + ElideForMessage(asked));
    }

    QList<TransTextStruct> entries;
    QByteArray bytes;
    ReadFileBytes(path, bytes);
    const LanguageParseResult chosen = ParseLanguageFile(bytes, LanguageFileRole::Chosen, entries);
    switch (chosen.outcome) {
    case LanguageParseResult::Outcome::BadLine:
        ShowMessage(MessageKind::SystemInformation,
            QStringLiteral("Error: open language file\r\rline: ") + messageExcerpt(chosen.badLine));
        return false;
    case LanguageParseResult::Outcome::EndOfTable:
        // A table ended by "[" is published as read, without English completion.
        publish(std::move(entries), name, chosen.autoAccelerators);
        return true;
    case LanguageParseResult::Outcome::Complete:
        break;
    }

    // The chosen file is compared case-blind with english.lng, so English is not completed from
    // itself.
    if (name.toLower() != kEnglish) {
        const QString englishPath = findFileCaseBlind(folder, kEnglish);
        if (englishPath.isEmpty()) {
            ShowMessage(MessageKind::SystemInformation,
                QStringLiteral("Error: open language file: ") + folder + QLatin1Char('/') + kEnglish);
            FatalExit(1);
            return false;
        }
        QByteArray englishBytes;
        ReadFileBytes(englishPath, englishBytes);
        const LanguageParseResult completion
            = ParseLanguageFile(englishBytes, LanguageFileRole::EnglishCompletion, entries);
        if (completion.outcome == LanguageParseResult::Outcome::BadLine) {
            ShowMessage(MessageKind::SystemInformation,
                QStringLiteral("Error in file english.lng, \r\rline: ") + messageExcerpt(completion.badLine));
            return false;
        }
    }

    // Counted after completion, so ten or fewer texts in total reject the load and leave the
    // published table unchanged.
    if (entries.size() <= 10) {
        ShowMessage(
            MessageKind::SystemInformation, QStringLiteral("Error loading language file: missing lines"));
        return false;
    }
    publish(std::move(entries), name, chosen.autoAccelerators);
    return true;
}

bool LoadLanguage(const QString &fileName)
{
    return LoadLanguage(fileName, LanguageFolder());
}

QString GetText(int number)
{
    const QReadLocker locker(&tableLock());
    const auto it = table().firstText.constFind(number);
    // An unknown number gives the kTextNotFound text.
    if (it == table().firstText.constEnd())
        return QString::fromLatin1(kTextNotFound);
    return *it;
}

QString CurrentLanguageFile()
{
    const QReadLocker locker(&tableLock());
    return table().fileName;
}

bool AutoAcceleratorsEnabled()
{
    const QReadLocker locker(&tableLock());
    return table().autoAccelerators;
}

int TextCount()
{
    const QReadLocker locker(&tableLock());
    return static_cast<int>(table().entries.size());
}

QString ChooseByLanguage(const QString &englishText, const QString &germanText)
{
    // The comparison is case-sensitive, on the name as it was passed to LoadLanguage or replaced
    // by english.lng.
    return CurrentLanguageFile() == QLatin1String("german.lng") ? germanText : englishText;
}

QString LanguageName(const QString &languageFile)
{
    if (languageFile.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive))
        return languageFile.left(languageFile.size() - 4);
    return languageFile;
}

QStringList AvailableLanguages(const QString &languageFolder)
{
    QStringList names;
    const QStringList files = QDir(languageFolder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &file : files) {
        // Names are lower-cased, so "German.lng" and "german.LNG" give one "german"; a file named
        // just ".lng" is left out.
        if (file.size() > 4 && file.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive))
            names.append(LanguageName(file).toLower());
    }
    names.sort();
    names.removeDuplicates();
    return names;
}

QString AssignAccelerator(const QString &caption, QString &usedLetters)
{
    // Any text from the first tab on, the shortcut, is kept untouched and never receives the
    // accelerator.
    const qsizetype tab = caption.indexOf(QLatin1Char('\t'));
    const QString text = tab < 0 ? caption : caption.left(tab);
    const QString shortcut = tab < 0 ? QString() : caption.mid(tab);

    // Single ampersands go, doubled ones (a literal "&") stay.
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&')) {
            plain.append(text.at(i));
        } else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
            plain.append(QLatin1String("&&"));
            ++i;
        }
    }

    // The first ASCII letter or digit not yet in usedLetters gets the "&" and is recorded in lower
    // case. With "&Save\tCtrl+S" and usedLetters "s" the result is "S&ave\tCtrl+S" and usedLetters
    // becomes "sa"; when every letter is taken, the caption comes back without an accelerator.
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const char16_t c = plain.at(i).unicode();
        const bool digit = c >= u'0' && c <= u'9';
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!digit && !letter)
            continue;
        const QChar lower = letter ? QChar(c | 0x20) : QChar(c);
        if (usedLetters.contains(lower))
            continue;
        usedLetters.append(lower);
        plain.insert(i, QLatin1Char('&'));
        break;
    }
    return plain + shortcut;
}

QString HelpFile(const QString &programDataFolder, const QString &languageFile)
{
    const QString index = QStringLiteral("index.html");
    const QString wanted = QStringLiteral("help_") + LanguageName(languageFile);
    const QStringList folders = QDir(programDataFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Looks for a "help_<language>" folder, its name compared case-blind, that holds index.html;
    // otherwise the general help page is returned without checking that it exists.
    for (const QString &folder : folders) {
        if (folder.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const QString page = programDataFolder + QLatin1Char('/') + folder + QLatin1Char('/') + index;
        if (QFileInfo(page).isFile())
            return page;
    }
    return programDataFolder + QStringLiteral("/help/") + index;
}

QString HelpFile()
{
    return HelpFile(ProgramDataFolder(QStringLiteral("help")), CurrentLanguageFile());
}

int AddLanguageTextsCallback(std::function<void()> apply)
{
    Callbacks &c = callbacks();
    const QMutexLocker locker(&c.mutex);
    const int id = c.nextId++;
    c.byId.insert(id, std::move(apply));
    return id;
}

void RemoveLanguageTextsCallback(int id)
{
    Callbacks &c = callbacks();
    const QMutexLocker locker(&c.mutex);
    // An unknown id is ignored.
    c.byId.remove(id);
}

void ApplyMainWindowTexts()
{
    // A callback may register or remove callbacks (a module rebuilt with
    // its new texts), so the list is copied before any of them runs.
    QList<std::function<void()>> pending;
    {
        Callbacks &c = callbacks();
        const QMutexLocker locker(&c.mutex);
        pending = c.byId.values();
    }
    // Runs without the mutex held, so a callback may add or remove callbacks; one removed
    // meanwhile still runs this time, and one added does not.
    for (const auto &apply : std::as_const(pending)) {
        if (apply)
            apply();
    }
}

bool ReloadLanguage(QString &languageSetting, const QString &languageFolder)
{
    // On failure the setting is rewritten to english.lng so the caller stores the language
    // actually loaded; if English fails too, the program ends. Callbacks run only after a
    // successful load.
    if (!LoadLanguage(languageSetting, languageFolder)) {
        languageSetting = kEnglish;
        if (!LoadLanguage(languageSetting, languageFolder)) {
            FatalExit(1);
            return false;
        }
    }
    ApplyMainWindowTexts();
    return true;
}

bool ReloadLanguage(QString &languageSetting)
{
    return ReloadLanguage(languageSetting, LanguageFolder());
}

} // namespace ov
