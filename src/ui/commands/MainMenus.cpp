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
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

bool isUserTextCommand(const QAction *a)
{
    return a->objectName().startsWith(QLatin1String("ActionInsertUserText"));
}

bool isStyleCommand(const QAction *a)
{
    return a->objectName().startsWith(QLatin1String("mnuApplyStyle"));
}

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
        updateEnabled(a);
    }

    buildMenuBar(window);
    buildFileToolBar(window, toolbarDock);
    buildTrayMenu(window);

    // Commands without a menu item answer their keys anywhere in the window.
    for (const char *name : { "ActionSelectFavNote1", "ActionSelectFavNote2", "ActionSelectFavNote3",
             "ActionNextTab", "ActionPrevTab" })
        window->addAction(commandAction(name));

    m_userTexts = QStringList(5, QString());
    m_styleNames = QStringList(9, QString());
    applyTexts();
    m_textsHook = std::make_unique<LanguageTextsHook>([this] { applyTexts(); });
}

MainMenus::~MainMenus() = default;

QAction *MainMenus::commandAction(const char *name) const
{
    QAction *a = m_byName.value(QLatin1String(name));
    Q_ASSERT_X(a, "MainMenus", name);
    return a;
}

QMenu *MainMenus::addMenu(QWidget *parent, const char *name)
{
    auto *m = new QMenu(parent);
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    m_menus.insert(QLatin1String(name), m);
    return m;
}

// Items: a command name, "-" for a separator, ">name" for a submenu made
// before with addMenu.
void MainMenus::addItems(QMenu *menu, std::initializer_list<const char *> items)
{
    for (const char *item : items) {
        if (qstrcmp(item, "-") == 0) {
            menu->addSeparator();
        } else if (item[0] == '>') {
            QMenu *sub = m_menus.value(QLatin1String(item + 1));
            Q_ASSERT_X(sub, "MainMenus", item);
            menu->addMenu(sub);
        } else {
            menu->addAction(commandAction(item));
        }
    }
}

void MainMenus::buildMenuBar(QMainWindow *window)
{
    m_menuBar = new QMenuBar(window);
    m_menuBar->setObjectName(QStringLiteral("MainMenu"));
    window->setMenuBar(m_menuBar);

    QMenu *file = addMenu(m_menuBar, "mnuFile");
    QMenu *locations = addMenu(file, "mnuNotesLocations");
    addItems(locations, { "mnuDefaultNoteFolder", "-", "mnuSelectNotePath", "-" });
    addItems(file,
        { "mnuNew", "mnuNewTable", "mnuNewGraph", "mnuFolderCreate", "-", "ActionNewTab", "ActionCloseTab",
            "ActionCloseAllTabs", "mnuCloseWithoutSaving", "-", "ActionSave", "ActionSaveAll",
            "ActionRenameNote", "mnuDelete", "-", "mnuFileEncrypt", "mnuFileDecrypt", "-", "ActionNextFile",
            "ActionPrevFile", "ActionRefreshNotelist", "mnuNotesByDate", ">mnuNotesLocations", "-",
            "mnuExport", "mnuExportAllNotes", "mnuSendByMail", "-", "ActionPrint", "ActionPrintPreview",
            "mnuPrintSettings", "-", "ActionToTraybar", "mnuExit" });

    QMenu *edit = addMenu(m_menuBar, "mnuEdit");
    addItems(edit,
        { "ActionUndo", "ActionRedo", "-", "ActionCut", "ActionCopy", "ActionPaste", "mnuEditPasteSpecial",
            "mnuEditPasteIntoNewNote", "mnuEditDelete", "ActionSelectAll", "-", "ActionFind",
            "ActionFindNext", "ActionReplace", "ActionGlobalSearch", "-", "ActionReorganize",
            "mnuEditSortAsc", "mnuEditSortDesc", "-", "ActionSpellCheck", "ActionLiveSpelling",
            "mnuWordCount" });

    QMenu *view = addMenu(m_menuBar, "mnuView");
    QMenu *lineBreak = addMenu(view, "mnuLineBreak");
    addItems(lineBreak, { "mnuLineBreakOnWindow", "mnuLineBreakOnPrinterMargin" });
    auto *lineBreakGroup = new QActionGroup(this);
    lineBreakGroup->addAction(commandAction("mnuLineBreakOnWindow"));
    lineBreakGroup->addAction(commandAction("mnuLineBreakOnPrinterMargin"));
    QMenu *todoColumns = addMenu(view, "mnuTodoColumns");
    addItems(todoColumns,
        { "mnuTodoShowColumnPriority", "mnuTodoShowColumnGroup", "mnuTodoShowColumnDueDate",
            "mnuTodoShowColumnCompletion", "mnuTodoShowColumnFinished", "mnuTodoShowColumnMemo" });
    // The contact module puts one entry per column in here.
    QMenu *adrColumns = addMenu(view, "mnuAdrColumns");
    adrColumns->menuAction()->setEnabled(false);
    addItems(view,
        { "mnuModuleNotes", "mnuModuleTodo", "mnuModuleCalendar", "mnuModuleContacts", "-",
            "mnuShowNavigationBar", "ActionSelectFolderPanel", "mnuClips", "-", "mnuViewRuler",
            "mnuViewSpecialCharacters", "mnuWordWrap", ">mnuLineBreak", "-", "mnuTodoShowInputLine",
            "mnuTodoShowNoteField", ">mnuTodoColumns", ">mnuAdrColumns", "-", "ActionMaximize",
            "mnuAlwaysOnTop" });

    QMenu *insert = addMenu(m_menuBar, "mnuInsert");
    QMenu *userTexts = addMenu(insert, "mnuUserTexts");
    addItems(userTexts,
        { "ActionInsertUserText1", "ActionInsertUserText2", "ActionInsertUserText3", "ActionInsertUserText4",
            "ActionInsertUserText5" });
    QMenu *bookmarks = addMenu(insert, "mnuBookmarks");
    addItems(bookmarks,
        { "ActionBookmarkSet", "ActionBookmarkGoto", "mnuBookmarkDeleteAll", "-", "mnuSetBookmark0",
            "mnuSetBookmark8", "mnuSetBookmark9", "-", "mnuGotoBookmark0", "mnuGotoBookmark8",
            "mnuGotoBookmark9" });
    addItems(insert,
        { "ActionInsertDate", "ActionInsertTime", "mnuInsertSpecifiedDate", ">mnuUserTexts", "-",
            "ActionInsertHyperlink", "mnuEditLink", "ActionAddReferenceToNote", "mnuHighlightAllUrls",
            ">mnuBookmarks", "-", "mnuInsertImage", "mnuInsertFile", "mnuInsertSymbol",
            "mnuInsertHorizontalLine", "mnuInsertPageBreak" });

    QMenu *style = addMenu(m_menuBar, "mnuStyle");
    QMenu *colors = addMenu(style, "mnuColors");
    addItems(colors,
        { "ActionBlack", "ActionRed", "ActionGreen", "ActionBlue", "-", "mnuTextColor",
            "mnuTextBackground" });
    QMenu *styles = addMenu(style, "mnuApplyStyle");
    addItems(styles,
        { "mnuApplyStyle1", "mnuApplyStyle2", "mnuApplyStyle3", "mnuApplyStyle4", "mnuApplyStyle5",
            "mnuApplyStyle6", "mnuApplyStyle7", "mnuApplyStyle8", "mnuApplyStyle9", "-", "mnuEditStyles" });
    addItems(style,
        { "ActionFont", "ActionBold", "ActionItalic", "ActionUnderline", "ActionStrikeout", ">mnuColors", "-",
            "ActionJustifyLeft", "ActionJustifyCenter", "ActionJustifyRight", "ActionJustifyBlock", "-",
            "ActionList", "mnuNumberedList", "ActionBulletsAndNumbering", "ActionIncLeftIndent",
            "ActionDecLeftIndent", "-", "mnuParagraphDlg", "mnuParagraphBorderAndBackground", "-",
            ">mnuApplyStyle", "mnuEditItemProperties" });

    QMenu *table = addMenu(m_menuBar, "mnuTable");
    QMenu *borders = addMenu(table, "mnuTableBorders");
    addItems(borders,
        { "mnuTableBorderLeft", "mnuTableBorderRight", "mnuTableBorderTop", "mnuTableBorderBottom", "-",
            "mnuTableBorderAll", "mnuTableBorderBorder", "mnuTableBorderNone" });
    QMenu *formulas = addMenu(table, "mnuTableFormulas");
    addItems(formulas,
        { "mnuTableInsertSum", "mnuTableInsertAvg", "mnuTableInsertCount", "mnuTableInsertMax",
            "mnuTableInsertMin" });
    addItems(table,
        { "mnuTableInsert", "mnuTableProperties", "mnuTableDeleteTable", "mnuTableSelectTable", "-",
            "ActionTableInsertRow", "mnuTableInsertRowBelow", "mnuTableInsertCol", "mnuTableInsertColRight",
            "ActionTableDelRow", "mnuTableDeleteCol", "-", "mnuTableMergeCells", "mnuTableSplitCells",
            ">mnuTableBorders", "-", "mnuTableAutoSizeAll", "mnuTableDefaultSizeAll", ">mnuTableFormulas",
            "actSpreadSheetFormat", "-", "mnuCopyWholeTableToClipboard", "mnuPasteWholeTableFromClipboard" });

    QMenu *options = addMenu(m_menuBar, "mnuOptions");
    QMenu *toolbars = addMenu(options, "mnuOptionToolbar");
    addItems(toolbars, { "mnuOptionToolbarLock", "mnuOptionToolbarCustomize" });
    QMenu *icons = addMenu(options, "mnuIcons");
    addItems(icons, { "mnuIconAutostart", "mnuIconDesktop", "mnuIconStartMenu" });
    addItems(options,
        { "mnuOptionGeneral", "mnuLanguage", "mnuOptionSpellingCheck", "-", "mnuOptionsEnableDragDrop",
            ">mnuOptionToolbar", ">mnuIcons" });

    // The external tools follow the last separator.
    QMenu *tools = addMenu(m_menuBar, "mnuTools");
    addItems(tools,
        { "ActionAlarmNew", "ActionAlarmOpenList", "mnuShowToday", "mnuShowReminder", "-", "ActionBackup",
            "-", "mnuToolsEdit", "-" });

    QMenu *help = addMenu(m_menuBar, "mnuHelp");
    QMenu *errorLog = addMenu(help, "mnuErrorLog");
    addItems(errorLog, { "mnuBugReport" });
    // Shown only while the error log exists.
    errorLog->menuAction()->setVisible(false);
    addItems(help, { "mnuHelpContents", ">mnuErrorLog" });

    // Keyboard commands for blind users: new, edit and delete of the active
    // module's list. Shown only when the tweak file asks for it.
    QMenu *blind = addMenu(m_menuBar, "mnuBlindUser");
    addItems(blind, { "mnuBlindUserNew", "mnuBlindUserEdit", "mnuBlindUserDelete" });
    blind->menuAction()->setVisible(false);

    for (QMenu *m : { file, edit, view, insert, style, table, options, tools, blind, help })
        m_menuBar->addMenu(m);

    // The toolbar dock's right-click menu shares the toolbar commands.
    QMenu *dockMenu = addMenu(window, "mnuRightToolbar");
    addItems(dockMenu, { "mnuOptionToolbarLock", "mnuOptionToolbarCustomize" });
}

void MainMenus::buildFileToolBar(QMainWindow *window, QWidget *toolbarDock)
{
    auto *dockLayout = toolbarDock ? qobject_cast<QBoxLayout *>(toolbarDock->layout()) : nullptr;
    m_fileToolBar = new QToolBar(dockLayout ? toolbarDock : static_cast<QWidget *>(window));
    m_fileToolBar->setObjectName(QStringLiteral("TBFile"));
    if (dockLayout)
        dockLayout->insertWidget(0, m_fileToolBar);
    else
        window->addToolBar(Qt::TopToolBarArea, m_fileToolBar);

    QMenu *locations = addMenu(m_fileToolBar, "pbNoteLocationMenu");
    addItems(locations, { "mnuDefaultNoteFolder" });
    locations->addSeparator()->setObjectName(QStringLiteral("TBSeparatorItem15"));
    addItems(locations, { "mnuSelectNotePath", "-" });
    QAction *noteLocation = commandAction("pbNoteLocation");
    noteLocation->setMenu(locations);

    struct Item
    {
        const char *command; // or a separator's name
        const char *button;
        const char *icon;
        QStyle::StandardPixmap fallback;
    };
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
        QAction *a = commandAction(item.command);
        a->setIcon(toolIcon(item.icon, item.fallback));
        m_fileToolBar->addAction(a);
        auto *button = qobject_cast<QToolButton *>(m_fileToolBar->widgetForAction(a));
        Q_ASSERT(button);
        button->setObjectName(QLatin1String(item.button));
        if (a->menu())
            button->setPopupMode(QToolButton::InstantPopup);
    }
}

void MainMenus::buildTrayMenu(QMainWindow *window)
{
    QMenu *tray = addMenu(window, "mnuTray");
    // The external tools module fills this.
    QMenu *trayTools = addMenu(tray, "mnuTrayTools");
    trayTools->menuAction()->setEnabled(false);
    addItems(tray,
        { "mnuTrayRestore", "-", "ActionAlarmNew", "ActionAlarmOpenList", "mnuShowToday", "-",
            ">mnuTrayTools", "mnuTrayPasteIntoNewNote", "-", "mnuTrayExit" });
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
    return a && ImplementedCommands().contains(a->objectName());
}

void MainMenus::applyDpi(int dpi)
{
    const int size = IconSizeForDpi(16, dpi);
    m_fileToolBar->setIconSize(QSize(size, size));
}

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
    m_wired.insert(a);
    updateEnabled(a);
}

void MainMenus::updateEnabled(QAction *a)
{
    a->setEnabled(ImplementedCommands().contains(a->objectName()) && m_wired.contains(a)
        && !m_runtimeDisabled.contains(a));
}

void MainMenus::applyTexts()
{
    for (QAction *a : std::as_const(m_actions)) {
        if (isUserTextCommand(a) || isStyleCommand(a))
            continue;
        if (const MenuCommand *c = m_commands.value(a))
            a->setText(CommandCaption(*c));
    }
    for (const MenuTitle &t : MainMenuTitles()) {
        if (QMenu *m = m_menus.value(QLatin1String(t.name)))
            m->setTitle(MenuCaption(t));
    }
    m_fileToolBar->setWindowTitle(GetText(2000));
    setUserTexts(m_userTexts);
    setStyleNames(m_styleNames);
    if (AutoAcceleratorsEnabled())
        AssignAccelerators(m_menuBar);
}

QString MainMenus::userTextCaption(int number, const QString &text)
{
    const QString shown = text.size() > 30 ? text.left(30) + QLatin1String("...") : text;
    return QLatin1Char('&') + QString::number(number) + QLatin1String(": ") + literal(shown);
}

void MainMenus::setUserTexts(const QStringList &texts)
{
    m_userTexts = texts;
    for (int i = 0; i < 5; ++i)
        action(QStringLiteral("ActionInsertUserText%1").arg(i + 1))
            ->setText(userTextCaption(i + 1, texts.value(i)));
}

void MainMenus::setStyleNames(const QStringList &names)
{
    m_styleNames = names;
    for (int i = 0; i < 9; ++i) {
        const QString name = names.value(i).trimmed();
        QAction *a = action(QStringLiteral("mnuApplyStyle%1").arg(i + 1));
        a->setText(literal(name));
        a->setVisible(!name.isEmpty() && name != QLatin1String("(unused)"));
    }
}

} // namespace ov
