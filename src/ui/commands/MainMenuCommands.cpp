/*
 * Holds the fixed catalogue of the main window's commands and the menus built from them, and
 * answers lookups into both. Each command row ties an internal name to an optional menu item name,
 * tool button name and space-separated aliases, plus a caption source (a numbered text or a fixed
 * text), an optional suffix, a shortcut and flags. Each layout row gives a menu's place, its
 * caption and an items string in which "-" stands for a separator and ">name" names a submenu row
 * of the same table. Both tables are static and constant, so the spans, the pointers from the Find
 * functions and the cached list of implemented names stay valid for the whole run. Lookups are
 * linear scans in table order, so the first matching row wins, and captions are rebuilt from the
 * row on every call.
 */
#include "ui/commands/MainMenuCommands.h"

#include "utilities/translation/Translation.h"

#include <array>

namespace ov {

namespace {

using F = MenuCommand;
using L = MenuLayout;
using P = MenuLayout::Place;

// clang-format off
const MenuCommand kCommands[] = {
    // --- File -----------------------------------------------------------------
    { .name = "mnuNew", .toolButton = "pbNew", .text = TextNo(2068), .flags = F::Dialog | F::Implemented },
    { .name = "mnuNewTable", .toolButton = "pbNewTable", .text = TextNo(2232), .flags = F::Dialog },
    { .name = "mnuNewGraph", .toolButton = "pbNewDiagram", .text = TextNo(2540), .flags = F::Dialog },
    { .name = "mnuFolderCreate", .toolButton = "pbNewFolder", .text = TextNo(2083), .flags = F::Dialog | F::Implemented },
    { .name = "ActionNewTab", .menuItem = "mnuNewTab", .text = TextNo(2113), .shortcut = "Ctrl+N", .flags = F::Implemented },
    { .name = "ActionCloseTab", .menuItem = "mnuCloseTab", .text = TextNo(2114), .shortcut = "Ctrl+W", .flags = F::Implemented },
    { .name = "ActionCloseAllTabs", .menuItem = "mnuCloseAllTabs", .text = TextNo(2115), .shortcut = "Ctrl+Shift+W", .flags = F::Implemented },
    { .name = "mnuCloseWithoutSaving", .text = TextNo(2116), .flags = F::Implemented },
    { .name = "ActionSave", .menuItem = "mnuSave", .toolButton = "pbSave", .text = TextNo(2002), .shortcut = "Ctrl+S", .flags = F::Implemented },
    { .name = "ActionSaveAll", .menuItem = "mnuSaveAll", .toolButton = "pbSaveAll", .text = TextNo(2233), .shortcut = "Ctrl+Shift+S", .flags = F::Implemented },
    { .name = "ActionRenameNote", .menuItem = "mnuRename", .text = TextNo(2076), .shortcut = "Alt+F2", .flags = F::Dialog | F::Implemented },
    { .name = "mnuDelete", .text = TextNo(1009), .flags = F::Implemented },
    { .name = "mnuFileEncrypt", .text = TextNo(2117), .flags = F::Dialog | F::Implemented },
    { .name = "mnuFileDecrypt", .text = TextNo(2118), .flags = F::Implemented },
    { .name = "ActionNextFile", .menuItem = "mnuNextFile", .text = TextNo(2119), .shortcut = "Ctrl+Shift+N", .flags = F::Implemented },
    { .name = "ActionPrevFile", .menuItem = "mnuPrevFile", .text = TextNo(2120), .shortcut = "Ctrl+Shift+J", .flags = F::Implemented },
    { .name = "ActionRefreshNotelist", .menuItem = "mnuReloadNoteList", .text = TextNo(2123), .shortcut = "F5", .flags = F::Implemented },
    { .name = "mnuNotesByDate", .text = TextNo(2359), .shortcut = "Ctrl+F5", .flags = F::Dialog | F::Implemented },
    { .name = "mnuDefaultNoteFolder", .aliases = "pbDefaultNoteFolder", .text = TextNo(2210), .flags = F::Checkable | F::Implemented },
    { .name = "mnuSelectNotePath", .aliases = "pbSelectNotePath", .text = TextNo(2209), .flags = F::Dialog | F::Implemented },
    { .name = "pbNoteLocation", .text = TextNo(2234), .flags = F::Implemented },
    { .name = "mnuExport", .text = TextNo(2448), .flags = F::Dialog },
    { .name = "mnuExportAllNotes", .text = TextNo(2393), .flags = F::Dialog },
    { .name = "mnuSendByMail", .text = TextNo(2238) },
    { .name = "ActionPrint", .menuItem = "mnuPrint", .toolButton = "pbPrint", .text = TextNo(2029), .shortcut = "Ctrl+P", .flags = F::Dialog | F::Implemented },
    { .name = "ActionPrintPreview", .menuItem = "mnuPrintPreview", .toolButton = "pbPrintPreview", .text = TextNo(2235), .shortcut = "Ctrl+Shift+P", .flags = F::Implemented },
    { .name = "mnuPrintSettings", .text = TextNo(2236), .flags = F::Dialog },
    { .name = "ActionToTraybar", .menuItem = "mnuMoveToTray", .text = TextNo(2124), .shortcut = "F8", .flags = F::Implemented },
    { .name = "mnuExit", .text = TextNo(2125), .flags = F::Implemented },

    // --- Edit -----------------------------------------------------------------
    { .name = "ActionUndo", .menuItem = "mnuEditUndo", .toolButton = "pbUndo", .text = TextNo(2069), .shortcut = "Ctrl+Z", .flags = F::Implemented },
    { .name = "ActionRedo", .menuItem = "mnuEditRedo", .toolButton = "pbRedo", .text = TextNo(2137), .shortcut = "Ctrl+Shift+Z", .flags = F::Implemented },
    { .name = "ActionCut", .menuItem = "mnuEditCut", .toolButton = "pbCut", .text = TextNo(2009), .shortcut = "Ctrl+X", .flags = F::Implemented },
    { .name = "ActionCopy", .menuItem = "mnuEditCopy", .toolButton = "pbCopy", .text = TextNo(2007), .shortcut = "Ctrl+C", .flags = F::Implemented },
    { .name = "ActionPaste", .menuItem = "mnuEditPaste", .toolButton = "pbPaste", .text = TextNo(2008), .shortcut = "Ctrl+V", .flags = F::Implemented },
    { .name = "mnuEditPasteSpecial", .text = TextNo(2126), .shortcut = "Ctrl+Shift+V", .flags = F::Dialog | F::Implemented },
    { .name = "mnuEditPasteIntoNewNote", .toolButton = "pbPasteAsNewNote", .text = TextNo(2091) },
    { .name = "mnuEditDelete", .text = TextNo(1009), .flags = F::Implemented },
    { .name = "ActionSelectAll", .menuItem = "mnuEditSelectAll", .text = TextNo(2127), .shortcut = "Ctrl+A", .flags = F::Implemented },
    { .name = "ActionFind", .menuItem = "mnuFind1", .aliases = "mnuFind", .text = TextNo(2128), .shortcut = "Ctrl+F", .flags = F::Dialog | F::Implemented },
    { .name = "ActionFindNext", .menuItem = "mnuFindNext", .text = TextNo(2129), .shortcut = "F3", .flags = F::Implemented },
    { .name = "ActionReplace", .menuItem = "mnuReplace", .text = TextNo(2130), .shortcut = "Ctrl+H", .flags = F::Dialog | F::Implemented },
    { .name = "ActionGlobalSearch", .menuItem = "mnuEditGlobalSearch", .aliases = "mnuGlobalSearchPanel", .text = TextNo(2105), .shortcut = "Shift+F3", .flags = F::Implemented },
    { .name = "ActionReorganize", .menuItem = "mnuReorganize", .text = TextNo(2131), .shortcut = "Ctrl+R", .flags = F::Implemented },
    { .name = "mnuEditSortAsc", .text = TextNo(2148), .flags = F::Implemented },
    { .name = "mnuEditSortDesc", .text = TextNo(2149), .flags = F::Implemented },
    { .name = "ActionSpellCheck", .menuItem = "mnuSpellCheck", .toolButton = "pbSpellCheck", .text = TextNo(2241), .shortcut = "F7", .flags = F::Dialog | F::Implemented },
    { .name = "ActionLiveSpelling", .menuItem = "mnuLiveSpelling", .toolButton = "pbLiveSpelling", .text = TextNo(2382), .shortcut = "Alt+F7", .flags = F::Checkable | F::Implemented },
    { .name = "mnuWordCount", .text = TextNo(2150), .flags = F::Dialog | F::Implemented },

    // --- View -----------------------------------------------------------------
    { .name = "mnuModuleNotes", .text = TextNo(2173), .shortcut = "F4", .flags = F::Implemented },
    { .name = "mnuModuleTodo", .text = TextNo(2405), .shortcut = "Shift+F4", .flags = F::Implemented },
    { .name = "mnuModuleCalendar", .text = TextNo(2406), .shortcut = "Ctrl+F4", .flags = F::Implemented },
    { .name = "mnuModuleContacts", .text = TextNo(2407), .shortcut = "Ctrl+Shift+F4", .flags = F::Implemented },
    { .name = "mnuShowNavigationBar", .text = TextNo(2153), .flags = F::Checkable | F::Implemented },
    // F4 itself switches to the Notes module, which shows the note tree too.
    { .name = "ActionSelectFolderPanel", .menuItem = "mnuSelectFilePanel", .text = TextNo(2154), .shortcut = "F4", .flags = F::ShowsShortcut | F::Implemented },
    { .name = "mnuClips", .text = TextNo(2309) },
    { .name = "mnuViewRuler", .text = TextNo(2155), .flags = F::Checkable | F::Implemented },
    { .name = "mnuViewSpecialCharacters", .text = TextNo(2218), .flags = F::Checkable | F::Implemented },
    { .name = "mnuWordWrap", .text = TextNo(2219), .flags = F::Checkable | F::Implemented },
    { .name = "mnuLineBreakOnWindow", .text = TextNo(2192), .flags = F::Checkable | F::Implemented },
    { .name = "mnuLineBreakOnPrinterMargin", .text = TextNo(2193), .flags = F::Checkable | F::Implemented },
    // A to-do from the selected text of a note (the note editor's pop-up menu).
    { .name = "mnuAddTodo", .text = TextNo(2892), .flags = F::Dialog | F::Implemented },
    { .name = "mnuTodoShowInputLine", .text = TextNo(2220), .flags = F::Checkable | F::Implemented },
    { .name = "mnuTodoShowNoteField", .text = TextNo(2221), .flags = F::Checkable | F::Implemented },
    { .name = "mnuTodoShowColumnPriority", .text = TextNo(2444), .flags = F::Checkable | F::Implemented },
    { .name = "mnuTodoShowColumnGroup", .text = TextNo(2443), .flags = F::Checkable | F::Implemented },
    { .name = "mnuTodoShowColumnDueDate", .text = TextNo(2446), .flags = F::Checkable | F::Implemented },
    { .name = "mnuTodoShowColumnCompletion", .text = TextNo(2445), .flags = F::Checkable | F::Implemented },
    { .name = "mnuTodoShowColumnFinished", .text = TextNo(2223), .flags = F::Checkable | F::Implemented },
    { .name = "mnuTodoShowColumnMemo", .text = TextNo(2143), .flags = F::Checkable | F::Implemented },
    { .name = "ActionMaximize", .menuItem = "mnuMaximize", .text = TextNo(2224), .shortcut = "F11", .flags = F::Implemented },
    { .name = "mnuAlwaysOnTop", .text = TextNo(2246), .flags = F::Checkable | F::Implemented },

    // --- Calendar ---------------------------------------------------------------
    // Enabled only while the calendar is the module in front.
    { .name = "mnuPlannerNew", .text = TextNo(2954), .flags = F::Dialog | F::Implemented },
    { .name = "mnuPlannerEdit", .text = TextNo(2955), .flags = F::Dialog | F::Implemented },
    { .name = "mnuPlannerDelete", .text = TextNo(2956), .flags = F::Implemented },
    { .name = "mnuPlannerToday", .text = TextNo(2357), .shortcut = "Alt+Home", .flags = F::Implemented },
    { .name = "mnuPlannerPrevious", .text = TextNo(2957), .shortcut = "Alt+PgUp", .flags = F::Implemented },
    { .name = "mnuPlannerNext", .text = TextNo(2958), .shortcut = "Alt+PgDown", .flags = F::Implemented },
    { .name = "mnuPlannerViewDay", .text = TextNo(2959), .shortcut = "Alt+1", .flags = F::Implemented },
    { .name = "mnuPlannerViewWeek", .text = TextNo(2960), .shortcut = "Alt+2", .flags = F::Implemented },
    { .name = "mnuPlannerViewMonth", .text = TextNo(2961), .shortcut = "Alt+3", .flags = F::Implemented },
    { .name = "mnuPlannerViewYear", .text = TextNo(2962), .shortcut = "Alt+4", .flags = F::Implemented },
    { .name = "mnuPlannerViewTable", .text = TextNo(2963), .shortcut = "Alt+5", .flags = F::Implemented },
    { .name = "mnuPlannerYearly", .text = TextNo(2538), .flags = F::Dialog | F::Implemented },

    // --- Insert ---------------------------------------------------------------
    { .name = "ActionInsertDate", .menuItem = "mnuInsertDate", .text = TextNo(2021), .shortcut = "Ctrl+D", .flags = F::Implemented },
    { .name = "ActionInsertTime", .menuItem = "mnuInsertTime", .text = TextNo(2022), .shortcut = "Ctrl+T", .flags = F::Implemented },
    { .name = "mnuInsertSpecifiedDate", .text = TextNo(2247), .flags = F::Dialog | F::Implemented },
    // Captions are the user texts themselves (MainMenus::setUserTexts).
    { .name = "ActionInsertUserText1", .shortcut = "Ctrl+1", .flags = F::Implemented },
    { .name = "ActionInsertUserText2", .shortcut = "Ctrl+2", .flags = F::Implemented },
    { .name = "ActionInsertUserText3", .shortcut = "Ctrl+3", .flags = F::Implemented },
    { .name = "ActionInsertUserText4", .shortcut = "Ctrl+4", .flags = F::Implemented },
    { .name = "ActionInsertUserText5", .shortcut = "Ctrl+5", .flags = F::Implemented },
    { .name = "ActionInsertHyperlink", .menuItem = "mnuInsertHyperlink", .text = TextNo(2212), .shortcut = "Ctrl+Shift+F7", .flags = F::Dialog | F::Implemented },
    { .name = "mnuEditLink", .text = TextNo(2249), .flags = F::Dialog | F::Implemented },
    { .name = "ActionAddReferenceToNote", .menuItem = "mnuAddReferenceToNote", .text = TextNo(2250), .shortcut = "Ctrl+F7", .flags = F::Dialog | F::Implemented },
    { .name = "mnuHighlightAllUrls", .text = TextNo(2251), .shortcut = "Ctrl+Shift+H", .flags = F::Implemented },
    { .name = "mnuInsertImage", .text = TextNo(2252), .flags = F::Dialog | F::Implemented },
    { .name = "mnuInsertFile", .text = TextNo(2000), .flags = F::Dialog | F::Implemented },
    { .name = "mnuInsertSymbol", .text = TextNo(2253), .flags = F::Dialog | F::Implemented },
    { .name = "mnuInsertHorizontalLine", .text = TextNo(2254), .flags = F::Implemented },
    { .name = "mnuInsertPageBreak", .text = TextNo(2521), .flags = F::Implemented },
    { .name = "ActionBookmarkSet", .menuItem = "mnuBookmarkAdd", .text = TextNo(2329), .shortcut = "Ctrl+Shift+M", .flags = F::Dialog | F::Implemented },
    { .name = "ActionBookmarkGoto", .menuItem = "mnuBookmarkGoto", .toolButton = "pbGotoBookmark", .text = TextNo(2217), .shortcut = "Ctrl+M", .flags = F::Dialog | F::Implemented },
    { .name = "mnuBookmarkDeleteAll", .text = TextNo(2151), .flags = F::Implemented },
    { .name = "mnuSetBookmark0", .text = TextNo(2329), .suffix = " #0", .shortcut = "Ctrl+Shift+0", .flags = F::Implemented },
    { .name = "mnuSetBookmark8", .text = TextNo(2329), .suffix = " #8", .shortcut = "Ctrl+Shift+8", .flags = F::Implemented },
    { .name = "mnuSetBookmark9", .text = TextNo(2329), .suffix = " #9", .shortcut = "Ctrl+Shift+9", .flags = F::Implemented },
    { .name = "mnuGotoBookmark0", .text = TextNo(2152), .suffix = " #0", .shortcut = "Ctrl+0", .flags = F::Implemented },
    { .name = "mnuGotoBookmark8", .text = TextNo(2152), .suffix = " #8", .shortcut = "Ctrl+8", .flags = F::Implemented },
    { .name = "mnuGotoBookmark9", .text = TextNo(2152), .suffix = " #9", .shortcut = "Ctrl+9", .flags = F::Implemented },

    // --- Style ----------------------------------------------------------------
    { .name = "ActionFont", .text = TextNo(2158), .flags = F::Dialog | F::Implemented },
    { .name = "ActionBold", .menuItem = "mnuBold", .toolButton = "pbBold", .text = TextNo(2012), .shortcut = "Ctrl+B", .flags = F::Checkable | F::Implemented },
    { .name = "ActionItalic", .menuItem = "mnuItalic", .toolButton = "pbItalic", .text = TextNo(2013), .shortcut = "Ctrl+I", .flags = F::Checkable | F::Implemented },
    { .name = "ActionUnderline", .menuItem = "mnuUnderlined", .toolButton = "pbUnderlined", .text = TextNo(2014), .shortcut = "Ctrl+U", .flags = F::Checkable | F::Implemented },
    { .name = "ActionStrikeout", .menuItem = "mnuStrikeout", .toolButton = "pbStrikeout", .text = TextNo(2135), .shortcut = "Ctrl+Shift+O", .flags = F::Checkable | F::Implemented },
    { .name = "ActionBlack", .menuItem = "mnuBlack", .toolButton = "pbBlack", .text = TextNo(2015), .shortcut = "Ctrl+Shift+K", .flags = F::Checkable | F::Implemented },
    { .name = "ActionRed", .menuItem = "mnuRed", .toolButton = "pbRed", .text = TextNo(2016), .shortcut = "Ctrl+Shift+R", .flags = F::Checkable | F::Implemented },
    { .name = "ActionGreen", .menuItem = "mnuGreen", .toolButton = "pbGreen", .text = TextNo(2017), .shortcut = "Ctrl+Shift+G", .flags = F::Checkable | F::Implemented },
    { .name = "ActionBlue", .menuItem = "mnuBlue", .toolButton = "pbBlue", .text = TextNo(2018), .shortcut = "Ctrl+Shift+B", .flags = F::Checkable | F::Implemented },
    { .name = "mnuTextColor", .text = TextNo(2255), .flags = F::Dialog | F::Implemented },
    { .name = "mnuTextBackground", .text = TextNo(2256), .flags = F::Dialog | F::Implemented },
    { .name = "ActionJustifyLeft", .toolButton = "pbJustifyLeft", .text = TextNo(2258), .flags = F::Checkable | F::Implemented },
    { .name = "ActionJustifyCenter", .toolButton = "pbJustifyCenter", .text = TextNo(2260), .flags = F::Checkable | F::Implemented },
    { .name = "ActionJustifyRight", .toolButton = "pbJustifyRight", .text = TextNo(2259), .flags = F::Checkable | F::Implemented },
    { .name = "ActionJustifyBlock", .toolButton = "pbJustifyBlock", .text = TextNo(2261), .flags = F::Checkable | F::Implemented },
    { .name = "ActionList", .menuItem = "mnuList", .toolButton = "pbPunkte", .text = TextNo(2019), .shortcut = "Ctrl+L", .flags = F::Implemented },
    { .name = "mnuNumberedList", .toolButton = "pbNumberedList", .text = TextNo(2262), .shortcut = "Ctrl+Shift+L", .flags = F::Implemented },
    { .name = "ActionBulletsAndNumbering", .text = TextNo(2522), .flags = F::Dialog | F::Implemented },
    { .name = "ActionIncLeftIndent", .menuItem = "mnuIncLeftIndent", .toolButton = "pbIncIndent", .text = TextNo(2263), .shortcut = "Ctrl+Alt+.", .flags = F::Implemented },
    { .name = "ActionDecLeftIndent", .menuItem = "mnuDecLeftIndent", .toolButton = "pbDecIndent", .text = TextNo(2264), .shortcut = "Ctrl+Alt+,", .flags = F::Implemented },
    { .name = "mnuParagraphDlg", .text = TextNo(2523), .flags = F::Dialog | F::Implemented },
    { .name = "mnuParagraphBorderAndBackground", .text = TextNo(2524), .flags = F::Dialog | F::Implemented },
    // Captions are the style names (MainMenus::setStyleNames).
    { .name = "mnuApplyStyle1", .flags = F::Implemented },
    { .name = "mnuApplyStyle2", .flags = F::Implemented },
    { .name = "mnuApplyStyle3", .flags = F::Implemented },
    { .name = "mnuApplyStyle4", .flags = F::Implemented },
    { .name = "mnuApplyStyle5", .flags = F::Implemented },
    { .name = "mnuApplyStyle6", .flags = F::Implemented },
    { .name = "mnuApplyStyle7", .flags = F::Implemented },
    { .name = "mnuApplyStyle8", .flags = F::Implemented },
    { .name = "mnuApplyStyle9", .flags = F::Implemented },
    { .name = "mnuEditStyles", .text = TextNo(2525), .flags = F::Dialog },
    { .name = "mnuEditItemProperties", .text = TextNo(2526), .flags = F::Dialog | F::Implemented },

    // --- Table ----------------------------------------------------------------
    { .name = "mnuTableInsert", .toolButton = "pbTableInsert", .text = TextNo(2270), .flags = F::Dialog | F::Implemented },
    { .name = "mnuTableProperties", .toolButton = "pbTableProperties", .text = TextNo(2271), .flags = F::Dialog | F::Implemented },
    { .name = "mnuTableDeleteTable", .text = TextNo(2527), .flags = F::Implemented },
    { .name = "mnuTableSelectTable", .text = TextNo(2528), .flags = F::Implemented },
    { .name = "ActionTableInsertRow", .menuItem = "mnuTableInsertRow", .toolButton = "pbTableInsertRow", .text = TextNo(2272), .shortcut = "Ctrl+Shift+Ins", .flags = F::Implemented },
    { .name = "mnuTableInsertRowBelow", .text = TextNo(2529), .flags = F::Implemented },
    { .name = "mnuTableInsertCol", .toolButton = "pbTableInsertCol", .text = TextNo(2273), .flags = F::Implemented },
    { .name = "mnuTableInsertColRight", .text = TextNo(2530), .flags = F::Implemented },
    { .name = "ActionTableDelRow", .menuItem = "mnuTableDeleteRow", .toolButton = "pbTableDeleteRow", .text = TextNo(2274), .shortcut = "Ctrl+Shift+Del", .flags = F::Implemented },
    { .name = "mnuTableDeleteCol", .toolButton = "pbTableDeleteCol", .text = TextNo(2275), .flags = F::Implemented },
    { .name = "mnuTableMergeCells", .text = TextNo(2531), .flags = F::Implemented },
    { .name = "mnuTableSplitCells", .text = TextNo(2276), .flags = F::Implemented },
    { .name = "mnuTableBorderLeft", .text = TextNo(2278), .flags = F::Implemented },
    { .name = "mnuTableBorderRight", .text = TextNo(2279), .flags = F::Implemented },
    { .name = "mnuTableBorderTop", .text = TextNo(2280), .flags = F::Implemented },
    { .name = "mnuTableBorderBottom", .text = TextNo(2281), .flags = F::Implemented },
    { .name = "mnuTableBorderNone", .text = TextNo(2282), .flags = F::Implemented },
    { .name = "mnuTableBorderAll", .text = TextNo(2283), .flags = F::Implemented },
    { .name = "mnuTableBorderBorder", .text = TextNo(2284), .flags = F::Implemented },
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
    { .name = "mnuLanguage", .text = TextNo(2025), .flags = F::Dialog | F::Implemented },
    { .name = "mnuOptionSpellingCheck", .text = TextNo(2290), .flags = F::Dialog | F::Implemented },
    { .name = "mnuOptionsEnableDragDrop", .text = TextNo(2291), .flags = F::Checkable | F::Implemented },
    { .name = "mnuOptionToolbarLock", .aliases = "mnuLockToolbar", .text = TextNo(2295), .flags = F::Checkable },
    { .name = "mnuOptionToolbarCustomize", .aliases = "mnuCustomizeToolbar", .text = TextNo(2294), .flags = F::Dialog },
    { .name = "mnuIconAutostart", .text = TextNo(2032), .flags = F::Checkable },
    { .name = "mnuIconDesktop", .text = TextNo(2033), .flags = F::Checkable },
    { .name = "mnuIconStartMenu", .text = TextNo(2034), .flags = F::Checkable },

    // --- Tools ----------------------------------------------------------------
    { .name = "ActionAlarmNew", .menuItem = "mnuWeckerNeu", .toolButton = "pbAlarmNew", .text = TextNo(2383), .shortcut = "Ctrl+Shift+A", .flags = F::Dialog | F::Implemented },
    { .name = "ActionAlarmOpenList", .toolButton = "pbAlarm", .text = TextNo(2036), .flags = F::Dialog | F::Implemented },
    { .name = "mnuShowToday", .text = TextNo(2357), .flags = F::Implemented },
    { .name = "mnuShowReminder", .text = TextNo(2399), .flags = F::Implemented },
    { .name = "ActionBackup", .menuItem = "mnuBackup", .toolButton = "pbBackup", .text = TextNo(2198), .flags = F::Dialog },
    { .name = "mnuToolsEdit", .text = TextNo(2293), .flags = F::Dialog },

    // --- Help -----------------------------------------------------------------
    { .name = "mnuHelpContents", .text = TextNo(2242), .shortcut = "F1", .flags = F::Implemented },
    { .name = "mnuBugReport", .fixedText = "Show/Report error log", .flags = F::Dialog },

    // --- Tray menu ------------------------------------------------------------
    { .name = "mnuTrayRestore", .text = TextNo(2292), .flags = F::Implemented },
    { .name = "mnuTrayPasteIntoNewNote", .text = TextNo(2091) },
    { .name = "mnuTrayExit", .text = TextNo(2125), .flags = F::Implemented },
    // --- Blind User -----------------------------------------------------------
    { .name = "mnuBlindUserNew", .text = TextNo(1002) },
    { .name = "mnuBlindUserEdit", .text = TextNo(1008) },
    { .name = "mnuBlindUserDelete", .text = TextNo(1009) },

    // --- Window commands without a menu item ----------------------------------
    { .name = "ActionSelectFavNote1", .text = TextNo(2183), .suffix = " 1", .shortcut = "F12", .flags = F::Implemented },
    { .name = "ActionSelectFavNote2", .text = TextNo(2183), .suffix = " 2", .shortcut = "Ctrl+F12", .flags = F::Implemented },
    { .name = "ActionSelectFavNote3", .text = TextNo(2183), .suffix = " 3", .shortcut = "Ctrl+Shift+F12", .flags = F::Implemented },
    { .name = "ActionNextTab", .text = TextNo(2244), .shortcut = "Ctrl+Tab", .flags = F::Implemented },
    { .name = "ActionPrevTab", .text = TextNo(2245), .shortcut = "Ctrl+Shift+Tab", .flags = F::Implemented },

    // --- Calendar exchange (iCalendar files) ------------------------------------
    { .name = "mnuPlannerImportICal", .text = TextNo(2980), .flags = F::Dialog | F::Implemented },
    { .name = "mnuPlannerExportICal", .text = TextNo(2981), .flags = F::Dialog | F::Implemented },
};

// The menus in the order they are built: each menu bar menu, then its
// submenus where its items name them; a submenu row only says what it holds.
const MenuLayout kLayout[] = {
    { .name = "mnuFile", .place = P::MenuBar, .text = TextNo(2000), .items =
        "mnuNew mnuNewTable mnuNewGraph mnuFolderCreate - "
        "ActionNewTab ActionCloseTab ActionCloseAllTabs mnuCloseWithoutSaving - "
        "ActionSave ActionSaveAll ActionRenameNote mnuDelete - "
        "mnuFileEncrypt mnuFileDecrypt - "
        "ActionNextFile ActionPrevFile ActionRefreshNotelist mnuNotesByDate >mnuNotesLocations - "
        "mnuExport mnuExportAllNotes mnuSendByMail - "
        "ActionPrint ActionPrintPreview mnuPrintSettings - "
        "ActionToTraybar mnuExit" },
    // The Notes module lists the note locations below the last separator.
    { .name = "mnuNotesLocations", .text = TextNo(2234), .items = "mnuDefaultNoteFolder - mnuSelectNotePath -" },

    { .name = "mnuEdit", .place = P::MenuBar, .text = TextNo(2006), .items =
        "ActionUndo ActionRedo - "
        "ActionCut ActionCopy ActionPaste mnuEditPasteSpecial mnuEditPasteIntoNewNote mnuEditDelete ActionSelectAll - "
        "ActionFind ActionFindNext ActionReplace ActionGlobalSearch - "
        "ActionReorganize mnuEditSortAsc mnuEditSortDesc - "
        "ActionSpellCheck ActionLiveSpelling mnuWordCount" },

    { .name = "mnuView", .place = P::MenuBar, .text = TextNo(2111), .items =
        "mnuModuleNotes mnuModuleTodo mnuModuleCalendar mnuModuleContacts - "
        "mnuShowNavigationBar ActionSelectFolderPanel mnuClips - "
        "mnuViewRuler mnuViewSpecialCharacters mnuWordWrap >mnuLineBreak - "
        "mnuTodoShowInputLine mnuTodoShowNoteField >mnuTodoColumns >mnuAdrColumns - "
        "ActionMaximize mnuAlwaysOnTop" },
    { .name = "mnuLineBreak", .text = TextNo(2191), .items = "mnuLineBreakOnWindow mnuLineBreakOnPrinterMargin",
        .flags = L::OneChecked },
    { .name = "mnuTodoColumns", .text = TextNo(2222), .items =
        "mnuTodoShowColumnPriority mnuTodoShowColumnGroup mnuTodoShowColumnDueDate "
        "mnuTodoShowColumnCompletion mnuTodoShowColumnFinished mnuTodoShowColumnMemo" },
    // The contact module puts one entry per column in here.
    { .name = "mnuAdrColumns", .text = TextNo(2243), .flags = L::Disabled },

    // The calendar's commands; other calendar commands (exchange formats) join here.
    { .name = "mnuCalendar", .place = P::MenuBar, .text = TextNo(2406), .items =
        "mnuPlannerNew mnuPlannerEdit mnuPlannerDelete - "
        "mnuPlannerToday mnuPlannerPrevious mnuPlannerNext - "
        "mnuPlannerViewDay mnuPlannerViewWeek mnuPlannerViewMonth mnuPlannerViewYear mnuPlannerViewTable - "
        "mnuPlannerYearly - mnuPlannerImportICal mnuPlannerExportICal" },

    { .name = "mnuInsert", .place = P::MenuBar, .text = TextNo(2054), .items =
        "ActionInsertDate ActionInsertTime mnuInsertSpecifiedDate >mnuUserTexts - "
        "ActionInsertHyperlink mnuEditLink ActionAddReferenceToNote mnuHighlightAllUrls >mnuBookmarks - "
        "mnuInsertImage mnuInsertFile mnuInsertSymbol mnuInsertHorizontalLine mnuInsertPageBreak" },
    { .name = "mnuUserTexts", .text = TextNo(2248), .items =
        "ActionInsertUserText1 ActionInsertUserText2 ActionInsertUserText3 ActionInsertUserText4 "
        "ActionInsertUserText5" },
    { .name = "mnuBookmarks", .text = TextNo(2217), .items =
        "ActionBookmarkSet ActionBookmarkGoto mnuBookmarkDeleteAll - "
        "mnuSetBookmark0 mnuSetBookmark8 mnuSetBookmark9 - "
        "mnuGotoBookmark0 mnuGotoBookmark8 mnuGotoBookmark9" },

    { .name = "mnuStyle", .place = P::MenuBar, .text = TextNo(2226), .items =
        "ActionFont ActionBold ActionItalic ActionUnderline ActionStrikeout >mnuColors - "
        "ActionJustifyLeft ActionJustifyCenter ActionJustifyRight ActionJustifyBlock - "
        "ActionList mnuNumberedList ActionBulletsAndNumbering ActionIncLeftIndent ActionDecLeftIndent - "
        "mnuParagraphDlg mnuParagraphBorderAndBackground - "
        ">mnuApplyStyle mnuEditItemProperties" },
    { .name = "mnuColors", .text = TextNo(2227), .items =
        "ActionBlack ActionRed ActionGreen ActionBlue - mnuTextColor mnuTextBackground" },
    { .name = "mnuApplyStyle", .text = TextNo(2186), .items =
        "mnuApplyStyle1 mnuApplyStyle2 mnuApplyStyle3 mnuApplyStyle4 mnuApplyStyle5 "
        "mnuApplyStyle6 mnuApplyStyle7 mnuApplyStyle8 mnuApplyStyle9 - mnuEditStyles" },

    { .name = "mnuTable", .place = P::MenuBar, .text = TextNo(2228), .items =
        "mnuTableInsert mnuTableProperties mnuTableDeleteTable mnuTableSelectTable - "
        "ActionTableInsertRow mnuTableInsertRowBelow mnuTableInsertCol mnuTableInsertColRight "
        "ActionTableDelRow mnuTableDeleteCol - "
        "mnuTableMergeCells mnuTableSplitCells >mnuTableBorders - "
        "mnuTableAutoSizeAll mnuTableDefaultSizeAll >mnuTableFormulas actSpreadSheetFormat - "
        "mnuCopyWholeTableToClipboard mnuPasteWholeTableFromClipboard" },
    { .name = "mnuTableBorders", .text = TextNo(2277), .items =
        "mnuTableBorderLeft mnuTableBorderRight mnuTableBorderTop mnuTableBorderBottom - "
        "mnuTableBorderAll mnuTableBorderBorder mnuTableBorderNone" },
    { .name = "mnuTableFormulas", .text = TextNo(2287), .items =
        "mnuTableInsertSum mnuTableInsertAvg mnuTableInsertCount mnuTableInsertMax mnuTableInsertMin" },

    { .name = "mnuOptions", .place = P::MenuBar, .text = TextNo(2112), .items =
        "mnuOptionGeneral mnuLanguage mnuOptionSpellingCheck - "
        "mnuOptionsEnableDragDrop >mnuOptionToolbar >mnuIcons" },
    { .name = "mnuOptionToolbar", .text = TextNo(2136), .items = "mnuOptionToolbarLock mnuOptionToolbarCustomize" },
    { .name = "mnuIcons", .text = TextNo(2031), .items = "mnuIconAutostart mnuIconDesktop mnuIconStartMenu" },

    // The external tools follow the last separator.
    { .name = "mnuTools", .place = P::MenuBar, .text = TextNo(2084), .items =
        "ActionAlarmNew ActionAlarmOpenList mnuShowToday mnuShowReminder - ActionBackup - mnuToolsEdit -" },

    // Keyboard commands for blind users: new, edit and delete of the active
    // module's list. Shown only when the tweak file asks for it.
    { .name = "mnuBlindUser", .place = P::MenuBar, .fixedText = "Blind User", .items =
        "mnuBlindUserNew mnuBlindUserEdit mnuBlindUserDelete", .flags = L::Hidden },

    { .name = "mnuHelp", .place = P::MenuBar, .text = TextNo(2026), .items = "mnuHelpContents >mnuErrorLog" },
    // Shown only while the error log exists.
    { .name = "mnuErrorLog", .fixedText = "ErrorLog", .items = "mnuBugReport", .flags = L::Hidden },

    // The toolbar dock's right-click menu shares the toolbar commands.
    { .name = "mnuRightToolbar", .place = P::Window, .items = "mnuOptionToolbarLock mnuOptionToolbarCustomize" },

    // The File toolbar's note location button; the same entries as mnuNotesLocations.
    { .name = "pbNoteLocationMenu", .place = P::FileToolBar, .text = TextNo(2234), .items =
        "mnuDefaultNoteFolder -TBSeparatorItem15 mnuSelectNotePath -" },

    { .name = "mnuTray", .place = P::Tray, .items =
        "mnuTrayRestore - ActionAlarmNew ActionAlarmOpenList mnuShowToday - "
        ">mnuTrayTools mnuTrayPasteIntoNewNote - mnuTrayExit" },
    // The external tools module fills this.
    { .name = "mnuTrayTools", .text = TextNo(2084), .flags = L::Disabled },

    // Commands without a menu item answer their keys anywhere in the window.
    { .place = P::WindowKeys, .items =
        "ActionSelectFavNote1 ActionSelectFavNote2 ActionSelectFavNote3 ActionNextTab ActionPrevTab mnuAddTodo" },
};
// clang-format on

} // namespace

// Gives callers every command row in the order it is declared above. The span views the static
// const array, so it never dangles and callers cannot change a row through it. Callers that build
// menus, tool buttons or key bindings all read the same rows, so one row edited here changes every
// place that uses it.
std::span<const MenuCommand> MainMenuCommands()
{
    // The array converts to a span that carries its element count, so adding or removing a row
    // needs no other change here.
    return kCommands;
}

// Gives callers every layout row in declaration order, which is the order menus are meant to be
// built in, so a submenu row must follow the menu bar row whose items name it. The last row has no
// name and only lists commands for the WindowKeys place, so code that walks this span cannot
// assume every row has a name or a caption.
std::span<const MenuLayout> MainMenuLayout()
{
    // Same conversion as for the commands: the span spans the whole static array, valid for the
    // program's lifetime.
    return kLayout;
}

// Finds a layout row by its name alone, with an exact, case-sensitive comparison; captions and
// items are not looked at. For example "mnuLineBreak" yields the row flagged OneChecked, and
// "mnuTrayTools" yields its row even though that row lists no items. Command names such as
// "ActionSave" are never found here, because only the layout table is searched; they return null.
const MenuLayout *FindMenuLayout(QStringView name)
{
    // Scans in table order, so if two rows ever shared a name the earlier one would always be
    // returned.
    for (const MenuLayout &m : kLayout) {
        // The first-character test skips a row whose name is empty, such as the WindowKeys row.
        // Without it an empty query would equal that row's empty name and return it as if it were
        // a named menu.
        if (*m.name && name == QLatin1String(m.name))
            return &m;
    }
    // Null for any name not in the layout table, including an empty name, which the check above
    // never lets match.
    return nullptr;
}

// Resolves a command from any of the names a row answers to: its main name, its menu item name,
// its tool button name or one of its aliases. So "ActionSave", "mnuSave" and "pbSave" all return
// the same row, "mnuFind" reaches the ActionFind row through its alias, and "pbDefaultNoteFolder"
// reaches the mnuDefaultNoteFolder row. The returned pointer points into the static table and
// stays valid.
const MenuCommand *FindMenuCommand(QStringView name)
{
    // Many rows leave menuItem or toolButton unset, and an unset field compares equal to an empty
    // name. Without this early return an empty name would match the very first row, mnuNew,
    // through its unset menuItem.
    if (name.isEmpty())
        return nullptr;
    // Rows are tried in table order and each row is checked completely (three fields, then
    // aliases) before the next, so a name that one row uses as an alias and a later row uses as
    // its main name resolves to the earlier row.
    for (const MenuCommand &c : kCommands) {
        // All three comparisons are exact and case-sensitive; "actionsave" finds nothing.
        if (name == QLatin1String(c.name) || name == QLatin1String(c.menuItem)
            || name == QLatin1String(c.toolButton))
            return &c;
        // The alias string is split on single spaces with empty parts dropped, so doubled or
        // leading spaces in the table do no harm. A row without aliases yields an empty list that
        // can never match. The list is built only after the three direct fields have failed for
        // this row, and it is built anew on every call.
        const QStringList aliases
            = QString::fromLatin1(c.aliases).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Each alias must equal the whole name, case included; "mnuFind" matches the ActionFind
        // row, but a prefix such as "mnuFin" does not.
        if (aliases.contains(name))
            return &c;
    }
    // Null when no row answers to the name, for instance a layout name such as "mnuFile", which
    // lives only in the layout table.
    return nullptr;
}

// Builds the visible text of a command from three parts in a fixed order: the base text, the
// suffix, then an ellipsis for dialog commands. The result is not cached, so each call reflects
// whatever GetText returns at that moment. The shortcut and the other flags play no part in the
// caption.
QString CommandCaption(const MenuCommand &command)
{
    // A numbered text, when set, wins over fixedText; otherwise fixedText is used as Latin-1. A
    // row with neither, such as mnuApplyStyle1 or ActionInsertUserText1, gets an empty base here,
    // and with no suffix or Dialog flag the whole caption stays empty. mnuTableInsertSum has only
    // fixedText, so its caption is "SUM" in every language.
    QString caption = command.text ? GetText(command.text) : QString::fromLatin1(command.fixedText);
    // An unset suffix appends nothing. The bookmark rows use it to tell apart entries that share
    // one numbered text: mnuSetBookmark0, mnuSetBookmark8 and mnuSetBookmark9 end in " #0", " #8"
    // and " #9" after the same base.
    caption += QLatin1String(command.suffix);
    // Dialog rows get "..." after the suffix. Traced for mnuBugReport: fixedText gives
    // "Show/Report error log", the suffix is unset, and the Dialog flag makes it "Show/Report
    // error log...". A row with both a suffix and the flag would read base, suffix, then "...".
    if (command.flags & MenuCommand::Dialog)
        caption += QLatin1String("...");
    // The caller owns the returned string; nothing in the table is changed.
    return caption;
}

// Gives a menu's own title. Unlike CommandCaption it adds no suffix and no ellipsis, and layout
// flags such as Hidden or Disabled do not affect the text.
QString MenuCaption(const MenuLayout &menu)
{
    // Same choice as for commands: numbered text first, else fixedText. Rows with neither, such as
    // mnuRightToolbar, mnuTray and the unnamed WindowKeys row, get an empty title; mnuBlindUser
    // and mnuErrorLog use their fixed texts, which do not change with the language.
    return menu.text ? GetText(menu.text) : QString::fromLatin1(menu.fixedText);
}

// Lists the main names of the commands flagged Implemented, in table order. Menu item names, tool
// button names and aliases are not included, so callers that compare against this list must use a
// row's main name. The returned reference points at a static list that lives for the rest of the
// program.
const QStringList &ImplementedCommands()
{
    // The lambda runs once, on the first call, and the language guarantees that initialisation
    // happens once even when threads race. Because the command table is constant, the cached list
    // can never fall out of step with it.
    static const QStringList names = [] {
        // Starts empty; if no row were flagged, the cached list would stay empty and the function
        // would still return a valid reference.
        QStringList list;
        // Walks the same array that MainMenuCommands exposes, so the list order follows the table.
        for (const MenuCommand &c : kCommands) {
            // Rows without the flag are left out, for example mnuNewTable, mnuSendByMail and the
            // mnuTableInsertSum formula row, while ActionSave and mnuExit are taken.
            if (c.flags & MenuCommand::Implemented)
                list << QString::fromLatin1(c.name);
        }
        // The built list is moved into the static, and later calls only read it.
        return list;
    }();
    // Returns the cached list by const reference; callers that keep it need not copy it.
    return names;
}

} // namespace ov
