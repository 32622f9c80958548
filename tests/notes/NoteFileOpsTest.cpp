/*
 * Tests the note file operations: checking and proposing note names, storing entry colours, moving
 * notes and folders to the trash, copying a note with its backup generations to a new name,
 * case-only renames, and listing generations to restore. Each fixture test works in its own
 * temporary folder, with a fake clock fixed at a known moment so that trash names and file times
 * can be predicted. FailingNoteFiles objects with flags set make chosen file steps fail. Most
 * failure cases then check that the source files still hold their bytes and that nothing half-made
 * remains.
 */
#include "notes/NoteFileOps.h"

#include "FailingNoteFiles.h"
#include "NoteTreeTestSupport.h"
#include "core/PathIdentity.h"
#include "documents/notefile/NoteFile.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace ov;
using namespace ov::test;

namespace {

// Fixture whose helpers turn paths relative to the temporary folder into absolute ones and list
// folder contents sorted by name, with hidden entries included.
class NoteFileOpsTest : public ::testing::Test
{
protected:
    QString at(const QString &relative) const { return m_dir.filePath(relative); }
    QString trash() const { return at(QStringLiteral("trash")); }
    // Creates the file, with any missing parent folders, holding the given bytes; a path ending in
    // a slash is used below to make an empty folder.
    void put(const QString &relative, const QByteArray &bytes = "x") const
    {
        Touch(m_dir.path(), relative, bytes);
    }
    bool exists(const QString &relative) const { return PathTaken(at(relative)); }
    QStringList trashContent() const
    {
        return QDir(trash()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QStringList entriesOf(const QString &relative) const
    {
        return QDir(at(relative))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Every path in a test lies under this folder, which is removed with the fixture.
    QTemporaryDir m_dir;
    // Expected trash names, temporary folder names and file times below are all derived from this
    // moment: 2026-03-14 10:20:30.456.
    FakeClock m_clock { QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30, 456)) };
    ScriptedPrompter m_prompter;
};

} // namespace

// --- names ---------------------------------------------------------------------------

TEST(NoteNameRules, theNameDialogRefusesFileSystemAndProgramCharacters)
{
    // An empty name is reported apart from a refused one, so the dialog can tell the two cases
    // apart.
    EXPECT_EQ(CheckNoteName(QString()), NoteNameCheck::Empty);
    for (const char *name : { "Plan", "plan.2026", ".hidden", "A & B", "Caf\u00e9 (old)", "~New-001" })
        EXPECT_EQ(CheckNoteName(QString::fromUtf8(name)), NoteNameCheck::Accepted) << name;
    // The fifteen characters of the dialog, and the file name rule's * and ?.
    for (const QChar c : QStringLiteral(";,:=+<>|\"/\\%{}#*?"))
        EXPECT_EQ(CheckNoteName(QStringLiteral("a") + c + QStringLiteral("b")), NoteNameCheck::Refused)
            << QString(c).toStdString();
    for (const char *blanks : { " ", "   ", " \t " })
        EXPECT_EQ(CheckNoteName(QLatin1String(blanks)), NoteNameCheck::BlanksOnly) << blanks;
    // Blanks around a visible character are accepted; only a name made of nothing but blanks is
    // refused as BlanksOnly.
    EXPECT_EQ(CheckNoteName(QStringLiteral(" x ")), NoteNameCheck::Accepted);
}

// The message lists exactly what the check refuses among the printable
// characters.
TEST(NoteNameRules, theListOfRefusedCharactersIsWhatTheCheckRefuses)
{
    QString refused;
    // Tries every printable ASCII character from 0x21 to 0x7e, leaving out the space, between two
    // letters, so each refused character is found once and in ascending order.
    for (char c = 0x21; c < 0x7f; ++c) {
        if (CheckNoteName(QStringLiteral("a") + QLatin1Char(c) + QStringLiteral("b")) == NoteNameCheck::Refused)
            refused += QLatin1Char(c);
    }
    QString listed = RefusedNoteNameCharacters();
    // Sorting makes the comparison independent of the order the message uses. A character listed
    // twice, or missing from the check, would still fail the test.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, refused);
}

TEST_F(NoteFileOpsTest, twoNewNotesInARowProposeNewAndThenTheFirstCounter)
{
    const QString folder = m_dir.path() + QLatin1Char('/');
    // The folder is passed with its trailing slash. With no existing "~New.rvf" the bare name is
    // proposed, and after that counters start at 001.
    EXPECT_EQ(ProposedNoteName(folder, QStringLiteral(".rvf")), QStringLiteral("~New"));
    put(QStringLiteral("~New.rvf"));
    EXPECT_EQ(ProposedNoteName(folder, QStringLiteral(".rvf")), QStringLiteral("~New-001"));
    put(QStringLiteral("~New-001.rvf"));
    EXPECT_EQ(ProposedNoteName(folder, QStringLiteral(".rvf")), QStringLiteral("~New-002"));
    // Another kind has names of its own.
    EXPECT_EQ(ProposedNoteName(folder, QStringLiteral(".tbl")), QStringLiteral("~New"));
}

TEST(NoteEntryColor, theDefaultColourIsStoredEmptyAndOthersAsColourText)
{
    // The default colour is written as an empty string and read back from one. Other colours are
    // written as upper-case hex, and lower-case hex is accepted when reading.
    EXPECT_EQ(EntryColorText(kColorWindowText, kColorWindowText), QString());
    EXPECT_EQ(EntryColorText(RgbColor(0xCC, 0x00, 0x11), kColorWindowText), QStringLiteral("CC0011"));
    EXPECT_EQ(EntryColorValue(QString(), kColorWindowText), kColorWindowText);
    EXPECT_EQ(EntryColorValue(QStringLiteral("cc0011"), kColorWindowText), RgbColor(0xCC, 0x00, 0x11));
}

// --- trash ---------------------------------------------------------------------------

TEST_F(NoteFileOpsTest, aNoteGoesToTheTrashUnderAFreeNameDatedToItsDeletion)
{
    put(QStringLiteral("a/Plan.rvf"), "first");
    put(QStringLiteral("b/Plan.rvf"), "second");
    // The trash already holds a Plan.rvf, so the two deleted notes of that name become
    // Plan-001.rvf and Plan-002.rvf, and the existing file keeps its bytes.
    put(QStringLiteral("trash/Plan.rvf"), "already there");

    QString first;
    QString second;
    ASSERT_TRUE(MoveFileToTrash(at(QStringLiteral("a/Plan.rvf")), trash(), &first));
    // Advancing the clock 60000 ms between the deletions gives the second file a time one minute
    // later: 10:21:30.
    m_clock.advanceMs(60 * 1000);
    ASSERT_TRUE(MoveFileToTrash(at(QStringLiteral("b/Plan.rvf")), trash(), &second));

    EXPECT_EQ(first, trash() + QStringLiteral("/Plan-001.rvf"));
    EXPECT_EQ(second, trash() + QStringLiteral("/Plan-002.rvf"));
    EXPECT_FALSE(exists(QStringLiteral("a/Plan.rvf")));
    EXPECT_EQ(readAll(first), QByteArray("first"));
    EXPECT_EQ(readAll(trash() + QStringLiteral("/Plan.rvf")), QByteArray("already there"));
    // The last-write time is the deletion's (to the file date's two seconds).
    EXPECT_EQ(QFileInfo(first).lastModified(), QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30)));
    EXPECT_EQ(QFileInfo(second).lastModified(), QDateTime(QDate(2026, 3, 14), QTime(10, 21, 30)));
}

TEST_F(NoteFileOpsTest, aNoteThatCannotReachTheTrashStaysWhereItWas)
{
    put(QStringLiteral("Plan.rvf"), "keep");
    // A plain file sits where the trash folder belongs, so the move must fail, and the note keeps
    // its bytes.
    put(QStringLiteral("trash"), "a file where the trash folder should be");
    EXPECT_FALSE(MoveFileToTrash(at(QStringLiteral("Plan.rvf")), trash()));
    EXPECT_EQ(readAll(at(QStringLiteral("Plan.rvf"))), QByteArray("keep"));
    // A missing source is reported as a failure too, not as success.
    EXPECT_FALSE(MoveFileToTrash(at(QStringLiteral("missing.rvf")), trash()));
}

TEST_F(NoteFileOpsTest, temporaryFolderNamesCarryTheTimeAndACounterOfTheProcess)
{
    const QString parent = m_dir.path() + QLatin1Char('/');
    const QString first = TemporaryFolderName(parent);
    const QString second = TemporaryFolderName(parent);
    // The folder name carries the clock's time down to the millisecond after a fixed prefix, then
    // a counter kept by the process.
    const QRegularExpression form(QStringLiteral("^-tmp-320260314102030456(\\d+)$"));
    ASSERT_TRUE(first.startsWith(parent));
    const auto a = form.match(first.mid(parent.size()));
    const auto b = form.match(second.mid(parent.size()));
    ASSERT_TRUE(a.hasMatch()) << qPrintable(first);
    ASSERT_TRUE(b.hasMatch()) << qPrintable(second);
    const int n = a.captured(1).toInt();
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 999999);
    // Two calls in a row differ by one in the counter, which wraps from 999999 back to 1.
    EXPECT_EQ(b.captured(1).toInt(), n == 999999 ? 1 : n + 1);
}

TEST_F(NoteFileOpsTest, aDeletedFolderLeavesAllItsFilesFlatInTheTrash)
{
    put(QStringLiteral("notes/Work/Plan.rvf"), "top");
    put(QStringLiteral("notes/Work/Plan.rvf_bak"), "older");
    put(QStringLiteral("notes/Work/Sub/Plan.rvf"), "deeper");
    // An empty folder adds nothing to the trash: only files arrive there, flattened into one
    // level.
    put(QStringLiteral("notes/Work/Sub/Empty/"));
    put(QStringLiteral("notes/Other.rvf"));

    EXPECT_EQ(MoveFolderToTrash(at(QStringLiteral("notes/Work")), trash()), FolderTrashResult::Done);
    EXPECT_EQ(entriesOf(QStringLiteral("notes")), QStringList({ QStringLiteral("Other.rvf") }));
    const QStringList inTrash = trashContent();
    // Both Plan.rvf files land in the trash, and one of them gets Plan-001.rvf. Which one gets the
    // counter is not checked. That makes three entries together with the backup file.
    EXPECT_EQ(inTrash.size(), 3);
    EXPECT_TRUE(inTrash.contains(QStringLiteral("Plan.rvf_bak")));
    EXPECT_TRUE(inTrash.contains(QStringLiteral("Plan.rvf")));
    EXPECT_TRUE(inTrash.contains(QStringLiteral("Plan-001.rvf")));
    for (const QString &name : inTrash)
        EXPECT_EQ(QFileInfo(trash() + QLatin1Char('/') + name).lastModified(),
            QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30)));
}

TEST_F(NoteFileOpsTest, aFolderWhoseFileCannotReachTheTrashKeepsItsNameAndTheRest)
{
    FailingNoteFiles files;
    put(QStringLiteral("notes/Work/a.rvf"), "a");
    put(QStringLiteral("notes/Work/b.rvf"), "b");
    // The move fails for any path ending in "/b.rvf". a.rvf still reaches the trash, while b.rvf
    // and its folder Work stay where they were.
    files.failMoveOf = QStringLiteral("/b.rvf");

    EXPECT_EQ(MoveFolderToTrash(at(QStringLiteral("notes/Work")), trash()), FolderTrashResult::FileKept);
    // Nothing is deleted that is not in the trash.
    EXPECT_EQ(entriesOf(QStringLiteral("notes")), QStringList({ QStringLiteral("Work") }));
    EXPECT_EQ(readAll(at(QStringLiteral("notes/Work/b.rvf"))), QByteArray("b"));
    EXPECT_EQ(trashContent(), QStringList({ QStringLiteral("a.rvf") }));

    files.failMoveOf.clear();
    files.failMoveFolder = true;
    // A second attempt on the same folder, with only the folder move failing, reports NotMoved and
    // leaves b.rvf as Work's only entry.
    EXPECT_EQ(MoveFolderToTrash(at(QStringLiteral("notes/Work")), trash()), FolderTrashResult::NotMoved);
    EXPECT_EQ(entriesOf(QStringLiteral("notes/Work")), QStringList({ QStringLiteral("b.rvf") }));
}

// --- a note under a new name -----------------------------------------------------------

namespace {

// Records what the copy or rename handed to the adopt callback. It keeps the lock so that the lock
// file stays in place for the checks that follow.
struct Adopted
{
    QString target;
    bool locked = false;
    std::unique_ptr<TMyLockFile> lock;
};

// The callback captures the Adopted by reference, so that Adopted must outlive every use of the
// returned steps. The target stays empty when adopt is never called.
NoteCopySteps AdoptInto(Adopted &adopted, bool testWrite)
{
    NoteCopySteps steps;
    steps.testWrite = testWrite;
    steps.adopt = [&adopted](const QString &target, std::unique_ptr<TMyLockFile> lock) {
        adopted.target = target;
        adopted.locked = lock && lock->isLocked();
        adopted.lock = std::move(lock);
    };
    return steps;
}

} // namespace

TEST_F(NoteFileOpsTest, copyingANoteToANewNameMovesItsGenerationsAndHandsOverTheLock)
{
    put(QStringLiteral("Plan.rvf"), "now");
    put(QStringLiteral("Plan.rvf_bak"), "one");
    put(QStringLiteral("Plan.rvf_bak3"), "three");
    Adopted adopted;
    EXPECT_EQ(CopyNoteToNewName(at(QStringLiteral("Plan.rvf")), at(QStringLiteral("Project.rvf")),
                  AdoptInto(adopted, true)),
        NoteCopyResult::Done);

    EXPECT_EQ(adopted.target, at(QStringLiteral("Project.rvf")));
    EXPECT_TRUE(adopted.locked);
    EXPECT_EQ(readAll(at(QStringLiteral("Project.rvf"))), QByteArray("now"));
    EXPECT_EQ(readAll(at(QStringLiteral("Project.rvf_bak"))), QByteArray("one"));
    EXPECT_EQ(readAll(at(QStringLiteral("Project.rvf_bak3"))), QByteArray("three"));
    // The .tmp entry is the lock file taken over by adopted.lock. No Plan.* file is left, so the
    // note and both generations were moved.
    EXPECT_EQ(entriesOf(QString()),
        QStringList({ QStringLiteral("Project.rvf"), QStringLiteral("Project.rvf.tmp"),
            QStringLiteral("Project.rvf_bak"), QStringLiteral("Project.rvf_bak3") }));
}

TEST_F(NoteFileOpsTest, aFailedCopyStepLeavesTheNoteAsItWas)
{
    // Each case names a failure, the result it must give, and a step that sets the failure up
    // before the copy.
    struct Case
    {
        const char *what;
        NoteCopyResult expected;
        std::function<void(FailingNoteFiles &, std::unique_ptr<TMyLockFile> &)> arrange;
    };
    const Case cases[] = {
        { "target exists", NoteCopyResult::TargetExists,
            [this](FailingNoteFiles &, std::unique_ptr<TMyLockFile> &) {
                put(QStringLiteral("New.rvf"), "other");
            } },
        { "target locked", NoteCopyResult::TargetLocked,
            [this](FailingNoteFiles &, std::unique_ptr<TMyLockFile> &held) {
                held = LockNotePath(at(QStringLiteral("New.rvf")));
            } },
        { "not writable", NoteCopyResult::TargetNotWritable,
            [](FailingNoteFiles &f, std::unique_ptr<TMyLockFile> &) { f.failWrite = true; } },
        { "copy fails", NoteCopyResult::CopyFailed,
            [](FailingNoteFiles &f, std::unique_ptr<TMyLockFile> &) { f.failCopy = true; } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an emptied folder, so files left over by one case cannot change
        // the result of the next.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        put(QStringLiteral("Plan.rvf"), "now");
        put(QStringLiteral("Plan.rvf_bak"), "one");
        FailingNoteFiles files;
        std::unique_ptr<TMyLockFile> held;
        c.arrange(files, held);
        Adopted adopted;
        EXPECT_EQ(CopyNoteToNewName(at(QStringLiteral("Plan.rvf")), at(QStringLiteral("New.rvf")),
                      AdoptInto(adopted, true)),
            c.expected);
        EXPECT_TRUE(adopted.target.isEmpty());
        EXPECT_EQ(readAll(at(QStringLiteral("Plan.rvf"))), QByteArray("now"));
        EXPECT_EQ(readAll(at(QStringLiteral("Plan.rvf_bak"))), QByteArray("one"));
        EXPECT_FALSE(exists(QStringLiteral("New.rvf_bak")));
        // When the target exists beforehand, New.rvf is another note's file and must stay. Only in
        // the other cases must no New.rvf be left.
        if (c.expected != NoteCopyResult::TargetExists) {
            EXPECT_FALSE(exists(QStringLiteral("New.rvf")));
        }
        // Only the other holder's lock file may remain.
        EXPECT_EQ(exists(QStringLiteral("New.rvf.tmp")), held != nullptr);
    }
}

TEST_F(NoteFileOpsTest, aSourceThatCannotBeDeletedStaysBesideItsCopy)
{
    FailingNoteFiles files;
    // The copy succeeds but the source cannot be deleted: the result is SourceKept, adopt still
    // receives the new target, and the generations exist under both names.
    files.failDelete = true;
    put(QStringLiteral("Plan.rvf"), "now");
    put(QStringLiteral("Plan.rvf_bak2"), "two");
    Adopted adopted;
    EXPECT_EQ(CopyNoteToNewName(
                  at(QStringLiteral("Plan.rvf")), at(QStringLiteral("Sub.rvf")), AdoptInto(adopted, false)),
        NoteCopyResult::SourceKept);
    EXPECT_EQ(adopted.target, at(QStringLiteral("Sub.rvf")));
    EXPECT_EQ(readAll(at(QStringLiteral("Plan.rvf"))), QByteArray("now"));
    EXPECT_EQ(readAll(at(QStringLiteral("Plan.rvf_bak2"))), QByteArray("two"));
    EXPECT_EQ(readAll(at(QStringLiteral("Sub.rvf_bak2"))), QByteArray("two"));
}

TEST_F(NoteFileOpsTest, aCaseOnlyRenameMovesTheNoteInPlaceWithItsGenerationsUntouched)
{
    put(QStringLiteral("plan.rvf"), "now");
    put(QStringLiteral("plan.rvf_bak"), "one");
    const QDateTime old(QDate(2026, 1, 2), QTime(3, 4, 6));
    // The generation gets an older time, which must survive the rename. This shows that the
    // generation is renamed in place rather than copied.
    ASSERT_TRUE(SetFileTimes(at(QStringLiteral("plan.rvf_bak")), old));
    Adopted adopted;
    EXPECT_EQ(RenameNoteCase(at(QStringLiteral("plan.rvf")), at(QStringLiteral("Plan.rvf")),
                  AdoptInto(adopted, false).adopt),
        CaseRenameResult::Done);
    EXPECT_EQ(adopted.target, at(QStringLiteral("Plan.rvf")));
    EXPECT_EQ(readAll(at(QStringLiteral("Plan.rvf"))), QByteArray("now"));
    EXPECT_EQ(readAll(at(QStringLiteral("Plan.rvf_bak"))), QByteArray("one"));
    EXPECT_EQ(QFileInfo(at(QStringLiteral("Plan.rvf_bak"))).lastModified(), old);
    EXPECT_FALSE(exists(QStringLiteral("plan.rvf")));
    // The lock file under the new case's name is held by adopted.lock.
    EXPECT_TRUE(exists(QStringLiteral("Plan.rvf.tmp")));
}

TEST_F(NoteFileOpsTest, aCaseOnlyRenameNeverReplacesAnotherNoteOfThatName)
{
    // With both spellings present as separate files, the rename refuses with TargetExists, and
    // neither file nor the adopt callback is touched.
    put(QStringLiteral("plan.rvf"), "small");
    put(QStringLiteral("Plan.rvf"), "capital");
    Adopted adopted;
    EXPECT_EQ(RenameNoteCase(at(QStringLiteral("plan.rvf")), at(QStringLiteral("Plan.rvf")),
                  AdoptInto(adopted, false).adopt),
        CaseRenameResult::TargetExists);
    EXPECT_EQ(readAll(at(QStringLiteral("plan.rvf"))), QByteArray("small"));
    EXPECT_EQ(readAll(at(QStringLiteral("Plan.rvf"))), QByteArray("capital"));
    EXPECT_TRUE(adopted.target.isEmpty());
}

// --- backup generations to restore -------------------------------------------------------

TEST_F(NoteFileOpsTest, existingGenerationsAreListedWithTheirDayInTheCaption)
{
    put(QStringLiteral("Plan.rvf"));
    put(QStringLiteral("Plan.rvf_bak"));
    put(QStringLiteral("Plan.rvf_bak3"));
    ASSERT_TRUE(SetFileTimes(at(QStringLiteral("Plan.rvf_bak")), QDateTime(QDate(2026, 3, 4), QTime(23, 0))));
    ASSERT_TRUE(
        SetFileTimes(at(QStringLiteral("Plan.rvf_bak3")), QDateTime(QDate(2025, 12, 25), QTime(8, 0))));

    // Only generations that exist are listed, in ascending number: _bak counts as 1, and the
    // missing _bak2 is skipped.
    const QList<BackupGeneration> found = ExistingBackupGenerations(at(QStringLiteral("Plan.rvf")));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0).number, 1);
    EXPECT_EQ(found.at(0).path, at(QStringLiteral("Plan.rvf_bak")));
    EXPECT_EQ(found.at(1).number, 3);
    // The caption is BAK for generation 1 and BAK plus the number otherwise, then two spaces and
    // the file's day in day-month-year form with a short English month.
    EXPECT_EQ(BackupGenerationCaption(found.at(0)), QStringLiteral("BAK  (4-Mar-2026)"));
    EXPECT_EQ(BackupGenerationCaption(found.at(1)), QStringLiteral("BAK3  (25-Dec-2025)"));
    // A caption is built from the number and time alone; an empty path does not matter.
    EXPECT_EQ(BackupGenerationCaption({ 2, QString(), QDateTime(QDate(2026, 5, 31), QTime(1, 0)) }),
        QStringLiteral("BAK2  (31-May-2026)"));
}
