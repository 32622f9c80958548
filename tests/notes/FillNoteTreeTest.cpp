/*
 * Tests FillNoteTree, which lists a notes folder into a NoteTreeModel. Along the way it sorts the
 * entries, hides housekeeping files, converts legacy .txt and .rtf files into notes, and removes
 * temporary copies left by interrupted saves. A QAbstractItemModelTester in fatal mode checks the
 * model's consistency on every change. The tests swap the moveFile and deleteFile hooks of the
 * fill options to force failures. Outline renders the model one line per entry: folders end in
 * "/", a "+" marks an expanded entry, each level indents two spaces, and a colour shows in
 * brackets.
 */
#include "NoteTreeTestSupport.h"
#include "core/FileOps.h"
#include "documents/crypto/EncryptedNote.h"
#include "documents/rvf/Rvf.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"

#include <QAbstractItemModelTester>
#include <QCollator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace ov;
using namespace ov::test;

namespace {

class FillNoteTreeTest : public ::testing::Test
{
protected:
    // Helpers take paths relative to the temporary notes folder.
    QString root() const { return m_dir.path(); }
    QString at(const QString &relative) const { return root() + QLatin1Char('/') + relative; }
    bool exists(const QString &relative) const { return QFileInfo::exists(at(relative)); }

    // Fills the fixture's model from the temporary folder, with the test options unless a test
    // passes its own.
    NoteTreeFillResult fill(const NoteTreeFillOptions &options = TestFillOptions())
    {
        return FillNoteTree(m_model, root(), options);
    }

    // Plain text of a note file; an empty result makes comparisons with a QString fail, and
    // ASSERT_TRUE on it checks that extraction worked.
    std::optional<QString> noteText(const QString &relative) const
    {
        return ExtractRvfPlainTextFromFile(at(relative));
    }

    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir m_dir;
    FakeClock m_clock { QDateTime::currentDateTime() };
    ScriptedPrompter m_prompter;
    NoteTreeModel m_model;
    // Declared after m_model, so the tester is built after the model it watches and destroyed
    // before it.
    QAbstractItemModelTester m_tester { &m_model, QAbstractItemModelTester::FailureReportingMode::Fatal };
};

TEST_F(FillNoteTreeTest, foldersFirstThenNamesCaseBlind)
{
    // Names ending in "/" are created as folders, as the outline shows.
    for (const char *name : { "b.rvf", "A.tbl", "a.dgr", "Z/", "m/" })
        Touch(root(), QString::fromLatin1(name));
    const NoteTreeFillResult result = fill();
    // No .txt or .rtf files, so nothing is converted.
    EXPECT_FALSE(result.conversionHappened);

    const QStringList lines = Outline(m_model);
    ASSERT_EQ(lines.size(), 6) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Notes/+")); // the root, expanded after every fill
    // Case-blind: m sorts before Z, although 'Z' comes before 'm' in ASCII.
    EXPECT_EQ(lines[1], QStringLiteral("  m/"));
    EXPECT_EQ(lines[2], QStringLiteral("  Z/"));
    // a and A compare equal: either order.
    const QStringList tie { lines[3], lines[4] };
    EXPECT_TRUE(tie.contains(QStringLiteral("  a.dgr")) && tie.contains(QStringLiteral("  A.tbl")));
    EXPECT_EQ(lines[5], QStringLiteral("  b.rvf"));
}

// The bulk sort of a fill and the insertion of a single entry must agree in
// every locale (the C locale takes another path through the collator).
TEST_F(FillNoteTreeTest, fillAndInsertionOrderAlikeInEveryLocale)
{
    // Includes a name with a non-ASCII first letter and two names, Abc and abd, that differ only
    // after the case-blind tie.
    for (const char *name :
        { "b.rvf", "A.tbl", "a.dgr", "Z/", "m/", "\xC3\x84rger.rvf", "zebra.rvf", "Abc.rvf" })
        Touch(root(), QString::fromUtf8(name));
    // The default locale is process-wide; it is saved here and restored after the loop.
    const QLocale saved;
    for (const char *locale : { "C", "en_US", "de_DE", "sv_SE" }) {
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        // A fresh model for each locale, so no order carries over from the previous one.
        NoteTreeModel model;
        FillNoteTree(model, root(), TestFillOptions());
        const QModelIndex top = model.rootIndex();
        // Two folders and six notes.
        ASSERT_EQ(model.rowCount(top), 8);
        EXPECT_EQ(model.entry(model.index(0, 0, top))->name, QStringLiteral("m"));
        EXPECT_EQ(model.entry(model.index(1, 0, top))->name, QStringLiteral("Z"));
        // Each entry stands where the comparison of single insertions puts it.
        const QCollator collator = MakeNoteTreeCollator();
        for (int row = 1; row < 8; ++row) {
            const RNoteData &before = *model.entry(model.index(row - 1, 0, top));
            const RNoteData &after = *model.entry(model.index(row, 0, top));
            // Checks only that no pair is inverted; equal pairs such as a and A pass in either
            // order.
            EXPECT_FALSE(NoteEntryLess(after, before, collator))
                << before.name.toStdString() << " before " << after.name.toStdString();
        }
        // Abc sorts before abd case-blind, so the new entry must land directly after it.
        const QModelIndex added = AddEntry(model, top, QStringLiteral("abd"), etText);
        EXPECT_EQ(model.entry(model.index(added.row() - 1, 0, top))->name, QStringLiteral("Abc"));
    }
    QLocale::setDefault(saved);
}

TEST_F(FillNoteTreeTest, hiddenEntriesShowAndHousekeepingFilesNever)
{
    // Backups (_bak, _bak2, _bak3), .tmp files, _folder.cfg and its backup, and non-note
    // extensions such as .md must not appear; names starting with a dot must.
    for (const char *name : { "Plan.rvf", "Plan.rvf_bak", "Plan.rvf_bak2", "Plan.rvf_bak3", "Plan.rvf.tmp",
             "_folder.cfg", "_folder.cfg_bak", "readme.md", ".hidden.rvfenc", ".private/Diary.rvf",
             "Sub/x.tbl", "Sub/x.tbl_bak", "Sub/x.tbl.tmp", "Sub/y.DGR" })
        Touch(root(), QString::fromLatin1(name));
    fill();
    // The outline shows y.DGR as y.dgr.
    EXPECT_EQ(Outline(m_model),
        QStringList({ "Notes/+", "  .private/", "    Diary.rvf", "  Sub/", "    x.tbl", "    y.dgr",
            "  .hidden.rvfenc", "  Plan.rvf" }));
    // EntryAt addresses an entry by its path without extension.
    EXPECT_EQ(m_model.entry(EntryAt(m_model, QStringLiteral(".hidden")))->kind, etEncrypted);
    // Hiding these files shows no message.
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

TEST_F(FillNoteTreeTest, pipeUnderALegacyNameIsNeitherReadNorShown)
{
    // A named pipe with a .txt name, which the fill would otherwise read in order to convert it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(at(QStringLiteral("pipe.txt"))).constData(), 0600), 0);
    const NoteTreeFillResult result = fill(); // would block on reading the pipe
    EXPECT_FALSE(result.conversionHappened);
    // The pipe is neither converted nor removed.
    EXPECT_TRUE(exists(QStringLiteral("pipe.txt")));
    EXPECT_EQ(Outline(m_model), QStringList({ "Notes/+" }));
}

TEST_F(FillNoteTreeTest, missingFolderGivesOnlyTheRoot)
{
    // A folder that does not exist still gives a model with its root.
    FillNoteTree(m_model, at(QStringLiteral("gone")), TestFillOptions());
    EXPECT_EQ(Outline(m_model), QStringList({ "Notes/+" }));
}

TEST_F(FillNoteTreeTest, linkBackToAnOpenFolderShowsEmpty)
{
    Touch(root(), QStringLiteral("a/n.rvf"));
    // a/loop links back to the root, a folder already open on the path; it is listed as an empty
    // folder instead of being descended into.
    ASSERT_TRUE(QFile::link(root(), at(QStringLiteral("a/loop"))));
    fill();
    EXPECT_EQ(Outline(m_model), QStringList({ "Notes/+", "  a/", "    loop/", "    n.rvf" }));
}

TEST_F(FillNoteTreeTest, textFileBesideSameNamedNoteGetsNumberedName)
{
    // Plan.rvf already exists, so the converted text must take the next free numbered name.
    Touch(root(), QStringLiteral("Plan.rvf"), "original");
    Touch(root(), QStringLiteral("Plan.txt"), "Buy milk\r\nand bread");
    // The text file's backup is removed together with its source.
    Touch(root(), QStringLiteral("Plan.txt_bak"), "older");
    const NoteTreeFillResult result = fill();

    EXPECT_TRUE(result.conversionHappened);
    EXPECT_FALSE(result.conversionFailed);
    EXPECT_TRUE(m_prompter.texts().isEmpty());
    EXPECT_FALSE(exists(QStringLiteral("Plan.txt")));
    EXPECT_FALSE(exists(QStringLiteral("Plan.txt_bak")));
    EXPECT_EQ(readAll(at(QStringLiteral("Plan.rvf"))), QByteArray("original"));
    // CRLF line breaks become a single newline in the note.
    EXPECT_EQ(noteText(QStringLiteral("Plan-1.rvf")), QStringLiteral("Buy milk\nand bread"));
    // The second listing shows the converted note under its new name.
    EXPECT_EQ(Outline(m_model), QStringList({ "Notes/+", "  Plan.rvf", "  Plan-1.rvf" }));
}

TEST_F(FillNoteTreeTest, textFilesAreDecodedByTheirBytes)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString text;
    };
    // Each byte array is built with an explicit size, so the zero bytes of the UTF-16 case are
    // kept; FF FE at its start marks little-endian UTF-16.
    const Case cases[] = {
        { "ansi.TXT", QByteArray("caf\xE9 \x80", 6), QStringLiteral("caf\u00E9 \u20AC") }, // Windows-1252
        { "utf8.txt", QByteArray("caf\xC3\xA9"), QStringLiteral("caf\u00E9") },
        { "utf16.txt",
            QByteArray("\xFF\xFE"
                       "h\0i\0",
                6),
            QStringLiteral("hi") },
        { "empty.txt", QByteArray(), QString() },
    };
    for (const Case &c : cases)
        Touch(root(), QString::fromLatin1(c.name), c.bytes);
    fill();
    for (const Case &c : cases) {
        // chopped(4) drops ".txt" or ".TXT", giving the name the converted note must carry; an
        // empty file still becomes a note.
        const QString base = QString::fromLatin1(c.name).chopped(4);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(noteText(base + QStringLiteral(".rvf")), c.text);
        EXPECT_FALSE(exists(QString::fromLatin1(c.name)));
        EXPECT_TRUE(EntryAt(m_model, base).isValid());
    }
}

TEST_F(FillNoteTreeTest, rtfFileBecomesTextNote)
{
    // An upper-case .RTF extension is converted too, and its backup is removed.
    Touch(root(), QStringLiteral("Letters/Dear Ann.RTF"), "{\\rtf1\\ansi Hello {\\b world}\\par}");
    Touch(root(), QStringLiteral("Letters/Dear Ann.RTF_bak"), "{\\rtf1 older}");
    const NoteTreeFillResult result = fill();
    EXPECT_TRUE(result.conversionHappened);
    EXPECT_FALSE(result.conversionFailed);
    EXPECT_FALSE(exists(QStringLiteral("Letters/Dear Ann.RTF")));
    EXPECT_FALSE(exists(QStringLiteral("Letters/Dear Ann.RTF_bak")));
    const std::optional<QString> text = noteText(QStringLiteral("Letters/Dear Ann.rvf"));
    ASSERT_TRUE(text);
    // Trimmed, so a line break that the closing \par may leave does not matter.
    EXPECT_EQ(text->trimmed(), QStringLiteral("Hello world"));
    EXPECT_EQ(Outline(m_model), QStringList({ "Notes/+", "  Letters/", "    Dear Ann.rvf" }));
}

// Deleting the source for an empty or partial note would lose text: such a
// file stays where it is and the user is told.
TEST_F(FillNoteTreeTest, rtfThatCannotBeReadWhollyStays)
{
    // One file that is not RTF at all and one RTF file cut off inside a group.
    for (const auto &[name, bytes] : { std::pair { "Fake.rtf", QByteArray("plain words") },
             std::pair { "Cut.rtf", QByteArray("{\\rtf1\\ansi Hello {\\b wor") } }) {
        SCOPED_TRACE(name);
        Touch(root(), QString::fromLatin1(name), bytes);
        m_prompter.clear();
        const NoteTreeFillResult result = fill();
        EXPECT_TRUE(result.conversionFailed);
        EXPECT_EQ(m_prompter.texts(), QStringList { QLatin1String(kConversionErrorMessage) });
        EXPECT_EQ(readAll(at(QString::fromLatin1(name))), bytes);
        EXPECT_EQ(Outline(m_model), QStringList({ "Notes/+" }));
        // Removed after each round, so the next fill sees only the next case.
        QFile::remove(at(QString::fromLatin1(name)));
    }
}

TEST_F(FillNoteTreeTest, encryptedRtfBecomesEncryptedNote)
{
    // The encrypted header marks the file, and the payload is moved unchanged under the
    // encrypted-note extension.
    const QByteArray encrypted = QByteArray(kEncryptedFileHeader) + "\r\nversion=3\r\npayload";
    Touch(root(), QStringLiteral("Safe/Secret.rtf"), encrypted);
    Touch(root(), QStringLiteral("Safe/Secret.rtf_bak2"), encrypted);
    // The plain name is taken, so the move must use Secret-1.rvfenc and leave this file's bytes
    // alone.
    Touch(root(), QStringLiteral("Safe/Secret.rvfenc"), "taken");
    const NoteTreeFillResult result = fill();

    EXPECT_TRUE(result.conversionHappened);
    EXPECT_FALSE(result.conversionFailed);
    EXPECT_EQ(readAll(at(QStringLiteral("Safe/Secret-1.rvfenc"))), encrypted);
    EXPECT_EQ(readAll(at(QStringLiteral("Safe/Secret.rvfenc"))), QByteArray("taken"));
    EXPECT_FALSE(exists(QStringLiteral("Safe/Secret.rtf")));
    EXPECT_FALSE(exists(QStringLiteral("Safe/Secret.rtf_bak2")));
    EXPECT_EQ(
        Outline(m_model), QStringList({ "Notes/+", "  Safe/", "    Secret.rvfenc", "    Secret-1.rvfenc" }));
}

TEST_F(FillNoteTreeTest, failedMoveOfEncryptedRtfKeepsItAndItsBackups)
{
    const QByteArray encrypted = QByteArray(kEncryptedFileHeader) + "\r\n";
    Touch(root(), QStringLiteral("Secret.rtf"), encrypted);
    Touch(root(), QStringLiteral("Secret.rtf_bak"), encrypted);
    NoteTreeFillOptions options = TestFillOptions();
    // Every move fails, so both the source and its backup must stay.
    options.moveFile = [](const QString &, const QString &) { return false; };
    const NoteTreeFillResult result = fill(options);

    EXPECT_TRUE(result.conversionFailed);
    EXPECT_EQ(m_prompter.texts(), QStringList { QLatin1String(kConversionErrorMessage) });
    EXPECT_TRUE(exists(QStringLiteral("Secret.rtf")));
    EXPECT_TRUE(exists(QStringLiteral("Secret.rtf_bak")));
}

TEST_F(FillNoteTreeTest, sourceThatCannotBeDeletedIsConvertedAgainByTheNextFill)
{
    Touch(root(), QStringLiteral("Plan.txt"), "text");
    NoteTreeFillOptions stuck = TestFillOptions();
    QStringList deleteAttempts;
    // Records each deletion attempt and refuses it, leaving the converted source in place.
    stuck.deleteFile = [&](const QString &path) {
        deleteAttempts << path;
        return false;
    };
    const NoteTreeFillResult first = fill(stuck);

    EXPECT_TRUE(first.conversionHappened);
    EXPECT_TRUE(first.conversionFailed);
    EXPECT_EQ(m_prompter.texts(), QStringList { QLatin1String(kConversionErrorMessage) });
    EXPECT_EQ(deleteAttempts, QStringList { at(QStringLiteral("Plan.txt")) });
    EXPECT_TRUE(exists(QStringLiteral("Plan.txt")));
    EXPECT_EQ(noteText(QStringLiteral("Plan.rvf")), QStringLiteral("text"));
    // The fill lists again after converting, yet converts each source only once.
    EXPECT_FALSE(exists(QStringLiteral("Plan-1.rvf"))); // converted once per fill, not once per listing
    EXPECT_EQ(Outline(m_model), QStringList({ "Notes/+", "  Plan.rvf" }));

    m_prompter.clear();
    // Deletion works with the default options; Plan.rvf now exists, so the second conversion
    // becomes Plan-1.rvf.
    const NoteTreeFillResult second = fill();
    EXPECT_TRUE(second.conversionHappened);
    EXPECT_FALSE(second.conversionFailed);
    EXPECT_TRUE(m_prompter.texts().isEmpty());
    EXPECT_FALSE(exists(QStringLiteral("Plan.txt")));
    EXPECT_EQ(noteText(QStringLiteral("Plan-1.rvf")), QStringLiteral("text"));
    EXPECT_EQ(Outline(m_model), QStringList({ "Notes/+", "  Plan.rvf", "  Plan-1.rvf" }));
}

TEST_F(FillNoteTreeTest, firstExistingNoteLooksAtTheRootsChildrenOnly)
{
    Touch(root(), QStringLiteral("Deep/inside.rvf"));
    fill();
    // The only note is inside a folder, so no top-level note is found.
    EXPECT_FALSE(FirstExistingNote(m_model).isValid());

    Touch(root(), QStringLiteral("b.tbl"));
    fill();
    // An entry whose file is gone is passed over.
    AddEntry(m_model, m_model.rootIndex(), QStringLiteral("a"), etText);
    const QModelIndex first = FirstExistingNote(m_model);
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(m_model.entry(first)->name, QStringLiteral("b"));
}

TEST_F(FillNoteTreeTest, refillOfTheSameLocationKeepsUnsavedColours)
{
    Touch(root(), QStringLiteral("Projects/Plan.rvf"));
    Touch(root(), QStringLiteral("Todo.tbl"));
    // Both fills of this location use the same options.
    fill(TestFillOptions(true));
    // Colour and expansion are set only in the model, not saved to disk.
    m_model.setColor(EntryAt(m_model, QStringLiteral("Projects/Plan")), QStringLiteral("FF0000"));
    m_model.setExpanded(EntryAt(m_model, QStringLiteral("Projects")), true);
    Touch(root(), QStringLiteral("New.rvf"));
    fill(TestFillOptions(true));
    // After the refill the folder is still expanded, the note keeps its colour, and the new note
    // is listed.
    EXPECT_EQ(Outline(m_model),
        QStringList({ "Notes/+", "  Projects/+", "    Plan.rvf [FF0000]", "  New.rvf", "  Todo.tbl" }));

    // Another location starts from its own index only.
    QTemporaryDir other;
    Touch(other.path(), QStringLiteral("Projects/Plan.rvf"));
    // Filling a different location into the same model carries over neither colour nor expansion.
    FillNoteTree(m_model, other.path(), TestFillOptions(true));
    EXPECT_EQ(Outline(m_model), QStringList({ "Notes/+", "  Projects/", "    Plan.rvf" }));
}

// A save killed half-way leaves a hidden full copy of the note beside it;
// the fill at start-up removes such copies once no save can still own them,
// inside the notes location only.
TEST_F(FillNoteTreeTest, temporaryFilesOfSavesCutShortGoAtTheFill)
{
    // The outside folder is linked in as "Linked", so its old temporary copy must survive even
    // though the fill walks into the link.
    QTemporaryDir outside;
    Touch(outside.path(), QStringLiteral("Far.rvf"));
    Touch(outside.path(), QStringLiteral(".Far.rvf.k3x9q1~"), "far copy");
    ASSERT_TRUE(QFile::link(outside.path(), at(QStringLiteral("Linked"))));
    for (const char *name :
        { "Plan.rvf", ".Plan.rvf.k3x9q1~", "Sub/Sheet.tbl", "Sub/.Sheet.tbl.0~", "Busy.rvf", ".Busy.rvf.z~" })
        Touch(root(), QString::fromLatin1(name));
    // Copies two hours old count as abandoned; the one only a minute old may still belong to a
    // running save.
    const QDateTime old = m_clock.now().addSecs(-2 * 3600);
    for (const QString &copy : { at(QStringLiteral(".Plan.rvf.k3x9q1~")),
             at(QStringLiteral("Sub/.Sheet.tbl.0~")), outside.filePath(QStringLiteral(".Far.rvf.k3x9q1~")) })
        ASSERT_TRUE(SetFileTimes(copy, old));
    ASSERT_TRUE(SetFileTimes(at(QStringLiteral(".Busy.rvf.z~")), m_clock.now().addSecs(-60)));

    fill();
    EXPECT_FALSE(exists(QStringLiteral(".Plan.rvf.k3x9q1~")));
    EXPECT_FALSE(exists(QStringLiteral("Sub/.Sheet.tbl.0~")));
    EXPECT_TRUE(exists(QStringLiteral(".Busy.rvf.z~"))) << "a save in progress keeps its file";
    EXPECT_TRUE(QFileInfo::exists(outside.filePath(QStringLiteral(".Far.rvf.k3x9q1~"))));
    // No temporary copy appears in the outline, including the one that was kept.
    EXPECT_EQ(Outline(m_model),
        QStringList({ "Notes/+", "  Linked/", "    Far.rvf", "  Sub/", "    Sheet.tbl", "  Busy.rvf",
            "  Plan.rvf" }));
}

} // namespace
