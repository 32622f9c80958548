#pragma once

#include "core/DataFolders.h"
#include "core/StartupOptions.h"

#include <QString>
#include <QTextStream>

namespace ov {

// "ostravelina --search WORDS": the global search without a window, for
// scripts and launchers. It only reads: no note is opened for editing, no
// lock is taken, nothing is saved, so a running instance is never
// disturbed. Exit codes: 0 a note matched, 1 none did, 2 an error (said
// on `err`).

// Searches every note below the folder and prints one full path per line
// in the global search's order.
int PrintSearchResults(const QString &notesFolder, const CommandLineRequest &request, QTextStream &out,
    QTextStream &err);

// The folder to search: note location N when asked (velinpad.paths of the
// config folder), else the notes folder of the command line, else the
// configured one. Empty with a message in `error` when it cannot be used.
QString CommandLineSearchFolder(const CommandLineRequest &request, const StartupOptions &options,
    const QString &configuredFolder, QString &error);

// The whole run: the data folders and settings are resolved as a start
// resolves them, then the search.
int RunCommandLineSearch(const QStringList &arguments, const FolderEnvironment &env, QTextStream &out,
    QTextStream &err);

} // namespace ov
