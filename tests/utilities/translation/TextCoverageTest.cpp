/*
 * Checks the shipped language files against the sources. Every four-digit text number named
 * through GetText or TextNo under src must be in english.lng, german.lng must hold every English
 * number, and both files must load without prompting or a fatal exit. The files are parsed with
 * ParseLanguageFile and the sources scanned with a regular expression.
 */
#include "core/FatalExit.h"
#include "support/ScriptedPrompter.h"
#include "utilities/translation/Translation.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace ov;

// The language files shipped with the program, checked against the code
// that uses them.

namespace {

// OV_SOURCE_DIR is a build definition, so the test reads files from the source tree, not from the
// build output.
const QString kSourceRoot = QStringLiteral(OV_SOURCE_DIR);
const QString kLanguageFolder = kSourceRoot + QStringLiteral("/resources/lang");

// Returns the text numbers in file order. An unreadable file or an incomplete parse gives an empty
// list, which the size assertions then catch.
QList<int> numbersOf(const QString &languageFile)
{
    QFile f(kLanguageFolder + QLatin1Char('/') + languageFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<TransTextStruct> entries;
    const LanguageParseResult r = ParseLanguageFile(f.readAll(), LanguageFileRole::Chosen, entries);
    if (r.outcome != LanguageParseResult::Outcome::Complete)
        return {};
    QList<int> numbers;
    for (const TransTextStruct &e : entries)
        numbers << e.number;
    return numbers;
}

// Every text number the code names, with the places that name it. The
// forms are the two documented in Translation.h.
QMap<int, QStringList> numbersUsedInSources()
{
    // Matches "GetText(" or "TextNo(" followed by exactly four digits, with blanks allowed.
    // "GetText( 1003 )" matches, while a variable or a five-digit number does not.
    static const QRegularExpression use(QStringLiteral(R"(\b(?:GetText|TextNo)\s*\(\s*(\d{4})\s*\))"));
    QMap<int, QStringList> used;
    QDirIterator it(kSourceRoot + QStringLiteral("/src"), { QStringLiteral("*.cpp"), QStringLiteral("*.h") },
        QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = use.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch match = m.next();
            // The line number is the count of newlines before the match, plus one.
            const int line = static_cast<int>(text.left(match.capturedStart()).count(QLatin1Char('\n'))) + 1;
            // Each place is recorded relative to the source root, dropping the root and its slash.
            used[match.captured(1).toInt()]
                << path.mid(kSourceRoot.size() + 1) + QLatin1Char(':') + QString::number(line);
        }
    }
    return used;
}

TEST(TextCoverage, everyNumberUsedInTheCodeIsInEnglishLng)
{
    const QList<int> english = numbersOf(QStringLiteral("english.lng"));
    // Guards against an empty or failed parse passing the check vacuously.
    ASSERT_GT(english.size(), 10);
    const QSet<int> defined(english.begin(), english.end());

    const QMap<int, QStringList> used = numbersUsedInSources();
    // The scan itself works: the loader names the task dialog captions.
    ASSERT_TRUE(used.contains(1003)) << "no GetText(1003) found under " << kSourceRoot.toStdString();

    QStringList missing;
    for (auto it = used.cbegin(); it != used.cend(); ++it) {
        if (!defined.contains(it.key()))
            missing << QString::number(it.key()) + QStringLiteral(" used at ")
                    + it.value().join(QStringLiteral(", "));
    }
    EXPECT_TRUE(missing.isEmpty()) << "text numbers missing from english.lng:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}

TEST(TextCoverage, germanHasEveryEnglishNumber)
{
    const QList<int> english = numbersOf(QStringLiteral("english.lng"));
    const QList<int> german = numbersOf(QStringLiteral("german.lng"));
    ASSERT_GT(english.size(), 10);
    const QSet<int> germanSet(german.begin(), german.end());
    QStringList missing;
    for (int n : english) {
        if (!germanSet.contains(n))
            missing << QString::number(n);
    }
    EXPECT_TRUE(missing.isEmpty()) << "missing from german.lng: "
                                   << missing.join(QLatin1Char(' ')).toStdString();
}

TEST(TextCoverage, shippedLanguagesLoadWithoutMessages)
{
    // The prompter collects any message shown while loading, and the recorder counts fatal exits.
    // Both must stay empty.
    test::ScriptedPrompter prompter;
    FatalExitRecorder fatal;
    const int englishCount = static_cast<int>(numbersOf(QStringLiteral("english.lng")).size());
    for (const char *file : { "english.lng", "german.lng" }) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(LoadLanguage(QString::fromLatin1(file), kLanguageFolder));
        // German is expected to load exactly as many texts as english.lng defines.
        EXPECT_EQ(TextCount(), englishCount);
        EXPECT_NE(GetText(1003), QString::fromLatin1(kTextNotFound));
    }
    // German was loaded last, so this text comes from german.lng.
    EXPECT_EQ(GetText(1004), QStringLiteral("Abbrechen"));
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fatal.calls(), 0);
    // The loaded language is process-wide. English is restored for the tests that follow.
    LoadLanguage(QStringLiteral("english.lng"), kLanguageFolder);
}

} // namespace
