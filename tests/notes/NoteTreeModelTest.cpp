/*
 * Tests the note tree model on a small tree built by hand rather than read from disk. The fixture
 * gives the tree a root path of /n, and each test works on entry indexes looked up by name.
 * Outline renders the whole tree as text: two spaces of indent per level, "/" after folders, "+"
 * on expanded ones, the file extension of each note kind, and a colour in brackets. Ordering,
 * paths, moves, roles, expansion and opening are checked through that outline or through the
 * returned indexes.
 */
#include "NoteTreeTestSupport.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace ov;
using namespace ov::test;

namespace {

// Notes folder /n holding: Projects/ (Plan.rvf, Old/), Todo.tbl.
class NoteTreeModelTest : public ::testing::Test
{
protected:
    // The root is named Notes and starts expanded. Children are added out of order so that
    // sortTree has work to do before resetTree hands the tree and its /n folder to the model.
    void SetUp() override
    {
        auto root = std::make_unique<NoteTreeModel::Node>();
        root->data = { QStringLiteral("Notes"), etFolder, {} };
        root->expanded = true;
        root->addChild({ QStringLiteral("Todo"), etSpreadsheet, {} });
        NoteTreeModel::Node *projects = root->addChild({ QStringLiteral("Projects"), etFolder, {} });
        projects->addChild({ QStringLiteral("Plan"), etText, {} });
        projects->addChild({ QStringLiteral("Old"), etFolder, {} });
        m_model.sortTree(*root);
        m_model.resetTree(std::move(root), QStringLiteral("/n"));
    }

    // Looks an entry up by a slash-separated name path under the root. An empty path gives the
    // root.
    QModelIndex at(const QString &path) const { return EntryAt(m_model, path); }

    NoteTreeModel m_model;
    // The tester watches every signal the model emits and aborts on the first inconsistency. Each
    // test therefore also checks row and parent bookkeeping.
    QAbstractItemModelTester m_tester { &m_model, QAbstractItemModelTester::FailureReportingMode::Fatal };
};

TEST_F(NoteTreeModelTest, sortTreeOrdersEveryLevel)
{
    EXPECT_EQ(Outline(m_model),
        QStringList({ "Notes/+", "  Projects/", "    Old/", "    Plan.rvf", "  Todo.tbl" }));
}

TEST_F(NoteTreeModelTest, pathsOfEntries)
{
    struct Case
    {
        const char *entry;
        const char *folderPath;
        const char *filePath;
    };
    // Folder paths end in a slash, and a note's folder path is its parent's. The root's file path
    // has no trailing slash, and a note's file path gains the extension of its kind.
    const Case cases[] = {
        { "", "/n/", "/n" }, // the root
        { "Projects", "/n/Projects/", "/n/Projects" },
        { "Projects/Plan", "/n/Projects/", "/n/Projects/Plan.rvf" },
        { "Projects/Old", "/n/Projects/Old/", "/n/Projects/Old" },
        { "Todo", "/n/", "/n/Todo.tbl" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        const QModelIndex index = at(QString::fromLatin1(c.entry));
        ASSERT_TRUE(index.isValid());
        EXPECT_EQ(FolderPathOf(m_model, index), QString::fromLatin1(c.folderPath));
        EXPECT_EQ(FilePathOf(m_model, index), QString::fromLatin1(c.filePath));
        EXPECT_EQ(index.data(NoteTreeModel::PathRole).toString(),
            m_model.isFolder(index) ? QString::fromLatin1(c.folderPath) : QString::fromLatin1(c.filePath));
    }
    // An invalid index falls back to the root folder.
    EXPECT_EQ(FolderPathOf(m_model, {}), QStringLiteral("/n/"));
}

// A note resolves to the folder holding it, a folder to itself, and no selection to the root.
TEST_F(NoteTreeModelTest, targetFolderEntry)
{
    EXPECT_EQ(TargetFolderEntry(m_model, {}), m_model.rootIndex());
    EXPECT_EQ(TargetFolderEntry(m_model, at(QStringLiteral("Todo"))), m_model.rootIndex());
    EXPECT_EQ(
        TargetFolderEntry(m_model, at(QStringLiteral("Projects/Plan"))), at(QStringLiteral("Projects")));
    EXPECT_EQ(
        TargetFolderEntry(m_model, at(QStringLiteral("Projects/Old"))), at(QStringLiteral("Projects/Old")));
}

TEST_F(NoteTreeModelTest, addedEntriesTakeTheirPlace)
{
    const QModelIndex projects = at(QStringLiteral("Projects"));
    AddEntry(m_model, projects, QStringLiteral("apple"), etDiagram);
    AddEntry(m_model, projects, QStringLiteral("Zeta"), etFolder);
    AddEntry(m_model, projects, QStringLiteral("Secret"), etEncrypted);
    EXPECT_FALSE(AddEntry(m_model, at(QStringLiteral("Todo")), QStringLiteral("x"), etText).isValid());
    EXPECT_EQ(Outline(m_model),
        QStringList({ "Notes/+", "  Projects/", "    Old/", "    Zeta/", "    apple.dgr", "    Plan.rvf",
            "    Secret.rvfenc", "  Todo.tbl" }));
}

// Projects then holds Old, b, c and Plan. Renaming Plan to a puts it at row 1, after the folder
// Old. Renaming it to d moves it to row 3. The returned index, not the old one, must be used after
// a rename.
TEST_F(NoteTreeModelTest, renameMovesTheEntryToItsNewPlace)
{
    const QModelIndex projects = at(QStringLiteral("Projects"));
    AddEntry(m_model, projects, QStringLiteral("b"), etText);
    AddEntry(m_model, projects, QStringLiteral("c"), etText);
    QModelIndex plan = m_model.renameEntry(at(QStringLiteral("Projects/Plan")), QStringLiteral("a"));
    EXPECT_EQ(m_model.entry(plan)->name, QStringLiteral("a"));
    EXPECT_EQ(plan.row(), 1);
    plan = m_model.renameEntry(plan, QStringLiteral("d"));
    EXPECT_EQ(plan.row(), 3);
    EXPECT_EQ(Outline(m_model),
        QStringList(
            { "Notes/+", "  Projects/", "    Old/", "    b.rvf", "    c.rvf", "    d.rvf", "  Todo.tbl" }));
}

// The colour is set before the moves so the outline can show that it travels with the folder.
TEST_F(NoteTreeModelTest, moveAndRemove)
{
    const QModelIndex old = at(QStringLiteral("Projects/Old"));
    m_model.setColor(old, QStringLiteral("FF0000"));
    // Into itself or below itself is refused; the root cannot move.
    EXPECT_FALSE(m_model.moveEntry(at(QStringLiteral("Projects")), old).isValid());
    EXPECT_FALSE(m_model.moveEntry(m_model.rootIndex(), old).isValid());
    EXPECT_FALSE(
        m_model.moveEntry(at(QStringLiteral("Todo")), at(QStringLiteral("Projects/Plan"))).isValid());

    const QModelIndex moved = m_model.moveEntry(at(QStringLiteral("Todo")), old);
    ASSERT_TRUE(moved.isValid());
    EXPECT_EQ(FilePathOf(m_model, moved), QStringLiteral("/n/Projects/Old/Todo.tbl"));
    m_model.moveEntry(old, m_model.rootIndex());
    EXPECT_EQ(Outline(m_model),
        QStringList({ "Notes/+", "  Old/ [FF0000]", "    Todo.tbl", "  Projects/", "    Plan.rvf" }));

    // The root can never be removed. Removing a folder takes its children with it.
    EXPECT_FALSE(m_model.removeEntry(m_model.rootIndex()));
    EXPECT_TRUE(m_model.removeEntry(at(QStringLiteral("Old"))));
    EXPECT_EQ(Outline(m_model), QStringList({ "Notes/+", "  Projects/", "    Plan.rvf" }));
}

// Display and tooltip show the bare name without extension. The colour is stored as six hex digits
// and read back as both a QColor and its text.
TEST_F(NoteTreeModelTest, displayRoles)
{
    const QModelIndex plan = at(QStringLiteral("Projects/Plan"));
    EXPECT_EQ(plan.data(Qt::DisplayRole).toString(), QStringLiteral("Plan"));
    EXPECT_EQ(plan.data(Qt::ToolTipRole).toString(), QStringLiteral("Plan"));
    EXPECT_EQ(plan.data(NoteTreeModel::KindRole).toInt(), etText);
    EXPECT_EQ(plan.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    m_model.setColor(plan, QStringLiteral("FF8000"));
    EXPECT_EQ(plan.data(Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0x80, 0x00));
    EXPECT_EQ(plan.data(NoteTreeModel::ColorTextRole).toString(), QStringLiteral("FF8000"));

    EXPECT_FALSE(m_model.flags(m_model.rootIndex()).testFlag(Qt::ItemIsDragEnabled));
    EXPECT_TRUE(m_model.flags(plan).testFlag(Qt::ItemIsDragEnabled));
    // The drag payload is the note's full file path under the model's own MIME type.
    std::unique_ptr<QMimeData> mime(m_model.mimeData({ plan }));
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->data(NoteTreeModel::entryMimeType()), QByteArray("/n/Projects/Plan.rvf"));
}

// Three of the four calls change nothing: the repeat, collapsing the root, and expanding a note.
// So the spy sees one signal.
TEST_F(NoteTreeModelTest, expandedFlagsAndTheRootStaysOpen)
{
    QSignalSpy spy(&m_model, &NoteTreeModel::expandedChanged);
    const QModelIndex projects = at(QStringLiteral("Projects"));
    m_model.setExpanded(projects, true);
    m_model.setExpanded(projects, true); // no change, no signal
    m_model.setExpanded(m_model.rootIndex(), false);
    m_model.setExpanded(at(QStringLiteral("Todo")), true); // notes do not expand
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(m_model.isExpanded(m_model.rootIndex()));
    // The list holds the root, which the fixture expanded, then Projects.
    EXPECT_EQ(m_model.expandedEntries(), QModelIndexList({ m_model.rootIndex(), projects }));
}

// The callback gets the file path and the new-tab flag. Folders, the root and no selection return
// false and never reach it, as the two recorded calls show.
TEST_F(NoteTreeModelTest, openSelectedNoteOpensNotesOnly)
{
    QStringList opened;
    const auto open = [&](const QString &path, bool newTab) {
        opened << path + (newTab ? QStringLiteral(" new") : QString());
        return true;
    };
    EXPECT_TRUE(OpenSelectedNote(m_model, at(QStringLiteral("Projects/Plan")), true, open));
    EXPECT_TRUE(OpenSelectedNote(m_model, at(QStringLiteral("Todo")), false, open));
    EXPECT_FALSE(OpenSelectedNote(m_model, at(QStringLiteral("Projects")), false, open));
    EXPECT_FALSE(OpenSelectedNote(m_model, m_model.rootIndex(), false, open));
    EXPECT_FALSE(OpenSelectedNote(m_model, {}, false, open));
    EXPECT_EQ(opened, QStringList({ "/n/Projects/Plan.rvf new", "/n/Todo.tbl" }));
}

} // namespace
