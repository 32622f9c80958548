/*
 * Tests for MainMenus: the command table, shortcuts, menu and toolbar layout, the tray menu,
 * enabling, captions and language switching. Each MainMenusTest case loads the English language
 * file before building MainMenus on a fresh QMainWindow, so every caption starts from the same
 * texts. Commands are looked up by name through MainMenus::action, which these tests expect to
 * accept objectNames, menu item names and aliases. Language files hold global state, so tests that
 * switch language call ApplyMainWindowTexts afterwards to push the new texts into the existing
 * menus, and TearDown loads English again.
 */
#include "ui/commands/MainMenus.h"

#include "support/ActionHandlers.h"
#include "utilities/translation/Translation.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// OV_SOURCE_DIR is a compile-time macro, so the language folder is an absolute path into the
// source tree and does not depend on the working directory of the test run.
const QString kLanguageFolder = QStringLiteral(OV_SOURCE_DIR "/resources/lang");

QString withoutAccelerator(QString caption)
{
    // Strips accelerator marks but keeps escaped ampersands. "&&" is parked as \x01 first so the
    // removal of single '&' cannot touch it, then restored as one '&'. For example, "&Save &&
    // Close" becomes "Save \x01 Close", then "Save \x01 Close" with the mark gone, and finally
    // "Save & Close".
    return caption.replace(QLatin1String("&&"), QLatin1String("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// The names of a menu's or toolbar's items: "-" for a separator, the
// objectName otherwise.
QStringList itemNames(const QList<QAction *> &actions)
{
    // Tests compare these lists against a literal QStringList, so the order of the actions
    // matters.
    QStringList names;
    for (const QAction *a : actions)
        names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return names;
}

// Shared fixture for the menu tests that need a window and a MainMenus built with English texts.
class MainMenusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The language must be loaded before MainMenus is constructed, because the constructor
        // takes its captions from the loaded texts.
        ASSERT_TRUE(LoadLanguage(QStringLiteral("english.lng"), kLanguageFolder));
        m_menus = new MainMenus(&m_window);
    }
    // Tests that switch to German or to a temporary language file would otherwise leave that
    // language loaded for the next test.
    void TearDown() override { LoadLanguage(QStringLiteral("english.lng"), kLanguageFolder); }

    // Takes Latin-1 literals so the tests can pass plain C strings. Whether an objectName, menu
    // item name or alias resolves is up to MainMenus::action.
    QAction *action(const char *name) const { return m_menus->action(QString::fromLatin1(name)); }

    // Declared before m_menus, and m_menus is created with this window as its parent in SetUp.
    QMainWindow m_window;
    MainMenus *m_menus = nullptr;
};

// Every command with a key: the menu items of the shortcut table and the
// module, window and favourite commands.
struct ShortcutCase
{
    // A name the command must answer to, in the sense of answersTo: an objectName, a menu item
    // name or an alias.
    const char *name;
    // The key in QKeySequence portable text, with English modifier names such as "Ctrl+Shift+W".
    const char *keys;
};
// Some keys appear more than once, for example F4 (mnuSelectFilePanel, mnuModuleNotes,
// ActionSelectFolderPanel), F8, F11 and Ctrl+R. noTwoCommandsAnswerTheSameKeyInTheWindow only
// rejects duplicates among WindowShortcut commands, and sharedKeyGoesToTheCommandThatOwnsIt checks
// which F4 command fires.
const ShortcutCase kShortcuts[] = {
    { "mnuNewTab", "Ctrl+N" },
    { "mnuCloseTab", "Ctrl+W" },
    { "mnuCloseAllTabs", "Ctrl+Shift+W" },
    { "mnuSave", "Ctrl+S" },
    { "mnuSaveAll", "Ctrl+Shift+S" },
    { "mnuRename", "Alt+F2" },
    { "mnuReloadNoteList", "F5" },
    { "mnuPrint", "Ctrl+P" },
    { "mnuPrintPreview", "Ctrl+Shift+P" },
    { "mnuNextFile", "Ctrl+Shift+N" },
    { "mnuPrevFile", "Ctrl+Shift+J" },
    { "mnuMoveToTray", "F8" },
    { "mnuNotesByDate", "Ctrl+F5" },
    { "mnuEditUndo", "Ctrl+Z" },
    { "mnuEditRedo", "Ctrl+Shift+Z" },
    { "mnuEditCopy", "Ctrl+C" },
    { "mnuEditPaste", "Ctrl+V" },
    { "mnuEditPasteSpecial", "Ctrl+Shift+V" },
    { "mnuEditCut", "Ctrl+X" },
    { "mnuEditSelectAll", "Ctrl+A" },
    { "mnuReorganize", "Ctrl+R" },
    { "mnuTableAutoSizeAll", "Ctrl+R" },
    { "mnuFind1", "Ctrl+F" },
    { "mnuFindNext", "F3" },
    { "mnuReplace", "Ctrl+H" },
    { "mnuGlobalSearchPanel", "Shift+F3" },
    { "mnuSelectFilePanel", "F4" },
    { "mnuBold", "Ctrl+B" },
    { "mnuItalic", "Ctrl+I" },
    { "mnuUnderlined", "Ctrl+U" },
    { "mnuStrikeout", "Ctrl+Shift+O" },
    { "mnuBlack", "Ctrl+Shift+K" },
    { "mnuRed", "Ctrl+Shift+R" },
    { "mnuGreen", "Ctrl+Shift+G" },
    { "mnuBlue", "Ctrl+Shift+B" },
    { "mnuList", "Ctrl+L" },
    { "mnuNumberedList", "Ctrl+Shift+L" },
    { "mnuHighlightAllUrls", "Ctrl+Shift+H" },
    { "mnuInsertDate", "Ctrl+D" },
    { "mnuInsertTime", "Ctrl+T" },
    { "mnuInsertHyperlink", "Ctrl+Shift+F7" },
    { "mnuAddReferenceToNote", "Ctrl+F7" },
    { "mnuSpellCheck", "F7" },
    { "mnuLiveSpelling", "Alt+F7" },
    { "mnuBookmarkAdd", "Ctrl+Shift+M" },
    { "mnuBookmarkGoto", "Ctrl+M" },
    { "mnuSetBookmark0", "Ctrl+Shift+0" },
    { "mnuSetBookmark8", "Ctrl+Shift+8" },
    { "mnuSetBookmark9", "Ctrl+Shift+9" },
    { "mnuGotoBookmark0", "Ctrl+0" },
    { "mnuGotoBookmark8", "Ctrl+8" },
    { "mnuGotoBookmark9", "Ctrl+9" },
    { "mnuWeckerNeu", "Ctrl+Shift+A" },
    { "mnuTableInsertRow", "Ctrl+Shift+Ins" },
    { "mnuTableDeleteRow", "Ctrl+Shift+Del" },
    { "mnuHelpContents", "F1" },
    { "mnuMaximize", "F11" },
    { "mnuModuleNotes", "F4" },
    { "mnuModuleTodo", "Shift+F4" },
    { "mnuModuleCalendar", "Ctrl+F4" },
    { "mnuModuleContacts", "Ctrl+Shift+F4" },
    { "ActionToTraybar", "F8" },
    { "ActionMaximize", "F11" },
    { "ActionSelectFolderPanel", "F4" },
    { "ActionSelectFavNote1", "F12" },
    { "ActionSelectFavNote2", "Ctrl+F12" },
    { "ActionSelectFavNote3", "Ctrl+Shift+F12" },
    { "ActionIncLeftIndent", "Ctrl+Alt+." },
    { "ActionDecLeftIndent", "Ctrl+Alt+," },
    { "ActionInsertUserText1", "Ctrl+1" },
    { "ActionInsertUserText5", "Ctrl+5" },
};

// Names of a command that tests and tools may use: its objectName, its
// menu item name or one of its aliases.
bool answersTo(const QAction *a, const QString &name)
{
    // Matches, in order: the objectName, then the "menuItemName" dynamic property, and only then
    // the space-separated alias list of the command table entry. An objectName without a table
    // entry can therefore match only through the first two checks.
    if (a->objectName() == name || a->property("menuItemName").toString() == name)
        return true;
    const MenuCommand *c = FindMenuCommand(a->objectName());
    return c && QString::fromLatin1(c->aliases).split(QLatin1Char(' ')).contains(name);
}

// Walks the whole shortcut table. SCOPED_TRACE puts the command name into any failure inside the
// loop.
TEST_F(MainMenusTest, everyCommandOfTheShortcutTableHasItsNameAndKey)
{
    for (const ShortcutCase &c : kShortcuts) {
        SCOPED_TRACE(c.name);
        QAction *a = action(c.name);
        // ASSERT stops this test at the first missing command, since every later check would
        // dereference a null action.
        ASSERT_TRUE(a);
        EXPECT_TRUE(answersTo(a, QLatin1String(c.name)));
        // PortableText parses the table's English modifier names regardless of the system locale.
        EXPECT_EQ(a->shortcut(), QKeySequence::fromString(QLatin1String(c.keys), QKeySequence::PortableText));
        // The window finds the command by its own name, too.
        EXPECT_EQ(m_window.findChild<QAction *>(a->objectName()), a);
        // Menus show the key themselves; the caption does not repeat it.
        EXPECT_FALSE(a->text().contains(QLatin1Char('\t')));
        // A menu item sits in a menu; the window commands answer anywhere.
        const bool inMenu = std::any_of(a->associatedObjects().cbegin(), a->associatedObjects().cend(),
            [](QObject *o) { return qobject_cast<QMenu *>(o); });
        // Commands outside any menu must have been added to the window itself, or their shortcut
        // would have no widget to fire from.
        EXPECT_TRUE(inMenu || m_window.actions().contains(a));
    }
}

// Only WindowShortcut commands compete with each other. Commands with another shortcut context, or
// with no key, are skipped, which is why the shortcut table may reuse keys.
TEST_F(MainMenusTest, noTwoCommandsAnswerTheSameKeyInTheWindow)
{
    // Two window-wide commands with one key would both stay silent.
    QHash<QKeySequence, QString> seen;
    // The hash maps each key to the first command that claimed it, so a failure can name both
    // commands.
    for (const QString &name : m_menus->commandNames()) {
        const QAction *a = m_menus->action(name);
        if (a->shortcut().isEmpty() || a->shortcutContext() != Qt::WindowShortcut)
            continue;
        EXPECT_FALSE(seen.contains(a->shortcut()))
            << name.toStdString() << " and " << seen.value(a->shortcut()).toStdString() << " share "
            << a->shortcut().toString().toStdString();
        seen.insert(a->shortcut(), name);
    }
}

TEST_F(MainMenusTest, sharedKeyGoesToTheCommandThatOwnsIt)
{
    int notes = 0;
    int folderPanel = 0;
    int todo = 0;
    // The handlers only count calls. This shows which command a key press actually triggers.
    m_menus->wire(u"mnuModuleNotes", &m_window, [&] { ++notes; });
    m_menus->wire(u"mnuSelectFilePanel", &m_window, [&] { ++folderPanel; });
    m_menus->wire(u"mnuModuleTodo", &m_window, [&] { ++todo; });
    m_window.show();
    // Window shortcuts fire only in the active window, so the test waits for activation before
    // sending keys.
    QApplication::setActiveWindow(&m_window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));

    // If F4 reached the file panel command, or several F4 commands, the counts below would show
    // it.
    QTest::keyClick(&m_window, Qt::Key_F4);
    QTest::keyClick(&m_window, Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(folderPanel, 0);
    EXPECT_EQ(todo, 1);
}

// Checks that commands used by the frame and the tray exist, that the two toggles are checkable,
// and that the tray menu has its exact item order.
TEST_F(MainMenusTest, frameAndTrayCommandsExist)
{
    for (const char *name : { "mnuShowNavigationBar", "mnuSelectFilePanel", "mnuAlwaysOnTop", "mnuExit",
             "mnuTrayRestore", "mnuTrayPasteIntoNewNote", "mnuTrayExit", "mnuLanguage", "ActionSaveAll" }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(action(name));
    }
    // Checkable commands hand their new state to the bool handler given to wire, as
    // onlyImplementedAndWiredCommandsAreEnabled shows.
    EXPECT_TRUE(action("mnuShowNavigationBar")->isCheckable());
    EXPECT_TRUE(action("mnuAlwaysOnTop")->isCheckable());
    QMenu *tray = m_menus->trayMenu();
    ASSERT_TRUE(tray);
    EXPECT_EQ(tray->objectName(), QStringLiteral("mnuTray"));
    // The tray menu holds separators ("-") and commands in a fixed order. Any reordering fails
    // this comparison.
    EXPECT_EQ(itemNames(tray->actions()),
        QStringList({ "mnuTrayRestore", "-", "ActionAlarmNew", "ActionAlarmOpenList", "mnuShowToday", "-",
            "mnuTrayTools", "mnuTrayPasteIntoNewNote", "-", "mnuTrayExit" }));
}

// Checks the File toolbar: its name and title, the order of its items, and that its buttons share
// actions with the menu items.
TEST_F(MainMenusTest, fileToolBarHoldsItsItemsInOrder)
{
    // fileToolBar returns the toolbar that MainMenus builds itself.
    QToolBar *bar = m_menus->fileToolBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->objectName(), QStringLiteral("TBFile"));
    EXPECT_EQ(bar->windowTitle(), GetText(2000));
    QStringList names;
    for (QAction *a : bar->actions())
        names << (a->isSeparator() ? a->objectName() : bar->widgetForAction(a)->objectName());
    EXPECT_EQ(names,
        QStringList({ "pbNoteLocation", "TBSeparatorItem14", "pbNewFolder", "pbNew", "pbNewTable",
            "pbNewDiagram", "pbPasteAsNewNote", "TBSeparatorItem9", "pbSave", "pbSaveAll", "TBSeparatorItem2",
            "pbPrint", "pbPrintPreview" }));

    // A button runs the same command as its menu item.
    EXPECT_EQ(m_menus->toolButton(u"pbSave")->defaultAction(), action("mnuSave"));
    // The button's default action is the menu item's action, so a click and a menu choice run the
    // same handler.
    EXPECT_EQ(m_menus->toolButton(u"pbNew")->defaultAction(), action("mnuNew"));
    EXPECT_EQ(m_menus->toolButton(u"pbPasteAsNewNote")->defaultAction(), action("mnuEditPasteIntoNewNote"));
    // "pbSave" and "ActionSave" resolve to one action, so a button name and a command name can be
    // used for the same command.
    EXPECT_EQ(action("pbSave"), action("ActionSave"));
    // Buttons show no dialog dots.
    EXPECT_EQ(m_menus->toolButton(u"pbNew")->toolTip(), GetText(2068));

    QToolButton *noteLocation = m_menus->toolButton(u"pbNoteLocation");
    // With InstantPopup, a click opens the location menu instead of running the default action.
    EXPECT_EQ(noteLocation->popupMode(), QToolButton::InstantPopup);
    QMenu *locations = noteLocation->defaultAction()->menu();
    ASSERT_TRUE(locations);
    const QList<QAction *> items = locations->actions();
    // Guards the index reads below.
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[0], action("pbDefaultNoteFolder"));
    EXPECT_EQ(items[1]->objectName(), QStringLiteral("TBSeparatorItem15"));
    EXPECT_EQ(items[2], action("pbSelectNotePath"));
}

// Checks MainMenuLayout. Each layout's items string is split on spaces: a leading '>' names a
// submenu layout, a leading '-' marks a separator, and anything else must be a known command.
// Every Submenu-placed layout must be referenced exactly once, and every command must end up
// attached to something.
TEST_F(MainMenusTest, layoutNamesKnownCommandsAndMenusAndPlacesEveryCommand)
{
    QHash<QString, int> timesShown;
    for (const MenuLayout &layout : MainMenuLayout()) {
        for (const QString &item :
            QString::fromLatin1(layout.items).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            SCOPED_TRACE(item.toStdString());
            // For a submenu entry, the first object associated with the submenu's menuAction must
            // be the menu whose layout lists it. This proves the submenu was inserted where the
            // layout says.
            if (item.startsWith(QLatin1Char('>'))) {
                const MenuLayout *sub = FindMenuLayout(QStringView(item).mid(1));
                ASSERT_TRUE(sub);
                EXPECT_EQ(sub->place, MenuLayout::Place::Submenu);
                EXPECT_EQ(m_menus->menu(item.mid(1))->menuAction()->associatedObjects().first(),
                    m_menus->menu(QString::fromLatin1(layout.name)));
                // Counted per submenu name, so a submenu listed in two layouts reaches 2 and fails
                // the check below.
                ++timesShown[item.mid(1)];
            } else if (!item.startsWith(QLatin1Char('-'))) {
                EXPECT_TRUE(FindMenuCommand(item));
            }
        }
    }
    // A Submenu-placed layout that no '>' entry names has a count of 0 and fails too.
    for (const MenuLayout &layout : MainMenuLayout()) {
        if (layout.place == MenuLayout::Place::Submenu) {
            EXPECT_EQ(timesShown.value(QLatin1String(layout.name)), 1) << layout.name;
        }
    }
    // Each command sits in a menu, on the toolbar or answers in the window.
    for (const QString &name : m_menus->commandNames())
        EXPECT_FALSE(m_menus->action(name)->associatedObjects().isEmpty()) << name.toStdString();
}

// Uses no fixture, so it loads English itself. The dock's layout starts with a stretch, and
// MainMenus must insert the toolbar at index 0, before that stretch, instead of adding it to the
// window as a QToolBar area.
TEST(MainMenus, fileToolBarGoesFirstIntoTheFramesDock)
{
    ASSERT_TRUE(LoadLanguage(QStringLiteral("english.lng"), kLanguageFolder));
    QMainWindow window;
    auto *dock = new QWidget(&window);
    auto *layout = new QHBoxLayout(dock);
    layout->addStretch(1);
    MainMenus menus(&window, dock);
    EXPECT_EQ(menus.fileToolBar()->parentWidget(), dock);
    EXPECT_EQ(layout->indexOf(menus.fileToolBar()), 0);
    // Exactly one toolbar exists among the window's descendants, so no second File toolbar is
    // created elsewhere.
    EXPECT_EQ(window.findChildren<QToolBar *>().size(), 1);
}

// Enabling rule checked here: a command is enabled only if it is implemented and wired.
// setCommandEnabled(true) cannot turn on an unimplemented one, and it can turn a wired one off and
// on again.
TEST_F(MainMenusTest, onlyImplementedAndWiredCommandsAreEnabled)
{
    for (const QString &name : m_menus->commandNames())
        EXPECT_FALSE(m_menus->action(name)->isEnabled()) << name.toStdString();
    // Before any wire call, the set of implemented commands still lacking a handler equals the
    // whole implemented set.
    EXPECT_EQ(m_menus->unwiredImplementedCommands(), ImplementedCommands());
    for (const QString &name : ImplementedCommands())
        EXPECT_TRUE(m_menus->action(name)) << name.toStdString();

    // A command of a feature that does not exist yet stays off, whatever
    // the frame asks.
    int saved = 0;
    // mnuExport gets a handler and an explicit enable. The next lines check that it still stays
    // disabled and that triggering it does not run the handler.
    m_menus->wire(u"mnuExport", &m_window, [&] { ++saved; });
    m_menus->setCommandEnabled(u"mnuExport", true);
    EXPECT_FALSE(m_menus->isImplemented(u"mnuExport"));
    EXPECT_FALSE(action("mnuExport")->isEnabled());
    action("mnuExport")->trigger();
    EXPECT_EQ(saved, 0);

    // An implemented command works once it is wired.
    bool checked = false;
    // The handler takes a bool, so it receives the checked state. mnuAlwaysOnTop is checkable, so
    // trigger flips it from false to true.
    m_menus->wire(u"mnuAlwaysOnTop", &m_window, [&](bool on) { checked = on; });
    EXPECT_TRUE(action("mnuAlwaysOnTop")->isEnabled());
    action("mnuAlwaysOnTop")->trigger();
    EXPECT_TRUE(checked);
    // Once wired, a command leaves the unwired list.
    EXPECT_FALSE(m_menus->unwiredImplementedCommands().contains(QStringLiteral("mnuAlwaysOnTop")));
    m_menus->setCommandEnabled(u"mnuAlwaysOnTop", false);
    EXPECT_FALSE(action("mnuAlwaysOnTop")->isEnabled());
    m_menus->setCommandEnabled(u"mnuAlwaysOnTop", true);
    EXPECT_TRUE(action("mnuAlwaysOnTop")->isEnabled());
}

// Checks test::TriggeredHandlerCount: the connections that menus, toolbars and the line-break
// group make to actions must not count, so every command starts at zero.
TEST_F(MainMenusTest, handlerCountSeesHandlersOnly)
{
    using test::TriggeredHandlerCount;
    // The menus, the toolbar and the line-break group connect to their
    // commands themselves; that makes no command work.
    for (const QString &name : m_menus->commandNames())
        EXPECT_EQ(TriggeredHandlerCount(m_menus->action(name)), 0) << name.toStdString();

    // One handler added through wire counts as one.
    m_menus->wire(u"mnuLineBreakOnWindow", &m_window, [] {});
    EXPECT_EQ(TriggeredHandlerCount(action("mnuLineBreakOnWindow")), 1);
    {
        // Connected past wire(), on the toolbar and in the File menu.
        QObject context;
        // Connecting to "pbSave" counts on "ActionSave" because both names give the same action.
        // Qt removes the connection when the context object is destroyed at the end of this block.
        QObject::connect(action("pbSave"), &QAction::triggered, &context, [] {});
        EXPECT_EQ(TriggeredHandlerCount(action("ActionSave")), 1);
    }
    // A handler whose object is gone does nothing any more.
    EXPECT_EQ(TriggeredHandlerCount(action("ActionSave")), 0);
}

// Caption rules checked here: dialog commands end in "...", bookmark slots append " #n", and some
// captions are fixed English strings not taken from the language file. Accelerators are stripped
// before comparing, so only the wording is checked.
TEST_F(MainMenusTest, captionsFollowTheCompositionRules)
{
    struct CaptionCase
    {
        const char *name;
        QString caption;
    };
    const CaptionCase cases[] = {
        { "mnuSave", GetText(2002) },
        { "mnuNotesByDate", GetText(2359) + QLatin1String("...") },
        { "mnuLanguage", GetText(2025) + QLatin1String("...") },
        { "mnuRename", GetText(2076) + QLatin1String("...") },
        { "mnuSetBookmark0", GetText(2329) + QLatin1String(" #0") },
        { "mnuGotoBookmark9", GetText(2152) + QLatin1String(" #9") },
        { "mnuBugReport", QStringLiteral("Show/Report error log...") },
        { "mnuTrayExit", GetText(2125) },
    };
    // Each case names the command in the failure message, since the loop has no SCOPED_TRACE.
    for (const CaptionCase &c : cases)
        EXPECT_EQ(withoutAccelerator(action(c.name)->text()), c.caption) << c.name;
    EXPECT_EQ(withoutAccelerator(m_menus->menu(u"mnuFile")->title()), GetText(2000));
    // The error log menu has a fixed title, and its menuAction is hidden.
    EXPECT_EQ(withoutAccelerator(m_menus->menu(u"mnuErrorLog")->title()), QStringLiteral("ErrorLog"));
    EXPECT_FALSE(m_menus->menu(u"mnuErrorLog")->menuAction()->isVisible());
}

// A language switch does not update the menus by itself; ApplyMainWindowTexts must follow
// LoadLanguage. The test also switches back and checks that the English caption returns.
TEST_F(MainMenusTest, languageChangePutsTheNewTextsIntoEveryMenu)
{
    // Captured before the switch so the round trip back to English can be compared.
    const QString englishSave = withoutAccelerator(action("mnuSave")->text());
    ASSERT_TRUE(LoadLanguage(QStringLiteral("german.lng"), kLanguageFolder));
    ApplyMainWindowTexts();

    EXPECT_EQ(withoutAccelerator(action("mnuSave")->text()), QStringLiteral("Speichern"));
    EXPECT_NE(withoutAccelerator(action("mnuSave")->text()), englishSave);
    EXPECT_EQ(withoutAccelerator(m_menus->menu(u"mnuFile")->title()), QStringLiteral("Datei"));
    EXPECT_EQ(withoutAccelerator(action("mnuNotesByDate")->text()), QStringLiteral("Notizen nach Datum..."));
    // Texts without a fixed German literal in this test are compared with GetText, which now reads
    // from the German file.
    EXPECT_EQ(withoutAccelerator(action("mnuTrayRestore")->text()), GetText(2292));
    EXPECT_EQ(m_menus->fileToolBar()->windowTitle(), QStringLiteral("Datei"));

    // Every caption changed with the language, except the fixed ones.
    ASSERT_TRUE(LoadLanguage(QStringLiteral("english.lng"), kLanguageFolder));
    // Re-applies English so the captions match englishSave again. TearDown reloads the file but
    // does not apply the texts.
    ApplyMainWindowTexts();
    EXPECT_EQ(withoutAccelerator(action("mnuSave")->text()), englishSave);
}

// Within one menu no two items read the same in any language: the user could
// not tell them apart.
TEST_F(MainMenusTest, noMenuShowsTwoItemsWithTheSameCaption)
{
    // Runs the whole check once per language, since two captions can differ in one language and
    // coincide in another.
    for (const char *language : {"english.lng", "german.lng"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(LoadLanguage(QString::fromLatin1(language), kLanguageFolder));
        ApplyMainWindowTexts();
        const QList<QMenu *> menus = m_window.findChildren<QMenu *>();
        ASSERT_FALSE(menus.isEmpty());
        for (const QMenu *menu : menus) {
            // Maps each caption seen in this menu to the name of the item that showed it, for the
            // failure message.
            QHash<QString, QString> seen; // caption -> object name
            for (const QAction *a : menu->actions()) {
                // Separators and items without text have no caption that could collide.
                if (a->isSeparator() || a->text().isEmpty())
                    continue;
                const QString caption = withoutAccelerator(a->text());
                // A submenu entry is named after its QMenu, because that menu is what carries the
                // objectName.
                const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
                EXPECT_FALSE(seen.contains(caption))
                    << menu->objectName().toStdString() << ": " << name.toStdString() << " and "
                    << seen.value(caption).toStdString() << " both read \"" << caption.toStdString() << "\"";
                seen.insert(caption, name);
            }
        }
    }
}

// Checks that with automatic accelerators on, the menu bar titles and each menu's items get
// distinct letters. A language file that turns them off, by a leading "; rethinkhotkeys=0" line,
// must leave all captions without marks.
TEST_F(MainMenusTest, menuBarGetsAcceleratorsWhenTheLanguageWantsThem)
{
    // Top-level titles and each menu's items get distinct letters.
    auto checkList = [](const QList<QAction *> &actions) {
        QSet<QChar> letters;
        for (const QAction *a : actions) {
            if (a->isSeparator() || a->text().isEmpty())
                continue;
            // Escaped "&&" is removed first, so only a real accelerator mark is found.
            const QString text = QString(a->text()).replace(QLatin1String("&&"), QString());
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            if (amp < 0)
                continue;
            // Lowercased, so "&File" and "&find" would collide on 'f'.
            const QChar letter = text.at(amp + 1).toLower();
            EXPECT_FALSE(letters.contains(letter)) << a->text().toStdString();
            letters.insert(letter);
        }
        // The number of distinct letters, which equals the number of marked items when all of them
        // differ.
        return letters.size();
    };
    QMenuBar *bar = m_window.menuBar();
    // Every top-level title must carry a letter, and all letters must differ.
    EXPECT_EQ(checkList(bar->actions()), bar->actions().size());
    EXPECT_EQ(m_menus->menu(u"mnuFile")->title(), QStringLiteral("&File"));
    EXPECT_EQ(action("mnuNew")->text(), QStringLiteral("&New note..."));
    for (QAction *top : bar->actions())
        EXPECT_GT(checkList(top->menu()->actions()), 0) << top->text().toStdString();

    // A language file that switches them off leaves every caption plain.
    QTemporaryDir dir;
    // english.lng is copied into the temporary folder alongside plain.lng, which LoadLanguage
    // reads from there.
    ASSERT_TRUE(QFile::copy(
        kLanguageFolder + QLatin1String("/english.lng"), dir.filePath(QStringLiteral("english.lng"))));
    QFile german(kLanguageFolder + QLatin1String("/german.lng"));
    ASSERT_TRUE(german.open(QIODevice::ReadOnly));
    QFile plain(dir.filePath(QStringLiteral("plain.lng")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    // The German content with that one line prepended. CRLF keeps the line ending style of a
    // Windows text file.
    plain.write("; rethinkhotkeys=0\r\n" + german.readAll());
    plain.close();
    ASSERT_TRUE(LoadLanguage(QStringLiteral("plain.lng"), dir.path()));
    // Confirms the file actually turned the feature off before checking the captions, so a failure
    // below points at ApplyMainWindowTexts.
    ASSERT_FALSE(AutoAcceleratorsEnabled());
    ApplyMainWindowTexts();
    for (QAction *top : bar->actions()) {
        EXPECT_FALSE(top->text().contains(QLatin1Char('&'))) << top->text().toStdString();
        for (QAction *item : top->menu()->actions())
            EXPECT_FALSE(item->text().remove(QLatin1String("&&")).contains(QLatin1Char('&')))
                << item->text().toStdString();
    }
}

// User texts become "&n: text" captions with '&' escaped as "&&". A text longer than 30 characters
// keeps its first 30 characters plus "...": the third text keeps "A text that is clearly longer "
// and gains "...". A slot without a text reads "&4: ". Style names hide the slots that are empty,
// "(unused)" or beyond the given list.
TEST_F(MainMenusTest, userTextsAndStyleNamesBecomeCaptions)
{
    m_menus->setUserTexts({ QStringLiteral("Hello"), QStringLiteral("Fish & Chips"),
        QStringLiteral("A text that is clearly longer than thirty characters") });
    EXPECT_EQ(action("ActionInsertUserText1")->text(), QStringLiteral("&1: Hello"));
    EXPECT_EQ(action("ActionInsertUserText2")->text(), QStringLiteral("&2: Fish && Chips"));
    EXPECT_EQ(
        action("ActionInsertUserText3")->text(), QStringLiteral("&3: A text that is clearly longer ..."));
    EXPECT_EQ(action("ActionInsertUserText4")->text(), QStringLiteral("&4: "));

    m_menus->setStyleNames(
        { QStringLiteral("Heading"), QString(), QStringLiteral("(unused)"), QStringLiteral("Code") });
    EXPECT_EQ(action("mnuApplyStyle1")->text(), QStringLiteral("Heading"));
    EXPECT_TRUE(action("mnuApplyStyle1")->isVisible());
    EXPECT_FALSE(action("mnuApplyStyle2")->isVisible());
    EXPECT_FALSE(action("mnuApplyStyle3")->isVisible());
    EXPECT_TRUE(action("mnuApplyStyle4")->isVisible());
    // Only four names were given, so slot 9 is hidden.
    EXPECT_FALSE(action("mnuApplyStyle9")->isVisible());

    // They survive a language change.
    ApplyMainWindowTexts();
    EXPECT_EQ(action("ActionInsertUserText2")->text(), QStringLiteral("&2: Fish && Chips"));
    EXPECT_EQ(action("mnuApplyStyle4")->text(), QStringLiteral("Code"));
}

} // namespace

// A submenu whose items are all disabled is disabled itself, and opens again
// as soon as one item works.
TEST_F(MainMenusTest, submenuIsDisabledWhileEveryItemInsideIsDisabled)
{
    EXPECT_FALSE(m_menus->menu(u"mnuTodoColumns")->menuAction()->isEnabled());
    QAction *borders = m_menus->menu(u"mnuTableBorders")->menuAction();
    EXPECT_FALSE(borders->isEnabled()) << "nothing wired yet";

    // Its lifetime covers the rest of the test, so the connection made by wire stays in place.
    QObject handler;
    m_menus->wire(u"mnuTableBorderAll", &handler, [] { });
    // Wiring one item is enough to enable the borders submenu, and turning that item off disables
    // the submenu again.
    EXPECT_TRUE(borders->isEnabled());
    m_menus->setCommandEnabled(u"mnuTableBorderAll", false);
    EXPECT_FALSE(borders->isEnabled());
    m_menus->setCommandEnabled(u"mnuTableBorderAll", true);
    EXPECT_TRUE(borders->isEnabled());

    // Items a module enables itself (the named styles) open their submenu too.
    QAction *styles = m_menus->menu(u"mnuApplyStyle")->menuAction();
    // Only two names are given, so slots 3 to 9 are hidden.
    m_menus->setStyleNames({ QStringLiteral("Default"), QStringLiteral("Header") }); // a hidden item stays disabled
    // All nine slots are switched off directly on their actions, not through setCommandEnabled.
    // This shows the submenu also follows items that are enabled outside MainMenus.
    for (int slot = 1; slot <= 9; ++slot)
        action(QStringLiteral("mnuApplyStyle%1").arg(slot).toLatin1().constData())->setEnabled(false);
    EXPECT_FALSE(styles->isEnabled());
    action("mnuApplyStyle2")->setEnabled(true);
    EXPECT_TRUE(styles->isEnabled());
}
