/*
 * Follows the main window from creation through its first show, the deferred second start-up
 * phase, saving, minimising and closing, down to its destruction. Most checks compare the
 * fixture's call log with expected sequences through inOrder. create builds the stores, tabs and
 * modules but loads no store; show loads layouts and stores and posts a second phase that runs
 * when events are next processed; closing then purges, saves and closes, and destruction frees
 * what was built. Several tests check that steps needing a complete start-up, such as writing the
 * tab file, are skipped before it. MainWindowStores builds the window with its real stores to
 * check files on disk.
 */
#include "support/MainWindowHarness.h"
#include "core/Clock.h"
#include "core/FileOps.h"
#include "core/TAnsiIniFile.h"
#include "ui/shell/NxOutlookBar.h"
#include "utilities/translation/Translation.h"

#include <QSignalSpy>
#include <QSplitter>

using namespace ov;
using namespace ov::test;

namespace {

using MainWindowLifecycle = MainWindowFixture;

// True when the calls appear in the log in this order (others may lie
// between them).
::testing::AssertionResult inOrder(const QStringList &log, const QStringList &calls)
{
    // Each call is searched from just past the previous match, so the calls must appear in the
    // given order while other entries may lie between. A name listed twice needs two entries: for
    // a log of a, b, a, the calls {a, a} match at indexes 0 and 2.
    qsizetype from = 0;
    for (const QString &call : calls) {
        const qsizetype at = log.indexOf(call, from);
        if (at < 0)
            return ::testing::AssertionFailure()
                << "missing or out of order: " << call.toStdString()
                << "\nlog: " << log.join(QStringLiteral(" | ")).toStdString();
        from = at + 1;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(MainWindowLifecycle, createsLoadsAndStartsInTheFixedOrder)
{
    // create builds the window without showing it.
    ASSERT_TRUE(create());
    // Creation: stores first, then the tab, the toolbars and the tree; the
    // stores are not loaded before the window is shown. Every module
    // creates, loads and applies its settings, in the navigation bar's order.
    EXPECT_TRUE(inOrder(*m_log,
        { "createStores", "createFirstTab", "Todo create", "Calendar create", "Contacts create",
            "loadToolbarLayout", QStringLiteral("fillNoteTree ") + programFolder() + QStringLiteral("/notes"),
            "Todo load", "Calendar load", "Contacts load", "Todo applySettings", "Calendar applySettings",
            "Contacts applySettings" }));
    // Neither the to-do store nor the grid layouts are loaded during creation; both wait for show.
    EXPECT_EQ(count(QStringLiteral("loadTodoStore")), 0);
    EXPECT_EQ(count(QStringLiteral("Todo loadLayouts")), 0);
    // The today template is read during creation; a missing template ends the start, as a later
    // test shows.
    EXPECT_FALSE(m_window->todayTemplate().trimmed().isEmpty());

    // Loading the contacts store fails here, which the modules hear of as "storeLoaded Contacts
    // 0".
    m_stores->contactsLoad = false;
    m_window->show();
    EXPECT_FALSE(m_window->startupComplete()); // the second phase waits for the event loop
    // The grids' layouts first; each module hears of every store as soon as
    // it was read, so a module's views fill before the next store loads.
    EXPECT_TRUE(inOrder(*m_log,
        { "Todo loadLayouts", "Calendar loadLayouts", "Contacts loadLayouts", "loadTodoStore",
            "Todo storeLoaded Todo 1", "Contacts storeLoaded Todo 1", "loadContactStore",
            "Todo storeLoaded Contacts 0", "Contacts storeLoaded Contacts 0", "loadAlarmStore",
            "Calendar storeLoaded Alarms 1", "loadCalendarStore", "Calendar storeLoaded Calendar 1",
            "Todo windowShown", "Contacts windowShown" }));
    EXPECT_EQ(count(QStringLiteral("Contacts storeLoaded Contacts 1")), 0); // contacts did not load
    // The clock timer and the modules' second phase both wait for the posted second phase.
    EXPECT_EQ(count(QStringLiteral("startClockTimer")), 0);
    EXPECT_EQ(count(QStringLiteral("Todo startSecondPhase")), 0);

    // Processing events runs the second phase: it reopens the last run's tabs, opens the first
    // note, runs each module's second phase and finally starts the clock.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_window->startupComplete());
    EXPECT_TRUE(inOrder(*m_log,
        { "Calendar storeLoaded Calendar 1", "reopenTabFile", "openFirstNote", "Todo startSecondPhase",
            "Contacts startSecondPhase", "startClockTimer" }));
    EXPECT_TRUE(m_tray->isVisible()); // "tray" is on by default
}

TEST_F(MainWindowLifecycle, secondPhaseRunsOnceWhateverTheShows)
{
    ASSERT_TRUE(create());
    // The spy counts every startupCompleted signal sent from here on.
    QSignalSpy completed(m_window.get(), &TfrmMain::startupCompleted);
    m_window->show();
    m_window->hide();
    m_window->show();
    QCoreApplication::processEvents();
    m_window->hide();
    m_window->show();
    QCoreApplication::processEvents();
    // Several shows, with event processing in between, complete start-up once and load the to-do
    // store once.
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(count(QStringLiteral("startClockTimer")), 1);
    EXPECT_EQ(count(QStringLiteral("loadTodoStore")), 1);
}

TEST_F(MainWindowLifecycle, saveAllBeforeStartupCompleteLeavesNotesAndTabFileAlone)
{
    ASSERT_TRUE(create());
    m_window->show(); // second phase posted, not yet run
    m_log->clear();
    // Before start-up completes, saving covers the stores, folder index and layouts but neither
    // the tab file nor the notes, since the last run's tabs are not reopened yet.
    m_window->SaveAllNotes(true, true);
    // The stores' own order is the stores object's (tests/organiser/stores).
    const QStringList stores { "saveStores", "saveFolderIndex", "Todo saveLayouts", "Calendar saveLayouts",
        "Contacts saveLayouts" };
    EXPECT_TRUE(inOrder(*m_log, stores));
    EXPECT_EQ(count(QStringLiteral("writeTabFile")), 0);
    EXPECT_EQ(count(QStringLiteral("markedLocationFolders")), 0);
    EXPECT_FALSE(m_log->join(QLatin1Char(' ')).contains(QStringLiteral("saveAndCloseNotes")));

    QCoreApplication::processEvents();
    ASSERT_TRUE(m_window->startupComplete());
    // The marked folder is logged at the end of the save-and-close call.
    m_notes->marked = QStringList { QStringLiteral("/mnt/Stick/Notes") };
    m_log->clear();
    m_window->SaveAllNotes(true, true);
    // Once start-up is complete, the marked folders, tab file, notes and modules come first,
    // followed by the same store steps as before.
    EXPECT_TRUE(inOrder(*m_log,
        QStringList { "markedLocationFolders", "writeTabFile", "saveAndCloseNotes 1 /mnt/Stick/Notes",
            "Todo save 1 1", "Calendar save 1 1", "Contacts save 1 1" }
            + stores));
    m_log->clear();
    // With both arguments false, marked folders are not asked for and the call gets 0 and an empty
    // folder list.
    m_window->SaveAllNotes(false, false);
    EXPECT_TRUE(m_log->contains(QStringLiteral("saveAndCloseNotes 0 "))); // no folders asked for
    EXPECT_EQ(count(QStringLiteral("markedLocationFolders")), 0);
}

TEST_F(MainWindowLifecycle, closingRunsItsStepsInOrderAndFreesInOrder)
{
    // StartWithModule=0 falls back to LastModule=2, the calendar; the day counts 40 and 9 are
    // expected again in the purge calls.
    presetIni("[General]\r\nStartWithModule=0\r\nLastModule=2\r\n[Planner]\r\nDeleteTasksAfterDays=40\r\n"
              "[TODO]\r\nDeleteTodosAfterDays=9\r\n[Window]\r\nsplitter1=150\r\n");
    startUp();
    EXPECT_EQ(m_window->currentModule(), Module::Calendar); // the last module
    QSignalSpy closed(m_window.get(), &TfrmMain::mainWindowClosed);
    m_log->clear();

    m_window->requestExit();
    EXPECT_TRUE(m_window->closingDone());
    EXPECT_EQ(closed.count(), 1);
    // Both writeTabFile entries are required: inOrder needs one before the notes are saved and
    // another after the layouts.
    EXPECT_TRUE(inOrder(*m_log,
        { "purgeFinishedTodos 9", "purgeOldAppointments 40", "deleteOldAutoBackups", "writeTabFile",
            "saveAndCloseNotes 1 ", "Todo save 1 0", "saveStores", "Todo saveLayouts", "writeTabFile",
            "Todo saveForNextStart", "Contacts saveForNextStart", "saveToolbarLayout", "closeActiveNote",
            "Todo close", "Calendar close", "Contacts close", "announceProgramEnd" }));
    const TAnsiIniFile ini(iniFile());
    // LastModule is written from the module in front, still 2.
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("General"), QStringLiteral("LastModule"), {}), QStringLiteral("2"));
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("General"), QStringLiteral("version"), {}), QStringLiteral("6.5.4"));
    // The splitter position read at start is written back as 150.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("splitter1"), 0), 150);

    // Closing twice runs nothing twice.
    m_window->close();
    // A second close runs no step again and sends no second signal.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(count(QStringLiteral("announceProgramEnd")), 1);

    m_log->clear();
    // Destruction frees the tabs, then each module in the bar's order, then the stores, and logs
    // nothing else.
    m_window.reset();
    EXPECT_EQ(
        *m_log, (QStringList { "freeTabs", "Todo free", "Calendar free", "Contacts free", "destroyStores" }));
}

// Mended: closing before the tabs of the last run were reopened (a signal
// during start-up) used to write the tab file and lose those tabs.
TEST_F(MainWindowLifecycle, closingBeforeStartupCompleteKeepsTheTabFile)
{
    ASSERT_TRUE(create());
    // shutdown comes straight after create, before any show.
    m_window->shutdown();
    EXPECT_TRUE(m_window->closingDone());
    // The tab file is not written because the last run's tabs were never reopened, though the
    // stores are saved once and the ini is written.
    EXPECT_EQ(count(QStringLiteral("writeTabFile")), 0);
    EXPECT_EQ(count(QStringLiteral("saveStores")), 1); // the stores are still saved
    EXPECT_TRUE(QFile::exists(iniFile()));
}

TEST_F(MainWindowLifecycle, minimisingAndRestoringReachEveryModuleAfterSaving)
{
    startUp(); // "tray" on: hiding closes the notes of marked locations
    m_notes->marked = QStringList { QStringLiteral("/mnt/Stick") };
    m_notes->notesOfMarkedFoldersClosed = true;
    m_log->clear();
    // The logged steps begin with a full save that closes the notes of the marked location, and
    // then each module hears of the minimise.
    m_window->HideInTray();
    ASSERT_TRUE(m_window->isHidden());
    EXPECT_TRUE(inOrder(*m_log,
        { "markedLocationFolders", "saveAndCloseNotes 1 /mnt/Stick", "Todo save 1 1", "saveStores",
            "Todo saveLayouts", "Todo minimised", "Calendar minimised", "Contacts minimised" }));

    // The notes closed because of their location come back; the modules
    // hear of it after the window is up again.
    m_log->clear();
    // Restoring reopens the tab file first; the modules then hear, with 1, that notes were closed.
    m_tray->click();
    EXPECT_TRUE(inOrder(*m_log, { "reopenTabFile", "Todo restored 1", "Contacts restored 1" }));
    // When no notes were closed, restoring passes 0 and reopens no tabs.
    m_notes->notesOfMarkedFoldersClosed = false;
    m_window->HideInTray();
    m_log->clear();
    m_tray->click();
    EXPECT_EQ(count(QStringLiteral("Todo restored 0")), 1);
    EXPECT_EQ(count(QStringLiteral("reopenTabFile")), 0);
}

TEST_F(MainWindowLifecycle, noteOfTheCommandLineIsOpenedAsTheTabsAllow)
{
    // The path has spaces and mixed case, so the argument must be taken as given.
    const QString note = m_dir.filePath(QStringLiteral("Mixed Case/My Note.rvf"));
    writeText(note, "x");
    struct Case
    {
        const char *name;
        QString arg;
        bool reopened;
        bool alreadyOpen;
        QStringList expected;
        QStringList absent;
    };
    // Both /note="..." and --note= forms are accepted. A note opens in the active tab when no tabs
    // were reopened or it is already open, and in a new tab otherwise. A missing file opens
    // nothing, and openFirstNote runs only when nothing was reopened and no note was asked for.
    const Case cases[] = {
        { "no tabs reopened: active tab", QStringLiteral("/note=\"") + note + QLatin1Char('"'), false, false,
            { QStringLiteral("openNoteFile ") + note + QStringLiteral(" active") }, { "openFirstNote" } },
        { "tabs reopened: new tab", QStringLiteral("--note=") + note, true, false,
            { QStringLiteral("openNoteFile ") + note + QStringLiteral(" new") }, { "openFirstNote" } },
        { "already open in a tab: that tab", QStringLiteral("--note=") + note, true, true,
            { QStringLiteral("openNoteFile ") + note + QStringLiteral(" active") }, {} },
        { "missing file with reopened tabs: nothing else",
            QStringLiteral("--note=") + note + QStringLiteral("x"), true, false, {}, { "openFirstNote" } },
        { "nothing reopened, no note: first note", QString(), false, false, { "openFirstNote" }, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_log->clear();
        ASSERT_TRUE(create(c.arg.isEmpty() ? QStringList() : QStringList { c.arg }));
        // These are set after create but before show, because the second phase consults them.
        m_notes->reopenOpensNotes = c.reopened;
        m_notes->noteAlreadyOpen = c.alreadyOpen;
        m_window->show();
        QCoreApplication::processEvents();
        for (const QString &call : c.expected)
            EXPECT_TRUE(m_log->contains(call)) << call.toStdString();
        for (const QString &call : c.absent)
            EXPECT_FALSE(m_log->contains(call)) << call.toStdString();
        // Any openNoteFile entry fails the cases that expect none.
        EXPECT_FALSE(
            m_log->join(QLatin1Char(' ')).contains(QStringLiteral("openNoteFile")) && c.expected.isEmpty());
        m_window.reset();
    }
}

TEST_F(MainWindowLifecycle, notesFolderOfTheCommandLineKeepsItsCaseAndMustExist)
{
    const QString folder = m_dir.filePath(QStringLiteral("Other Notes"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The quoted /notedir= form with a trailing slash is accepted, and the note tree gets the
    // folder without that slash.
    ASSERT_TRUE(create({ QStringLiteral("/notedir=\"") + folder + QStringLiteral("/\"") }));
    EXPECT_TRUE(m_log->contains(QStringLiteral("fillNoteTree ") + folder));
    // A folder from the command line leaves the default notes folder setting unchanged.
    EXPECT_EQ(Settings().defaultNotesFolder, programFolder() + QStringLiteral("/notes"));
    m_window.reset();
    m_log->clear();

    // This folder is named in other case than the one created; the path is not case-folded, so it
    // counts as missing and the default notes folder is filled instead.
    ASSERT_TRUE(create({ QStringLiteral("--notedir=") + m_dir.filePath(QStringLiteral("other notes")) }));
    EXPECT_TRUE(
        m_log->contains(QStringLiteral("fillNoteTree ") + programFolder() + QStringLiteral("/notes")));
}

TEST_F(MainWindowLifecycle, startMinimisedGoesToTheTrayOrTheTaskBar)
{
    struct Case
    {
        const char *name;
        QByteArray general;
        bool trayAvailable;
        bool hidden;
        bool minimized;
    };
    const Case cases[] = {
        { "no tray setting: task bar", "tray=0\r\nMinimizeOnClose=0\r\nTrayOnMinimize=0\r\n", true, false,
            true },
        { "tray on: tray", "tray=1\r\nMinimizeOnClose=0\r\n", true, true, false },
        { "minimise on close: tray", "tray=0\r\nMinimizeOnClose=1\r\n", true, true, false },
        { "tray on minimise: tray", "tray=0\r\nMinimizeOnClose=0\r\nTrayOnMinimize=1\r\n", true, true,
            false },
        { "no tray on this desktop: task bar", "tray=1\r\n", false, false, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        presetIni("[General]\r\n" + c.general);
        // --minimize goes to the tray when a tray is available and any of tray, MinimizeOnClose or
        // TrayOnMinimize is on; otherwise the window is minimised to the task bar.
        startUp({ QStringLiteral("--minimize") }, c.trayAvailable);
        EXPECT_EQ(m_window->isHidden(), c.hidden);
        EXPECT_EQ(m_window->isMinimized(), c.minimized);
        // The icon shows exactly when the window was hidden in the tray.
        EXPECT_EQ(m_tray->isVisible(), c.hidden);
        // Start-up was not complete while minimising: nothing was saved.
        EXPECT_EQ(count(QStringLiteral("saveStores")), 0);
        m_window.reset();
        m_log->clear();
    }
}

TEST_F(MainWindowLifecycle, geometryComesFromTheSettingsAndStaysReachable)
{
    // state=1 leaves the window in normal state with the stored position, size and splitter width.
    presetIni("[Window]\r\nleft=40\r\ntop=60\r\nwidth=640\r\nheight=480\r\nsplitter1=210\r\nstate=1\r\n");
    startUp();
    EXPECT_EQ(m_window->pos(), QPoint(40, 60));
    EXPECT_EQ(m_window->size(), QSize(640, 480));
    EXPECT_EQ(m_window->splitter()->sizes().value(0), 210);
    EXPECT_FALSE(m_window->isMaximized());
    m_window.reset();

    // A left edge of -900 lies off the desktop, so the window is moved to 10, 10.
    presetIni("[Window]\r\nleft=-900\r\ntop=60\r\nstate=1\r\n");
    startUp();
    EXPECT_EQ(m_window->pos(), QPoint(10, 10)); // moved back onto the desktop
    m_window.reset();

    // state=2 starts the window maximised.
    presetIni("[Window]\r\nstate=2\r\n");
    startUp();
    EXPECT_TRUE(m_window->isMaximized());
}

TEST_F(MainWindowLifecycle, missingTodayTemplateEndsTheStart)
{
    QTemporaryDir emptyData;
    ASSERT_TRUE(emptyData.isValid());
    // The third argument points the program's data at an empty folder, so the today template is
    // missing and create fails.
    EXPECT_FALSE(create({}, true, emptyData.path()));
    // The fatal handler runs once and the prompter shows the message naming the missing template.
    EXPECT_EQ(m_fatal.calls(), 1);
    EXPECT_TRUE(m_prompter.texts().contains(
        QStringLiteral("Could not load template \"today.htm\", please re-install Ostravelina")));
}

TEST_F(MainWindowLifecycle, uninstallSwitchShowsItsDialogAndEnds)
{
    // -uninstall shows its dialog, ends through the fatal handler with code 0 and never creates a
    // tab.
    EXPECT_FALSE(create({ QStringLiteral("-uninstall") }));
    EXPECT_TRUE(m_log->contains(QStringLiteral("showUninstallDialog")));
    EXPECT_EQ(m_fatal.calls(), 1);
    EXPECT_EQ(m_fatal.lastCode(), 0);
    EXPECT_FALSE(m_log->contains(QStringLiteral("createFirstTab")));
}

TEST_F(MainWindowLifecycle, alwaysOnTopIsSavedOnlyOnceStartedAndNotWhileClosing)
{
    ASSERT_TRUE(create());
    m_window->setAlwaysOnTop(true);
    EXPECT_TRUE(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Before start-up completes, the flag is applied to the window but no ini file is written.
    EXPECT_FALSE(QFile::exists(iniFile()));

    m_window->show();
    QCoreApplication::processEvents();
    m_window->setAlwaysOnTop(false);
    // After start-up each change is written at once, both off and on.
    EXPECT_EQ(
        TAnsiIniFile(iniFile()).ReadString(QStringLiteral("General"), QStringLiteral("AlwaysOnTop"), {}),
        QStringLiteral("0"));
    m_window->setAlwaysOnTop(true);
    EXPECT_EQ(
        TAnsiIniFile(iniFile()).ReadString(QStringLiteral("General"), QStringLiteral("AlwaysOnTop"), {}),
        QStringLiteral("1"));
    EXPECT_TRUE(m_window->isVisible()); // not hidden by the change

    // Closing switches the window back but keeps the setting on.
    m_window->requestExit();
    // Closing removes the flag from the window but leaves the saved setting at 1.
    EXPECT_FALSE(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(
        TAnsiIniFile(iniFile()).ReadString(QStringLiteral("General"), QStringLiteral("AlwaysOnTop"), {}),
        QStringLiteral("1"));
}

TEST_F(MainWindowLifecycle, changingTheLanguageReappliesTextsAndSaves)
{
    startUp();
    EXPECT_EQ(m_window->navigationBar()->itemText(0), QStringLiteral("Notes"));
    m_window->changeLanguage(QStringLiteral("german.lng"));
    // After loading the German file, the item text comes from the loaded translation.
    EXPECT_EQ(m_window->navigationBar()->itemText(0), GetText(2173));
    // The translated text must differ from the English one, otherwise the check above would prove
    // nothing.
    EXPECT_NE(GetText(2173), QStringLiteral("Notes"));
    EXPECT_EQ(TAnsiIniFile(iniFile()).ReadString(QStringLiteral("General"), QStringLiteral("Language"), {}),
        QStringLiteral("german.lng"));
    // Switching back brings the English text back.
    m_window->changeLanguage(QStringLiteral("english.lng"));
    EXPECT_EQ(m_window->navigationBar()->itemText(0), QStringLiteral("Notes"));
}

TEST_F(MainWindowLifecycle, housekeepingOnClosingCleansTheTrash)
{
    startUp();
    const QString old = Settings().trashFolder + QStringLiteral("/gone.rvf");
    writeText(old, "x");
    // The old trash file is dated 30 days back, while the fresh one keeps the current time.
    ASSERT_TRUE(SetFileTimes(old, QDateTime::currentDateTime().addDays(-30)));
    const QString fresh = Settings().trashFolder + QStringLiteral("/kept.rvf");
    writeText(fresh, "x");
    // Housekeeping asked for with false does nothing and returns false less than a day after the
    // start, so the old file stays.
    EXPECT_FALSE(m_window->runDailyHousekeeping(false)); // less than a day since the start
    EXPECT_TRUE(QFile::exists(old));
    m_window->requestExit();
    // Closing cleans the trash: the old file goes and the fresh one stays.
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(fresh));
}

namespace {

// Notes the window's first paint in the call log.
class FirstPaintRecorder : public QObject
{
public:
    // The recorder keeps a reference to the log, so it must not outlive that list.
    explicit FirstPaintRecorder(QStringList &log)
        : m_log(log)
    { }

protected:
    // Only the first paint is logged, so later repaints add nothing; returning false lets every
    // event, paint included, reach the window.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_log.contains(QStringLiteral("paint")))
            m_log.append(QStringLiteral("paint"));
        return false;
    }

private:
    QStringList &m_log;
};

} // namespace

// A large note takes seconds to load: the window has painted before the
// notes of the last run load, so it never stays black meanwhile.
TEST_F(MainWindowLifecycle, theWindowPaintsBeforeTheNotesOfTheLastRunLoad)
{
    ASSERT_TRUE(create());
    FirstPaintRecorder recorder(*m_log);
    // The filter is installed before show so the first paint cannot be missed.
    m_window->installEventFilter(&recorder);
    m_window->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_window->startupComplete());
    m_window->removeEventFilter(&recorder);
    // The paint must come before the last run's tabs are reopened and the first note is opened.
    EXPECT_TRUE(inOrder(*m_log, { "paint", "reopenTabFile", "openFirstNote" }));
}

// Temporary files of saves cut short (a crash, kill -9) are removed from the
// notes folder too, not only from the config folder.
TEST_F(MainWindowLifecycle, housekeepingRemovesStaleTemporarySaveFilesFromTheNotesFolder)
{
    startUp();
    ASSERT_FALSE(Settings().notesFolder.isEmpty());
    // The stale file is named like a temporary copy of Plan.rvf left by a save that was cut short.
    const QString stale = Settings().notesFolder + QStringLiteral("/.Plan.rvf.k3x9q1~");
    const QString note = Settings().notesFolder + QStringLiteral("/Plan.rvf");
    writeText(note, "a note");
    writeText(stale, "a copy of the note left by a save cut short");
    // The stale file is dated two days back by the program's own clock.
    ASSERT_TRUE(SetFileTimes(stale, ov::clock().now().addDays(-2)));
    // Housekeeping asked for with true runs at once, removes the stale copy and keeps the note
    // itself.
    EXPECT_TRUE(m_window->runDailyHousekeeping(true));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(note));
}

// The real stores: what was loaded at the first show is saved at closing;
// a store never loaded (closing during start-up) leaves its file alone.
class MainWindowStores : public MainWindowFixture
{
protected:
    // Only the tray is given in the parts, and the arguments hold nothing but the program path, so
    // no command-line switch applies. Returns false when Create fails; with show set, events are
    // processed so that start-up completes.
    bool startReal(bool show)
    {
        MainWindowParts parts;
        parts.tray = std::make_unique<FakeTray>(true);
        m_window = std::make_unique<TfrmMain>(std::move(parts));
        MainWindowContext context;
        context.arguments = { programFolder() + QStringLiteral("/ostravelina") };
        context.folders.programFilePath = programFolder() + QStringLiteral("/ostravelina");
        if (!m_window->Create(context))
            return false;
        if (show) {
            m_window->show();
            QCoreApplication::processEvents();
        }
        return true;
    }
};

TEST_F(MainWindowStores, closingSavesTheLoadedStoresOnly)
{
    QStringList stores;
    for (const char *name : { "alarm.xml", "todo.xml", "contacts.xml", "planner.xml" })
        stores << configFolder() + QLatin1Char('/') + QString::fromLatin1(name);
    for (const QString &store : stores)
        writeText(store, "not even xml");
    ASSERT_TRUE(startReal(false));
    // Shutting down without a show leaves each store unloaded, so every file must stay byte for
    // byte as it was.
    m_window->shutdown();
    for (const QString &store : stores)
        EXPECT_EQ(readText(store), QByteArray("not even xml")) << store.toStdString();
    m_window.reset();

    // With the files removed, the stores start empty; after a full start and exit each file is
    // written out and contains a root element.
    for (const QString &store : stores)
        QFile::remove(store);
    ASSERT_TRUE(startReal(true));
    ASSERT_TRUE(m_window->startupComplete());
    m_window->requestExit();
    for (const QString &store : stores)
        EXPECT_TRUE(readText(store).contains("<root>")) << store.toStdString();
}
