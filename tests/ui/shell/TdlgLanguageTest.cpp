/*
 * Tests the language dialog and the language command against a temporary folder of language files.
 * Each test fills the folder with empty files (touch) when only the names matter, or with copies
 * of the shipped translations (copyShipped) when the texts are loaded. It then builds the dialog
 * directly, or lets test::whenModal answer it when choose or RunLanguageCommand opens it modally.
 * The checks cover the listed entries, the returned file name, the loaded texts and how often the
 * texts hook ran. TearDown loads the shipped English file again, because the loaded language
 * outlives a test that switched to German or to a broken file.
 */
#include "ui/shell/TdlgLanguage.h"

#include "support/ModalHelper.h"
#include "core/FatalExit.h"
#include "support/ScriptedPrompter.h"
#include "utilities/translation/Translation.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// The shipped language folder in the source tree, read by TearDown and copyShipped.
const QString kLanguageFolder = QStringLiteral(OV_SOURCE_DIR "/resources/lang");

// Collects the combo box items in their shown order, so that the whole list can be compared in one
// expectation.
QStringList entries(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

class TdlgLanguageTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Puts English from the shipped folder back after every test, so that texts loaded here do not
    // leak into later tests.
    void TearDown() override { LoadLanguage(QStringLiteral("english.lng"), kLanguageFolder); }

    // Creates an empty file in the temporary folder and fails the test if that is not possible;
    // the listing tests only look at file names.
    void touch(const QString &name)
    {
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Copies a shipped language file into the temporary folder under a possibly different name,
    // for tests that really load its texts.
    void copyShipped(const QString &name, const QString &as)
    {
        ASSERT_TRUE(QFile::copy(kLanguageFolder + QLatin1Char('/') + name, m_dir.filePath(as)));
    }

    QTemporaryDir m_dir;
};

TEST_F(TdlgLanguageTest, listsLowerCasedLanguageFilesSortedAndSelectsTheCurrentOne)
{
    // Only names ending in ".lng" in any case are expected to be listed: readme.txt and
    // french.lngx are not, and neither is ".lng", which has nothing before the extension. The
    // directory folder.lng is not listed either.
    for (const char *name : { "German.LNG", "english.lng", "czech.Lng", "readme.txt", "french.lngx", ".lng" })
        touch(QLatin1String(name));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.lng")));

    // The current setting is given as "German.lng" but still selects the lower-cased entry
    // "german", and chosenLanguageFile gives the lower-cased name with ".lng" appended.
    TdlgLanguage dialog(m_dir.path(), QStringLiteral("German.lng"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Language..."));
    EXPECT_EQ(dialog.findChild<QLabel *>()->text(), QStringLiteral("Select Language:"));
    auto *box = dialog.findChild<QComboBox *>(QStringLiteral("cmbLanguage"));
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isEditable());
    EXPECT_EQ(entries(box), QStringList({ "czech", "english", "german" }));
    EXPECT_EQ(box->currentText(), QStringLiteral("german"));
    EXPECT_EQ(dialog.chosenLanguageFile(), QStringLiteral("german.lng"));
    const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->text(), QStringLiteral("Close"));
}

TEST_F(TdlgLanguageTest, unknownCurrentLanguageSelectsEnglishOrNothing)
{
    touch(QStringLiteral("english.lng"));
    touch(QStringLiteral("german.lng"));
    {
        // A current language that has no file selects "english" when english.lng exists.
        TdlgLanguage dialog(m_dir.path(), QStringLiteral("klingon.lng"));
        EXPECT_EQ(dialog.findChild<QComboBox *>()->currentText(), QStringLiteral("english"));
    }
    ASSERT_TRUE(QFile::remove(m_dir.filePath(QStringLiteral("english.lng"))));
    // Without english.lng nothing is selected (index -1), yet chosenLanguageFile still returns
    // "english.lng".
    TdlgLanguage dialog(m_dir.path(), QStringLiteral("klingon.lng"));
    EXPECT_EQ(dialog.findChild<QComboBox *>()->currentIndex(), -1);
    EXPECT_EQ(dialog.chosenLanguageFile(), QStringLiteral("english.lng"));
}

TEST_F(TdlgLanguageTest, closeButtonGivesTheChoiceAndClosingOtherwiseLeavesTheSetting)
{
    for (const char *name : { "english.lng", "german.lng", "czech.lng" })
        touch(QLatin1String(name));

    // Registered before choose runs, because choose shows the dialog modally and returns only
    // after the callback has closed it.
    test::whenModal<TdlgLanguage>([](TdlgLanguage &d) {
        auto *box = d.findChild<QComboBox *>();
        box->setCurrentIndex(box->findText(QStringLiteral("czech")));
        d.findChild<QPushButton *>(QStringLiteral("pbClose"))->click();
    });
    // The Close button hands back the selected entry as a file name, here "czech.lng" instead of
    // the current "german.lng".
    EXPECT_EQ(TdlgLanguage::choose(m_dir.path(), QStringLiteral("german.lng")), QStringLiteral("czech.lng"));

    test::whenModal<TdlgLanguage>([](TdlgLanguage &d) {
        auto *box = d.findChild<QComboBox *>();
        box->setCurrentIndex(box->findText(QStringLiteral("czech")));
        d.reject(); // the window's close box
    });
    // Rejecting the dialog returns no choice at all, even though another entry was selected.
    EXPECT_EQ(TdlgLanguage::choose(m_dir.path(), QStringLiteral("german.lng")), std::nullopt);
}

TEST_F(TdlgLanguageTest, languageCommandLoadsTheChoiceAndReappliesTexts)
{
    copyShipped(QStringLiteral("english.lng"), QStringLiteral("english.lng"));
    copyShipped(QStringLiteral("german.lng"), QStringLiteral("german.lng"));
    // English is loaded from the temporary folder so that the command, which reads the same
    // folder, starts from a known language.
    ASSERT_TRUE(LoadLanguage(QStringLiteral("english.lng"), m_dir.path()));
    int applied = 0;
    // Counts each time the command applies the texts again.
    const LanguageTextsHook hook([&] { ++applied; });

    QString setting = QStringLiteral("english.lng");
    test::whenModal<TdlgLanguage>([](TdlgLanguage &d) {
        auto *box = d.findChild<QComboBox *>();
        box->setCurrentIndex(box->findText(QStringLiteral("german")));
        d.findChild<QPushButton *>()->click();
    });
    // The command writes the chosen file back into the setting and loads it; text 2002 then comes
    // from the German file.
    EXPECT_TRUE(RunLanguageCommand(setting, m_dir.path()));
    EXPECT_EQ(setting, QStringLiteral("german.lng"));
    EXPECT_EQ(GetText(2002), QStringLiteral("Speichern"));
    EXPECT_EQ(applied, 1);

    // Closed with the close box: the unchanged language is loaded again.
    ASSERT_TRUE(LoadLanguage(QStringLiteral("english.lng"), m_dir.path()));
    // When the dialog is closed without a choice, the unchanged setting ("german.lng") is loaded
    // again over the English loaded just before, and the texts are applied a second time.
    test::whenModal<TdlgLanguage>([](TdlgLanguage &d) { d.reject(); });
    EXPECT_TRUE(RunLanguageCommand(setting, m_dir.path()));
    EXPECT_EQ(setting, QStringLiteral("german.lng"));
    EXPECT_EQ(GetText(2002), QStringLiteral("Speichern"));
    EXPECT_EQ(applied, 2);
}

TEST_F(TdlgLanguageTest, unusableChoiceFallsBackToEnglish)
{
    copyShipped(QStringLiteral("english.lng"), QStringLiteral("english.lng"));
    QFile broken(m_dir.filePath(QStringLiteral("broken.lng")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // A first line in the "number,text" form followed by a line that is not, so loading this file
    // fails on its second line.
    broken.write("1000,Fine\r\nnot a text line at all\r\n");
    broken.close();
    test::ScriptedPrompter prompter;
    FatalExitRecorder fatal;

    QString setting = QStringLiteral("english.lng");
    test::whenModal<TdlgLanguage>([](TdlgLanguage &d) {
        auto *box = d.findChild<QComboBox *>();
        box->setCurrentIndex(box->findText(QStringLiteral("broken")));
        d.findChild<QPushButton *>()->click();
    });
    // The command still returns true: the setting and the loaded file fall back to English, one
    // message reports the bad line and no fatal exit is recorded.
    EXPECT_TRUE(RunLanguageCommand(setting, m_dir.path()));
    EXPECT_EQ(setting, QStringLiteral("english.lng"));
    EXPECT_EQ(CurrentLanguageFile(), QStringLiteral("english.lng"));
    EXPECT_EQ(GetText(2002), QStringLiteral("Save"));
    EXPECT_EQ(prompter.texts().size(), 1); // the line error of the broken file
    EXPECT_EQ(fatal.calls(), 0);
}

} // namespace
