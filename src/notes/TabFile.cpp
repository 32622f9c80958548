/*
 * Writes the open tabs as tab-file text, reads such text back into entries, and reopens those
 * entries through a TabHost. Reopen holds the one placement rule. ReopenTabs drives it against the
 * real tab row, while PlanTabReopen drives it against PlanningHost, which only records each step
 * and reports every open as a success, so both follow the same decisions. Loading and writing go
 * through the file layer. The group helpers map group names to ".grp" files in the groups folder,
 * matching names case-blind.
 */
#include "notes/TabFile.h"

#include "core/FileOps.h"
#include "core/IniValue.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace ov {

namespace {

const QLatin1String kCrLf("\r\n");

// Either break character alone is enough to keep a path out of the file.
bool HasLineBreak(const QString &path)
{
    return path.contains(QLatin1Char('\r')) || path.contains(QLatin1Char('\n'));
}

// The reopening rule, with a hook that hears of every skipped (missing) file
// so the planner can list it.
bool Reopen(const TabFileContent &content, bool firstInNewTab, TabHost &host,
    const std::function<void(const QString &)> &onSkip)
{
    // How many files have got a tab so far; from the first one on, every file
    // not yet open gets a tab of its own. A group starts at 1 so that it never
    // reuses the active tab.
    int counter = firstInNewTab ? 1 : 0;
    bool openedAny = false;
    for (const TabFileEntry &entry : content.files) {
        if (!host.fileExists(entry.path)) {
            // Its "Locked=1" must not fall on the tab opened before it.
            if (onSkip)
                onSkip(entry.path);
            continue;
        }
        bool created = false;
        // A file already open gets no new tab here, because openFileInActiveTab then just
        // activates its tab. With the counter at 0 and a free active tab, the first file loads
        // into that tab. For example, at start-up with the empty first tab, entries A and B put A
        // in tab 1 and B in a new tab.
        if ((counter >= 1 || host.activeTabKeepsItsNote()) && !host.isOpenInTab(entry.path)) {
            // Without room for a tab the file stays closed: loading it into the
            // active tab would replace the note the user is looking at.
            if (!host.newTab()) {
                host.noRoomFor(entry);
                continue;
            }
            created = true;
        }
        if (!host.openFileInActiveTab(entry.path)) {
            // Only a tab made for this file is closed, and never the last one left.
            if (created && host.tabCount() > 1)
                host.closeActiveTab();
            // The counter stays: an empty tab left by a failed open is the one
            // the next file fills, rather than staying behind empty.
            continue;
        }
        openedAny = true;
        // A file that was already open and only activated counts too, so the file after it gets a
        // new tab.
        ++counter;
        // Locked=1 applies only after a successful open, so it lands on this file's own tab.
        if (entry.locked)
            host.lockActiveTab();
    }

    QString selected;
    // Later values overrule earlier ones, and a Selected= that names a missing file is passed
    // over. When none exists, the active tab is whichever one the loop left active.
    for (const QString &value : content.selected) {
        if (host.fileExists(value))
            selected = value;
    }
    if (!selected.isEmpty()) {
        host.activateTabOf(selected);
        host.selectEntryOfPath(selected);
    }
    // True when at least one open succeeded, counting files that were only activated.
    return openedAny;
}

// A tab row that only records what reopening does to it, every open
// succeeding.
class PlanningHost : public TabHost
{
public:
    // Either callback may be empty. Without fileExists every file counts as missing; without
    // isOpen no tab is open beforehand.
    PlanningHost(const std::function<bool(const QString &)> &fileExists,
        const std::function<bool(const QString &)> &isOpen)
        : m_fileExists(fileExists)
        , m_isOpen(isOpen)
    { }

    bool fileExists(const QString &path) const override { return m_fileExists && m_fileExists(path); }
    bool isOpenInTab(const QString &path) const override
    {
        // Files opened during the plan count as open, so a path listed twice is planned as
        // Activate the second time.
        return m_opened.contains(path) || (m_isOpen && m_isOpen(path));
    }
    int tabCount() const override { return m_tabCount; }
    bool newTab() override
    {
        // The count starts at 1 for the active tab. It only feeds the close-after-failure rule,
        // which never runs here because every open succeeds.
        ++m_tabCount;
        m_newTabPending = true;
        return true;
    }
    bool openFileInActiveTab(const QString &path) override
    {
        // newTab is only asked for files not yet open, so a pending new tab never meets Activate.
        // The pending flag decides which of the two open actions a fresh file gets.
        TabReopenStep step;
        step.path = path;
        if (isOpenInTab(path))
            step.action = TabReopenAction::Activate;
        else
            step.action = m_newTabPending ? TabReopenAction::OpenInNewTab : TabReopenAction::OpenInActiveTab;
        m_newTabPending = false;
        m_opened.insert(path);
        m_plan.steps.append(step);
        // Every open moves activePath, so without a usable Selected= the plan ends on the last
        // file opened.
        m_plan.activePath = path;
        return true;
    }
    void closeActiveTab() override { --m_tabCount; }
    void lockActiveTab() override
    {
        // Marks the step recorded last, which is the file just opened.
        if (!m_plan.steps.isEmpty())
            m_plan.steps.last().lock = true;
    }
    bool activateTabOf(const QString &path) override
    {
        if (!isOpenInTab(path))
            return false;
        m_plan.activePath = path;
        return true;
    }
    void selectEntryOfPath(const QString &) override { }

    // Called through Reopen's skip hook, so Skip steps sit in walk order among the other steps.
    void skipped(const QString &path) { m_plan.steps.append({ path, TabReopenAction::Skip, false }); }
    TabReopenPlan plan() const { return m_plan; }

private:
    std::function<bool(const QString &)> m_fileExists;
    std::function<bool(const QString &)> m_isOpen;
    QSet<QString> m_opened;
    int m_tabCount = 1;
    bool m_newTabPending = false;
    TabReopenPlan m_plan;
};

} // namespace

// Selected= is prepended when the active tab's File= line is written, so it ends up as the first
// line. An active tab that is left out writes no Selected= at all. Example: tabs a and b (locked)
// with activeIndex 1 give Selected=b, File=a, File=b, Locked=1.
QString TabFileText(const QList<OpenTab> &tabs, int activeIndex, const QString &programPath)
{
    QString text;
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        const OpenTab &tab = tabs.at(i);
        // Left-out tabs keep their index, so activeIndex is compared against the original
        // positions.
        if (tab.encryptedWithPassword || HasLineBreak(tab.path))
            continue;
        const QString path = EncodeDriveRelativePath(tab.path, programPath);
        text += QLatin1String("File=") + path + kCrLf;
        if (tab.locked)
            text += QLatin1String("Locked=1") + kCrLf;
        if (i == activeIndex)
            text.prepend(QLatin1String("Selected=") + path + kCrLf);
    }
    return text;
}

QByteArray TabFileBytes(const QList<OpenTab> &tabs, int activeIndex, const QString &programPath)
{
    return TabFileText(tabs, activeIndex, programPath).toUtf8();
}

bool WriteTabFile(
    const QString &path, const QList<OpenTab> &tabs, int activeIndex, const QString &programPath)
{
    // Every save-all writes the tabs: a file that already holds these bytes
    // is left alone (no write to a synced or flash folder for nothing).
    const QByteArray bytes = TabFileBytes(tabs, activeIndex, programPath);
    QByteArray onDisk;
    // A missing or unreadable file falls through to a full write.
    if (QFileInfo(path).isFile() && ReadFileBytes(path, onDisk) && onDisk == bytes)
        return true;
    return SaveTextFile(path, QString::fromUtf8(bytes));
}

TabFileContent ParseTabFile(const QStringList &lines, const QString &programPath)
{
    TabFileContent content;
    for (const QString &line : lines) {
        // Only the first "=" splits the line, so a path containing "=" keeps it.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).toLower();
        // The value is trimmed before the drive-relative path is decoded.
        const QString value = DecodeDriveRelativePath(line.mid(eq + 1).trimmed(), programPath);
        if (key == QLatin1String("file")) {
            content.files.append({ value, false });
        } else if (key == QLatin1String("selected")) {
            content.selected.append(value);
        } else if (key == QLatin1String("locked") && value == QLatin1String("1")) {
            // Sets the flag of the last File= seen so far; a second Locked=1 on the same entry
            // changes nothing.
            if (!content.files.isEmpty())
                content.files.last().locked = true;
        }
    }
    return content;
}

bool LoadTabFile(const QString &path, const QString &programPath, TabFileContent &content)
{
    // Cleared first, so every false return leaves empty content.
    content = TabFileContent();
    if (!QFileInfo(path).isFile())
        return false;
    QStringList lines;
    if (!LoadTextLines(path, lines))
        return false;
    content = ParseTabFile(lines, programPath);
    return true;
}

bool ReopenTabs(const TabFileContent &content, bool firstInNewTab, TabHost &host)
{
    return Reopen(content, firstInNewTab, host, {});
}

// False both for a missing or unreadable file and when no file got a tab.
bool ReadTabFile(const QString &path, bool firstInNewTab, const QString &programPath, TabHost &host)
{
    TabFileContent content;
    if (!LoadTabFile(path, programPath, content))
        return false;
    return ReopenTabs(content, firstInNewTab, host);
}

TabReopenPlan PlanTabReopen(const TabFileContent &content, bool firstInNewTab,
    const std::function<bool(const QString &)> &fileExists,
    const std::function<bool(const QString &)> &isOpen)
{
    PlanningHost host(fileExists, isOpen);
    // The hook turns each missing file into a Skip step. The plan is what the recording host
    // collected; Reopen's own result is dropped.
    Reopen(content, firstInNewTab, host, [&host](const QString &path) { host.skipped(path); });
    return host.plan();
}

QString GroupsFolder(const QString &configFolder)
{
    return QDir(configFolder).filePath(QLatin1String(kGroupsFolderName));
}

QString GroupFilePath(const QString &groupsFolder, const QString &name)
{
    return QDir(groupsFolder).filePath(name + QLatin1String(kGroupFileExtension));
}

bool IsGroupFileName(const QString &fileName)
{
    // The length test (4 characters for ".grp") keeps a file named only ".grp" out.
    return fileName.endsWith(QLatin1String(kGroupFileExtension), Qt::CaseInsensitive)
        && fileName.size() > int(sizeof(kGroupFileExtension) - 1);
}

QString GroupNameOf(const QString &fileName)
{
    // Only the last extension is removed: "a.b.grp" gives "a.b".
    return QFileInfo(fileName).completeBaseName();
}

QStringList ListGroups(const QString &groupsFolder)
{
    QStringList names;
    // Hidden files are included, so a group whose name starts with a dot is listed too.
    const QStringList files = QDir(groupsFolder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &file : files) {
        if (IsGroupFileName(file))
            names.append(GroupNameOf(file));
    }
    // Ordered by a case-blind comparison of the characters, not by the locale.
    std::sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString FindGroupFile(const QString &groupsFolder, const QString &name)
{
    const QDir dir(groupsFolder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &file : files) {
        // When names differ only in case, the first matching file in the listing wins.
        if (IsGroupFileName(file) && GroupNameOf(file).compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(file);
    }
    return QString();
}

QStringList GroupBackupFiles(const QString &groupsFolder, const QString &name)
{
    // Built from `name` as given, not from the file's name on disk, so the letter case of these
    // paths follows the caller.
    const QString base = GroupFilePath(groupsFolder, name);
    return { base + QLatin1String("_bak"), base + QLatin1String("_bak2"), base + QLatin1String("_bak3") };
}

} // namespace ov
