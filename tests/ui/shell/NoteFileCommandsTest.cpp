/*
 * Drives the notes module's file commands (new note and folder, rename, delete, move by drop,
 * restoring a generation, stepping) through the real main window's menu actions and tree menu. It
 * then checks the files on disk, the tree outline, the active tab and the messages shown. Each
 * test calls start to build the window and write its notes, picks entries with select or open,
 * queues answers for the name dialog with answerName and for questions through m_prompter, and
 * then triggers an action. SetUp replaces the name dialog with a lambda that answers from m_names
 * and records each request in m_asked, and TearDown removes it. FailingNoteFiles and FakeClock
 * objects inject failures or a set clock for the steps that run while they exist.
 */
#include "ui/notes/NoteFileCommands.h"

#include "support/MainWindowHarness.h"
#include "support/ModalHelper.h"
#include "documents/rvf/Rvf.h"
#include "notes/FailingNoteFiles.h"
#include "notes/NoteFileOps.h"
#include "notes/NoteTreeModel.h"
#include "notes/NoteTreeTestSupport.h"
#include "support/FakeClock.h"
#include "support/TestFiles.h"
#include "ui/widgets/ColorPicker.h"
#include "ui/commands/MainMenus.h"
#include "ui/notes/NoteTabs.h"
#include "ui/richtext/NoteTextEdit.h"
#include "ui/notes/NoteTreeMenu.h"
#include "ui/notes/NoteTreeView.h"
#include "ui/notes/TMyNote.h"
#include "ui/notes/TdlgNoteProp.h"
#include "ui/notes/TdlgRestoreBakFile.h"
#include "utilities/translation/Translation.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace ov;
using namespace ov::test;

namespace {

// Sentinel answer: the asker swaps it for the name the dialog proposed, so a test can accept
// whatever counter name the command chose without spelling it out.
const QString kKeepProposed = QStringLiteral("<proposed>");

// Fixture on a real main window with real note files; name answers are queued in m_names, and
// every dialog shown is logged in m_asked as "caption|name|color".
class NoteFileCommandsTest : public MainWindowFixture
{
protected:
    // Asks the base fixture for real notes, since every test here checks note files on disk.
    void configure(RecordingNotes &notes) override { notes.realNotes = true; }

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The name dialog answers from the queue and records what it showed.
        TdlgNoteProp::setAsker([this](QWidget *, const QString &caption, const QString &name,
                                   const QString &color) -> std::optional<NoteProperties> {
            // The request is logged even when no answer is queued, so a test sees the caption and
            // proposal; a caption C, the proposal "~New" and no colour give "C|~New|".
            m_asked << caption + QLatin1Char('|') + name + QLatin1Char('|') + color;
            // With nothing queued the asker returns no properties, which acts as a cancel; tests
            // use this to end a command quietly.
            if (m_names.isEmpty())
                return std::nullopt;
            // Answers are consumed in order, so a test queues one answerName per dialog the
            // command will show.
            NoteProperties answer = m_names.takeFirst();
            if (answer.name == kKeepProposed)
                answer.name = name;
            return answer;
        });
    }
    void TearDown() override
    {
        // The asker captures this fixture, so it is cleared before the base fixture tears down,
        // and no dialog shown later can call it.
        TdlgNoteProp::setAsker({});
        MainWindowFixture::TearDown();
    }

    // Creates the window, writes the notes ("Work/Plan" for a text note,
    // "Work/" for a folder) and shows the tree with them.
    void start(const QStringList &entries)
    {
        // ASSERT inside a helper returns only from start; the calling test keeps running after a
        // failure here.
        ASSERT_TRUE(create());
        m_notes = Settings().notesFolder;
        for (const QString &e : entries) {
            // A trailing slash marks a folder: "Work/" only makes the folder, while "Work/Plan"
            // writes Work/Plan.rvf holding the text "Work/Plan text".
            if (e.endsWith(QLatin1Char('/')))
                ASSERT_TRUE(QDir().mkpath(path(e)));
            else
                writeNote(e, e + QStringLiteral(" text"));
        }
        // The window is shown and pending events are handled before the refresh, so the tree lists
        // the files written above.
        m_window->show();
        QCoreApplication::processEvents();
        refresh();
        // Messages raised while starting are cleared, so each test's expectations on
        // m_prompter.texts() see only its own commands.
        m_prompter.clear();
    }
    void refresh() { action("ActionRefreshNotelist")->trigger(); }

    QString path(const QString &relative) const { return m_notes + QLatin1Char('/') + relative; }
    // notePath("Work/Plan") gives "<notes>/Work/Plan.rvf"; path adds no extension, for folders and
    // .rvfenc files.
    QString notePath(const QString &relative) const { return path(relative) + QStringLiteral(".rvf"); }
    void writeNote(const QString &relative, const QString &text) const
    {
        // The parent folder is made first, so nested entries such as "Work/Sub/Plan" need no
        // separate folder entry.
        QDir().mkpath(QFileInfo(notePath(relative)).path());
        QTextDocument doc;
        doc.setPlainText(text);
        // Stored through SaveRvf, the same format textOf reads back with LoadRvf.
        writeAll(notePath(relative), SaveRvf(doc));
    }
    QString textOf(const QString &file) const
    {
        QTextDocument doc;
        // A file LoadRvf cannot load yields "<unreadable>", so a broken file never matches an
        // expected empty text.
        return LoadRvf(readAll(file), doc).loaded() ? doc.toPlainText() : QStringLiteral("<unreadable>");
    }

    // These accessors dereference pointers from the live window, so they are used only after start
    // has created it.
    NoteTreeModel &model() const { return *m_window->notesModule()->noteTreeModel(); }
    NoteTreeView &tree() const { return *m_window->notesModule()->noteTree(); }
    NoteFileCommands &commands() const { return *m_window->notesModule()->fileCommands(); }
    TMyNote *note() const { return m_window->notesModule()->noteTabs()->activeNote(); }
    QAction *action(const char *name) const { return m_window->menus()->action(QString::fromLatin1(name)); }
    // Entries are found by caption path, without the extension: "Work/Plan", not "Work/Plan.rvf".
    QModelIndex entry(const QString &captionPath) const { return EntryAt(model(), captionPath); }
    void select(const QString &captionPath) { tree().selectEntry(entry(captionPath)); }
    void open(const QString &relative)
    {
        select(relative);
        // The active note must be that very file afterwards, or the helper stops.
        ASSERT_TRUE(m_window->notesModule()->openNoteFile(notePath(relative), false));
        ASSERT_EQ(note()->fileName(), notePath(relative));
    }
    // The tree menu's item, refreshed the way opening the menu does.
    QAction *treeItem(const char *name) const
    {
        // Each lookup therefore reflects the selection at the moment it is made; the enabled
        // checks in the tree menu test depend on this.
        emit m_window->notesModule()->noteTreeMenu()->menu()->aboutToShow();
        return m_window->notesModule()->noteTreeMenu()->action(QString::fromLatin1(name));
    }
    void answerName(const QString &name, const QString &color = QString())
    {
        // An empty colour is what the dialog returns for its default colour, as the name dialog
        // test checks.
        m_names.append({ name, color });
    }
    QStringList outline() const
    {
        // Expanded states are left out; the example note of the first start too.
        QStringList lines = Outline(model()).replaceInStrings(QStringLiteral("/+"), QStringLiteral("/"));
        // Only the exact top-level line is dropped; a Hello note inside a folder would still show.
        lines.removeAll(QStringLiteral("  Hello.rvf"));
        return lines;
    }

    // Encrypts the active note with the password "pw"; its new path.
    QString encryptActive()
    {
        // The password asker is set only around the trigger and reset at once, so later password
        // questions in the test get no automatic "pw".
        TMyNote::setPasswordAsker(
            [](QWidget *, bool) -> std::optional<QString> { return QStringLiteral("pw"); });
        action("mnuFileEncrypt")->trigger();
        TMyNote::setPasswordAsker({});
        // Encryption gives the note a new file, so the name is read after the trigger; the tests
        // expect it under the .rvfenc extension.
        return note()->fileName();
    }
    // Minimising the window while a dialog or question is open closes the
    // encrypted notes (and their tabs, but the last) under that dialog.
    void minimiseMeanwhile() { m_window->AfterMinimise(false); }

    // Absolute notes folder from the settings, set by start.
    QString m_notes;
    // Queued answers for the name dialog, taken first-in first-out.
    QList<NoteProperties> m_names;
    // One "caption|name|color" line per name dialog shown, in the order shown.
    QStringList m_asked;
};

} // namespace

// --- creating -------------------------------------------------------------------------

TEST_F(NoteFileCommandsTest, twoNewNotesProposeNewThenTheCounterAndOpenAsNormalNotes)
{
    start({});
    // With the root selected, both notes go straight into the notes folder.
    tree().selectEntry(model().rootIndex());
    // The first note keeps its proposal and gets colour CC0000; the second proposal must carry the
    // counter, since "~New" now exists.
    answerName(kKeepProposed, QStringLiteral("CC0000"));
    action("mnuNew")->trigger();
    answerName(kKeepProposed);
    action("mnuNew")->trigger();

    // Both dialogs have the same caption; the proposals are "~New" then "~New-001", each with an
    // empty colour field.
    EXPECT_EQ(m_asked,
        QStringList(
            { GetText(2068) + QStringLiteral("|~New|"), GetText(2068) + QStringLiteral("|~New-001|") }));
    EXPECT_TRUE(QFileInfo(notePath(QStringLiteral("~New"))).isFile());
    // The new note is empty: textOf gives an empty string, not "<unreadable>".
    EXPECT_EQ(textOf(notePath(QStringLiteral("~New-001"))), QString());
    EXPECT_EQ(outline(), QStringList({ "Notes/", "  ~New.rvf [CC0000]", "  ~New-001.rvf" }));
    // The second note is the open one, writable, with its lock; the first
    // note's lock went with it.
    ASSERT_EQ(note()->fileName(), notePath(QStringLiteral("~New-001")));
    EXPECT_EQ(note()->kind(), nkText);
    EXPECT_FALSE(note()->IsModified());
    // The new note's editor uses the default font family from the settings.
    EXPECT_EQ(note()->editor()->document()->defaultFont().family(), Settings().defFont.name);
    EXPECT_TRUE(QFileInfo::exists(notePath(QStringLiteral("~New-001")) + QStringLiteral(".tmp")));
    EXPECT_FALSE(QFileInfo::exists(notePath(QStringLiteral("~New")) + QStringLiteral(".tmp")));
    EXPECT_EQ(tree().selectedEntry(), entry(QStringLiteral("~New-001")));
    // A successful create shows no message.
    EXPECT_TRUE(m_prompter.texts().isEmpty());

    // Typing and saving shows that the note is writable and bound to ~New-001.rvf.
    note()->editor()->insertPlainText(QStringLiteral("typed"));
    action("ActionSave")->trigger();
    EXPECT_EQ(textOf(notePath(QStringLiteral("~New-001"))), QStringLiteral("typed"));
}

TEST_F(NoteFileCommandsTest, aNewNoteGoesIntoTheSelectedNotesFolderFromAnyModule)
{
    start({ QStringLiteral("Work/Plan") });
    select(QStringLiteral("Work/Plan"));
    // The command runs while another module is current; the tree's selection still decides the
    // folder.
    m_window->SwitchModule(Module::Todo);
    answerName(QStringLiteral("Ideas"));
    action("mnuNew")->trigger();
    // Triggering mnuNew switches back to the notes module.
    EXPECT_EQ(m_window->currentModule(), Module::Notes);
    EXPECT_EQ(note()->fileName(), notePath(QStringLiteral("Work/Ideas")));
    // The target folder is expanded so the new note is visible; outline() strips expansion marks,
    // so only this line checks it.
    EXPECT_TRUE(model().isExpanded(entry(QStringLiteral("Work"))));
    EXPECT_EQ(outline(), QStringList({ "Notes/", "  Work/", "    Ideas.rvf", "    Plan.rvf" }));
}

TEST_F(NoteFileCommandsTest, aNewNoteRefusesATakenNameAndALockedOne)
{
    start({ QStringLiteral("Plan") });
    tree().selectEntry(model().rootIndex());
    // The active note's file before the attempts; no failed create may replace it.
    const QString opened = note()->fileName();
    // "Plan" exists, which gives the first expected message and leaves Plan.rvf's text as it was.
    answerName(QStringLiteral("Plan"));
    action("mnuNew")->trigger();
    // A lock held elsewhere on Busy.rvf makes the create fail with the insert error, and no file
    // is made.
    const std::unique_ptr<TMyLockFile> held = LockNotePath(notePath(QStringLiteral("Busy")));
    ASSERT_TRUE(held);
    FakeClock clock; // the lock's retries
    answerName(QStringLiteral("Busy"));
    action("mnuNew")->trigger();
    // Cancelled and empty names end quietly.
    action("mnuNew")->trigger();
    // An empty name is returned by the asker, but the command shows nothing for it.
    answerName(QString());
    action("mnuNew")->trigger();

    // Exactly two messages: the taken name, then the locked one; the cancel and the empty name add
    // none.
    EXPECT_EQ(
        m_prompter.texts(), QStringList({ GetText(2073), QStringLiteral("Error inserting new note!") }));
    EXPECT_EQ(textOf(notePath(QStringLiteral("Plan"))), QStringLiteral("Plan text"));
    EXPECT_FALSE(QFileInfo::exists(notePath(QStringLiteral("Busy"))));
    EXPECT_EQ(note()->fileName(), opened);
    EXPECT_EQ(outline(), QStringList({ "Notes/", "  Plan.rvf" }));
}

// A full disk (or no permission) is said as the system says it; the name
// itself was fine. Nothing is left behind: no file, no entry, no lock.
TEST_F(NoteFileCommandsTest, aNewNoteThatCannotBeWrittenSaysWhatFailed)
{
    start({ QStringLiteral("Plan") });
    tree().selectEntry(model().rootIndex());
    const QString opened = note()->fileName();
    // While this object exists, writes fail with failWriteError.
    FailingNoteFiles files;
    files.failWrite = true;
    // Each error is tried in turn with a fresh message log and a fresh queued name.
    for (const int error : { ENOSPC, EACCES }) {
        SCOPED_TRACE(error);
        m_prompter.clear();
        files.failWriteError = error;
        answerName(QStringLiteral("Fresh"));
        action("mnuNew")->trigger();
        // Expected form: the translated heading, a newline, the path in quotes, then ": " and
        // strerror's text for the error.
        const QString expected = GetText(2870) + QStringLiteral("\n\"") + notePath(QStringLiteral("Fresh"))
            + QStringLiteral("\": ") + QString::fromLocal8Bit(std::strerror(error));
        EXPECT_EQ(m_prompter.texts(), QStringList({ expected }));
        // The generic text must not be used in place of the system's reason.
        EXPECT_NE(m_prompter.texts().value(0), GetText(1005));
        EXPECT_FALSE(QFileInfo::exists(notePath(QStringLiteral("Fresh"))));
        // No lock file is left behind after either failure.
        EXPECT_FALSE(QFileInfo::exists(notePath(QStringLiteral("Fresh")) + QStringLiteral(".tmp")));
    }
    // The note open before the attempts is still the active one.
    EXPECT_EQ(note()->fileName(), opened);
    EXPECT_EQ(outline(), QStringList({ "Notes/", "  Plan.rvf" }));
}

TEST_F(NoteFileCommandsTest, aNewNoteTakesANewTabBesideALockedTabOrWhenTheSettingWantsIt)
{
    start({ QStringLiteral("Plan") });
    open(QStringLiteral("Plan"));
    NoteTabs &tabs = *m_window->notesModule()->noteTabs();
    // With the active tab locked, the new note cannot replace it and takes a second tab.
    tabs.setTabLocked(tabs.activeIndex(), true);
    answerName(QStringLiteral("First"));
    action("mnuNew")->trigger();
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.noteAt(0)->fileName(), notePath(QStringLiteral("Plan")));
    EXPECT_EQ(tabs.activeIndex(), 1);
    EXPECT_EQ(note()->fileName(), notePath(QStringLiteral("First")));

    // With alwaysOpenNotesInNewTabs on, a third tab is used even though the active tab is not
    // locked; earlier tabs keep their order.
    Settings().alwaysOpenNotesInNewTabs = true;
    answerName(QStringLiteral("Second"));
    action("mnuNew")->trigger();
    ASSERT_EQ(tabs.count(), 3);
    EXPECT_EQ(tabs.noteAt(1)->fileName(), notePath(QStringLiteral("First")));
    EXPECT_EQ(note()->fileName(), notePath(QStringLiteral("Second")));

    // Deleting a note open in another tab goes to that tab; its tab stays.
    select(QStringLiteral("First"));
    // One Yes answers the delete question.
    m_prompter.queueAnswer(MessageResult::Yes);
    treeItem("mnuRightFileDelete")->trigger();
    // Index 1 is First's tab, activated by the delete, and Second is still at index 2, so no tab
    // was removed.
    EXPECT_EQ(tabs.activeIndex(), 1);
    EXPECT_FALSE(QFileInfo::exists(notePath(QStringLiteral("First"))));
    EXPECT_EQ(tabs.noteAt(2)->fileName(), notePath(QStringLiteral("Second")));
}

TEST_F(NoteFileCommandsTest, aNewFolderIsCreatedBesideTheSelectedNoteWithItsColour)
{
    start({ QStringLiteral("Work/Plan") });
    // The selection is a note, so the folder is created beside it inside Work.
    select(QStringLiteral("Work/Plan"));
    // A dot in a folder name is accepted.
    answerName(QStringLiteral("2026.Q1"), QStringLiteral("0000FF"));
    action("mnuFolderCreate")->trigger();
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Work/2026.Q1"))).isDir());
    EXPECT_EQ(tree().selectedEntry(), entry(QStringLiteral("Work/2026.Q1")));
    // The folder dialog opens with an empty proposed name and colour, unlike the note dialog's
    // "~New".
    EXPECT_EQ(m_asked, QStringList({ GetText(2078) + QStringLiteral("||") }));

    // The new folder is selected now: the next one would go into it.
    select(QStringLiteral("Work/Plan"));
    // With Plan selected again the second folder would go into Work, where 2026.Q1 exists, so it
    // is refused.
    answerName(QStringLiteral("2026.Q1"));
    action("mnuFolderCreate")->trigger();
    EXPECT_EQ(m_prompter.texts(), QStringList({ GetText(2074) }));
    // The refused create leaves a single folder, with the colour from the first answer.
    EXPECT_EQ(outline(), QStringList({ "Notes/", "  Work/", "    2026.Q1/ [0000FF]", "    Plan.rvf" }));
}

// --- the name dialog -------------------------------------------------------------------------

TEST_F(NoteFileCommandsTest, theNameDialogKeepsRefusedAndEmptyNamesAndStoresTheDefaultColourEmpty)
{
    // The window is not started here: the messages need the texts loaded.
    ASSERT_TRUE(LoadLanguage(QStringLiteral("english.lng"), QStringLiteral(OV_SOURCE_DIR "/resources/lang")));
    // The dialog is built directly, without the window or the fixture's asker.
    TdlgNoteProp dialog;
    // setFields sets the caption, the name and the colour, which reads back unchanged.
    dialog.setFields(QStringLiteral("Rename note"), QStringLiteral("plan"), QStringLiteral("00FF00"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rename note"));
    EXPECT_EQ(dialog.properties().colorText, QStringLiteral("00FF00"));
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("dfName"));
    ASSERT_TRUE(name);
    ASSERT_TRUE(dialog.findChild<QWidget *>(QStringLiteral("rzColorNote")));
    dialog.show();

    // Each refused character keeps the dialog open on accept and shows the same message once:
    // three names, three messages.
    for (const char *refused : { "a#b", "50%", "x/y" }) {
        name->setText(QLatin1String(refused));
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << refused;
    }
    EXPECT_EQ(m_prompter.texts(), QStringList(3, TdlgNoteProp::RefusedNameMessage()));
    // The message names what is refused, exactly as the check refuses it.
    EXPECT_TRUE(TdlgNoteProp::RefusedNameMessage().endsWith(QStringLiteral(
        ": ; , : = + < > | \" / \\ % { } # * ?")));
    // A name of spaces keeps the dialog open with its own text, the fourth message.
    name->setText(QStringLiteral("   "));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_prompter.texts().size(), 4);
    EXPECT_EQ(m_prompter.texts().value(3), GetText(2851));
    // A cleared name also keeps the dialog open, but adds no message: the count stays at four.
    name->clear();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_prompter.texts().size(), 4);

    name->setText(QStringLiteral("plan.v2"));
    // Choosing the picker's default colour must read back as an empty colour text rather than as
    // its value.
    dialog.colorPicker()->setColor(dialog.colorPicker()->defaultColor());
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.properties().name, QStringLiteral("plan.v2"));
    EXPECT_EQ(dialog.properties().colorText, QString());
}

// --- renaming ----------------------------------------------------------------------------

TEST_F(NoteFileCommandsTest, renamingOnlyTheLetterCaseMovesTheNoteInPlaceWithItsGenerations)
{
    start({ QStringLiteral("plan") });
    // A generation file, named after the note's file plus "_bak", which must follow the rename.
    writeAll(notePath(QStringLiteral("plan")) + QStringLiteral("_bak"), "older");
    open(QStringLiteral("plan"));
    // Only the letter case changes, from "plan" to "Plan".
    answerName(QStringLiteral("Plan"));
    treeItem("mnuRightFileRename")->trigger();

    // The rename dialog proposes the current caption with an empty colour.
    EXPECT_EQ(m_asked, QStringList({ GetText(2076) + QStringLiteral("|plan|") }));
    EXPECT_EQ(note()->fileName(), notePath(QStringLiteral("Plan")));
    EXPECT_EQ(note()->caption(), QStringLiteral("Plan"));
    EXPECT_EQ(textOf(notePath(QStringLiteral("Plan"))), QStringLiteral("plan text"));
    // The generation moved with the note and kept its content.
    EXPECT_EQ(readAll(notePath(QStringLiteral("Plan")) + QStringLiteral("_bak")), QByteArray("older"));
    EXPECT_FALSE(QFileInfo::exists(notePath(QStringLiteral("plan"))));
    // The lock file now sits beside the new name.
    EXPECT_TRUE(QFileInfo::exists(notePath(QStringLiteral("Plan")) + QStringLiteral(".tmp")));
    EXPECT_EQ(outline(), QStringList({ "Notes/", "  Plan.rvf" }));
}

TEST_F(NoteFileCommandsTest, notesWhoseNamesDifferOnlyInLetterCaseStayTwoNotes)
{
    // Where letter case counts, "plan" and "Plan" are two files.
    start({ QStringLiteral("plan"), QStringLiteral("Plan") });
    // The edit to "plan" stays unsaved until another note takes the tab.
    open(QStringLiteral("plan"));
    note()->editor()->insertPlainText(QStringLiteral("unsaved "));
    open(QStringLiteral("Plan"));
    EXPECT_EQ(note()->editor()->toPlainText(), QStringLiteral("Plan text"));
    // Opening "Plan" in the same tab saved "plan" first: its file now holds the typed text.
    EXPECT_EQ(textOf(notePath(QStringLiteral("plan"))), QStringLiteral("unsaved plan text"));

    // Renaming the one renames that one, not the note open beside it.
    open(QStringLiteral("plan"));
    // "plan" is open but "Plan" is selected, so the rename acts on "Plan" and opens it in the tab.
    select(QStringLiteral("Plan"));
    answerName(QStringLiteral("Other"));
    treeItem("mnuRightFileRename")->trigger();
    EXPECT_EQ(note()->fileName(), notePath(QStringLiteral("Other")));
    EXPECT_EQ(note()->editor()->toPlainText(), QStringLiteral("Plan text"));
    EXPECT_EQ(textOf(notePath(QStringLiteral("Other"))), QStringLiteral("Plan text"));
    // The other note's file is untouched by the rename.
    EXPECT_EQ(textOf(notePath(QStringLiteral("plan"))), QStringLiteral("unsaved plan text"));
    EXPECT_FALSE(QFileInfo::exists(notePath(QStringLiteral("Plan"))));
}

TEST_F(NoteFileCommandsTest, renamingANoteCarriesItsUnsavedTextGenerationsAndLockToTheNewName)
{
    start({ QStringLiteral("Work/Plan") });
    // A second generation, suffix "_bak2", which must move with the note.
    writeAll(notePath(QStringLiteral("Work/Plan")) + QStringLiteral("_bak2"), "two");
    open(QStringLiteral("Work/Plan"));
    note()->editor()->insertPlainText(QStringLiteral("unsaved "));
    answerName(QStringLiteral("Project"), QStringLiteral("008000"));
    action("ActionRenameNote")->trigger();

    const QString renamed = notePath(QStringLiteral("Work/Project"));
    EXPECT_EQ(note()->fileName(), renamed);
    EXPECT_EQ(note()->caption(), QStringLiteral("Project"));
    // The hint still names the folder the note lives in.
    EXPECT_TRUE(note()->hint().contains(QStringLiteral("Work/")));
    // The unsaved edit survives the rename: the note is still modified, and the save below writes
    // it to the new file.
    EXPECT_TRUE(note()->IsModified());
    EXPECT_EQ(readAll(renamed + QStringLiteral("_bak2")), QByteArray("two"));
    EXPECT_TRUE(QFileInfo::exists(renamed + QStringLiteral(".tmp")));
    // Nothing else remains in Work: the note, its lock and its generation all moved, and no Plan
    // file is left.
    EXPECT_EQ(QDir(path(QStringLiteral("Work"))).entryList(QDir::Files),
        QStringList({ "Project.rvf", "Project.rvf.tmp", "Project.rvf_bak2" }));
    EXPECT_EQ(outline(), QStringList({ "Notes/", "  Work/", "    Project.rvf [008000]" }));

    action("ActionSave")->trigger();
    EXPECT_EQ(textOf(renamed), QStringLiteral("unsaved Work/Plan text"));
}

TEST_F(NoteFileCommandsTest, anEncryptedNoteClosedWhileItsNewNameIsAskedIsNotRenamed)
{
    // With another tab the note's tab goes; alone it stays, empty.
    for (const bool alone : { false, true }) {
        SCOPED_TRACE(alone);
        // Each round starts a new window on fresh files; the end of the round resets the window
        // and removes the notes folder.
        start({ QStringLiteral("Other"), QStringLiteral("Secret") });
        if (!alone)
            open(QStringLiteral("Other"));
        select(QStringLiteral("Secret"));
        ASSERT_TRUE(m_window->notesModule()->openNoteFile(notePath(QStringLiteral("Secret")), !alone));
        const QString secret = encryptActive();
        const QByteArray content = readAll(secret);
        // This asker closes the encrypted note while the dialog is up, then answers "Hidden" as a
        // user would.
        TdlgNoteProp::setAsker([this](QWidget *, const QString &, const QString &,
                                   const QString &) -> std::optional<NoteProperties> {
            minimiseMeanwhile();
            return NoteProperties { QStringLiteral("Hidden"), QString() };
        });
        action("ActionRenameNote")->trigger();

        // The encrypted file keeps every byte, no Hidden file or lock exists, and Secret's own
        // lock is gone with its closed note.
        EXPECT_EQ(readAll(secret), content);
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Hidden.rvfenc"))));
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Hidden.rvfenc.tmp"))));
        EXPECT_FALSE(QFileInfo::exists(secret + QStringLiteral(".tmp")));
        EXPECT_EQ(outline(), QStringList({ "Notes/", "  Other.rvf", "  Secret.rvfenc" }));
        EXPECT_EQ(m_window->notesModule()->noteTabs()->count(), 1);
        // Whatever is active now, it is not the encrypted note and holds no password.
        EXPECT_NE(note()->fileName(), secret);
        EXPECT_FALSE(note()->hasPassword());
        // The window is reset before its folder is removed, so the next round starts from nothing.
        m_window.reset();
        QDir(m_notes).removeRecursively();
    }
}

TEST_F(NoteFileCommandsTest, renamingOntoAnExistingNoteChangesOnlyTheColour)
{
    start({ QStringLiteral("A"), QStringLiteral("B") });
    select(QStringLiteral("A"));
    // The new name "B" is taken, and a colour is given as well.
    answerName(QStringLiteral("B"), QStringLiteral("FF00FF"));
    treeItem("mnuRightFileRename")->trigger();
    // Only the message for an existing target is shown.
    EXPECT_EQ(m_prompter.texts(), QStringList({ GetText(2322) }));
    // Renaming opened the note first.
    EXPECT_EQ(note()->fileName(), notePath(QStringLiteral("A")));
    EXPECT_EQ(textOf(notePath(QStringLiteral("B"))), QStringLiteral("B text"));
    // Only the colour is applied: A keeps its name with colour FF00FF, and B's text is intact.
    EXPECT_EQ(outline(), QStringList({ "Notes/", "  A.rvf [FF00FF]", "  B.rvf" }));
}

TEST_F(NoteFileCommandsTest, aRenamedNoteWhoseOldFileCannotGoKeepsBothFilesAndShowsTheNewOne)
{
    start({ QStringLiteral("Plan") });
    open(QStringLiteral("Plan"));
    FailingNoteFiles files;
    // Deletes fail, so after the copy both Plan.rvf and Project.rvf exist on disk.
    files.failDelete = true;
    answerName(QStringLiteral("Project"));
    treeItem("mnuRightFileRename")->trigger();
    EXPECT_EQ(m_prompter.texts(),
        QStringList({ QStringLiteral("ERROR: The source note could not be deleted and will be displayed when "
                                     "your restart Ostravelina or reload the note tree.") }));
    EXPECT_EQ(note()->fileName(), notePath(QStringLiteral("Project")));
    EXPECT_TRUE(QFileInfo::exists(notePath(QStringLiteral("Plan"))));
    // The tree lists only the new name, even though the old file remains.
    EXPECT_EQ(outline(), QStringList({ "Notes/", "  Project.rvf" }));

    // A copy that fails changes nothing but tells so.
    files.failDelete = false;
    // With copies failing, the rename changes nothing: the note keeps "Project" and no Third file
    // appears.
    files.failCopy = true;
    m_prompter.clear();
    answerName(QStringLiteral("Third"));
    treeItem("mnuRightFileRename")->trigger();
    EXPECT_EQ(m_prompter.texts(), QStringList({ GetText(2321) }));
    EXPECT_EQ(note()->fileName(), notePath(QStringLiteral("Project")));
    EXPECT_FALSE(QFileInfo::exists(notePath(QStringLiteral("Third"))));
}

TEST_F(NoteFileCommandsTest, renamingAFolderSavesAndClosesTheActiveNoteAndRefusesATakenName)
{
    start({ QStringLiteral("Work/Plan"), QStringLiteral("Old/") });
    open(QStringLiteral("Work/Plan"));
    // An unsaved edit in the active note, which must reach the moved file.
    note()->editor()->insertPlainText(QStringLiteral("kept "));
    select(QStringLiteral("Work"));
    // "Old" already exists, so the rename is refused and the note stays open under Work.
    answerName(QStringLiteral("Old"));
    treeItem("mnuRightFileRename")->trigger();
    EXPECT_EQ(m_prompter.texts(), QStringList({ GetText(2324) }));
    EXPECT_EQ(note()->fileName(), notePath(QStringLiteral("Work/Plan")));

    // A free name: the active note is saved with its edit and closed, so the tab is empty and no
    // lock is left in Jobs.
    answerName(QStringLiteral("Jobs"));
    treeItem("mnuRightFileRename")->trigger();
    EXPECT_TRUE(note()->fileName().isEmpty());
    EXPECT_EQ(textOf(notePath(QStringLiteral("Jobs/Plan"))), QStringLiteral("kept Work/Plan text"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Work"))));
    EXPECT_FALSE(QFileInfo::exists(notePath(QStringLiteral("Jobs/Plan")) + QStringLiteral(".tmp")));
    EXPECT_EQ(outline(), QStringList({ "Notes/", "  Jobs/", "    Plan.rvf", "  Old/" }));
    // The tree's entry maps to the new location, not the old Work path.
    EXPECT_EQ(FilePathOf(model(), entry(QStringLiteral("Jobs/Plan"))), notePath(QStringLiteral("Jobs/Plan")));
}

// --- deleting ----------------------------------------------------------------------------

TEST_F(NoteFileCommandsTest, deletingTheOpenNoteTrashesItDatedNowAndOpensTheNextNote)
{
    start({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
    writeAll(notePath(QStringLiteral("B")) + QStringLiteral("_bak"), "gen");
    // A B.rvf already in the trash forces the counter name B-001.rvf below.
    writeAll(Settings().trashFolder + QStringLiteral("/B.rvf"), "deleted before");
    // The fake clock supplies the modification time the trashed copy is expected to carry.
    FakeClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 30, 0)));
    open(QStringLiteral("B"));

    // Answering No deletes nothing.
    m_prompter.queueAnswer(MessageResult::No);
    treeItem("mnuRightFileDelete")->trigger();
    EXPECT_TRUE(QFileInfo::exists(notePath(QStringLiteral("B"))));

    m_prompter.queueAnswer(MessageResult::Yes);
    treeItem("mnuRightFileDelete")->trigger();
    // The same question appears twice, once per attempt, with %1 replaced by the caption "B".
    EXPECT_EQ(
        m_prompter.texts(), QStringList(2, GetText(2098).replace(QStringLiteral("%1"), QStringLiteral("B"))));
    const QString trashed = Settings().trashFolder + QStringLiteral("/B-001.rvf");
    EXPECT_EQ(textOf(trashed), QStringLiteral("B text"));
    EXPECT_EQ(QFileInfo(trashed).lastModified(), QDateTime(QDate(2026, 3, 14), QTime(9, 30, 0)));
    EXPECT_FALSE(QFileInfo::exists(notePath(QStringLiteral("B"))));
    // The generation and the lock leave the notes folder along with the note.
    EXPECT_FALSE(QFileInfo::exists(notePath(QStringLiteral("B")) + QStringLiteral("_bak")));
    EXPECT_FALSE(QFileInfo::exists(notePath(QStringLiteral("B")) + QStringLiteral(".tmp")));
    EXPECT_EQ(outline(), QStringList({ "Notes/", "  A.rvf", "  C.rvf" }));
    // The next note, C, is selected and opened in place of B.
    EXPECT_EQ(tree().selectedEntry(), entry(QStringLiteral("C")));
    EXPECT_EQ(note()->fileName(), notePath(QStringLiteral("C")));
}

TEST_F(NoteFileCommandsTest, deletingTheOnlyNoteOfAFolderSelectsTheFolderAndEmptiesTheTab)
{
    start({ QStringLiteral("Work/Plan") });
    open(QStringLiteral("Work/Plan"));
    // Unsaved text, which the trash copy must contain.
    note()->editor()->insertPlainText(QStringLiteral("last words "));
    m_prompter.queueAnswer(MessageResult::Yes);
    // From the File menu while the tree has no focus: the active note.
    tree().selectEntry(model().rootIndex());
    action("mnuDelete")->trigger();
    EXPECT_TRUE(note()->fileName().isEmpty());
    EXPECT_EQ(tree().selectedEntry(), entry(QStringLiteral("Work")));
    EXPECT_EQ(outline(), QStringList({ "Notes/", "  Work/" }));
    // Saved before it went: the trash holds the last words.
    EXPECT_EQ(textOf(Settings().trashFolder + QStringLiteral("/Plan.rvf")),
        QStringLiteral("last words Work/Plan text"));
}

TEST_F(NoteFileCommandsTest, aNoteThatCannotReachTheTrashStaysInTheTree)
{
    start({ QStringLiteral("Plan") });
    select(QStringLiteral("Plan"));
    // A plain file where the trash folder should be makes the move to the trash fail.
    QDir(Settings().trashFolder).removeRecursively();
    writeAll(Settings().trashFolder, "a file in the trash folder's place");
    m_prompter.queueAnswer(MessageResult::Yes);
    treeItem("mnuRightFileDelete")->trigger();
    // The last message gives the error text and, on the next line, the note's path.
    EXPECT_EQ(
        m_prompter.texts().last(), GetText(2319) + QLatin1Char('\n') + notePath(QStringLiteral("Plan")));
    EXPECT_TRUE(QFileInfo::exists(notePath(QStringLiteral("Plan"))));
    EXPECT_EQ(outline(), QStringList({ "Notes/", "  Plan.rvf" }));
}

TEST_F(NoteFileCommandsTest, deletingAFolderTrashesItsFilesUnlessOneOfItsNotesIsOpen)
{
    start({ QStringLiteral("Work/Plan"), QStringLiteral("Work/Sub/Plan"), QStringLiteral("Other") });
    // A note inside Work/Sub is open, which blocks deleting Work.
    open(QStringLiteral("Work/Sub/Plan"));
    select(QStringLiteral("Work"));
    m_prompter.queueAnswer(MessageResult::Yes);
    treeItem("mnuRightFileDelete")->trigger();
    // The expected second message is built by FolderProblemText from a report naming that open
    // note.
    FolderTrashReport openInside;
    openInside.problem = FolderProblem::OpenNote;
    openInside.entry = notePath(QStringLiteral("Work/Sub/Plan"));
    EXPECT_EQ(m_prompter.texts(),
        QStringList({ GetText(2077).replace(QStringLiteral("%1"), QStringLiteral("Work")),
            GetText(2320) + QLatin1Char('\n') + FolderProblemText(openInside) }));
    EXPECT_TRUE(QFileInfo::exists(notePath(QStringLiteral("Work/Sub/Plan"))));

    // Opening Other releases Work/Sub/Plan, so the second delete goes through with only the
    // question shown.
    open(QStringLiteral("Other"));
    select(QStringLiteral("Work"));
    m_prompter.clear();
    m_prompter.queueAnswer(MessageResult::Yes);
    treeItem("mnuRightFileDelete")->trigger();
    EXPECT_EQ(m_prompter.texts().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Work"))));
    QStringList trash = QDir(Settings().trashFolder).entryList(QDir::Files);
    trash.sort();
    // Both notes are named Plan.rvf, so the second one gets the counter: Plan.rvf and
    // Plan-001.rvf.
    EXPECT_EQ(trash, QStringList({ "Plan-001.rvf", "Plan.rvf" }));
    EXPECT_EQ(outline(), QStringList({ "Notes/", "  Other.rvf" }));
    // Work is gone entirely, subfolder included.
    EXPECT_TRUE(QDir(m_notes).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// Whether a note of the folder is open is a question of real locations: a
// folder whose name differs only in letter case is another folder.
TEST_F(NoteFileCommandsTest, aFolderNamedLikeTheOpenNotesFolderInOtherLetterCaseIsDeleted)
{
    // "Work" and "work" are two folders here; the open note is in "Work".
    start({ QStringLiteral("Work/Plan"), QStringLiteral("work/Other") });
    open(QStringLiteral("Work/Plan"));
    select(QStringLiteral("work"));
    m_prompter.queueAnswer(MessageResult::Yes);
    treeItem("mnuRightFileDelete")->trigger();
    // Only the question is shown; on failure the whole message log is printed.
    EXPECT_EQ(m_prompter.texts().size(), 1) << m_prompter.texts().join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("work"))));
    EXPECT_TRUE(QFileInfo::exists(notePath(QStringLiteral("Work/Plan"))));
    // The open note in the other folder stays open and on disk.
    EXPECT_EQ(note()->fileName(), notePath(QStringLiteral("Work/Plan")));
}

// A delete that stops says why, and the folder stays under its own name with
// what is left, as the tree shows it.
TEST_F(NoteFileCommandsTest, aFolderThatCannotBeDeletedStaysUnderItsNameAndTheMessageSaysWhy)
{
    start({ QStringLiteral("Work/Plan"), QStringLiteral("Other") });
    const QString pipe = path(QStringLiteral("Work/pipe"));
    // A named pipe, neither a note nor a folder, is expected to stop the folder delete.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    select(QStringLiteral("Work"));
    m_prompter.queueAnswer(MessageResult::Yes);
    treeItem("mnuRightFileDelete")->trigger();
    FolderTrashReport foreign;
    foreign.problem = FolderProblem::ForeignEntry;
    foreign.entry = pipe;
    // Two messages: the delete question and the failure with its reason.
    ASSERT_EQ(m_prompter.texts().size(), 2);
    EXPECT_EQ(m_prompter.texts().last(), GetText(2320) + QLatin1Char('\n') + FolderProblemText(foreign));
    EXPECT_TRUE(QFileInfo::exists(notePath(QStringLiteral("Work/Plan"))));
    // Work remains under its own name, not renamed or moved aside.
    EXPECT_EQ(QDir(m_notes).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({ "Work" }));
    // The tree still shows Work with its note, as on disk.
    EXPECT_EQ(outline(), QStringList({ "Notes/", "  Work/", "    Plan.rvf", "  Other.rvf" }));
}

TEST_F(NoteFileCommandsTest, anEncryptedNoteIsDeletedOnlyWhileItIsOpen)
{
    start({ QStringLiteral("Plain") });
    // A .rvfenc file written by hand, picked up by the refresh below.
    writeAll(path(QStringLiteral("Secret.rvfenc")), "*** Ostravelina encrypted file ***\r\n");
    refresh();
    open(QStringLiteral("Plain"));
    // Secret is only selected while Plain is open, so the delete is refused with one message and
    // no question.
    select(QStringLiteral("Secret"));
    treeItem("mnuRightFileDelete")->trigger();
    EXPECT_EQ(m_prompter.texts(), QStringList({ GetText(2318) }));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Secret.rvfenc"))));
}

// --- moving ------------------------------------------------------------------------------

TEST_F(NoteFileCommandsTest, draggingAnUnopenedNoteOpensItAndMovesItWithItsGenerations)
{
    start({ QStringLiteral("Plan"), QStringLiteral("Other"), QStringLiteral("Work/") });
    writeAll(notePath(QStringLiteral("Plan")) + QStringLiteral("_bak"), "gen");
    // Other is the open note; the dragged Plan is not open.
    open(QStringLiteral("Other"));
    select(QStringLiteral("Plan"));
    // The signal is emitted directly, as a drop of Plan onto Work would emit it.
    emit tree().entryDropped(entry(QStringLiteral("Plan")), entry(QStringLiteral("Work")));

    const QString moved = notePath(QStringLiteral("Work/Plan"));
    EXPECT_EQ(note()->fileName(), moved);
    EXPECT_EQ(textOf(moved), QStringLiteral("Plan text"));
    EXPECT_EQ(readAll(moved + QStringLiteral("_bak")), QByteArray("gen"));
    // The lock moved too: the dragged note was opened and is the active one.
    EXPECT_TRUE(QFileInfo::exists(moved + QStringLiteral(".tmp")));
    // No file with "Plan" in its name is left at the top level.
    EXPECT_EQ(QDir(m_notes).entryList(QDir::Files).filter(QStringLiteral("Plan")), QStringList());
    EXPECT_EQ(outline(), QStringList({ "Notes/", "  Work/", "    Plan.rvf", "  Other.rvf" }));
    EXPECT_EQ(tree().selectedEntry(), entry(QStringLiteral("Work/Plan")));
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

TEST_F(NoteFileCommandsTest, aDropOntoATakenNameOrALockedTargetMovesNothing)
{
    start({ QStringLiteral("Plan"), QStringLiteral("Work/Plan"), QStringLiteral("Free") });
    // The target is the note Work/Plan; the move is refused with the same text as renaming onto an
    // existing note.
    emit tree().entryDropped(entry(QStringLiteral("Plan")), entry(QStringLiteral("Work/Plan")));
    EXPECT_EQ(m_prompter.texts(), QStringList({ GetText(2322) }));
    // The dragged note was opened for the move.
    EXPECT_EQ(note()->fileName(), notePath(QStringLiteral("Plan")));

    // A lock held on the target path Work/Free makes the copy fail.
    const std::unique_ptr<TMyLockFile> held = LockNotePath(notePath(QStringLiteral("Work/Free")));
    FakeClock clock; // the lock's retries
    emit tree().entryDropped(entry(QStringLiteral("Free")), entry(QStringLiteral("Work")));
    EXPECT_EQ(m_prompter.texts().last(),
        QStringLiteral("ERROR: Could not copy the note to the target folder! (Target node in use)"));
    // Free was opened for the move and stays open at its old path.
    EXPECT_EQ(note()->fileName(), notePath(QStringLiteral("Free")));
    EXPECT_EQ(outline(), QStringList({ "Notes/", "  Work/", "    Plan.rvf", "  Free.rvf", "  Plan.rvf" }));
}

TEST_F(NoteFileCommandsTest, draggingAFolderMovesItUnlessTheNameIsTakenThere)
{
    start({ QStringLiteral("A/Inner/Plan"), QStringLiteral("B/"), QStringLiteral("C/Inner/") });
    // A/Inner moves with its note into B.
    emit tree().entryDropped(entry(QStringLiteral("A/Inner")), entry(QStringLiteral("B")));
    EXPECT_TRUE(QFileInfo::exists(notePath(QStringLiteral("B/Inner/Plan"))));
    // Onto its own folder: nothing; onto a folder with that name: refused.
    emit tree().entryDropped(entry(QStringLiteral("B/Inner")), entry(QStringLiteral("B")));
    emit tree().entryDropped(entry(QStringLiteral("B/Inner")), entry(QStringLiteral("C")));
    EXPECT_EQ(m_prompter.texts(), QStringList({ GetText(2324) }));
    // A is left empty but is not removed.
    EXPECT_EQ(outline(),
        QStringList({ "Notes/", "  A/", "  B/", "    Inner/", "      Plan.rvf", "  C/", "    Inner/" }));
}

// --- restoring a generation ------------------------------------------------------------------

TEST_F(NoteFileCommandsTest, restoringAGenerationReplacesTheNoteAndALockedTabIsRefused)
{
    start({ QStringLiteral("Plan") });
    QTextDocument older;
    older.setPlainText(QStringLiteral("two days ago"));
    // Second generation file, suffix "_bak2".
    const QString bak2 = notePath(QStringLiteral("Plan")) + QStringLiteral("_bak2");
    writeAll(bak2, SaveRvf(older));
    // Its file time gives the date shown in the tab label.
    ASSERT_TRUE(SetFileTimes(bak2, QDateTime(QDate(2026, 3, 12), QTime(18, 0))));
    open(QStringLiteral("Plan"));
    // Restoring is offered because Plan is the open note.
    ASSERT_TRUE(treeItem("mnuRightRestoreBAK")->isEnabled());

    note()->setTabLocked(true);
    // The handler is registered before the trigger that opens the dialog.
    whenModal<TdlgRestoreBakFile>([&](TdlgRestoreBakFile &dialog) {
        EXPECT_EQ(dialog.windowTitle(), GetText(2103));
        ASSERT_EQ(dialog.pages()->count(), 1);
        // One page per existing generation; only _bak2 exists here, labelled with its suffix in
        // capitals and its date.
        EXPECT_EQ(dialog.pages()->tabText(0), QStringLiteral("BAK2  (12-Mar-2026)"));
        // Widget names follow the generation: rvBak2 and pbRestoreBak2 for _bak2, rvBak and
        // pbRestoreBak for _bak.
        auto *view = dialog.findChild<QTextEdit *>(QStringLiteral("rvBak2"));
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->isReadOnly());
        EXPECT_EQ(view->toPlainText(), QStringLiteral("two days ago"));
        auto *restore = dialog.findChild<QPushButton *>(QStringLiteral("pbRestoreBak2"));
        ASSERT_TRUE(restore);
        EXPECT_EQ(restore->text(), GetText(2501));
        restore->click();
        // The locked tab refuses the restore, so the dialog stays open.
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    treeItem("mnuRightRestoreBAK")->trigger();
    // The lock refusal is the only message.
    EXPECT_EQ(m_prompter.texts(), QStringList({ GetText(2503) }));

    note()->setTabLocked(false);
    // Unsaved text that the restore is expected to discard.
    note()->editor()->insertPlainText(QStringLiteral("lost "));
    // Yes to the restore question.
    m_prompter.queueAnswer(MessageResult::Yes);
    whenModal<TdlgRestoreBakFile>([](TdlgRestoreBakFile &dialog) {
        dialog.findChild<QPushButton *>(QStringLiteral("pbRestoreBak2"))->click();
    });
    treeItem("mnuRightRestoreBAK")->trigger();
    // The last message gives its text, a blank line, then the generation's path.
    EXPECT_EQ(m_prompter.texts().last(), GetText(2504) + QStringLiteral("\n\n") + bak2);
    EXPECT_EQ(note()->fileName(), notePath(QStringLiteral("Plan")));
    EXPECT_EQ(note()->editor()->toPlainText(), QStringLiteral("two days ago"));
    // The editor and the file now both hold the generation's text.
    EXPECT_EQ(textOf(notePath(QStringLiteral("Plan"))), QStringLiteral("two days ago"));
}

TEST_F(NoteFileCommandsTest, aGenerationThatCannotBeCopiedLeavesTheNoteOpenWithItsText)
{
    start({ QStringLiteral("Plan") });
    writeAll(notePath(QStringLiteral("Plan")) + QStringLiteral("_bak"), "older");
    open(QStringLiteral("Plan"));
    // Shared steps: answer Yes, click restore, expect the dialog to stay, then check that the
    // note, its text and its lock are intact; ASSERT here leaves only the lambda.
    const auto restoreFails = [this] {
        m_prompter.queueAnswer(MessageResult::Yes);
        whenModal<TdlgRestoreBakFile>([](TdlgRestoreBakFile &dialog) {
            dialog.findChild<QPushButton *>(QStringLiteral("pbRestoreBak"))->click();
            // Nothing was restored: the dialog is still there.
            EXPECT_TRUE(dialog.isVisible());
            dialog.reject();
        });
        treeItem("mnuRightRestoreBAK")->trigger();
        ASSERT_EQ(note()->fileName(), notePath(QStringLiteral("Plan")));
        EXPECT_EQ(note()->editor()->toPlainText(), QStringLiteral("precious Plan text"));
        EXPECT_TRUE(QFileInfo::exists(notePath(QStringLiteral("Plan")) + QStringLiteral(".tmp")));
    };
    FailingNoteFiles files;

    // Unsaved text survives a copy that fails.
    note()->editor()->insertPlainText(QStringLiteral("precious "));
    // The copy fails outright, leaving the file untouched and the edit unsaved.
    files.failCopy = true;
    restoreFails();
    EXPECT_TRUE(note()->IsModified());
    action("ActionSave")->trigger();
    EXPECT_EQ(textOf(notePath(QStringLiteral("Plan"))), QStringLiteral("precious Plan text"));

    // A copy that removed the note's file before it failed leaves the text
    // only in the note: it is marked for the next save.
    files.failCopy = false;
    // This failure deletes Plan.rvf before failing, so the note's text survives only in the
    // editor.
    files.failCopyAfterRemovingTarget = true;
    restoreFails();
    EXPECT_FALSE(QFileInfo::exists(notePath(QStringLiteral("Plan"))));
    // Still modified, so the save below recreates the file with the same text.
    EXPECT_TRUE(note()->IsModified());
    action("ActionSave")->trigger();
    EXPECT_EQ(textOf(notePath(QStringLiteral("Plan"))), QStringLiteral("precious Plan text"));
    // One beep per failed restore: two in all.
    EXPECT_EQ(m_prompter.beeps(), 2);
}

TEST_F(NoteFileCommandsTest, anEncryptedNotesGenerationIsShownDecryptedWithTheNotesPassword)
{
    start({ QStringLiteral("Secret") });
    open(QStringLiteral("Secret"));
    TMyNote::setPasswordAsker([](QWidget *, bool) -> std::optional<QString> { return QStringLiteral("pw"); });
    action("mnuFileEncrypt")->trigger();
    TMyNote::setPasswordAsker({});
    const QString encrypted = path(QStringLiteral("Secret.rvfenc"));
    ASSERT_EQ(note()->fileName(), encrypted);
    ASSERT_TRUE(QFileInfo::exists(encrypted + QStringLiteral("_bak")));
    // The generation's bytes do not hold the plain text, so the text shown later must come from
    // decryption.
    ASSERT_FALSE(readAll(encrypted + QStringLiteral("_bak")).contains("Secret text"));

    // The dialog shows at once; the generation's key is derived off the
    // interface thread, and its text follows.
    bool emptyAtFirst = false;
    whenModal<TdlgRestoreBakFile>([&emptyAtFirst](TdlgRestoreBakFile &dialog) {
        auto *view = dialog.findChild<QTextEdit *>(QStringLiteral("rvBak"));
        ASSERT_TRUE(view);
        emptyAtFirst = view->toPlainText().isEmpty();
        // Waits up to 60 seconds for the text, handling events meanwhile.
        EXPECT_TRUE(QTest::qWaitFor([view] { return !view->toPlainText().isEmpty(); }, 60000));
        EXPECT_EQ(view->toPlainText(), QStringLiteral("Secret text"));
        dialog.reject();
    });
    treeItem("mnuRightRestoreBAK")->trigger();
    EXPECT_TRUE(emptyAtFirst);
}

TEST_F(NoteFileCommandsTest, anEncryptedNoteClosedWhileItsRestoreIsAskedIsNotRestored)
{
    start({ QStringLiteral("Other"), QStringLiteral("Secret") });
    open(QStringLiteral("Other"));
    select(QStringLiteral("Secret"));
    // Secret is opened as a second note beside Other before being encrypted.
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(notePath(QStringLiteral("Secret")), true));
    const QString secret = encryptActive();
    ASSERT_TRUE(QFileInfo::exists(secret + QStringLiteral("_bak")));
    const QByteArray content = readAll(secret);
    // Every question is answered Yes after minimising, which closes the encrypted note while the
    // restore question is up.
    m_prompter.setResponder([this](MessageKind, const QString &) {
        minimiseMeanwhile();
        return MessageResult::Yes;
    });
    bool closed = false;
    // Records whether clicking restore hid the dialog.
    whenModal<TdlgRestoreBakFile>([&closed](TdlgRestoreBakFile &dialog) {
        dialog.findChild<QPushButton *>(QStringLiteral("pbRestoreBak"))->click();
        // The decrypted generations are not shown on after the note closed.
        closed = !dialog.isVisible();
        dialog.reject();
    });
    treeItem("mnuRightRestoreBAK")->trigger();
    // The responder is cleared so later questions are no longer answered by it.
    m_prompter.setResponder({});

    EXPECT_TRUE(closed);
    // The encrypted file kept its bytes; only Other's tab remains, and it is active.
    EXPECT_EQ(readAll(secret), content);
    EXPECT_EQ(m_window->notesModule()->noteTabs()->count(), 1);
    EXPECT_EQ(note()->fileName(), notePath(QStringLiteral("Other")));
}

// --- stepping and the tree menu -------------------------------------------------------------

TEST_F(NoteFileCommandsTest, nextAndPreviousOpenTheNeighbouringNotesButNeverEnterFolders)
{
    start({ QStringLiteral("Folder/"), QStringLiteral("A"), QStringLiteral("B") });
    select(QStringLiteral("A"));
    // From A, next opens B, the following note.
    action("ActionNextFile")->trigger();
    EXPECT_EQ(note()->fileName(), notePath(QStringLiteral("B")));
    EXPECT_EQ(tree().selectedEntry(), entry(QStringLiteral("B")));
    select(QStringLiteral("A"));
    // From A, previous would only reach the folder, so the selection stays on A and B stays open.
    action("ActionPrevFile")->trigger();
    EXPECT_EQ(tree().selectedEntry(), entry(QStringLiteral("A")));
    EXPECT_EQ(note()->fileName(), notePath(QStringLiteral("B")));
}

TEST_F(NoteFileCommandsTest, theTreeMenuOffersWhatFitsTheEntry)
{
    start({ QStringLiteral("Work/Plan"), QStringLiteral("Other") });
    // A generation exists for Work/Plan, yet restoring stays off until the note is open.
    writeAll(notePath(QStringLiteral("Work/Plan")) + QStringLiteral("_bak"), "gen");
    // On the root only new notes and new folders are offered.
    tree().selectEntry(model().rootIndex());
    EXPECT_TRUE(treeItem("mnuRightNewNote")->isEnabled());
    EXPECT_TRUE(treeItem("mnuRightNewFolder")->isEnabled());
    EXPECT_FALSE(treeItem("mnuRightNewTable")->isEnabled());
    EXPECT_FALSE(treeItem("mnuRightNewGraph")->isEnabled());
    EXPECT_FALSE(treeItem("mnuRightFileRename")->isEnabled());
    EXPECT_FALSE(treeItem("mnuRightFileDelete")->isEnabled());
    EXPECT_FALSE(treeItem("mnuRightOpenInNewTab")->isEnabled());

    select(QStringLiteral("Work/Plan"));
    EXPECT_TRUE(treeItem("mnuRightFileRename")->isEnabled());
    EXPECT_TRUE(treeItem("mnuRightOpenInNewTab")->isEnabled());
    // Restoring and encrypting act on the open note.
    EXPECT_FALSE(treeItem("mnuRightRestoreBAK")->isEnabled());
    EXPECT_FALSE(treeItem("mnuEncrypt")->isEnabled());
    open(QStringLiteral("Work/Plan"));
    EXPECT_TRUE(treeItem("mnuRightRestoreBAK")->isEnabled());
    EXPECT_TRUE(treeItem("mnuEncrypt")->isEnabled());
    // Decrypt is off because the open note is not encrypted.
    EXPECT_FALSE(treeItem("mnuDecrypt")->isEnabled());

    select(QStringLiteral("Other"));
    // Tab count before opening Other in a new tab.
    const int tabs = m_window->notesModule()->noteTabs()->count();
    treeItem("mnuRightOpenInNewTab")->trigger();
    EXPECT_EQ(m_window->notesModule()->noteTabs()->count(), tabs + 1);
    EXPECT_EQ(note()->fileName(), notePath(QStringLiteral("Other")));
    // Work/Plan stays in the first tab.
    EXPECT_EQ(m_window->notesModule()->noteTabs()->indexOfFile(notePath(QStringLiteral("Work/Plan"))), 0);
    // No implemented command may be left without its handler.
    EXPECT_EQ(m_window->menus()->unwiredImplementedCommands(), QStringList());
}
