/*
 * Builds the right-click menu of a text note and keeps it in step with the main window's commands.
 * The constructor creates a proxy item for each forwarded command, tagged with that command's
 * name, plus a few items of the menu's own. An event filter on the editor's viewport catches each
 * context-menu request and calls prepare before the menu pops up. prepare moves the caret to the
 * click, copies captions and shortcuts from the main menus, enables each item by EditorMenuRules
 * and the command's own state, and adds spelling suggestions. The menu only appears for an editor
 * passed to setEditor.
 */
#include "ui/richtext/NoteEditorMenu.h"

#include "documents/richtext/LinkTargets.h"
#include "ui/widgets/LanguageUi.h"
#include "ui/commands/MainMenus.h"
#include "utilities/spelling/SpellChecker.h"
#include "utilities/translation/Translation.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>

namespace ov {

namespace {

// Dynamic property on each proxy item holding its main-menu command name; prepare and
// setItemEnabled look the command up by it, and items without it are skipped by the caption loop.
constexpr char kCommandProperty[] = "ovCommand";
// Dynamic property holding a translated-text number for the shortcut caption; 0 means the target
// command's own key sequence is shown.
constexpr char kShortcutProperty[] = "ovShortcutText";

// An object character counts when it is an image or carries any object type other than none.
bool isObjectFormat(const QTextCharFormat &format)
{
    return format.isImageFormat() || format.objectType() != QTextFormat::NoObject;
}

// The format of the character at a document position.
QTextCharFormat formatOfCharacterAt(QTextDocument *document, int position)
{
    QTextCursor c(document);
    // QTextCursor::charFormat gives the format of the character before the cursor, so the cursor
    // goes one past the position to read the character at it.
    c.setPosition(position + 1);
    return c.charFormat();
}

// One entry of a forwarding table: the menu item's object name and the main-menu command it
// triggers.
struct MenuForward
{
    const char *name; // nullptr: a separator
    const char *command;
};

// The table submenu: the table commands of the main window.
constexpr MenuForward kTableItems[] = {
    { "mnuRightTableInsert", "mnuTableInsert" },
    { "mnuRightTableProperties", "mnuTableProperties" },
    { "mnuRightTableSelectTable", "mnuTableSelectTable" },
    { "mnuRightTableDeleteTable", "mnuTableDeleteTable" },
    { nullptr, nullptr },
    { "mnuRightTableInsertRow", "ActionTableInsertRow" },
    { "mnuRightTableInsertRowBelow", "mnuTableInsertRowBelow" },
    { "mnuRightTableInsertCol", "mnuTableInsertCol" },
    { "mnuRightTableInsertColRight", "mnuTableInsertColRight" },
    { "mnuRightTableDeleteRow", "ActionTableDelRow" },
    { "mnuRightTableDeleteCol", "mnuTableDeleteCol" },
    { nullptr, nullptr },
    { "mnuRightTableMergeCells", "mnuTableMergeCells" },
    { "mnuRightTableSplitCells", "mnuTableSplitCells" },
};

// The caption of a command without the shortcut part the main menu adds.
QString captionOf(const QAction *action)
{
    // Keeps only the text before the first tab, e.g. "Copy\tCtrl+C" gives "Copy"; a caption
    // without a tab is kept whole.
    return action->text().section(u'\t', 0, 0);
}

} // namespace

EditorMenuEnabled EditorMenuRules(const EditorMenuContext &c)
{
    // E.g. a read-only note with a selection: copy is on, but cut, delete and reorganize are off;
    // over a link, open-link stays on while edit-link needs write access.
    EditorMenuEnabled e;
    e.copy = c.hasSelection;
    e.cut = c.hasSelection && c.writable;
    e.del = c.hasSelection && c.writable;
    e.reorganize = c.hasSelection && c.writable;
    e.paste = c.canPaste && c.writable;
    e.tableItems = c.inTable && c.writable;
    e.insertTable = c.writable;
    e.editLink = c.onLink && c.writable;
    e.openLink = c.onLink;
    e.itemProperties = c.onNonTextItem && c.writable;
    return e;
}

bool CursorOnNonTextItem(const QTextCursor &cursor)
{
    QTextDocument *document = cursor.document();
    if (!document)
        return false;
    // A selection must span exactly one character, an object replacement character with an object
    // format; selecting two pictures gives false.
    if (cursor.hasSelection()) {
        if (cursor.selectionEnd() - cursor.selectionStart() != 1)
            return false;
        const int at = cursor.selectionStart();
        return document->characterAt(at) == QChar::ObjectReplacementCharacter
            && isObjectFormat(formatOfCharacterAt(document, at));
    }
    // Without a selection the character just after the caret decides.
    const int at = cursor.position();
    if (document->characterAt(at) == QChar::ObjectReplacementCharacter
        && isObjectFormat(formatOfCharacterAt(document, at)))
        return true;
    // A horizontal line is a paragraph of its own.
    return cursor.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

EditorMenuContext EditorMenuContextOf(const QTextEdit &editor)
{
    EditorMenuContext c;
    // Read after prepare may have moved the caret to the click, so the context describes the
    // clicked spot.
    const QTextCursor caret = editor.textCursor();
    c.writable = !editor.isReadOnly();
    c.hasSelection = caret.hasSelection();
    c.canPaste = editor.canPaste();
    c.inTable = caret.currentTable() != nullptr;
    // The caret is on a link when the link run found at its position is valid.
    c.onLink = LinkRunAt(*editor.document(), caret.position()).isValid();
    c.onNonTextItem = CursorOnNonTextItem(caret);
    return c;
}

NoteEditorMenu::NoteEditorMenu(MainMenus &menus, QWidget *parent)
    : QObject(parent)
    , m_menus(menus)
{
    // Items are found later by object name through findChild, so each name must be unique within
    // the menu.
    m_menu = new QMenu(parent);
    m_menu->setObjectName(QStringLiteral("mnuRightEditor"));

    forward(m_menu, "mnuRightCut", "ActionCut");
    forward(m_menu, "mnuRightCopy", "ActionCopy");
    forward(m_menu, "mnuRightPaste", "ActionPaste");
    forward(m_menu, "mnuRightPasteSpecial", "mnuEditPasteSpecial");
    // The delete item's shortcut caption comes from a translated text number rather than from the
    // command's key sequence.
    forward(m_menu, "mnuRightDelete", "mnuEditDelete", 1011);
    forward(m_menu, "mnuRightSelectAll", "ActionSelectAll");
    m_menu->addSeparator();
    forward(m_menu, "mnuRightReorganize", "ActionReorganize");
    // The style submenu holds the main menu's own style actions, not proxies, so they carry no
    // command property and prepare leaves their captions alone.
    m_styles = m_menu->addMenu(QString());
    m_styles->setObjectName(QStringLiteral("mnuRightApplyStyle"));
    // Naming the submenu's action too lets item() find it, since item() searches for actions only.
    m_styles->menuAction()->setObjectName(QStringLiteral("mnuRightApplyStyle"));
    for (int slot = 1; slot <= 9; ++slot)
        m_styles->addAction(m_menus.action(QStringLiteral("mnuApplyStyle%1").arg(slot)));
    m_menu->addSeparator();
    forward(m_menu, "mnuRightInsertHyperlink", "ActionInsertHyperlink");
    forward(m_menu, "mnuRightEditLink", "mnuEditLink");
    // Open-link has no main command; it calls the handler from setOpenLinkHandler and does nothing
    // while none is set.
    addOwnItem("mnuRightOpenLink", [this] {
        if (m_openLink)
            m_openLink();
    });
    forward(m_menu, "mnuRightAddReferenceToNote", "ActionAddReferenceToNote");
    forward(m_menu, "mnuRightBookmarkAdd", "ActionBookmarkSet");
    forward(m_menu, "mnuRightAddTodo", "mnuAddTodo");
    m_menu->addSeparator();
    m_table = m_menu->addMenu(QString());
    m_table->setObjectName(QStringLiteral("mnuRightTable"));
    m_table->menuAction()->setObjectName(QStringLiteral("mnuRightTable"));
    // Null entries become separators; all others become proxy items in the table submenu.
    for (const MenuForward &f : kTableItems) {
        if (f.name)
            forward(m_table, f.name, f.command);
        else
            m_table->addSeparator();
    }
    forward(m_menu, "mnuRightItemProperties", "mnuEditItemProperties");
    m_menu->addSeparator();
    // Add-word and ignore-all act on the word stored by the last prepare.
    addOwnItem("mnuRightAddWord", [this] { addWord(); });
    addOwnItem("mnuRightIgnoreAllWords", [this] { ignoreWord(); });
    forward(m_menu, "mnuRightSpellOptions", "mnuOptionSpellingCheck");
}

NoteEditorMenu::~NoteEditorMenu()
{
    // Removes the filter from a live editor's viewport; m_editor is a QPointer, so a destroyed
    // editor reads as null and nothing is removed.
    setEditor(nullptr);
}

QAction *NoteEditorMenu::forward(
    QMenu *menu, const char *name, const char *command, int shortcutTextNo)
{
    // The command must already exist in the main menus when the menu is built; debug builds stop
    // here otherwise.
    QAction *target = m_menus.action(QString::fromLatin1(command));
    Q_ASSERT_X(target, "NoteEditorMenu", command);
    auto *a = new QAction(menu);
    a->setObjectName(QLatin1String(name));
    a->setProperty(kCommandProperty, QLatin1String(command));
    // The number, not the text: the language may load or change later.
    a->setProperty(kShortcutProperty, shortcutTextNo);
    // The target is the connection's context, so the connection ends with it; the enabled check is
    // repeated at click time because the command's state may change after prepare.
    connect(a, &QAction::triggered, target, [target] {
        if (target->isEnabled())
            target->trigger();
    });
    menu->addAction(a);
    return a;
}

void NoteEditorMenu::addOwnItem(const char *name, const std::function<void()> &run)
{
    auto *a = new QAction(m_menu);
    a->setObjectName(QLatin1String(name));
    // With this object as context, the lambda that captures this stops firing once the menu object
    // is destroyed.
    connect(a, &QAction::triggered, this, run);
    m_menu->addAction(a);
}

QAction *NoteEditorMenu::item(const QString &name) const
{
    // findChild searches recursively, so items of the table submenu are found as well.
    return m_menu->findChild<QAction *>(name);
}

void NoteEditorMenu::setEditor(QTextEdit *editor)
{
    // Setting the same editor again does nothing, so the filter is never installed twice.
    if (m_editor == editor)
        return;
    if (m_editor)
        m_editor->viewport()->removeEventFilter(this);
    m_editor = editor;
    if (m_editor)
        m_editor->viewport()->installEventFilter(this);
}

bool NoteEditorMenu::eventFilter(QObject *watched, QEvent *event)
{
    // Only context-menu events of the current editor's viewport are taken; every other event
    // passes through unchanged.
    if (event->type() != QEvent::ContextMenu || !m_editor || watched != m_editor->viewport())
        return QObject::eventFilter(watched, event);
    auto *e = static_cast<QContextMenuEvent *>(event);
    const bool mouse = e->reason() == QContextMenuEvent::Mouse;
    // A mouse click opens the menu at the pointer; the menu key opens it at the bottom-left corner
    // of the caret.
    const QPoint at = mouse ? e->pos() : m_editor->cursorRect().bottomLeft();
    prepare(at, mouse);
    m_menu->popup(m_editor->viewport()->mapToGlobal(at));
    // Returning true keeps QTextEdit from showing its own context menu.
    return true;
}

void NoteEditorMenu::setItemEnabled(const char *name, bool rule)
{
    if (QAction *a = item(QLatin1String(name))) {
        // A disabled main-window command disables the item whatever the rule says; when no command
        // is found, the rule alone decides.
        const QAction *target = m_menus.action(a->property(kCommandProperty).toString());
        a->setEnabled(rule && (!target || target->isEnabled()));
    }
}

void NoteEditorMenu::prepare(const QPoint &viewportPos, bool mouse)
{
    // Suggestions and the word from the previous opening are cleared first.
    RemoveSpellingSuggestions(m_menu);
    m_word = {};
    if (!m_editor)
        return;
    if (mouse) {
        const QTextCursor caret = m_editor->textCursor();
        const QTextCursor clicked = m_editor->cursorForPosition(viewportPos);
        // E.g. with a selection from 10 to 20, a click at 15 keeps it so cut and copy act on it; a
        // click at 25 moves the caret there and drops the selection. Both ends count as inside.
        const bool inSelection = caret.hasSelection() && clicked.position() >= caret.selectionStart()
            && clicked.position() <= caret.selectionEnd();
        if (!inSelection)
            m_editor->setTextCursor(clicked);
    }

    // Captions follow the language and the main menu's captions.
    const QList<QAction *> items = m_menu->findChildren<QAction *>();
    // E.g. a command with no text number shows its key sequence in the platform's native form; an
    // empty shortcut leaves the bare caption without a tab.
    for (QAction *a : items) {
        const QString command = a->property(kCommandProperty).toString();
        const QAction *target = command.isEmpty() ? nullptr : m_menus.action(command);
        if (!target)
            continue;
        const int shortcutTextNo = a->property(kShortcutProperty).toInt();
        const QString shortcut = shortcutTextNo > 0 ? GetText(shortcutTextNo)
                                                    : target->shortcut().toString(QKeySequence::NativeText);
        a->setText(shortcut.isEmpty() ? captionOf(target) : captionOf(target) + u'\t' + shortcut);
    }
    // The submenu titles and the menu's own items have no command, so their captions come straight
    // from translated texts.
    m_styles->setTitle(GetText(2186));
    m_table->setTitle(GetText(2228));
    item(QStringLiteral("mnuRightOpenLink"))->setText(GetText(2713) + QStringLiteral("\tCtrl+Click"));
    item(QStringLiteral("mnuRightAddWord"))->setText(GetText(2645));
    item(QStringLiteral("mnuRightIgnoreAllWords"))->setText(GetText(2644));

    // Computed after the caret move above, so the rules see the clicked position.
    const EditorMenuEnabled on = EditorMenuRules(EditorMenuContextOf(*m_editor));
    setItemEnabled("mnuRightCut", on.cut);
    setItemEnabled("mnuRightCopy", on.copy);
    setItemEnabled("mnuRightPaste", on.paste);
    setItemEnabled("mnuRightPasteSpecial", on.paste);
    setItemEnabled("mnuRightDelete", on.del);
    setItemEnabled("mnuRightSelectAll", true);
    setItemEnabled("mnuRightReorganize", on.reorganize);
    setItemEnabled("mnuRightInsertHyperlink", true);
    setItemEnabled("mnuRightEditLink", on.editLink);
    setItemEnabled("mnuRightOpenLink", on.openLink && bool(m_openLink));
    setItemEnabled("mnuRightAddReferenceToNote", true);
    setItemEnabled("mnuRightBookmarkAdd", true);
    setItemEnabled("mnuRightAddTodo", on.copy);
    // Insert-table needs only a writable note; every other table item also needs the caret inside
    // a table.
    for (const MenuForward &f : kTableItems) {
        if (f.name)
            setItemEnabled(
                f.name, qstrcmp(f.command, "mnuTableInsert") == 0 ? on.insertTable : on.tableItems);
    }
    setItemEnabled("mnuRightItemProperties", on.itemProperties);
    setItemEnabled("mnuRightSpellOptions", true);

    // Suggestions for the word under the mouse (or at the caret).
    const QPoint wordAt = mouse ? viewportPos : m_editor->cursorRect().center();
    m_word = AddSpellingSuggestions(m_menu, m_editor, wordAt);
    // Adding or ignoring is offered for a word the checker refuses only.
    const QString word = commandWord();
    const bool wordCommands = SpellingCommands(nkText, m_editor->isReadOnly(), m_editor, Spelling()).wordCommands
        && !word.isEmpty() && !Spelling().isCorrect(word);
    item(QStringLiteral("mnuRightAddWord"))->setEnabled(wordCommands);
    item(QStringLiteral("mnuRightIgnoreAllWords"))->setEnabled(wordCommands);

    // Accelerators come last so they also cover the suggestions just added.
    if (AutoAcceleratorsEnabled())
        AssignAccelerators(m_menu);
}

QString NoteEditorMenu::commandWord() const
{
    // Derived from the editor and the word stored by the last prepare, so it refers to the spot
    // where the menu was last opened.
    return SpellingCommandWord(m_editor, m_word);
}

void NoteEditorMenu::addWord()
{
    // An empty word leaves the dictionary unchanged.
    const QString word = commandWord();
    // The checking-while-typing marks follow the checker's word change.
    if (!word.isEmpty())
        Spelling().addToUserDictionary(word);
}

void NoteEditorMenu::ignoreWord()
{
    const QString word = commandWord();
    // An empty word changes nothing.
    if (!word.isEmpty())
        Spelling().ignoreAll(word);
}

} // namespace ov
