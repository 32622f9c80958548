#pragma once

#include "ui/spelling/SpellingMenu.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QMenu;
class QPoint;
class QTextCursor;
class QTextEdit;
class QWidget;

namespace ov {

class MainMenus;

// --- the enable rules ----------------------------------------------------------

// What the right-click menu of a text note depends on.
struct EditorMenuContext
{
    bool writable = false; // the note may be changed
    bool hasSelection = false;
    bool canPaste = false; // the clipboard holds something the editor can paste
    bool inTable = false; // the caret is inside a table
    bool onLink = false; // the caret is on a link
    bool onNonTextItem = false; // the caret is at a picture or another object
};

struct EditorMenuEnabled
{
    bool copy = false;
    bool cut = false;
    bool del = false;
    bool reorganize = false;
    bool paste = false;
    bool tableItems = false; // the commands on the table at the caret
    bool insertTable = false;
    bool editLink = false;
    bool openLink = false;
    bool itemProperties = false;
    bool operator==(const EditorMenuEnabled &) const = default;
};

// Copy with a selection; cut, delete and reorganize with a selection in a
// writable note; paste when the clipboard holds something pasteable; the
// table items only inside a table; edit-link only on a link of a writable
// note, open-link on any link; item properties only on a non-text item.
EditorMenuEnabled EditorMenuRules(const EditorMenuContext &context);

// The context of an editor's caret and of the clipboard.
EditorMenuContext EditorMenuContextOf(const QTextEdit &editor);
// Whether the cursor is at a non-text item: the selection is exactly one
// object (a picture), or without a selection the character after the caret
// is one.
bool CursorOnNonTextItem(const QTextCursor &cursor);

// --- the menu ------------------------------------------------------------------

// The right-click menu of text notes (`mnuRightEditor`). Its items carry out
// the main window's commands: each `mnuRight...` item triggers the command
// of the same role (mnuRightCopy -> ActionCopy ...), found by name in the
// main menus, and is enabled when that command is and the rule above lets
// it; the style submenu holds the style commands themselves. When checking
// while typing is on and the word under the mouse is misspelt, up to 16
// suggestions come first (SpellingMenu.h).
class NoteEditorMenu : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteEditorMenu)

public:
    NoteEditorMenu(MainMenus &menus, QWidget *parent);
    ~NoteEditorMenu() override;

    QMenu *menu() const { return m_menu; }
    QAction *item(const QString &name) const;

    // The editor whose right clicks open the menu (null: none).
    void setEditor(QTextEdit *editor);
    QTextEdit *editor() const { return m_editor; }
    // mnuRightOpenLink: opens the link at the caret.
    void setOpenLinkHandler(std::function<void()> handler) { m_openLink = std::move(handler); }

    // Readies the menu for a right click at a point of the editor's
    // viewport: a click outside the selection first moves the caret there;
    // then captions, suggestions and enabled states. `mouse` is false for
    // the menu key (the caret stays and the word at the caret counts).
    void prepare(const QPoint &viewportPos, bool mouse = true);
    // The word that add-word and ignore-all act on after prepare().
    QString commandWord() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *forward(QMenu *menu, const char *name, const char *command, int shortcutTextNo = 0);
    // An item of the menu's own (not a main-window command).
    void addOwnItem(const char *name, const std::function<void()> &run);
    void addWord();
    void ignoreWord();
    void setItemEnabled(const char *name, bool rule);

    MainMenus &m_menus;
    QMenu *m_menu = nullptr;
    QMenu *m_styles = nullptr;
    QMenu *m_table = nullptr;
    QPointer<QTextEdit> m_editor;
    SpellingWord m_word;
    std::function<void()> m_openLink;
};

} // namespace ov
