/*
 * Tests that an interface language file name selects a QLocale, and that applying one sets the
 * process default locale and Qt's own translations. The tests change process-wide state, so the
 * second test saves and restores the default locale.
 */
#include "utilities/translation/LanguageLocale.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <gtest/gtest.h>

using namespace ov;

TEST(LanguageLocale, theLanguageFileNameChoosesTheLocale)
{
    struct Case
    {
        const char *file;
        QLocale::Language language; // AnyLanguage: the system's locale
    };
    const Case cases[] = {
        { "german.lng", QLocale::German },
        { "Deutsch.lng", QLocale::German },
        { "FRENCH.lng", QLocale::French },
        { "english.lng", QLocale::English },
        { "klingonish.lng", QLocale::AnyLanguage },
    };
    for (const Case &c : cases) {
        const QLocale locale = LocaleOfLanguageFile(QLatin1String(c.file));
        // AnyLanguage marks names that map to no language. Those are expected to give the system
        // locale, read at run time.
        const QLocale::Language expected = c.language == QLocale::AnyLanguage ? QLocale::system().language() : c.language;
        EXPECT_EQ(locale.language(), expected) << c.file;
    }
}

// The German interface gets German dates and Qt's own German texts; going
// back to English removes them again.
TEST(LanguageLocale, applyingALanguageSetsTheDefaultLocaleAndQtsTranslations)
{
    // The test needs Qt's German translation file and stops if it is not installed.
    const QString qtGerman = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm");
    ASSERT_TRUE(QFileInfo::exists(qtGerman)) << "scripts/ov.sh deps installs qt6-translations-l10n";
    // The default locale is process-wide. It is restored at the end so later tests do not see
    // German.
    const QLocale before = QLocale();

    EXPECT_TRUE(ApplyLanguageLocale(QStringLiteral("german.lng")));
    EXPECT_EQ(QLocale().language(), QLocale::German);
    EXPECT_EQ(QLocale().monthName(3), QStringLiteral("März"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    // Applying it again does not stack a second translator.
    EXPECT_TRUE(ApplyLanguageLocale(QStringLiteral("german.lng")));

    // Switching back to English returns false here, while the locale and Qt's texts still revert
    // to English.
    EXPECT_FALSE(ApplyLanguageLocale(QStringLiteral("english.lng")));
    EXPECT_EQ(QLocale().language(), QLocale::English);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    QLocale::setDefault(before);
}
