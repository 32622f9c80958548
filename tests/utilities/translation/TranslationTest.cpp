/*
 * Tests the language-file loader by writing .lng files into a temporary folder, loading them with
 * LoadLanguage or ReloadLanguage, and then checking GetText, TextCount and the loader's other
 * queries. The fixture's ScriptedPrompter records every message the loader raises, and
 * FatalExitRecorder counts fatal exits so those paths can run inside the test. Because the text
 * table is global, each teardown reloads the project's own English file and resets the task-dialog
 * captions. Table-driven cases cover the parsing rules for a chosen file, with kEnglish filling in
 * any missing numbers. Separate tests cover fallback and fatal paths, the minimum entry count,
 * case-blind file names, captions, reload callbacks, concurrent reads, help-file lookup,
 * accelerator letters and the parser on its own.
 */
#include "utilities/translation/Translation.h"

#include "core/FatalExit.h"
#include "core/MessageBox.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// Twelve entries: enough on its own (more than ten).
const QByteArray kEnglish = "; English texts\r\n"
                            "1000,Open...\r\n"
                            "1002,Fish & Chips\r\n"
                            "1003,OK\r\n"
                            "1004,Cancel\r\n"
                            "1005,Five\r\n"
                            "1006,Six\r\n"
                            "1007,Seven\r\n"
                            "1008,Edit\r\n"
                            "1009,Delete\r\n"
                            "1010,Close\r\n"
                            "2001,Save\r\n"
                            "2572,Third\r\n";

class TranslationTest : public ::testing::Test
{
protected:
    // Every helper writes into this folder, so there is no point running a test without it.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override
    {
        // Later tests start from a known table: the project's own English.
        m_prompter.clear();
        LoadLanguage(QStringLiteral("english.lng"), QStringLiteral(OV_SOURCE_DIR "/resources/lang"));
        // One test changes these captions through a successful load, and they outlive the test, so
        // they go back to the defaults here.
        taskDialogCaptions() = TaskDialogCaptions {};
    }

    QString folder() const { return m_dir.path(); }
    // Truncating matters because the table-driven test rewrites german.lng for each case, and a
    // shorter file must not keep the tail of the one before. An ASSERT here ends only this helper,
    // though gtest still records the failure.
    void put(const QString &name, const QByteArray &bytes) const
    {
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Names are looked up in the temporary folder, never in the project's resources.
    bool load(const QString &name) { return LoadLanguage(name, folder()); }

    QTemporaryDir m_dir;
    // Collects the text and kind of each message the loader raises, so tests can count and compare
    // them.
    test::ScriptedPrompter m_prompter;
    // Counts the fatal-exit calls the loader makes. Tests compare this count rather than losing
    // the process.
    FatalExitRecorder m_fatal;
};

// One row per content of german.lng. The English file is always kEnglish, so completion adds
// whichever of its twelve numbers the row lacks.
struct LoadCase
{
    const char *name;
    QByteArray chosen; // german.lng
    bool ok;
    QString message; // the one message expected, empty for none
    QList<std::pair<int, QString>> texts; // expected GetText results
    // Checked only when the load is expected to succeed.
    bool autoAccelerators = true;
    int count = -1; // expected TextCount, -1: not checked
};

// What GetText returns for a number that is in no loaded entry.
const QString kNotFound = QString::fromLatin1(kTextNotFound);

// Worked counts: in the first row the entries are 1000, 2001 and 1234 (from "12345", whose first
// four digits are kept). English then adds the ten numbers still missing (1002–1010 and 2572),
// giving 13. In firstOfRepeatedNumbersWins both 1003 lines are stored, but lookup returns
// "Erster", so the count is 2 + 11 = 13. In the ampersand row a lone & is doubled and an existing
// && pair is kept. The 1002 text that comes from English completion keeps its single &.
const LoadCase kLoadCases[] = {
    { "entriesTrimmedAndCompleted",
        "1000,\xC3\x96"
        "ffnen...\r\n2001,  Speichern \t\r\n12345,Text\r\n",
        true, {},
        { { 1000, QStringLiteral("Öffnen") }, { 2001, QStringLiteral("Speichern") },
            { 1234, QStringLiteral("Text") }, { 1003, QStringLiteral("OK") }, { 1100, kNotFound } },
        true, 13 },
    { "commentsAndShortLinesSkipped", ";1001,comment\r\n/1001,slash\r\n12,ab\r\n\r\n1003,Jawohl\r\n", true,
        {}, { { 1003, QStringLiteral("Jawohl") }, { 1001, kNotFound }, { 1004, QStringLiteral("Cancel") } } },
    { "endOfTableStopsWithoutCompletion", "1003,Ja\r\n[Dialogs]\r\n1004,Nein\r\n", true, {},
        { { 1003, QStringLiteral("Ja") }, { 1004, kNotFound }, { 1000, kNotFound } }, true, 1 },
    { "shortBracketLineIsJustShort", "[abc]\r\n1003,Ja\r\n", true, {}, { { 1003, QStringLiteral("Ja") } },
        true, 12 },
    { "lettersInNumber_badLine", "1003,Ja\r\n20x0,Text\r\n1004,Nein\r\n", false,
        QStringLiteral("Error: open language file\r\rline: 20x0,Text"), {} },
    { "noComma_badLine", "2000 Text without comma\r\n", false,
        QStringLiteral("Error: open language file\r\rline: 2000 Text without comma"), {} },
    { "badLineCutAt100", QByteArray(150, 'x'), false,
        QStringLiteral("Error: open language file\r\rline: ") + QString(100, QLatin1Char('x')), {} },
    { "ampersandsShowLiterally_completionKeepsItsOwn", "1003,Rock & Roll\r\n1004,A && B\r\n1005,&&&x\r\n",
        true, {},
        { { 1003, QStringLiteral("Rock && Roll") }, { 1004, QStringLiteral("A && B") },
            { 1005, QStringLiteral("&&&&x") }, { 1002, QStringLiteral("Fish & Chips") } } },
    { "firstOfRepeatedNumbersWins", "1003,Erster\r\n1003,Zweiter\r\n", true, {},
        { { 1003, QStringLiteral("Erster") } }, true, 13 },
    { "switchInCommentTurnsAcceleratorsOff", "; RethinkHotkeys=0\r\n1003,Ja\r\n", true, {},
        { { 1003, QStringLiteral("Ja") } }, false },
    { "allLineEnds", "1003,Ja\r1004,Nein\n2572,Zu", true, {},
        { { 1003, QStringLiteral("Ja") }, { 1004, QStringLiteral("Nein") },
            { 2572, QStringLiteral("Zu") } } },
    { "utf8WithByteOrderMark",
        "\xEF\xBB\xBF"
        "1003,Gr\xC3\xBC\xC3\x9F"
        "e\r\n",
        true, {}, { { 1003, QStringLiteral("Grüße") } } },
    { "windows1252",
        "1003,Gr\xFC\xDF"
        "e \x80\r\n",
        true, {}, { { 1003, QStringLiteral("Grüße €") } } },
    { "emptyFileIsAllEnglish", "", true, {}, { { 1003, QStringLiteral("OK") } }, true, 12 },
    { "dotsOnlyAfterComma_emptyText", "1003,...\r\n", true, {}, { { 1003, QString() } } },
};

TEST_F(TranslationTest, chosenFileRules)
{
    for (const LoadCase &c : kLoadCases) {
        SCOPED_TRACE(c.name);
        // Both files are rewritten for every row so each case starts from the same English and
        // only its own german.lng.
        put(QStringLiteral("english.lng"), kEnglish);
        put(QStringLiteral("german.lng"), c.chosen);
        // A known table beforehand shows whether a failed load replaced it.
        ASSERT_TRUE(load(QStringLiteral("english.lng")));
        // Drops anything from the English load, so only messages from the german.lng load are
        // compared.
        m_prompter.clear();

        EXPECT_EQ(load(QStringLiteral("german.lng")), c.ok);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(m_prompter.texts().isEmpty()) << m_prompter.texts().join('|').toStdString();
        } else {
            ASSERT_EQ(m_prompter.texts().size(), 1);
            EXPECT_EQ(m_prompter.texts().first(), c.message);
            // Bad-line errors in the chosen file are shown as system information, not as fatal
            // errors.
            EXPECT_EQ(m_prompter.kinds().first(), MessageKind::SystemInformation);
        }
        EXPECT_EQ(m_fatal.calls(), 0);
        if (c.ok) {
            EXPECT_EQ(CurrentLanguageFile(), QStringLiteral("german.lng"));
            for (const auto &[number, text] : c.texts)
                EXPECT_EQ(GetText(number), text) << number;
            EXPECT_EQ(AutoAcceleratorsEnabled(), c.autoAccelerators);
            if (c.count >= 0) {
                EXPECT_EQ(TextCount(), c.count);
            }
        } else {
            // A failed load leaves both the previous file name and its texts in place.
            EXPECT_EQ(CurrentLanguageFile(), QStringLiteral("english.lng"));
            EXPECT_EQ(GetText(1003), QStringLiteral("OK"));
        }
    }
}

// When English is the chosen file, it still gets the chosen-file rules: the & is doubled and the
// trailing dots are cut. It needs no completion, so the count stays at its own 12.
TEST_F(TranslationTest, englishChosen_ampersandRuleApplies_andNoCompletionNeeded)
{
    put(QStringLiteral("english.lng"), kEnglish);
    ASSERT_TRUE(load(QStringLiteral("english.lng")));
    EXPECT_EQ(GetText(1002), QStringLiteral("Fish && Chips"));
    EXPECT_EQ(GetText(1000), QStringLiteral("Open"));
    EXPECT_EQ(TextCount(), 12);
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

// A missing chosen file is not a failure. The loader reports the full path and then loads English.
TEST_F(TranslationTest, missingChosenFile_fallsBackToEnglishWithMessage)
{
    put(QStringLiteral("english.lng"), kEnglish);
    EXPECT_TRUE(load(QStringLiteral("klingon.lng")));
    ASSERT_EQ(m_prompter.texts().size(), 1);
    EXPECT_EQ(
        m_prompter.texts().first(), QStringLiteral("language-file not found: ") + folder() + "/klingon.lng");
    EXPECT_EQ(CurrentLanguageFile(), QStringLiteral("english.lng"));
    EXPECT_EQ(GetText(2001), QStringLiteral("Save"));
    EXPECT_EQ(m_fatal.calls(), 0);
}

// English is the fallback and the completion source, so losing it is fatal whether or not the
// chosen file exists.
TEST_F(TranslationTest, missingEnglish_isFatal)
{
    const struct
    {
        const char *name;
        bool germanPresent;
    } cases[] = { { "chosenAndEnglishMissing", false }, { "onlyEnglishMissing", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).remove(QStringLiteral("english.lng"));
        if (c.germanPresent)
            put(QStringLiteral("german.lng"), kEnglish);
        else
            QDir(folder()).remove(QStringLiteral("german.lng"));
        m_prompter.clear();
        // The recorder keeps counting across loop rounds, so each round checks its own increase.
        const int before = m_fatal.calls();
        EXPECT_FALSE(load(QStringLiteral("german.lng")));
        EXPECT_EQ(m_fatal.calls(), before + 1);
        ASSERT_EQ(m_prompter.texts().size(), 1);
        EXPECT_EQ(m_prompter.texts().first(),
            QStringLiteral("Error: open language file: ") + folder() + "/english.lng");
    }
}

// A table needs more than ten entries. Exactly ten fail with the "missing lines" message, and one
// more line is enough to pass.
TEST_F(TranslationTest, tenEntriesOrFewer_failWithMissingLines)
{
    QByteArray ten;
    for (int n = 1000; n < 1010; ++n)
        ten += QByteArray::number(n) + ",text\r\n";
    put(QStringLiteral("english.lng"), ten);
    EXPECT_FALSE(load(QStringLiteral("english.lng")));
    ASSERT_EQ(m_prompter.texts().size(), 1);
    EXPECT_EQ(m_prompter.texts().first(), QStringLiteral("Error loading language file: missing lines"));

    m_prompter.clear();
    put(QStringLiteral("english.lng"), ten + "1010,eleventh\r\n");
    EXPECT_TRUE(load(QStringLiteral("english.lng")));
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

// While English is only completing another file, a bracket line is an error with its own message
// naming english.lng. When English is chosen, the same line just ends the table, so 2002 is never
// read.
TEST_F(TranslationTest, badLineInEnglishCompletion_failsWithItsOwnMessage)
{
    put(QStringLiteral("english.lng"), kEnglish + "[Dialogs]\r\n2002,More\r\n");
    put(QStringLiteral("german.lng"), "1003,Ja\r\n");
    EXPECT_FALSE(load(QStringLiteral("german.lng")));
    ASSERT_EQ(m_prompter.texts().size(), 1);
    EXPECT_EQ(m_prompter.texts().first(), QStringLiteral("Error in file english.lng, \r\rline: [Dialogs]"));

    // Chosen on its own, the same line simply ends the table.
    m_prompter.clear();
    EXPECT_TRUE(load(QStringLiteral("english.lng")));
    EXPECT_EQ(GetText(2002), kNotFound);
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

// Both the files on disk and the name asked for differ in case, yet they match. AvailableLanguages
// reports lower-case names without the extension.
TEST_F(TranslationTest, fileNamesMatchCaseBlind)
{
    put(QStringLiteral("English.LNG"), kEnglish);
    put(QStringLiteral("German.lng"), "1003,Jawohl\r\n");
    EXPECT_TRUE(load(QStringLiteral("german.lng")));
    EXPECT_EQ(GetText(1003), QStringLiteral("Jawohl"));
    EXPECT_EQ(GetText(1004), QStringLiteral("Cancel"));
    EXPECT_TRUE(m_prompter.texts().isEmpty());
    EXPECT_EQ(AvailableLanguages(folder()), QStringList({ "english", "german" }));
}

// The three captions come from entries 1003, 1004 and 2572 of the table just loaded.
TEST_F(TranslationTest, successfulLoadSetsTaskDialogCaptions)
{
    put(QStringLiteral("english.lng"), kEnglish);
    put(QStringLiteral("german.lng"),
        "1003,Jawohl\r\n1004,Abbrechen\r\n2572,Schlie\xC3\x9F"
        "en\r\n");
    ASSERT_TRUE(load(QStringLiteral("german.lng")));
    EXPECT_EQ(taskDialogCaptions().ok, QStringLiteral("Jawohl"));
    EXPECT_EQ(taskDialogCaptions().cancel, QStringLiteral("Abbrechen"));
    EXPECT_EQ(taskDialogCaptions().third, QStringLiteral("Schließen"));
}

// German.lng loads through the case-blind match, but ChooseByLanguage picks the second text only
// when the current file name is exactly "german.lng".
TEST_F(TranslationTest, chooseByLanguage_onlyForExactlyGermanLng)
{
    put(QStringLiteral("english.lng"), kEnglish);
    put(QStringLiteral("german.lng"), "1003,Ja\r\n");
    ASSERT_TRUE(load(QStringLiteral("german.lng")));
    EXPECT_EQ(ChooseByLanguage(QStringLiteral("Yes"), QStringLiteral("Ja")), QStringLiteral("Ja"));
    ASSERT_TRUE(load(QStringLiteral("German.lng")));
    EXPECT_EQ(ChooseByLanguage(QStringLiteral("Yes"), QStringLiteral("Ja")), QStringLiteral("Yes"));
    ASSERT_TRUE(load(QStringLiteral("english.lng")));
    EXPECT_EQ(ChooseByLanguage(QStringLiteral("Yes"), QStringLiteral("Ja")), QStringLiteral("Yes"));
}

TEST_F(TranslationTest, reloadLanguage_badFileFallsBackToEnglish_thenAppliesTexts)
{
    put(QStringLiteral("english.lng"), kEnglish);
    put(QStringLiteral("german.lng"), "not a line\r\n");
    QStringList applied;
    // Both hooks should run after the reload, in the order they were added. The callback removed
    // at 271 should not run.
    const LanguageTextsHook first([&] { applied << QStringLiteral("menu:") + GetText(1003); });
    const int removed = AddLanguageTextsCallback([&] { applied << QStringLiteral("removed"); });
    const LanguageTextsHook second([&] { applied << QStringLiteral("tabs"); });
    RemoveLanguageTextsCallback(removed);

    QString setting = QStringLiteral("german.lng");
    // The bad chosen file makes the loader fall back to English, so "menu:" sees English text 1003
    // and the setting is rewritten to english.lng.
    EXPECT_TRUE(ReloadLanguage(setting, folder()));
    EXPECT_EQ(setting, QStringLiteral("english.lng"));
    EXPECT_EQ(applied, QStringList({ "menu:OK", "tabs" }));
    EXPECT_EQ(m_fatal.calls(), 0);

    // Nothing usable at all: the process would end.
    put(QStringLiteral("english.lng"), "1000,only one\r\n");
    setting = QStringLiteral("german.lng");
    applied.clear();
    // English with one entry is below the minimum, so the loader cannot fall back. It records a
    // fatal exit and runs no callbacks.
    EXPECT_FALSE(ReloadLanguage(setting, folder()));
    EXPECT_EQ(m_fatal.calls(), 1);
    EXPECT_TRUE(applied.isEmpty());
}

TEST_F(TranslationTest, getTextFromOtherThreadsDuringReload)
{
    put(QStringLiteral("english.lng"), kEnglish);
    put(QStringLiteral("german.lng"), "1003,Jawohl\r\n");
    ASSERT_TRUE(load(QStringLiteral("english.lng")));
    std::atomic<bool> stop = false;
    std::atomic<int> wrong = 0;
    QList<QThread *> readers;
    for (int i = 0; i < 3; ++i) {
        // Each reader accepts only the English or German text for 1003. Anything else, such as an
        // empty or half-built result, is counted as wrong.
        readers << QThread::create([&] {
            while (!stop) {
                const QString t = GetText(1003);
                if (t != QLatin1String("OK") && t != QLatin1String("Jawohl"))
                    ++wrong;
            }
        });
        readers.last()->start();
    }
    // Even rounds load german.lng and odd rounds load english.lng, so the 40 loads alternate and
    // finish on English.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(load(i % 2 ? QStringLiteral("english.lng") : QStringLiteral("german.lng")));
    stop = true;
    for (QThread *t : readers) {
        t->wait();
        delete t;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(TranslationTest, helpFileOfTheLanguage)
{
    // Help folder names are matched case-blind against the language name. A folder without
    // index.html (help_french) is ignored, and the lookup falls back to help/index.html.
    QDir(folder()).mkpath(QStringLiteral("help"));
    QDir(folder()).mkpath(QStringLiteral("Help_German"));
    QDir(folder()).mkpath(QStringLiteral("help_french")); // no page inside
    put(QStringLiteral("Help_German/index.html"), "<html></html>");
    EXPECT_EQ(HelpFile(folder(), QStringLiteral("german.lng")), folder() + "/Help_German/index.html");
    EXPECT_EQ(HelpFile(folder(), QStringLiteral("GERMAN.LNG")), folder() + "/Help_German/index.html");
    EXPECT_EQ(HelpFile(folder(), QStringLiteral("french.lng")), folder() + "/help/index.html");
    EXPECT_EQ(HelpFile(folder(), QStringLiteral("english.lng")), folder() + "/help/index.html");
}

// Within one menu level, each caption gets the first letter or digit that is not yet in used,
// compared case-blind. Text after a tab, existing && pairs and non-Latin letters are skipped. For
// example, "Open" takes O, so "Options" gets p; "ab" and "ba" take a and b, leaving nothing for
// "AB".
TEST(TranslationAccelerators, oneMenuLevel)
{
    const struct
    {
        QStringList captions;
        QStringList expected;
    } cases[] = {
        { { "Open", "Options" }, { "&Open", "O&ptions" } },
        { { "Save\tCtrl+S", "Save all\tCtrl+Shift+S" }, { "&Save\tCtrl+S", "S&ave all\tCtrl+Shift+S" } },
        { { "&Edit", "E&xit" }, { "&Edit", "E&xit" } }, // old markers go, letters are chosen afresh
        { { "A && B", "&&AB" }, { "&A && B", "&&A&B" } },
        { { "\u0424\u0430\u0439\u043B", "x" }, { "\u0424\u0430\u0439\u043B", "&x" } },
        { { "ab", "ba", "AB" }, { "&ab", "&ba", "AB" } },
        { { "2 columns", "3", "22" }, { "&2 columns", "&3", "22" } },
        { { "Ümlaut", "" }, { "\u00DC&mlaut", "" } },
    };
    for (const auto &c : cases) {
        // used is shared only between the captions of one case, since each case stands for a
        // separate menu level.
        QString used;
        QStringList out;
        for (const QString &caption : c.captions)
            out << AssignAccelerator(caption, used);
        EXPECT_EQ(out, c.expected) << c.captions.join('|').toStdString();
    }
}

// In the completion role, a number already present (1003) is skipped, only the first 1004 is
// taken, and the & is not doubled.
TEST(TranslationParser, completionAddsOnlyNewNumbers_andBracketIsAnError)
{
    QList<TransTextStruct> entries { { 1003, QStringLiteral("Ja") } };
    const LanguageParseResult r = ParseLanguageFile(
        "1003,OK\r\n1004,A & B\r\n1004,second\r\n", LanguageFileRole::EnglishCompletion, entries);
    EXPECT_EQ(r.outcome, LanguageParseResult::Outcome::Complete);
    EXPECT_EQ(entries,
        (QList<TransTextStruct> { { 1003, QStringLiteral("Ja") }, { 1004, QStringLiteral("A & B") } }));
    // The switch belongs to the chosen file only.
    EXPECT_TRUE(ParseLanguageFile("; rethinkhotkeys=0\r\n", LanguageFileRole::EnglishCompletion, entries)
                    .autoAccelerators);
    const LanguageParseResult bad
        = ParseLanguageFile("[section]\r\n", LanguageFileRole::EnglishCompletion, entries);
    EXPECT_EQ(bad.outcome, LanguageParseResult::Outcome::BadLine);
    EXPECT_EQ(bad.badLine, QStringLiteral("[section]"));
}

} // namespace
