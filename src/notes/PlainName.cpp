/*
 * Checks a name typed for a note or folder: after trimming, it must be non-empty, contain no ".",
 * "&" or control characters, and be accepted by CheckNoteName.
 */
#include "notes/PlainName.h"

#include "notes/NoteFileOps.h"

namespace ov {

PlainNameCheck CheckPlainName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return PlainNameCheck::Empty;
    // A plain name is a note name without "." and "&".
    for (const QChar c : trimmed) {
        if (c == QLatin1Char('.') || c == QLatin1Char('&') || c.unicode() < 0x20)
            return PlainNameCheck::Invalid;
    }
    return CheckNoteName(trimmed) == NoteNameCheck::Accepted ? PlainNameCheck::Valid
                                                             : PlainNameCheck::Invalid;
}

} // namespace ov
