/*
 * Tests the folder index, which saves a note tree's colours and expanded folders to an XML file at
 * the notes root and applies them again when a tree is filled. Each fixture test creates files in
 * its own temporary directory, fills a NoteTreeModel from it, decorates entries, saves with
 * SaveFolderIndex, and then checks either the raw bytes on disk or the Outline of a freshly filled
 * model. The remember flag passed to fill and save decides whether expanded states are read and
 * written. The key tests at the end call BuildFolderIndex, ApplyFolderIndex and FolderIndexKey
 * directly on hand-built trees.
 */
#include "notes/FolderIndex.h"

#include "NoteTreeTestSupport.h"
#include "core/XmlDocument.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace ov;
using namespace ov::test;

namespace {

// Ends every line with CRLF so expected files can be written line by line; for example {"a", "b"}
// gives "a\r\nb\r\n".
QByteArray Lines(std::initializer_list<const char *> lines)
{
    QByteArray out;
    for (const char *line : lines)
        out += QByteArray(line) + "\r\n";
    return out;
}

// Each test gets a fresh temporary directory as the notes root, so index files and notes never
// leak between tests.
class FolderIndexTest : public ::testing::Test
{
protected:
    QString root() const { return m_dir.path(); }
    // The index sits at the notes root; the tests below expect its backup generation at the same
    // path with "_bak" appended.
    QString indexPath() const { return root() + QStringLiteral("/_folder.cfg"); }
    // Builds the absolute UTF-8 path the index stores as a record's name. For a folder, callers
    // pass its name twice (for example "Projects/Projects"), because folder keys repeat the
    // folder's name, as keyRepeatsAFoldersName checks.
    QByteArray key(const QString &relative) const { return (root() + QLatin1Char('/') + relative).toUtf8(); }

    // fill and save both take their options from TestFillOptions(remember), so one flag governs
    // both reading and writing expanded states.
    void fill(bool remember = false) { FillNoteTree(m_model, root(), TestFillOptions(remember)); }
    bool save(bool remember = false) { return SaveFolderIndex(m_model, TestFillOptions(remember).index); }
    // Looks entries up by caption path without extension, so "Projects/Plan" finds
    // Projects/Plan.rvf.
    QModelIndex entry(const QString &captionPath) const { return EntryAt(m_model, captionPath); }

    QTemporaryDir m_dir;
    FakeClock m_clock { QDateTime::currentDateTime() };
    ScriptedPrompter m_prompter;
    NoteTreeModel m_model;
};

TEST_F(FolderIndexTest, saveWritesDecoratedEntriesDepthFirst_andLoadRestoresThem)
{
    // A trailing slash makes Touch create a folder: "Projects/Old/" shows up as "Old/" in the
    // outlines.
    for (const char *name :
        { "Projects/Plan.rvf", "Projects/Old/", "Projects/Sheet.tbl", "Todo.tbl", "Draw.dgr" })
        Touch(root(), QString::fromLatin1(name));
    fill(true);
    m_model.setColor(entry(QStringLiteral("Projects")), QStringLiteral("FF0000"));
    m_model.setExpanded(entry(QStringLiteral("Projects")), true);
    m_model.setExpanded(entry(QStringLiteral("Projects/Old")), true);
    m_model.setColor(entry(QStringLiteral("Projects/Plan")), QStringLiteral("00FF00"));
    m_model.setColor(entry(QStringLiteral("Draw")), QStringLiteral("0000FF"));
    ASSERT_TRUE(save(true));

    // Records come depth first: Projects, then its children Old and Plan, and only then Draw. A
    // folder's name repeats its last part (Projects/Projects), .rvf is written as type note, .dgr
    // as graph, and Old gets an Expanded element but no color.
    const QByteArray expected = Lines({ "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<root>", "  <header>",
                                    "    <version>1</version>", "  </header>", "  <body>", "    <node>",
                                    "      <type>folder</type>" })
        + "      <name>" + key(QStringLiteral("Projects/Projects")) + "</name>\r\n"
        + Lines({ "      <color>FF0000</color>", "      <Expanded>True</Expanded>", "    </node>",
            "    <node>", "      <type>folder</type>" })
        + "      <name>" + key(QStringLiteral("Projects/Old/Old")) + "</name>\r\n"
        + Lines({ "      <Expanded>True</Expanded>", "    </node>", "    <node>", "      <type>note</type>" })
        + "      <name>" + key(QStringLiteral("Projects/Plan")) + "</name>\r\n"
        + Lines({ "      <color>00FF00</color>", "    </node>", "    <node>", "      <type>graph</type>" })
        + "      <name>" + key(QStringLiteral("Draw")) + "</name>\r\n"
        + Lines({ "      <color>0000FF</color>", "    </node>", "  </body>", "</root>" });
    EXPECT_EQ(readAll(indexPath()), expected);
    // After this first save, the backup generation holds exactly the same bytes as the main file.
    EXPECT_EQ(readAll(indexPath() + QStringLiteral("_bak")), expected); // the XML stores' generations

    NoteTreeModel reloaded;
    FillNoteTree(reloaded, root(), TestFillOptions(true));
    // In Outline, "/" marks a folder, "+" an expanded one and brackets a colour. With remember on,
    // both the marks and the colours come back.
    EXPECT_EQ(Outline(reloaded), Outline(m_model));
    EXPECT_EQ(Outline(reloaded),
        QStringList({ "Notes/+", "  Projects/+ [FF0000]", "    Old/+", "    Plan.rvf [00FF00]",
            "    Sheet.tbl", "  Draw.dgr [0000FF]", "  Todo.tbl" }));
    // Neither the save nor the reload may show any prompt.
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

// The expansion is not written because remember is off, and the test expects colour 080000 to
// yield no record either, so the body is empty.
TEST_F(FolderIndexTest, undecoratedTreeWritesAnEmptyBody)
{
    Touch(root(), QStringLiteral("Folder/Note.rvf"));
    fill();
    m_model.setExpanded(entry(QStringLiteral("Folder")), true); // not remembered
    m_model.setColor(entry(QStringLiteral("Folder/Note")), QStringLiteral("080000"));
    ASSERT_TRUE(save());
    // Even with no records, the header and an empty <body/> element are still written.
    EXPECT_EQ(readAll(indexPath()),
        Lines({ "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<root>", "  <header>",
            "    <version>1</version>", "  </header>", "  <body/>", "</root>" }));

    // The colour 080000 is not written, so it is gone at the next start.
    NoteTreeModel restarted;
    FillNoteTree(restarted, root(), TestFillOptions());
    EXPECT_EQ(Outline(restarted), QStringList({ "Notes/+", "  Folder/", "    Note.rvf" }));
}

// The folder Plan and the note Plan.rvf share the caption "Plan", but their keys differ (Plan/Plan
// against Plan), so their colours cannot collide.
TEST_F(FolderIndexTest, noteAndFolderOfTheSameNameKeepTheirOwnColours)
{
    Touch(root(), QStringLiteral("Plan/inside.rvf"));
    Touch(root(), QStringLiteral("Plan.rvf"));
    fill();
    m_model.setColor(entry(QStringLiteral("Plan")), QStringLiteral("FF0000")); // the folder comes first
    // Caption lookup would return the folder, so the note is taken as row 1 under the root
    // instead.
    const QModelIndex note = m_model.index(1, 0, m_model.rootIndex());
    ASSERT_FALSE(m_model.isFolder(note));
    m_model.setColor(note, QStringLiteral("0000FF"));
    ASSERT_TRUE(save());

    NoteTreeModel reloaded;
    FillNoteTree(reloaded, root(), TestFillOptions());
    EXPECT_EQ(Outline(reloaded),
        QStringList({ "Notes/+", "  Plan/ [FF0000]", "    inside.rvf", "  Plan.rvf [0000FF]" }));
}

// Keys are file paths, so a file renamed outside the program no longer matches its record.
TEST_F(FolderIndexTest, renamedNoteLosesItsColourAndItsRecordAtTheNextSave)
{
    Touch(root(), QStringLiteral("Plan.rvf"));
    Touch(root(), QStringLiteral("Keep.rvf"));
    fill();
    m_model.setColor(entry(QStringLiteral("Plan")), QStringLiteral("FF0000"));
    m_model.setColor(entry(QStringLiteral("Keep")), QStringLiteral("00FF00"));
    ASSERT_TRUE(save());

    ASSERT_TRUE(QFile::rename(root() + QStringLiteral("/Plan.rvf"), root() + QStringLiteral("/Plan2.rvf")));
    NoteTreeModel restarted; // a new run: nothing carried over in memory
    FillNoteTree(restarted, root(), TestFillOptions());
    // Plan2.rvf starts uncoloured, and the record for the old Plan key colours nothing.
    EXPECT_EQ(Outline(restarted), QStringList({ "Notes/+", "  Keep.rvf [00FF00]", "  Plan2.rvf" }));

    // A save from the restarted tree drops the stale Plan record, because no existing entry
    // matches it. Plan2 is uncoloured, so the file holds no "Plan" text at all.
    ASSERT_TRUE(SaveFolderIndex(restarted, TestFillOptions().index));
    const QByteArray written = readAll(indexPath());
    EXPECT_TRUE(written.contains(key(QStringLiteral("Keep"))));
    EXPECT_FALSE(written.contains("Plan"));
}

TEST_F(FolderIndexTest, expandedFoldersOnlyWithRememberExpandedStatus)
{
    Touch(root(), QStringLiteral("A/B/n.rvf"));
    fill(true);
    m_model.setExpanded(entry(QStringLiteral("A")), true);
    m_model.setExpanded(entry(QStringLiteral("A/B")), true);
    ASSERT_TRUE(save(true));
    const QByteArray remembered = readAll(indexPath());
    // One record each for A and A/B, both expanded, even though neither carries a colour.
    EXPECT_EQ(remembered.count("<Expanded>True</Expanded>"), 2);

    struct Case
    {
        bool remember;
        QStringList outline;
    };
    const Case cases[] = {
        { true, { "Notes/+", "  A/+", "    B/+", "      n.rvf" } },
        { false, { "Notes/+", "  A/", "    B/", "      n.rvf" } },
    };
    // Refills from the same saved file, once with remember on and once with it off.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.remember);
        NoteTreeModel restarted;
        // With remember off, the stored Expanded marks are ignored on load, so A and B show no
        // "+".
        FillNoteTree(restarted, root(), TestFillOptions(c.remember));
        EXPECT_EQ(Outline(restarted), c.outline);
    }

    // With the setting off, expanded folders are not written either.
    ASSERT_TRUE(save(false));
    // This save also rewrites the file, since its content changes from the remembered version.
    EXPECT_FALSE(readAll(indexPath()).contains("Expanded"));
}

TEST_F(FolderIndexTest, readerTakesTypesCaseBlindAndIgnoresWhatMatchesNothing)
{
    Touch(root(), QStringLiteral("Plan.rvf"));
    Touch(root(), QStringLiteral("Sheet.tbl"));
    Touch(root(), QStringLiteral("Box/"));
    // The uppercase NOTE type still colours Plan.rvf. A sheet record keyed like the note does not,
    // and neither does a "table" record for Sheet.tbl. The Box record lacks the repeated folder
    // name, so it misses the folder. Box/Box carries nothing to apply, and Gone matches no file.
    const QByteArray file = Lines({ "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<root>", "<body>" })
        + "<node><type>NOTE</type><name>" + key(QStringLiteral("Plan"))
        + "</name><color>FF0000</color></node>"
        // wrong kind for the key: a sheet record does not colour the note
        + "<node><type>sheet</type><name>" + key(QStringLiteral("Plan"))
        + "</name><color>00FF00</color></node>" + "<node><type>table</type><name>"
        + key(QStringLiteral("Sheet")) + "</name><color>00FF00</color></node>"
        + "<node><type>folder</type><name>" + key(QStringLiteral("Box"))
        + "</name><color>0000FF</color></node>" + "<node><type>folder</type><name>"
        + key(QStringLiteral("Box/Box")) + "</name></node>" + "<node><type>sheet</type><name>"
        + key(QStringLiteral("Gone")) + "</name><color>123456</color></node>" + "</body></root>";
    // The index is written before fill so that fill reads it.
    writeAll(indexPath(), file);
    fill();
    EXPECT_EQ(Outline(m_model), QStringList({ "Notes/+", "  Box/", "  Plan.rvf [FF0000]", "  Sheet.tbl" }));
}

TEST_F(FolderIndexTest, malformedFileIsIgnoredSilentlyAndReplacedAtTheNextSave)
{
    Touch(root(), QStringLiteral("Plan.rvf"));
    // The file is cut off mid-record, which makes it malformed XML.
    writeAll(indexPath(), "<root><body><node><type>note</type><name>");
    fill();
    EXPECT_EQ(Outline(m_model), QStringList({ "Notes/+", "  Plan.rvf" }));
    // A broken index gives the same tree as no index at all, with no message.
    EXPECT_TRUE(m_prompter.texts().isEmpty());

    m_model.setColor(entry(QStringLiteral("Plan")), QStringLiteral("FF0000"));
    // The next save writes a well-formed file from the tree alone; it holds just the one Plan
    // record.
    ASSERT_TRUE(save());
    XmlDocument written;
    ASSERT_TRUE(LoadXmlDocument(written, indexPath()));
    EXPECT_EQ(written.container(u"body").records().size(), 1);
}

TEST_F(FolderIndexTest, withoutATreeNothingIsWritten)
{
    writeAll(indexPath(), "keep");
    NoteTreeModel empty;
    // A model that was never given a tree makes save return false, and the existing file's bytes
    // stay as they were.
    EXPECT_FALSE(SaveFolderIndex(empty, TestFillOptions().index));
    EXPECT_EQ(readAll(indexPath()), QByteArray("keep"));
}

TEST_F(FolderIndexTest, failedWriteIsReportedAndTheTreeKeepsItsColours)
{
    Touch(root(), QStringLiteral("Plan.rvf"));
    fill();
    m_model.setColor(entry(QStringLiteral("Plan")), QStringLiteral("FF0000"));
    ASSERT_TRUE(QDir().mkdir(indexPath())); // a folder where the file belongs cannot be written
    EXPECT_FALSE(save());
    // Exactly one error text is shown, and it names the index path.
    EXPECT_EQ(
        m_prompter.texts(), QStringList { QStringLiteral("Error: Could not save file: ") + indexPath() });
    // A failed save does not clear the colours held in memory.
    EXPECT_EQ(m_model.entry(entry(QStringLiteral("Plan")))->color, QStringLiteral("FF0000"));
}

// Two programs on one notes location: each save merges with the file on
// disk, so neither loses the other's colours; an entry both changed goes to
// the one that saved later.
TEST_F(FolderIndexTest, twoProgramsOnOneLocationKeepEachOthersChanges)
{
    for (const char *name : { "Plan.rvf", "Other.rvf", "Gone.rvf", "Box/" })
        Touch(root(), QString::fromLatin1(name));
    // first is the fixture model, so the fixture's entry(), fill and save act on it, while second
    // is a separate tree on the same root.
    NoteTreeModel &first = m_model;
    NoteTreeModel second;
    fill();
    // Gone is coloured and saved before second is filled, so both trees start with Gone coloured
    // 123456.
    m_model.setColor(entry(QStringLiteral("Gone")), QStringLiteral("123456"));
    ASSERT_TRUE(save());
    FillNoteTree(second, root(), TestFillOptions());
    // Looks entries up in either model, since entry() only searches m_model.
    const auto at = [](const NoteTreeModel &model, const char *name) {
        return EntryAt(model, QString::fromLatin1(name));
    };
    // Shows only what is on disk: a fresh model filled from the root, outside both programs'
    // memory.
    const auto colours = [&] {
        NoteTreeModel fresh;
        FillNoteTree(fresh, root(), TestFillOptions());
        return Outline(fresh);
    };

    // first saves Plan, and then second saves its own colours without ever having seen Plan's.
    // Because of the merge, Plan's colour survives in the file.
    first.setColor(at(first, "Plan"), QStringLiteral("FF0000"));
    ASSERT_TRUE(SaveFolderIndex(first, TestFillOptions().index));
    second.setColor(at(second, "Other"), QStringLiteral("0000FF"));
    second.setColor(at(second, "Box"), QStringLiteral("00FF00"));
    ASSERT_TRUE(SaveFolderIndex(second, TestFillOptions().index));
    EXPECT_EQ(colours(),
        QStringList({ "Notes/+", "  Box/ [00FF00]", "  Gone.rvf [123456]", "  Other.rvf [0000FF]",
            "  Plan.rvf [FF0000]" }));

    // The first takes its colour off one note and saves again: the second
    // program's colours stay, the note it took off goes.
    first.setColor(at(first, "Gone"), QString());
    ASSERT_TRUE(SaveFolderIndex(first, TestFillOptions().index));
    EXPECT_EQ(colours(),
        QStringList(
            { "Notes/+", "  Box/ [00FF00]", "  Gone.rvf", "  Other.rvf [0000FF]", "  Plan.rvf [FF0000]" }));

    // Both colour the same note: the later save wins, and a save that did
    // not touch it keeps the other's colour.
    second.setColor(at(second, "Plan"), QStringLiteral("00FFFF"));
    ASSERT_TRUE(SaveFolderIndex(second, TestFillOptions().index));
    // first has not touched Plan since second coloured it, so its save leaves 00FFFF in place.
    ASSERT_TRUE(SaveFolderIndex(first, TestFillOptions().index));
    EXPECT_TRUE(colours().contains(QStringLiteral("  Plan.rvf [00FFFF]")));
    first.setColor(at(first, "Plan"), QStringLiteral("FFFF00"));
    ASSERT_TRUE(SaveFolderIndex(first, TestFillOptions().index));
    EXPECT_TRUE(colours().contains(QStringLiteral("  Plan.rvf [FFFF00]")));

    // A note the other program made and coloured after this tree was filled
    // keeps its colour; one that no longer exists loses it.
    Touch(root(), QStringLiteral("New.rvf"));
    FillNoteTree(second, root(), TestFillOptions());
    second.setColor(at(second, "New"), QStringLiteral("ABCDEF"));
    ASSERT_TRUE(SaveFolderIndex(second, TestFillOptions().index));
    // Other.rvf is deleted from disk while first's tree still holds it coloured. first's save then
    // drops Other's record but keeps New's, which first never saw.
    ASSERT_TRUE(QFile::remove(root() + QStringLiteral("/Other.rvf")));
    ASSERT_TRUE(SaveFolderIndex(first, TestFillOptions().index));
    const QByteArray written = readAll(indexPath());
    EXPECT_TRUE(written.contains(key(QStringLiteral("New"))));
    EXPECT_FALSE(written.contains(key(QStringLiteral("Other"))));

    // A refill of the same location takes the other program's colours from
    // the file and keeps only what this tree changed since its last save.
    first.setColor(at(first, "Box"), QStringLiteral("111111"));
    // The colour 111111, set on Box but never saved, survives the refill, and Other.rvf, deleted
    // above, is gone from the tree.
    fill();
    EXPECT_EQ(Outline(m_model),
        QStringList(
            { "Notes/+", "  Box/ [111111]", "  Gone.rvf", "  New.rvf [ABCDEF]", "  Plan.rvf [FFFF00]" }));
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

// An index whose content did not change is not written again: no new file,
// no new generation, nothing to fail on a full disk.
TEST_F(FolderIndexTest, unchangedIndexIsNotWrittenAgain)
{
    Touch(root(), QStringLiteral("Plan.rvf"));
    fill();
    m_model.setColor(entry(QStringLiteral("Plan")), QStringLiteral("FF0000"));
    ASSERT_TRUE(save());
    const QFileInfo first(indexPath());
    const QByteArray backup = readAll(indexPath() + QStringLiteral("_bak"));

    // Returns the file's inode, or 0 if stat fails. A different inode means the index was replaced
    // by a new file.
    const auto inode = [](const QString &path) {
        struct stat st
        {
        };
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t before = inode(indexPath());
    // The same content is saved twice: once from the same model and once from a model restarted
    // from disk.
    ASSERT_TRUE(save());
    NoteTreeModel restarted;
    FillNoteTree(restarted, root(), TestFillOptions());
    ASSERT_TRUE(SaveFolderIndex(restarted, TestFillOptions().index));
    EXPECT_EQ(inode(indexPath()), before) << "written again";
    // The backup is unchanged too, so no new generation was rotated in.
    EXPECT_EQ(readAll(indexPath() + QStringLiteral("_bak")), backup);

    m_model.setColor(entry(QStringLiteral("Plan")), QStringLiteral("00FF00"));
    ASSERT_TRUE(save());
    // Changed content does produce a new file.
    EXPECT_NE(inode(indexPath()), before);
    EXPECT_TRUE(readAll(indexPath()).contains("00FF00"));
}

// The index is never written through a link under its name.
TEST_F(FolderIndexTest, indexNameThatIsALinkIsNotWrittenThrough)
{
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("victim.txt"));
    writeAll(victim, "precious");
    // The index path itself is made a symbolic link to a file outside the notes root.
    ASSERT_TRUE(QFile::link(victim, indexPath()));
    Touch(root(), QStringLiteral("Plan.rvf"));
    fill();
    m_model.setColor(entry(QStringLiteral("Plan")), QStringLiteral("FF0000"));
    // The save fails with the usual error message. The file behind the link keeps its bytes, and
    // the link stays a link.
    EXPECT_FALSE(save());
    EXPECT_EQ(
        m_prompter.texts(), QStringList { QStringLiteral("Error: Could not save file: ") + indexPath() });
    EXPECT_EQ(readAll(victim), QByteArray("precious"));
    EXPECT_TRUE(QFileInfo(indexPath()).isSymLink());
}

// A location on the program's drive is keyed with "$" for the drive letter,
// so the index keeps working when the drive letter changes.
TEST(FolderIndexKeys, locationOnTheProgramsDriveIsWrittenWithDollar)
{
    // A hand-built tree: the root Notes without a colour, the folder Projects and the note Plan
    // (etText, shown as .rvf).
    auto root = std::make_unique<NoteTreeModel::Node>();
    root->data = { QStringLiteral("Notes"), etFolder, {} };
    NoteTreeModel::Node *folder
        = root->addChild({ QStringLiteral("Projects"), etFolder, QStringLiteral("FF0000") });
    folder->addChild({ QStringLiteral("Plan"), etText, QStringLiteral("00FF00") });
    NoteTreeModel model;
    model.resetTree(std::move(root), QStringLiteral("D:/Notes"));

    // With the program on D: as well, the drive letter in keys becomes "$". The root has no
    // decoration, so it gets no record, leaving exactly two.
    const XmlDocument onD = BuildFolderIndex(model, { QStringLiteral("D:/Programs/ostravelina.exe"), false });
    const QList<XmlNode> records = onD.container(u"body").records();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].readText(u"name"), QStringLiteral("$:/Notes/Projects/Projects"));
    EXPECT_EQ(records[1].readText(u"name"), QStringLiteral("$:/Notes/Projects/Plan"));
    // With the program on another drive, the notes' real drive letter D: is kept.
    const XmlDocument onC = BuildFolderIndex(model, { QStringLiteral("C:/Programs/ostravelina.exe"), false });
    EXPECT_EQ(
        onC.container(u"body").records()[1].readText(u"name"), QStringLiteral("D:/Notes/Projects/Plan"));

    // The program moved to E: together with the notes.
    auto moved = std::make_unique<NoteTreeModel::Node>();
    moved->data = { QStringLiteral("Notes"), etFolder, {} };
    moved->addChild({ QStringLiteral("Projects"), etFolder, {} })
        ->addChild({ QStringLiteral("Plan"), etText, {} });
    NoteTreeModel onE;
    onE.resetTree(std::move(moved), QStringLiteral("E:/Notes"));
    // The document built with "$" keys is applied with program and notes both on E:, and its
    // colours land on the E: tree.
    ApplyFolderIndex(onE, onD, { QStringLiteral("E:/Programs/ostravelina.exe"), false });
    EXPECT_EQ(Outline(onE), QStringList({ "Notes/", "  Projects/ [FF0000]", "    Plan.rvf [00FF00]" }));
}

TEST(FolderIndexKeys, keyRepeatsAFoldersName)
{
    auto root = std::make_unique<NoteTreeModel::Node>();
    root->data = { QStringLiteral("Notes"), etFolder, {} };
    NoteTreeModel::Node *folder = root->addChild({ QStringLiteral("Projects"), etFolder, {} });
    folder->addChild({ QStringLiteral("Plan"), etText, {} });
    NoteTreeModel model;
    model.resetTree(std::move(root), QStringLiteral("/home/u/notes"));
    const QModelIndex projects = model.index(0, 0, model.rootIndex());
    // A folder's key repeats its own name after its path, while the note inside it is keyed by its
    // plain path.
    EXPECT_EQ(FolderIndexKey(model, projects), QStringLiteral("/home/u/notes/Projects/Projects"));
    EXPECT_EQ(
        FolderIndexKey(model, model.index(0, 0, projects)), QStringLiteral("/home/u/notes/Projects/Plan"));
}

} // namespace
