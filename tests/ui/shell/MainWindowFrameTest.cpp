/*
 * Exercises the main window frame through a fixture whose members hold the window (m_window), its
 * tray icon (m_tray), the notes object (m_notes) and a log of calls (m_log). It checks which
 * module page is in front, how shortcuts, navigation bar items and menus reach the frame, and how
 * the close box, minimising and the tray follow the General settings. Most tests call presetIni
 * before startUp so the window reads those settings while it starts. They then drive the window
 * and read back widget state, entries in the call log through count or contains, or the ini file
 * written at exit. StartModule is tested as a plain function, without the fixture.
 */
#include "support/MainWindowHarness.h"
#include "core/Dpi.h"
#include "core/TAnsiIniFile.h"
#include "platform/GlobalHotKey.h"
#include "ui/commands/MainMenus.h"
#include "ui/shell/NxOutlookBar.h"
#include "ui/widgets/HelpTopic.h"

#include <QAction>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace ov;
using namespace ov::test;

namespace {

using MainWindowFrame = MainWindowFixture;

// findChild searches recursively, so a page nested inside splitters or stacks is still found; the
// result is null when no descendant bears that object name.
QWidget *find(QWidget *root, const char *name)
{
    return root->findChild<QWidget *>(QString::fromLatin1(name));
}

// A page counts as shown only when its direct parent is a QStackedWidget and that page is the
// stack's current widget. A missing name, or a parent of another type, gives false, since
// qobject_cast returns null for non-stack parents.
bool pageShown(QWidget *root, const char *name)
{
    QWidget *page = find(root, name);
    auto *book = page ? qobject_cast<QStackedWidget *>(page->parentWidget()) : nullptr;
    return book && book->currentWidget() == page;
}

} // namespace

TEST_F(MainWindowFrame, moduleShortcutsAndNavigationItemsSwitchPagesAndToolbarDock)
{
    // startUp leaves Notes in front, so every case below is a real switch and the last case, F4,
    // goes back to where the test began.
    startUp();
    ASSERT_EQ(m_window->currentModule(), Module::Notes);
    // Window shortcuts fire only while their window is active, so the test waits for activation
    // before sending any keys.
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));

    struct Case
    {
        const char *name;
        QKeyCombination key;
        Module module;
        const char *left;
        const char *right;
    };
    // The cases run one after another on the same window, so each starts from the module the
    // previous case left in front.
    const Case cases[] = {
        { "Shift+F4", Qt::SHIFT | Qt::Key_F4, Module::Todo, "tsLeftTodo", "tsRightTodo" },
        { "Ctrl+F4", Qt::CTRL | Qt::Key_F4, Module::Calendar, "tsLeftCalendar", "tsRightCalendar" },
        { "Ctrl+Shift+F4", Qt::CTRL | Qt::SHIFT | Qt::Key_F4, Module::Contacts, "tsLeftAdr", "tsRightAdr" },
        { "F4", QKeyCombination(Qt::Key_F4), Module::Notes, "tsLeftNotes", "tsRightNotes" },
    };
    QWidget *dock = find(m_window.get(), "TBDock1");
    ASSERT_NE(dock, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // keyClick takes the key and the modifiers separately, so the stored combination is split
        // here.
        QTest::keyClick(m_window.get(), c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(m_window->currentModule(), c.module);
        EXPECT_TRUE(pageShown(m_window.get(), c.left));
        EXPECT_TRUE(pageShown(m_window.get(), c.right));
        // The navigation bar's active index equals the Module value, so the enum's order must stay
        // the bar's order.
        EXPECT_EQ(m_window->navigationBar()->activeIndex(), int(c.module));
        // The TBDock1 toolbar dock shows only while Notes is in front; isVisibleTo judges
        // visibility relative to the window, so the result does not depend on the window itself
        // being on screen.
        EXPECT_EQ(dock->isVisibleTo(m_window.get()), c.module == Module::Notes);
    }

    // The navigation bar's items switch as well.
    QToolButton *contacts = m_window->navigationBar()->itemButton(3);
    ASSERT_NE(contacts, nullptr);
    // Item 3 is the Contacts button. The loop left Notes in front, so this click is seen to switch
    // through the bar just as the shortcuts did.
    contacts->click();
    EXPECT_EQ(m_window->currentModule(), Module::Contacts);
    EXPECT_TRUE(pageShown(m_window.get(), "tsRightAdr"));
}

TEST_F(MainWindowFrame, notesModuleShowsTheNoteTreePage)
{
    startUp();
    auto *pages = m_window->findChild<QTabWidget *>(QStringLiteral("OvPageControlLeft"));
    ASSERT_NE(pages, nullptr);
    QStringList names;
    for (int i = 0; i < pages->count(); ++i)
        names << pages->widget(i)->objectName();
    // The left tab widget holds exactly these four sheets in this order, so index 3 below is the
    // clips sheet and index 1 the search sheet.
    EXPECT_EQ(names, (QStringList { "TabSheetNotes", "TabSheetSearch", "TabSheetGroups", "TabSheetClips" }));
    EXPECT_EQ(pages->tabToolTip(2), QStringLiteral("Tab groups"));
    // The clips sheet is left in front before leaving Notes, so the check below shows that
    // returning to Notes brings the note tree sheet forward again.
    pages->setCurrentIndex(3);
    m_window->SwitchModule(Module::Todo);
    m_window->SwitchModule(Module::Notes);
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("TabSheetNotes"));
    pages->setCurrentIndex(1);
    m_window->SwitchModule(Module::Notes); // already shown: still back to the tree
    EXPECT_EQ(pages->currentIndex(), 0);
}

TEST_F(MainWindowFrame, switchingToTheCalendarPurgesOldAppointmentsOnce)
{
    // The setting is written before startUp so the window reads 90 days and passes that number to
    // the purge.
    presetIni("[Planner]\r\nDeleteTasksAfterDays=90\r\n");
    startUp();
    // The log is cleared so only purges caused by the switches below are counted.
    m_log->clear();
    m_window->SwitchModule(Module::Calendar);
    // A second switch to the calendar while it is already in front must not purge again.
    m_window->SwitchModule(Module::Calendar);
    EXPECT_EQ(count(QStringLiteral("purgeOldAppointments 90")), 1);
    m_window->SwitchModule(Module::Todo);
    // Leaving the calendar does not purge either, so the count stays at 1.
    EXPECT_EQ(count(QStringLiteral("purgeOldAppointments 90")), 1);
}

// From the cases, a startWith of 1 to 4 picks Notes, To-dos, Calendar or Contacts and ignores the
// last module, while 0 falls back to the last module as 0 to 3.
TEST(MainWindowStartModule, followsStartWithModuleThenLastModule)
{
    struct Case
    {
        int startWith, last;
        Module expected;
    };
    // For example, {1, 3} gives Notes although the last module was 3. {7, 2} treats the
    // out-of-range 7 like 0 and takes Calendar from the last module 2. {0, 9} falls back to Notes
    // because 9 is out of range too.
    const Case cases[] = {
        { 1, 3, Module::Notes },
        { 2, 0, Module::Todo },
        { 3, 0, Module::Calendar },
        { 4, 0, Module::Contacts },
        { 0, 0, Module::Notes },
        { 0, 1, Module::Todo },
        { 0, 2, Module::Calendar },
        { 0, 3, Module::Contacts },
        { 7, 2, Module::Calendar },
        { 0, 9, Module::Notes },
    };
    for (const Case &c : cases)
        EXPECT_EQ(StartModule(c.startWith, c.last), c.expected) << c.startWith << "/" << c.last;
}

TEST_F(MainWindowFrame, navigationBarShowsTheLargeCountAndFollowsItsCheck)
{
    // A display count of 2 makes the first two items, Notes and To-dos, large ones.
    presetIni("[General]\r\nOutlookbarDisplayCount=2\r\n");
    startUp();
    NxOutlookBar *bar = m_window->navigationBar();
    ASSERT_EQ(bar->count(), 4);
    EXPECT_EQ(bar->itemText(1), QStringLiteral("To-dos"));
    EXPECT_EQ(bar->itemText(3), QStringLiteral("Contacts"));
    EXPECT_TRUE(bar->isLargeItem(0));
    EXPECT_TRUE(bar->isLargeItem(1));
    EXPECT_FALSE(bar->isLargeItem(2));
    // Small items show only their icon, while large ones show their text beside it.
    EXPECT_EQ(bar->itemButton(2)->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(bar->itemButton(0)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_TRUE(bar->isVisible());

    // The bar is hidden before exit so that the saved ShowOutlookbar reads 0; requestExit writes
    // the settings before the ini is read back.
    m_window->setNavigationBarVisible(false);
    EXPECT_FALSE(bar->isVisible());
    m_window->requestExit();
    const TAnsiIniFile ini(iniFile());
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("General"), QStringLiteral("ShowOutlookbar"), {}), QStringLiteral("0"));
    // The display count read at start is written back unchanged.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("OutlookbarDisplayCount"), 0), 2);
}

// What the close box, minimising and F8 do under each setting.
TEST_F(MainWindowFrame, closeMinimiseAndTrayFollowTheSettings)
{
    // CloseBox, Minimise, F8 and Exit stand for the close box, minimising the window, the tray
    // action and the exit request.
    enum class Act { CloseBox, Minimise, F8, Exit };
    struct Case
    {
        const char *name;
        QByteArray general;
        bool trayAvailable;
        Act act;
        bool closed, hidden, minimized, trayVisible;
        const char *saveAll; // the SaveAllNotes call recorded, or null for none
    };
    // For example, in the first case MinimizeOnClose=1 with a tray available turns the close box
    // into hiding in the tray: the window is not closed and the icon shows. The notes of the
    // marked location /m are then saved and closed, which the log shows as the folder after
    // "saveAndCloseNotes 1". Without a tray, the same setting makes the close box do nothing and
    // save nothing.
    const Case cases[] = {
        { "close box, minimise on close: tray", "MinimizeOnClose=1\r\ntray=0\r\n", true, Act::CloseBox, false,
            true, false, true, "saveAndCloseNotes 1 /m" },
        { "close box, minimise on close, no tray: stays", "MinimizeOnClose=1\r\n", false, Act::CloseBox,
            false, false, false, false, nullptr },
        { "close box without minimise on close: closes", "MinimizeOnClose=0\r\ntray=0\r\n", true,
            Act::CloseBox, true, true, false, false, "saveAndCloseNotes 1 " },
        { "exit closes whatever the setting", "MinimizeOnClose=1\r\n", true, Act::Exit, true, true, false,
            true, "saveAndCloseNotes 1 " },
        { "minimise to the task bar", "TrayOnMinimize=0\r\ntray=0\r\nMinimizeOnClose=0\r\n", true,
            Act::Minimise, false, false, true, false, "saveAndCloseNotes 1 " },
        { "minimise, close all notes: marked closed", "TrayOnMinimize=0\r\nCloseAllNotesOnMinimize=1\r\n",
            true, Act::Minimise, false, false, true, true, "saveAndCloseNotes 1 /m" },
        { "minimise with tray on minimise: tray", "TrayOnMinimize=1\r\ntray=0\r\nMinimizeOnClose=0\r\n", true,
            Act::Minimise, false, true, true, true, "saveAndCloseNotes 1 /m" },
        { "tray on minimise without a tray: task bar", "TrayOnMinimize=1\r\ntray=0\r\nMinimizeOnClose=0\r\n",
            false, Act::Minimise, false, false, true, false, "saveAndCloseNotes 1 " },
        { "F8 hides in the tray", "tray=0\r\nMinimizeOnClose=0\r\n", true, Act::F8, false, true, false, true,
            "saveAndCloseNotes 1 " },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's settings follow the [General] header in a fresh ini.
        presetIni("[General]\r\n" + c.general);
        startUp({}, c.trayAvailable);
        // "/m" stands for a marked location; it appears in the logged call only where the path
        // taken closes the notes of marked locations.
        m_notes->marked = QStringList { QStringLiteral("/m") };
        m_log->clear();
        switch (c.act) {
        case Act::CloseBox:
            m_window->close();
            break;
        case Act::Exit:
            m_window->requestExit();
            break;
        case Act::Minimise:
            m_window->showMinimized();
            // The frame's reaction to minimising is checked only after pending events have run.
            QCoreApplication::processEvents();
            break;
        case Act::F8:
            // The F8 action is reached by its object name and triggered directly, so no key event
            // or active window is needed.
            m_window->findChild<QAction *>(QStringLiteral("ActionToTraybar"))->trigger();
            break;
        }
        EXPECT_EQ(m_window->closingDone(), c.closed);
        EXPECT_EQ(m_window->isHidden(), c.hidden);
        // Once the window has closed its minimised state means nothing, so that state is checked
        // only for windows that stay.
        if (!c.closed) {
            EXPECT_EQ(m_window->isMinimized(), c.minimized);
        }
        EXPECT_EQ(m_tray->isVisible(), c.trayVisible);
        if (c.saveAll) {
            // On failure the whole log is printed so the save call actually made can be seen.
            EXPECT_TRUE(m_log->contains(QString::fromLatin1(c.saveAll)))
                << m_log->join(QLatin1Char('|')).toStdString();
        } else {
            // The joined log is searched as text, so any save call at all, whatever its arguments,
            // fails this case.
            EXPECT_FALSE(m_log->join(QLatin1Char(' ')).contains(QStringLiteral("saveAndCloseNotes")));
        }
        // The window is destroyed before the next case starts a new one; destruction logs calls of
        // its own, so the log is cleared again.
        m_window.reset();
        m_log->clear();
    }
}

TEST_F(MainWindowFrame, restoringBringsTheWindowBackAndReopensClosedNotes)
{
    struct Case
    {
        const char *name;
        QByteArray general;
        bool trayIconStays;
        bool reopens;
        bool closesAllTabs;
    };
    const Case cases[] = {
        { "tray off: icon hidden again, marked notes reopened", "tray=0\r\n", false, true, false },
        { "tray on: icon stays", "tray=1\r\n", true, true, false },
        { "close all on minimise: not reopened", "tray=0\r\nCloseAllNotesOnMinimize=1\r\n", false, false,
            true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        presetIni("[General]\r\n" + c.general);
        startUp();
        // The notes object reports that the notes of this marked location were closed, which is
        // what makes a later restore reopen them.
        m_notes->marked = QStringList { QStringLiteral("/mnt/Stick") };
        m_notes->notesOfMarkedFoldersClosed = true;
        m_log->clear();
        m_window->HideInTray();
        ASSERT_TRUE(m_window->isHidden());
        // Hiding sets notesClosedAtMinimise, and the restore below clears it again.
        EXPECT_TRUE(m_window->notesClosedAtMinimise());
        // Only with CloseAllNotesOnMinimize are all tabs closed, and in that case the restore does
        // not reopen the tab file.
        EXPECT_EQ(m_log->contains(QStringLiteral("closeAllTabs")), c.closesAllTabs);

        // Clicking the tray icon restores the window.
        m_tray->click();
        EXPECT_TRUE(m_window->isVisible());
        // With tray=0 the icon shows only while the window is hidden, so it goes away on restore;
        // with tray=1 it stays.
        EXPECT_EQ(m_tray->isVisible(), c.trayIconStays);
        EXPECT_EQ(m_log->contains(QStringLiteral("reopenTabFile")), c.reopens);
        EXPECT_FALSE(m_window->notesClosedAtMinimise());
        m_window.reset();
        m_log->clear();
    }
}

TEST_F(MainWindowFrame, guardFlagBlocksTheTrayTheHotKeyAndRestore)
{
    presetIni("[General]\r\nHotKey=24658\r\n"); // Ctrl+Shift+R
    startUp();
    platform::GlobalHotKey *hotKey = m_window->hotKey();
    ASSERT_NE(hotKey, nullptr);
    // The hot key takes its code as written in the setting.
    EXPECT_EQ(hotKey->key(), 24658);

    m_window->HideInTray();
    ASSERT_TRUE(m_window->isHidden());
    // While the guard is set, the tray click, the hot key and a direct RestoreMainWindow all leave
    // the window hidden.
    m_window->setGuard(true);
    m_tray->click();
    emit hotKey->activated();
    m_window->RestoreMainWindow();
    EXPECT_TRUE(m_window->isHidden());
    m_window->setGuard(false);
    // Once the guard is cleared, the hot key alone brings the window back.
    emit hotKey->activated();
    EXPECT_TRUE(m_window->isVisible());
    m_window->HideInTray();
    // The tray click works again once the guard is off.
    m_tray->click();
    EXPECT_TRUE(m_window->isVisible());
}

TEST_F(MainWindowFrame, restoreFromTheTaskBarRestoresAndHidesTheIcon)
{
    presetIni("[General]\r\ntray=0\r\nTrayOnMinimize=1\r\nMinimizeOnClose=0\r\n");
    startUp();
    m_window->showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_window->isHidden());
    ASSERT_TRUE(m_tray->isVisible()); // made visible although "tray" is off
    // Restoring undoes both steps: the window comes back in normal state, and because tray=0 the
    // icon is hidden again.
    m_window->RestoreMainWindow();
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_FALSE(m_window->isMinimized());
    EXPECT_FALSE(m_tray->isVisible());
}

TEST_F(MainWindowFrame, f11TogglesMaximisedButNotWhileMinimised)
{
    startUp();
    QAction *maximize = m_window->findChild<QAction *>(QStringLiteral("ActionMaximize"));
    ASSERT_NE(maximize, nullptr);
    EXPECT_EQ(maximize->shortcut(), QKeySequence(Qt::Key_F11));
    maximize->trigger();
    EXPECT_TRUE(m_window->isMaximized());
    maximize->trigger();
    EXPECT_FALSE(m_window->isMaximized());
    // While minimised, F11 is ignored: the window stays minimised and is not maximised.
    m_window->showMinimized();
    QCoreApplication::processEvents();
    maximize->trigger();
    EXPECT_TRUE(m_window->isMinimized());
    EXPECT_FALSE(m_window->isMaximized());
}

TEST_F(MainWindowFrame, f1OpensTheHelpPageOfTheModuleInFront)
{
    startUp();
    QList<int> topics;
    // SetHelpTopicOpener returns the opener it replaces, which the recorder keeps and puts back in
    // its destructor. The recorder is declared after topics, so it is destroyed first and the
    // lambda that refers to topics is gone before topics is.
    struct Recorder
    {
        HelpTopicOpener previous;
        ~Recorder() { SetHelpTopicOpener(previous); }
    } recorder { SetHelpTopicOpener([&topics](int topic) {
        topics.append(topic);
        return true;
    }) };
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    QAction *help = m_window->menus()->action(u"mnuHelpContents");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isEnabled());

    // Each module maps to its own help topic; Notes comes last so that Notes is in front for the
    // menu command below.
    const std::pair<Module, int> cases[] = {
        { Module::Todo, kHelpTopicTodo },
        { Module::Calendar, kHelpTopicCalendar },
        { Module::Contacts, kHelpTopicContacts },
        { Module::Notes, kHelpTopicNotes },
    };
    QList<int> expected;
    for (const auto &[module, topic] : cases) {
        m_window->SwitchModule(module);
        // F1 is sent after each switch, so every recorded topic belongs to the module in front at
        // that moment.
        QTest::keyClick(m_window.get(), Qt::Key_F1);
        expected.append(topic);
    }
    // The Help contents menu item opens the topic of the module in front, still Notes.
    help->trigger();
    expected.append(kHelpTopicNotes);
    // The recorded topics must match in count and order: four from F1 and one from the menu.
    EXPECT_EQ(topics, expected);
}

TEST_F(MainWindowFrame, menuCommandsReachTheFrame)
{
    startUp();
    MainMenus *menus = m_window->menus();
    ASSERT_NE(menus, nullptr);
    // Every command the menus offer as working is carried out by the frame.
    EXPECT_TRUE(menus->unwiredImplementedCommands().isEmpty())
        << menus->unwiredImplementedCommands().join(QLatin1Char(' ')).toStdString();
    // The tray icon's context menu is the tray menu built by the menus object.
    EXPECT_EQ(m_tray->contextMenu(), menus->trayMenu());

    // The editing menus follow the module.
    QMenu *edit = menus->menu(u"mnuEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->menuAction()->isEnabled());
    // With To-dos in front, both the Edit and the Table menus are disabled; returning to Notes
    // enables Edit again.
    menus->action(u"mnuModuleTodo")->trigger();
    EXPECT_EQ(m_window->currentModule(), Module::Todo);
    EXPECT_FALSE(edit->menuAction()->isEnabled());
    EXPECT_FALSE(menus->menu(u"mnuTable")->menuAction()->isEnabled());
    menus->action(u"mnuModuleNotes")->trigger();
    EXPECT_TRUE(edit->menuAction()->isEnabled());

    // Check marks and what they switch.
    QAction *navigation = menus->action(u"mnuShowNavigationBar");
    // The check mark starts on because the navigation bar is shown by default, and triggering it
    // hides the bar.
    EXPECT_TRUE(navigation->isChecked());
    navigation->trigger();
    EXPECT_FALSE(m_window->isNavigationBarVisible());
    QAction *onTop = menus->action(u"mnuAlwaysOnTop");
    EXPECT_FALSE(onTop->isChecked());
    // Always on top starts off, and triggering the menu item turns it on.
    onTop->trigger();
    EXPECT_TRUE(m_window->isAlwaysOnTop());

    // Tray menu: restore, then exit ends the program whatever the settings.
    m_window->HideInTray();
    ASSERT_TRUE(m_window->isHidden());
    menus->action(u"mnuTrayRestore")->trigger();
    EXPECT_TRUE(m_window->isVisible());
    m_log->clear();
    // Save all logs the save with 0 and an empty folder list, unlike the 1 logged when hiding or
    // closing.
    menus->action(u"ActionSaveAll")->trigger();
    EXPECT_TRUE(m_log->contains(QStringLiteral("saveAndCloseNotes 0 ")));
    // Exiting from the tray menu ends the program whatever the close settings are.
    menus->action(u"mnuTrayExit")->trigger();
    EXPECT_TRUE(m_window->closingDone());
    // ShowOutlookbar is written as 0 because the bar was hidden earlier in this test.
    EXPECT_EQ(
        TAnsiIniFile(iniFile()).ReadString(QStringLiteral("General"), QStringLiteral("ShowOutlookbar"), {}),
        QStringLiteral("0"));
}

TEST_F(MainWindowFrame, blindUserMenuOnlyWhenTheTweakAsksForIt)
{
    for (const bool blind : { false, true }) {
        SCOPED_TRACE(blind);
        // tweak.ini in the config folder is rewritten before each startUp, so each window reads
        // its own BlindUser value.
        writeText(configFolder() + QStringLiteral("/tweak.ini"),
            blind ? QByteArray("[Misc]\r\nBlindUser=1\r\n") : QByteArray("[Misc]\r\nBlindUser=0\r\n"));
        startUp();
        QMenu *menu = m_window->menus()->menu(u"mnuBlindUser");
        ASSERT_TRUE(menu);
        // The menu always exists with its three actions; only its visibility follows BlindUser.
        EXPECT_EQ(menu->menuAction()->isVisible(), blind);
        EXPECT_EQ(menu->actions().size(), 3);
        m_window.reset();
        // The global settings are reset to a default value so the next loop does not inherit what
        // this window read.
        Settings() = AAA_STRUCT();
    }
}

TEST_F(MainWindowFrame, dpiChangeRescalesTheWindowAndItsIcons)
{
    startUp();
    m_window->showNormal();
    // A known size of 600x400 makes the effect of doubling the DPI checkable.
    m_window->resize(600, 400);
    const int dpi = m_window->pixelsPerInch();
    auto *toolbar = m_window->findChild<QToolBar *>(QStringLiteral("TBFile"));
    ASSERT_TRUE(toolbar);
    // Toolbar icons are 16 pixels scaled for the window's DPI.
    EXPECT_EQ(toolbar->iconSize().width(), IconSizeForDpi(16, dpi));

    // Doubling the DPI doubles the window size, from 600x400 to 1200x800, and rescales the icons.
    m_window->changeDpi(dpi * 2);
    EXPECT_EQ(m_window->pixelsPerInch(), dpi * 2);
    EXPECT_EQ(m_window->size(), QSize(1200, 800));
    EXPECT_EQ(toolbar->iconSize().width(), IconSizeForDpi(16, dpi * 2));
    // The same DPI again changes nothing.
    m_window->changeDpi(dpi * 2);
    // Had the same DPI been applied again as a change, the size would have doubled to 2400x1600;
    // it stays 1200x800.
    EXPECT_EQ(m_window->size(), QSize(1200, 800));
}
