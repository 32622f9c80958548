/*
 * Tests SelectFavouriteNote against a scripted top-level tree and a prompter that records each
 * message. Read together, the cases show the walk: it goes through the top-level entries in row
 * order and collapses each folder it passes. It opens the first note whose name matches case-blind
 * and stops there. If nothing matches, every folder has been collapsed and one information message
 * is shown. A tree without a root returns NoTree and touches nothing.
 */
#include "notes/FavouriteNotes.h"

#include "support/ScriptedPrompter.h"
#include "utilities/translation/Translation.h"

#include <QList>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// SetUp loads english.lng from here, so GetText gives the same message text the code under test
// shows.
const QString kLanguageFolder = QStringLiteral(OV_SOURCE_DIR "/resources/lang");

// The top level of a note tree; folders start expanded.
class FakeTree : public FavouriteNoteTree
{
public:
    // One top-level row; expanded turns false only when the code under test calls collapse.
    struct Entry
    {
        QString name;
        bool folder = false;
        bool expanded = true;
    };

    // Passing root as false models a tree that has no root, which the code must answer with
    // NoTree.
    explicit FakeTree(QList<Entry> entries, bool root = true)
        : m_entries(std::move(entries))
        , m_root(root)
    { }

    bool hasRoot() const override { return m_root; }
    int topLevelCount() const override { return int(m_entries.size()); }
    bool isFolder(int i) const override { return m_entries.at(i).folder; }
    QString name(int i) const override { return m_entries.at(i).name; }
    void collapse(int i) override { m_entries[i].expanded = false; }
    // Indexes are recorded in call order, so a test can tell one open apart from several.
    void openNote(int i) override { opened << i; }

    // Expanded flags in row order, for comparison with the expected lists.
    QList<bool> expanded() const
    {
        QList<bool> out;
        for (const Entry &e : m_entries)
            out << e.expanded;
        return out;
    }

    QList<int> opened;

private:
    QList<Entry> m_entries;
    bool m_root;
};

// Folders come first in the tree, then notes; "Hello" also exists as a
// folder name and inside a folder.
QList<FakeTree::Entry> sampleTree()
{
    // Rows: 0 Archive, 1 Hello (folder), 2 Diary, 3 hello, 4 Plan; "HELLO" must pick row 3, so
    // folders are never matched.
    return {
        { QStringLiteral("Archive"), true },
        { QStringLiteral("Hello"), true },
        { QStringLiteral("Diary"), false },
        { QStringLiteral("hello"), false },
        { QStringLiteral("Plan"), false },
    };
}

class FavouriteNotesTest : public ::testing::Test
{
protected:
    // A failed load stops the test here, before any message text is compared.
    void SetUp() override { ASSERT_TRUE(LoadLanguage(QStringLiteral("english.lng"), kLanguageFolder)); }
    test::ScriptedPrompter m_prompter;
};

TEST_F(FavouriteNotesTest, opensTheTopLevelNoteOfThatNameCaseBlind)
{
    FakeTree tree(sampleTree());
    EXPECT_EQ(SelectFavouriteNote(tree, QStringLiteral("HELLO")), FavouriteResult::Opened);
    EXPECT_EQ(tree.opened, QList<int>({ 3 })); // the note, not the folder of that name
    // Both folders before the match were collapsed; the notes keep their flag.
    EXPECT_EQ(tree.expanded(), QList<bool>({ false, false, true, true, true }));
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

TEST_F(FavouriteNotesTest, walkStopsAtTheMatch)
{
    FakeTree tree({ { QStringLiteral("Plan"), false }, { QStringLiteral("Later"), true } });
    EXPECT_EQ(SelectFavouriteNote(tree, QStringLiteral("plan")), FavouriteResult::Opened);
    EXPECT_EQ(tree.opened, QList<int>({ 0 }));
    EXPECT_EQ(tree.expanded(), QList<bool>({ true, true })); // not reached
}

TEST_F(FavouriteNotesTest, noteOnlyInASubfolderIsNotFound)
{
    FakeTree tree(sampleTree());
    // "Archive" names a folder, not a note, and the empty favourite matches nothing either.
    for (const QString &favourite :
        { QStringLiteral("Inside archive"), QStringLiteral("Archive"), QString() }) {
        // Cleared each round, so each favourite must show exactly one message of its own.
        m_prompter.clear();
        EXPECT_EQ(SelectFavouriteNote(tree, favourite), FavouriteResult::NotFound) << favourite.toStdString();
        EXPECT_EQ(m_prompter.texts(), QStringList({ GetText(2182) }));
        EXPECT_EQ(m_prompter.kinds(), QList<MessageKind>({ MessageKind::Information }));
    }
    EXPECT_TRUE(tree.opened.isEmpty());
    EXPECT_EQ(tree.expanded(), QList<bool>({ false, false, true, true, true }));
}

TEST_F(FavouriteNotesTest, withoutRootNothingHappens)
{
    FakeTree tree(sampleTree(), false);
    EXPECT_EQ(SelectFavouriteNote(tree, QStringLiteral("Hello")), FavouriteResult::NoTree);
    EXPECT_TRUE(tree.opened.isEmpty());
    EXPECT_TRUE(m_prompter.texts().isEmpty());
    EXPECT_EQ(tree.expanded(), QList<bool>({ true, true, true, true, true }));
}

} // namespace
