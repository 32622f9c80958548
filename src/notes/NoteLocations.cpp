/*
 * Reads and writes the note locations file, where each line holds a name, a folder and a
 * close-on-minimize flag separated by tabs. Reading parses the non-blank lines in file order into
 * NoteLocation values, numbered from 1, with folders decoded against the program's path. The menu,
 * the location panel, the close-on-minimize list and ResolveNoteLocation all work from that list,
 * so their indexes match its order. Editing goes through LoadNoteLocationLines and
 * SaveNoteLocationLines, which sort lines case-insensitively; saving skips the write when nothing
 * changed and otherwise rotates three backups first.
 */
#include "notes/NoteLocations.h"

#include "core/FileOps.h"
#include "core/IniValue.h"
#include "core/PathIdentity.h"
#include "core/Settings.h"
#include "notes/NoteFileOps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace ov {

namespace {

bool isFieldBreak(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Takes the text up to the next TAB, CR or LF and moves past that break.
QString takeField(const QString &line, qsizetype &pos)
{
    // Once the last field is taken, pos is size + 1, so every later field comes back empty:
    // "Work\tD:/n" gives name "Work", folder "D:/n" and an empty flag.
    if (pos > line.size())
        return QString();
    qsizetype end = pos;
    while (end < line.size() && !isFieldBreak(line.at(end)))
        ++end;
    const QString field = line.mid(pos, end - pos);
    // Stepping past the break means a CR LF pair yields an empty field between them.
    pos = end + 1;
    return field;
}

// A backslash separates too: the file may hold folders written on Windows.
bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Trailing separators of either kind are skipped first: "C:/notes/work//" gives "work"; an empty
// folder gives an empty name.
QString lastPathComponent(const QString &folder)
{
    qsizetype end = folder.size();
    while (end > 0 && isSeparator(folder.at(end - 1)))
        --end;
    qsizetype start = end;
    while (start > 0 && !isSeparator(folder.at(start - 1)))
        --start;
    return folder.mid(start, end - start);
}

QString linesAsFileText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    return text;
}

// Tabs, CRs and LFs become spaces so a saved name or folder cannot split its line into extra
// fields.
QString withoutLineBreaksOrTabs(QString text)
{
    for (QChar &c : text) {
        if (isFieldBreak(c))
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace

QString NoteLocationsFile(const QString &configFolder)
{
    return QDir(configFolder).filePath(QLatin1String(kNoteLocationsFileName));
}

NoteLocationsSource CurrentNoteLocationsSource()
{
    return { NoteLocationsFile(Settings().configFolder), QCoreApplication::applicationFilePath() };
}

NoteLocationFields SplitNoteLocationLine(const QString &line)
{
    qsizetype pos = 0;
    NoteLocationFields fields;
    fields.name = takeField(line, pos);
    fields.folder = takeField(line, pos);
    fields.flag = takeField(line, pos);
    return fields;
}

bool IsBlankNoteLocationLine(const QString &line)
{
    // Blanks are what a trim removes: every character up to the space.
    return std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() <= 0x20; });
}

NoteLocation ParseNoteLocation(const QString &line, const QString &programPath)
{
    const NoteLocationFields fields = SplitNoteLocationLine(line);
    NoteLocation location;
    location.line = line;
    location.name = fields.name;
    location.folder = DecodeDriveRelativePath(fields.folder, programPath);
    // Only "1" turns the flag on; a missing or other flag leaves it off.
    location.closeOnMinimize = fields.flag == QLatin1String("1");
    return location;
}

QList<NoteLocation> ParseNoteLocations(const QStringList &lines, const QString &programPath)
{
    QList<NoteLocation> locations;
    for (const QString &line : lines) {
        if (IsBlankNoteLocationLine(line))
            continue;
        NoteLocation location = ParseNoteLocation(line, programPath);
        // The index counts only non-blank lines, in file order, and is what ResolveNoteLocation
        // takes back.
        location.index = static_cast<int>(locations.size()) + 1;
        locations.append(std::move(location));
    }
    return locations;
}

QList<NoteLocation> ReadNoteLocations(const NoteLocationsSource &source)
{
    if (source.pathsFile.isEmpty() || !QFileInfo(source.pathsFile).isFile())
        return {};
    QStringList lines;
    if (!LoadTextLines(source.pathsFile, lines))
        return {};
    return ParseNoteLocations(lines, source.programPath);
}

QString WithTrailingSeparator(const QString &folder)
{
    if (folder.isEmpty())
        return folder;
    qsizetype end = folder.size();
    // Only trailing separators are replaced: "C:\\notes\\" becomes "C:\\notes/", inner backslashes
    // stay, and "/" alone stays "/".
    while (end > 0 && isSeparator(folder.at(end - 1)))
        --end;
    return folder.left(end) + QLatin1Char('/');
}

bool SameNotesFolder(const QString &a, const QString &b)
{
    // Two empty folders compare equal here.
    return WithTrailingSeparator(a).compare(WithTrailingSeparator(b), Qt::CaseInsensitive) == 0;
}

QString LocationNameOf(const QList<NoteLocation> &locations, const QString &folder)
{
    for (const NoteLocation &location : locations) {
        // The first location with a matching folder names it; with none, the folder's last
        // component does.
        if (SameNotesFolder(location.folder, folder))
            return location.name;
    }
    return lastPathComponent(folder);
}

QString LocationNameOf(const QString &folder, const NoteLocationsSource &source)
{
    return LocationNameOf(ReadNoteLocations(source), folder);
}

NoteLocationMenuModel BuildNoteLocationMenu(
    const QList<NoteLocation> &locations, const QString &currentFolder, const QString &defaultFolder)
{
    NoteLocationMenuModel menu;
    // The default entry and a location entry are checked independently, so both can be checked
    // when a location names the default folder.
    menu.defaultChecked = SameNotesFolder(currentFolder, defaultFolder);
    for (const NoteLocation &location : locations)
        menu.entries.append(
            { location.name, SameNotesFolder(currentFolder, location.folder), location.index });
    return menu;
}

NoteLocationTarget ResolveNoteLocation(const QList<NoteLocation> &locations, int index)
{
    NoteLocationTarget target;
    // Indexes are 1-based; out of range, the target is returned as constructed, with no outcome or
    // folder set here.
    if (index < 1 || index > locations.size())
        return target;
    target.folder = locations.at(index - 1).folder;
    // An empty folder would be the working folder to QDir; it names none.
    if (target.folder.isEmpty() || !QFileInfo(target.folder).isDir()) {
        target.outcome = NoteLocationTarget::Outcome::FolderMissing;
        target.message = QStringLiteral("Directory not found:\n\n") + target.folder;
        return target;
    }
    target.outcome = NoteLocationTarget::Outcome::Found;
    return target;
}

NoteLocationTarget ResolveNoteLocation(const NoteLocationsSource &source, int index)
{
    return ResolveNoteLocation(ReadNoteLocations(source), index);
}

QStringList CloseOnMinimizeFolders(const QList<NoteLocation> &locations)
{
    QStringList folders;
    for (const NoteLocation &location : locations) {
        // Locations without a folder are left out, as they name no folder.
        if (location.closeOnMinimize && !location.folder.isEmpty())
            folders.append(location.folder);
    }
    return folders;
}

QStringList CloseOnMinimizeFolders(const NoteLocationsSource &source)
{
    return CloseOnMinimizeFolders(ReadNoteLocations(source));
}

bool NoteLiesInFolders(const QString &notePath, const QStringList &folders)
{
    return std::any_of(folders.cbegin(), folders.cend(), [&](const QString &folder) {
        // A folder matches anywhere within the note path, not only at its start, ignoring case;
        // empty folders are skipped because every path contains the empty string.
        return !folder.isEmpty() && notePath.contains(folder, Qt::CaseInsensitive);
    });
}

NoteLocationPanelState LocationPanelState(
    const QList<NoteLocation> &locations, const QString &currentFolder, const QString &defaultFolder)
{
    // The panel shows the location's name, or the folder's last component, and whether the folder
    // differs from the default.
    return { LocationNameOf(locations, currentFolder), !SameNotesFolder(currentFolder, defaultFolder) };
}

void SortNoteLocationLines(QStringList &lines)
{
    // A stable sort keeps lines that differ only in letter case in the order they came.
    std::stable_sort(lines.begin(), lines.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

QStringList LoadNoteLocationLines(const QString &pathsFile)
{
    QStringList lines;
    if (pathsFile.isEmpty() || !QFileInfo(pathsFile).isFile() || !LoadTextLines(pathsFile, lines))
        return {};
    // Sorting before removing blanks is harmless: removeIf keeps the order of the rest.
    SortNoteLocationLines(lines);
    lines.removeIf(IsBlankNoteLocationLine);
    return lines;
}

bool NoteLocationsFileUnreadable(const QString &pathsFile)
{
    // A missing file counts as readable; only one that exists yet cannot be read returns true.
    if (!PathTaken(pathsFile))
        return false;
    QByteArray bytes;
    return !ReadFileBytes(pathsFile, bytes);
}

bool IsValidNoteLocationInput(const QString &name, const QString &folder)
{
    return !name.trimmed().isEmpty() && !folder.trimmed().isEmpty();
}

QString BuildNoteLocationLine(
    const QString &name, const QString &folder, bool closeOnMinimize, const QString &programPath)
{
    return withoutLineBreaksOrTabs(name) + QLatin1Char('\t')
        + EncodeDriveRelativePath(withoutLineBreaksOrTabs(folder), programPath) + QLatin1Char('\t')
        + (closeOnMinimize ? QLatin1Char('1') : QLatin1Char('0'));
}

bool SaveNoteLocationLines(const QString &pathsFile, QStringList lines)
{
    // The lines are sorted on this copy, so the caller's list keeps its order.
    SortNoteLocationLines(lines);
    const QString text = linesAsFileText(lines);
    if (PathTaken(pathsFile)) {
        QByteArray current;
        // An existing file that cannot be read stops the save with nothing written and no backup
        // rotated.
        if (!ReadFileBytes(pathsFile, current))
            return false;
        // Unchanged content ends here as success, so saving the same list twice leaves the backups
        // alone.
        if (current == text.toUtf8())
            return true;
    }
    // Rotation comes before the write so the previous file survives as a backup.
    RotateBackups(pathsFile, 3);
    return SaveTextFile(pathsFile, text);
}

} // namespace ov
