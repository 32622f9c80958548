/*
 * Loads and saves the program's settings record in an INI file by walking one shared key table,
 * VisitSettingsKeys. LoadSettings and LoadWindowSettings each build a record of defaults that
 * depend on folders, the clock, the desktop font or the screen. They then walk the table with a
 * KeyReader bound to one scope, so together the two passes fill the whole record.
 * WriteSettingsFile walks the same table with a KeyWriter that writes every key. The no-argument
 * overloads work on the single record from Settings(), whose configFolder must be set before they
 * run. Saving also updates the installer's registry values outside portable mode, while tweak.ini
 * is only ever read.
 */
#include "core/Settings.h"

#include "core/Clock.h"
#include "core/Dpi.h"
#include "core/FileOps.h"
#include "core/SettingsKeys.h"
#include "core/TAnsiIniFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <algorithm>
#include <optional>

namespace ov {

namespace {

// Joins with a forward slash on every platform; the folder is expected without a trailing
// separator, as the record keeps its folders.
QString joinPath(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

// Loads the keys of one scope from the file; each value falls back to its
// default when the key is missing or empty.
class KeyReader
{
public:
    // Holds a reference to the file, so the reader must not outlive it; the program path and
    // config folder are copied for path decoding and the version check.
    KeyReader(const TAnsiIniFile &ini, SettingsScope scope, const QString &programFilePath,
        const QString &configFolder)
        : m_ini(ini)
        , m_scope(scope)
        , m_programFilePath(programFilePath)
        , m_configFolder(configFolder)
    { }

    // Each reader method assigns only when the key's scope equals the reader's, so a Main pass
    // leaves the window fields as they were and a Window pass leaves all others untouched.
    void flag(const QString &section, const QString &key, bool &value, bool def,
        SettingsScope scope = SettingsScope::Main) const
    {
        if (scope == m_scope)
            value = m_ini.ReadBool(section, key, def);
    }
    void number(const QString &section, const QString &key, int &value, int def,
        SettingsScope scope = SettingsScope::Main) const
    {
        if (scope == m_scope)
            value = m_ini.ReadInteger(section, key, def);
    }
    // Clamps after reading, so an out-of-range stored value becomes the nearest bound, not the
    // default: SmartAlertMinutes 5 reads as 10, 5000 as 999.
    void bounded(const QString &section, const QString &key, int &value, int def, int low, int high,
        SettingsScope scope = SettingsScope::Main) const
    {
        if (scope == m_scope)
            value = qBound(low, m_ini.ReadInteger(section, key, def), high);
    }
    void choice(const QString &section, const QString &key, int &value, int def,
        std::initializer_list<int> allowed, SettingsScope scope = SettingsScope::Main) const
    {
        if (scope != m_scope)
            return;
        const int read = m_ini.ReadInteger(section, key, def);
        // An unlisted value falls back to the default rather than to a near value: TimeScale 20
        // against 5, 10, 15, 30, 60 reads as 30, the default.
        value = std::find(allowed.begin(), allowed.end(), read) != allowed.end() ? read : def;
    }
    void text(const QString &section, const QString &key, QString &value, const QString &def,
        SettingsScope scope = SettingsScope::Main) const
    {
        if (scope == m_scope)
            value = m_ini.ReadString(section, key, def);
    }
    void bracketed(const QString &section, const QString &key, QString &value, const QString &def,
        SettingsScope scope = SettingsScope::Main) const
    {
        // The default is encoded before being passed as the fallback, so a missing key decodes
        // back to the default itself; color, font and timeStamp do the same.
        if (scope == m_scope)
            value = DecodeBracketed(m_ini.ReadString(section, key, EncodeBracketed(def)));
    }
    void path(const QString &section, const QString &key, QString &value, const QString &def,
        SettingsScope scope = SettingsScope::Main) const
    {
        // The program file's path supplies the drive for drive-relative stored paths;
        // LoadWindowSettings passes an empty one, which is harmless because no window key is a
        // path.
        if (scope == m_scope)
            value = DecodeDriveRelativePath(m_ini.ReadString(section, key, def), m_programFilePath);
    }
    void color(const QString &section, const QString &key, ColorValue &value, ColorValue def,
        SettingsScope scope = SettingsScope::Main) const
    {
        if (scope == m_scope)
            value = DecodeColorText(m_ini.ReadString(section, key, EncodeColorText(def)));
    }
    void font(const QString &section, const QString &key, FontText &value, const FontText &def,
        SettingsScope scope = SettingsScope::Main) const
    {
        if (scope == m_scope)
            value = DecodeFontText(m_ini.ReadString(section, key, EncodeFontText(def)));
    }
    void timeStamp(const QString &section, const QString &key, QDateTime &value, const QDateTime &def,
        SettingsScope scope = SettingsScope::Main) const
    {
        if (scope == m_scope)
            value = DecodeTimeStamp(m_ini.ReadString(section, key, EncodeTimeStamp(def)));
    }
    // A stored version that is not this program's means a new version runs:
    // the old one's error log goes.
    void version(const QString &section, const QString &key) const
    {
        // A missing key reads as empty, which never equals kProgramVersion, so a first run also
        // deletes the log. Only the Main pass checks, and the empty-folder test keeps the deletion
        // away from a path built on an empty folder.
        if (m_scope == SettingsScope::Main
            && m_ini.ReadString(section, key, QString()) != QLatin1String(kProgramVersion)
            && !m_configFolder.isEmpty())
            DeleteFileQuiet(joinPath(m_configFolder, QStringLiteral("velinpad.err")));
    }
    // Called after the four list-font keys are read: with UseDefaultFont on, the stored name and
    // size give way to the default's, and the row increase is reset to 0, so these are also what
    // the next write stores.
    void applyListFontDefault(TMyListFont &font, const TMyListFont &def) const
    {
        if (m_scope == SettingsScope::Main && font.useDefaultFont) {
            font.fontName = def.fontName;
            font.fontSize = def.fontSize;
            font.increaseRowSize = 0;
        }
    }

private:
    const TAnsiIniFile &m_ini;
    SettingsScope m_scope;
    QString m_programFilePath;
    QString m_configFolder;
};

// Writes every key whatever its scope.
class KeyWriter
{
public:
    // Ignores defaults, bounds, allowed values and scopes: every key is written exactly as its
    // field holds it, without clamping.
    KeyWriter(TAnsiIniFile &ini, const QString &programFilePath)
        : m_ini(ini)
        , m_programFilePath(programFilePath)
    { }

    void flag(const QString &section, const QString &key, bool value, bool, SettingsScope = {})
    {
        m_ini.WriteBool(section, key, value);
    }
    void number(const QString &section, const QString &key, int value, int, SettingsScope = {})
    {
        m_ini.WriteInteger(section, key, value);
    }
    void bounded(const QString &section, const QString &key, int value, int, int, int, SettingsScope = {})
    {
        m_ini.WriteInteger(section, key, value);
    }
    void choice(const QString &section, const QString &key, int value, int, std::initializer_list<int>,
        SettingsScope = {})
    {
        m_ini.WriteInteger(section, key, value);
    }
    void text(
        const QString &section, const QString &key, const QString &value, const QString &, SettingsScope = {})
    {
        m_ini.WriteString(section, key, value);
    }
    void bracketed(
        const QString &section, const QString &key, const QString &value, const QString &, SettingsScope = {})
    {
        m_ini.WriteString(section, key, EncodeBracketed(value));
    }
    void path(
        const QString &section, const QString &key, const QString &value, const QString &, SettingsScope = {})
    {
        m_ini.WriteString(section, key, EncodeDriveRelativePath(value, m_programFilePath));
    }
    void color(const QString &section, const QString &key, ColorValue value, ColorValue, SettingsScope = {})
    {
        m_ini.WriteString(section, key, EncodeColorText(value));
    }
    void font(const QString &section, const QString &key, const FontText &value, const FontText &,
        SettingsScope = {})
    {
        m_ini.WriteString(section, key, EncodeFontText(value));
    }
    void timeStamp(const QString &section, const QString &key, const QDateTime &value, const QDateTime &,
        SettingsScope = {})
    {
        m_ini.WriteString(section, key, EncodeTimeStamp(value));
    }
    void version(const QString &section, const QString &key)
    {
        m_ini.WriteString(section, key, QLatin1String(kProgramVersion));
    }
    // Nothing to do on write; the list font is stored as held.
    void applyListFontDefault(const TMyListFont &, const TMyListFont &) { }

private:
    TAnsiIniFile &m_ini;
    QString m_programFilePath;
};

// Reports through fromApplication whether a QGuiApplication exists; without one the fixed fallback
// is returned. A font sized in pixels has pointSize -1, so the fractional point size is rounded,
// and 9 is used when neither is positive.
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
    // Static cache for the process; it is filled only by a call made while an application exists.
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
    // Created on first call and shared by the no-argument load and save functions.
    static AAA_STRUCT settings;
    return settings;
}

QString ChangeFileExt(const QString &path, const QString &extension)
{
    // Both separators count, so a dot inside a folder name is not taken as an extension: "a.d/b"
    // has its dot at 1 and separator at 3, so ".map" is appended to give "a.d/b.map".
    const qsizetype separator = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot > separator)
        return path.left(dot) + extension;
    return path + extension;
}

bool LoadSettings(
    const QString &iniPath, AAA_STRUCT &s, const QString &programFilePath, const InterfaceFont &interfaceFont)
{
    // The record's programFolder wins when set; otherwise the folder of the program file is used.
    const QString programFolder
        = s.programFolder.isEmpty() ? QFileInfo(programFilePath).absolutePath() : s.programFolder;
    // Defaults that depend on the folders, the clock or the desktop.
    AAA_STRUCT d;
    d.reminderWav = joinPath(programFolder, QStringLiteral("velinpad.wav"));
    d.autoBackupDirectory = joinPath(s.configFolder, QStringLiteral("autobackup"));
    d.autoBackupLastExecution = clock().now().addDays(-10);
    // With UseDefaultFont on, the note tree and organiser lists default to the desktop font;
    // spreadsheetFont keeps its Arial 9 initialiser.
    d.notelistFont = TMyListFont { true, interfaceFont.name, interfaceFont.size, 0 };
    d.listsFont = d.notelistFont;

    const TAnsiIniFile ini(iniPath);
    KeyReader reader(ini, SettingsScope::Main, programFilePath, s.configFolder);
    // The folders are not keys of the table, so the record keeps them through loading.
    VisitSettingsKeys(reader, s, d);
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
    // A screen too narrow for the designed window gets a smaller one; the
    // threshold is a pixel size like the others and scales with them.
    const bool narrow = screenSize.width() < ScaleForDpi(750, dpi);
    // Worked case: when the scaled sizes stay 700 by 570 on a 1920x1080 screen, left is (1920 -
    // 700) / 2 = 610 and top is (1080 - 570) / 2 = 255.
    const int width = ScaleForDpi(narrow ? 630 : 700, dpi);
    const int height = ScaleForDpi(narrow ? 470 : 570, dpi);
    AAA_STRUCT d;
    d.windowLeft = (screenSize.width() - width) / 2;
    d.windowTop = (screenSize.height() - height) / 2;
    d.windowWidth = width;
    d.windowHeight = height;
    // Scales AAA_STRUCT's built-in 174 for this DPI.
    d.splitter1 = ScaleForDpi(d.splitter1, dpi);

    const TAnsiIniFile ini(iniPath);
    // The Window scope reads no paths and skips the version check, so the program path and config
    // folder can stay empty.
    KeyReader reader(ini, SettingsScope::Window, QString(), QString());
    VisitSettingsKeys(reader, s, d);
}

QPoint VisibleWindowPosition(QPoint topLeft, const QRect &desktop)
{
    // Checks against the desktop's width and height minus 50: on a 1920x1080 desktop at 0,0, an x
    // of 1900 exceeds 1870, so the window goes to 10, 10.
    if (topLeft.x() < desktop.left() || topLeft.x() > desktop.width() - 50 || topLeft.y() < desktop.top()
        || topLeft.y() > desktop.height() - 50)
        return QPoint(10, 10);
    return topLeft;
}

void WriteSettingsFile(
    const QString &iniPath, const AAA_STRUCT &s, const QString &programFilePath, const WindowGeometry *window)
{
    // While maximised, the bounds read at start stand for the normal bounds.
    AAA_STRUCT out = s;
    // Without a window the stored state decides, so a never-stored -1 is written as 1.
    const bool maximized = window ? window->maximized : s.windowState == 2;
    out.windowState = maximized ? 2 : 1;
    // Only a normal window's bounds replace the record's; a maximised window's would be the
    // screen's, so the stored ones keep standing for the normal bounds.
    if (window && !window->maximized) {
        out.windowLeft = window->bounds.left();
        out.windowTop = window->bounds.top();
        out.windowWidth = window->bounds.width();
        out.windowHeight = window->bounds.height();
    }

    TAnsiIniFile ini(iniPath);
    // Starting empty makes the file's keys exactly the table's, in its order.
    ini.Clear();
    KeyWriter writer(ini, programFilePath);
    // as_const makes the Record const for the writer; out also serves as the defaults record,
    // which the writer ignores.
    VisitSettingsKeys(writer, std::as_const(out), out);
    // Destroying the object writes the file when its text changed.
}

void UpdateInstallerRegistry(QSettings &registry, const QString &language, const QString &programFilePath)
{
    // "english.lng" gives "english"; a name of four characters or fewer gives an empty value.
    registry.setValue(QStringLiteral("setuplanguage"), language.size() > 4 ? language.chopped(4) : QString());
    const QFileInfo program(programFilePath);
    const QString setupPath = registry.value(QStringLiteral("setuppath")).toString();
    // An empty stored path would make the check look in the current folder.
    const bool installedThere = !setupPath.isEmpty() && QFileInfo::exists(setupPath + program.fileName());
    const bool mapBeside = QFileInfo::exists(ChangeFileExt(programFilePath, QStringLiteral(".map")));
    if (!installedThere && !mapBeside)
        registry.setValue(QStringLiteral("setuppath"), program.absolutePath() + QLatin1Char('/'));
    // Flushes the values to storage now rather than when the object is destroyed.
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
    // Created only outside portable mode, so a portable run never opens the registry.
    QSettings registry(QStringLiteral("tarvix"), QStringLiteral("ostravelin"));
    SaveSettings(s, QCoreApplication::applicationFilePath(), window, &registry);
}

void LoadTweaks(const QString &tweakPath, TweakSettings &tweaks)
{
    const TweakSettings d;
    const TAnsiIniFile ini(tweakPath);
    const QString note = QStringLiteral("Note");
    const QString misc = QStringLiteral("Misc");
    // BakFiles is read as text and decoded leniently, then clamped into 0..3 whatever number
    // results.
    tweaks.bakFiles = qBound(
        0, DecodeLenientInt(ini.ReadString(note, QStringLiteral("BakFiles"), QString()), d.bakFiles), 3);
    tweaks.defaultRemindAgainIn = DecodeLenientInt(
        ini.ReadString(misc, QStringLiteral("DefaultRemindAgainIn"), QString()), d.defaultRemindAgainIn);
    // Only the exact text "1" turns this on; "true" or "2" leaves it off.
    tweaks.blindUser
        = ini.ReadString(misc, QStringLiteral("BlindUser"), QStringLiteral("0")) == QLatin1String("1");
    tweaks.autoSizeMonthYearCalendar
        = ini.ReadBool(misc, QStringLiteral("AutoSizeMonthYearCalendar"), d.autoSizeMonthYearCalendar);
    // Not range-checked here; CalendarFirstDayOfWeek treats any value but 1 or 7 as "use the
    // locale".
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
    // Only Monday or Sunday come out: a locale starting on Saturday gives Sunday.
    return locale.firstDayOfWeek() == Qt::Monday ? Qt::Monday : Qt::Sunday;
}

} // namespace ov
