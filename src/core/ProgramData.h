#pragma once

#include <QString>
#include <QStringList>

namespace ov {

// Read-only program data (lang/, templates/, dict/) lies next to the
// executable in the build tree and under share/ostravelina when installed.
// Returns the first candidate folder that holds the given entry, else the
// folder next to the executable.
QString ProgramDataFolder(const QString &entry);
QStringList ProgramDataCandidates();

} // namespace ov
