// Note folders that hold links to elsewhere, pipes and other programs' open
// notes: listing and opening through a link is fine, but nothing outside the
// notes location is converted, moved, truncated or deleted because a link
// pointed there, and a failed folder command leaves the folder under its name.

#include "NoteTreeTestSupport.h"
#include "core/PathIdentity.h"
#include "notes/NoteFileOps.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/Unprivileged.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace ov;
using namespace ov::test;

namespace {

// Every entry below a folder (links not followed) with its kind and bytes.
QMap<QString, QByteArray> Snapshot(const QString &folder)
{
    QMap<QString, QByteArray> result;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString key = path.mid(folder.size());
        if (info.isSymLink())
            result[key] = "link:" + QFile::encodeName(info.symLinkTarget());
        else if (info.isDir())
            result[key] = "dir";
        else if (info.isFile())
            result[key] = readAll(path);
        else
            result[key] = "other";
    }
    return result;
}

class NoteFolderLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Touch(m_dir.path(), QStringLiteral("outside/Letter.txt"), "Dear Ann");
        Touch(m_dir.path(), QStringLiteral("outside/Report.rtf"), "{\\rtf1 Report}");
        Touch(m_dir.path(), QStringLiteral("outside/Shared.rvf"), "shared note");
        Touch(m_dir.path(), QStringLiteral("outside/deeper/Old.txt"), "old text");
        Touch(m_dir.path(), QStringLiteral("notes/Mine.rvf"), "mine");
        Touch(m_dir.path(), QStringLiteral("trash/"));
        m_outside = Snapshot(at(QStringLiteral("outside")));
    }
    void TearDown() override { SetCurrentNotesLocation(QString()); }
    QString at(const QString &relative) const { return m_dir.filePath(relative); }
    void link(const QString &target, const QString &relativeName) const
    {
        ASSERT_TRUE(QFile::link(target, at(relativeName)));
    }
    void expectOutsideUntouched() const { EXPECT_EQ(Snapshot(at(QStringLiteral("outside"))), m_outside); }
    QStringList entriesOf(const QString &relative) const
    {
        return QDir(at(relative))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir m_dir;
    FakeClock m_clock { QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30)) };
    ScriptedPrompter m_prompter;
    QMap<QString, QByteArray> m_outside;
};

TEST_F(NoteFolderLinksTest, linkedFoldersAreListedButNothingThroughALinkIsConverted)
{
    link(at(QStringLiteral("outside")), QStringLiteral("notes/Linked"));
    link(at(QStringLiteral("outside/Letter.txt")), QStringLiteral("notes/Letter.txt"));
    link(at(QStringLiteral("notes")), QStringLiteral("notes/Self"));
    Touch(m_dir.path(), QStringLiteral("notes/Real.txt"), "converted");

    NoteTreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const NoteTreeFillResult result = FillNoteTree(model, at(QStringLiteral("notes")), TestFillOptions());
    EXPECT_TRUE(result.conversionHappened);
    EXPECT_FALSE(result.conversionFailed);
    expectOutsideUntouched();
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("notes/Letter.txt"))).isSymLink());

    // The linked folder shows with its notes, says where it leads, and its
    // notes open through the link; the link back to the notes folder shows
    // empty.
    EXPECT_EQ(Outline(model),
        QStringList({ "Notes/+", "  Linked/", "    deeper/", "    Shared.rvf", "  Self/", "  Mine.rvf",
            "  Real.rvf" }));
    const QModelIndex linked = EntryAt(model, QStringLiteral("Linked"));
    EXPECT_EQ(model.data(linked, NoteTreeModel::LinkTargetRole).toString(), RealLocation(at("outside")));
    EXPECT_TRUE(model.data(linked, Qt::ToolTipRole).toString().contains(RealLocation(at("outside"))));
    EXPECT_TRUE(model.data(EntryAt(model, QStringLiteral("Mine")), NoteTreeModel::LinkTargetRole)
                    .toString()
                    .isEmpty());
    QByteArray bytes;
    EXPECT_TRUE(ReadFileBytes(FilePathOf(model, EntryAt(model, QStringLiteral("Linked/Shared"))), bytes));
    EXPECT_EQ(bytes, QByteArray("shared note"));
}

TEST_F(NoteFolderLinksTest, deletingALinkedFolderRemovesOnlyTheLink)
{
    const struct
    {
        const char *name;
        const char *target;
    } cases[] = {
        { "notes/Elsewhere", "outside" }, { "notes/Self", "notes" }, // a link to the notes folder itself
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        link(at(QString::fromLatin1(c.target)), QString::fromLatin1(c.name));
        FolderTrashReport report;
        EXPECT_EQ(MoveFolderToTrash(at(QString::fromLatin1(c.name)), at(QStringLiteral("trash")), &report),
            FolderTrashResult::Done);
        EXPECT_TRUE(report.linkRemoved);
        EXPECT_FALSE(PathTaken(at(QString::fromLatin1(c.name))));
        EXPECT_EQ(entriesOf(QStringLiteral("notes")), QStringList({ QStringLiteral("Mine.rvf") }));
        EXPECT_TRUE(entriesOf(QStringLiteral("trash")).isEmpty());
        expectOutsideUntouched();
    }
}

TEST_F(NoteFolderLinksTest, linksInsideADeletedFolderGoThemselvesAndTheirTargetsStay)
{
    Touch(m_dir.path(), QStringLiteral("notes/Work/Plan.rvf"), "plan");
    link(at(QStringLiteral("outside")), QStringLiteral("notes/Work/Linked"));
    link(at(QStringLiteral("outside/Shared.rvf")), QStringLiteral("notes/Work/Shared.rvf"));
    link(at(QStringLiteral("outside/Shared.rvf")), QStringLiteral("notes/Work/Shared.rvf_bak"));

    FolderTrashReport report;
    EXPECT_EQ(MoveFolderToTrash(at(QStringLiteral("notes/Work")), at(QStringLiteral("trash")), &report),
        FolderTrashResult::Done);
    EXPECT_EQ(report.problem, FolderProblem::None);
    EXPECT_EQ(entriesOf(QStringLiteral("trash")), QStringList({ QStringLiteral("Plan.rvf") }));
    EXPECT_EQ(entriesOf(QStringLiteral("notes")), QStringList({ QStringLiteral("Mine.rvf") }));
    expectOutsideUntouched();
}

// Whatever stops a folder delete, nothing has moved yet and the folder keeps
// its name; the report says what stopped it and where.
TEST_F(NoteFolderLinksTest, aFolderDeleteStoppedByAnOpenNoteOrAPipeChangesNothingAndSaysWhy)
{
    Touch(m_dir.path(), QStringLiteral("notes/Work/Plan.rvf"), "plan");
    Touch(m_dir.path(), QStringLiteral("notes/Work/Sub/Deep.rvf"), "deep");
    const QMap<QString, QByteArray> before = Snapshot(at(QStringLiteral("notes")));

    // A note of the folder open through a link to it, as another tab or
    // program would hold it: the lock file is found by its real location.
    link(at(QStringLiteral("notes/Work")), QStringLiteral("notes/Alias"));
    TMyLockFile open;
    ASSERT_TRUE(open.Acquire(at(QStringLiteral("notes/Alias/Sub/Deep.rvf.tmp"))));
    EXPECT_EQ(OpenNoteLockInside(at(QStringLiteral("notes/Work"))),
        at(QStringLiteral("notes/Work/Sub/Deep.rvf.tmp")));
    FolderTrashReport report;
    EXPECT_EQ(MoveFolderToTrash(at(QStringLiteral("notes/Work")), at(QStringLiteral("trash")), &report),
        FolderTrashResult::NotMoved);
    EXPECT_EQ(report.problem, FolderProblem::OpenNote);
    EXPECT_EQ(report.entry, at(QStringLiteral("notes/Work/Sub/Deep.rvf.tmp")));
    EXPECT_TRUE(FolderProblemText(report).contains(report.entry));
    // Renaming or moving it would take the file from under the open note.
    EXPECT_FALSE(noteFiles().moveFolder(at(QStringLiteral("notes/Work")), at(QStringLiteral("notes/Job"))));
    open.Release(true);
    ASSERT_TRUE(QFile::remove(at(QStringLiteral("notes/Alias"))));

    // A stale lock file nobody holds is no open note; a pipe is no file.
    Touch(m_dir.path(), QStringLiteral("notes/Work/Plan.rvf.tmp"), QByteArray());
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(at(QStringLiteral("notes/Work/Sub/pipe.rvf"))).constData(), 0600), 0);
    EXPECT_EQ(MoveFolderToTrash(at(QStringLiteral("notes/Work")), at(QStringLiteral("trash")), &report),
        FolderTrashResult::NotMoved);
    EXPECT_EQ(report.problem, FolderProblem::ForeignEntry);
    EXPECT_EQ(report.entry, at(QStringLiteral("notes/Work/Sub/pipe.rvf")));
    EXPECT_TRUE(entriesOf(QStringLiteral("trash")).isEmpty());
    ASSERT_TRUE(QFile::remove(at(QStringLiteral("notes/Work/Sub/pipe.rvf"))));
    ASSERT_TRUE(QFile::remove(at(QStringLiteral("notes/Work/Plan.rvf.tmp"))));
    EXPECT_EQ(Snapshot(at(QStringLiteral("notes"))), before);
}

// A folder that cannot be listed; root can list any folder, so the check
// runs as an unprivileged user in a folder of its own.
TEST_F(NoteFolderLinksTest, aFolderDeleteStoppedByAnUnreadableFolderChangesNothingAndSaysWhy)
{
    const int failed = RunUnprivileged([] {
        QTemporaryDir dir;
        if (!dir.isValid())
            return 1;
        const QString notes = dir.filePath(QStringLiteral("notes"));
        const QString trash = dir.filePath(QStringLiteral("trash"));
        if (!QDir().mkpath(notes + QStringLiteral("/Work/Closed")) || !QDir().mkpath(trash))
            return 2;
        QFile note(notes + QStringLiteral("/Work/Plan.rvf"));
        if (!note.open(QIODevice::WriteOnly) || note.write("plan") != 4)
            return 3;
        note.close();
        const QByteArray closed = QFile::encodeName(notes + QStringLiteral("/Work/Closed"));
        if (::chmod(closed.constData(), 0) != 0)
            return 4;
        FolderTrashReport report;
        const FolderTrashResult result = MoveFolderToTrash(notes + QStringLiteral("/Work"), trash, &report);
        ::chmod(closed.constData(), 0700);
        if (result != FolderTrashResult::NotMoved)
            return 5;
        if (report.problem != FolderProblem::UnreadableEntry || report.entry != QFile::decodeName(closed))
            return 6;
        if (!QFileInfo(notes + QStringLiteral("/Work/Plan.rvf")).isFile())
            return 7;
        if (!QDir(trash).isEmpty()
            || QDir(notes).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() != 1)
            return 8;

        // A lock file nobody holds that cannot even be opened is no open
        // note and no unreadable folder: the delete goes through.
        QFile stale(notes + QStringLiteral("/Work/Plan.rvf.tmp"));
        if (!stale.open(QIODevice::WriteOnly)
            || ::chmod(QFile::encodeName(stale.fileName()).constData(), 0) != 0)
            return 9;
        stale.close();
        if (MoveFolderToTrash(notes + QStringLiteral("/Work"), trash, &report) != FolderTrashResult::Done)
            return 10;
        return 0;
    });
    EXPECT_EQ(failed, 0);
}

TEST_F(NoteFolderLinksTest, renamingOrMovingALinkedFolderMovesTheLinkOnly)
{
    Touch(m_dir.path(), QStringLiteral("notes/Sub/"));
    // Relative to its own folder, as links usually are.
    ASSERT_TRUE(QFile::link(QStringLiteral("../outside"), at(QStringLiteral("notes/Linked"))));
    NoteFiles &files = noteFiles();

    ASSERT_TRUE(files.moveFolder(at(QStringLiteral("notes/Linked")), at(QStringLiteral("notes/Renamed"))));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("notes/Renamed"))).isSymLink());
    EXPECT_EQ(RealLocation(at(QStringLiteral("notes/Renamed"))), RealLocation(at(QStringLiteral("outside"))));

    ASSERT_TRUE(
        files.moveFolder(at(QStringLiteral("notes/Renamed")), at(QStringLiteral("notes/Sub/Renamed"))));
    EXPECT_FALSE(PathTaken(at(QStringLiteral("notes/Renamed"))));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("notes/Sub/Renamed"))).isSymLink());
    EXPECT_EQ(
        RealLocation(at(QStringLiteral("notes/Sub/Renamed"))), RealLocation(at(QStringLiteral("outside"))));
    EXPECT_EQ(entriesOf(QStringLiteral("notes")),
        QStringList({ QStringLiteral("Mine.rvf"), QStringLiteral("Sub") }));
    expectOutsideUntouched();
}

// The notes of a linked folder are listed and opened, but the note commands
// never delete, rename or move them, nor copy a note into such a folder:
// nothing outside the notes location changes because a link pointed there.
TEST_F(NoteFolderLinksTest, notesOfALinkedFolderAreNeverDeletedRenamedOrMoved)
{
    Touch(m_dir.path(), QStringLiteral("notes/Work/"));
    link(at(QStringLiteral("outside")), QStringLiteral("notes/Linked"));
    NoteTreeModel model;
    FillNoteTree(model, at(QStringLiteral("notes")), TestFillOptions());
    const QString shared = at(QStringLiteral("notes/Linked/Shared.rvf"));
    const QString trash = at(QStringLiteral("trash"));

    EXPECT_FALSE(MoveFileToTrash(shared, trash));
    EXPECT_EQ(
        CopyNoteToNewName(shared, at(QStringLiteral("notes/Moved.rvf")), {}), NoteCopyResult::CopyFailed);
    EXPECT_EQ(CopyNoteToNewName(
                  at(QStringLiteral("notes/Mine.rvf")), at(QStringLiteral("notes/Linked/Mine.rvf")), {}),
        NoteCopyResult::CopyFailed);
    EXPECT_EQ(RenameNoteCase(shared, at(QStringLiteral("notes/Linked/shared.rvf")), {}),
        CaseRenameResult::MoveFailed);
    EXPECT_FALSE(noteFiles().moveFolder(
        at(QStringLiteral("notes/Linked/deeper")), at(QStringLiteral("notes/Deeper"))));
    EXPECT_FALSE(
        noteFiles().moveFolder(at(QStringLiteral("notes/Work")), at(QStringLiteral("notes/Linked/Work"))));
    FolderTrashReport report;
    EXPECT_EQ(MoveFolderToTrash(at(QStringLiteral("notes/Linked/deeper")), trash, &report),
        FolderTrashResult::NotMoved);
    EXPECT_EQ(report.problem, FolderProblem::OutsideNotesLocation);
    EXPECT_TRUE(FolderProblemText(report).contains(report.entry));
    expectOutsideUntouched();
    EXPECT_TRUE(entriesOf(QStringLiteral("trash")).isEmpty());
    EXPECT_EQ(entriesOf(QStringLiteral("notes")),
        QStringList({ QStringLiteral("Linked"), QStringLiteral("Mine.rvf"), QStringLiteral("Work") }));

    // The link itself is an entry of the notes folder: it can be renamed.
    EXPECT_TRUE(
        noteFiles().moveFolder(at(QStringLiteral("notes/Linked")), at(QStringLiteral("notes/Elsewhere"))));
    expectOutsideUntouched();
}

// A link or a pipe under a generation's name is no generation to restore
// from: restoring would copy what the link leads to over the note.
TEST_F(NoteFolderLinksTest, generationNamesHoldingLinksOrPipesAreNotOfferedForRestore)
{
    Touch(m_dir.path(), QStringLiteral("notes/Plan.rvf_bak3"), "real generation");
    link(at(QStringLiteral("outside/Shared.rvf")), QStringLiteral("notes/Mine.rvf_bak"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at(QStringLiteral("notes/Mine.rvf_bak2"))).constData(), 0600), 0);
    Touch(m_dir.path(), QStringLiteral("notes/Mine.rvf_bak3"), "old");
    const QList<BackupGeneration> found = ExistingBackupGenerations(at(QStringLiteral("notes/Mine.rvf")));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().number, 3);
}

} // namespace
