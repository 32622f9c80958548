/*
 * Maps an interface language file to a QLocale and switches Qt's default locale and Qt's own
 * translations to it. ApplyLanguageLocale keeps at most one translator installed across calls,
 * removing the previous one before loading the next.
 */
#include "utilities/translation/LanguageLocale.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace ov {

QLocale LocaleOfLanguageFile(const QString &fileName)
{
    const QString base = QFileInfo(fileName).completeBaseName();
    const QLocale system = QLocale::system();
    // Walks every Qt language in enum order and returns the first whose English or native name
    // equals the file's base name; "german.lng" gives the base "german".
    for (int l = QLocale::AnyLanguage + 1; l <= QLocale::LastLanguage; ++l) {
        const auto language = QLocale::Language(l);
        const QString english = QLocale::languageToString(language);
        if (english.isEmpty())
            continue;
        const QLocale locale(language);
        // An unknown language gives back the C locale.
        if (locale.language() != language)
            continue;
        if (base.compare(english, Qt::CaseInsensitive) != 0
            && base.compare(locale.nativeLanguageName(), Qt::CaseInsensitive) != 0)
            continue;
        return system.language() == language ? system : locale;
    }
    return system;
}

bool ApplyLanguageLocale(const QString &fileName, const QString &translationsFolder)
{
    // Owns the installed translator between calls; the application only holds a pointer to it, so
    // it must stay alive until it is removed.
    static std::unique_ptr<QTranslator> installed;
    const QLocale locale = LocaleOfLanguageFile(fileName);
    QLocale::setDefault(locale);
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (locale.language() == QLocale::English)
        return false;
    const QString folder
        = translationsFolder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : translationsFolder;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

} // namespace ov
