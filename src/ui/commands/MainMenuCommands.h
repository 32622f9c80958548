#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>

namespace ov {

// The commands of the main window's menus, File toolbar and tray menu.
//
// Naming: every command is one QAction. Its objectName is the command's
// action name where it has one ("ActionSave"), else its menu item name
// ("mnuNotesByDate"). A command shared by a menu item and a toolbar button
// keeps the other names too: `menuItem` is the menu item's name ("mnuSave"),
// `toolButton` the QToolButton's objectName on the File toolbar ("pbSave"),
// and `aliases` any further names the command answers to (a second menu
// item, the same entry on another menu). MainMenus::action() finds a
// command by any of these names.
struct MenuCommand
{
    enum Flag : unsigned {
        None = 0,
        Dialog = 1, // opens a dialog: the caption ends in "..."
        Checkable = 2,
        // The key is the window-wide shortcut of another command that does the
        // same here; this item only shows it and answers it while its menu has
        // the focus.
        ShowsShortcut = 4,
        Hidden = 8, // not visible until the frame shows it
        // Its behaviour exists: a module wires a handler to it. Every other
        // command stays disabled. A change that makes a command work sets
        // this flag in the same change that wires it; the window tests fail
        // on a command with the flag and no handler, or the other way round.
        Implemented = 16,
    };

    const char *name = ""; // the QAction's objectName
    const char *menuItem = ""; // menu item name when it differs from `name`
    const char *toolButton = ""; // File toolbar button
    const char *aliases = ""; // further names, blank-separated
    int text = 0; // interface text number; 0 = `fixedText` is the caption
    const char *fixedText = ""; // untranslated caption (with text 0)
    const char *suffix = ""; // appended to the text (" #0")
    const char *shortcut = ""; // portable key text ("Ctrl+Shift+S")
    unsigned flags = None;
};

// One menu: where it goes, its caption and its items. The layout table
// lists every menu of the menu bar, its submenus, the window's pop-up
// menus and the commands that only answer keys.
struct MenuLayout
{
    enum class Place {
        Submenu, // inside the menu whose items name it (">name")
        MenuBar,
        Window, // a pop-up menu of the window (the toolbar dock's right-click menu)
        FileToolBar, // the menu of the File toolbar's note location button
        Tray, // the tray icon's menu
        WindowKeys, // no menu: the items answer their keys anywhere in the window
    };
    enum Flag : unsigned {
        None = 0,
        Hidden = 1, // not visible until the frame shows it
        Disabled = 2, // disabled until a module fills it
        OneChecked = 4, // its checkable items are exclusive
    };

    const char *name = ""; // the QMenu's objectName and its menu action's
    Place place = Place::Submenu;
    int text = 0; // interface text number of the title; 0 = `fixedText`
    const char *fixedText = "";
    // Blank-separated: a command name, "-" for a separator ("-name" for a
    // named one), ">name" for a submenu.
    const char *items = "";
    unsigned flags = None;
};

std::span<const MenuCommand> MainMenuCommands();
// Every menu, in the order it is built.
std::span<const MenuLayout> MainMenuLayout();
const MenuLayout *FindMenuLayout(QStringView name);
const MenuCommand *FindMenuCommand(QStringView name);

// The caption of a command in the current language: the text, the suffix,
// and "..." for a command that opens a dialog. Shortcuts are not part of
// the caption (the menus show them beside it).
QString CommandCaption(const MenuCommand &command);
QString MenuCaption(const MenuLayout &menu);

// The commands marked Implemented, by QAction objectName in table order. A
// command is enabled only when it is listed here and a handler has been
// wired to it; every other command is shown disabled.
const QStringList &ImplementedCommands();

} // namespace ov
