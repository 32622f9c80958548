/*
 * Builds the main window's actions, menus, File toolbar and tray menu from the command and layout
 * tables, and finds them again by any of their names. The constructor makes one QAction per
 * command and registers all its names first. It then builds the menu bar, the window pop-ups, the
 * File toolbar, the tray menu and the key-only commands, so every layout can find its actions. A
 * command is enabled only when it is listed in ImplementedCommands, has been passed to markWired
 * and is not in the runtime-disabled set. Submenus follow the state of their items. Captions are
 * set again through the LanguageTextsHook callback; the numbered user-text and style items take
 * their text from lists the caller supplies.
 */
#include "ui/commands/MainMenus.h"

#include "core/Dpi.h"
#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace ov {

namespace {

// Lists the objectName first, then the menu item and toolbar button names when set, then each
// alias. For example, "ActionSave" with menuItem "mnuSave" and toolButton "pbSave" gives three
// names.
QStringList namesOf(const MenuCommand &c)
{
    QStringList names { QString::fromLatin1(c.name) };
    for (const char *n : { c.menuItem, c.toolButton }) {
        if (*n)
            names << QString::fromLatin1(n);
    }
    names << QString::fromLatin1(c.aliases).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return names;
}

// A caption made of the user's own text shows its ampersands literally.
QString literal(QString text)
{
    // Qt reads a single '&' as an accelerator marker, so each one is doubled: "A&B" then shows as
    // written instead of underlining B.
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// These commands get their captions from setUserTexts, not from the table, so applyTexts skips
// them.
bool isUserTextCommand(const QAction *a)
{
    return a->objectName().startsWith(QLatin1String("ActionInsertUserText"));
}

bool isStyleCommand(const QAction *a)
{
    return a->objectName().startsWith(QLatin1String("mnuApplyStyle"));
}

// SkipEmptyParts drops the empty entries that repeated blanks in the table would give.
QStringList itemsOf(const MenuLayout &layout)
{
    return QString::fromLatin1(layout.items).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// If the icon theme has no icon of that name, the current style's standard pixmap is used instead.
QIcon toolIcon(const char *themeName, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QLatin1String(themeName), QApplication::style()->standardIcon(fallback));
}

} // namespace

MainMenus::MainMenus(QMainWindow *window, QWidget *toolbarDock)
    : QObject(window)
{
    setObjectName(QStringLiteral("MainMenus"));
    for (const MenuCommand &c : MainMenuCommands()) {
        // Each action is owned by this object. m_commands maps it back to its table entry so
        // applyTexts can rebuild its caption later.
        auto *a = new QAction(this);
        a->setObjectName(QLatin1String(c.name));
        m_commands.insert(a, &c);
        if (*c.menuItem)
            a->setProperty("menuItemName", QString::fromLatin1(c.menuItem));
        a->setCheckable(c.flags & MenuCommand::Checkable);
        if (*c.shortcut)
            a->setShortcut(QKeySequence::fromString(QLatin1String(c.shortcut), QKeySequence::PortableText));
        if (c.flags & MenuCommand::ShowsShortcut)
            a->setShortcutContext(Qt::WidgetShortcut);
        if (c.flags & MenuCommand::Hidden)
            a->setVisible(false);
        for (const QString &n : namesOf(c))
            m_byName.insert(n, a);
        m_actions << a;
        // No handler is wired yet, so this leaves every command disabled until markWired.
        updateEnabled(a);
    }

    m_menuBar = new QMenuBar(window);
    m_menuBar->setObjectName(QStringLiteral("MainMenu"));
    window->setMenuBar(m_menuBar);
    buildMenus(MenuLayout::Place::MenuBar, m_menuBar);
    buildMenus(MenuLayout::Place::Window, window);
    buildFileToolBar(window, toolbarDock);
    buildMenus(MenuLayout::Place::Tray, window);
    buildMenus(MenuLayout::Place::WindowKeys, window);

    // Items are enabled by the frame and by the modules (some directly):
    // every change of an item decides its submenu's state again.
    for (QMenu *m : std::as_const(m_menus)) {
        for (QAction *item : m->actions())
            connect(item, &QAction::changed, m, [this, m] { updateSubmenuEnabled(m); });
        updateSubmenuEnabled(m);
    }

    // Five empty user-text slots and nine empty style slots: the first applyTexts shows items "&1:
    // " to "&5: " and hides every style item.
    m_userTexts = QStringList(5, QString());
    m_styleNames = QStringList(9, QString());
    applyTexts();
    // The hook is created last, so all captions exist before it can call applyTexts.
    m_textsHook = std::make_unique<LanguageTextsHook>([this] { applyTexts(); });
}

MainMenus::~MainMenus() = default;

QAction *MainMenus::commandAction(const QString &name) const
{
    QAction *a = m_byName.value(name);
    // In debug builds this stops with the unknown name as the message; otherwise the caller gets
    // nullptr.
    Q_ASSERT_X(a, "MainMenus", qPrintable(name));
    return a;
}

QMenu *MainMenus::addMenu(QWidget *parent, const char *name)
{
    auto *m = new QMenu(parent);
    m->setObjectName(QLatin1String(name));
    // The menu and its menu action share the name, so either can be found by it. m_menus registers
    // the menu for menu() and for later submenu lookups.
    m->menuAction()->setObjectName(QLatin1String(name));
    m_menus.insert(QLatin1String(name), m);
    return m;
}

QMenu *MainMenus::buildMenu(const MenuLayout &layout, QWidget *parent)
{
    QMenu *menu = addMenu(parent, layout.name);
    m_layouts.insert(menu, &layout);
    const QStringList items = itemsOf(layout);
    // Submenus first, each a child of the menu that shows it.
    for (const QString &item : items) {
        if (!item.startsWith(QLatin1Char('>')))
            continue;
        const MenuLayout *sub = FindMenuLayout(QStringView(item).mid(1));
        Q_ASSERT_X(sub && sub->place == MenuLayout::Place::Submenu, "MainMenus", qPrintable(item));
        buildMenu(*sub, menu);
    }
    // A QActionGroup is exclusive by default. Only checkable items join it; the others stay
    // ordinary items.
    auto *group = (layout.flags & MenuLayout::OneChecked) ? new QActionGroup(this) : nullptr;
    for (const QString &item : items) {
        if (item.startsWith(QLatin1Char('-'))) {
            // "-" gives a separator with an empty objectName; "-name" names it "name".
            menu->addSeparator()->setObjectName(item.mid(1));
        } else if (item.startsWith(QLatin1Char('>'))) {
            menu->addMenu(m_menus.value(item.mid(1)));
        } else {
            QAction *a = commandAction(item);
            if (!a)
                continue;
            menu->addAction(a);
            if (group && a->isCheckable())
                group->addAction(a);
        }
    }
    // The flags are set on the menu action, so they affect the entry that shows the menu in its
    // parent or in the menu bar.
    if (layout.flags & MenuLayout::Hidden)
        menu->menuAction()->setVisible(false);
    if (layout.flags & MenuLayout::Disabled)
        menu->menuAction()->setEnabled(false);
    return menu;
}

void MainMenus::buildMenus(MenuLayout::Place place, QWidget *parent)
{
    for (const MenuLayout &layout : MainMenuLayout()) {
        if (layout.place != place)
            continue;
        // WindowKeys layouts build no menu. Their actions are added to the parent so their
        // shortcuts work anywhere in the window.
        if (place == MenuLayout::Place::WindowKeys) {
            for (const QString &name : itemsOf(layout))
                parent->addAction(commandAction(name));
            continue;
        }
        QMenu *menu = buildMenu(layout, parent);
        if (place == MenuLayout::Place::MenuBar)
            m_menuBar->addMenu(menu);
    }
}

void MainMenus::buildFileToolBar(QMainWindow *window, QWidget *toolbarDock)
{
    // The toolbar goes first in the dock's box layout when the dock has one; otherwise it goes in
    // the window's top toolbar area.
    auto *dockLayout = toolbarDock ? qobject_cast<QBoxLayout *>(toolbarDock->layout()) : nullptr;
    m_fileToolBar = new QToolBar(dockLayout ? toolbarDock : static_cast<QWidget *>(window));
    m_fileToolBar->setObjectName(QStringLiteral("TBFile"));
    if (dockLayout)
        dockLayout->insertWidget(0, m_fileToolBar);
    else
        window->addToolBar(Qt::TopToolBarArea, m_fileToolBar);

    buildMenus(MenuLayout::Place::FileToolBar, m_fileToolBar);
    // pbNoteLocationMenu is built by the line above, and attaching it here is what gives that
    // button its pop-up below.
    commandAction(QStringLiteral("pbNoteLocation"))->setMenu(menu(u"pbNoteLocationMenu"));

    struct Item
    {
        const char *command; // or a separator's name
        const char *button;
        const char *icon;
        QStyle::StandardPixmap fallback;
    };
    // Buttons appear in table order. An entry with no button is a separator, named by its command
    // field.
    const Item items[] = {
        { "pbNoteLocation", "pbNoteLocation", "folder", QStyle::SP_DirIcon },
        { "TBSeparatorItem14", nullptr, nullptr, {} },
        { "mnuFolderCreate", "pbNewFolder", "folder-new", QStyle::SP_FileDialogNewFolder },
        { "mnuNew", "pbNew", "document-new", QStyle::SP_FileIcon },
        { "mnuNewTable", "pbNewTable", "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView },
        { "mnuNewGraph", "pbNewDiagram", "x-office-drawing", QStyle::SP_FileDialogContentsView },
        { "mnuEditPasteIntoNewNote", "pbPasteAsNewNote", "edit-paste", QStyle::SP_FileLinkIcon },
        { "TBSeparatorItem9", nullptr, nullptr, {} },
        { "ActionSave", "pbSave", "document-save", QStyle::SP_DialogSaveButton },
        { "ActionSaveAll", "pbSaveAll", "document-save-all", QStyle::SP_DriveFDIcon },
        { "TBSeparatorItem2", nullptr, nullptr, {} },
        { "ActionPrint", "pbPrint", "document-print", QStyle::SP_ComputerIcon },
        { "ActionPrintPreview", "pbPrintPreview", "document-print-preview", QStyle::SP_FileDialogInfoView },
    };
    for (const Item &item : items) {
        if (!item.button) {
            m_fileToolBar->addSeparator()->setObjectName(QLatin1String(item.command));
            continue;
        }
        QAction *a = commandAction(QLatin1String(item.command));
        a->setIcon(toolIcon(item.icon, item.fallback));
        m_fileToolBar->addAction(a);
        // widgetForAction returns the QToolButton the toolbar made for this action. Naming it lets
        // toolButton() find it among the toolbar's direct children.
        auto *button = qobject_cast<QToolButton *>(m_fileToolBar->widgetForAction(a));
        Q_ASSERT(button);
        button->setObjectName(QLatin1String(item.button));
        if (a->menu())
            button->setPopupMode(QToolButton::InstantPopup);
    }
}

QAction *MainMenus::action(QStringView name) const
{
    return m_byName.value(name.toString());
}

QMenu *MainMenus::menu(QStringView name) const
{
    return m_menus.value(name.toString());
}

QMenu *MainMenus::trayMenu() const
{
    return menu(u"mnuTray");
}

QToolButton *MainMenus::toolButton(QStringView name) const
{
    return m_fileToolBar->findChild<QToolButton *>(name.toString(), Qt::FindDirectChildrenOnly);
}

QStringList MainMenus::commandNames() const
{
    QStringList names;
    for (const QAction *a : m_actions)
        names << a->objectName();
    return names;
}

bool MainMenus::isImplemented(QStringView name) const
{
    const QAction *a = action(name);
    // Any name is accepted, but the objectName is what is checked, so an alias of an implemented
    // command counts as implemented.
    return a && ImplementedCommands().contains(a->objectName());
}

void MainMenus::applyDpi(int dpi)
{
    const int size = IconSizeForDpi(16, dpi);
    m_fileToolBar->setIconSize(QSize(size, size));
}

// Lists the implemented names that either match no action or have no handler registered through
// markWired.
QStringList MainMenus::unwiredImplementedCommands() const
{
    QStringList names;
    for (const QString &name : ImplementedCommands()) {
        QAction *a = action(name);
        if (!a || !m_wired.contains(a))
            names << name;
    }
    return names;
}

void MainMenus::setCommandEnabled(QStringView name, bool enabled)
{
    QAction *a = action(name);
    // An unknown name is ignored. Enabling only removes the runtime block; the other two
    // conditions in updateEnabled still apply.
    if (!a)
        return;
    if (enabled)
        m_runtimeDisabled.remove(a);
    else
        m_runtimeDisabled.insert(a);
    updateEnabled(a);
}

void MainMenus::markWired(QAction *a)
{
    // Called once a handler is connected; this is the only place a command joins m_wired.
    m_wired.insert(a);
    updateEnabled(a);
}

void MainMenus::updateEnabled(QAction *a)
{
    a->setEnabled(ImplementedCommands().contains(a->objectName()) && m_wired.contains(a)
        && !m_runtimeDisabled.contains(a));
}

// A submenu whose items are all disabled is disabled itself, so it does not
// open onto nothing; a menu that its module fills keeps its own state.
void MainMenus::updateSubmenuEnabled(QMenu *menu)
{
    const MenuLayout *layout = m_layouts.value(menu);
    // Only table submenus with items are managed. A Disabled menu, or one with no listed items, is
    // left to the module that fills it.
    if (!layout || layout->place != MenuLayout::Place::Submenu || (layout->flags & MenuLayout::Disabled)
        || !*layout->items)
        return;
    bool anyEnabled = false;
    for (const QAction *item : menu->actions()) {
        if (!item->isSeparator() && item->isEnabled()) {
            anyEnabled = true;
            break;
        }
    }
    // A submenu inside it hears of the change through its menu action.
    menu->menuAction()->setEnabled(anyEnabled);
}

void MainMenus::applyTexts()
{
    // User-text and style items are skipped here; setUserTexts and setStyleNames below set their
    // captions from the stored lists.
    for (QAction *a : std::as_const(m_actions)) {
        if (isUserTextCommand(a) || isStyleCommand(a))
            continue;
        if (const MenuCommand *c = m_commands.value(a))
            a->setText(CommandCaption(*c));
    }
    // Layouts that never became a QMenu, such as WindowKeys entries, are not in m_menus and are
    // skipped.
    for (const MenuLayout &layout : MainMenuLayout()) {
        if (QMenu *m = m_menus.value(QLatin1String(layout.name)))
            m->setTitle(MenuCaption(layout));
    }
    m_fileToolBar->setWindowTitle(GetText(2000));
    // The stored lists are applied again so those items get their captions before accelerators are
    // assigned.
    setUserTexts(m_userTexts);
    setStyleNames(m_styleNames);
    // Accelerators are assigned last, once every caption in the menu bar is final.
    if (AutoAcceleratorsEnabled())
        AssignAccelerators(m_menuBar);
}

QString MainMenus::userTextCaption(int number, const QString &text)
{
    // A 40-character text shows its first 30 characters plus "...". Number 2 makes the caption
    // start "&2: ", so the digit is the accelerator.
    const QString shown = text.size() > 30 ? text.left(30) + QLatin1String("...") : text;
    return QLatin1Char('&') + QString::number(number) + QLatin1String(": ") + literal(shown);
}

void MainMenus::setUserTexts(const QStringList &texts)
{
    m_userTexts = texts;
    // Always five slots: a shorter list leaves the rest empty through value(i), and extra entries
    // are ignored.
    for (int i = 0; i < 5; ++i)
        action(QStringLiteral("ActionInsertUserText%1").arg(i + 1))
            ->setText(userTextCaption(i + 1, texts.value(i)));
}

void MainMenus::setStyleNames(const QStringList &names)
{
    m_styleNames = names;
    for (int i = 0; i < 9; ++i) {
        // The name is trimmed. A blank name or "(unused)" hides the item, so unused style slots
        // never appear.
        const QString name = names.value(i).trimmed();
        QAction *a = action(QStringLiteral("mnuApplyStyle%1").arg(i + 1));
        a->setText(literal(name));
        a->setVisible(!name.isEmpty() && name != QLatin1String("(unused)"));
    }
}

} // namespace ov
