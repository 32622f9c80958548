/*
 * Provides a gtest fixture that builds a TfrmMain from MainWindowParts whose services, modules,
 * stores and tray are recording fakes, all appending to one shared string log. Tests call create
 * or startUp, then use count and indexOf on the log to check which life-cycle calls happened and
 * in what order. The notes module and the stores carry public flags that choose their return
 * values; configure lets a derived fixture set the notes flags while the module is being made. The
 * log sits behind a QSharedPointer, so entries written during the window's destruction stay
 * readable afterwards.
 */
#pragma once

// Builds a real main window on a temporary data folder, with the calls of its
// life cycle recorded through recording modules, stores and utilities, and a
// tray whose availability the test chooses.

#include "core/FatalExit.h"
#include "core/Settings.h"
#include "core/StartupOptions.h"
#include "organiser/stores/OrganiserStores.h"
#include "support/ScriptedPrompter.h"
#include "ui/calendar/CalendarModule.h"
#include "ui/contacts/ContactsModule.h"
#include "ui/notes/NotesModule.h"
#include "ui/shell/MainWindowServices.h"
#include "ui/shell/TfrmMain.h"
#include "ui/shell/TrayIcon.h"
#include "ui/todo/TodoModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSharedPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ov::test {

// The utilities of the frame: every call is appended to a log that outlives
// the window, so the destruction order can be read too.
class RecordingServices : public MainWindowServices
{
public:
    explicit RecordingServices(QSharedPointer<QStringList> log)
        : m_log(std::move(log))
    { }

    void startClockTimer() override { add("startClockTimer"); }
    void saveToolbarLayout() override { add("saveToolbarLayout"); }
    void loadToolbarLayout() override { add("loadToolbarLayout"); }
    void announceProgramEnd() override { add("announceProgramEnd"); }
    void deleteOldAutoBackups() override { add("deleteOldAutoBackups"); }
    void createAutostartEntry() override { add("createAutostartEntry"); }
    void showUninstallDialog() override { add("showUninstallDialog"); }
    void reportError(const QString &text) override { add(QStringLiteral("reportError ") + text); }

private:
    // Two overloads, so literals and built strings can both be logged without conversions at the
    // call sites.
    void add(const char *call) { m_log->append(QString::fromLatin1(call)); }
    void add(const QString &call) { m_log->append(call); }
    QSharedPointer<QStringList> m_log;
};

// The Notes module with its life-cycle steps recorded. Without `realNotes`
// the steps only record (no tab file, no note is touched); with it they
// reach the real tabs and tree as well.
class RecordingNotes : public NotesModule
{
public:
    RecordingNotes(QSharedPointer<QStringList> log, ModuleHost &host, QObject *parent)
        : NotesModule(host, parent)
        , m_log(std::move(log))
    { }

    // What reopenTabFile returns while realNotes is off.
    bool reopenOpensNotes = false;
    // With realNotes off, saveAndCloseNotes succeeds only when this is set and at least one folder
    // was passed.
    bool notesOfMarkedFoldersClosed = false;
    // The answer isNoteOpen gives while realNotes is off; such calls are not logged.
    bool noteAlreadyOpen = false;
    // Returned by markedLocationFolders as the folders to close.
    QStringList marked;
    // Must be set before the window calls any step, which configure allows.
    bool realNotes = false;

protected:
    void createFirstTab() override
    {
        add("createFirstTab");
        if (realNotes)
            NotesModule::createFirstTab();
    }
    void loadNoteTree(const QString &folder) override
    {
        // Logged as "fillNoteTree", not under the method's name; tests search for that text.
        add(QStringLiteral("fillNoteTree ") + folder);
        if (realNotes)
            NotesModule::loadNoteTree(folder);
    }
    bool reopenTabFile() override
    {
        add("reopenTabFile");
        return realNotes ? NotesModule::reopenTabFile() : reopenOpensNotes;
    }
    void writeTabFile() override
    {
        add("writeTabFile");
        if (realNotes)
            NotesModule::writeTabFile();
    }
    bool isNoteOpen(const QString &path) override
    {
        return realNotes ? NotesModule::isNoteOpen(path) : noteAlreadyOpen;
    }
    bool openStartNote(const QString &path, bool inNewTab) override
    {
        // Logged as "openNoteFile <path> new|active"; without realNotes the open always counts as
        // successful.
        add(QStringLiteral("openNoteFile %1 %2")
                .arg(path, inNewTab ? QStringLiteral("new") : QStringLiteral("active")));
        return realNotes ? NotesModule::openStartNote(path, inNewTab) : true;
    }
    // The comma operator logs the call first and then returns marked.
    QStringList markedLocationFolders() override { return add("markedLocationFolders"), marked; }
    bool saveAndCloseNotes(bool closeEncrypted, const QStringList &folders) override
    {
        add(QStringLiteral("saveAndCloseNotes %1 %2")
                .arg(int(closeEncrypted))
                .arg(folders.join(QLatin1Char(','))));
        if (realNotes)
            return NotesModule::saveAndCloseNotes(closeEncrypted, folders);
        return notesOfMarkedFoldersClosed && !folders.isEmpty();
    }
    // Logged as "saveFolderIndex" and never forwarded, even with realNotes.
    void storeFolderIndex() override { add("saveFolderIndex"); }
    void closeAllTabs() override
    {
        add("closeAllTabs");
        if (realNotes)
            NotesModule::closeAllTabs();
    }
    void closeActiveNote() override
    {
        add("closeActiveNote");
        if (realNotes)
            NotesModule::closeActiveNote();
    }
    void freeTabs() override
    {
        add("freeTabs");
        if (realNotes)
            NotesModule::freeTabs();
    }

public:
    void openFirstNote() override
    {
        add("openFirstNote");
        if (realNotes)
            NotesModule::openFirstNote();
    }

private:
    void add(const char *call) { m_log->append(QString::fromLatin1(call)); }
    void add(const QString &call) { m_log->append(call); }
    QSharedPointer<QStringList> m_log;
};

// An organiser module with its life-cycle hooks recorded as
// "<module> <hook> [arguments]" before the module's own part runs.
template<class Base> class RecordingModule : public Base
{
public:
    // The log and the name come first; all remaining arguments go to Base's constructor, such as
    // the host, stores and parent that makeModule passes.
    template<class... Args>
    RecordingModule(QSharedPointer<QStringList> log, const char *name, Args &&...args)
        : Base(std::forward<Args>(args)...)
        , m_log(std::move(log))
        , m_name(QString::fromLatin1(name))
    { }

    // Each hook is logged before Base runs, so any entries the module's own work adds come after
    // it.
    void create() override { add(u"create"), Base::create(); }
    void load() override { add(u"load"), Base::load(); }
    void applySettings() override { add(u"applySettings"), Base::applySettings(); }
    void loadLayouts() override { add(u"loadLayouts"), Base::loadLayouts(); }
    void storeLoaded(OrganiserStores &stores, StoreKind store, bool loaded) override
    {
        add(QStringLiteral("storeLoaded %1 %2").arg(StoreName(store)).arg(int(loaded)));
        Base::storeLoaded(stores, store, loaded);
    }
    void windowShown() override { add(u"windowShown"), Base::windowShown(); }
    void startSecondPhase(const StartupOptions &options) override
    {
        add(u"startSecondPhase");
        Base::startSecondPhase(options);
    }
    bool save(bool closeEncrypted, bool closeMarkedLocations) override
    {
        // For example, "Calendar save 1 0" means closeEncrypted was set and closeMarkedLocations
        // was not.
        add(QStringLiteral("save %1 %2").arg(int(closeEncrypted)).arg(int(closeMarkedLocations)));
        return Base::save(closeEncrypted, closeMarkedLocations);
    }
    void saveLayouts() override { add(u"saveLayouts"), Base::saveLayouts(); }
    void saveForNextStart() override { add(u"saveForNextStart"), Base::saveForNextStart(); }
    void close() override { add(u"close"), Base::close(); }
    void free() override { add(u"free"), Base::free(); }
    void minimised() override { add(u"minimised"), Base::minimised(); }
    void restored(bool closedAtMinimise) override
    {
        add(QStringLiteral("restored %1").arg(int(closedAtMinimise)));
        Base::restored(closedAtMinimise);
    }

    // Calendar leaves the switch and reaches the final return, so every path returns a name.
    static QString StoreName(StoreKind store)
    {
        switch (store) {
        case StoreKind::Alarms:
            return QStringLiteral("Alarms");
        case StoreKind::Todo:
            return QStringLiteral("Todo");
        case StoreKind::Contacts:
            return QStringLiteral("Contacts");
        case StoreKind::Calendar:
            break;
        }
        return QStringLiteral("Calendar");
    }

private:
    void add(QStringView hook) { m_log->append(m_name + QLatin1Char(' ') + hook.toString()); }
    QSharedPointer<QStringList> m_log;
    QString m_name;
};

// Stores that only record: no file is read or written.
class RecordingStores : public OrganiserStores
{
public:
    explicit RecordingStores(QSharedPointer<QStringList> log)
        : m_log(std::move(log))
    { }

    bool todoLoads = true;
    bool contactsLoad = false;

    void create() override { m_log->append(QStringLiteral("createStores")); }
    bool load(StoreKind store) override
    {
        switch (store) {
        case StoreKind::Todo:
            // Logs the call, then returns the chosen outcome; alarms and calendar always load.
            return m_log->append(QStringLiteral("loadTodoStore")), todoLoads;
        case StoreKind::Contacts:
            return m_log->append(QStringLiteral("loadContactStore")), contactsLoad;
        case StoreKind::Alarms:
            return m_log->append(QStringLiteral("loadAlarmStore")), true;
        case StoreKind::Calendar:
            break;
        }
        return m_log->append(QStringLiteral("loadCalendarStore")), true;
    }
    void purgeFinishedTodos(int days) override
    {
        m_log->append(QStringLiteral("purgeFinishedTodos %1").arg(days));
    }
    void purgeOldAppointments(int days) override
    {
        m_log->append(QStringLiteral("purgeOldAppointments %1").arg(days));
    }
    void save() override { m_log->append(QStringLiteral("saveStores")); }
    void free() override { m_log->append(QStringLiteral("destroyStores")); }

private:
    QSharedPointer<QStringList> m_log;
};

class FakeTray : public TrayIcon
{
public:
    explicit FakeTray(bool available)
        : m_available(available)
    { }
    bool isAvailable() const override { return m_available; }
    // An unavailable tray never becomes visible, even after setVisible(true).
    void setVisible(bool visible) override { m_visible = visible && m_available; }
    bool isVisible() const override { return m_visible; }
    void setContextMenu(QMenu *menu) override { m_menu = menu; }
    QMenu *contextMenu() const { return m_menu; }
    // Tooltips are dropped because no test reads them.
    void setToolTip(const QString &) override { }
    // Emits activated as a user's click on the tray would.
    void click() { emit activated(); }

private:
    bool m_available;
    bool m_visible = false;
    QMenu *m_menu = nullptr;
};

// One window per test on its own folders. The program folder holds
// "vpcommon.ini" with "Portable=1", so all data stays beside it and nothing
// reaches the user's settings.
class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(programFolder()));
        // The file is written with CRLF line ends.
        writeText(programFolder() + QStringLiteral("/vpcommon.ini"), "[general]\r\nPortable=1\r\n");
    }

    void TearDown() override
    {
        // The window goes first, while the log and the temporary folder still exist; m_services,
        // m_stores, m_tray and m_notes point into parts that were handed to it.
        m_window.reset();
        // The shared settings get a fresh AAA_STRUCT so values from this test do not carry into
        // the next.
        Settings() = AAA_STRUCT();
    }

    QString programFolder() const { return m_dir.filePath(QStringLiteral("prog")); }
    QString configFolder() const { return programFolder() + QStringLiteral("/config"); }
    QString iniFile() const { return configFolder() + QStringLiteral("/velinpad.ini"); }

    // ASSERT_TRUE here only returns from writeText; the failure is still recorded, but the caller
    // goes on.
    static void writeText(const QString &path, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // A file that cannot be opened reads as empty.
    static QByteArray readText(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Settings for velinpad.ini, written before the window is created.
    void presetIni(const QByteArray &text) { writeText(iniFile(), text); }

    // Creates the window (not yet shown). Returns Create's result.
    bool create(QStringList extraArgs = {}, bool trayAvailable = true, QString programData = {})
    {
        MainWindowParts parts;
        parts.services = std::make_unique<RecordingServices>(m_log);
        // The raw pointers are taken before parts is moved into the window, so the test can still
        // reach the fakes.
        m_services = static_cast<RecordingServices *>(parts.services.get());
        // The window calls this for each module it makes. Notes leaves the switch, so the notes
        // module is always a RecordingNotes; it is stored in m_notes and passed to configure
        // before the window receives it.
        parts.makeModule = [this](Module module, ModuleHost &host, OrganiserStores &stores, QObject *parent) -> MainModule * {
            switch (module) {
            case Module::Todo:
                return new RecordingModule<TodoModule>(m_log, "Todo", host, stores, parent);
            case Module::Calendar:
                return new RecordingModule<CalendarModule>(m_log, "Calendar", host, stores, parent);
            case Module::Contacts:
                return new RecordingModule<ContactsModule>(m_log, "Contacts", host, stores, parent);
            case Module::Notes:
                break;
            }
            m_notes = new RecordingNotes(m_log, host, parent);
            configure(*m_notes);
            return m_notes;
        };
        parts.stores = std::make_unique<RecordingStores>(m_log);
        m_stores = static_cast<RecordingStores *>(parts.stores.get());
        parts.tray = std::make_unique<FakeTray>(trayAvailable);
        m_tray = static_cast<FakeTray *>(parts.tray.get());
        m_window = std::make_unique<TfrmMain>(std::move(parts));
        MainWindowContext context;
        // The first argument is the program path, as on a real command line; extraArgs follow it.
        context.arguments = QStringList { programFolder() + QStringLiteral("/ostravelina") } + extraArgs;
        context.folders.programFilePath = programFolder() + QStringLiteral("/ostravelina");
        context.folders.loginName = QStringLiteral("tester");
        // Empty unless a test passes a folder.
        context.programDataFolder = programData;
        return m_window->Create(context);
    }

    // Create, show, and let the second start-up phase run.
    void startUp(QStringList extraArgs = {}, bool trayAvailable = true)
    {
        ASSERT_TRUE(create(std::move(extraArgs), trayAvailable));
        m_window->show();
        // A single pass of the event loop must be enough for the second start-up phase to finish.
        QCoreApplication::processEvents();
        ASSERT_TRUE(m_window->startupComplete());
    }

    // Runs while the notes module is being made, before the window uses it; derived fixtures set
    // its flags here.
    virtual void configure(RecordingNotes &) { }

    // Counts only entries equal to call in full, arguments included.
    qsizetype count(const QString &call) const { return m_log->count(call); }
    // The first occurrence, or -1 when there is none; comparing two results checks their order.
    qsizetype indexOf(const QString &call) const { return m_log->indexOf(call); }

    QTemporaryDir m_dir;
    ScriptedPrompter m_prompter;
    FatalExitRecorder m_fatal;
    // A new log for each fixture, so every test starts from an empty record.
    QSharedPointer<QStringList> m_log = QSharedPointer<QStringList>::create();
    RecordingServices *m_services = nullptr;
    RecordingNotes *m_notes = nullptr;
    RecordingStores *m_stores = nullptr;
    FakeTray *m_tray = nullptr;
    std::unique_ptr<TfrmMain> m_window;
};

} // namespace ov::test
