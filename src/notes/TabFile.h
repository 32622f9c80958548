#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The tab file: the open tabs of the Notes module, written to "tabs.grp" in
// the config folder at every save-all and reopened at the next start; the
// same format stores the named tab groups ("<name>.grp" in the groups
// folder). UTF-8 without byte-order mark, CR LF line ends:
//
//   Selected=<path of the active tab's note>   (first line)
//   File=<path>                                (one per tab, in tab order)
//   Locked=1                                   (right after a locked tab's File=)
//
// Paths are drive-relative ("$" for the program's drive). A tab holding an
// encrypted note open with its password is left out entirely, so reopening
// never asks for a password; an empty tab is "File=" with an empty path.

namespace ov {

inline constexpr char kTabFileName[] = "tabs.grp";
inline constexpr char kGroupFileExtension[] = ".grp";
inline constexpr char kGroupsFolderName[] = "groups";

// --- writing -----------------------------------------------------------------

// One tab as the tab file sees it.
struct OpenTab
{
    QString path; // the note's file; empty for an empty tab
    bool locked = false;
    bool encryptedWithPassword = false; // an encrypted note open with its password
};

// The text of the tab file for these tabs; activeIndex is the index of the
// active tab in `tabs` (-1 or out of range: none is active). A path holding a
// line break cannot be stored in a line-based file and its tab is left out
// like an encrypted one, so the file never gains lines the user did not have.
QString TabFileText(const QList<OpenTab> &tabs, int activeIndex, const QString &programPath);
QByteArray TabFileBytes(const QList<OpenTab> &tabs, int activeIndex, const QString &programPath);
// Written atomically through the file layer, without backup generations;
// not written at all when the file already holds exactly these bytes.
bool WriteTabFile(
    const QString &path, const QList<OpenTab> &tabs, int activeIndex, const QString &programPath);

// --- reading -----------------------------------------------------------------

// One "File=" line with the "Locked=1" that followed it.
struct TabFileEntry
{
    QString path; // drive letter restored, trimmed; empty for an empty tab
    bool locked = false;
    bool operator==(const TabFileEntry &) const = default;
};

struct TabFileContent
{
    QList<TabFileEntry> files;
    // Every "Selected=" value in file order (drive letters restored); the
    // last one that names an existing file is the tab to activate.
    QStringList selected;
};

// Lines without "=" and unknown keys are ignored; keys are case-blind,
// values trimmed. "Locked=1" belongs to the latest "File=" line before it;
// one before any "File=" line is ignored.
TabFileContent ParseTabFile(const QStringList &lines, const QString &programPath);
// False (and empty content) when the file does not exist or cannot be read.
bool LoadTabFile(const QString &path, const QString &programPath, TabFileContent &content);

// --- reopening -----------------------------------------------------------------

// What reopening needs of the tab row. The UI implements it over its page
// control; tests implement it over a list.
class TabHost
{
public:
    virtual ~TabHost() = default;
    // The path names an existing regular file.
    virtual bool fileExists(const QString &path) const = 0;
    // A tab already holds this file.
    virtual bool isOpenInTab(const QString &path) const = 0;
    virtual int tabCount() const = 0;
    // Appends a tab and makes it active; false when there is no room for it.
    virtual bool newTab() = 0;
    // Loads the file into the active tab, or activates the tab that already
    // holds it; false when the file cannot be opened.
    virtual bool openFileInActiveTab(const QString &path) = 0;
    virtual void closeActiveTab() = 0;
    virtual void lockActiveTab() = 0;
    virtual bool activateTabOf(const QString &path) = 0;
    virtual void selectEntryOfPath(const QString &path) = 0;
    // The active tab must keep the note it shows (a locked tab, or a note
    // whose changes could not be saved): the next file gets a tab of its own.
    virtual bool activeTabKeepsItsNote() const { return false; }
    // The row had no room for the entry's tab, so its file stays closed.
    virtual void noRoomFor(const TabFileEntry &) { }
};

// Opens the files of a tab file. Files go into new tabs once a file has got
// a tab ("tabs.grp" at start-up fills the existing empty first tab first);
// with firstInNewTab (opening a group) every file not yet open gets a new
// tab, so the active tab is never reused. Missing files are skipped; files
// already open are activated; a file that cannot be opened leaves no empty
// tab behind (unless it was the only tab), and an empty tab that a failed
// open left is reused by the next file. "Locked=1" locks the file's tab only
// when the file got one. The selected file's tab ends active and its entry
// is selected in the note tree. Returns true when any file got a tab.
bool ReopenTabs(const TabFileContent &content, bool firstInNewTab, TabHost &host);
// LoadTabFile, then ReopenTabs; false when the file does not exist.
bool ReadTabFile(const QString &path, bool firstInNewTab, const QString &programPath, TabHost &host);

// The steps ReopenTabs would take when every open succeeds, for callers that
// want to know ahead (and for checking the rule without a tab row).
enum class TabReopenAction {
    Skip, // the file does not exist
    Activate, // already open: its tab becomes active
    OpenInActiveTab, // loaded into the (empty) active tab
    OpenInNewTab, // a new tab is created for it
};
struct TabReopenStep
{
    QString path;
    TabReopenAction action = TabReopenAction::Skip;
    bool lock = false;
    bool operator==(const TabReopenStep &) const = default;
};
struct TabReopenPlan
{
    QList<TabReopenStep> steps;
    QString activePath; // the file whose tab ends active; empty: none chosen
};
TabReopenPlan PlanTabReopen(const TabFileContent &content, bool firstInNewTab,
    const std::function<bool(const QString &)> &fileExists,
    const std::function<bool(const QString &)> &isOpen);

// --- groups ------------------------------------------------------------------

// The config folder's "groups".
QString GroupsFolder(const QString &configFolder);
// groupsFolder/<name>.grp
QString GroupFilePath(const QString &groupsFolder, const QString &name);
// ".grp" extension, case-blind.
bool IsGroupFileName(const QString &fileName);
// The file name without its extension: the group's caption.
QString GroupNameOf(const QString &fileName);
// The groups of the folder, one per ".grp" file, sorted case-blind.
QStringList ListGroups(const QString &groupsFolder);
// The group file whose name equals `name` case-blind; empty when none.
QString FindGroupFile(const QString &groupsFolder, const QString &name);
// The backup generations a deleted group leaves: <name>.grp_bak, _bak2, _bak3.
QStringList GroupBackupFiles(const QString &groupsFolder, const QString &name);

} // namespace ov
