/*
 * Runs the global search from the command line. The arguments are parsed, the data folders and
 * settings are set up, a folder is chosen, and every match is printed as it arrives. Each failure
 * before the search returns exit code 2.
 */
#include "notes/search/CommandLineSearch.h"

#include "core/Settings.h"
#include "notes/NoteLocations.h"
#include "notes/search/GlobalSearch.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace ov {

int PrintSearchResults(
    const QString &notesFolder, const CommandLineRequest &request, QTextStream &out, QTextStream &err)
{
    SearchRequest search;
    search.notesFolder = notesFolder;
    search.startFolder = notesFolder;
    search.scope = SearchScope::AllFolders;
    // allWords is the inverse of the one-word flag, so by default every word must be found.
    search.options
        = { SplitSearchWords(request.searchText), !request.oneWord, request.matchCase, request.wholeWords };
    if (search.options.words.isEmpty()) {
        err << "ostravelina: --search needs at least one word\n";
        return 2;
    }
    int found = 0;
    // All notes below the folder are searched with one thread per ideal core, at least one. The
    // sink prints and flushes each path at once, so a reader sees results while the search is
    // still running.
    GlobalSearch().run(search, qMax(1, QThread::idealThreadCount()), [&out, &found](const SearchResult &r) {
        out << QDir::toNativeSeparators(r.path) << '\n';
        out.flush();
        ++found;
    });
    return found > 0 ? 0 : 1;
}

QString CommandLineSearchFolder(const CommandLineRequest &request, const StartupOptions &options,
    const QString &configuredFolder, QString &error)
{
    QString folder = configuredFolder;
    // A location number above zero takes precedence, and its failures are reported rather than
    // passed over.
    if (request.location > 0) {
        const NoteLocationTarget target = ResolveNoteLocation(CurrentNoteLocationsSource(), request.location);
        if (target.outcome == NoteLocationTarget::Outcome::NoSuchEntry) {
            error = QStringLiteral("there is no note location %1").arg(request.location);
            return {};
        }
        if (target.outcome == NoteLocationTarget::Outcome::FolderMissing) {
            error = target.message;
            return {};
        }
        folder = target.folder;
    } else if (!options.notesFolder.isEmpty() && QFileInfo(options.notesFolder).isDir()) {
        folder = options.notesFolder;
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        error = QStringLiteral("the notes folder is missing: %1").arg(QDir::toNativeSeparators(folder));
        return {};
    }
    return folder;
}

int RunCommandLineSearch(
    const QStringList &arguments, const FolderEnvironment &env, QTextStream &out, QTextStream &err)
{
    const CommandLineRequest request = ParseCommandLineRequest(arguments);
    if (!request.error.isEmpty()) {
        err << "ostravelina: " << request.error << '\n';
        return 2;
    }
    AAA_STRUCT &s = Settings();
    // No message is written here when the folders cannot be set up.
    if (!InitFolders(s, env))
        return 2;
    LoadSettings(s.configFolder + QStringLiteral("/velinpad.ini"), s, env.programFilePath, DefaultInterfaceFont());
    QString error;
    const QString folder = CommandLineSearchFolder(request, ParseStartupOptions(arguments), s.notesFolder, error);
    if (folder.isEmpty()) {
        err << "ostravelina: " << error << '\n';
        return 2;
    }
    return PrintSearchResults(folder, request, out, err);
}

} // namespace ov
