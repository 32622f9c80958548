/*
 * Tests ChangeNoteEncryption, which rewrites the note open in a NoteSession as an encrypted file
 * or back as a plain one and moves the session onto the new file. Each test writes a note with its
 * three backup generations into the fixture's folder, opens it in a TestTab's session, calls the
 * change, and checks the folder's files, the new file's content and the session's name, password,
 * lock and icon. Changes that do not apply, and a new file that cannot be written, must leave
 * every file and the session exactly as they were.
 */
#include "notes/NoteEncryption.h"

#include "NoteSessionTestSupport.h"
#include "core/Settings.h"
#include "documents/crypto/EncryptedNote.h"
#include "documents/notefile/NoteFile.h"
#include "documents/rvf/Rvf.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/SettingsFixtures.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

using namespace ov;
using ov::test::readAll;
using ov::test::rvfOf;
using ov::test::TestTab;
using ov::test::writeAll;

namespace {

const QString kSamples = QStringLiteral(OV_TEST_DATA_DIR "/rvfenc/");
// The empty suffix stands for the note itself; the others name its backup generations.
const char *const kGenerations[] = { "", "_bak", "_bak2", "_bak3" };

class NoteEncryptionTest : public test::NotesFolderTest
{
protected:
    void SetUp() override
    {
        NotesFolderTest::SetUp();
        // If the base fixture failed fatally, no tab is created.
        if (HasFatalFailure())
            return;
        m_tab = std::make_unique<TestTab>();
        // Each test starts from a fresh tab with no note open.
        m_tab->session.CloseNote();
    }
    void TearDown() override
    {
        m_tab.reset();
        NotesFolderTest::TearDown();
    }

    NoteSession &session() { return m_tab->session; }
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // A plain note with its three backup generations, opened in the session.
    QString openPlainNote()
    {
        const QString note = path("a.rvf");
        for (const char *generation : kGenerations)
            writeAll(note + QLatin1String(generation), rvfOf(QStringLiteral("<p>Hello world</p>")));
        // A failed open is recorded as a test failure, but the path is still returned.
        EXPECT_TRUE(session().OpenFile(note));
        return note;
    }
    // An encrypted sample (RTF inside) with its three backup generations, opened with
    // its password.
    QString openEncryptedNote()
    {
        const QString note = path("secret.rvfenc");
        for (const char *generation : kGenerations)
            EXPECT_TRUE(QFile::copy(kSamples + QStringLiteral("sample-v2-rtf.rvfenc"), note + QLatin1String(generation)));
        // The tab answers the password prompt with the sample's password.
        m_tab->passwords = { QStringLiteral("Sample-2") };
        EXPECT_TRUE(session().OpenFile(note));
        return note;
    }
    // Every file of the folder with its content.
    QMap<QString, QByteArray> folder() const
    {
        QMap<QString, QByteArray> files;
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
            files.insert(name, readAll(m_dir.filePath(name)));
        return files;
    }

    test::ScriptedPrompter m_prompter;
    test::FakeClock m_clock;
    std::unique_ptr<TestTab> m_tab;
};

} // namespace

TEST_F(NoteEncryptionTest, encryptingLeavesNoPlainCopyAndGivesTheNewFileABackup)
{
    const QString plain = openPlainNote();
    const QString encrypted = path("a.rvfenc");
    // The new path is returned; a.rvf becomes a.rvfenc beside it.
    EXPECT_EQ(ChangeNoteEncryption(session(), QStringLiteral("pw"), etEncrypted), encrypted);

    // The plain note and each of its backup generations are deleted.
    for (const char *generation : kGenerations)
        EXPECT_FALSE(QFileInfo::exists(plain + QLatin1String(generation))) << generation;
    // The plain note's .tmp file goes as well, while the encrypted file gets its own .tmp below.
    EXPECT_FALSE(QFileInfo::exists(plain + QStringLiteral(".tmp")));
    const QByteArray file = readAll(encrypted);
    EXPECT_TRUE(file.startsWith(kEncryptedFileHeader));
    EXPECT_FALSE(file.contains("Hello"));
    // The new file starts with one backup generation identical to itself.
    EXPECT_EQ(readAll(encrypted + QStringLiteral("_bak")), file);
    // Decrypting with the password gives RVF that loads back to the original text.
    const EncryptedNoteReadResult read = ReadEncryptedNote(file, QStringLiteral("pw"));
    ASSERT_TRUE(read.ok());
    QTextDocument doc;
    ASSERT_TRUE(LoadRvf(read.plain, doc).loaded());
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Hello world"));

    // The session now points at the encrypted file, holds its lock and password, and counts as
    // unmodified.
    EXPECT_EQ(session().fileName(), encrypted);
    EXPECT_TRUE(session().passwordMatches(QStringLiteral("pw")));
    EXPECT_TRUE(session().holdsLock());
    EXPECT_TRUE(QFileInfo::exists(encrypted + QStringLiteral(".tmp")));
    EXPECT_EQ(session().icon(), TabIcon::Encrypted);
    EXPECT_EQ(session().caption(), QStringLiteral("a"));
    EXPECT_FALSE(session().IsModified());
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

TEST_F(NoteEncryptionTest, decryptingWritesThePlainNoteUnderAFreeName)
{
    const QString encrypted = openEncryptedNote();
    // The plain name is taken: the note goes beside it.
    const QString taken = path("secret.rvf");
    writeAll(taken, "someone else's");
    // The next free name gets a three-digit suffix.
    const QString plain = path("secret-001.rvf");
    EXPECT_EQ(ChangeNoteEncryption(session(), QStringLiteral("Sample-2"), etText), plain);

    EXPECT_EQ(readAll(taken), QByteArray("someone else's"));
    for (const char *generation : kGenerations)
        EXPECT_FALSE(QFileInfo::exists(encrypted + QLatin1String(generation))) << generation;
    QTextDocument doc;
    ASSERT_TRUE(LoadRvf(readAll(plain), doc).loaded());
    // The plain file holds the text the tab's document showed.
    EXPECT_EQ(doc.toPlainText(), m_tab->doc.toPlainText());
    EXPECT_FALSE(doc.toPlainText().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(plain + QStringLiteral("_bak")));
    EXPECT_FALSE(session().hasPassword());
    EXPECT_EQ(session().fileName(), plain);
    EXPECT_EQ(session().icon(), TabIcon::Text);
    EXPECT_TRUE(QFileInfo::exists(plain + QStringLiteral(".tmp")));
    // The lock follows the note: the new name gets a .tmp file and the encrypted name loses its
    // own.
    EXPECT_FALSE(QFileInfo::exists(encrypted + QStringLiteral(".tmp")));
}

TEST_F(NoteEncryptionTest, changesThatDoNotApplyTouchNothing)
{
    const struct
    {
        const char *name;
        bool encryptedNote;
        const char *password;
        int newType;
    } cases[] = {
        { "encrypting with an empty password", false, "", etEncrypted },
        { "encrypting an encrypted note", true, "Sample-2", etEncrypted },
        { "decrypting a plain note", false, "pw", etText },
        { "decrypting with another password", true, "sample-2", etText },
        { "a type that is no text note", false, "pw", etSpreadsheet },
    };
    for (const auto &c : cases) {
        session().CloseNote();
        // Every case starts with no note open and an empty folder.
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(m_dir.filePath(name));
        const QString note = c.encryptedNote ? openEncryptedNote() : openPlainNote();
        const auto before = folder();
        // An empty result means no change was made.
        EXPECT_TRUE(ChangeNoteEncryption(session(), QLatin1String(c.password), c.newType).isEmpty()) << c.name;
        EXPECT_EQ(folder(), before) << c.name;
        EXPECT_EQ(session().fileName(), note) << c.name;
        EXPECT_EQ(session().hasPassword(), c.encryptedNote) << c.name;
    }
}

TEST_F(NoteEncryptionTest, aNewFileThatCannotBeWrittenLeavesTheNoteAsItWas)
{
    for (const bool encrypting : { true, false }) {
        session().CloseNote();
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(m_dir.filePath(name));
        m_prompter.clear();
        const QString note = encrypting ? openPlainNote() : openEncryptedNote();
        const auto before = folder();
        // Makes the tab's writer fail, so the new file cannot be produced; it is reset before the
        // Save below.
        m_tab->text.failSave = true;
        EXPECT_TRUE(ChangeNoteEncryption(session(), QStringLiteral("Sample-2"), encrypting ? etEncrypted : etText)
                        .isEmpty());
        m_tab->text.failSave = false;

        // The old file with its generations and its lock, the note's
        // password and icon: all as they were; the error was shown.
        EXPECT_EQ(folder(), before) << encrypting;
        EXPECT_EQ(session().fileName(), note) << encrypting;
        EXPECT_TRUE(session().holdsLock()) << encrypting;
        EXPECT_EQ(session().hasPassword(), !encrypting) << encrypting;
        EXPECT_EQ(session().icon(), encrypting ? TabIcon::Text : TabIcon::Encrypted) << encrypting;
        // Exactly one error message is shown.
        EXPECT_EQ(m_prompter.texts().size(), 1) << encrypting;
        // The next save goes to the old file in its old form.
        session().Save();
        EXPECT_FALSE(session().IsModified()) << encrypting;
        // The old file keeps its old form: encrypted files begin with the header, and plain ones
        // do not.
        EXPECT_EQ(readAll(note).startsWith(kEncryptedFileHeader), !encrypting) << encrypting;
    }
}
