/*
 * Checks how the main window opens, saves, closes, lists, encrypts and picks notes, and when the
 * note commands are enabled as the active module changes. Tests either start with a note named by
 * --note=, or call create() and put files into the notes folder from Settings and then refresh the
 * note list. Results are read back from disk with LoadRvf and readAll. Prompts go through the
 * fixture's recording prompter, whose queued answers are used by the messages the commands show
 * and whose texts are compared afterwards.
 */
#include "support/MainWindowHarness.h"
#include "documents/rvf/Rvf.h"
#include "notes/NoteTreeModel.h"
#include "support/TestFiles.h"
#include "ui/commands/MainMenus.h"
#include "ui/notes/NoteTabs.h"
#include "ui/richtext/NoteTextEdit.h"
#include "ui/notes/NoteTreeView.h"
#include "ui/notes/TMyNote.h"
#include "utilities/translation/Translation.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTextDocument>

using namespace ov;
using namespace ov::test;

namespace {

class MainWindowNotes : public MainWindowFixture
{
protected:
    // Turned on so that notes open as real files with editors.
    void configure(RecordingNotes &notes) override { notes.realNotes = true; }

    QString writeNote(const QString &text)
    {
        QTextDocument doc;
        doc.setPlainText(text);
        // Every call writes the same Plan.rvf in the test folder.
        const QString path = m_dir.filePath(QStringLiteral("Plan.rvf"));
        writeAll(path, SaveRvf(doc));
        return path;
    }
    TMyNote *note() const { return m_window->notesModule()->noteTabs()->activeNote(); }
    QAction *action(const char *name) const { return m_window->menus()->action(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(MainWindowNotes, noteOfTheCommandLineOpensAndTheEditingCommandsFollowIt)
{
    const QString path = writeNote(QStringLiteral("first line"));
    startUp({ QStringLiteral("--note=") + path });
    ASSERT_TRUE(note());
    EXPECT_EQ(note()->fileName(), path);
    EXPECT_TRUE(action("ActionBold")->isEnabled());
    EXPECT_TRUE(action("ActionCopy")->isEnabled());
    EXPECT_TRUE(action("mnuCloseWithoutSaving")->isEnabled());

    // The commands belong to the Notes module.
    m_window->SwitchModule(Module::Todo);
    EXPECT_FALSE(action("ActionBold")->isEnabled());
    EXPECT_FALSE(action("ActionSave")->isEnabled());
    m_window->SwitchModule(Module::Notes);
    EXPECT_TRUE(action("ActionSave")->isEnabled());

    // The caret starts at the beginning of the note, so the typed text goes in front of "first
    // line".
    note()->editor()->insertPlainText(QStringLiteral("typed "));
    action("ActionSave")->trigger();
    // Saving clears the modified flag, and the file then holds the typed text.
    EXPECT_FALSE(note()->IsModified());
    QTextDocument saved;
    ASSERT_TRUE(LoadRvf(readAll(path), saved).loaded());
    EXPECT_EQ(saved.toPlainText(), QStringLiteral("typed first line"));
}

TEST_F(MainWindowNotes, closeWithoutSavingAsksOnlyForUnsavedChanges)
{
    const QString path = writeNote(QStringLiteral("kept"));
    startUp({ QStringLiteral("--note=") + path });
    ASSERT_EQ(note()->fileName(), path);
    note()->editor()->insertPlainText(QStringLiteral("discard me "));

    // No to the question shown for unsaved changes keeps the note open with its file name.
    m_prompter.queueAnswer(MessageResult::No);
    action("mnuCloseWithoutSaving")->trigger();
    // Exactly one prompt, the message with text 2121, was shown.
    EXPECT_EQ(m_prompter.texts(), QStringList({ GetText(2121) }));
    EXPECT_EQ(note()->fileName(), path);

    m_prompter.queueAnswer(MessageResult::Yes);
    action("mnuCloseWithoutSaving")->trigger();
    // After Yes the tab has no file, the ".tmp" lock is gone and the commands disable themselves,
    // while the file on disk keeps its old text.
    EXPECT_TRUE(note()->fileName().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".tmp")));
    EXPECT_FALSE(action("mnuCloseWithoutSaving")->isEnabled());
    QTextDocument onDisk;
    ASSERT_TRUE(LoadRvf(readAll(path), onDisk).loaded());
    EXPECT_EQ(onDisk.toPlainText(), QStringLiteral("kept"));
}

TEST_F(MainWindowNotes, closingTheProgramSavesTheNoteAndFreesItsLock)
{
    const QString path = writeNote(QStringLiteral("end"));
    startUp({ QStringLiteral("--note=") + path });
    ASSERT_EQ(note()->fileName(), path);
    note()->editor()->insertPlainText(QStringLiteral("at the "));
    // Exiting saves the edited note and removes its ".tmp" lock before closingDone reports the
    // close finished.
    m_window->requestExit();
    ASSERT_TRUE(m_window->closingDone());
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".tmp")));
    QTextDocument onDisk;
    ASSERT_TRUE(LoadRvf(readAll(path), onDisk).loaded());
    // The caret was at the start, so "at the " lands before "end".
    EXPECT_EQ(onDisk.toPlainText(), QStringLiteral("at the end"));
}

TEST_F(MainWindowNotes, noteTreeShowsTheNotesFolderAndOpensItsFirstNote)
{
    // create() builds the window without a note so that files can be placed in the notes folder
    // before the list is read.
    ASSERT_TRUE(create());
    const QString folder = Settings().notesFolder;
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder + QStringLiteral("/Projects"));
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("alpha"));
    writeAll(folder + QStringLiteral("/Beta.rvf"), SaveRvf(doc));
    writeAll(folder + QStringLiteral("/alpha.rvf"), SaveRvf(doc));
    // A backup file with the "_bak" suffix is expected to be left out of the list.
    writeAll(folder + QStringLiteral("/alpha.rvf_bak"), "old");
    m_window->show();
    QCoreApplication::processEvents();

    action("ActionRefreshNotelist")->trigger();
    NoteTreeModel *model = m_window->notesModule()->noteTreeModel();
    const QModelIndex root = model->rootIndex();
    QStringList names;
    for (int row = 0; row < model->rowCount(root); ++row)
        names << model->index(row, 0, root).data().toString();
    // The first start copied the example note too.
    EXPECT_EQ(names,
        QStringList({ QStringLiteral("Projects"), QStringLiteral("alpha"), QStringLiteral("Beta"),
            QStringLiteral("Hello") }));

    m_window->notesModule()->openFirstNote();
    ASSERT_TRUE(note());
    EXPECT_EQ(note()->fileName(), folder + QStringLiteral("/alpha.rvf"));
    // alpha is opened as the first note, and its row 1, after the folder, is selected in the tree.
    EXPECT_EQ(m_window->notesModule()->noteTree()->selectedEntry(), model->index(1, 0, root));
}

TEST_F(MainWindowNotes, encryptingANoteLeavesNoPlainCopyAndDecryptingNeedsItsPassword)
{
    ASSERT_TRUE(create());
    const QString folder = Settings().notesFolder;
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("my PIN is 1234"));
    const QString plain = folder + QStringLiteral("/Secret.rvf");
    writeAll(plain, SaveRvf(doc));
    writeAll(plain + QStringLiteral("_bak"), SaveRvf(doc));
    m_window->show();
    QCoreApplication::processEvents();
    action("ActionRefreshNotelist")->trigger();
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(plain, false));

    // Answers are taken in order: encrypting uses the first, the first decrypt gets the wrongly
    // cased "PW", the second decrypt the right one; an empty list gives no answer.
    QStringList answers { QStringLiteral("pw"), QStringLiteral("PW"), QStringLiteral("pw") };
    TMyNote::setPasswordAsker([&](QWidget *, bool) -> std::optional<QString> {
        return answers.isEmpty() ? std::nullopt : std::optional<QString>(answers.takeFirst());
    });
    action("mnuFileEncrypt")->trigger();
    const QString encrypted = folder + QStringLiteral("/Secret.rvfenc");
    EXPECT_EQ(note()->fileName(), encrypted);
    EXPECT_TRUE(note()->hasPassword());
    // No plain copy remains: the note, its backup and its lock are gone, while the encrypted file
    // has a lock and a backup of its own.
    EXPECT_FALSE(QFileInfo::exists(plain));
    EXPECT_FALSE(QFileInfo::exists(plain + QStringLiteral("_bak")));
    EXPECT_FALSE(QFileInfo::exists(plain + QStringLiteral(".tmp")));
    EXPECT_TRUE(QFileInfo::exists(encrypted + QStringLiteral(".tmp")));
    EXPECT_TRUE(QFileInfo::exists(encrypted + QStringLiteral("_bak")));
    // The secret text must not appear in the encrypted bytes.
    EXPECT_FALSE(readAll(encrypted).contains("1234"));
    const QModelIndex selected = m_window->notesModule()->noteTree()->selectedEntry();
    // The selected tree entry is marked as encrypted.
    EXPECT_EQ(m_window->notesModule()->noteTreeModel()->entry(selected)->kind, int(etEncrypted));

    // The wrong letter case changes nothing; the right password decrypts.
    action("mnuFileDecrypt")->trigger();
    EXPECT_EQ(note()->fileName(), encrypted);
    action("mnuFileDecrypt")->trigger();
    EXPECT_EQ(note()->fileName(), plain);
    EXPECT_FALSE(note()->hasPassword());
    EXPECT_FALSE(QFileInfo::exists(encrypted));
    QTextDocument back;
    ASSERT_TRUE(LoadRvf(readAll(plain), back).loaded());
    EXPECT_EQ(back.toPlainText(), QStringLiteral("my PIN is 1234"));
    // The asker is reset so that no later test gets these answers.
    TMyNote::setPasswordAsker({});
}

TEST_F(MainWindowNotes, favouriteKeyOpensTheTopLevelNoteOfThatName)
{
    ASSERT_TRUE(create());
    const QString folder = Settings().notesFolder;
    QDir().mkpath(folder + QStringLiteral("/Sub"));
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("fav"));
    writeAll(folder + QStringLiteral("/Sub/Diary.rvf"), SaveRvf(doc));
    writeAll(folder + QStringLiteral("/Shopping.rvf"), SaveRvf(doc));
    m_window->show();
    QCoreApplication::processEvents();
    action("ActionRefreshNotelist")->trigger();

    // Slot 1 names "shopping" in a different case from Shopping.rvf, and "Diary" exists only
    // inside Sub.
    Settings().favNotes = { QStringLiteral("shopping"), QStringLiteral("Diary"), QString() };
    action("ActionSelectFavNote1")->trigger();
    ASSERT_TRUE(note());
    EXPECT_EQ(note()->fileName(), folder + QStringLiteral("/Shopping.rvf"));
    // Notes in subfolders are no favourites.
    action("ActionSelectFavNote2")->trigger();
    // Slot 2 finds no top-level note, so the open note stays and the message with text 2182 is
    // shown.
    EXPECT_EQ(note()->fileName(), folder + QStringLiteral("/Shopping.rvf"));
    EXPECT_EQ(m_prompter.texts(), QStringList({ GetText(2182) }));
}

TEST_F(MainWindowNotes, spellingCommandsFollowTheDictionaryAndTheNote)
{
    const QString path = writeNote(QStringLiteral("speling"));
    startUp({ QStringLiteral("--note=") + path });
    ASSERT_EQ(note()->fileName(), path);
    // The spelling commands need an installed English dictionary; without one the test is skipped,
    // not failed.
    if (!QFileInfo::exists(QStringLiteral("/usr/share/hunspell/en_US.dic")))
        GTEST_SKIP() << "no English Hunspell dictionary installed";
    EXPECT_TRUE(action("ActionSpellCheck")->isEnabled());
    ASSERT_TRUE(action("ActionLiveSpelling")->isEnabled());
    action("ActionLiveSpelling")->trigger();
    EXPECT_TRUE(action("ActionLiveSpelling")->isChecked());
    // Spelling commands are disabled outside the Notes module.
    m_window->SwitchModule(Module::Todo);
    EXPECT_FALSE(action("ActionSpellCheck")->isEnabled());
}
