/*
 * Tests the table of note types, which ties each entry type to its file extension, folder-index
 * word, kind and icon, and the lookups built on that table. Extensions and index words are what
 * stored files hold, so these tests pin their exact spellings. They also check that each lookup
 * leads back to its row in any letter case. The folder is a row of its own with no extension and
 * no note kind, and it is left out of the file-name patterns.
 */
#include "documents/notefile/NoteKind.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

using namespace ov;

TEST(NoteKind, entryTypeByExtensionIsCaseBlind)
{
    // Only the exact extension at the end of a name counts. A suffix after it, as in .rvf_bak or
    // .rvf.tmp, or a bare rvf with no dot gives type 0 and no note kind. An encrypted note is
    // still a text note by kind.
    const struct
    {
        const char *name;
        int type;
        NoteKind kind;
    } cases[] = {
        { "a.rvf", etText, nkText },
        { "A.RVF", etText, nkText },
        { "secret.RvfEnc", etEncrypted, nkText },
        { "sheet.tbl", etSpreadsheet, nkSpreadsheet },
        { "chart.DGR", etDiagram, nkDiagram },
        { "a.rvf_bak", 0, nkNone },
        { "a.rvf.tmp", 0, nkNone },
        { "_folder.cfg", 0, nkNone },
        { "rvf", 0, nkNone },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EntryTypeOfFile(QString::fromLatin1(c.name)), c.type);
        EXPECT_EQ(NoteKindOfEntryType(c.type), c.kind);
    }
}

TEST(NoteKind, extensionOfEveryEntryTypeMatchesItsFileRecognition)
{
    // Appending a type's extension to any base name must read back as that same type.
    for (int type : { etText, etEncrypted, etSpreadsheet, etDiagram }) {
        SCOPED_TRACE(type);
        EXPECT_EQ(EntryTypeOfFile(QStringLiteral("x") + NoteExtension(type)), type);
    }
    // The folder row exists in the table but names no file, so its extension is empty, just like
    // numbers with no row.
    for (int type : { 0, int(etFolder), 5, 7 })
        EXPECT_TRUE(NoteExtension(type).isEmpty()) << type;
}

// What stored files hold: the extensions of note files and the words of the
// folder index.
TEST(NoteKind, tableKeepsTheStoredNamesOfEveryType)
{
    const struct
    {
        int type;
        const char *extension;
        const char *indexWord;
    } cases[] = {
        { etFolder, "", "folder" },
        { etText, ".rvf", "note" },
        { etEncrypted, ".rvfenc", "encnote" },
        { etSpreadsheet, ".tbl", "sheet" },
        { etDiagram, ".dgr", "graph" },
    };
    // The row count must equal the case count, so a type added to the table without its stored
    // names listed here fails at once.
    ASSERT_EQ(NoteTypes().size(), std::size(cases));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(NoteExtension(c.type), QLatin1String(c.extension));
        EXPECT_EQ(FolderIndexWord(c.type), QLatin1String(c.indexWord));
    }
}

TEST(NoteKind, everyRowRoundTripsThroughItsExtensionAndIndexWord)
{
    QSet<QString> extensions;
    QSet<QString> words;
    QSet<int> icons;
    for (const NoteType &row : NoteTypes()) {
        SCOPED_TRACE(row.entryType);
        // NoteTypeOf must return the address of the very row that NoteTypes lists, not an equal
        // copy.
        EXPECT_EQ(NoteTypeOf(row.entryType), &row);
        EXPECT_EQ(NoteKindOfEntryType(row.entryType), row.kind);
        const QString extension = NoteExtension(row.entryType);
        if (row.entryType == etFolder) {
            EXPECT_TRUE(extension.isEmpty());
            EXPECT_EQ(row.kind, nkNone);
        } else {
            // Both spellings of the extension must lead back to the row, so files named in upper
            // case are still recognised.
            EXPECT_EQ(EntryTypeOfFile(QStringLiteral("x") + extension), row.entryType);
            EXPECT_EQ(EntryTypeOfFile(QStringLiteral("x") + extension.toUpper()), row.entryType);
            EXPECT_NE(row.kind, nkNone);
        }
        const QString word = FolderIndexWord(row.entryType);
        EXPECT_EQ(EntryTypeOfIndexWord(word), row.entryType);
        EXPECT_EQ(EntryTypeOfIndexWord(word.toUpper()), row.entryType);
        // Collected into sets so that duplicates collapse. The size checks after the loop then
        // catch two rows sharing an extension, index word or icon.
        extensions << extension;
        words << word;
        icons << int(row.icon);
    }
    // Nothing is named twice.
    EXPECT_EQ(extensions.size(), NoteTypes().size());
    EXPECT_EQ(words.size(), NoteTypes().size());
    EXPECT_EQ(icons.size(), NoteTypes().size());
    // An unknown word and an empty one both map to type 0, just as NoteTypeOf finds no row for 0
    // or 5.
    EXPECT_EQ(EntryTypeOfIndexWord(QStringLiteral("notes")), 0);
    EXPECT_EQ(EntryTypeOfIndexWord(QString()), 0);
    EXPECT_EQ(NoteTypeOf(0), nullptr);
    EXPECT_EQ(NoteTypeOf(5), nullptr);
}

TEST(NoteKind, namePatternsListTheChosenTypesInTableOrder)
{
    QStringList all;
    for (const NoteType &row : NoteTypes()) {
        if (row.entryType != etFolder)
            all << QStringLiteral("*") + NoteExtension(row.entryType);
    }
    // With no argument every non-folder row is listed in table order, each as a star pattern,
    // separated by single spaces.
    EXPECT_EQ(NoteNamePatterns(), all.join(u' '));
    EXPECT_EQ(NoteNamePatterns(), QStringLiteral("*.rvf *.rvfenc *.tbl *.dgr"));
    // Chosen types still come out in table order, not in the order passed. The folder alone adds
    // nothing and leaves an empty string.
    EXPECT_EQ(NoteNamePatterns({ etSpreadsheet, etText }), QStringLiteral("*.rvf *.tbl"));
    EXPECT_EQ(NoteNamePatterns({ etFolder }), QString());
}
