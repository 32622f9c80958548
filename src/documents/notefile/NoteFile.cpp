/*
 * Builds the texts a note tab shows or asks with, and retries a save. Every function but the last
 * is a pure string computation; SaveWithRetries calls the given attempt repeatedly and sleeps on
 * the shared clock between tries.
 */
#include "documents/notefile/NoteFile.h"

#include "core/Clock.h"
#include "core/PathIdentity.h"
#include "utilities/translation/Translation.h"

#include <QDir>
#include <QFileInfo>

namespace ov {

QString NoteLockFileName(const QString &notePath)
{
    // The lock file sits beside the note, named after the whole path: "/n/a.rvf" gives
    // "/n/a.rvf.tmp".
    return notePath + QLatin1String(".tmp");
}

QString LockedNoteQuestion(const QString &notePath)
{
    QString shown = notePath;
    // A path of 120 characters becomes "..." plus its last 95, so 98 characters in all.
    if (shown.size() > 100)
        shown = QLatin1String("...") + shown.right(95);
    return shown + QLatin1String("\n\n") + GetText(2346) + QLatin1Char('\n') + GetText(2347);
}

QString NoteCaption(const QString &notePath)
{
    const QString name = QFileInfo(notePath).fileName();
    // The last dot counts: "a.b.rvf" gives "a.b", "README" stays whole, and ".hidden" gives an
    // empty caption because the dot is at index 0.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString TabHint(const QString &caption, const QString &notePath, const QString &notesFolder)
{
    QString folder = QFileInfo(notePath).path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // cut is the index of the location's last "/": for "/home/u/Notes" it is 7, so mid(8) keeps
    // "Notes/Work/"; a location without "/" gives -1 and the whole folder is kept.
    QString location = QDir::cleanPath(notesFolder);
    if (!location.isEmpty() && PathIsInFolder(notePath, location)) {
        // Keep the location's own folder name: "/home/u/Notes/Work/" shows as
        // "Notes/Work/".
        const qsizetype cut = location.lastIndexOf(QLatin1Char('/'));
        folder = folder.mid(cut + 1);
    }
    return GetText(2472) + QLatin1Char(' ') + caption + QLatin1Char('\n') + GetText(2534) + QLatin1Char(' ')
        + folder;
}

QString HtmlEscape(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("&nbsp;");
    QString s = text;
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    // Runs after the angle brackets are escaped, so the inserted "<br>" survives; a lone CR or LF
    // is left as it is.
    s.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    return s;
}

bool SaveWithRetries(const std::function<bool()> &attempt)
{
    // Four attempts in total; when all fail the sleeps add up to 1250 ms.
    static constexpr int kPauses[] = { 250, 500, 500 };
    if (attempt())
        return true;
    for (int pause : kPauses) {
        clock().sleepMs(pause);
        if (attempt())
            return true;
    }
    return false;
}

} // namespace ov
