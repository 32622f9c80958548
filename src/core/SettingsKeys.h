/*
 * Keeps every velinpad.ini key in one function template that any object providing the value
 * methods, version and applyListFontDefault can walk; KeyReader fills a record through it and
 * KeyWriter writes one. Each call passes the section, the key name, the field, its default from a
 * separate record and, for window keys, the scope. The order of calls is therefore the order of
 * keys in the written file. Renaming a key or moving it to another section changes load and save
 * together, but a file written before the change then reads that value as its default.
 */
#pragma once

#include "core/Settings.h"

#include <QString>
#include <initializer_list>

namespace ov {

// Who reads a key: LoadSettings, or LoadWindowSettings when the main window
// is created.
enum class SettingsScope { Main, Window };

// The key table of "velinpad.ini" in the order the file is written. Every key
// is named here once; loading and writing both walk this table, so a key
// cannot be written without being read or read under another name.
//
// `io` gets one call per key with the section, the key, the field of `s`, its
// default in `d` and the scope. The value kinds:
//   flag, number, bounded (clamped into low..high when read), choice (one of
//   the allowed values, else the default), text, bracketed (EncodeBracketed),
//   path (drive-relative), color (colour text), font (font text), timeStamp,
//   and version: the program version, no field of the record.
// `Record` is AAA_STRUCT when loading and const AAA_STRUCT when writing.
template<class Io, class Record> void VisitSettingsKeys(Io &io, Record &s, const AAA_STRUCT &d)
{
    // Shortens the scope argument of the keys that LoadWindowSettings reads later.
    constexpr SettingsScope window = SettingsScope::Window;
    const QString general = QStringLiteral("General");
    const auto key = [](const char *name) { return QString::fromLatin1(name); };
    // Suffixes are 1-based: i 0 gives "FavNote1" and i 2 gives "FavNote3".
    const auto numbered
        = [](const char *name, int i) { return QString::fromLatin1(name) + QString::number(i + 1); };

    io.text(general, key("Language"), s.language, d.language);
    // Has no field: reading may delete the old version's error log, and writing stamps
    // kProgramVersion.
    io.version(general, key("version"));
    io.flag(general, key("tray"), s.trayIcon, d.trayIcon);
    io.flag(general, key("MinimizeOnClose"), s.minimizeOnClose, d.minimizeOnClose);
    io.flag(general, key("TrayOnMinimize"), s.trayOnMinimize, d.trayOnMinimize);
    io.flag(general, key("CloseEncryptedNoteOnMinimize"), s.closeEncryptedNoteOnMinimize,
        d.closeEncryptedNoteOnMinimize);
    io.flag(general, key("CloseAllNotesOnMinimize"), s.closeAllNotesOnMinimize, d.closeAllNotesOnMinimize);
    for (int i = 0; i < 3; ++i)
        io.text(general, numbered("FavNote", i), s.favNotes[i], d.favNotes[i]);
    // StartWithModule allows one more value than LastModule because its 0 means "the last module",
    // shifting the modules to 1..4.
    io.bounded(general, key("LastModule"), s.lastModule, d.lastModule, 0, 3);
    io.bounded(general, key("StartWithModule"), s.startWithModule, d.startWithModule, 0, 4);
    io.number(general, key("OutlookbarDisplayCount"), s.outlookbarDisplayCount, d.outlookbarDisplayCount);
    io.flag(general, key("ShowOutlookbar"), s.showOutlookbar, d.showOutlookbar);
    io.path(general, key("ReminderWAV"), s.reminderWav, d.reminderWav);
    io.font(general, key("DefFont"), s.defFont, d.defFont);
    io.flag(general, key("ReopenLastTabs"), s.reopenLastTabs, d.reopenLastTabs);
    io.flag(general, key("RememberExpandedStatus"), s.rememberExpandedStatus, d.rememberExpandedStatus);
    // Lives in General yet carries the window scope, so the Main pass skips it and
    // LoadWindowSettings reads it; the same holds for AlwaysOnTop, LockToolbar, EnableDragAndDrop
    // and AutoURLDetection.
    io.flag(general, key("ShowRuler"), s.showRuler, d.showRuler, window);
    io.flag(general, key("RulerInInch"), s.rulerInInch, d.rulerInInch);
    io.flag(general, key("LineBreakWindow"), s.lineBreakWindow, d.lineBreakWindow);
    io.number(general, key("NewTableCols"), s.newTableCols, d.newTableCols);
    io.number(general, key("NewTableRows"), s.newTableRows, d.newTableRows);
    io.number(general, key("NewTableBestWidth"), s.newTableBestWidth, d.newTableBestWidth);
    io.bracketed(general, key("DateFormat"), s.dateFormat, d.dateFormat);
    io.bracketed(general, key("TimeFormat"), s.timeFormat, d.timeFormat);
    for (int i = 0; i < 5; ++i)
        io.bracketed(general, numbered("UserdefText", i), s.userdefTexts[i], d.userdefTexts[i]);
    io.path(general, key("DefaultBackupDir"), s.defaultBackupDir, d.defaultBackupDir);
    io.flag(general, key("BackupAddDate"), s.backupAddDate, d.backupAddDate);
    io.flag(general, key("MessageOpenLockedNote"), s.messageOpenLockedNote, d.messageOpenLockedNote);
    io.flag(general, key("AlwaysOnTop"), s.alwaysOnTop, d.alwaysOnTop, window);
    io.flag(general, key("LockToolbar"), s.lockToolbar, d.lockToolbar, window);
    io.flag(general, key("EnableDragAndDrop"), s.enableDragAndDrop, d.enableDragAndDrop, window);
    io.flag(general, key("AskBeforeOpeningAnUrl"), s.askBeforeOpeningAnUrl, d.askBeforeOpeningAnUrl);
    io.flag(general, key("DblClickOpensNote"), s.dblClickOpensNote, d.dblClickOpensNote);
    io.flag(general, key("AutoURLDetection"), s.autoUrlDetection, d.autoUrlDetection, window);
    io.color(general, key("NoteBackgroundColor"), s.noteBackgroundColor, d.noteBackgroundColor);
    io.flag(general, key("AlwaysOpenNotesInNewTabs"), s.alwaysOpenNotesInNewTabs, d.alwaysOpenNotesInNewTabs);
    io.flag(general, key("SmartAlert"), s.smartAlert, d.smartAlert);
    // Stored values outside 10..999 are clamped on reading.
    io.bounded(general, key("SmartAlertMinutes"), s.smartAlertMinutes, d.smartAlertMinutes, 10, 999);
    io.path(general, key("SmartAlertSound"), s.smartAlertSound, d.smartAlertSound);
    io.number(general, key("HotKey"), s.hotKey, d.hotKey);

    const QString styles = QStringLiteral("Styles");
    // Names and fonts alternate in the file (Name1, Font1, Name2, ...); styles 5 to 9 default to
    // empty names with Verdana 10.
    for (int i = 0; i < 9; ++i) {
        io.text(styles, numbered("Name", i), s.styles[i].name, d.styles[i].name);
        io.font(styles, numbered("Font", i), s.styleFonts[i], d.styleFonts[i]);
    }

    const QString print = QStringLiteral("Print");
    io.text(print, key("RtfPrintHeader"), s.rtfPrintHeader, d.rtfPrintHeader);
    io.text(print, key("RtfPrintFooter"), s.rtfPrintFooter, d.rtfPrintFooter);
    io.text(print, key("RtfPrintAlignHeader"), s.rtfPrintAlignHeader, d.rtfPrintAlignHeader);
    io.text(print, key("RtfPrintAlignFooter"), s.rtfPrintAlignFooter, d.rtfPrintAlignFooter);
    io.number(print, key("RtfPrintMarginLeft"), s.rtfPrintMarginLeft, d.rtfPrintMarginLeft);
    io.number(print, key("RtfPrintMarginTop"), s.rtfPrintMarginTop, d.rtfPrintMarginTop);
    io.number(print, key("RtfPrintMarginRight"), s.rtfPrintMarginRight, d.rtfPrintMarginRight);
    io.number(print, key("RtfPrintMarginBottom"), s.rtfPrintMarginBottom, d.rtfPrintMarginBottom);
    io.flag(print, key("PreviewMaximized"), s.previewMaximized, d.previewMaximized);

    // A list font: with "UseDefaultFont" on, the stored name and size give way
    // to the default (the desktop's font for most lists).
    const auto listFont = [&](const QString &section, auto &font, const TMyListFont &def) {
        io.flag(section, key("UseDefaultFont"), font.useDefaultFont, def.useDefaultFont);
        io.text(section, key("FontName"), font.fontName, def.fontName);
        io.number(section, key("FontSize"), font.fontSize, def.fontSize);
        // The row increase is clamped into -5..20 on reading.
        io.bounded(section, key("IncreaseRowSize"), font.increaseRowSize, def.increaseRowSize, -5, 20);
        io.applyListFontDefault(font, def);
    };
    const QString notelist = QStringLiteral("Notelist");
    const QString spreadsheet = QStringLiteral("Spreadsheet");
    listFont(notelist, s.notelistFont, d.notelistFont);
    io.color(notelist, key("BackgroundColor"), s.notelistBackgroundColor, d.notelistBackgroundColor);
    listFont(spreadsheet, s.spreadsheetFont, d.spreadsheetFont);
    io.flag(spreadsheet, key("HighlightCellsWithFormulas"), s.highlightCellsWithFormulas,
        d.highlightCellsWithFormulas);
    // Its default equals the note tree's, the desktop font set by LoadSettings.
    listFont(QStringLiteral("Lists"), s.listsFont, d.listsFont);
    io.flag(QStringLiteral("Diagram"), key("InsertShowNameDialog"), s.insertShowNameDialog,
        d.insertShowNameDialog);

    // The window's state is written as 2 (maximised) or 1.
    const QString windowSection = QStringLiteral("Window");
    // Read with no bounds; -1 is the never-stored default, and writing puts 2 or 1.
    io.number(windowSection, key("state"), s.windowState, d.windowState, window);
    io.number(windowSection, key("left"), s.windowLeft, d.windowLeft, window);
    io.number(windowSection, key("top"), s.windowTop, d.windowTop, window);
    io.number(windowSection, key("width"), s.windowWidth, d.windowWidth, window);
    io.number(windowSection, key("height"), s.windowHeight, d.windowHeight, window);
    // Defaults to the DPI-scaled width that LoadWindowSettings sets in its defaults record.
    io.number(windowSection, key("splitter1"), s.splitter1, d.splitter1, window);

    const QString todo = QStringLiteral("TODO");
    io.flag(todo, key("HideCompleted"), s.todoHideCompleted, d.todoHideCompleted);
    io.flag(todo, key("ShowInputLine"), s.todoShowInputLine, d.todoShowInputLine);
    io.flag(todo, key("ShowNoteField"), s.todoShowNoteField, d.todoShowNoteField);
    io.number(todo, key("NoteFieldHeight"), s.todoNoteFieldHeight, d.todoNoteFieldHeight);
    // Both delete-after limits are clamped into 1..9999 on reading.
    io.bounded(todo, key("DeleteTodosAfterDays"), s.deleteTodosAfterDays, d.deleteTodosAfterDays, 1, 9999);

    const QString planner = QStringLiteral("Planner");
    io.bounded(planner, key("DeleteTasksAfterDays"), s.deleteTasksAfterDays, d.deleteTasksAfterDays, 1, 9999);
    io.bounded(planner, key("SelectedTab"), s.plannerSelectedTab, d.plannerSelectedTab, 0, 4);
    // The only choice key: an unlisted stored value reverts to 30.
    io.choice(planner, key("TimeScale"), s.plannerTimeScale, d.plannerTimeScale, { 5, 10, 15, 30, 60 });

    const QString autoBackup = QStringLiteral("AutoBackup");
    io.flag(autoBackup, key("Enabled"), s.autoBackupEnabled, d.autoBackupEnabled);
    io.path(autoBackup, key("Directory"), s.autoBackupDirectory, d.autoBackupDirectory);
    io.bounded(autoBackup, key("DelAfterDays"), s.autoBackupDelAfterDays, d.autoBackupDelAfterDays, 1, 30);
    // Defaults to ten days before the clock's now, as LoadSettings sets it.
    io.timeStamp(autoBackup, key("LastExecution"), s.autoBackupLastExecution, d.autoBackupLastExecution);
}

} // namespace ov
