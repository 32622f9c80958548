/*
 * Lists the folders that may hold read-only program data, the executable's folder first, and picks
 * the first that contains an entry.
 */
#include "core/ProgramData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ov {

QStringList ProgramDataCandidates()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    // An executable in /usr/bin gives /usr/share/ostravelina.
    return {exeDir, QDir::cleanPath(exeDir + QStringLiteral("/../share/ostravelina"))};
}

QString ProgramDataFolder(const QString &entry)
{
    const QStringList candidates = ProgramDataCandidates();
    for (const QString &dir : candidates) {
        if (QFileInfo::exists(dir + QLatin1Char('/') + entry))
            return dir;
    }
    return candidates.first();
}

} // namespace ov
