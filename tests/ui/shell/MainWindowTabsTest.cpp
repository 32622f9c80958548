/*
 * Exercises the note tabs of the main window with real notes. It covers the tab row saved to
 * tabs.grp on closing and reopened at the next start, tab commands and the tab context menu, and
 * saved tab groups. It also covers edits whose file can no longer be written. note() creates notes
 * outside the notes folder, and row() renders the tab row as file names with a locked marker, so
 * whole rows can be compared. An unwritable file is made by replacing a note's file with a
 * directory, and the password and name askers are process-wide hooks that TearDown clears.
 */
#include "documents/crypto/EncryptedNote.h"
#include "documents/rvf/Rvf.h"
#include "notes/NoteRecovery.h"
#include "notes/NoteTreeModel.h"
#include "support/FakeClock.h"
#include "support/MainWindowHarness.h"
#include "support/TestFiles.h"
#include "ui/commands/MainMenus.h"
#include "ui/notes/NoteTabs.h"
#include "ui/notes/NoteTreeView.h"
#include "ui/notes/NotesModule.h"
#include "ui/notes/TMyNote.h"
#include "ui/notes/TabGroupsPanel.h"
#include "ui/notes/TdlgNewNote.h"
#include "ui/richtext/NoteTextEdit.h"
#include "utilities/translation/Translation.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

using namespace ov;
using namespace ov::test;

namespace {

class MainWindowTabs : public MainWindowFixture
{
protected:
    void configure(RecordingNotes &notes) override { notes.realNotes = true; }
    // Some tests install asker lambdas that capture their locals by reference; clearing the hooks
    // before the base tear-down keeps a later test from calling into a finished test's stack.
    void TearDown() override
    {
        TMyNote::setPasswordAsker({});
        TdlgNewNote::setAsker({});
        MainWindowFixture::TearDown();
    }

    // Stores the given text as an RVF document; note() uses the file name as text, so an editor's
    // plain text tells which note it shows.
    QByteArray rvf(const QString &text) const
    {
        QTextDocument doc;
        doc.setPlainText(text);
        return SaveRvf(doc);
    }
    // A note outside the notes folder (tabs may hold any file).
    QString note(const QString &name)
    {
        // The elsewhere subfolder is created first, since the test directory starts without it.
        const QString path = m_dir.filePath(QStringLiteral("elsewhere/") + name);
        QDir().mkpath(QFileInfo(path).path());
        writeAll(path, rvf(name));
        return path;
    }
    NoteTabs *tabs() const { return m_window->notesModule()->noteTabs(); }
    // One entry per tab in tab order; a tab without a file gives an empty name, which is how an
    // empty tab shows up in the expected lists.
    QStringList row() const
    {
        QStringList names;
        for (int i = 0; i < tabs()->count(); ++i) {
            const TMyNote *n = tabs()->noteAt(i);
            QString name = QFileInfo(n->fileName()).fileName();
            if (n->tabLocked())
                name += QStringLiteral(" [locked]");
            names << name;
        }
        return names;
    }
    QString activeName() const { return QFileInfo(tabs()->activeNote()->fileName()).fileName(); }
    QAction *action(const char *name) const { return m_window->menus()->action(QString::fromLatin1(name)); }
    // tabs.grp in the configuration folder holds the last run's row as CRLF lines: a Selected line
    // naming the active file, a File line per tab, and Locked=1 after a locked file's entry.
    QString tabFile() const { return configFolder() + QStringLiteral("/tabs.grp"); }

    // Closes the window as the user does and frees it.
    void closeWindow()
    {
        // requestExit goes through the closing sequence that writes tabs.grp; resetting the
        // pointer destroys the window so the next startUp builds a fresh one.
        m_window->requestExit();
        m_window.reset();
    }
};

} // namespace

TEST_F(MainWindowTabs, restartRestoresTheSameTabsWithTheSameActiveTab)
{
    startUp();
    const QString a = note(QStringLiteral("a.rvf"));
    const QString b = note(QStringLiteral("b.rvf"));
    const QString c = note(QStringLiteral("c.rvf"));
    const QString secret = m_dir.filePath(QStringLiteral("elsewhere/secret.rvfenc"));
    // An encrypted note is placed among the plain ones to check that it is left out of the saved
    // row.
    ASSERT_TRUE(SaveEncryptedNoteFile(secret, rvf(QStringLiteral("hidden")), QStringLiteral("pw")));
    TMyNote::setPasswordAsker([](QWidget *, bool) { return std::optional<QString>(QStringLiteral("pw")); });
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(a, false));
    // With true each file adds a tab, so the row below holds four tabs.
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(b, true));
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(secret, true));
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(c, true));
    // Index 3 is c.rvf, so its File line is followed by Locked=1; index 1 is b.rvf, the file the
    // Selected line names.
    tabs()->setTabLocked(3, true);
    tabs()->setActiveIndex(1);
    ASSERT_EQ(row(),
        (QStringList { QStringLiteral("a.rvf"), QStringLiteral("b.rvf"), QStringLiteral("secret.rvfenc"),
            QStringLiteral("c.rvf [locked]") }));

    closeWindow();

    // The encrypted note is neither listed nor reopened (no password asked).
    EXPECT_EQ(readAll(tabFile()),
        QStringLiteral("Selected=%2\r\nFile=%1\r\nFile=%2\r\nFile=%3\r\nLocked=1\r\n").arg(a, b, c).toUtf8());
    // Counts password prompts during the restart; because the encrypted note is not in tabs.grp,
    // the count must stay zero.
    int asked = 0;
    TMyNote::setPasswordAsker([&](QWidget *, bool) {
        ++asked;
        return std::optional<QString>(QStringLiteral("pw"));
    });
    // Clears the log so that the openFirstNote count covers only the second start.
    m_log->clear();

    startUp();

    EXPECT_EQ(row(),
        (QStringList { QStringLiteral("a.rvf"), QStringLiteral("b.rvf"), QStringLiteral("c.rvf [locked]") }));
    EXPECT_EQ(activeName(), QStringLiteral("b.rvf"));
    EXPECT_EQ(asked, 0);
    // Reopened tabs replace the fallback of opening the tree's first note.
    EXPECT_EQ(count(QStringLiteral("openFirstNote")), 0);
}

TEST_F(MainWindowTabs, noteOfTheCommandLineJoinsTheReopenedTabs)
{
    const QString a = note(QStringLiteral("a.rvf"));
    const QString cmd = note(QStringLiteral("cmd.rvf"));
    // A tabs.grp with a single File line and no Selected line.
    writeText(tabFile(), QStringLiteral("File=%1\r\n").arg(a).toUtf8());

    // The slash form with a quoted path is used here; the command-line note is added after the
    // reopened tab and becomes the active one.
    startUp({ QStringLiteral("/note=\"") + cmd + QLatin1Char('"') });

    EXPECT_EQ(row(), (QStringList { QStringLiteral("a.rvf"), QStringLiteral("cmd.rvf") }));
    EXPECT_EQ(activeName(), QStringLiteral("cmd.rvf"));
    EXPECT_EQ(count(QStringLiteral("openFirstNote")), 0);
}

TEST_F(MainWindowTabs, withoutReopeningTheFirstNoteOfTheTreeOpens)
{
    const QString a = note(QStringLiteral("a.rvf"));
    writeText(tabFile(), QStringLiteral("File=%1\r\n").arg(a).toUtf8());
    // ReopenLastTabs=0 makes the start skip tabs.grp although it lists a.rvf; first.rvf under the
    // program folder's notes folder is the note the expected row shows instead.
    presetIni("[General]\r\nReopenLastTabs=0\r\n");
    writeText(programFolder() + QStringLiteral("/notes/first.rvf"), rvf(QStringLiteral("first")));

    startUp();

    EXPECT_EQ(count(QStringLiteral("reopenTabFile")), 0);
    EXPECT_EQ(count(QStringLiteral("openFirstNote")), 1);
    EXPECT_EQ(row(), QStringList { QStringLiteral("first.rvf") });
}

TEST_F(MainWindowTabs, tabCommandsFollowTheRowAndTheModule)
{
    startUp();
    // The start gives one empty tab, so closing, closing all and moving to the next tab have
    // nothing to act on.
    ASSERT_EQ(tabs()->count(), 1);
    EXPECT_TRUE(action("ActionNewTab")->isEnabled());
    EXPECT_FALSE(action("ActionCloseTab")->isEnabled());
    EXPECT_FALSE(action("ActionCloseAllTabs")->isEnabled());
    EXPECT_FALSE(action("ActionNextTab")->isEnabled());
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(note(QStringLiteral("a.rvf")), false));

    action("ActionNewTab")->trigger();
    ASSERT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->activeIndex(), 1);
    // The new tab has no file, so its caption is GetText(2345) in brackets rather than a file
    // name.
    EXPECT_EQ(tabs()->pageControl()->tabText(1), QLatin1Char('(') + GetText(2345) + QLatin1Char(')'));
    EXPECT_TRUE(action("ActionCloseTab")->isEnabled());
    EXPECT_TRUE(action("ActionCloseAllTabs")->isEnabled());
    // A click in the tree fills the empty tab.
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(note(QStringLiteral("b.rvf")), false));
    EXPECT_EQ(row(), (QStringList { QStringLiteral("a.rvf"), QStringLiteral("b.rvf") }));

    // With two tabs and b active, next wraps from the last tab to a, and previous wraps from the
    // first tab back to b.
    action("ActionNextTab")->trigger();
    EXPECT_EQ(activeName(), QStringLiteral("a.rvf"));
    action("ActionPrevTab")->trigger();
    EXPECT_EQ(activeName(), QStringLiteral("b.rvf"));

    // A locked active tab disables both ways of closing it; unlocking enables them again.
    tabs()->setTabLocked(1, true);
    EXPECT_FALSE(action("ActionCloseTab")->isEnabled());
    EXPECT_FALSE(action("mnuCloseWithoutSaving")->isEnabled());
    tabs()->setTabLocked(1, false);
    action("ActionCloseTab")->trigger();
    EXPECT_EQ(row(), QStringList { QStringLiteral("a.rvf") });

    // Outside the Notes module the keys belong to the module.
    m_window->SwitchModule(Module::Todo);
    EXPECT_FALSE(action("ActionCloseAllTabs")->isEnabled());
    action("ActionNewTab")->trigger();
    EXPECT_EQ(tabs()->count(), 1);
}

TEST_F(MainWindowTabs, closingAllNotesAtMinimisingKeepsChangesThatCannotBeSaved)
{
    startUp();
    const QString a = note(QStringLiteral("a.rvf"));
    const QString b = note(QStringLiteral("b.rvf"));
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(a, false));
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(b, true));
    // Inserts into b, the active note, so b is the only modified one.
    tabs()->activeNote()->editor()->insertPlainText(QStringLiteral("precious "));
    // The note's file became a folder: nothing can be written over it.
    ASSERT_TRUE(QFile::remove(b));
    ASSERT_TRUE(QDir().mkdir(b));
    FakeClock clock; // the write's retries
    Settings().closeAllNotesOnMinimize = true;

    // With closeAllNotesOnMinimize set, minimising closes a, which saves; b cannot be written over
    // the directory, so its tab stays open and keeps the typed text instead of losing it.
    m_window->AfterMinimise(true);

    // The other note went; the unsaved one stays open with what it holds.
    EXPECT_EQ(row(), QStringList { QStringLiteral("b.rvf") });
    EXPECT_TRUE(tabs()->activeNote()->IsModified());
    EXPECT_EQ(tabs()->activeNote()->editor()->toPlainText(), QStringLiteral("precious b.rvf"));
}

TEST_F(MainWindowTabs, closingWithChangesThatCannotBeSavedAsksFirst)
{
    startUp();
    const QString b = note(QStringLiteral("b.rvf"));
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(b, false));
    tabs()->activeNote()->editor()->insertPlainText(QStringLiteral("precious "));
    ASSERT_TRUE(QFile::remove(b));
    ASSERT_TRUE(QDir().mkdir(b));
    FakeClock clock; // the write's retries
    QStringList questions;
    // Records yes/no questions and answers No to them; any other message is answered Ok so that it
    // does not stop the close.
    m_prompter.setResponder([&questions](MessageKind kind, const QString &text) {
        if (kind != MessageKind::QuestionYesNo)
            return MessageResult::Ok;
        questions << text;
        return MessageResult::No;
    });

    // No keeps the window and the text.
    m_window->requestExit();
    EXPECT_FALSE(m_window->closingDone());
    ASSERT_EQ(questions.size(), 1);
    // The question is GetText(2790), the note's path, a blank line, then GetText(2791).
    EXPECT_EQ(questions[0], GetText(2790) + QLatin1Char('\n') + b + QStringLiteral("\n\n") + GetText(2791));
    EXPECT_TRUE(tabs()->activeNote()->IsModified());
    EXPECT_EQ(tabs()->activeNote()->editor()->toPlainText(), QStringLiteral("precious b.rvf"));

    // Once the file can be written, closing saves it and asks nothing.
    ASSERT_TRUE(QDir().rmdir(b));
    m_window->requestExit();
    // closingDone turns true here, and the question count still being one shows that the second
    // close asked nothing.
    EXPECT_TRUE(m_window->closingDone());
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(readText(b).contains("precious"));
}

TEST_F(MainWindowTabs, theSessionEndingClosesWithoutAskingAboutUnsavedNotes)
{
    startUp();
    const QString b = note(QStringLiteral("b.rvf"));
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(b, false));
    tabs()->activeNote()->editor()->insertPlainText(QStringLiteral("typed "));
    ASSERT_TRUE(QFile::remove(b));
    ASSERT_TRUE(QDir().mkdir(b));
    FakeClock clock;
    // Any yes/no question fails the test: shutdown must finish the close without asking, unlike
    // requestExit above.
    m_prompter.setResponder([](MessageKind kind, const QString &) {
        EXPECT_NE(kind, MessageKind::QuestionYesNo);
        return MessageResult::Ok;
    });
    m_window->shutdown();
    EXPECT_TRUE(m_window->closingDone());
}

TEST_F(MainWindowTabs, anEncryptedNoteClosedWhileCloseWithoutSavingAsksIsLeftAlone)
{
    startUp();
    const QString secret = m_dir.filePath(QStringLiteral("elsewhere/secret.rvfenc"));
    QDir().mkpath(QFileInfo(secret).path());
    ASSERT_TRUE(SaveEncryptedNoteFile(secret, rvf(QStringLiteral("hidden")), QStringLiteral("pw")));
    const QByteArray content = readText(secret);
    TMyNote::setPasswordAsker([](QWidget *, bool) { return std::optional<QString>(QStringLiteral("pw")); });
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(note(QStringLiteral("a.rvf")), false));
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(secret, true));
    tabs()->activeNote()->editor()->insertPlainText(QStringLiteral("typed "));
    // The window is minimised while the question is open: the encrypted
    // note is saved and closed with its tab.
    m_prompter.setResponder([this](MessageKind, const QString &) {
        m_window->AfterMinimise(false);
        return MessageResult::Yes;
    });

    // Close-without-saving asks first; the responder minimises the window while the question is
    // open, so the encrypted note's tab is gone by the time the answer comes back.
    action("mnuCloseWithoutSaving")->trigger();
    // Clears the responder so that no later prompt minimises the window again.
    m_prompter.setResponder({});

    EXPECT_EQ(row(), QStringList { QStringLiteral("a.rvf") });
    EXPECT_EQ(tabs()->activeNote()->editor()->toPlainText(), QStringLiteral("a.rvf"));
    // The file on disk changed, so the typed text was saved at minimising even though the answer
    // was Yes to closing without saving.
    EXPECT_NE(readText(secret), content); // saved at minimising
}

TEST_F(MainWindowTabs, tabMenuActsOnTheTabUnderTheMouse)
{
    startUp();
    const QString folder = Settings().notesFolder;
    QStringList paths;
    for (const char *name : { "a.rvf", "b.rvf", "c.rvf" }) {
        paths << folder + QLatin1Char('/') + QLatin1String(name);
        writeAll(paths.last(), rvf(QLatin1String(name)));
    }
    // Refresh makes the tree list the three new notes; selecting the note in the folder pane
    // depends on that later on.
    action("ActionRefreshNotelist")->trigger();
    for (int i = 0; i < paths.size(); ++i)
        ASSERT_TRUE(m_window->notesModule()->openNoteFile(paths.at(i), i > 0));
    QTabBar *bar = tabs()->pageControl()->tabBar();
    auto *menu = m_window->findChild<QMenu *>(QStringLiteral("mnuRightTab"));
    ASSERT_TRUE(menu);
    const auto item = [&](const char *name) { return menu->findChild<QAction *>(QLatin1String(name)); };
    const auto rightClick = [&](int index) {
        // A negative index clicks near the bar's right edge, beside the tabs; the menu is hidden
        // after each request so the test does not wait on it.
        const QPoint at = index >= 0 ? bar->tabRect(index).center() : QPoint(bar->width() - 2, 2);
        emit bar->customContextMenuRequested(at);
        menu->hide();
    };

    // Over an inactive tab.
    rightClick(0);
    EXPECT_TRUE(item("mnuRightTabNew")->isEnabled());
    EXPECT_TRUE(item("mnuRightTabClose")->isEnabled());
    EXPECT_TRUE(item("mnuRightTabCloseAll")->isEnabled());
    // Tab 0 is not the active tab (c is), so close-without-saving and selecting in the folder pane
    // are off.
    EXPECT_FALSE(item("mnuRightTabCloseWithoutSaving")->isEnabled());
    EXPECT_FALSE(item("mnuRightTabSelectNoteInFolderPane")->isEnabled());
    EXPECT_TRUE(item("mnuLockTab")->isEnabled());
    EXPECT_FALSE(item("mnuLockTab")->isChecked());
    item("mnuLockTab")->trigger();
    EXPECT_EQ(row(),
        (QStringList { QStringLiteral("a.rvf [locked]"), QStringLiteral("b.rvf"), QStringLiteral("c.rvf") }));
    rightClick(0);
    EXPECT_TRUE(item("mnuLockTab")->isChecked());
    // A locked tab cannot be closed from the menu either.
    EXPECT_FALSE(item("mnuRightTabClose")->isEnabled());

    // Closing an inactive tab keeps the active one.
    rightClick(1);
    // Closes b.rvf; c.rvf then moves to index 1 and stays active.
    item("mnuRightTabClose")->trigger();
    EXPECT_EQ(row(), (QStringList { QStringLiteral("a.rvf [locked]"), QStringLiteral("c.rvf") }));
    EXPECT_EQ(activeName(), QStringLiteral("c.rvf"));

    // Over the active tab: select its note in the tree.
    m_window->notesModule()->leftPageControl()->setCurrentWidget(m_window->notesModule()->groupsPage());
    // The groups page is shown and the tree selection cleared, so that the command's switch to the
    // tree page and its new selection are both visible.
    m_window->notesModule()->noteTree()->selectEntry(QModelIndex());
    rightClick(1);
    EXPECT_TRUE(item("mnuRightTabCloseWithoutSaving")->isEnabled());
    EXPECT_TRUE(item("mnuRightTabSelectNoteInFolderPane")->isEnabled());
    item("mnuRightTabSelectNoteInFolderPane")->trigger();
    EXPECT_EQ(
        m_window->notesModule()->leftPageControl()->currentWidget(), m_window->notesModule()->treePage());
    const QModelIndex selected = m_window->notesModule()->noteTree()->selectedEntry();
    ASSERT_TRUE(selected.isValid());
    // The tree entry's name is the file name without the .rvf extension.
    EXPECT_EQ(m_window->notesModule()->noteTreeModel()->entry(selected)->name, QStringLiteral("c"));
    item("mnuRightTabCloseWithoutSaving")->trigger();
    // Close without saving leaves an empty tab in place, which row() shows as an empty name.
    EXPECT_EQ(row(), (QStringList { QStringLiteral("a.rvf [locked]"), QString() }));

    // Beside the tabs: nothing to lock or close.
    rightClick(-1);
    EXPECT_FALSE(item("mnuLockTab")->isEnabled());
    EXPECT_FALSE(item("mnuRightTabClose")->isEnabled());
    // Only the commands that act on a single tab are off; closing all still applies.
    EXPECT_TRUE(item("mnuRightTabCloseAll")->isEnabled());

    // Closing the active tab from the menu activates the preceding one.
    rightClick(1);
    // Tab 1 is the empty active tab; closing it activates a.rvf, the tab before it.
    item("mnuRightTabClose")->trigger();
    EXPECT_EQ(row(), QStringList { QStringLiteral("a.rvf [locked]") });
}

TEST_F(MainWindowTabs, tabGroupsAreSavedOpenedRenamedAndDeleted)
{
    startUp();
    const QString a = note(QStringLiteral("a.rvf"));
    const QString b = note(QStringLiteral("b.rvf"));
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(a, false));
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(b, true));
    auto *panel = m_window->findChild<TabGroupsPanel *>(QStringLiteral("PanelGroups"));
    ASSERT_TRUE(panel);
    auto *list = panel->findChild<QListWidget *>(QStringLiteral("ListViewGroup"));
    ASSERT_TRUE(list);
    QStringList names;
    QStringList captions;
    // Records each caption with its initial text, and hands out the queued names in order, or no
    // name once the queue is empty.
    TdlgNewNote::setAsker([&](QWidget *, const QString &caption, const QString &initial) {
        captions << caption + QLatin1Char('|') + initial;
        return names.isEmpty() ? std::nullopt : std::optional<QString>(names.takeFirst());
    });
    const QString groups = Settings().groupsFolder;

    names = { QStringLiteral("Work") };
    panel->findChild<QPushButton *>(QStringLiteral("pbGroupSave"))->click();
    // Saving a group asks with GetText(2330) as caption and an empty initial name.
    EXPECT_EQ(captions, QStringList { GetText(2330) + QLatin1Char('|') });
    // The group file has the same layout as tabs.grp, with b named as Selected because it was
    // active.
    EXPECT_EQ(readAll(groups + QStringLiteral("/Work.grp")),
        QStringLiteral("Selected=%2\r\nFile=%1\r\nFile=%2\r\n").arg(a, b).toUtf8());
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Work"));

    // The name is taken (letter case does not tell groups apart).
    names = { QStringLiteral("WORK") };
    // WORK counts as a duplicate of Work, so GetText(2331) is shown and no second group appears.
    panel->saveGroup();
    EXPECT_EQ(m_prompter.texts(), QStringList { GetText(2331) });
    EXPECT_EQ(list->count(), 1);

    // Opening never reuses the active tab; open notes are only activated.
    tabs()->closeAllTabs();
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(note(QStringLiteral("x.rvf")), false));
    ASSERT_EQ(row(), QStringList { QStringLiteral("x.rvf") });
    // newTab leaves an empty active tab that b fills, so the row is x, b with b active before the
    // group is opened.
    tabs()->newTab();
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(b, false));
    list->setCurrentRow(0);
    emit list->itemDoubleClicked(list->item(0));
    // a is added as a new tab after x, while b, already open, is only activated because the group
    // names it as Selected.
    EXPECT_EQ(
        row(), (QStringList { QStringLiteral("x.rvf"), QStringLiteral("b.rvf"), QStringLiteral("a.rvf") }));
    EXPECT_EQ(activeName(), QStringLiteral("b.rvf"));

    names = { QStringLiteral("Project") };
    // Renaming offers the current name as initial text and renames the group file on disk.
    panel->renameGroup();
    EXPECT_EQ(captions.last(), GetText(2339) + QStringLiteral("|Work"));
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Project"));
    EXPECT_TRUE(QFileInfo::exists(groups + QStringLiteral("/Project.grp")));

    m_prompter.clear();
    // Answering No keeps the group; the question is GetText(2332) followed by the group name on
    // its own line.
    m_prompter.queueAnswer(MessageResult::No);
    panel->findChild<QPushButton *>(QStringLiteral("pbGroupDelete"))->click();
    EXPECT_EQ(m_prompter.texts(), QStringList { GetText(2332) + QStringLiteral("\nProject") });
    EXPECT_EQ(list->count(), 1);
    // A backup file beside the group: after deleting, the groups folder has no files at all, and
    // the group file is found in the trash folder.
    writeAll(groups + QStringLiteral("/Project.grp_bak"), "old");
    m_prompter.queueAnswer(MessageResult::Yes);
    panel->deleteGroup();
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(QDir(groups).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Settings().trashFolder + QStringLiteral("/Project.grp")));
    TdlgNewNote::setAsker({});
}

TEST_F(MainWindowTabs, editingCommandsFollowTheActiveTab)
{
    startUp();
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(note(QStringLiteral("a.rvf")), false));
    EXPECT_TRUE(action("ActionBold")->isEnabled());
    action("ActionNewTab")->trigger();
    // An empty tab has no note, so formatting and saving are off until the tab with a.rvf is
    // active again.
    EXPECT_FALSE(action("ActionBold")->isEnabled());
    EXPECT_FALSE(action("ActionSave")->isEnabled());
    action("ActionPrevTab")->trigger();
    EXPECT_TRUE(action("ActionBold")->isEnabled());
    EXPECT_TRUE(action("ActionSave")->isEnabled());
}

TEST_F(MainWindowTabs, controlTabStepsThroughTheTabsFromTheEditor)
{
    startUp();
    m_window->activateWindow();
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(note(QStringLiteral("a.rvf")), false));
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(note(QStringLiteral("b.rvf")), true));
    // Key clicks reach the window's shortcuts only if it is the active window, so it is made
    // active and the editor takes the focus first.
    QApplication::setActiveWindow(m_window.get());
    QWidget *editor = tabs()->activeNote()->editor();
    editor->setFocus();

    QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(activeName(), QStringLiteral("a.rvf"));
    QTest::keyClick(tabs()->activeNote()->editor(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(activeName(), QStringLiteral("b.rvf"));
    // The editor still holds only its own name, so Ctrl+Tab switched tabs instead of inserting a
    // tab character.
    EXPECT_EQ(tabs()->activeNote()->editor()->toPlainText(), QStringLiteral("b.rvf")); // no tab typed
    // The shortcut moved the focus before the modifiers were let go; let
    // them go here so later tests in this process see no key held.
    QTest::keyRelease(tabs()->activeNote()->editor(), Qt::Key_Shift, Qt::NoModifier);
}

TEST_F(MainWindowTabs, theStartSaysWhereTheTextOfUnsavedNotesWasKept)
{
    const QString recovery = RecoveryFolder(configFolder());
    writeText(recovery + QStringLiteral("/plan 2026-12-15 02-00-00.rvf"), rvf(QStringLiteral("kept")));
    // The recovery file and the record of written recovery files are both set up before the start,
    // which reads them.
    NoteRecoveryFilesWritten(recovery, { QStringLiteral("plan 2026-12-15 02-00-00.rvf") });

    startUp();

    const QString expected
        = RecoveryMessage(recovery, { recovery + QStringLiteral("/plan 2026-12-15 02-00-00.rvf") });
    // The message shows the folder with native separators and names the kept file.
    EXPECT_TRUE(expected.contains(QDir::toNativeSeparators(recovery)));
    EXPECT_TRUE(expected.contains(QStringLiteral("plan 2026-12-15 02-00-00.rvf")));
    // The message appears exactly once among everything shown at the start.
    EXPECT_EQ(m_prompter.texts().count(expected), 1) << m_prompter.texts().join(u'|').toStdString();
    closeWindow();

    // Told once.
    m_prompter.clear();
    startUp();
    // After a restart the same message is not shown again.
    EXPECT_FALSE(m_prompter.texts().contains(expected));
}

// Save all on a disk that takes nothing: one message lists what failed,
// not one box per file.
TEST_F(MainWindowTabs, saveAllSaysEveryFailureInOneMessage)
{
    startUp();
    const QString a = note(QStringLiteral("alpha.rvf"));
    const QString b = note(QStringLiteral("beta.rvf"));
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(a, false));
    tabs()->activeNote()->editor()->insertPlainText(QStringLiteral("one "));
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(b, true));
    tabs()->activeNote()->editor()->insertPlainText(QStringLiteral("two "));
    for (const QString &path : { a, b }) {
        ASSERT_TRUE(QFile::remove(path));
        // Both note files become directories, so the save of each note fails.
        ASSERT_TRUE(QDir().mkdir(path)); // cannot be written any more
    }
    m_prompter.clear();

    // The failures are collected: one Information message starting with GetText(2873) names both
    // files, and both notes stay unsaved.
    action("ActionSaveAll")->trigger();

    ASSERT_EQ(m_prompter.texts().size(), 1) << m_prompter.texts().join(u'|').toStdString();
    const QString message = m_prompter.texts().first();
    EXPECT_EQ(m_prompter.kinds().first(), MessageKind::Information);
    EXPECT_TRUE(message.startsWith(GetText(2873))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("alpha.rvf"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("beta.rvf"))) << message.toStdString();
    EXPECT_EQ(tabs()->unsavedNotes().size(), 2);
}

// A session manager may kill the process right after the closing sequence:
// the text that could not be saved is in the recovery folder by then, not
// only once the window is destroyed (and only once).
TEST_F(MainWindowTabs, theClosingStepKeepsUnsavableTextBeforeTheWindowGoes)
{
    startUp();
    const QString a = note(QStringLiteral("a.rvf"));
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(a, false));
    tabs()->activeNote()->editor()->insertPlainText(QStringLiteral("precious "));
    ASSERT_TRUE(QFile::remove(a));
    ASSERT_TRUE(QDir().mkdir(a)); // the note's file cannot be written any more
    const QString recovery = RecoveryFolder(configFolder());

    // shutdown writes the unsaved text to the recovery folder at once, so exactly one file is
    // there before the window is destroyed.
    m_window->shutdown(); // SIGTERM, the session's end

    const QStringList files = QDir(recovery).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(u',').toStdString();
    QTextDocument kept;
    // The recovery file is RVF and holds the editor's whole text, the typed word followed by the
    // note's own text.
    ASSERT_TRUE(LoadRvf(readAll(QDir(recovery).filePath(files.first())), kept).loaded());
    EXPECT_EQ(kept.toPlainText(), QStringLiteral("precious a.rvf"));
    m_window.reset();
    // Destroying the window afterwards must not add a second copy of the same text.
    EXPECT_EQ(QDir(recovery).entryList(QDir::Files), files); // not a second copy
}

TEST_F(MainWindowTabs, aMaximisedWindowReopensEveryTabOfTheLastRun)
{
    // Maximised last time: the normal size has room for only a few tabs.
    presetIni("[Window]\r\nleft=0\r\ntop=0\r\nwidth=320\r\nheight=400\r\nsplitter1=100\r\nstate=2\r\n");
    QString text;
    QStringList paths;
    // Eleven notes named n00 to n10, zero-padded to two digits; the Selected line names n09.
    for (int i = 0; i < 11; ++i)
        paths << note(QStringLiteral("n%1.rvf").arg(i, 2, 10, QLatin1Char('0')));
    text = QStringLiteral("Selected=%1\r\n").arg(paths.at(9));
    for (const QString &path : paths)
        text += QStringLiteral("File=%1\r\n").arg(path);
    writeText(tabFile(), text.toUtf8());

    startUp();

    EXPECT_TRUE(m_window->isMaximized());
    // All eleven tabs reopen with n09 active, and no "not enough space" message is shown.
    EXPECT_EQ(tabs()->count(), 11);
    EXPECT_EQ(activeName(), QStringLiteral("n09.rvf"));
    EXPECT_FALSE(m_prompter.texts().contains(QStringLiteral("Not enough space to insert new tabs")));
    closeWindow();
    // Closing again writes a tabs.grp identical to the one read, so no tab was dropped and the
    // active tab was kept.
    EXPECT_EQ(readAll(tabFile()), text.toUtf8());
}
