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

// The switches that make a start a command-line tool: no window opens and
// the program ends after printing.
//   "--help", "-h", "-?", "/?"            the switches
//   "--search WORDS", "--search=WORDS"    the paths of the matching notes
//   "--location N", "--location=N"        search note location N (1-based,
//                                         as in the locations menu)
//   "--one-word", "--match-case", "--whole-words"  the search options
struct CommandLineRequest
{
    bool help = false;
    bool search = false;
    QString searchText;
    int location = 0; // 0: the current notes folder
    bool oneWord = false;
    bool matchCase = false;
    bool wholeWords = false;
    QString error; // a switch without its value, or a location that is no number
    bool operator==(const CommandLineRequest &) const = default;
    bool runsWithoutWindow() const { return help || search || !error.isEmpty(); }
};
CommandLineRequest ParseCommandLineRequest(const QStringList &arguments);
// The text of "--help": every switch the program understands.
QString CommandLineHelp();

} // namespace ov
