#pragma once

#include "ui/commands/MainMenuCommands.h"

#include <QAction>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <memory>

class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;

namespace ov {

class LanguageTextsHook;

// The main window's menu bar, its File toolbar `TBFile` and the tray menu
// `mnuTray`, built from the command and layout tables of MainMenuCommands.h.
//
// Every command is one QAction (see MenuCommand for its names); action()
// finds it by its action name, menu item name, toolbar button name or alias.
// A command is enabled only when it is listed in ImplementedCommands() and a
// handler was wired to it with wire(); all others stay disabled whatever the
// frame asks, so a command of a feature not yet built never pretends to
// work. setCommandEnabled() is the frame's switch for the state a command
// depends on (a note kind, a module) on top of that.
//
// Captions come from the loaded language: applyTexts() sets them all again
// and assigns accelerator letters when the language wants them. It runs at
// construction and on every ApplyMainWindowTexts().
class MainMenus : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainMenus)

public:
    // Builds the menus into the window: its menu bar, the File toolbar and
    // the tray menu (owned by the window). The toolbar goes first into the
    // box layout of `toolbarDock` when one is given, else into the window's
    // top tool bar area.
    explicit MainMenus(QMainWindow *window, QWidget *toolbarDock = nullptr);
    ~MainMenus() override;

    QAction *action(QStringView name) const;
    // A menu of the bar ("mnuFile"), a submenu ("mnuNotesLocations",
    // "mnuTodoColumns"), the tray menu "mnuTray" with its tools submenu
    // "mnuTrayTools", the File toolbar's locations menu "pbNoteLocationMenu",
    // or the toolbar dock's right-click menu "mnuRightToolbar".
    QMenu *menu(QStringView name) const;
    QToolBar *fileToolBar() const { return m_fileToolBar; }
    QMenu *trayMenu() const;
    // The File toolbar button of a command ("pbSave").
    QToolButton *toolButton(QStringView name) const;
    // Every command, by QAction objectName, in table order.
    QStringList commandNames() const;

    // Connects a handler to a command's triggered signal and marks the
    // command wired. The handler may take the checked state (bool).
    template<typename Handler> QAction *wire(QStringView name, const QObject *context, Handler &&handler)
    {
        QAction *a = action(name);
        if (!a)
            return nullptr;
        connect(a, &QAction::triggered, context, std::forward<Handler>(handler));
        markWired(a);
        return a;
    }
    bool isImplemented(QStringView name) const;
    // Implemented commands that nothing has been wired to yet.
    // The File toolbar's icons for the screen's DPI.
    void applyDpi(int dpi);
    QStringList unwiredImplementedCommands() const;
    // The frame's run-time state of a command; a command that is not
    // implemented and wired stays disabled.
    void setCommandEnabled(QStringView name, bool enabled);

    // Captions of all commands and menus from the loaded language, then the
    // accelerator letters of the menu bar when the language wants them.
    void applyTexts();

    // The five user texts of the insert commands (Ctrl+1 ... Ctrl+5): shown
    // as "&n: text", a text longer than 30 characters cut to 30 and "...".
    void setUserTexts(const QStringList &texts);
    // The nine style names; an unnamed or "(unused)" style is hidden.
    void setStyleNames(const QStringList &names);

    // The user-text caption of item `number` (1 to 5).
    static QString userTextCaption(int number, const QString &text);

private:
    QMenu *addMenu(QWidget *parent, const char *name);
    // A menu of the layout with its submenus and items.
    QMenu *buildMenu(const MenuLayout &layout, QWidget *parent);
    // Every menu of the layout in one place.
    void buildMenus(MenuLayout::Place place, QWidget *parent);
    QAction *commandAction(const QString &name) const;
    void buildFileToolBar(QMainWindow *window, QWidget *toolbarDock);
    void markWired(QAction *a);
    void updateEnabled(QAction *a);
    void updateSubmenuEnabled(QMenu *menu);

    QHash<QString, QAction *> m_byName; // every name of every command
    QList<QAction *> m_actions; // table order
    QHash<const QAction *, const MenuCommand *> m_commands;
    QHash<QString, QMenu *> m_menus;
    QHash<const QMenu *, const MenuLayout *> m_layouts;
    QSet<QAction *> m_wired;
    QSet<QAction *> m_runtimeDisabled;
    QToolBar *m_fileToolBar = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QStringList m_userTexts;
    QStringList m_styleNames;
    std::unique_ptr<LanguageTextsHook> m_textsHook;
};

} // namespace ov
