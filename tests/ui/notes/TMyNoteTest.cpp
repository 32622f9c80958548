#include "ui/notes/TMyNote.h"

#include "support/UiTestFixtures.h"
#include "core/Settings.h"
#include "documents/crypto/EncryptedNote.h"
#include "documents/notefile/NoteFile.h"
#include "documents/rvf/Rvf.h"
#include "support/FakeClock.h"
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
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace ov;
using ov::test::readAll;
using ov::test::writeAll;

namespace {

QByteArray rvfOf(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return SaveRvf(doc);
}

// Another process holding a note's lock file, for as long as it lives.
class ForeignLock
{
public:
    explicit ForeignLock(const QString &lockPath)
    {
        // --no-fork: the process we kill is the one holding the lock.
        m_process.start(QStringLiteral("flock"),
            { QStringLiteral("--exclusive"), QStringLiteral("--nonblock"), QStringLiteral("--no-fork"),
                lockPath, QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("echo locked; exec sleep 60") });
        m_held = m_process.waitForReadyRead(10000) && m_process.readAll().startsWith("locked");
    }
    ~ForeignLock()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool held() const { return m_held; }

private:
    QProcess m_process;
    bool m_held = false;
};

class TMyNoteTest : public test::NotesFolderTest
{
protected:
    void SetUp() override
    {
        NotesFolderTest::SetUp();
        if (HasFatalFailure())
            return;
        Settings().clipsFolder = m_dir.path() + QStringLiteral("/clips");
        m_tabs = std::make_unique<QTabWidget>();
        m_page = new QWidget;
        new QVBoxLayout(m_page);
        m_tabs->addTab(m_page, QString());
        m_note = new TMyNote(m_page);
    }
    void TearDown() override
    {
        m_tabs.reset();
        NotesFolderTest::TearDown();
    }

    QString notePath(const QString &name, const QString &html = QStringLiteral("<p>Hello <b>world</b></p>"))
    {
        const QString path = m_dir.filePath(name);
        writeAll(path, rvfOf(html));
        return path;
    }
    QString plainText() const { return m_note->editor()->document()->toPlainText(); }

    test::ScriptedPrompter m_prompter;
    test::FakeClock m_clock;
    std::unique_ptr<QTabWidget> m_tabs;
    QWidget *m_page = nullptr;
    TMyNote *m_note = nullptr;
};

} // namespace

TEST_F(TMyNoteTest, freshNoteIsEmptyAndCannotBeEdited)
{
    EXPECT_TRUE(m_note->fileName().isEmpty());
    EXPECT_EQ(m_tabs->tabText(0), QLatin1Char('(') + GetText(2345) + QLatin1Char(')'));
    EXPECT_TRUE(m_note->editor()->isReadOnly());
    EXPECT_FALSE(m_note->IsModified());
    EXPECT_FALSE(m_note->runCommand(NoteCommand::Bold));
}

TEST_F(TMyNoteTest, opensTextNoteWhateverTheExtensionCaseAndHoldsItsLock)
{
    const QString path = notePath(QStringLiteral("Plan.RVF"));
    ASSERT_TRUE(m_note->OpenFile(path));
    EXPECT_EQ(m_note->kind(), nkText);
    EXPECT_EQ(m_note->fileName(), path);
    EXPECT_EQ(plainText(), QStringLiteral("Hello world"));
    EXPECT_EQ(m_tabs->tabText(0), QStringLiteral("Plan"));
    EXPECT_EQ(m_tabs->tabToolTip(0), m_note->hint());
    EXPECT_EQ(m_note->icon(), TabIcon::Text);
    EXPECT_EQ(m_note->iconType(), int(etText));
    EXPECT_FALSE(m_note->readOnly());
    EXPECT_FALSE(m_note->editor()->isReadOnly());
    EXPECT_FALSE(m_note->IsModified());
    EXPECT_TRUE(m_note->holdsLock());
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".tmp")));
    // The same path again (any case) is already loaded.
    EXPECT_TRUE(m_note->OpenFile(m_dir.filePath(QStringLiteral("plan.rvf"))));
    EXPECT_EQ(m_note->fileName(), path);
}

TEST_F(TMyNoteTest, filesATabCannotShowAreRefusedWithoutTouchingTheLoadedNote)
{
    const QString path = notePath(QStringLiteral("a.rvf"));
    ASSERT_TRUE(m_note->OpenFile(path));
    for (const char *name : { "b.txt", "c.tbl", "d.dgr" }) {
        const QString other = m_dir.filePath(QLatin1String(name));
        writeAll(other, "x");
        EXPECT_FALSE(m_note->OpenFile(other)) << name;
        EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral(".tmp"))) << name;
    }
    EXPECT_EQ(m_note->fileName(), path);
    EXPECT_TRUE(m_note->holdsLock());
    EXPECT_EQ(plainText(), QStringLiteral("Hello world"));
}

TEST_F(TMyNoteTest, damagedOrMissingFileUnloadsWithTheMessage)
{
    const QString broken = m_dir.filePath(QStringLiteral("broken.rvf"));
    writeAll(broken, "not a note at all");
    EXPECT_FALSE(m_note->OpenFile(broken));
    EXPECT_FALSE(m_note->OpenFile(m_dir.filePath(QStringLiteral("missing.rvf"))));
    EXPECT_EQ(m_prompter.texts(),
        QStringList({ QStringLiteral("ERROR: Could not open note!"),
            QStringLiteral("ERROR: Could not open note!") }));
    EXPECT_TRUE(m_note->fileName().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(broken + QStringLiteral(".tmp")));
}

TEST_F(TMyNoteTest, secondNoteInTheSameTabFreesTheFirstLock)
{
    const QString a = notePath(QStringLiteral("a.rvf"));
    const QString b = notePath(QStringLiteral("b.rvf"), QStringLiteral("<p>Bee</p>"));
    ASSERT_TRUE(m_note->OpenFile(a));
    ASSERT_TRUE(m_note->OpenFile(b));
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral(".tmp")));
    EXPECT_TRUE(QFileInfo::exists(b + QStringLiteral(".tmp")));
    EXPECT_EQ(plainText(), QStringLiteral("Bee"));
    m_note->CloseNote();
    EXPECT_FALSE(QFileInfo::exists(b + QStringLiteral(".tmp")));
    EXPECT_TRUE(m_note->editor()->isReadOnly());
}

TEST_F(TMyNoteTest, staleLockFileDoesNotMakeTheNoteReadOnly)
{
    const QString path = notePath(QStringLiteral("a.rvf"));
    writeAll(path + QStringLiteral(".tmp"), "left by a crash");
    ASSERT_TRUE(m_note->OpenFile(path));
    EXPECT_FALSE(m_note->readOnly());
    EXPECT_TRUE(m_prompter.taskCalls().isEmpty());
}

TEST_F(TMyNoteTest, noteLockedByAnotherProcessOpensReadOnly)
{
    const QString path = notePath(QStringLiteral("a.rvf"));
    const QByteArray before = readAll(path);
    ForeignLock other(path + QStringLiteral(".tmp"));
    ASSERT_TRUE(other.held());

    m_prompter.queueAnswer(MessageResult::No);
    ASSERT_TRUE(m_note->OpenFile(path));
    ASSERT_EQ(m_prompter.taskCalls().size(), 1);
    const auto &question = m_prompter.taskCalls().first();
    EXPECT_EQ(question.op, test::ScriptedPrompter::TaskOp::ConfirmCheck);
    EXPECT_EQ(question.kind, MessageKind::QuestionYesNoCancel);
    EXPECT_EQ(question.text, LockedNoteQuestion(path));
    EXPECT_EQ(question.checkText, GetText(2371));
    EXPECT_FALSE(question.checked);

    EXPECT_TRUE(m_note->readOnly());
    EXPECT_EQ(m_note->kind(), nkNone);
    EXPECT_EQ(m_tabs->tabText(0), QStringLiteral("a [ReadOnly]"));
    EXPECT_EQ(m_note->editor()->palette().color(QPalette::Base), QColor(255, 208, 208));
    EXPECT_EQ(plainText(), QStringLiteral("Hello world"));
    EXPECT_FALSE(m_note->holdsLock());

    // Nothing edits or saves it; copying still works.
    QTextCursor c(m_note->editor()->document());
    c.select(QTextCursor::Document);
    m_note->editor()->setTextCursor(c);
    EXPECT_FALSE(m_note->runCommand(NoteCommand::Bold));
    EXPECT_FALSE(m_note->runCommand(NoteCommand::Cut));
    EXPECT_TRUE(m_note->runCommand(NoteCommand::Copy));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Hello world"));
    m_note->editor()->document()->setModified(true);
    m_note->Save();
    EXPECT_EQ(readAll(path), before);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("_bak")));
}

TEST_F(TMyNoteTest, lockedNoteQuestionRetriesOnYesAndCanBeSwitchedOff)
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
        ASSERT_TRUE(m_note->OpenFile(path));
        EXPECT_EQ(m_prompter.taskCalls().size(), 2);
        EXPECT_TRUE(m_note->readOnly());
        EXPECT_FALSE(Settings().messageOpenLockedNote);

        // Switched off: the next open goes read-only without asking.
        TMyNote second(m_page);
        m_prompter.clear();
        ASSERT_TRUE(second.OpenFile(path));
        EXPECT_TRUE(m_prompter.taskCalls().isEmpty());
        EXPECT_TRUE(second.readOnly());
    }
    // Once the other program let go, a retry gets the lock.
    m_note->CloseNote();
    ASSERT_TRUE(m_note->OpenFile(path));
    EXPECT_FALSE(m_note->readOnly());
}

TEST_F(TMyNoteTest, editSaveAndReopenKeepsTheDocumentWithBackupGenerations)
{
    const QString path = notePath(QStringLiteral("a.rvf"));
    const QByteArray original = readAll(path);
    ASSERT_TRUE(m_note->OpenFile(path));
    QTextCursor c(m_note->editor()->document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral(" and more"));
    // A picture held as a bitmap ends up as PNG data in the file.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    m_note->editor()->document()->addResource(
        QTextDocument::ImageResource, QUrl(QStringLiteral("pic")), image);
    c.insertImage(QStringLiteral("pic"));
    EXPECT_TRUE(m_note->IsModified());
    const QString html = m_note->editor()->document()->toHtml();

    m_note->Save();
    EXPECT_FALSE(m_note->IsModified());
    EXPECT_TRUE(m_prompter.texts().isEmpty());
    EXPECT_EQ(readAll(path + QStringLiteral("_bak")), original);
    EXPECT_TRUE(readAll(path).contains("\x89PNG"));

    m_note->CloseNote();
    TMyNote reopened(m_page);
    ASSERT_TRUE(reopened.OpenFile(path));
    EXPECT_EQ(reopened.editor()->document()->toPlainText(), QStringLiteral("Hello world and more\xFFFC"));
    EXPECT_EQ(reopened.editor()->document()->toHtml(), html);
}

TEST_F(TMyNoteTest, noBackupWhenGenerationsAreOff)
{
    Settings().tweaks.bakFiles = 0;
    const QString path = notePath(QStringLiteral("a.rvf"));
    ASSERT_TRUE(m_note->OpenFile(path));
    m_note->editor()->insertPlainText(QStringLiteral("x"));
    m_note->Save();
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("_bak")));
}

TEST_F(TMyNoteTest, failedSaveKeepsTheNoteModifiedAfterFourAttempts)
{
    const QString folder = m_dir.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/a.rvf");
    writeAll(path, rvfOf(QStringLiteral("<p>x</p>")));
    ASSERT_TRUE(m_note->OpenFile(path));
    m_note->editor()->insertPlainText(QStringLiteral("typed"));
    // The folder vanishes and a file takes its name: nothing can be written.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    writeAll(folder, "now a file");

    m_note->Save();
    EXPECT_TRUE(m_note->IsModified());
    EXPECT_EQ(
        m_prompter.texts(), QStringList({ QStringLiteral("Error: Could not save note!\r\n\r\n") + path }));
    EXPECT_GE(m_clock.sleptMs(), 1250);
}

TEST_F(TMyNoteTest, kindDispatchFormatsTheSelection)
{
    ASSERT_TRUE(m_note->OpenFile(notePath(QStringLiteral("a.rvf"), QStringLiteral("<p>plain</p>"))));
    QTextCursor c(m_note->editor()->document());
    c.select(QTextCursor::Document);
    m_note->editor()->setTextCursor(c);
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
        probe.setPosition(2);
        EXPECT_TRUE(k.check(probe.charFormat())) << int(k.command);
    }
    // Toggling again removes bold.
    ASSERT_TRUE(m_note->runCommand(NoteCommand::Bold));
    QTextCursor probe(m_note->editor()->document());
    probe.setPosition(2);
    EXPECT_NE(probe.charFormat().fontWeight(), QFont::Bold);

    ASSERT_TRUE(m_note->runCommand(NoteCommand::JustifyCenter));
    EXPECT_EQ(probe.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(m_note->IsModified());
    ASSERT_TRUE(m_note->runCommand(NoteCommand::Delete));
    EXPECT_TRUE(plainText().isEmpty());
    ASSERT_TRUE(m_note->runCommand(NoteCommand::Undo));
    EXPECT_EQ(plainText(), QStringLiteral("plain"));
}

TEST_F(TMyNoteTest, tabIconRules)
{
    const QString clips = Settings().clipsFolder;
    EXPECT_EQ(TabIconOf(etText, clips + QStringLiteral("/c.rvf"), true), TabIcon::Clip);
    EXPECT_EQ(TabIconOf(etText, m_dir.filePath(QStringLiteral("a.rvf")), true), TabIcon::Lock);
    EXPECT_EQ(TabIconOf(etText, m_dir.filePath(QStringLiteral("a.rvf")), false), TabIcon::Text);
    EXPECT_EQ(TabIconOf(etEncrypted, QStringLiteral("/x/a.rvfenc"), false), TabIcon::Encrypted);
    EXPECT_EQ(TabIconOf(etSpreadsheet, QStringLiteral("/x/a.tbl"), false), TabIcon::Spreadsheet);
    EXPECT_EQ(TabIconOf(etDiagram, QStringLiteral("/x/a.dgr"), false), TabIcon::Diagram);
    EXPECT_EQ(TabIconOf(etFolder, QStringLiteral("/x/a"), false), TabIcon::None);
}

TEST_F(TMyNoteTest, appearanceFollowsTheSettings)
{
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
        TMyNote::setPasswordAsker([this](QWidget *, bool) {
            ++m_asked;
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
        EXPECT_TRUE(QFile::copy(kSamples + QLatin1String(name), path));
        return path;
    }
};

// The legacy sample holds RTF as its plain data: it loads through the RTF reader.
TEST_F(TMyNoteEncryptedTest, legacyNoteOpensAndIsSavedInTheCurrentVersion)
{
    const QString path = sample("sample-v2-rtf.rvfenc");
    const QByteArray legacy = readAll(path);
    ScriptedPasswords passwords({ QStringLiteral("Sample-2"), QStringLiteral("Sample-2") });
    ASSERT_TRUE(m_note->OpenFile(path));
    EXPECT_EQ(plainText(), QStringLiteral("Hello"));
    EXPECT_TRUE(m_note->hasPassword());
    EXPECT_EQ(m_note->icon(), TabIcon::Encrypted);
    EXPECT_EQ(m_note->iconType(), int(etEncrypted));

    m_note->editor()->insertPlainText(QStringLiteral("Milk. "));
    m_note->Save();
    EXPECT_FALSE(m_note->IsModified());
    const QByteArray saved = readAll(path);
    EXPECT_TRUE(saved.startsWith("*** Ostravelina encrypted file ***\r\nversion=3\r\n"));
    EXPECT_FALSE(saved.contains("Milk"));
    EXPECT_EQ(readAll(path + QStringLiteral("_bak")), legacy);

    m_note->CloseNote();
    EXPECT_FALSE(m_note->hasPassword());
    ASSERT_TRUE(m_note->OpenFile(path));
    EXPECT_EQ(plainText(), QStringLiteral("HelloMilk. "));
    EXPECT_EQ(passwords.asked(), 2);

    // The key read with the file is kept: the next save seals under the same
    // salt and limits with a fresh nonce, and still opens with the password.
    const auto headerLine = [](const QByteArray &file, int n) { return file.split('\n').value(n); };
    m_note->editor()->insertPlainText(QStringLiteral("Eggs. "));
    m_note->Save();
    const QByteArray resaved = readAll(path);
    for (const int line : { 2, 3, 4 })
        EXPECT_EQ(headerLine(resaved, line), headerLine(saved, line)) << line;
    EXPECT_NE(headerLine(resaved, 5), headerLine(saved, 5));
    EXPECT_EQ(ReadEncryptedNote(resaved, QStringLiteral("Sample-2")).status, EncryptedNoteStatus::Ok);
}

TEST_F(TMyNoteEncryptedTest, anEncryptedNoteFileNeverReceivesTheNoteInTheClear)
{
    const QString path = sample("sample-v2-rtf.rvfenc");
    const QByteArray before = readAll(path);
    ScriptedPasswords passwords({ QStringLiteral("Sample-2") });
    ASSERT_TRUE(m_note->OpenFile(path));
    m_note->setPassword(QString());
    m_note->editor()->insertPlainText(QStringLiteral("Milk. "));
    m_note->Save();
    EXPECT_EQ(readAll(path), before);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("_bak")));
    EXPECT_TRUE(m_note->IsModified());
}

TEST_F(TMyNoteEncryptedTest, refusedOpensUnloadTheNote)
{
    const QString path = sample("sample-v1.rvfenc");
    const QByteArray before = readAll(path);
    {
        ScriptedPasswords passwords({ QStringLiteral("wrong") });
        EXPECT_FALSE(m_note->OpenFile(path));
        EXPECT_EQ(m_prompter.texts(), QStringList({ GetText(2082) }));
    }
    {
        ScriptedPasswords passwords({ std::nullopt, QString() });
        EXPECT_FALSE(m_note->OpenFile(path));
        EXPECT_FALSE(m_note->OpenFile(path));
        EXPECT_EQ(m_prompter.beeps(), 2);
    }
    EXPECT_TRUE(m_note->fileName().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".tmp")));
    EXPECT_EQ(readAll(path), before);
}

TEST_F(TMyNoteEncryptedTest, noPasswordIsAskedWhileTheWindowStarts)
{
    const QString path = sample("sample-v2.rvfenc");
    ScriptedPasswords passwords({ QStringLiteral("Sample-2") });
    m_note->setStartupCompleted(false);
    EXPECT_FALSE(m_note->OpenFile(path));
    EXPECT_EQ(passwords.asked(), 0);
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

TEST_F(TMyNoteEncryptedTest, damagedNoteOffersTheBackupAndReopensIt)
{
    const QString path = sample("sample-v2-rtf.rvfenc");
    ASSERT_TRUE(QFile::copy(path, path + QStringLiteral("_bak")));
    QByteArray damaged = readAll(path);
    damaged[damaged.size() - 3] = char(damaged[damaged.size() - 3] ^ 0x55);
    writeAll(path, damaged);

    ScriptedPasswords passwords({ QStringLiteral("Sample-2"), QStringLiteral("Sample-2") });
    m_prompter.queueAnswer(MessageResult::Yes);
    EXPECT_TRUE(m_note->OpenFile(path));
    ASSERT_FALSE(m_prompter.texts().isEmpty());
    EXPECT_EQ(m_prompter.texts().first(), GetText(2110) + QLatin1Char('\n') + GetText(2349));
    EXPECT_EQ(plainText(), QStringLiteral("Hello"));
    EXPECT_EQ(passwords.asked(), 2);
}
