#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The registered note locations of "velinpad.paths" in the config folder:
// one line per location, "name TAB folder TAB flag", UTF-8 with CR LF. The
// folder is stored drive-relative ("$" for the program's drive); the flag is
// "1" when the location's notes are closed whenever the main window is
// minimised. The default notes folder is never listed. Only the locations
// dialog writes the file.
//
// Folders are compared case-blind with a trailing separator (see
// SameNotesFolder), as every rule about locations does.

namespace ov {

inline constexpr char kNoteLocationsFileName[] = "velinpad.paths";

// Where the file is and what restores its drive letters.
struct NoteLocationsSource
{
    QString pathsFile; // the full path of "velinpad.paths"
    QString programPath; // the running program file (supplies "$")
};

// The config folder's "velinpad.paths".
QString NoteLocationsFile(const QString &configFolder);
// From the process-wide settings record and the running program.
NoteLocationsSource CurrentNoteLocationsSource();

// The three fields of a line, cut at the first TAB, CR or LF each; a
// missing field is empty and anything after the third is ignored.
struct NoteLocationFields
{
    QString name;
    QString folder; // as stored (drive-relative)
    QString flag;
};
NoteLocationFields SplitNoteLocationLine(const QString &line);

// A line that is empty once its TABs are removed and blanks trimmed is no
// location and is skipped everywhere.
bool IsBlankNoteLocationLine(const QString &line);

// One non-blank line of the file.
struct NoteLocation
{
    QString line; // the line as it stands in the file
    QString name; // field 1
    QString folder; // field 2 with the drive letter restored
    bool closeOnMinimize = false; // field 3 is "1"
    // 1-based position among the non-blank lines of the file, which is what
    // the locations menus hand to a switch.
    int index = 0;
};
NoteLocation ParseNoteLocation(const QString &line, const QString &programPath);

// The non-blank lines of the file, in file order. A missing or unreadable
// file gives an empty list.
QList<NoteLocation> ReadNoteLocations(const NoteLocationsSource &source);
QList<NoteLocation> ParseNoteLocations(const QStringList &lines, const QString &programPath);

// The folder ending in exactly one "/": trailing "/" and "\" (folders
// written on Windows) are replaced by it. An empty folder stays empty.
QString WithTrailingSeparator(const QString &folder);
// Case-blind, both with a trailing separator. Case-blind on every platform
// because the locations file and the user's folders are matched that way
// throughout; two folders that differ only in case on a case-sensitive file
// system count as one location here.
bool SameNotesFolder(const QString &a, const QString &b);

// The display name of the first location whose folder is `folder`; else
// the last component of the folder's path.
QString LocationNameOf(const QList<NoteLocation> &locations, const QString &folder);
QString LocationNameOf(const QString &folder, const NoteLocationsSource &source);

// --- locations menus ----------------------------------------------------------

struct NoteLocationMenuEntry
{
    QString caption; // the location's name, as stored
    bool checked = false;
    int index = 0; // see NoteLocation::index
    bool operator==(const NoteLocationMenuEntry &) const = default;
};

struct NoteLocationMenuModel
{
    // The fixed entry for the default location: checked when the current
    // notes folder is the default one.
    bool defaultChecked = false;
    // One entry per location in file order; an entry is checked when its
    // folder is the current notes folder (several can be).
    QList<NoteLocationMenuEntry> entries;
};
NoteLocationMenuModel BuildNoteLocationMenu(
    const QList<NoteLocation> &locations, const QString &currentFolder, const QString &defaultFolder);

// --- switching ----------------------------------------------------------------

struct NoteLocationTarget
{
    enum class Outcome {
        NoSuchEntry, // no location at that position: nothing happens
        FolderMissing, // show `message`; the current location stays
        Found, // switch to `folder`
    };
    Outcome outcome = Outcome::NoSuchEntry;
    QString folder; // with the drive letter restored
    QString message; // for FolderMissing: "Directory not found:" and the folder
};
// The location at the 1-based position among the non-blank lines, with its
// folder checked on disk.
NoteLocationTarget ResolveNoteLocation(const QList<NoteLocation> &locations, int index);
NoteLocationTarget ResolveNoteLocation(const NoteLocationsSource &source, int index);

// --- closing notes on minimising -------------------------------------------

// The folders of the locations whose notes are closed when the main window
// is minimised, in file order. A location without a folder is left out: an
// empty folder would be contained in every note's path.
QStringList CloseOnMinimizeFolders(const QList<NoteLocation> &locations);
QStringList CloseOnMinimizeFolders(const NoteLocationsSource &source);
// Whether the note's path contains, case-blind, one of the folders.
bool NoteLiesInFolders(const QString &notePath, const QStringList &folders);

// --- location panel -----------------------------------------------------------

struct NoteLocationPanelState
{
    QString text; // LocationNameOf the current notes folder
    bool visible = false; // only away from the default notes folder
};
NoteLocationPanelState LocationPanelState(
    const QList<NoteLocation> &locations, const QString &currentFolder, const QString &defaultFolder);

// --- the locations dialog's list ------------------------------------------

// The file's lines for the dialog: sorted case-blind by their full text,
// blank lines dropped. A missing file gives an empty list.
QStringList LoadNoteLocationLines(const QString &pathsFile);
// Something exists under the name that cannot be read as the list (a file
// without read permission, a folder, a broken link). The list is then
// neither shown for editing nor written over.
bool NoteLocationsFileUnreadable(const QString &pathsFile);
void SortNoteLocationLines(QStringList &lines);
// What the editor's OK accepts: name and folder not blank after trimming.
bool IsValidNoteLocationInput(const QString &name, const QString &folder);
// name TAB drive-relative folder TAB "1"/"0". TAB, CR and LF inside the name
// or the folder become blanks, as they would otherwise split the line into
// other fields.
QString BuildNoteLocationLine(
    const QString &name, const QString &folder, bool closeOnMinimize, const QString &programPath);
// The dialog's closing save: three backup generations rotated ("_bak" then
// holds the previous list), the lines sorted case-blind and written with CR
// LF. A list identical to the file's content is not written again, so an
// unchanged dialog does not replace the previous list in "_bak" with a copy
// of the current one. False when the write failed, and, without writing,
// when the existing file cannot be read: an empty list read from it would
// otherwise replace the user's locations.
bool SaveNoteLocationLines(const QString &pathsFile, QStringList lines);

} // namespace ov
