#include "ui/commands/MainMenuCommands.h"

#include "utilities/translation/Translation.h"

#include <array>

namespace ov {

namespace {

using F = MenuCommand;

// clang-format off
const MenuCommand kCommands[] = {
    // --- File -----------------------------------------------------------------
    { .name = "mnuNew", .toolButton = "pbNew", .text = TextNo(2068), .flags = F::Dialog },
    { .name = "mnuNewTable", .toolButton = "pbNewTable", .text = TextNo(2232), .flags = F::Dialog },
    { .name = "mnuNewGraph", .toolButton = "pbNewDiagram", .text = TextNo(2540), .flags = F::Dialog },
    { .name = "mnuFolderCreate", .toolButton = "pbNewFolder", .text = TextNo(2083), .flags = F::Dialog },
    { .name = "ActionNewTab", .menuItem = "mnuNewTab", .text = TextNo(2113), .shortcut = "Ctrl+N" },
    { .name = "ActionCloseTab", .menuItem = "mnuCloseTab", .text = TextNo(2114), .shortcut = "Ctrl+W" },
    { .name = "ActionCloseAllTabs", .menuItem = "mnuCloseAllTabs", .text = TextNo(2115), .shortcut = "Ctrl+Shift+W" },
    { .name = "mnuCloseWithoutSaving", .text = TextNo(2116) },
    { .name = "ActionSave", .menuItem = "mnuSave", .toolButton = "pbSave", .text = TextNo(2002), .shortcut = "Ctrl+S" },
    { .name = "ActionSaveAll", .menuItem = "mnuSaveAll", .toolButton = "pbSaveAll", .text = TextNo(2233), .shortcut = "Ctrl+Shift+S" },
    { .name = "ActionRenameNote", .menuItem = "mnuRename", .text = TextNo(2076), .shortcut = "Alt+F2", .flags = F::Dialog },
    { .name = "mnuDelete", .text = TextNo(1009) },
    { .name = "mnuFileEncrypt", .text = TextNo(2117), .flags = F::Dialog },
    { .name = "mnuFileDecrypt", .text = TextNo(2118) },
    { .name = "ActionNextFile", .menuItem = "mnuNextFile", .text = TextNo(2119), .shortcut = "Ctrl+Shift+N" },
    { .name = "ActionPrevFile", .menuItem = "mnuPrevFile", .text = TextNo(2120), .shortcut = "Ctrl+Shift+J" },
    { .name = "ActionRefreshNotelist", .menuItem = "mnuReloadNoteList", .text = TextNo(2123), .shortcut = "F5" },
    { .name = "mnuNotesByDate", .text = TextNo(2359), .shortcut = "Ctrl+F5", .flags = F::Dialog },
    { .name = "mnuDefaultNoteFolder", .aliases = "pbDefaultNoteFolder", .text = TextNo(2210), .flags = F::Checkable },
    { .name = "mnuSelectNotePath", .aliases = "pbSelectNotePath", .text = TextNo(2209), .flags = F::Dialog },
    { .name = "pbNoteLocation", .text = TextNo(2234) },
    { .name = "mnuExport", .text = TextNo(2448), .flags = F::Dialog },
    { .name = "mnuExportAllNotes", .text = TextNo(2393), .flags = F::Dialog },
    { .name = "mnuSendByMail", .text = TextNo(2238) },
    { .name = "ActionPrint", .menuItem = "mnuPrint", .toolButton = "pbPrint", .text = TextNo(2029), .shortcut = "Ctrl+P", .flags = F::Dialog },
    { .name = "ActionPrintPreview", .menuItem = "mnuPrintPreview", .toolButton = "pbPrintPreview", .text = TextNo(2235), .shortcut = "Ctrl+Shift+P" },
    { .name = "mnuPrintSettings", .text = TextNo(2236), .flags = F::Dialog },
    { .name = "ActionToTraybar", .menuItem = "mnuMoveToTray", .text = TextNo(2124), .shortcut = "F8" },
    { .name = "mnuExit", .text = TextNo(2125) },

    // --- Edit -----------------------------------------------------------------
    { .name = "ActionUndo", .menuItem = "mnuEditUndo", .toolButton = "pbUndo", .text = TextNo(2069), .shortcut = "Ctrl+Z" },
    { .name = "ActionRedo", .menuItem = "mnuEditRedo", .toolButton = "pbRedo", .text = TextNo(2137), .shortcut = "Ctrl+Shift+Z" },
    { .name = "ActionCut", .menuItem = "mnuEditCut", .toolButton = "pbCut", .text = TextNo(2009), .shortcut = "Ctrl+X" },
    { .name = "ActionCopy", .menuItem = "mnuEditCopy", .toolButton = "pbCopy", .text = TextNo(2007), .shortcut = "Ctrl+C" },
    { .name = "ActionPaste", .menuItem = "mnuEditPaste", .toolButton = "pbPaste", .text = TextNo(2008), .shortcut = "Ctrl+V" },
    { .name = "mnuEditPasteSpecial", .text = TextNo(2126), .shortcut = "Ctrl+Shift+V", .flags = F::Dialog },
    { .name = "mnuEditPasteIntoNewNote", .toolButton = "pbPasteAsNewNote", .text = TextNo(2091) },
    { .name = "mnuEditDelete", .text = TextNo(1009) },
    { .name = "ActionSelectAll", .menuItem = "mnuEditSelectAll", .text = TextNo(2127), .shortcut = "Ctrl+A" },
    { .name = "ActionFind", .menuItem = "mnuFind1", .aliases = "mnuFind", .text = TextNo(2128), .shortcut = "Ctrl+F", .flags = F::Dialog },
    { .name = "ActionFindNext", .menuItem = "mnuFindNext", .text = TextNo(2129), .shortcut = "F3" },
    { .name = "ActionReplace", .menuItem = "mnuReplace", .text = TextNo(2130), .shortcut = "Ctrl+H", .flags = F::Dialog },
    { .name = "ActionGlobalSearch", .menuItem = "mnuEditGlobalSearch", .aliases = "mnuGlobalSearchPanel", .text = TextNo(2105), .shortcut = "Shift+F3" },
    { .name = "ActionReorganize", .menuItem = "mnuReorganize", .text = TextNo(2131), .shortcut = "Ctrl+R" },
    { .name = "mnuEditSortAsc", .text = TextNo(2148) },
    { .name = "mnuEditSortDesc", .text = TextNo(2149) },
    { .name = "ActionSpellCheck", .menuItem = "mnuSpellCheck", .toolButton = "pbSpellCheck", .text = TextNo(2241), .shortcut = "F7", .flags = F::Dialog },
    { .name = "ActionLiveSpelling", .menuItem = "mnuLiveSpelling", .toolButton = "pbLiveSpelling", .text = TextNo(2382), .shortcut = "Alt+F7", .flags = F::Checkable },
    { .name = "mnuWordCount", .text = TextNo(2150), .flags = F::Dialog },

    // --- View -----------------------------------------------------------------
    { .name = "mnuModuleNotes", .text = TextNo(2173), .shortcut = "F4" },
    { .name = "mnuModuleTodo", .text = TextNo(2405), .shortcut = "Shift+F4" },
    { .name = "mnuModuleCalendar", .text = TextNo(2406), .shortcut = "Ctrl+F4" },
    { .name = "mnuModuleContacts", .text = TextNo(2407), .shortcut = "Ctrl+Shift+F4" },
    { .name = "mnuShowNavigationBar", .text = TextNo(2153), .flags = F::Checkable },
    // F4 itself switches to the Notes module, which shows the note tree too.
    { .name = "ActionSelectFolderPanel", .menuItem = "mnuSelectFilePanel", .text = TextNo(2154), .shortcut = "F4", .flags = F::ShowsShortcut },
    { .name = "mnuClips", .text = TextNo(2309) },
    { .name = "mnuViewRuler", .text = TextNo(2155), .flags = F::Checkable },
    { .name = "mnuViewSpecialCharacters", .text = TextNo(2218), .flags = F::Checkable },
    { .name = "mnuWordWrap", .text = TextNo(2219), .flags = F::Checkable },
    { .name = "mnuLineBreakOnWindow", .text = TextNo(2192), .flags = F::Checkable },
    { .name = "mnuLineBreakOnPrinterMargin", .text = TextNo(2193), .flags = F::Checkable },
    { .name = "mnuTodoShowInputLine", .text = TextNo(2220), .flags = F::Checkable },
    { .name = "mnuTodoShowNoteField", .text = TextNo(2221), .flags = F::Checkable },
    { .name = "mnuTodoShowColumnPriority", .text = TextNo(2444), .flags = F::Checkable },
    { .name = "mnuTodoShowColumnGroup", .text = TextNo(2443), .flags = F::Checkable },
    { .name = "mnuTodoShowColumnDueDate", .text = TextNo(2446), .flags = F::Checkable },
    { .name = "mnuTodoShowColumnCompletion", .text = TextNo(2445), .flags = F::Checkable },
    { .name = "mnuTodoShowColumnFinished", .text = TextNo(2223), .flags = F::Checkable },
    { .name = "mnuTodoShowColumnMemo", .text = TextNo(2143), .flags = F::Checkable },
    { .name = "ActionMaximize", .menuItem = "mnuMaximize", .text = TextNo(2224), .shortcut = "F11" },
    { .name = "mnuAlwaysOnTop", .text = TextNo(2246), .flags = F::Checkable },

    // --- Insert ---------------------------------------------------------------
    { .name = "ActionInsertDate", .menuItem = "mnuInsertDate", .text = TextNo(2021), .shortcut = "Ctrl+D" },
    { .name = "ActionInsertTime", .menuItem = "mnuInsertTime", .text = TextNo(2022), .shortcut = "Ctrl+T" },
    { .name = "mnuInsertSpecifiedDate", .text = TextNo(2247), .flags = F::Dialog },
    // Captions are the user texts themselves (MainMenus::setUserTexts).
    { .name = "ActionInsertUserText1", .shortcut = "Ctrl+1" },
    { .name = "ActionInsertUserText2", .shortcut = "Ctrl+2" },
    { .name = "ActionInsertUserText3", .shortcut = "Ctrl+3" },
    { .name = "ActionInsertUserText4", .shortcut = "Ctrl+4" },
    { .name = "ActionInsertUserText5", .shortcut = "Ctrl+5" },
    { .name = "ActionInsertHyperlink", .menuItem = "mnuInsertHyperlink", .text = TextNo(2212), .shortcut = "Ctrl+Shift+F7", .flags = F::Dialog },
    { .name = "mnuEditLink", .text = TextNo(2249), .flags = F::Dialog },
    { .name = "ActionAddReferenceToNote", .menuItem = "mnuAddReferenceToNote", .text = TextNo(2250), .shortcut = "Ctrl+F7", .flags = F::Dialog },
    { .name = "mnuHighlightAllUrls", .text = TextNo(2251), .shortcut = "Ctrl+Shift+H" },
    { .name = "mnuInsertImage", .text = TextNo(2252), .flags = F::Dialog },
    { .name = "mnuInsertFile", .text = TextNo(2000), .flags = F::Dialog },
    { .name = "mnuInsertSymbol", .text = TextNo(2253), .flags = F::Dialog },
    { .name = "mnuInsertHorizontalLine", .text = TextNo(2254) },
    { .name = "mnuInsertPageBreak", .text = TextNo(2521) },
    { .name = "ActionBookmarkSet", .menuItem = "mnuBookmarkAdd", .text = TextNo(2329), .shortcut = "Ctrl+Shift+M", .flags = F::Dialog },
    { .name = "ActionBookmarkGoto", .menuItem = "mnuBookmarkGoto", .toolButton = "pbGotoBookmark", .text = TextNo(2217), .shortcut = "Ctrl+M", .flags = F::Dialog },
    { .name = "mnuBookmarkDeleteAll", .text = TextNo(2151) },
    { .name = "mnuSetBookmark0", .text = TextNo(2329), .suffix = " #0", .shortcut = "Ctrl+Shift+0" },
    { .name = "mnuSetBookmark8", .text = TextNo(2329), .suffix = " #8", .shortcut = "Ctrl+Shift+8" },
    { .name = "mnuSetBookmark9", .text = TextNo(2329), .suffix = " #9", .shortcut = "Ctrl+Shift+9" },
    { .name = "mnuGotoBookmark0", .text = TextNo(2152), .suffix = " #0", .shortcut = "Ctrl+0" },
    { .name = "mnuGotoBookmark8", .text = TextNo(2152), .suffix = " #8", .shortcut = "Ctrl+8" },
    { .name = "mnuGotoBookmark9", .text = TextNo(2152), .suffix = " #9", .shortcut = "Ctrl+9" },

    // --- Style ----------------------------------------------------------------
    { .name = "ActionFont", .text = TextNo(2158), .flags = F::Dialog },
    { .name = "ActionBold", .menuItem = "mnuBold", .toolButton = "pbBold", .text = TextNo(2012), .shortcut = "Ctrl+B" },
    { .name = "ActionItalic", .menuItem = "mnuItalic", .toolButton = "pbItalic", .text = TextNo(2013), .shortcut = "Ctrl+I" },
    { .name = "ActionUnderline", .menuItem = "mnuUnderlined", .toolButton = "pbUnderlined", .text = TextNo(2014), .shortcut = "Ctrl+U" },
    { .name = "ActionStrikeout", .menuItem = "mnuStrikeout", .toolButton = "pbStrikeout", .text = TextNo(2135), .shortcut = "Ctrl+Shift+O" },
    { .name = "ActionBlack", .menuItem = "mnuBlack", .toolButton = "pbBlack", .text = TextNo(2015), .shortcut = "Ctrl+Shift+K" },
    { .name = "ActionRed", .menuItem = "mnuRed", .toolButton = "pbRed", .text = TextNo(2016), .shortcut = "Ctrl+Shift+R" },
    { .name = "ActionGreen", .menuItem = "mnuGreen", .toolButton = "pbGreen", .text = TextNo(2017), .shortcut = "Ctrl+Shift+G" },
    { .name = "ActionBlue", .menuItem = "mnuBlue", .toolButton = "pbBlue", .text = TextNo(2018), .shortcut = "Ctrl+Shift+B" },
    { .name = "mnuTextColor", .text = TextNo(2255), .flags = F::Dialog },
    { .name = "mnuTextBackground", .text = TextNo(2256), .flags = F::Dialog },
    { .name = "ActionJustifyLeft", .toolButton = "pbJustifyLeft", .text = TextNo(2258) },
    { .name = "ActionJustifyCenter", .toolButton = "pbJustifyCenter", .text = TextNo(2260) },
    { .name = "ActionJustifyRight", .toolButton = "pbJustifyRight", .text = TextNo(2259) },
    { .name = "ActionJustifyBlock", .toolButton = "pbJustifyBlock", .text = TextNo(2261) },
    { .name = "ActionList", .menuItem = "mnuList", .toolButton = "pbPunkte", .text = TextNo(2019), .shortcut = "Ctrl+L" },
    { .name = "mnuNumberedList", .toolButton = "pbNumberedList", .text = TextNo(2262), .shortcut = "Ctrl+Shift+L" },
    { .name = "ActionBulletsAndNumbering", .text = TextNo(2522), .flags = F::Dialog },
    { .name = "ActionIncLeftIndent", .menuItem = "mnuIncLeftIndent", .toolButton = "pbIncIndent", .text = TextNo(2263), .shortcut = "Ctrl+Alt+." },
    { .name = "ActionDecLeftIndent", .menuItem = "mnuDecLeftIndent", .toolButton = "pbDecIndent", .text = TextNo(2264), .shortcut = "Ctrl+Alt+," },
    { .name = "mnuParagraphDlg", .text = TextNo(2523), .flags = F::Dialog },
    { .name = "mnuParagraphBorderAndBackground", .text = TextNo(2524), .flags = F::Dialog },
    // Captions are the style names (MainMenus::setStyleNames).
    { .name = "mnuApplyStyle1" },
    { .name = "mnuApplyStyle2" },
    { .name = "mnuApplyStyle3" },
    { .name = "mnuApplyStyle4" },
    { .name = "mnuApplyStyle5" },
    { .name = "mnuApplyStyle6" },
    { .name = "mnuApplyStyle7" },
    { .name = "mnuApplyStyle8" },
    { .name = "mnuApplyStyle9" },
    { .name = "mnuEditStyles", .text = TextNo(2525), .flags = F::Dialog },
    { .name = "mnuEditItemProperties", .text = TextNo(2526), .flags = F::Dialog },

    // --- Table ----------------------------------------------------------------
    { .name = "mnuTableInsert", .toolButton = "pbTableInsert", .text = TextNo(2270), .flags = F::Dialog },
    { .name = "mnuTableProperties", .toolButton = "pbTableProperties", .text = TextNo(2271), .flags = F::Dialog },
    { .name = "mnuTableDeleteTable", .text = TextNo(2527) },
    { .name = "mnuTableSelectTable", .text = TextNo(2528) },
    { .name = "ActionTableInsertRow", .menuItem = "mnuTableInsertRow", .toolButton = "pbTableInsertRow", .text = TextNo(2272), .shortcut = "Ctrl+Shift+Ins" },
    { .name = "mnuTableInsertRowBelow", .text = TextNo(2529) },
    { .name = "mnuTableInsertCol", .toolButton = "pbTableInsertCol", .text = TextNo(2273) },
    { .name = "mnuTableInsertColRight", .text = TextNo(2530) },
    { .name = "ActionTableDelRow", .menuItem = "mnuTableDeleteRow", .toolButton = "pbTableDeleteRow", .text = TextNo(2274), .shortcut = "Ctrl+Shift+Del" },
    { .name = "mnuTableDeleteCol", .toolButton = "pbTableDeleteCol", .text = TextNo(2275) },
    { .name = "mnuTableMergeCells", .text = TextNo(2531) },
    { .name = "mnuTableSplitCells", .text = TextNo(2276) },
    { .name = "mnuTableBorderLeft", .text = TextNo(2278) },
    { .name = "mnuTableBorderRight", .text = TextNo(2279) },
    { .name = "mnuTableBorderTop", .text = TextNo(2280) },
    { .name = "mnuTableBorderBottom", .text = TextNo(2281) },
    { .name = "mnuTableBorderNone", .text = TextNo(2282) },
    { .name = "mnuTableBorderAll", .text = TextNo(2283) },
    { .name = "mnuTableBorderBorder", .text = TextNo(2284) },
    // Ctrl+R itself is ActionReorganize, which fits the cells of a sheet.
    { .name = "mnuTableAutoSizeAll", .text = TextNo(2285), .shortcut = "Ctrl+R", .flags = F::ShowsShortcut },
    { .name = "mnuTableDefaultSizeAll", .text = TextNo(2286) },
    // Formula names are the same in every language.
    { .name = "mnuTableInsertSum", .fixedText = "SUM" },
    { .name = "mnuTableInsertAvg", .fixedText = "AVERAGE" },
    { .name = "mnuTableInsertCount", .fixedText = "COUNT" },
    { .name = "mnuTableInsertMax", .fixedText = "MAX" },
    { .name = "mnuTableInsertMin", .fixedText = "MIN" },
    { .name = "actSpreadSheetFormat", .text = TextNo(2505), .flags = F::Dialog },
    { .name = "mnuCopyWholeTableToClipboard", .text = TextNo(2288) },
    { .name = "mnuPasteWholeTableFromClipboard", .text = TextNo(2289) },

    // --- Options --------------------------------------------------------------
    { .name = "mnuOptionGeneral", .text = TextNo(2112), .flags = F::Dialog },
    { .name = "mnuLanguage", .text = TextNo(2025), .flags = F::Dialog },
    { .name = "mnuOptionSpellingCheck", .text = TextNo(2290), .flags = F::Dialog },
    { .name = "mnuOptionsEnableDragDrop", .text = TextNo(2291), .flags = F::Checkable },
    { .name = "mnuOptionToolbarLock", .aliases = "mnuLockToolbar", .text = TextNo(2295), .flags = F::Checkable },
    { .name = "mnuOptionToolbarCustomize", .aliases = "mnuCustomizeToolbar", .text = TextNo(2294), .flags = F::Dialog },
    { .name = "mnuIconAutostart", .text = TextNo(2032), .flags = F::Checkable },
    { .name = "mnuIconDesktop", .text = TextNo(2033), .flags = F::Checkable },
    { .name = "mnuIconStartMenu", .text = TextNo(2034), .flags = F::Checkable },

    // --- Tools ----------------------------------------------------------------
    { .name = "ActionAlarmNew", .menuItem = "mnuWeckerNeu", .toolButton = "pbAlarmNew", .text = TextNo(2383), .shortcut = "Ctrl+Shift+A", .flags = F::Dialog },
    { .name = "ActionAlarmOpenList", .toolButton = "pbAlarm", .text = TextNo(2036), .flags = F::Dialog },
    { .name = "mnuShowToday", .text = TextNo(2357) },
    { .name = "mnuShowReminder", .text = TextNo(2399) },
    { .name = "ActionBackup", .menuItem = "mnuBackup", .toolButton = "pbBackup", .text = TextNo(2198), .flags = F::Dialog },
    { .name = "mnuToolsEdit", .text = TextNo(2293), .flags = F::Dialog },

    // --- Help -----------------------------------------------------------------
    { .name = "mnuHelpContents", .text = TextNo(2242), .shortcut = "F1" },
    { .name = "mnuBugReport", .fixedText = "Show/Report error log", .flags = F::Dialog },

    // --- Tray menu ------------------------------------------------------------
    { .name = "mnuTrayRestore", .text = TextNo(2292) },
    { .name = "mnuTrayPasteIntoNewNote", .text = TextNo(2091) },
    { .name = "mnuTrayExit", .text = TextNo(2125) },
    // --- Blind User -----------------------------------------------------------
    { .name = "mnuBlindUserNew", .text = TextNo(1002) },
    { .name = "mnuBlindUserEdit", .text = TextNo(1008) },
    { .name = "mnuBlindUserDelete", .text = TextNo(1009) },

    // --- Window commands without a menu item ----------------------------------
    { .name = "ActionSelectFavNote1", .text = TextNo(2183), .suffix = " 1", .shortcut = "F12" },
    { .name = "ActionSelectFavNote2", .text = TextNo(2183), .suffix = " 2", .shortcut = "Ctrl+F12" },
    { .name = "ActionSelectFavNote3", .text = TextNo(2183), .suffix = " 3", .shortcut = "Ctrl+Shift+F12" },
    { .name = "ActionNextTab", .text = TextNo(2244), .shortcut = "Ctrl+Tab" },
    { .name = "ActionPrevTab", .text = TextNo(2245), .shortcut = "Ctrl+Shift+Tab" },
};

const MenuTitle kTitles[] = {
    { .name = "mnuFile", .text = TextNo(2000) },
    { .name = "mnuNotesLocations", .text = TextNo(2234) },
    { .name = "mnuEdit", .text = TextNo(2006) },
    { .name = "mnuView", .text = TextNo(2111) },
    { .name = "mnuLineBreak", .text = TextNo(2191) },
    { .name = "mnuTodoColumns", .text = TextNo(2222) },
    { .name = "mnuAdrColumns", .text = TextNo(2243) },
    { .name = "mnuInsert", .text = TextNo(2054) },
    { .name = "mnuUserTexts", .text = TextNo(2248) },
    { .name = "mnuBookmarks", .text = TextNo(2217) },
    { .name = "mnuStyle", .text = TextNo(2226) },
    { .name = "mnuColors", .text = TextNo(2227) },
    { .name = "mnuApplyStyle", .text = TextNo(2186) },
    { .name = "mnuTable", .text = TextNo(2228) },
    { .name = "mnuTableBorders", .text = TextNo(2277) },
    { .name = "mnuTableFormulas", .text = TextNo(2287) },
    { .name = "mnuOptions", .text = TextNo(2112) },
    { .name = "mnuOptionToolbar", .text = TextNo(2136) },
    { .name = "mnuIcons", .text = TextNo(2031) },
    { .name = "mnuTools", .text = TextNo(2084) },
    { .name = "mnuHelp", .text = TextNo(2026) },
    { .name = "mnuErrorLog", .fixedText = "ErrorLog" },
    { .name = "mnuBlindUser", .fixedText = "Blind User" },
    { .name = "mnuTray" },
    { .name = "mnuTrayTools", .text = TextNo(2084) },
    { .name = "pbNoteLocationMenu", .text = TextNo(2234) },
    { .name = "mnuRightToolbar" },
};
// clang-format on

// The commands the frame of the main window implements: module switching,
// window and tray behaviour, save-all, the language and notes-by-date
// dialogs, the help.
const QStringList kImplemented = {
    QStringLiteral("mnuModuleNotes"),
    QStringLiteral("mnuModuleTodo"),
    QStringLiteral("mnuModuleCalendar"),
    QStringLiteral("mnuModuleContacts"),
    QStringLiteral("mnuShowNavigationBar"),
    QStringLiteral("ActionSelectFolderPanel"),
    QStringLiteral("ActionToTraybar"),
    QStringLiteral("ActionMaximize"),
    QStringLiteral("mnuAlwaysOnTop"),
    QStringLiteral("mnuNotesByDate"),
    QStringLiteral("mnuLanguage"),
    QStringLiteral("mnuHelpContents"),
    QStringLiteral("ActionSaveAll"),
    QStringLiteral("mnuExit"),
    QStringLiteral("mnuTrayRestore"),
    QStringLiteral("mnuTrayExit"),
    QStringLiteral("ActionSave"),
    QStringLiteral("ActionBold"),
    QStringLiteral("ActionItalic"),
    QStringLiteral("ActionUnderline"),
    QStringLiteral("ActionStrikeout"),
    QStringLiteral("ActionRed"),
    QStringLiteral("ActionGreen"),
    QStringLiteral("ActionBlue"),
    QStringLiteral("ActionBlack"),
    QStringLiteral("ActionJustifyLeft"),
    QStringLiteral("ActionJustifyRight"),
    QStringLiteral("ActionJustifyCenter"),
    QStringLiteral("ActionJustifyBlock"),
    QStringLiteral("ActionCopy"),
    QStringLiteral("ActionCut"),
    QStringLiteral("ActionPaste"),
    QStringLiteral("mnuEditDelete"),
    QStringLiteral("ActionUndo"),
    QStringLiteral("ActionRedo"),
    QStringLiteral("mnuViewRuler"),
    QStringLiteral("mnuDefaultNoteFolder"),
    QStringLiteral("mnuSelectNotePath"),
    QStringLiteral("mnuCloseWithoutSaving"),
    QStringLiteral("ActionRefreshNotelist"),
    QStringLiteral("mnuFileEncrypt"),
    QStringLiteral("mnuFileDecrypt"),
    QStringLiteral("ActionSelectFavNote1"),
    QStringLiteral("ActionSelectFavNote2"),
    QStringLiteral("ActionSelectFavNote3"),
    QStringLiteral("ActionSpellCheck"),
    QStringLiteral("ActionLiveSpelling"),
    QStringLiteral("mnuOptionSpellingCheck"),
    QStringLiteral("ActionReorganize"),
    QStringLiteral("ActionInsertDate"),
    QStringLiteral("ActionInsertTime"),
    QStringLiteral("mnuInsertSpecifiedDate"),
    QStringLiteral("ActionInsertUserText1"),
    QStringLiteral("ActionInsertUserText2"),
    QStringLiteral("ActionInsertUserText3"),
    QStringLiteral("ActionInsertUserText4"),
    QStringLiteral("ActionInsertUserText5"),
    QStringLiteral("mnuApplyStyle1"),
    QStringLiteral("mnuApplyStyle2"),
    QStringLiteral("mnuApplyStyle3"),
    QStringLiteral("mnuApplyStyle4"),
    QStringLiteral("mnuApplyStyle5"),
    QStringLiteral("mnuApplyStyle6"),
    QStringLiteral("mnuApplyStyle7"),
    QStringLiteral("mnuApplyStyle8"),
    QStringLiteral("mnuApplyStyle9"),
    QStringLiteral("mnuEditSortAsc"),
    QStringLiteral("mnuEditSortDesc"),
    QStringLiteral("mnuWordCount"),
    QStringLiteral("mnuWordWrap"),
    QStringLiteral("mnuLineBreakOnWindow"),
    QStringLiteral("mnuLineBreakOnPrinterMargin"),
    QStringLiteral("mnuViewSpecialCharacters"),
    QStringLiteral("ActionInsertHyperlink"),
    QStringLiteral("mnuEditLink"),
    QStringLiteral("ActionAddReferenceToNote"),
    QStringLiteral("mnuHighlightAllUrls"),
    QStringLiteral("ActionBookmarkSet"),
    QStringLiteral("ActionBookmarkGoto"),
    QStringLiteral("mnuBookmarkDeleteAll"),
    QStringLiteral("mnuSetBookmark0"),
    QStringLiteral("mnuSetBookmark8"),
    QStringLiteral("mnuSetBookmark9"),
    QStringLiteral("mnuGotoBookmark0"),
    QStringLiteral("mnuGotoBookmark8"),
    QStringLiteral("mnuGotoBookmark9"),
    QStringLiteral("ActionNewTab"),
    QStringLiteral("ActionCloseTab"),
    QStringLiteral("ActionCloseAllTabs"),
    QStringLiteral("ActionNextTab"),
    QStringLiteral("ActionPrevTab"),
    QStringLiteral("mnuEditPasteSpecial"),
    QStringLiteral("mnuInsertImage"),
    QStringLiteral("mnuInsertFile"),
    QStringLiteral("ActionSelectAll"),
    QStringLiteral("mnuNew"),
    QStringLiteral("mnuFolderCreate"),
    QStringLiteral("ActionRenameNote"),
    QStringLiteral("mnuDelete"),
    QStringLiteral("ActionNextFile"),
    QStringLiteral("ActionPrevFile"),
    QStringLiteral("ActionFont"),
    QStringLiteral("mnuParagraphDlg"),
    QStringLiteral("ActionBulletsAndNumbering"),
    QStringLiteral("mnuParagraphBorderAndBackground"),
    QStringLiteral("mnuInsertSymbol"),
    QStringLiteral("mnuInsertHorizontalLine"),
    QStringLiteral("mnuInsertPageBreak"),
    QStringLiteral("mnuEditItemProperties"),
    QStringLiteral("mnuTextColor"),
    QStringLiteral("mnuTextBackground"),
    QStringLiteral("ActionList"),
    QStringLiteral("mnuNumberedList"),
    QStringLiteral("ActionIncLeftIndent"),
    QStringLiteral("ActionDecLeftIndent"),
    QStringLiteral("mnuTableInsert"),
    QStringLiteral("mnuTableProperties"),
    QStringLiteral("mnuTableDeleteTable"),
    QStringLiteral("mnuTableSelectTable"),
    QStringLiteral("mnuTableMergeCells"),
    QStringLiteral("mnuTableSplitCells"),
    QStringLiteral("ActionTableInsertRow"),
    QStringLiteral("mnuTableInsertRowBelow"),
    QStringLiteral("mnuTableInsertCol"),
    QStringLiteral("mnuTableInsertColRight"),
    QStringLiteral("ActionTableDelRow"),
    QStringLiteral("mnuTableDeleteCol"),
};

} // namespace

std::span<const MenuCommand> MainMenuCommands()
{
    return kCommands;
}

std::span<const MenuTitle> MainMenuTitles()
{
    return kTitles;
}

const MenuCommand *FindMenuCommand(QStringView name)
{
    if (name.isEmpty())
        return nullptr;
    for (const MenuCommand &c : kCommands) {
        if (name == QLatin1String(c.name) || name == QLatin1String(c.menuItem)
            || name == QLatin1String(c.toolButton))
            return &c;
        const QStringList aliases
            = QString::fromLatin1(c.aliases).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (aliases.contains(name))
            return &c;
    }
    return nullptr;
}

QString CommandCaption(const MenuCommand &command)
{
    QString caption = command.text ? GetText(command.text) : QString::fromLatin1(command.fixedText);
    caption += QLatin1String(command.suffix);
    if (command.flags & MenuCommand::Dialog)
        caption += QLatin1String("...");
    return caption;
}

QString MenuCaption(const MenuTitle &title)
{
    return title.text ? GetText(title.text) : QString::fromLatin1(title.fixedText);
}

const QStringList &ImplementedCommands()
{
    return kImplemented;
}

} // namespace ov
