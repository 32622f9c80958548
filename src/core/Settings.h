#pragma once

#include "core/ColorValue.h"
#include "core/IniValue.h"

#include <QDateTime>
#include <QLocale>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

class QSettings;

namespace ov {

// The version written to "velinpad.ini"; a stored value that differs means a
// new program version runs, and the error log of the old one is dropped.
inline constexpr char kProgramVersion[] = "6.5.4";

// The interface font that list fonts fall back to.
struct InterfaceFont
{
    QString name;
    int size = 9; // points
    bool operator==(const InterfaceFont &) const = default;
};
// The desktop's default application font when a QGuiApplication runs, else
// "Sans Serif" 9. Worked out once an application exists, then kept.
InterfaceFont DefaultInterfaceFont();

// One text style of the rich-text editor (its font is kept beside it in
// AAA_STRUCT::styleFonts).
struct AAA_Style
{
    QString name;
    bool operator==(const AAA_Style &) const = default;
};

// The font of a list (note tree, spreadsheet, organiser lists).
struct TMyListFont
{
    bool useDefaultFont = true;
    QString fontName;
    int fontSize = 0;
    int increaseRowSize = 0; // extra pixels of row height, -5..20
    bool operator==(const TMyListFont &) const = default;
};

// The advanced switches of "tweak.ini", read once at start.
struct TweakSettings
{
    int bakFiles = 3; // backup generations of notes, 0..3
    int defaultRemindAgainIn = 0;
    bool blindUser = false;
    bool autoSizeMonthYearCalendar = true;
    int calendarWeekStartDay = 0; // 1 Monday, 7 Sunday, else the locale's
    bool operator==(const TweakSettings &) const = default;
};

// Every setting of the program. The initialisers are the built-in defaults
// (those that depend on folders, the screen, the clock or the desktop font
// are filled in when the settings are loaded).
struct AAA_STRUCT
{
    // --- folders, without trailing separator -------------------------------
    QString programFolder;
    QString configFolder;
    QString notesFolder;
    QString defaultNotesFolder; // the notes folder as resolved at start
    QString trashFolder;
    QString clipsFolder;
    QString groupsFolder;
    QString tempFolder;

    QString language = QStringLiteral("english.lng");
    bool firstStart = false;
    bool portable = false;

    // --- "Window" (read by the main window's creation) ----------------------
    int windowState = -1; // 2: maximised
    // The bounds read at start; written back unchanged while maximised.
    int windowLeft = 0;
    int windowTop = 0;
    int windowWidth = 700;
    int windowHeight = 570;
    int splitter1 = 174; // width of the note-tree panel

    // --- "General" -----------------------------------------------------------
    bool trayIcon = true;
    bool minimizeOnClose = true;
    bool trayOnMinimize = false;
    bool closeEncryptedNoteOnMinimize = true;
    bool closeAllNotesOnMinimize = false;
    std::array<QString, 3> favNotes;
    int lastModule = 0; // 0 notes, 1 to-do, 2 calendar, 3 contacts
    int startWithModule = 1; // 0 the last module, 1 notes ... 4 contacts
    int outlookbarDisplayCount = 9;
    bool showOutlookbar = true;
    QString reminderWav; // default: program folder + "velinpad.wav"
    FontText defFont { QStringLiteral("Verdana"), 10 };
    bool reopenLastTabs = true;
    bool rememberExpandedStatus = false;
    bool showRuler = true; // window key
    bool rulerInInch = false;
    bool lineBreakWindow = true;
    int newTableCols = 2;
    int newTableRows = 2;
    int newTableBestWidth = 0;
    QString dateFormat = QStringLiteral("yyyy-mm-dd");
    QString timeFormat = QStringLiteral("hh:mm");
    std::array<QString, 5> userdefTexts { QStringLiteral(" - done (%date% %time%)"), QStringLiteral("text 2"),
        QStringLiteral("text 3"), QStringLiteral("text 4"), QStringLiteral("---------------\\n") };
    QString defaultBackupDir;
    bool backupAddDate = true;
    bool messageOpenLockedNote = true;
    bool alwaysOnTop = false; // window key
    bool lockToolbar = false; // window key
    bool enableDragAndDrop = true; // window key
    bool askBeforeOpeningAnUrl = false;
    bool dblClickOpensNote = false;
    bool autoUrlDetection = true; // window key
    ColorValue noteBackgroundColor = RgbColor(0xFF, 0xFF, 0xE1);
    bool alwaysOpenNotesInNewTabs = false;
    bool smartAlert = true;
    int smartAlertMinutes = 60; // 10..999
    QString smartAlertSound;
    int hotKey = 0; // 16-bit shortcut code, 0 = none

    // --- "Styles" ------------------------------------------------------------
    std::array<AAA_Style, 9> styles { AAA_Style { QStringLiteral("Default") },
        AAA_Style { QStringLiteral("Header") }, AAA_Style { QStringLiteral("Smaller") },
        AAA_Style { QStringLiteral("Courier New") } };
    std::array<FontText, 9> styleFonts {
        FontText { QStringLiteral("Verdana"), 10 },
        FontText { QStringLiteral("Verdana"), 12, true, false, true, false, RgbColor(0xCC, 0x00, 0x00) },
        FontText { QStringLiteral("Verdana"), 8 },
        FontText { QStringLiteral("Courier New"), 10 },
        FontText { QStringLiteral("Verdana"), 10 },
        FontText { QStringLiteral("Verdana"), 10 },
        FontText { QStringLiteral("Verdana"), 10 },
        FontText { QStringLiteral("Verdana"), 10 },
        FontText { QStringLiteral("Verdana"), 10 },
    };

    // --- "Print" ---------------------------------------------------------------
    QString rtfPrintHeader;
    QString rtfPrintFooter = QStringLiteral("&fn  -  Page &p of &P");
    QString rtfPrintAlignHeader = QStringLiteral("right");
    QString rtfPrintAlignFooter = QStringLiteral("right");
    int rtfPrintMarginLeft = 25;
    int rtfPrintMarginTop = 20;
    int rtfPrintMarginRight = 20;
    int rtfPrintMarginBottom = 20;
    bool previewMaximized = true;

    // --- "Notelist", "Spreadsheet", "Lists", "Diagram" -------------------------
    // The note tree's and the organiser lists' fonts fall back to the
    // desktop font, which is known only when the settings are loaded.
    TMyListFont notelistFont;
    ColorValue notelistBackgroundColor = kColorWhite;
    TMyListFont spreadsheetFont { true, QStringLiteral("Arial"), 9, 0 };
    bool highlightCellsWithFormulas = true;
    TMyListFont listsFont;
    bool insertShowNameDialog = true;

    // --- "TODO" ----------------------------------------------------------------
    bool todoHideCompleted = true;
    bool todoShowInputLine = true;
    bool todoShowNoteField = false;
    int todoNoteFieldHeight = 150;
    int deleteTodosAfterDays = 30; // 1..9999

    // --- "Planner" -------------------------------------------------------------
    int deleteTasksAfterDays = 365; // 1..9999
    int plannerSelectedTab = 1; // 0..4
    int plannerTimeScale = 30; // 5, 10, 15, 30 or 60

    // --- "AutoBackup" ----------------------------------------------------------
    bool autoBackupEnabled = true;
    QString autoBackupDirectory; // default: config folder + "autobackup"
    int autoBackupDelAfterDays = 7; // 1..30
    QDateTime autoBackupLastExecution; // default at load: now - 10 days

    // --- "tweak.ini" -----------------------------------------------------------
    TweakSettings tweaks;
};

// The process-wide settings record.
AAA_STRUCT &Settings();

// The geometry of the main window at save time.
struct WindowGeometry
{
    bool maximized = false;
    QRect bounds; // the current (normal) bounds
};

// Reads "velinpad.ini" into the record, except the window keys (section
// "Window" and "ShowRuler", "AlwaysOnTop", "LockToolbar",
// "EnableDragAndDrop", "AutoURLDetection" of "General"), which
// LoadWindowSettings reads. Uses the record's folders for the defaults that
// depend on them; deletes "velinpad.err" in the config folder when the
// stored version is not this program's. The program file's path supplies
// the drive of drive-relative paths. Returns true.
bool LoadSettings(const QString &iniPath, AAA_STRUCT &s, const QString &programFilePath,
    const InterfaceFont &interfaceFont);
// The process-wide record from its config folder's "velinpad.ini".
bool LoadSettings();

// The window keys, read by the main window's creation. Pixel defaults are
// for 96 DPI and scaled; left and top default to centring the designed size
// on the screen.
void LoadWindowSettings(const QString &iniPath, AAA_STRUCT &s, int dpi, QSize screenSize);
// Where the main window first appears: a position off the desktop moves it
// to 10, 10.
QPoint VisibleWindowPosition(QPoint topLeft, const QRect &desktop);

// Rewrites "velinpad.ini" from the record: every key in its fixed order, so
// keys and sections added by hand are dropped. The file is written only
// when its text changed. Without a window geometry the record's window keys
// are written (state 2 when windowState is 2, else 1). The program file's
// path supplies the drive of drive-relative paths.
void WriteSettingsFile(const QString &iniPath, const AAA_STRUCT &s, const QString &programFilePath,
    const WindowGeometry *window = nullptr);
// The installer's values: "setuplanguage" = language file name without its
// last four characters; "setuppath" = the program folder with a trailing
// separator, written when the stored one does not hold the program file and
// no ".map" file lies beside the program.
void UpdateInstallerRegistry(QSettings &registry, const QString &language, const QString &programFilePath);
// WriteSettingsFile to the record's config folder, then (not in portable
// mode, and when a registry is given) UpdateInstallerRegistry.
void SaveSettings(
    const AAA_STRUCT &s, const QString &programFilePath, const WindowGeometry *window, QSettings *registry);
// The process-wide record, the running program's path and the registry
// QSettings("tarvix", "ostravelin").
void SaveSettings(const WindowGeometry *window = nullptr);

// Reads "tweak.ini". Never writes it.
void LoadTweaks(const QString &tweakPath, TweakSettings &tweaks);
// The process-wide record from its config folder's "tweak.ini".
void LoadTweaks();
// The first day of the calendar weeks for the "CalendarWeekStartDay" tweak.
Qt::DayOfWeek CalendarFirstDayOfWeek(int weekStartTweak, const QLocale &locale = QLocale());

// Replaces the extension of the file name (the text from its last ".") or
// appends one; "a/b.exe" with ".map" gives "a/b.map", "a/b" gives "a/b.map".
QString ChangeFileExt(const QString &path, const QString &extension);

} // namespace ov
