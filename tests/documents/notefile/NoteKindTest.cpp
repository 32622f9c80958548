#include "documents/notefile/NoteKind.h"

#include <gtest/gtest.h>

using namespace ov;

TEST(NoteKind, entryTypeByExtensionIsCaseBlind)
{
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
    for (int type : { etText, etEncrypted, etSpreadsheet, etDiagram }) {
        SCOPED_TRACE(type);
        EXPECT_EQ(EntryTypeOfFile(QStringLiteral("x") + NoteExtension(type)), type);
    }
    for (int type : { 0, int(etFolder), 5, 7 })
        EXPECT_TRUE(NoteExtension(type).isEmpty()) << type;
}
