#pragma once

#include <QString>
#include <QStringList>

namespace ov {

// What the command line asks of a start.
struct StartupOptions
{
    bool minimize = false; // start minimised (to the tray when a tray setting is on)
    QString noteFile; // the note to open once the window is up
    QString notesFolder; // the notes folder to use instead of the configured one
    bool uninstall = false; // the uninstall switch
    bool operator==(const StartupOptions &) const = default;
};

// Reads the arguments of a start (the first one is the program and is
// skipped). Switch names are compared case-blind; file and folder names keep
// their letter case, because on this platform "Notes/A.rvf" and
// "notes/a.rvf" are different files.
//
// Understood forms:
//   "/minimize", "--minimize"
//   "/note=\"PATH\"", "/note=PATH", "--note=PATH"
//   "/notedir=\"PATH\"", "/notedir=PATH", "--notedir=PATH"
//   "/uninstall", "-uninstall", "--uninstall"
// A quoted value runs to the next double quote, also across arguments that
// a launcher split at blanks ("/note=\"My" "note.rvf\"" names "My note.rvf");
// a missing closing quote takes the rest of the command line. The notes
// folder is returned without a trailing separator. Unknown arguments are
// ignored; the last of repeated switches wins.
StartupOptions ParseStartupOptions(const QStringList &arguments);

} // namespace ov
