#pragma once

#include "support/TestFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ov::test {

// A small Hunspell dictionary "<folder>/<name>.aff" + ".dic" holding exactly
// the given words, written in the given encoding ("UTF-8", "ISO8859-1" or
// "microsoft-cp1251"), so that a test knows every word and suggestion.
inline void writeSpellDictionary(const QString &folder, const QString &name, const QByteArray &encoding,
    const QStringList &words,
    const QString &tryChars = QStringLiteral("esianrtolcdugmphbyfvkwzxjqäöüßéèêïëçвиетрп"))
{
    const auto encode = [&](const QString &text) -> QByteArray {
        if (encoding == "UTF-8")
            return text.toUtf8();
        if (encoding == "ISO8859-1")
            return text.toLatin1();
        // microsoft-cp1251: ASCII and the basic Cyrillic letters.
        QByteArray out;
        for (const QChar c : text) {
            const ushort u = c.unicode();
            if (u < 0x80)
                out += char(u);
            else if (u >= 0x410 && u <= 0x44F)
                out += char(0xC0 + (u - 0x410));
        }
        return out;
    };
    const QByteArray aff = "SET " + encoding + "\nTRY " + encode(tryChars) + "\n";
    QByteArray dic = QByteArray::number(words.size()) + "\n";
    for (const QString &w : words)
        dic += encode(w) + "\n";
    writeAll(folder + QLatin1Char('/') + name + QStringLiteral(".aff"), aff);
    writeAll(folder + QLatin1Char('/') + name + QStringLiteral(".dic"), dic);
}

} // namespace ov::test
