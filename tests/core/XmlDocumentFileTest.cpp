/*
 * Tests for LoadXmlDocument and SaveXmlDocument against real files in a fresh temporary folder.
 * Each test gets a QTemporaryDir, a FakeClock and a ScriptedPrompter, and reads back any messages
 * a save showed through m_prompter. Saves keep backup generations beside the file as "_bak",
 * "_bak2" and so on, and setModified ages them by moving their modification times into the past.
 * The tests also cover loads and saves that meet a folder, a named pipe, a symbolic link, an empty
 * file, a malformed file or a windows-1252 file under the store's name.
 */
#include "support/TestFiles.h"
#include "core/XmlDocument.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace ov;
using ov::test::FakeClock;
using ov::test::ScriptedPrompter;

using ov::test::readAll;
using ov::test::writeAll;

namespace {

// Opens the file read-write because QFileDevice::setFileTime works only on an open file. This is
// how tests make a backup look old enough for the next save to shift the generations.
void setModified(const QString &path, const QDateTime &time)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

class XmlDocumentFileTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Static, so a test can build the same content twice: once to save it, and once to get the
    // expected bytes from serialize().
    static XmlDocument storeWith(const QString &subject)
    {
        XmlDocument doc;
        doc.addHeader();
        doc.addContainer(u"todo").appendChild(u"item").writeText(u"subject", subject);
        return doc;
    }

    // Each test gets its own empty folder, which is removed when the fixture is destroyed, so
    // backups from one test never reach another.
    QTemporaryDir m_dir;
    // The backup ages compare file times with "now", so the clock stands at
    // the real time; it only makes retry pauses instant.
    FakeClock m_clock { QDateTime::currentDateTime() };
    ScriptedPrompter m_prompter;
};

TEST_F(XmlDocumentFileTest, saveThenLoad_roundTrip)
{
    const QString file = path("todo.xml");
    const XmlDocument saved = storeWith(QStringLiteral("Call Ann & Bob <today>"));
    // The third argument is the number of backup generations to keep. The subject holds '&' and
    // '<', so the round trip also checks that the file carries escaped text.
    ASSERT_TRUE(SaveXmlDocument(saved, file, 3));
    EXPECT_EQ(readAll(file), saved.serialize());

    XmlDocument loaded;
    ASSERT_TRUE(LoadXmlDocument(loaded, file));
    EXPECT_EQ(loaded.container(u"todo").child(u"item").readText(u"subject"),
        QStringLiteral("Call Ann & Bob <today>"));
    // A successful save shows no message.
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

TEST_F(XmlDocumentFileTest, threeSavesWithinAnHour_keepFirstContentInBak2)
{
    const QString file = path("todo.xml");
    const QByteArray first = storeWith("1").serialize();
    const QByteArray second = storeWith("2").serialize();
    const QByteArray third = storeWith("3").serialize();

    // After the first save, "_bak" already holds the current content and no second generation
    // exists yet.
    ASSERT_TRUE(SaveXmlDocument(storeWith("1"), file, 3));
    EXPECT_EQ(readAll(file + "_bak"), first);
    EXPECT_FALSE(QFile::exists(file + "_bak2"));

    ASSERT_TRUE(SaveXmlDocument(storeWith("2"), file, 3));
    EXPECT_EQ(readAll(file + "_bak"), second);
    EXPECT_EQ(readAll(file + "_bak2"), first);

    // The third save comes within the hour while "_bak2" is still fresh, so only "_bak" is
    // overwritten with "3" and "_bak2" keeps "1".
    ASSERT_TRUE(SaveXmlDocument(storeWith("3"), file, 3));
    EXPECT_EQ(readAll(file), third);
    EXPECT_EQ(readAll(file + "_bak"), third);
    EXPECT_EQ(readAll(file + "_bak2"), first);
    EXPECT_FALSE(QFile::exists(file + "_bak3"));

    // Once "_bak2" is a day old, the next save shifts every generation.
    setModified(file + "_bak2", QDateTime::currentDateTime().addDays(-2));
    // With "_bak2" now two days old, the generations shift: "_bak3"="1", "_bak2"="3", "_bak"="4".
    // Three generations are asked for, so "_bak3" is the last one.
    ASSERT_TRUE(SaveXmlDocument(storeWith("4"), file, 3));
    EXPECT_EQ(readAll(file + "_bak"), storeWith("4").serialize());
    EXPECT_EQ(readAll(file + "_bak2"), third);
    EXPECT_EQ(readAll(file + "_bak3"), first);
}

TEST_F(XmlDocumentFileTest, generationsAreThoseAskedFor)
{
    const QString none = path("none.xml");
    const QString one = path("one.xml");
    for (const char *s : { "1", "2", "3" }) {
        // Zero generations writes no backup at all. One generation keeps only "_bak", which the
        // third save leaves holding "3".
        ASSERT_TRUE(SaveXmlDocument(storeWith(s), none, 0));
        ASSERT_TRUE(SaveXmlDocument(storeWith(s), one, 1));
    }
    EXPECT_FALSE(QFile::exists(none + "_bak"));
    EXPECT_EQ(readAll(one + "_bak"), storeWith("3").serialize());
    EXPECT_FALSE(QFile::exists(one + "_bak2"));
}

TEST_F(XmlDocumentFileTest, failedSave_showsMessageAndLeavesBackupsAlone)
{
    // A folder where the file should be: every write attempt fails, while the
    // generations beside it are ordinary files.
    const QString file = path("planner.xml");
    ASSERT_TRUE(QDir().mkdir(file));
    writeAll(file + "_bak", "old backup");
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    setModified(file + "_bak", old);

    // A failing save returns false and shows exactly one message, of kind SystemInformation, that
    // names the file.
    EXPECT_FALSE(SaveXmlDocument(storeWith("x"), file, 3));
    ASSERT_EQ(m_prompter.texts(), QStringList("Error: Could not save file: " + file));
    EXPECT_EQ(m_prompter.kinds().value(0), MessageKind::SystemInformation);
    EXPECT_EQ(readAll(file + "_bak"), QByteArray("old backup"));
    // Only whole seconds are compared, so sub-second precision in file times does not matter. The
    // old backup must keep its time as well as its content.
    EXPECT_EQ(QFileInfo(file + "_bak").lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    EXPECT_FALSE(QFile::exists(file + "_bak2"));

    // Below a regular file nothing can be written either.
    const QString below = path("todo.xml_bak_file/todo.xml");
    writeAll(path("todo.xml_bak_file"), "x");
    // Clears the first message so the check below sees only the message from the second save.
    m_prompter.clear();
    EXPECT_FALSE(SaveXmlDocument(storeWith("x"), below, 3));
    EXPECT_EQ(m_prompter.texts(), QStringList("Error: Could not save file: " + below));
}

TEST_F(XmlDocumentFileTest, missingOrEmptyFile_loadsTrueAndLeavesDocumentAsItWas)
{
    const QString empty = path("empty.xml");
    writeAll(empty, QByteArray());
    for (const QString &file : { path("missing.xml"), empty }) {
        XmlDocument doc;
        doc.addHeader();
        doc.addContainer(u"body").appendChild(u"node");
        const QByteArray before = doc.serialize();
        // Both a missing file and a zero-byte file count as success and leave the in-memory
        // document untouched.
        EXPECT_TRUE(LoadXmlDocument(doc, file)) << file.toStdString();
        EXPECT_EQ(doc.serialize(), before);
    }
}

TEST_F(XmlDocumentFileTest, malformedOrUnreadableFile_loadsFalseAndEmpty)
{
    const QString malformed = path("contacts.xml");
    writeAll(
        malformed, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root>\r\n  <contacts>\r\n    <contact>");
    // A folder under the name exists but cannot be read as a file; it must not
    // pass for a missing store that a later save may replace.
    const QString folder = path("alarm.xml");
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString &file : { malformed, folder }) {
        XmlDocument doc;
        doc.addContainer(u"contacts").appendChild(u"contact");
        // A failed load also empties the document: the root becomes null and the container has no
        // records. Neither case shows a message.
        EXPECT_FALSE(LoadXmlDocument(doc, file)) << file.toStdString();
        EXPECT_TRUE(doc.root().isNull());
        EXPECT_TRUE(doc.container(u"contacts").records().isEmpty());
    }
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

TEST_F(XmlDocumentFileTest, windows1252ValuesInAFileDecode)
{
    const QString file = path("_folder.cfg");
    writeAll(file,
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<root><body><node>"
        "<type>note</type><name>$:\\Notizen\\B\xFC"
        "cher \x80</name></node></body></root>\r\n");
    XmlDocument doc;
    // The bytes after "B" and before "</name>" are not UTF-8; the load decodes them by the
    // encoding the declaration names.
    ASSERT_TRUE(LoadXmlDocument(doc, file));
    EXPECT_EQ(
        doc.container(u"body").child(u"node").readText(u"name"), QStringLiteral("$:\\Notizen\\Bücher €"));
}

TEST_F(XmlDocumentFileTest, fixtureFileLoads)
{
    XmlDocument doc;
    // The fixture lives under OV_TEST_DATA_DIR, which is defined outside this file.
    ASSERT_TRUE(LoadXmlDocument(doc, QStringLiteral(OV_TEST_DATA_DIR "/xml/folder_index.cfg")));
    const XmlNode node = doc.container(u"body").child(u"node");
    EXPECT_EQ(node.readText(u"type"), QStringLiteral("folder"));
    EXPECT_EQ(node.readText(u"color"), QStringLiteral("FF0000"));
}

} // namespace

// A pipe named like a store neither blocks the load nor passes for a missing
// store; a save leaves it a pipe and says which file failed.
TEST_F(XmlDocumentFileTest, pipeNamedLikeAStore_neitherBlocksNorIsReplaced)
{
    const QString pipe = path("todo.xml");
    // Opening a FIFO for reading blocks until a writer appears, so this test would hang if the
    // load opened the pipe like an ordinary file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    XmlDocument doc;
    doc.addContainer(u"todo");
    EXPECT_FALSE(LoadXmlDocument(doc, pipe));
    EXPECT_TRUE(doc.root().isNull());

    EXPECT_FALSE(SaveXmlDocument(storeWith("x"), pipe, 3));
    EXPECT_EQ(m_prompter.texts(), QStringList("Error: Could not save file: " + pipe));
    // After the failed save, the name is still there and is still not a regular file, and no
    // backup was made from it.
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    EXPECT_FALSE(QFile::exists(pipe + "_bak"));

    // A link under a store's name is refused when the caller asks so, and
    // what it leads to keeps its bytes.
    const QString outside = path("outside.txt");
    writeAll(outside, "keep");
    const QString linked = path("_folder.cfg");
    // QFile::link creates a symbolic link here. With LinkRule::Refuse the save must fail, and the
    // link's target must keep its bytes.
    ASSERT_TRUE(QFile::link(outside, linked));
    m_prompter.clear();
    EXPECT_FALSE(SaveXmlDocument(storeWith("x"), linked, 3, LinkRule::Refuse));
    EXPECT_EQ(m_prompter.texts(), QStringList("Error: Could not save file: " + linked));
    EXPECT_EQ(readAll(outside), QByteArray("keep"));
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
}
