/*
 * Sorts mixed entries with NoteEntryLess under the note-tree collator and checks that folders
 * precede notes and that names compare without regard to case.
 */
#include "notes/RNoteData.h"

#include "documents/notefile/NoteKind.h"

#include <QCollator>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace ov;

TEST(RNoteData, foldersComeFirstThenNamesCaseBlind)
{
    // b.rvf, A.tbl, a.dgr and the folders Z and m: m, Z, then a/A in either
    // order, then b.
    std::vector<RNoteData> entries = {
        { QStringLiteral("b"), etText, {} },
        { QStringLiteral("A"), etSpreadsheet, {} },
        { QStringLiteral("Z"), etFolder, {} },
        { QStringLiteral("a"), etDiagram, {} },
        { QStringLiteral("m"), etFolder, {} },
    };
    const QCollator collator = MakeNoteTreeCollator();
    std::stable_sort(entries.begin(), entries.end(),
        [&](const RNoteData &x, const RNoteData &y) { return NoteEntryLess(x, y, collator); });
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].name, QStringLiteral("m"));
    EXPECT_EQ(entries[1].name, QStringLiteral("Z"));
    // a and A may come out in either order, so only their lower-case form is checked.
    EXPECT_EQ(entries[2].name.toLower(), QStringLiteral("a"));
    EXPECT_EQ(entries[3].name.toLower(), QStringLiteral("a"));
    EXPECT_EQ(entries[4].name, QStringLiteral("b"));
    // Neither is less than the other: a diagram and a spreadsheet whose names differ only in case
    // tie, so the kind breaks no tie among notes.
    EXPECT_FALSE(NoteEntryLess(entries[2], entries[3], collator));
    EXPECT_FALSE(NoteEntryLess(entries[3], entries[2], collator));
}
