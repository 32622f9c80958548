/*
 * Tests NoteSession, which loads one note file into a tab, holds a ".tmp" lock file beside it
 * while it is open, and saves it back while rotating "_bak" generations. The fixture builds a
 * TestTab whose session is closed first, so every test starts from the empty placeholder state.
 * m_prompter records each message and task dialog and plays back queued answers, and m_clock
 * records pauses. The tests cover opening (kinds, case, links, pipes, damaged files and locks),
 * saving (generations, links leading outside, failures), new and renamed notes, and encrypted
 * notes. For encrypted notes the password answers come from the tab, and an observer counts where
 * each key derivation runs.
 */
#include "notes/NoteSession.h"

#include "NoteSessionTestSupport.h"
#include "core/PrivateText.h"
#include "core/Settings.h"
#include "documents/crypto/EncryptedNote.h"
#include "documents/crypto/KeyDerivationObserver.h"
#include "documents/notefile/NoteFile.h"
#include "documents/rvf/Rvf.h"
#include "support/FakeClock.h"
#include "support/ForeignLock.h"
#include "support/ScriptedPrompter.h"
#include "support/SettingsFixtures.h"
#include "support/TestFiles.h"
#include "utilities/translation/Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

using namespace ov;
using ov::test::ForeignLock;
using ov::test::readAll;
using ov::test::rvfOf;
using ov::test::TestTab;
using ov::test::writeAll;

namespace {

// One TestTab per test on top of the shared note-file fixture, with m_dir, m_prompter and m_clock
// coming from the base.
class NoteSessionTest : public test::NoteFileTest
{
protected:
    void SetUp() override
    {
        NoteFileTest::SetUp();
        // After a fatal failure in the base SetUp no tab is built.
        if (HasFatalFailure())
            return;
        m_tab = std::make_unique<TestTab>();
        // Closing first puts the session in its empty state, whatever state TestTab starts in.
        m_tab->session.CloseNote();
    }
    void TearDown() override
    {
        // The tab, and the session inside it, are destroyed before the base fixture's TearDown
        // runs.
        m_tab.reset();
        NoteFileTest::TearDown();
    }

    NoteSession &session() { return m_tab->session; }
    // The document's text without formatting; an inserted image appears as U+FFFC.
    QString plainText() const { return m_tab->doc.toPlainText(); }

    std::unique_ptr<TestTab> m_tab;
};

} // namespace

TEST_F(NoteSessionTest, emptySessionShowsThePlaceholderCaption)
{
    EXPECT_TRUE(session().fileName().isEmpty());
    EXPECT_EQ(session().caption(), QLatin1Char('(') + GetText(2345) + QLatin1Char(')'));
    EXPECT_TRUE(session().hint().isEmpty());
    EXPECT_EQ(session().icon(), TabIcon::None);
    EXPECT_EQ(session().kind(), nkNone);
    EXPECT_FALSE(session().IsModified());
    EXPECT_FALSE(session().holdsLock());
    // Even with nothing loaded, the tab shows the text editor.
    EXPECT_EQ(m_tab->shown, nkText);
}

TEST_F(NoteSessionTest, opensTextNoteWhateverTheExtensionCaseAndHoldsItsLock)
{
    // notePath writes a note file into m_dir; its text is "Hello world", as the checks below show.
    const QString path = notePath(QStringLiteral("Plan.RVF"));
    ASSERT_TRUE(session().OpenFile(path));
    EXPECT_EQ(session().kind(), nkText);
    EXPECT_EQ(m_tab->shown, nkText);
    EXPECT_EQ(session().fileName(), path);
    EXPECT_EQ(plainText(), QStringLiteral("Hello world"));
    // The caption is the file name without its extension.
    EXPECT_EQ(session().caption(), QStringLiteral("Plan"));
    EXPECT_EQ(session().hint(), TabHint(QStringLiteral("Plan"), path, m_dir.path()));
    EXPECT_EQ(session().icon(), TabIcon::Text);
    EXPECT_EQ(session().iconType(), int(etText));
    EXPECT_FALSE(session().readOnly());
    EXPECT_FALSE(m_tab->editorsReadOnly);
    EXPECT_FALSE(session().IsModified());
    EXPECT_TRUE(session().holdsLock());
    // The lock file is the note path with ".tmp" appended, and it exists while the note is open.
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".tmp")));
    // The same path again (any case) is already loaded.
    EXPECT_TRUE(session().OpenFile(m_dir.filePath(QStringLiteral("plan.rvf"))));
    EXPECT_EQ(session().fileName(), path);
}

TEST_F(NoteSessionTest, filesATabCannotShowAreRefusedWithoutTouchingTheLoadedNote)
{
    const QString path = notePath(QStringLiteral("a.rvf"));
    ASSERT_TRUE(session().OpenFile(path));
    // Plain text, spreadsheet and diagram files are refused, and they leave no lock file behind.
    for (const char *name : { "b.txt", "c.tbl", "d.dgr" }) {
        const QString other = m_dir.filePath(QLatin1String(name));
        writeAll(other, "x");
        EXPECT_FALSE(session().OpenFile(other)) << name;
        EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral(".tmp"))) << name;
    }
    // A refused open leaves the loaded note, its lock and its text untouched.
    EXPECT_EQ(session().fileName(), path);
    EXPECT_TRUE(session().holdsLock());
    EXPECT_EQ(plainText(), QStringLiteral("Hello world"));
}

TEST_F(NoteSessionTest, damagedOrMissingFileUnloadsWithTheMessage)
{
    const QString broken = m_dir.filePath(QStringLiteral("broken.rvf"));
    // Content that is not a note and a path that does not exist each give the same message and
    // leave nothing loaded and no lock behind.
    writeAll(broken, "not a note at all");
    EXPECT_FALSE(session().OpenFile(broken));
    EXPECT_FALSE(session().OpenFile(m_dir.filePath(QStringLiteral("missing.rvf"))));
    EXPECT_EQ(m_prompter.texts(),
        QStringList({ QStringLiteral("ERROR: Could not open note!"),
            QStringLiteral("ERROR: Could not open note!") }));
    EXPECT_TRUE(session().fileName().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(broken + QStringLiteral(".tmp")));
}

// A named pipe or a device under a note's name is never read (a pipe
// without a writer would block for ever); the message says what it is.
TEST_F(NoteSessionTest, aPipeOrADeviceNamedLikeANoteIsRefusedAndSaidSo)
{
    const QString pipe = m_dir.filePath(QStringLiteral("pipe.rvf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = m_dir.filePath(QStringLiteral("device.rvf"));
    // The device is reached through a symlink, so the refusal has to look at the file the link
    // leads to.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    for (const QString &path : { pipe, device }) {
        SCOPED_TRACE(path.toStdString());
        m_prompter.clear();
        EXPECT_FALSE(session().OpenFile(path));
        // The message is the generic error, a blank line, and the text FileOpenErrorText gives for
        // a file that is not regular.
        EXPECT_EQ(m_prompter.texts(),
            QStringList({ QStringLiteral("ERROR: Could not open note!\r\n\r\n")
                + FileOpenErrorText(FileOpenError::NotRegularFile, path) }));
        EXPECT_TRUE(m_prompter.texts().value(0).contains(path == pipe ? u"a named pipe" : u"a device"));
        EXPECT_TRUE(session().fileName().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".tmp")));
    }
}

// Generations are rotated by renaming; a generation name that holds no
// regular file is left alone, and the user hears of it once.
TEST_F(NoteSessionTest, aGenerationNameThatIsNoRegularFileIsLeftAloneAndReportedOnce)
{
    // The victim lives outside m_dir; "_bak" links to it and "_bak2" is a FIFO, and both stand in
    // the rotation's way.
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("victim"));
    writeAll(victim, "not ours");
    const QString path = notePath(QStringLiteral("a.rvf"));
    ASSERT_TRUE(QFile::link(victim, path + QStringLiteral("_bak")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path + QStringLiteral("_bak2")).constData(), 0600), 0);
    ASSERT_TRUE(session().OpenFile(path));
    // Two saves each rotate the generations; both succeed and clear the modified state, yet only
    // one message appears over both.
    for (const char *typed : { "x", "y" }) {
        QTextCursor(&m_tab->doc).insertText(QLatin1String(typed));
        session().Save();
        EXPECT_FALSE(session().IsModified());
    }
    ASSERT_EQ(m_prompter.texts().size(), 1) << m_prompter.texts().join(u'|').toStdString();
    const QString message = m_prompter.texts().first();
    EXPECT_TRUE(message.startsWith(GetText(2872)));
    // Each offending name is followed by a double quote in the message.
    EXPECT_TRUE(message.contains(path + QStringLiteral("_bak\"")));
    EXPECT_TRUE(message.contains(path + QStringLiteral("_bak2\"")));
    // The link's target is never written, and the link stays a link.
    EXPECT_EQ(readAll(victim), QByteArray("not ours"));
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("_bak")).isSymLink());
    // Each cursor starts at the document's beginning, so "y" lands before "x".
    EXPECT_EQ(plainText(), QStringLiteral("yxHello world"));
}

// A note file that is a link: saved through when it leads to another note
// inside, replaced by a file of its own when it leads outside, so that no
// save writes outside the notes folder and nothing is lost.
TEST_F(NoteSessionTest, aNoteThatIsALinkIsNeverSavedThroughToAFileOutside)
{
    QTemporaryDir outside;
    const QByteArray outsideBytes = rvfOf(QStringLiteral("<p>outside</p>"));
    writeAll(outside.filePath(QStringLiteral("elsewhere.rvf")), outsideBytes);
    const QString inside = notePath(QStringLiteral("inside.rvf"), QStringLiteral("<p>inside</p>"));
    const struct
    {
        const char *name;
        QString target;
        bool staysLink;
    } cases[] = {
        { "toOutside.rvf", outside.filePath(QStringLiteral("elsewhere.rvf")), false },
        { "toInside.rvf", inside, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_prompter.clear();
        const QString path = m_dir.filePath(QLatin1String(c.name));
        // The note itself is a symlink to this case's target.
        ASSERT_TRUE(QFile::link(c.target, path));
        ASSERT_TRUE(session().OpenFile(path));
        QTextCursor(&m_tab->doc).insertText(QStringLiteral("typed "));
        // Captured before saving, because the saved file must reload to exactly this text.
        const QString expected = plainText();
        session().Save();
        EXPECT_FALSE(session().IsModified());
        // A link into m_dir is kept and written through, while a link leading out is replaced by a
        // regular file.
        EXPECT_EQ(QFileInfo(path).isSymLink(), c.staysLink);
        QTextDocument saved;
        ASSERT_TRUE(LoadRvf(readAll(path), saved).loaded());
        EXPECT_EQ(saved.toPlainText(), expected);
        if (c.staysLink) {
            EXPECT_TRUE(m_prompter.texts().isEmpty());
        } else {
            // The user is told once, with the note's path on a second line, and the outside file
            // keeps its original bytes.
            EXPECT_EQ(m_prompter.texts(), QStringList({ GetText(2874) + QLatin1Char('\n') + path }));
            EXPECT_EQ(readAll(c.target), outsideBytes);
        }
        // Closing releases the lock before the next case opens another note.
        session().CloseNote();
    }
}

namespace {

// A whole note file and three damaged copies of it.
QByteArray wholeNote()
{
    // Two formatted paragraphs give enough bytes for the damaged copies below.
    return rvfOf(QStringLiteral("<p>Hello <b>world</b></p><p>second paragraph</p>"));
}
QByteArray truncatedNote()
{
    const QByteArray bytes = wholeNote();
    // Keeps the first three quarters: 400 bytes would keep 300.
    return bytes.left(bytes.size() * 3 / 4);
}
QByteArray noteWithFlippedByteAfter(const char *marker)
{
    QByteArray bytes = wholeNote();
    // The first occurrence of the marker is found; a missing marker gives -1 and is recorded as a
    // failure.
    const qsizetype at = bytes.indexOf(marker);
    EXPECT_GE(at, 0) << marker;
    // XOR with 0x20 flips exactly one bit of the byte 40 positions past the marker.
    bytes[at + 40] = char(bytes[at + 40] ^ 0x20);
    return bytes;
}

} // namespace

TEST_F(NoteSessionTest, damagedNoteShowsWhatCouldBeReadReadOnlyAndIsNeverWrittenOver)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        { "truncated", truncatedNote() },
        { "bad document section", noteWithFlippedByteAfter("document") },
        { "wrong checksum of the text", noteWithFlippedByteAfter("text") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_prompter.clear();
        const QString path = m_dir.filePath(QStringLiteral("damaged.rvf"));
        writeAll(path, c.bytes);

        // A damaged file still opens, but only after exactly one task dialog.
        ASSERT_TRUE(session().OpenFile(path));

        ASSERT_EQ(m_prompter.taskCalls().size(), 1);
        const auto &call = m_prompter.taskCalls().first();
        EXPECT_EQ(call.header, GetText(2830));
        // No backup: keeping and looking are offered.
        EXPECT_EQ(call.buttons, (QStringList { GetText(2833), GetText(2834) }));
        EXPECT_FALSE(plainText().isEmpty()); // what could be read
        // The note is read-only both in the session and in the tab's editors, and the caption
        // gains a bracketed marker.
        EXPECT_TRUE(session().readOnly());
        EXPECT_TRUE(m_tab->editorsReadOnly);
        EXPECT_EQ(session().caption(), QStringLiteral("damaged [") + GetText(2835) + u']');
        // Typing and saving must not write: after closing, the file holds its damaged bytes, and
        // no generation exists.
        QTextCursor(&m_tab->doc).insertText(QStringLiteral("typed "));
        session().Save();
        session().CloseNote();
        EXPECT_EQ(readAll(path), c.bytes);
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("_bak")));
    }
}

TEST_F(NoteSessionTest, damagedNoteKeptOrRestoredKeepsTheDamagedBytesAsAGeneration)
{
    const QString path = m_dir.filePath(QStringLiteral("damaged.rvf"));
    const QByteArray damaged = truncatedNote();
    // The same run with three generations and with generations switched off; in both, the damaged
    // bytes end up in "_bak".
    for (const int generations : { 3, 0 }) {
        SCOPED_TRACE(generations);
        Settings().tweaks.bakFiles = generations;
        QFile::remove(path + QStringLiteral("_bak"));
        writeAll(path, damaged);
        m_prompter.queueChoice(1); // keep the text that could be read
        ASSERT_TRUE(session().OpenFile(path));
        EXPECT_FALSE(session().readOnly());
        // Keeping the readable text marks the note modified, so the next Save writes it.
        EXPECT_TRUE(session().IsModified());
        EXPECT_EQ(readAll(path), damaged); // not yet written
        session().Save();
        EXPECT_FALSE(session().IsModified());
        QTextDocument reread;
        // The save produces a whole note that reads back with status Ok.
        EXPECT_EQ(LoadRvf(readAll(path), reread).status, RvfLoadResult::Ok);
        EXPECT_TRUE(reread.toPlainText().startsWith(QStringLiteral("Hello")));
        EXPECT_EQ(readAll(path + QStringLiteral("_bak")), damaged);
        session().CloseNote();
    }

    // With a backup copy: restoring it brings it back, the damaged bytes
    // become generation 1.
    Settings().tweaks.bakFiles = 3;
    const QByteArray good = rvfOf(QStringLiteral("<p>from the backup</p>"));
    writeAll(path, damaged);
    writeAll(path + QStringLiteral("_bak"), good);
    QFile::remove(path + QStringLiteral("_bak2"));
    m_prompter.clear();
    // With a backup present the dialog offers three buttons, and choice 1 here restores the
    // backup.
    m_prompter.queueChoice(1);
    ASSERT_TRUE(session().OpenFile(path));
    ASSERT_EQ(m_prompter.taskCalls().size(), 1);
    EXPECT_EQ(m_prompter.taskCalls().first().buttons,
        (QStringList { GetText(2832), GetText(2833), GetText(2834) }));
    EXPECT_EQ(plainText(), QStringLiteral("from the backup"));
    EXPECT_FALSE(session().readOnly());
    EXPECT_FALSE(session().IsModified());
    // Restoring writes the backup's bytes as the note and shifts the generations: the damaged
    // bytes go to "_bak" and the old backup also to "_bak2".
    EXPECT_EQ(readAll(path), good);
    EXPECT_EQ(readAll(path + QStringLiteral("_bak")), damaged);
    EXPECT_EQ(readAll(path + QStringLiteral("_bak2")), good);
}

TEST_F(NoteSessionTest, emptyFileAndRtfUnderANoteNameOpenWithoutAWord)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        { "empty.rvf", QByteArray(), QString() },
        { "rtf.rvf", QByteArray("{\\rtf1\\ansi Plain {\\b bold} text}"), QStringLiteral("Plain bold text") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_dir.filePath(QLatin1String(c.name));
        writeAll(path, c.bytes);
        ASSERT_TRUE(session().OpenFile(path));
        EXPECT_EQ(plainText(), c.text);
        EXPECT_FALSE(session().readOnly());
        EXPECT_FALSE(session().IsModified());
    }
    EXPECT_TRUE(m_prompter.texts().isEmpty());
    EXPECT_TRUE(m_prompter.taskCalls().isEmpty());
}

TEST_F(NoteSessionTest, secondNoteInTheSameTabFreesTheFirstLock)
{
    const QString a = notePath(QStringLiteral("a.rvf"));
    const QString b = notePath(QStringLiteral("b.rvf"), QStringLiteral("<p>Bee</p>"));
    ASSERT_TRUE(session().OpenFile(a));
    // Opening b in the same tab releases a's lock file.
    ASSERT_TRUE(session().OpenFile(b));
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral(".tmp")));
    EXPECT_TRUE(QFileInfo::exists(b + QStringLiteral(".tmp")));
    EXPECT_EQ(plainText(), QStringLiteral("Bee"));
    // CloseNote removes the lock file, empties the document and brings back the placeholder
    // caption.
    session().CloseNote();
    EXPECT_FALSE(QFileInfo::exists(b + QStringLiteral(".tmp")));
    EXPECT_TRUE(plainText().isEmpty());
    EXPECT_EQ(session().caption(), QLatin1Char('(') + GetText(2345) + QLatin1Char(')'));
}

TEST_F(NoteSessionTest, staleLockFileDoesNotMakeTheNoteReadOnly)
{
    const QString path = notePath(QStringLiteral("a.rvf"));
    // A ".tmp" that nobody holds is taken over without a question, and the note opens writable.
    writeAll(path + QStringLiteral(".tmp"), "left by a crash");
    ASSERT_TRUE(session().OpenFile(path));
    EXPECT_FALSE(session().readOnly());
    EXPECT_TRUE(m_prompter.taskCalls().isEmpty());
}

TEST_F(NoteSessionTest, noteLockedByAnotherProcessOpensReadOnly)
{
    const QString path = notePath(QStringLiteral("a.rvf"));
    const QByteArray before = readAll(path);
    // ForeignLock holds the lock file for as long as it lives, the way another process would.
    ForeignLock other(path + QStringLiteral(".tmp"));
    ASSERT_TRUE(other.held());

    // "No" to the Yes/No/Cancel question, asked with an unticked check box, opens the note
    // read-only.
    m_prompter.queueAnswer(MessageResult::No);
    ASSERT_TRUE(session().OpenFile(path));
    ASSERT_EQ(m_prompter.taskCalls().size(), 1);
    const auto &question = m_prompter.taskCalls().first();
    EXPECT_EQ(question.op, test::ScriptedPrompter::TaskOp::ConfirmCheck);
    EXPECT_EQ(question.kind, MessageKind::QuestionYesNoCancel);
    EXPECT_EQ(question.text, LockedNoteQuestion(path));
    EXPECT_EQ(question.checkText, GetText(2371));
    EXPECT_FALSE(question.checked);

    EXPECT_TRUE(session().readOnly());
    EXPECT_TRUE(m_tab->editorsReadOnly);
    // kind() stays nkNone for a read-only open even though the text is shown.
    EXPECT_EQ(session().kind(), nkNone);
    EXPECT_EQ(session().caption(), QStringLiteral("a [ReadOnly]"));
    EXPECT_EQ(plainText(), QStringLiteral("Hello world"));
    EXPECT_FALSE(session().holdsLock());

    // Nothing saves it.
    m_tab->doc.setModified(true);
    EXPECT_FALSE(session().IsModified());
    session().Save();
    EXPECT_EQ(readAll(path), before);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("_bak")));
}

TEST_F(NoteSessionTest, lockedNoteQuestionRetriesOnYesAndCanBeSwitchedOff)
{
    const QString path = notePath(QStringLiteral("a.rvf"));
    {
        ForeignLock other(path + QStringLiteral(".tmp"));
        ASSERT_TRUE(other.held());
        // Yes tries again (still locked), then Cancel with the box ticked.
        m_prompter.queueAnswer(MessageResult::Yes);
        m_prompter.queueAnswer(MessageResult::Cancel);
        m_prompter.queueCheckState(false);
        m_prompter.queueCheckState(true);
        ASSERT_TRUE(session().OpenFile(path));
        EXPECT_EQ(m_prompter.taskCalls().size(), 2);
        EXPECT_TRUE(session().readOnly());
        EXPECT_FALSE(Settings().messageOpenLockedNote);

        // Switched off: the next open goes read-only without asking.
        TestTab second;
        m_prompter.clear();
        ASSERT_TRUE(second.session.OpenFile(path));
        EXPECT_TRUE(m_prompter.taskCalls().isEmpty());
        EXPECT_TRUE(second.session.readOnly());
    }
    // Once the other program let go, a retry gets the lock.
    session().CloseNote();
    ASSERT_TRUE(session().OpenFile(path));
    EXPECT_FALSE(session().readOnly());
}

TEST_F(NoteSessionTest, editSaveAndReopenKeepsTheDocumentWithBackupGenerations)
{
    const QString path = notePath(QStringLiteral("a.rvf"));
    const QByteArray original = readAll(path);
    ASSERT_TRUE(session().OpenFile(path));
    QTextCursor c(&m_tab->doc);
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral(" and more"));
    // A picture held as a bitmap ends up as PNG data in the file.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    m_tab->doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")), image);
    c.insertImage(QStringLiteral("pic"));
    EXPECT_TRUE(session().IsModified());
    const QString html = m_tab->doc.toHtml();

    session().Save();
    EXPECT_FALSE(session().IsModified());
    EXPECT_TRUE(m_prompter.texts().isEmpty());
    // The first save moves the file, as it was before editing, to "_bak".
    EXPECT_EQ(readAll(path + QStringLiteral("_bak")), original);
    EXPECT_TRUE(readAll(path).contains("\x89PNG"));

    session().CloseNote();
    TestTab reopened;
    ASSERT_TRUE(reopened.session.OpenFile(path));
    // U+FFFC is the object replacement character that stands for the image in plain text.
    EXPECT_EQ(reopened.doc.toPlainText(), QStringLiteral("Hello world and more\xFFFC"));
    // Equal HTML shows that the formatting and the image survived the round trip.
    EXPECT_EQ(reopened.doc.toHtml(), html);
}

TEST_F(NoteSessionTest, noBackupWhenGenerationsAreOff)
{
    Settings().tweaks.bakFiles = 0;
    const QString path = notePath(QStringLiteral("a.rvf"));
    ASSERT_TRUE(session().OpenFile(path));
    QTextCursor(&m_tab->doc).insertText(QStringLiteral("x"));
    session().Save();
    // With zero generations, saving keeps no copy of the previous file.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("_bak")));
}

TEST_F(NoteSessionTest, failedSaveKeepsTheNoteModifiedAfterFourAttempts)
{
    const QString folder = m_dir.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/a.rvf");
    writeAll(path, rvfOf(QStringLiteral("<p>x</p>")));
    ASSERT_TRUE(session().OpenFile(path));
    QTextCursor(&m_tab->doc).insertText(QStringLiteral("typed"));
    // The folder vanishes and a file takes its name: nothing can be written.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    writeAll(folder, "now a file");

    // Save retries with pauses on the fake clock totalling at least 1250 ms, then reports once
    // with the path and leaves the note modified.
    session().Save();
    EXPECT_TRUE(session().IsModified());
    EXPECT_EQ(
        m_prompter.texts(), QStringList({ QStringLiteral("Error: Could not save note!\r\n\r\n") + path }));
    EXPECT_GE(m_clock.sleptMs(), 1250);
}

TEST_F(NoteSessionTest, newNoteIsWrittenAtOnceUnderItsLock)
{
    const QString path = m_dir.filePath(QStringLiteral("New.rvf"));
    // The caller acquires the lock for NoteLockFileName(path) and hands it to the session along
    // with ownership.
    auto lock = std::make_unique<TMyLockFile>();
    ASSERT_TRUE(lock->Acquire(NoteLockFileName(path)));
    // The file is written at once as a loadable note, the tab's newTexts count rises to 1, and the
    // note starts unmodified.
    ASSERT_TRUE(session().startNewNote(path, std::move(lock), nkText));
    EXPECT_EQ(m_tab->newTexts, 1);
    EXPECT_TRUE(session().holdsLock());
    EXPECT_FALSE(session().IsModified());
    EXPECT_EQ(session().caption(), QStringLiteral("New"));
    QTextDocument written;
    EXPECT_TRUE(LoadRvf(readAll(path), written).loaded());

    // A kind the tab has no editor for is refused.
    auto other = std::make_unique<TMyLockFile>();
    const QString sheet = m_dir.filePath(QStringLiteral("Sheet.tbl"));
    ASSERT_TRUE(other->Acquire(NoteLockFileName(sheet)));
    // A spreadsheet kind is refused, and the text note stays loaded.
    EXPECT_FALSE(session().startNewNote(sheet, std::move(other), nkSpreadsheet));
    EXPECT_EQ(session().fileName(), path);
}

TEST_F(NoteSessionTest, renamedNoteTakesItsNewCaptionAndLock)
{
    const QString path = notePath(QStringLiteral("a.rvf"));
    ASSERT_TRUE(session().OpenFile(path));
    const QString renamed = m_dir.filePath(QStringLiteral("b.rvf"));
    auto lock = std::make_unique<TMyLockFile>();
    ASSERT_TRUE(lock->Acquire(NoteLockFileName(renamed)));
    // adoptPath switches the name and the lock together: the old ".tmp" disappears and the new one
    // is kept.
    session().adoptPath(renamed, std::move(lock));
    EXPECT_EQ(session().fileName(), renamed);
    EXPECT_EQ(session().caption(), QStringLiteral("b"));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".tmp")));
    EXPECT_TRUE(QFileInfo::exists(renamed + QStringLiteral(".tmp")));
}

namespace {

// Encrypted sample files from the test data folder.
const QString kSamples = QStringLiteral(OV_TEST_DATA_DIR "/rvfenc/");

} // namespace

class NoteSessionEncryptedTest : public NoteSessionTest
{
protected:
    // Copies a sample to one fixed name in m_dir, removing any earlier copy first because
    // QFile::copy does not overwrite.
    QString sample(const char *name)
    {
        const QString path = m_dir.filePath(QStringLiteral("secret.rvfenc"));
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(kSamples + QLatin1String(name), path));
        return path;
    }
    // Replaces the answers the tab gives to password prompts; they are used in order.
    void answerPasswords(QList<std::optional<QString>> answers) { m_tab->passwords = std::move(answers); }
};

// The legacy sample holds RTF as its plain data: it loads through the RTF reader.
TEST_F(NoteSessionEncryptedTest, legacyNoteOpensAndIsSavedInTheCurrentVersion)
{
    const QString path = sample("sample-v2-rtf.rvfenc");
    const QByteArray legacy = readAll(path);
    // Two answers, one for this open and one for the reopen later on.
    answerPasswords({ QStringLiteral("Sample-2"), QStringLiteral("Sample-2") });
    ASSERT_TRUE(session().OpenFile(path));
    EXPECT_EQ(plainText(), QStringLiteral("Hello"));
    EXPECT_TRUE(session().hasPassword());
    EXPECT_EQ(session().icon(), TabIcon::Encrypted);
    EXPECT_EQ(session().iconType(), int(etEncrypted));

    QTextCursor(&m_tab->doc).insertText(QStringLiteral("Milk. "));
    session().Save();
    EXPECT_FALSE(session().IsModified());
    const QByteArray saved = readAll(path);
    // The saved file begins with the current header and version 3, and the typed text does not
    // appear in it.
    EXPECT_TRUE(saved.startsWith("*** Ostravelina encrypted file ***\r\nversion=3\r\n"));
    EXPECT_FALSE(saved.contains("Milk"));
    // The older generation now holds the same note in the current version.
    const QByteArray generation = readAll(path + QStringLiteral("_bak"));
    EXPECT_TRUE(generation.startsWith("*** Ostravelina encrypted file ***\r\nversion=3\r\n"));
    // The new generation decrypts to the same plain data as the legacy file.
    EXPECT_EQ(ReadEncryptedNote(generation, QStringLiteral("Sample-2")).plain,
        ReadEncryptedNote(legacy, QStringLiteral("Sample-2")).plain);

    session().CloseNote();
    EXPECT_FALSE(session().hasPassword());
    ASSERT_TRUE(session().OpenFile(path));
    EXPECT_EQ(plainText(), QStringLiteral("Milk. Hello"));
    // Only two prompts over two opens, so saving asked for no password.
    EXPECT_EQ(m_tab->passwordsAsked, 2);

    // The key read with the file is kept: the next save seals under the same
    // salt and limits with a fresh nonce, and still opens with the password.
    const auto headerLine = [](const QByteArray &file, int n) { return file.split('\n').value(n); };
    QTextCursor(&m_tab->doc).insertText(QStringLiteral("Eggs. "));
    session().Save();
    const QByteArray resaved = readAll(path);
    for (const int line : { 2, 3, 4 })
        EXPECT_EQ(headerLine(resaved, line), headerLine(saved, line)) << line;
    EXPECT_NE(headerLine(resaved, 5), headerLine(saved, 5));
    EXPECT_EQ(ReadEncryptedNote(resaved, QStringLiteral("Sample-2")).status, EncryptedNoteStatus::Ok);
}

namespace {

// Where each key derivation ran.
std::atomic<int> g_derivations { 0 };
// Atomics, because the observer can run on any thread.
std::atomic<int> g_derivationsOnInterfaceThread { 0 };

// Called for each key derivation; counts it, and counts separately whether it ran on the
// application's main thread.
void ObserveDerivation()
{
    ++g_derivations;
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        ++g_derivationsOnInterfaceThread;
}

} // namespace

// Deriving a key takes seconds at the highest cost a file may ask for: it
// runs off the interface thread, with the same result.
TEST_F(NoteSessionEncryptedTest, keysAreDerivedOffTheInterfaceThreadWithTheSameResult)
{
    const QString path = sample("sample-v2-rtf.rvfenc");
    answerPasswords({ QStringLiteral("Sample-2"), QStringLiteral("Sample-2") });
    g_derivations = 0;
    g_derivationsOnInterfaceThread = 0;
    SetKeyDerivationObserver(&ObserveDerivation);
    ASSERT_TRUE(session().OpenFile(path));
    QTextCursor(&m_tab->doc).insertText(QStringLiteral("Milk. "));
    session().Save(); // a new key for the current version
    EXPECT_FALSE(session().IsModified());
    session().CloseNote();
    ASSERT_TRUE(session().OpenFile(path)); // the key of the saved file
    // Removed before the direct read below, so the counts cover only the session's two
    // derivations.
    SetKeyDerivationObserver(nullptr);
    EXPECT_EQ(plainText(), QStringLiteral("Milk. Hello"));
    // One derivation for the save's new key and one for the reopen, and none of them on the
    // interface thread.
    EXPECT_EQ(g_derivations, 2);
    EXPECT_EQ(g_derivationsOnInterfaceThread, 0);
    // The file decrypts the same way on this thread.
    const EncryptedNoteReadResult direct = ReadEncryptedNoteFile(path, QStringLiteral("Sample-2"));
    ASSERT_EQ(direct.status, EncryptedNoteStatus::Ok);
    QTextDocument doc;
    ASSERT_TRUE(LoadRvf(direct.plain, doc).loaded());
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Milk. Hello"));
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

TEST_F(NoteSessionEncryptedTest, anEncryptedNoteFileNeverReceivesTheNoteInTheClear)
{
    const QString path = sample("sample-v2-rtf.rvfenc");
    const QByteArray before = readAll(path);
    answerPasswords({ QStringLiteral("Sample-2") });
    ASSERT_TRUE(session().OpenFile(path));
    // After the password is cleared, Save on an encrypted file writes nothing, creates no
    // generation and leaves the note modified.
    session().setPassword(QString());
    QTextCursor(&m_tab->doc).insertText(QStringLiteral("Milk. "));
    session().Save();
    EXPECT_EQ(readAll(path), before);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("_bak")));
    EXPECT_TRUE(session().IsModified());
}

TEST_F(NoteSessionEncryptedTest, theTextOfAnEncryptedNoteIsPrivateWhileItIsEncrypted)
{
    const QString path = sample("sample-v2-rtf.rvfenc");
    answerPasswords({ QStringLiteral("Sample-2") });
    ASSERT_TRUE(session().OpenFile(path));
    // The private flag follows the password: set while one is set, and cleared by an empty
    // password or by closing.
    EXPECT_TRUE(IsPrivateText(&m_tab->doc));
    // Decrypted by the user: an ordinary note from then on.
    session().setPassword(QString());
    EXPECT_FALSE(IsPrivateText(&m_tab->doc));
    session().setPassword(QStringLiteral("again"));
    EXPECT_TRUE(IsPrivateText(&m_tab->doc));
    session().CloseNote();
    EXPECT_FALSE(IsPrivateText(&m_tab->doc));
}

TEST_F(NoteSessionEncryptedTest, upgradingAnOlderNoteReencryptsItsWeakGenerations)
{
    const QString path = sample("sample-v2-rtf.rvfenc");
    const QByteArray v2 = readAll(path);
    // The v2 file itself becomes "_bak", and a v1 sample under another password becomes "_bak2".
    const QByteArray otherPassword = readAll(kSamples + QStringLiteral("sample-v1.rvfenc"));
    writeAll(path + QStringLiteral("_bak"), v2);
    writeAll(path + QStringLiteral("_bak2"), otherPassword);
    answerPasswords({ QStringLiteral("Sample-2") });
    ASSERT_TRUE(session().OpenFile(path));
    QTextCursor(&m_tab->doc).insertText(QStringLiteral("Milk. "));
    session().Save();

    // _bak is the note as it was, _bak2 the older copy: both now version 3
    // under the same password. _bak3, under a password changed since, cannot
    // be read with this one and stays as it was.
    const QByteArray plainBefore = ReadEncryptedNote(v2, QStringLiteral("Sample-2")).plain;
    for (const char *suffix : { "_bak", "_bak2" }) {
        const QByteArray generation = readAll(path + QLatin1String(suffix));
        EXPECT_TRUE(generation.contains("\r\nversion=3\r\n")) << suffix;
        const EncryptedNoteReadResult read = ReadEncryptedNote(generation, QStringLiteral("Sample-2"));
        EXPECT_EQ(read.version, 3) << suffix;
        EXPECT_EQ(read.plain, plainBefore) << suffix;
    }
    // The generation under the other password is only moved along, with its bytes intact.
    EXPECT_EQ(readAll(path + QStringLiteral("_bak3")), otherPassword);

    // Later saves leave the generations to the usual rotation.
    const QByteArray firstGeneration = readAll(path + QStringLiteral("_bak"));
    const QByteArray current = readAll(path);
    QTextCursor(&m_tab->doc).insertText(QStringLiteral("Eggs. "));
    session().Save();
    // A second save rotates as usual: the file before it becomes "_bak" and the former "_bak"
    // becomes "_bak2", with no further re-encryption.
    EXPECT_EQ(readAll(path + QStringLiteral("_bak")), current);
    EXPECT_EQ(readAll(path + QStringLiteral("_bak2")), firstGeneration);
}

TEST_F(NoteSessionEncryptedTest, refusedOpensUnloadTheNote)
{
    const QString path = sample("sample-v1.rvfenc");
    const QByteArray before = readAll(path);
    // A wrong password gives one message; a dismissed prompt and an empty answer then each give
    // one beep and no message.
    answerPasswords({ QStringLiteral("wrong") });
    EXPECT_FALSE(session().OpenFile(path));
    EXPECT_EQ(m_prompter.texts(), QStringList({ GetText(2082) }));
    answerPasswords({ std::nullopt, QString() });
    EXPECT_FALSE(session().OpenFile(path));
    EXPECT_FALSE(session().OpenFile(path));
    EXPECT_EQ(m_prompter.beeps(), 2);
    EXPECT_TRUE(session().fileName().isEmpty());
    // Every refused open leaves no lock file and the encrypted file's bytes unchanged.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".tmp")));
    EXPECT_EQ(readAll(path), before);
}

TEST_F(NoteSessionEncryptedTest, noPasswordIsAskedWhileTheWindowStarts)
{
    const QString path = sample("sample-v2.rvfenc");
    answerPasswords({ QStringLiteral("Sample-2") });
    // Before startup completes, an encrypted note is not opened, and no prompt or message appears.
    session().setStartupCompleted(false);
    EXPECT_FALSE(session().OpenFile(path));
    EXPECT_EQ(m_tab->passwordsAsked, 0);
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

TEST_F(NoteSessionEncryptedTest, damagedNoteOffersTheBackupAndReopensIt)
{
    const QString path = sample("sample-v2-rtf.rvfenc");
    ASSERT_TRUE(QFile::copy(path, path + QStringLiteral("_bak")));
    QByteArray damaged = readAll(path);
    // XOR with 0x55 on the third byte from the end damages the file while the backup stays whole.
    damaged[damaged.size() - 3] = char(damaged[damaged.size() - 3] ^ 0x55);
    writeAll(path, damaged);

    answerPasswords({ QStringLiteral("Sample-2"), QStringLiteral("Sample-2") });
    // Yes accepts the offered backup, which is then opened and asks for the password a second
    // time.
    m_prompter.queueAnswer(MessageResult::Yes);
    EXPECT_TRUE(session().OpenFile(path));
    ASSERT_FALSE(m_prompter.texts().isEmpty());
    // The first message joins two texts with a newline.
    EXPECT_EQ(m_prompter.texts().first(), GetText(2110) + QLatin1Char('\n') + GetText(2349));
    EXPECT_EQ(plainText(), QStringLiteral("Hello"));
    EXPECT_EQ(m_tab->passwordsAsked, 2);
}
