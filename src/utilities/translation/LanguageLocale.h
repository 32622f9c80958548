#pragma once

#include <QLocale>
#include <QString>

namespace ov {

// The locale of an interface language, named by its language file: the base
// name matched case-blind against Qt's English and native language names
// ("german.lng", "Deutsch.lng"). The system's own locale when it speaks that
// language (so its country is kept) or when the name is unknown.
QLocale LocaleOfLanguageFile(const QString &fileName);

// Makes the language's locale the default one (date picker, month and day
// names, symbol subsets) and installs Qt's own translations of that
// language (file and colour dialogs, standard buttons) in place of those of
// an earlier language. `translationsFolder` empty: Qt's installed ones.
// False when Qt has no translation for it (English needs none).
bool ApplyLanguageLocale(const QString &fileName, const QString &translationsFolder = {});

} // namespace ov
