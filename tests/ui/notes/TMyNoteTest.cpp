/*
 * Tests TMyNote, the note editor page, placed in a tab widget built for each test on top of
 * NoteFileTest, which supplies the note directory, notePath and a prompter that replies with
 * queued answers. Tests open notes with OpenFile and check the shown text, caption, icon,
 * read-only state and lock. They also check how runCommand handles formatting, editing and
 * clipboard commands. Encrypted notes use ScriptedPasswords, which replaces TMyNote's static
 * password asker with a list of answers and clears it again when destroyed, so it must live across
 * the OpenFile call it serves.
 */
#include "ui/notes/TMyNote.h"

#include "support/NoteFileFixture.h"
#include "support/UiTestFixtures.h"
#include "core/Settings.h"
#include "documents/crypto/EncryptedNote.h"
#include "documents/notefile/NoteFile.h"
#include "documents/rvf/Rvf.h"
#include "support/FakeClock.h"
#include "support/ForeignLock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFiles.h"
#include "ui/richtext/NoteRuler.h"
#include "ui/richtext/NoteTextEdit.h"
#include "utilities/translation/Translation.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace ov;
using ov::test::ForeignLock;
using ov::test::readAll;
using ov::test::writeAll;

namespace {

class TMyNoteTest : public test::NoteFileTest
{
protected:
    void SetUp() override
    {
        NoteFileTest::SetUp();
        // If the base fixture failed fatally, no widgets are built.
        if (HasFatalFailure())
            return;
        // The tab widget owns the page and the note is parented to the page, so resetting m_tabs
        // deletes all three; m_page and m_note are non-owning pointers.
        m_tabs = std::make_unique<QTabWidget>();
        m_page = new QWidget;
        new QVBoxLayout(m_page);
        m_tabs->addTab(m_page, QString());
        m_note = new TMyNote(m_page);
    }
    void TearDown() override
    {
        // The widgets are destroyed before the base fixture's teardown runs.
        m_tabs.reset();
        NoteFileTest::TearDown();
    }

    QString plainText() const { return m_note->editor()->document()->toPlainText(); }

    std::unique_ptr<QTabWidget> m_tabs;
    QWidget *m_page = nullptr;
    TMyNote *m_note = nullptr;
};

} // namespace

TEST_F(TMyNoteTest, freshNoteIsEmptyAndCannotBeEdited)
{
    EXPECT_TRUE(m_note->fileName().isEmpty());
    // An empty note's caption is a translated text wrapped in parentheses.
    EXPECT_EQ(m_note->caption(), QLatin1Char('(') + GetText(2345) + QLatin1Char(')'));
    EXPECT_TRUE(m_note->editor()->isReadOnly());
    EXPECT_FALSE(m_note->IsModified());
    // With nothing loaded, runCommand refuses even formatting commands.
    EXPECT_FALSE(m_note->runCommand(NoteCommand::Bold));
}

// The file rules are the session's (tests/notes); here the editor follows.
TEST_F(TMyNoteTest, loadedNoteShowsInTheEditorWhichTakesTypingUntilUnloaded)
{
    // As the checks show, the one-argument notePath gives a note whose text is Hello world.
    const QString path = notePath(QStringLiteral("Plan.RVF"));
    ASSERT_TRUE(m_note->OpenFile(path));
    EXPECT_EQ(m_note->kind(), nkText);
    EXPECT_EQ(m_note->fileName(), path);
    EXPECT_EQ(plainText(), QStringLiteral("Hello world"));
    EXPECT_EQ(m_note->caption(), QStringLiteral("Plan"));
    EXPECT_EQ(m_note->icon(), TabIcon::Text);
    EXPECT_FALSE(m_note->editor()->isReadOnly());
    EXPECT_TRUE(m_note->holdsLock());
    m_note->editor()->insertPlainText(QStringLiteral("typed "));
    EXPECT_TRUE(m_note->IsModified());
    // The tab row writes the tab, never the note.
    EXPECT_TRUE(m_tabs->tabText(0).isEmpty());
    EXPECT_TRUE(m_tabs->tabToolTip(0).isEmpty());

    m_note->CloseNote();
    EXPECT_TRUE(m_note->editor()->isReadOnly());
    EXPECT_TRUE(plainText().isEmpty());
    // Closing releases the note's lock, which is the ".tmp" file beside it, the same path the next
    // test locks from outside.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".tmp")));
}

TEST_F(TMyNoteTest, noteLockedByAnotherProcessShowsReadOnlyAndOnlyCopies)
{
    const QString path = notePath(QStringLiteral("a.rvf"));
    // ForeignLock takes the note's ".tmp" lock file as another process would, so the open finds it
    // already held.
    ForeignLock other(path + QStringLiteral(".tmp"));
    ASSERT_TRUE(other.held());

    // A No is queued for the prompt raised during the open; the note still opens, but read-only.
    m_prompter.queueAnswer(MessageResult::No);
    ASSERT_TRUE(m_note->OpenFile(path));
    EXPECT_TRUE(m_note->readOnly());
    EXPECT_EQ(m_note->caption(), QStringLiteral("a [ReadOnly]"));
    EXPECT_EQ(m_note->editor()->palette().color(QPalette::Base), QColor(255, 208, 208));
    EXPECT_TRUE(m_note->editor()->isReadOnly());
    EXPECT_EQ(plainText(), QStringLiteral("Hello world"));

    // Nothing edits it; copying still works.
    QTextCursor c(m_note->editor()->document());
    c.select(QTextCursor::Document);
    m_note->editor()->setTextCursor(c);
    // Editing commands are refused while Copy works and puts the whole selected text on the system
    // clipboard.
    EXPECT_FALSE(m_note->runCommand(NoteCommand::Bold));
    EXPECT_FALSE(m_note->runCommand(NoteCommand::Cut));
    EXPECT_TRUE(m_note->runCommand(NoteCommand::Copy));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Hello world"));
    EXPECT_EQ(plainText(), QStringLiteral("Hello world"));
}

TEST_F(TMyNoteTest, kindDispatchFormatsTheSelection)
{
    ASSERT_TRUE(m_note->OpenFile(notePath(QStringLiteral("a.rvf"), QStringLiteral("<p>plain</p>"))));
    QTextCursor c(m_note->editor()->document());
    c.select(QTextCursor::Document);
    m_note->editor()->setTextCursor(c);
    // Each case pairs a command with a test on the resulting character format; the commands pile
    // up on the same selection.
    const struct
    {
        NoteCommand command;
        std::function<bool(const QTextCharFormat &)> check;
    } cases[] = {
        { NoteCommand::Bold, [](const QTextCharFormat &f) { return f.fontWeight() == QFont::Bold; } },
        { NoteCommand::Italic, [](const QTextCharFormat &f) { return f.fontItalic(); } },
        { NoteCommand::Underline, [](const QTextCharFormat &f) { return f.fontUnderline(); } },
        { NoteCommand::Strikeout, [](const QTextCharFormat &f) { return f.fontStrikeOut(); } },
        { NoteCommand::ColorRed,
            [](const QTextCharFormat &f) { return f.foreground().color() == QColor(255, 0, 0); } },
    };
    for (const auto &k : cases) {
        ASSERT_TRUE(m_note->runCommand(k.command));
        QTextCursor probe(m_note->editor()->document());
        // Position 2 lies inside the word, and charFormat reports the character to its left, so
        // this reads the formatted text rather than a boundary.
        probe.setPosition(2);
        EXPECT_TRUE(k.check(probe.charFormat())) << int(k.command);
    }
    // Toggling again removes bold.
    ASSERT_TRUE(m_note->runCommand(NoteCommand::Bold));
    QTextCursor probe(m_note->editor()->document());
    probe.setPosition(2);
    EXPECT_NE(probe.charFormat().fontWeight(), QFont::Bold);

    // Centering goes to the block format, and the mask drops vertical alignment bits before
    // comparing.
    ASSERT_TRUE(m_note->runCommand(NoteCommand::JustifyCenter));
    EXPECT_EQ(probe.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(m_note->IsModified());
    // Delete removes the whole selection, and a single Undo brings the text back.
    ASSERT_TRUE(m_note->runCommand(NoteCommand::Delete));
    EXPECT_TRUE(plainText().isEmpty());
    ASSERT_TRUE(m_note->runCommand(NoteCommand::Undo));
    EXPECT_EQ(plainText(), QStringLiteral("plain"));
}

TEST_F(TMyNoteTest, appearanceFollowsTheSettings)
{
    // Changes to Settings take effect only when applyAppearance is called.
    Settings().noteBackgroundColor = RgbColor(0x12, 0x34, 0x56);
    Settings().rulerInInch = true;
    m_note->applyAppearance();
    EXPECT_EQ(m_note->editor()->palette().color(QPalette::Base), QColor(0x12, 0x34, 0x56));
    EXPECT_TRUE(m_note->ruler()->inches());
    Settings().rulerInInch = false;
    m_note->applyAppearance();
    EXPECT_FALSE(m_note->ruler()->inches());
}

namespace {

// Answers the password questions from a list; counts them.
class ScriptedPasswords
{
public:
    explicit ScriptedPasswords(QList<std::optional<QString>> answers)
        : m_answers(std::move(answers))
    {
        // The static asker captures this, so it must not be called after the object is destroyed;
        // the destructor clears it for that reason.
        TMyNote::setPasswordAsker([this](QWidget *, bool) {
            ++m_asked;
            // Each question is counted; once the list is empty the asker returns nullopt, meaning
            // no password was given.
            return m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
        });
    }
    ~ScriptedPasswords() { TMyNote::setPasswordAsker({}); }
    int asked() const { return m_asked; }

private:
    QList<std::optional<QString>> m_answers;
    int m_asked = 0;
};

const QString kSamples = QStringLiteral(OV_TEST_DATA_DIR "/rvfenc/");

} // namespace

class TMyNoteEncryptedTest : public TMyNoteTest
{
protected:
    QString sample(const char *name)
    {
        const QString path = m_dir.filePath(QStringLiteral("secret.rvfenc"));
        QFile::remove(path);
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        EXPECT_TRUE(QFile::copy(kSamples + QLatin1String(name), path));
        return path;
    }
};

// The password question goes through the replaceable asker.
TEST_F(TMyNoteEncryptedTest, encryptedNoteAsksItsPasswordThroughTheAsker)
{
    const QString path = sample("sample-v2-rtf.rvfenc");
    {
        ScriptedPasswords passwords({ QStringLiteral("Sample-2") });
        ASSERT_TRUE(m_note->OpenFile(path));
        EXPECT_EQ(passwords.asked(), 1);
    }
    EXPECT_EQ(plainText(), QStringLiteral("Hello"));
    EXPECT_TRUE(m_note->hasPassword());
    EXPECT_EQ(m_note->icon(), TabIcon::Encrypted);
    EXPECT_FALSE(m_note->editor()->isReadOnly());
}
