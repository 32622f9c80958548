#include "core/Settings.h"

#include "core/Clock.h"
#include "core/Dpi.h"
#include "core/FileOps.h"
#include "core/TAnsiIniFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <optional>

namespace ov {

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kStyles = QStringLiteral("Styles");
const QString kPrint = QStringLiteral("Print");
const QString kNotelist = QStringLiteral("Notelist");
const QString kSpreadsheet = QStringLiteral("Spreadsheet");
const QString kLists = QStringLiteral("Lists");
const QString kDiagram = QStringLiteral("Diagram");
const QString kWindow = QStringLiteral("Window");
const QString kTodo = QStringLiteral("TODO");
const QString kPlanner = QStringLiteral("Planner");
const QString kAutoBackup = QStringLiteral("AutoBackup");

QString joinPath(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

// Typed reads on top of the text values; each falls back to the default
// when the key is missing or empty.
class Reader
{
public:
    Reader(const TAnsiIniFile &ini, const QString &programFilePath)
        : m_ini(ini)
        , m_programFilePath(programFilePath)
    { }
    QString text(const QString &section, const QString &key, const QString &def) const
    {
        return m_ini.ReadString(section, key, def);
    }
    bool boolean(const QString &section, const QString &key, bool def) const
    {
        return m_ini.ReadBool(section, key, def);
    }
    int integer(const QString &section, const QString &key, int def) const
    {
        return m_ini.ReadInteger(section, key, def);
    }
    int bounded(const QString &section, const QString &key, int def, int low, int high) const
    {
        return qBound(low, m_ini.ReadInteger(section, key, def), high);
    }
    QString bracketed(const QString &section, const QString &key, const QString &def) const
    {
        return DecodeBracketed(m_ini.ReadString(section, key, EncodeBracketed(def)));
    }
    QString path(const QString &section, const QString &key, const QString &def) const
    {
        return DecodeDriveRelativePath(m_ini.ReadString(section, key, def), m_programFilePath);
    }
    ColorValue color(const QString &section, const QString &key, ColorValue def) const
    {
        return DecodeColorText(m_ini.ReadString(section, key, EncodeColorText(def)));
    }
    FontText font(const QString &section, const QString &key, const FontText &def) const
    {
        return DecodeFontText(m_ini.ReadString(section, key, EncodeFontText(def)));
    }

private:
    const TAnsiIniFile &m_ini;
    QString m_programFilePath;
};

void readListFont(const Reader &r, const QString &section, TMyListFont &font, const InterfaceFont &fallback)
{
    font.useDefaultFont = r.boolean(section, QStringLiteral("UseDefaultFont"), true);
    font.fontName = r.text(section, QStringLiteral("fontname"), fallback.name);
    font.fontSize = r.integer(section, QStringLiteral("fontsize"), fallback.size);
    font.increaseRowSize = r.bounded(section, QStringLiteral("IncreaseRowSize"), 0, -5, 20);
    if (font.useDefaultFont) {
        font.fontName = fallback.name;
        font.fontSize = fallback.size;
        font.increaseRowSize = 0;
    }
}

void writeListFont(TAnsiIniFile &ini, const QString &section, const TMyListFont &font)
{
    ini.WriteBool(section, QStringLiteral("UseDefaultFont"), font.useDefaultFont);
    ini.WriteString(section, QStringLiteral("FontName"), font.fontName);
    ini.WriteInteger(section, QStringLiteral("FontSize"), font.fontSize);
    ini.WriteInteger(section, QStringLiteral("IncreaseRowSize"), font.increaseRowSize);
}

int timeScaleOrDefault(int value)
{
    switch (value) {
    case 5:
    case 10:
    case 15:
    case 30:
    case 60:
        return value;
    default:
        return 30;
    }
}

InterfaceFont detectInterfaceFont(bool &fromApplication)
{
    fromApplication = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (!fromApplication)
        return InterfaceFont { QStringLiteral("Sans Serif"), 9 };
    const QFont font = QGuiApplication::font();
    InterfaceFont result { font.family(), font.pointSize() };
    if (result.size <= 0)
        result.size = font.pointSizeF() > 0 ? qRound(font.pointSizeF()) : 9;
    if (result.name.isEmpty())
        result.name = QStringLiteral("Sans Serif");
    return result;
}

} // namespace

InterfaceFont DefaultInterfaceFont()
{
    static std::optional<InterfaceFont> kept;
    if (kept)
        return *kept;
    bool fromApplication = false;
    const InterfaceFont font = detectInterfaceFont(fromApplication);
    // Before an application exists the desktop font is unknown; the
    // fallback is not kept so a later call can still find the real one.
    if (fromApplication)
        kept = font;
    return font;
}

AAA_STRUCT &Settings()
{
    static AAA_STRUCT settings;
    return settings;
}

QString ChangeFileExt(const QString &path, const QString &extension)
{
    const qsizetype separator = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot > separator)
        return path.left(dot) + extension;
    return path + extension;
}

bool LoadSettings(
    const QString &iniPath, AAA_STRUCT &s, const QString &programFilePath, const InterfaceFont &interfaceFont)
{
    const AAA_STRUCT d;
    const TAnsiIniFile ini(iniPath);
    const Reader r(ini, programFilePath);
    const QString programFolder
        = s.programFolder.isEmpty() ? QFileInfo(programFilePath).absolutePath() : s.programFolder;

    // General
    s.language = r.text(kGeneral, QStringLiteral("language"), d.language);
    if (r.text(kGeneral, QStringLiteral("version"), QString()) != QLatin1String(kProgramVersion)
        && !s.configFolder.isEmpty())
        DeleteFileQuiet(joinPath(s.configFolder, QStringLiteral("velinpad.err")));
    s.trayIcon = r.boolean(kGeneral, QStringLiteral("tray"), d.trayIcon);
    s.minimizeOnClose = r.boolean(kGeneral, QStringLiteral("MinimizeOnClose"), d.minimizeOnClose);
    s.trayOnMinimize = r.boolean(kGeneral, QStringLiteral("TrayOnMinimize"), d.trayOnMinimize);
    s.closeEncryptedNoteOnMinimize
        = r.boolean(kGeneral, QStringLiteral("CloseEncryptedNoteOnMinimize"), d.closeEncryptedNoteOnMinimize);
    s.closeAllNotesOnMinimize
        = r.boolean(kGeneral, QStringLiteral("CloseAllNotesOnMinimize"), d.closeAllNotesOnMinimize);
    for (int i = 0; i < 3; ++i)
        s.favNotes[i] = r.text(kGeneral, QStringLiteral("FavNote%1").arg(i + 1), d.favNotes[i]);
    s.lastModule = r.bounded(kGeneral, QStringLiteral("LastModule"), d.lastModule, 0, 3);
    s.startWithModule = r.bounded(kGeneral, QStringLiteral("StartWithModule"), d.startWithModule, 0, 4);
    s.outlookbarDisplayCount
        = r.integer(kGeneral, QStringLiteral("OutlookbarDisplayCount"), d.outlookbarDisplayCount);
    s.showOutlookbar = r.boolean(kGeneral, QStringLiteral("ShowOutlookbar"), d.showOutlookbar);
    s.reminderWav = r.path(
        kGeneral, QStringLiteral("ReminderWAV"), joinPath(programFolder, QStringLiteral("velinpad.wav")));
    s.defFont = r.font(kGeneral, QStringLiteral("DefFont"), d.defFont);
    s.reopenLastTabs = r.boolean(kGeneral, QStringLiteral("ReopenLastTabs"), d.reopenLastTabs);
    s.rememberExpandedStatus
        = r.boolean(kGeneral, QStringLiteral("RememberExpandedStatus"), d.rememberExpandedStatus);
    s.rulerInInch = r.boolean(kGeneral, QStringLiteral("RulerInInch"), d.rulerInInch);
    s.lineBreakWindow = r.boolean(kGeneral, QStringLiteral("LineBreakWindow"), d.lineBreakWindow);
    s.newTableCols = r.integer(kGeneral, QStringLiteral("NewTableCols"), d.newTableCols);
    s.newTableRows = r.integer(kGeneral, QStringLiteral("NewTableRows"), d.newTableRows);
    s.newTableBestWidth = r.integer(kGeneral, QStringLiteral("NewTableBestWidth"), d.newTableBestWidth);
    s.dateFormat = r.bracketed(kGeneral, QStringLiteral("DateFormat"), d.dateFormat);
    s.timeFormat = r.bracketed(kGeneral, QStringLiteral("TimeFormat"), d.timeFormat);
    for (int i = 0; i < 5; ++i)
        s.userdefTexts[i]
            = r.bracketed(kGeneral, QStringLiteral("UserdefText%1").arg(i + 1), d.userdefTexts[i]);
    s.defaultBackupDir = r.path(kGeneral, QStringLiteral("DefaultBackupDir"), d.defaultBackupDir);
    s.backupAddDate = r.boolean(kGeneral, QStringLiteral("BackupAddDate"), d.backupAddDate);
    s.messageOpenLockedNote
        = r.boolean(kGeneral, QStringLiteral("MessageOpenLockedNote"), d.messageOpenLockedNote);
    s.askBeforeOpeningAnUrl
        = r.boolean(kGeneral, QStringLiteral("AskBeforeOpeningAnUrl"), d.askBeforeOpeningAnUrl);
    s.dblClickOpensNote = r.boolean(kGeneral, QStringLiteral("DblClickOpensNote"), d.dblClickOpensNote);
    s.noteBackgroundColor = r.color(kGeneral, QStringLiteral("NoteBackgroundColor"), d.noteBackgroundColor);
    s.alwaysOpenNotesInNewTabs
        = r.boolean(kGeneral, QStringLiteral("AlwaysOpenNotesInNewTabs"), d.alwaysOpenNotesInNewTabs);
    s.smartAlert = r.boolean(kGeneral, QStringLiteral("SmartAlert"), d.smartAlert);
    s.smartAlertMinutes
        = r.bounded(kGeneral, QStringLiteral("SmartAlertMinutes"), d.smartAlertMinutes, 10, 999);
    s.smartAlertSound = r.path(kGeneral, QStringLiteral("SmartAlertSound"), d.smartAlertSound);
    s.hotKey = r.integer(kGeneral, QStringLiteral("HotKey"), d.hotKey);

    // Styles
    for (int i = 0; i < 9; ++i) {
        s.styles[i].name = r.text(kStyles, QStringLiteral("Name%1").arg(i + 1), d.styles[i].name);
        s.styleFonts[i] = r.font(kStyles, QStringLiteral("Font%1").arg(i + 1), d.styleFonts[i]);
    }

    // Print
    s.rtfPrintHeader = r.text(kPrint, QStringLiteral("RtfPrintHeader"), d.rtfPrintHeader);
    s.rtfPrintFooter = r.text(kPrint, QStringLiteral("RtfPrintFooter"), d.rtfPrintFooter);
    s.rtfPrintAlignHeader = r.text(kPrint, QStringLiteral("RtfPrintAlignHeader"), d.rtfPrintAlignHeader);
    s.rtfPrintAlignFooter = r.text(kPrint, QStringLiteral("RtfPrintAlignFooter"), d.rtfPrintAlignFooter);
    s.rtfPrintMarginLeft = r.integer(kPrint, QStringLiteral("RtfPrintMarginLeft"), d.rtfPrintMarginLeft);
    s.rtfPrintMarginTop = r.integer(kPrint, QStringLiteral("RtfPrintMarginTop"), d.rtfPrintMarginTop);
    s.rtfPrintMarginRight = r.integer(kPrint, QStringLiteral("RtfPrintMarginRight"), d.rtfPrintMarginRight);
    s.rtfPrintMarginBottom
        = r.integer(kPrint, QStringLiteral("RtfPrintMarginBottom"), d.rtfPrintMarginBottom);
    s.previewMaximized = r.boolean(kPrint, QStringLiteral("PreviewMaximized"), d.previewMaximized);

    // List fonts and the keys that follow them
    readListFont(r, kNotelist, s.notelistFont, interfaceFont);
    s.notelistBackgroundColor
        = r.color(kNotelist, QStringLiteral("BackgroundColor"), d.notelistBackgroundColor);
    readListFont(r, kSpreadsheet, s.spreadsheetFont, InterfaceFont { QStringLiteral("Arial"), 9 });
    s.highlightCellsWithFormulas
        = r.boolean(kSpreadsheet, QStringLiteral("HighlightCellsWithFormulas"), d.highlightCellsWithFormulas);
    readListFont(r, kLists, s.listsFont, interfaceFont);
    s.insertShowNameDialog
        = r.boolean(kDiagram, QStringLiteral("InsertShowNameDialog"), d.insertShowNameDialog);

    // TODO
    s.todoHideCompleted = r.boolean(kTodo, QStringLiteral("HideCompleted"), d.todoHideCompleted);
    s.todoShowInputLine = r.boolean(kTodo, QStringLiteral("ShowInputLine"), d.todoShowInputLine);
    s.todoShowNoteField = r.boolean(kTodo, QStringLiteral("ShowNoteField"), d.todoShowNoteField);
    s.todoNoteFieldHeight = r.integer(kTodo, QStringLiteral("NoteFieldHeight"), d.todoNoteFieldHeight);
    s.deleteTodosAfterDays
        = r.bounded(kTodo, QStringLiteral("DeleteTodosAfterDays"), d.deleteTodosAfterDays, 1, 9999);

    // Planner
    s.deleteTasksAfterDays
        = r.bounded(kPlanner, QStringLiteral("DeleteTasksAfterDays"), d.deleteTasksAfterDays, 1, 9999);
    s.plannerSelectedTab = r.bounded(kPlanner, QStringLiteral("SelectedTab"), d.plannerSelectedTab, 0, 4);
    s.plannerTimeScale
        = timeScaleOrDefault(r.integer(kPlanner, QStringLiteral("TimeScale"), d.plannerTimeScale));

    // AutoBackup
    s.autoBackupEnabled = r.boolean(kAutoBackup, QStringLiteral("Enabled"), d.autoBackupEnabled);
    s.autoBackupDirectory = r.path(
        kAutoBackup, QStringLiteral("Directory"), joinPath(s.configFolder, QStringLiteral("autobackup")));
    s.autoBackupDelAfterDays
        = r.bounded(kAutoBackup, QStringLiteral("DelAfterDays"), d.autoBackupDelAfterDays, 1, 30);
    s.autoBackupLastExecution = DecodeTimeStamp(
        r.text(kAutoBackup, QStringLiteral("LastExecution"), EncodeTimeStamp(clock().now().addDays(-10))));
    return true;
}

bool LoadSettings()
{
    AAA_STRUCT &s = Settings();
    return LoadSettings(joinPath(s.configFolder, QStringLiteral("velinpad.ini")), s,
        QCoreApplication::applicationFilePath(), DefaultInterfaceFont());
}

void LoadWindowSettings(const QString &iniPath, AAA_STRUCT &s, int dpi, QSize screenSize)
{
    const AAA_STRUCT d;
    const TAnsiIniFile ini(iniPath);
    // A screen too narrow for the designed window gets a smaller one; the
    // threshold is a pixel size like the others and scales with them.
    const bool narrow = screenSize.width() < ScaleForDpi(750, dpi);
    const int width = ScaleForDpi(narrow ? 630 : 700, dpi);
    const int height = ScaleForDpi(narrow ? 470 : 570, dpi);

    s.windowState = ini.ReadInteger(kWindow, QStringLiteral("state"), d.windowState);
    s.windowLeft = ini.ReadInteger(kWindow, QStringLiteral("left"), (screenSize.width() - width) / 2);
    s.windowTop = ini.ReadInteger(kWindow, QStringLiteral("top"), (screenSize.height() - height) / 2);
    s.windowWidth = ini.ReadInteger(kWindow, QStringLiteral("width"), width);
    s.windowHeight = ini.ReadInteger(kWindow, QStringLiteral("height"), height);
    s.splitter1 = ini.ReadInteger(kWindow, QStringLiteral("splitter1"), ScaleForDpi(d.splitter1, dpi));

    s.showRuler = ini.ReadBool(kGeneral, QStringLiteral("ShowRuler"), d.showRuler);
    s.alwaysOnTop = ini.ReadBool(kGeneral, QStringLiteral("AlwaysOnTop"), d.alwaysOnTop);
    s.lockToolbar = ini.ReadBool(kGeneral, QStringLiteral("LockToolbar"), d.lockToolbar);
    s.enableDragAndDrop = ini.ReadBool(kGeneral, QStringLiteral("EnableDragAndDrop"), d.enableDragAndDrop);
    s.autoUrlDetection = ini.ReadBool(kGeneral, QStringLiteral("AutoURLDetection"), d.autoUrlDetection);
}

QPoint VisibleWindowPosition(QPoint topLeft, const QRect &desktop)
{
    if (topLeft.x() < desktop.left() || topLeft.x() > desktop.width() - 50 || topLeft.y() < desktop.top()
        || topLeft.y() > desktop.height() - 50)
        return QPoint(10, 10);
    return topLeft;
}

void WriteSettingsFile(
    const QString &iniPath, const AAA_STRUCT &s, const QString &programFilePath, const WindowGeometry *window)
{
    TAnsiIniFile ini(iniPath);
    ini.Clear();
    const auto path = [&](const QString &value) { return EncodeDriveRelativePath(value, programFilePath); };

    // General
    ini.WriteString(kGeneral, QStringLiteral("Language"), s.language);
    ini.WriteString(kGeneral, QStringLiteral("version"), QLatin1String(kProgramVersion));
    ini.WriteBool(kGeneral, QStringLiteral("tray"), s.trayIcon);
    ini.WriteBool(kGeneral, QStringLiteral("MinimizeOnClose"), s.minimizeOnClose);
    ini.WriteBool(kGeneral, QStringLiteral("TrayOnMinimize"), s.trayOnMinimize);
    ini.WriteBool(kGeneral, QStringLiteral("CloseEncryptedNoteOnMinimize"), s.closeEncryptedNoteOnMinimize);
    ini.WriteBool(kGeneral, QStringLiteral("CloseAllNotesOnMinimize"), s.closeAllNotesOnMinimize);
    for (int i = 0; i < 3; ++i)
        ini.WriteString(kGeneral, QStringLiteral("FavNote%1").arg(i + 1), s.favNotes[i]);
    ini.WriteInteger(kGeneral, QStringLiteral("LastModule"), s.lastModule);
    ini.WriteInteger(kGeneral, QStringLiteral("StartWithModule"), s.startWithModule);
    ini.WriteInteger(kGeneral, QStringLiteral("OutlookbarDisplayCount"), s.outlookbarDisplayCount);
    ini.WriteBool(kGeneral, QStringLiteral("ShowOutlookbar"), s.showOutlookbar);
    ini.WriteString(kGeneral, QStringLiteral("ReminderWAV"), path(s.reminderWav));
    ini.WriteString(kGeneral, QStringLiteral("DefFont"), EncodeFontText(s.defFont));
    ini.WriteBool(kGeneral, QStringLiteral("ReopenLastTabs"), s.reopenLastTabs);
    ini.WriteBool(kGeneral, QStringLiteral("RememberExpandedStatus"), s.rememberExpandedStatus);
    ini.WriteBool(kGeneral, QStringLiteral("ShowRuler"), s.showRuler);
    ini.WriteBool(kGeneral, QStringLiteral("RulerInInch"), s.rulerInInch);
    ini.WriteBool(kGeneral, QStringLiteral("LineBreakWindow"), s.lineBreakWindow);
    ini.WriteInteger(kGeneral, QStringLiteral("NewTableCols"), s.newTableCols);
    ini.WriteInteger(kGeneral, QStringLiteral("NewTableRows"), s.newTableRows);
    ini.WriteInteger(kGeneral, QStringLiteral("NewTableBestWidth"), s.newTableBestWidth);
    ini.WriteString(kGeneral, QStringLiteral("DateFormat"), EncodeBracketed(s.dateFormat));
    ini.WriteString(kGeneral, QStringLiteral("TimeFormat"), EncodeBracketed(s.timeFormat));
    for (int i = 0; i < 5; ++i)
        ini.WriteString(
            kGeneral, QStringLiteral("UserdefText%1").arg(i + 1), EncodeBracketed(s.userdefTexts[i]));
    ini.WriteString(kGeneral, QStringLiteral("DefaultBackupDir"), path(s.defaultBackupDir));
    ini.WriteBool(kGeneral, QStringLiteral("BackupAddDate"), s.backupAddDate);
    ini.WriteBool(kGeneral, QStringLiteral("MessageOpenLockedNote"), s.messageOpenLockedNote);
    ini.WriteBool(kGeneral, QStringLiteral("AlwaysOnTop"), s.alwaysOnTop);
    ini.WriteBool(kGeneral, QStringLiteral("LockToolbar"), s.lockToolbar);
    ini.WriteBool(kGeneral, QStringLiteral("EnableDragAndDrop"), s.enableDragAndDrop);
    ini.WriteBool(kGeneral, QStringLiteral("AskBeforeOpeningAnUrl"), s.askBeforeOpeningAnUrl);
    ini.WriteBool(kGeneral, QStringLiteral("DblClickOpensNote"), s.dblClickOpensNote);
    ini.WriteBool(kGeneral, QStringLiteral("AutoURLDetection"), s.autoUrlDetection);
    ini.WriteString(kGeneral, QStringLiteral("NoteBackgroundColor"), EncodeColorText(s.noteBackgroundColor));
    ini.WriteBool(kGeneral, QStringLiteral("AlwaysOpenNotesInNewTabs"), s.alwaysOpenNotesInNewTabs);
    ini.WriteBool(kGeneral, QStringLiteral("SmartAlert"), s.smartAlert);
    ini.WriteInteger(kGeneral, QStringLiteral("SmartAlertMinutes"), s.smartAlertMinutes);
    ini.WriteString(kGeneral, QStringLiteral("SmartAlertSound"), path(s.smartAlertSound));
    ini.WriteInteger(kGeneral, QStringLiteral("HotKey"), s.hotKey);

    // Styles
    for (int i = 0; i < 9; ++i) {
        ini.WriteString(kStyles, QStringLiteral("Name%1").arg(i + 1), s.styles[i].name);
        ini.WriteString(kStyles, QStringLiteral("Font%1").arg(i + 1), EncodeFontText(s.styleFonts[i]));
    }

    // Print
    ini.WriteString(kPrint, QStringLiteral("RtfPrintHeader"), s.rtfPrintHeader);
    ini.WriteString(kPrint, QStringLiteral("RtfPrintFooter"), s.rtfPrintFooter);
    ini.WriteString(kPrint, QStringLiteral("RtfPrintAlignHeader"), s.rtfPrintAlignHeader);
    ini.WriteString(kPrint, QStringLiteral("RtfPrintAlignFooter"), s.rtfPrintAlignFooter);
    ini.WriteInteger(kPrint, QStringLiteral("RtfPrintMarginLeft"), s.rtfPrintMarginLeft);
    ini.WriteInteger(kPrint, QStringLiteral("RtfPrintMarginTop"), s.rtfPrintMarginTop);
    ini.WriteInteger(kPrint, QStringLiteral("RtfPrintMarginRight"), s.rtfPrintMarginRight);
    ini.WriteInteger(kPrint, QStringLiteral("RtfPrintMarginBottom"), s.rtfPrintMarginBottom);
    ini.WriteBool(kPrint, QStringLiteral("PreviewMaximized"), s.previewMaximized);

    // Lists
    writeListFont(ini, kNotelist, s.notelistFont);
    ini.WriteString(kNotelist, QStringLiteral("BackgroundColor"), EncodeColorText(s.notelistBackgroundColor));
    writeListFont(ini, kSpreadsheet, s.spreadsheetFont);
    ini.WriteBool(kSpreadsheet, QStringLiteral("HighlightCellsWithFormulas"), s.highlightCellsWithFormulas);
    writeListFont(ini, kLists, s.listsFont);
    ini.WriteBool(kDiagram, QStringLiteral("InsertShowNameDialog"), s.insertShowNameDialog);

    // Window: while maximised, the bounds read at start stand for the normal
    // bounds.
    const bool maximized = window ? window->maximized : s.windowState == 2;
    QRect bounds(s.windowLeft, s.windowTop, s.windowWidth, s.windowHeight);
    if (window && !window->maximized)
        bounds = window->bounds;
    ini.WriteInteger(kWindow, QStringLiteral("state"), maximized ? 2 : 1);
    ini.WriteInteger(kWindow, QStringLiteral("left"), bounds.left());
    ini.WriteInteger(kWindow, QStringLiteral("top"), bounds.top());
    ini.WriteInteger(kWindow, QStringLiteral("width"), bounds.width());
    ini.WriteInteger(kWindow, QStringLiteral("height"), bounds.height());
    ini.WriteInteger(kWindow, QStringLiteral("splitter1"), s.splitter1);

    // TODO
    ini.WriteBool(kTodo, QStringLiteral("HideCompleted"), s.todoHideCompleted);
    ini.WriteBool(kTodo, QStringLiteral("ShowInputLine"), s.todoShowInputLine);
    ini.WriteBool(kTodo, QStringLiteral("ShowNoteField"), s.todoShowNoteField);
    ini.WriteInteger(kTodo, QStringLiteral("NoteFieldHeight"), s.todoNoteFieldHeight);
    ini.WriteInteger(kTodo, QStringLiteral("DeleteTodosAfterDays"), s.deleteTodosAfterDays);

    // Planner
    ini.WriteInteger(kPlanner, QStringLiteral("DeleteTasksAfterDays"), s.deleteTasksAfterDays);
    ini.WriteInteger(kPlanner, QStringLiteral("SelectedTab"), s.plannerSelectedTab);
    ini.WriteInteger(kPlanner, QStringLiteral("TimeScale"), s.plannerTimeScale);

    // AutoBackup
    ini.WriteBool(kAutoBackup, QStringLiteral("Enabled"), s.autoBackupEnabled);
    ini.WriteString(kAutoBackup, QStringLiteral("Directory"), path(s.autoBackupDirectory));
    ini.WriteInteger(kAutoBackup, QStringLiteral("DelAfterDays"), s.autoBackupDelAfterDays);
    ini.WriteString(kAutoBackup, QStringLiteral("LastExecution"), EncodeTimeStamp(s.autoBackupLastExecution));
    // Destroying the object writes the file when its text changed.
}

void UpdateInstallerRegistry(QSettings &registry, const QString &language, const QString &programFilePath)
{
    registry.setValue(QStringLiteral("setuplanguage"), language.size() > 4 ? language.chopped(4) : QString());
    const QFileInfo program(programFilePath);
    const QString setupPath = registry.value(QStringLiteral("setuppath")).toString();
    // An empty stored path would make the check look in the current folder.
    const bool installedThere = !setupPath.isEmpty() && QFileInfo::exists(setupPath + program.fileName());
    const bool mapBeside = QFileInfo::exists(ChangeFileExt(programFilePath, QStringLiteral(".map")));
    if (!installedThere && !mapBeside)
        registry.setValue(QStringLiteral("setuppath"), program.absolutePath() + QLatin1Char('/'));
    registry.sync();
}

void SaveSettings(
    const AAA_STRUCT &s, const QString &programFilePath, const WindowGeometry *window, QSettings *registry)
{
    WriteSettingsFile(joinPath(s.configFolder, QStringLiteral("velinpad.ini")), s, programFilePath, window);
    if (!s.portable && registry)
        UpdateInstallerRegistry(*registry, s.language, programFilePath);
}

void SaveSettings(const WindowGeometry *window)
{
    const AAA_STRUCT &s = Settings();
    if (s.portable) {
        SaveSettings(s, QCoreApplication::applicationFilePath(), window, nullptr);
        return;
    }
    QSettings registry(QStringLiteral("tarvix"), QStringLiteral("ostravelin"));
    SaveSettings(s, QCoreApplication::applicationFilePath(), window, &registry);
}

void LoadTweaks(const QString &tweakPath, TweakSettings &tweaks)
{
    const TweakSettings d;
    const TAnsiIniFile ini(tweakPath);
    const QString note = QStringLiteral("Note");
    const QString misc = QStringLiteral("Misc");
    tweaks.bakFiles = qBound(
        0, DecodeLenientInt(ini.ReadString(note, QStringLiteral("BakFiles"), QString()), d.bakFiles), 3);
    tweaks.defaultRemindAgainIn = DecodeLenientInt(
        ini.ReadString(misc, QStringLiteral("DefaultRemindAgainIn"), QString()), d.defaultRemindAgainIn);
    tweaks.blindUser
        = ini.ReadString(misc, QStringLiteral("BlindUser"), QStringLiteral("0")) == QLatin1String("1");
    tweaks.autoSizeMonthYearCalendar
        = ini.ReadBool(misc, QStringLiteral("AutoSizeMonthYearCalendar"), d.autoSizeMonthYearCalendar);
    tweaks.calendarWeekStartDay
        = ini.ReadInteger(misc, QStringLiteral("CalendarWeekStartDay"), d.calendarWeekStartDay);
}

void LoadTweaks()
{
    AAA_STRUCT &s = Settings();
    LoadTweaks(joinPath(s.configFolder, QStringLiteral("tweak.ini")), s.tweaks);
}

Qt::DayOfWeek CalendarFirstDayOfWeek(int weekStartTweak, const QLocale &locale)
{
    if (weekStartTweak == 1)
        return Qt::Monday;
    if (weekStartTweak == 7)
        return Qt::Sunday;
    return locale.firstDayOfWeek() == Qt::Monday ? Qt::Monday : Qt::Sunday;
}

} // namespace ov
