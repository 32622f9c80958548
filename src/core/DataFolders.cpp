#include "core/DataFolders.h"

#include "core/BusyCursor.h"
#include "core/FatalExit.h"
#include "core/FileOps.h"
#include "core/MessageBox.h"
#include "core/Profiling.h"
#include "core/TAnsiIniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>
#include <exception>

namespace ov {

namespace {

const QString kGeneral = QStringLiteral("general");

QString joinPath(const QString &folder, const QString &name)
{
    return QDir::cleanPath(folder + QLatin1Char('/') + name);
}

bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

// One pair of the same quotation mark or apostrophe around the whole value.
QString stripEnclosingQuotes(const QString &value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// Paths are shown with forward slashes, whatever the platform wrote.
QString forwardSlashes(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void setDataFolders(AAA_STRUCT &s, const QString &base)
{
    s.configFolder = joinPath(base, QStringLiteral("config"));
    s.trashFolder = joinPath(base, QStringLiteral("trash"));
    s.notesFolder = joinPath(base, QStringLiteral("notes"));
    s.tempFolder = joinPath(base, QStringLiteral("temp"));
}

// A move that never replaces a file already at the target: a note that
// already lives in the notes folder stays as it is, and the legacy file stays
// where it was.
bool moveWithoutReplacing(const QString &source, const QString &target)
{
    const QMutexLocker locker(&FileLock());
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return false;
    return MoveFileReplacing(source, target);
}

// Moves every file matching the mask (case-blind) in the program folder and
// its subfolders to the notes folder, keeping the subfolders. The notes
// folder itself is left out when it lies inside the program folder, so
// nothing is moved twice. The first failed move ends this mask.
void moveNotesByMask(const QString &programFolder, const QString &notesFolder, const QString &mask)
{
    QStringList files;
    QDirIterator it(
        programFolder, { mask }, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    const QString notesPrefix = notesFolder + QLatin1Char('/');
    while (it.hasNext()) {
        const QString path = QDir::cleanPath(it.next());
        if (!path.startsWith(notesPrefix))
            files.append(path);
    }
    files.sort();
    const QDir program(programFolder);
    for (const QString &file : std::as_const(files)) {
        const QString target = joinPath(notesFolder, program.relativeFilePath(file));
        if (!ForceFolder(QFileInfo(target).absolutePath()) || !moveWithoutReplacing(file, target))
            return;
    }
}

void convertingFailed()
{
    ShowMessage(MessageKind::Information, QStringLiteral("Error converting files!"));
    FatalExit(1);
}

// The body of the move once the user has been told; false when a file could
// not be taken over.
bool moveLegacyFiles(const AAA_STRUCT &s, const QString &programFilePath, const QString &testFile)
{
    const QString &program = s.programFolder;
    DeleteFileQuiet(ChangeFileExt(programFilePath, QStringLiteral(".idx")));

    ForceFolder(s.notesFolder);
    for (const char *mask : { "*.rtf", "*.rtf_bak", "*.rtf_bak2", "*.rtf_bak3" })
        moveNotesByMask(program, s.notesFolder, QString::fromLatin1(mask));

    ForceFolder(s.configFolder);
    for (const char *base : { "velinpad.clo", "velinpad.adr", "velinpad.tool" }) {
        for (const char *generation : { "", "_bak", "_bak2", "_bak3" }) {
            const QString name = QString::fromLatin1(base) + QString::fromLatin1(generation);
            const QString source = joinPath(program, name);
            if (!isFile(source))
                continue;
            // The original goes only once the copy is safely in place.
            if (!CopyFileReplacing(source, joinPath(s.configFolder, name)))
                return false;
            DeleteFileQuiet(source);
        }
    }

    const QString ini = joinPath(program, QStringLiteral("velinpad.ini"));
    if (isFile(ini) && !CopyFileReplacing(ini, joinPath(s.configFolder, QStringLiteral("velinpad.ini"))))
        return false;
    DeleteFileQuiet(testFile);
    const QStringList languageFiles
        = QDir(program).entryList({ QStringLiteral("*.lng") }, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : languageFiles)
        DeleteFileQuiet(joinPath(program, name));
    for (const char *generation : { "_bak", "_bak2", "_bak3", "" })
        DeleteFileQuiet(ini + QString::fromLatin1(generation));
    return true;
}

} // namespace

FolderEnvironment CurrentFolderEnvironment(const QString &loginName)
{
    FolderEnvironment env;
    env.programFilePath = QCoreApplication::applicationFilePath();
    env.dataRoot = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // A fresh account may have no ~/.local/share yet; without it the data
    // would land beside the program, which an installed program cannot write.
    if (!env.dataRoot.isEmpty())
        QDir().mkpath(env.dataRoot);
    env.loginName = loginName;
    return env;
}

bool MoveLegacyData(const AAA_STRUCT &s, const QString &programFilePath)
{
    const QString &program = s.programFolder;
    const bool legacyData = isFile(joinPath(program, QStringLiteral("velinpad.clo")))
        || isFile(joinPath(program, QStringLiteral("velinpad.ini")));
    const bool configInUse = isFile(joinPath(s.configFolder, QStringLiteral("velinpad.clo")))
        || isFile(joinPath(s.configFolder, QStringLiteral("velinpad.ini")));
    if (!legacyData || configInUse)
        return true;

    const QString testFile = ChangeFileExt(programFilePath, QStringLiteral(".tmp"));
    if (!WriteFileBytes(testFile, QByteArrayLiteral("dummy"))) {
        const QString where = forwardSlashes(QStringLiteral("ERROR\r\n\r\nCannot move notes to: \r\n")
            + ElideForMessage(s.notesFolder)
            + QStringLiteral("\r\n\r\nCannot move configuration files to: \r\n")
            + ElideForMessage(s.configFolder) + QStringLiteral("\r\n\r\n"));
        ShowMessage(MessageKind::SystemInformation,
            where
                + QStringLiteral("Please move notes and configuration files manually to these locations, "
                                 "then restart Ostravelina"));
        FatalExit(1);
        return false;
    }

    const QString where
        = forwardSlashes(QStringLiteral("Notes will be moved to: \r\n") + ElideForMessage(s.notesFolder)
            + QStringLiteral("\r\n\r\nConfiguration files will be moved to: \r\n")
            + ElideForMessage(s.configFolder));
    ShowMessage(MessageKind::SystemInformation,
        where
            + QStringLiteral("\r\n\r\n----------\r\n\r\nThis operation can take a few minutes.\r\n"
                             "You will not see a dialog during this operation, please wait until a "
                             "MessageBox appears!\r\nPress OK to continue..."));

    bool moved = false;
    {
        const BusyCursorGuard busy(1);
        try {
            moved = moveLegacyFiles(s, programFilePath, testFile);
        } catch (const std::exception &) {
            moved = false;
        }
    }
    if (!moved) {
        convertingFailed();
        return false;
    }
    ShowMessage(MessageKind::SystemInformation, QStringLiteral("Done. Press OK to start Ostravelina..."));
    return true;
}

bool InitFolders(AAA_STRUCT &s, const FolderEnvironment &env)
{
    try {
        // Every setting starts from its built-in default (language
        // "english.lng", tray icon on, minimise on close ...); LoadSettings
        // replaces them later.
        s = AAA_STRUCT {};

        s.programFolder = QDir::cleanPath(QFileInfo(env.programFilePath).absolutePath());
        setDataFolders(s, s.programFolder);

        const QString location = joinPath(s.programFolder, QStringLiteral("vpcommon.ini"));
        SetProfilingEnabled(ReadIniValue(location, kGeneral, QStringLiteral("debug_ov"), QStringLiteral("0"))
            == QLatin1String("1"));
        s.portable = ReadIniValue(location, kGeneral, QStringLiteral("Portable"), QStringLiteral("0"))
            == QLatin1String("1");

        if (!s.portable) {
            QString custom = stripEnclosingQuotes(
                ReadIniValue(location, kGeneral, QStringLiteral("CustomDataDir"), QString()));
            if (!custom.isEmpty()) {
                // A relative folder is taken beside the program rather than
                // wherever the program happened to be started from.
                const QString customFolder = QDir::cleanPath(QDir(s.programFolder).absoluteFilePath(custom));
                if (!QFileInfo(customFolder).isDir()) {
                    ShowMessage(MessageKind::SystemInformation,
                        QStringLiteral("Error: \"CustomDataDir\" not found!\r\n\r\n")
                            + ElideForMessage(custom));
                    FatalExit(1);
                    return false;
                }
                QString base = customFolder;
                if (ReadIniValue(
                        location, kGeneral, QStringLiteral("CustomDataDirAddUser"), QStringLiteral("1"))
                    != QLatin1String("0"))
                    base = joinPath(base, env.loginName);
                setDataFolders(s, joinPath(base, QStringLiteral("Ostravelina")));
            } else if (ReadIniValue(location, kGeneral, QStringLiteral("MultiUser"), QStringLiteral("1"))
                    == QLatin1String("1")
                && env.dataRoot.size() > 4 && QFileInfo(env.dataRoot).isDir()) {
                setDataFolders(
                    s, joinPath(QDir::cleanPath(env.dataRoot), QStringLiteral("tarvix/Ostravelina")));
            }
        }

        s.defaultNotesFolder = s.notesFolder;
        s.clipsFolder = joinPath(s.configFolder, QStringLiteral("clips"));
        s.groupsFolder = joinPath(s.configFolder, QStringLiteral("groups"));
        QStringList missing;
        for (const QString *folder : { &s.configFolder, &s.trashFolder, &s.notesFolder, &s.clipsFolder,
                 &s.groupsFolder, &s.tempFolder }) {
            if (!ForceFolder(*folder))
                missing.append(ElideForMessage(*folder));
        }
        // Without its folders nothing the user does would be saved; say so
        // instead of failing silently at every later write.
        if (!missing.isEmpty())
            ShowMessage(MessageKind::SystemInformation,
                QStringLiteral("Error: cannot create folder:\r\n\r\n")
                    + missing.join(QStringLiteral("\r\n")));

        s.firstStart = !isFile(joinPath(s.configFolder, QStringLiteral("velinpad.ini")))
            && !isFile(joinPath(s.programFolder, QStringLiteral("velinpad.ini")));

        if (!MoveLegacyData(s, env.programFilePath))
            return false;
    } catch (const std::exception &) {
        FatalExit(1);
        return false;
    }

    LoadTweaks(joinPath(s.configFolder, QStringLiteral("tweak.ini")), s.tweaks);
    return true;
}

bool InitFolders(const QString &loginName)
{
    return InitFolders(Settings(), CurrentFolderEnvironment(loginName));
}

} // namespace ov
