/*
 * Checks the file layer: replacing writes, reads, text decoding and line splitting, copy and move,
 * deletes with and without a question, folder-tree removal that does not follow links,
 * real-location checks, file masks, backups, file times, unique names and file-name validity.
 * Failed operations are retried with pauses measured by a FakeClock, so retries take no real time.
 * Questions go to a ScriptedPrompter that records them and returns queued answers. Every test
 * works in its own temporary folder.
 */
#include "core/FileOps.h"

#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ov;

namespace {

// Each test works in its own temporary folder, with a fake clock and a scripted prompter.
class FileOpsTest : public ::testing::Test
{
protected:
    QString at(const QString &name) const { return m_dir.filePath(name); }
    void put(const QString &name, const QByteArray &bytes) const
    {
        QFile f(at(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray content(const QString &name) const
    {
        QFile f(at(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Hidden and system entries are included and sorted by name, so a leftover temporary file of
    // any name shows up in comparisons.
    QStringList entries(const QString &sub = QString()) const
    {
        return QDir(at(sub)).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    static mode_t modeOf(const QString &path)
    {
        struct stat st
        {
        };
        // Only the permission bits are kept; 0 means stat failed.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
    // A folder with content: neither unlink nor a single rmdir removes it.
    void putBlocker(const QString &name) const
    {
        // The inner folder makes the blocker non-empty.
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(name + QStringLiteral("/inner")));
    }

    QTemporaryDir m_dir;
    // Counts the milliseconds the code would have slept.
    test::FakeClock m_clock;
    test::ScriptedPrompter m_prompter;
};

// --- writing -----------------------------------------------------------------

TEST_F(FileOpsTest, writeReplacesContentKeepsPermissionsAndLeavesNoTemporaryFile)
{
    put("a.rvf", "old content");
    // The write must keep the 0640 permissions.
    ASSERT_EQ(::chmod(QFile::encodeName(at("a.rvf")).constData(), 0640), 0);

    EXPECT_TRUE(WriteFileBytes(at("a.rvf"), "new"));
    EXPECT_EQ(content("a.rvf"), "new");
    EXPECT_EQ(modeOf(at("a.rvf")), 0640u);

    EXPECT_TRUE(WriteFileBytes(at("b.rvf"), QByteArray(), false));
    EXPECT_TRUE(QFileInfo::exists(at("b.rvf")));
    // An empty write still creates the file, with size 0.
    EXPECT_EQ(QFileInfo(at("b.rvf")).size(), 0);

    EXPECT_EQ(entries(), QStringList({ "a.rvf", "b.rvf" }));
    // A write that succeeds at once makes no retry pause.
    EXPECT_EQ(m_clock.sleptMs(), 0);
}

TEST_F(FileOpsTest, readOnlyTargetGetsNewContentAgainAndAgain)
{
    put("ro.txt", "old");
    // A read-only target (0444) is still replaced, both by a byte write and by a text save, with
    // no leftover file.
    ASSERT_EQ(::chmod(QFile::encodeName(at("ro.txt")).constData(), 0444), 0);
    EXPECT_TRUE(WriteFileBytes(at("ro.txt"), "first"));
    EXPECT_EQ(content("ro.txt"), "first");
    EXPECT_TRUE(SaveTextFile(at("ro.txt"), QStringLiteral("second")));
    EXPECT_EQ(content("ro.txt"), "second");
    EXPECT_EQ(entries(), QStringList({ "ro.txt" }));
}

// Writing through a symbolic link changes the file it points to and keeps the link as a link.
TEST_F(FileOpsTest, writeThroughLinkKeepsTheLink)
{
    put("real.txt", "old");
    ASSERT_TRUE(QFile::link(at("real.txt"), at("link.txt")));
    EXPECT_TRUE(WriteFileBytes(at("link.txt"), "new"));
    EXPECT_TRUE(QFileInfo(at("link.txt")).isSymLink());
    EXPECT_EQ(content("real.txt"), "new");
}

TEST_F(FileOpsTest, fullDiskLeavesOldContentAndNoTemporaryFile)
{
    const QByteArray old(100, 'o');
    put("store.xml", old);
    const QByteArray bigger(64 * 1024, 'n');

    // The write runs in a child, so the file-size limit applies only there.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A file-size limit fails writes with EFBIG, as a full disk does with ENOSPC.
        const struct rlimit limit
        {
            // 4096-byte limit, far below the 64 KiB write, so the write must fail.
            4096, 4096
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
        ::_exit(WriteFileBytes(at("store.xml"), bigger) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the failed write must be reported as false";
    // The failed write left the old 100 bytes and no temporary file.
    EXPECT_EQ(content("store.xml"), old);
    EXPECT_EQ(entries(), QStringList({ "store.xml" }));
}

TEST_F(FileOpsTest, longPathIsUsedAsGiven)
{
    // Two 100-character folder levels, with a 60-character name below them, give a path longer
    // than 240 characters.
    const QString folder = at(QString(100, 'f') + "/" + QString(100, 'g'));
    ASSERT_TRUE(ForceFolder(folder));
    const QString path = folder + "/" + QString(60, 'n') + ".rvf";
    ASSERT_GT(path.size(), 240);
    EXPECT_TRUE(WriteFileBytes(path, "long"));
    QByteArray back;
    EXPECT_TRUE(ReadFileBytes(path, back));
    EXPECT_EQ(back, "long");
}

// A path the file system refuses fails after four attempts, with pauses of 250, 500 and 250 ms
// between them, 1000 ms per path.
TEST_F(FileOpsTest, pathTheFileSystemRefusesIsAFailedWriteAfterFourAttempts)
{
    put("plain", "x");
    putBlocker("busy");
    const QString refused[] = {
        at(QString(256, 'n')), // name component too long
        at("plain/child.txt"), // folder that is a regular file
        at("missing/child.txt"),
        at("busy"), // a folder in place of the file
        QString(),
    };
    for (const QString &path : refused) {
        m_clock.set(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
        // Pauses are measured per path by taking the difference from this value.
        const qint64 before = m_clock.sleptMs();
        EXPECT_FALSE(WriteFileBytes(path, "data")) << path.toStdString();
        // The empty path is only checked for failure, not for pauses.
        if (!path.isEmpty()) {
            EXPECT_EQ(m_clock.sleptMs() - before, 250 + 500 + 250) << path.toStdString();
        }
    }
    EXPECT_EQ(content("plain"), "x");
    // None of the refused writes created or changed anything.
    EXPECT_EQ(entries(), QStringList({ "busy", "plain" }));
}

// --- reading -----------------------------------------------------------------

TEST_F(FileOpsTest, readGivesBytesAndAMissingFileAtOnce)
{
    put("a.bin", QByteArray("\0\1\2", 3));
    // The stale value shows that a read replaces the buffer and that a failed read clears it.
    QByteArray bytes = "stale";
    EXPECT_TRUE(ReadFileBytes(at("a.bin"), bytes));
    EXPECT_EQ(bytes, QByteArray("\0\1\2", 3));

    bytes = "stale";
    EXPECT_FALSE(ReadFileBytes(at("none.bin"), bytes));
    EXPECT_TRUE(bytes.isEmpty());
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
    EXPECT_FALSE(ReadFileBytes(at("folder"), bytes));
    // Missing files and folders fail at once, without retry pauses.
    EXPECT_EQ(m_clock.sleptMs(), 0);
}

// A wildcard reads the first matching file in name order and skips folders: "*.lng" passes the
// folder "a.lng" and reads "b.lng".
TEST_F(FileOpsTest, patternReadsTheFirstMatchingFileNeverAFolder)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("a.lng"));
    put("b.lng", "bee");
    put("c.lng", "sea");
    put("a.txt", "other");
    QByteArray bytes;
    EXPECT_TRUE(ReadFileBytes(at("*.lng"), bytes));
    EXPECT_EQ(bytes, "bee");
    // "a*.lng" matches only a folder, so the read fails and the buffer is cleared.
    EXPECT_FALSE(ReadFileBytes(at("a*.lng"), bytes));
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(FileOpsTest, failingReadIsTriedThreeTimes)
{
    // Reading this file fails with an I/O error: its offset 0 is unmapped.
    QByteArray bytes;
    // A failing read is tried three times, with pauses of 250 and then 500 ms.
    EXPECT_FALSE(ReadFileBytes(QStringLiteral("/proc/self/mem"), bytes));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(m_clock.sleptMs(), 250 + 500);
}

// --- text ----------------------------------------------------------------------

TEST_F(FileOpsTest, textIsSavedAsUtf8WithoutMarkAndLoadedByTheTextRule)
{
    EXPECT_TRUE(SaveTextFile(at("t.txt"), QStringLiteral("Grüß €")));
    // Text is saved as UTF-8 with no byte-order mark; the expected bytes are the UTF-8 form of
    // "Grüß €".
    EXPECT_EQ(content("t.txt"), "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC");

    // Loading removes a UTF-8 mark, even a doubled one, and reads a UTF-16LE file by its mark. The
    // bytes in the third row give "Grüß", and an empty file gives an empty string.
    struct Case
    {
        QByteArray bytes;
        QString text;
    } cases[] = {
        { "\xEF\xBB\xBFmarked", QStringLiteral("marked") },
        { "\xEF\xBB\xBF\xEF\xBB\xBFtwice", QStringLiteral("twice") },
        { "Gr\xFC\xDF", QStringLiteral("Grüß") },
        { QByteArray("\xFF\xFE"
                     "A\0",
              4),
            QStringLiteral("A") },
        { "", QString() },
    };
    for (const Case &c : cases) {
        put("in.txt", c.bytes);
        QString text = "stale";
        EXPECT_TRUE(LoadTextFile(at("in.txt"), text));
        EXPECT_EQ(text, c.text) << c.bytes.toHex().toStdString();
    }
    QString text = "stale";
    // A missing file fails and clears the text.
    EXPECT_FALSE(LoadTextFile(at("none.txt"), text));
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(FileOpsTest, linesAreSplitAtEveryKindOfLineBreak)
{
    // CRLF, LF and CR each end one line, and a final break adds no empty line. "\n\r" counts as
    // two breaks, so "a\n\rb" has an empty line between "a" and "b". An empty file gives no lines.
    struct Case
    {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        { "a\r\nb\nc\rd", { "a", "b", "c", "d" } },
        { "a\r\n", { "a" } },
        { "a\r\n\r\n", { "a", "" } },
        { "\n\nx", { "", "", "x" } },
        { "a\n\rb", { "a", "", "b" } },
        { "", {} },
    };
    for (const Case &c : cases) {
        put("lines.txt", c.bytes);
        QStringList lines = { "stale" };
        EXPECT_TRUE(LoadTextLines(at("lines.txt"), lines));
        EXPECT_EQ(lines, c.lines) << c.bytes.toHex().toStdString();
    }
    QStringList lines = { "stale" };
    // A missing file fails and clears the list.
    EXPECT_FALSE(LoadTextLines(at("none.txt"), lines));
    EXPECT_TRUE(lines.isEmpty());
}

// --- copy and move -----------------------------------------------------------

TEST_F(FileOpsTest, copyReplacesTargetAndKeepsTheSourceTime)
{
    put("src.rvf", "source");
    put("dst.rvf", "target");
    const QDateTime old(QDate(2020, 5, 6), QTime(7, 8, 10));
    // The source gets an older time, so the check after copying shows the time is copied rather
    // than set to now.
    ASSERT_TRUE(SetFileTimes(at("src.rvf"), old));

    EXPECT_TRUE(CopyFileReplacing(at("src.rvf"), at("dst.rvf")));
    EXPECT_EQ(content("dst.rvf"), "source");
    EXPECT_EQ(content("src.rvf"), "source");
    QDateTime time;
    ASSERT_TRUE(FileTimeOf(at("dst.rvf"), time));
    EXPECT_EQ(time, old);

    // A missing source fails, leaves the target unchanged and asks nothing.
    EXPECT_FALSE(CopyFileReplacing(at("none.rvf"), at("dst.rvf")));
    EXPECT_EQ(content("dst.rvf"), "source");
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

TEST_F(FileOpsTest, copyOntoItselfFailsAndKeepsTheFile)
{
    put("same.rvf", "keep me");
    // Copying a file onto itself fails and must not truncate it.
    EXPECT_FALSE(CopyFileReplacing(at("same.rvf"), at("same.rvf")));
    // The same path spelled with "/./" is also recognised as the same file; the result is not
    // checked, only that the content survives.
    MoveFileReplacing(at("same.rvf"), m_dir.path() + "/./same.rvf");
    EXPECT_EQ(content("same.rvf"), "keep me");
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

// A target that cannot be deleted leads to a question only on the thread that runs the test. On a
// worker thread the same calls fail without asking.
TEST_F(FileOpsTest, targetThatCannotBeDeletedAsksOnTheUiThreadOnly)
{
    put("src.rvf", "source");
    putBlocker("dst.rvf");
    // Each "No" answer gives up, so each call shows exactly one question.
    m_prompter.queueAnswer(MessageResult::No);
    EXPECT_FALSE(CopyFileReplacing(at("src.rvf"), at("dst.rvf")));
    EXPECT_EQ(m_prompter.texts().size(), 1);
    m_prompter.queueAnswer(MessageResult::No);
    EXPECT_FALSE(MoveFileReplacing(at("src.rvf"), at("dst.rvf")));
    EXPECT_EQ(m_prompter.texts().size(), 2);
    EXPECT_EQ(content("src.rvf"), "source");
    EXPECT_EQ(entries("dst.rvf"), QStringList({ "inner" }));

    bool copied = true, moved = true;
    // Runs both calls off the test's thread; the prompter's count must not grow.
    QThread *worker = QThread::create([&] {
        copied = CopyFileReplacing(at("src.rvf"), at("dst.rvf"));
        moved = MoveFileReplacing(at("src.rvf"), at("dst.rvf"));
    });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_FALSE(copied);
    EXPECT_FALSE(moved);
    EXPECT_EQ(m_prompter.texts().size(), 2) << "no question off the user-interface thread";
    EXPECT_EQ(content("src.rvf"), "source");
}

TEST_F(FileOpsTest, moveRenamesAndReplaces)
{
    put("a.rvf", "a");
    put("b.rvf", "b");
    // The move replaces the existing target.
    EXPECT_TRUE(MoveFileReplacing(at("a.rvf"), at("b.rvf")));
    EXPECT_EQ(entries(), QStringList({ "b.rvf" }));
    EXPECT_EQ(content("b.rvf"), "a");

    // Names differing in case are two files here: an ordinary move.
    put("Note.rvf", "other");
    // Names that differ only in case are separate files here, so each move is an ordinary rename.
    EXPECT_TRUE(MoveFileReplacing(at("b.rvf"), at("NOTE.rvf")));
    EXPECT_TRUE(MoveFileReplacing(at("Note.rvf"), at("note.rvf")));
    EXPECT_EQ(entries(), QStringList({ "NOTE.rvf", "note.rvf" }));
    EXPECT_EQ(content("NOTE.rvf"), "a");

    EXPECT_FALSE(MoveFileReplacing(at("gone.rvf"), at("x.rvf")));
    // A target folder that does not exist fails and leaves the source in place.
    EXPECT_FALSE(MoveFileReplacing(at("note.rvf"), at("missing/x.rvf")));
    EXPECT_EQ(content("note.rvf"), "other");
}

// /dev/shm is used as a second file system when it is on another device; the move then has to
// copy, and the source time must carry over.
TEST_F(FileOpsTest, moveToAnotherFileSystemCopiesAndKeepsTheTime)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/ovmove-XXXXXX"));
    struct stat a
    {
    }, b {};
    if (!other.isValid() || ::stat(QFile::encodeName(m_dir.path()).constData(), &a) != 0
        || ::stat(QFile::encodeName(other.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    put("a.rvf", "moving");
    const QDateTime old(QDate(2021, 1, 2), QTime(3, 4, 6));
    ASSERT_TRUE(SetFileTimes(at("a.rvf"), old));
    const QString target = other.filePath("a.rvf");
    EXPECT_TRUE(MoveFileReplacing(at("a.rvf"), target));
    EXPECT_TRUE(entries().isEmpty());
    QDateTime time;
    ASSERT_TRUE(FileTimeOf(target, time));
    EXPECT_EQ(time, old);
}

// --- deleting -------------------------------------------------------------------

TEST_F(FileOpsTest, quietDeleteReportsWhetherItDeleted)
{
    put("a", "x");
    EXPECT_TRUE(DeleteFileQuiet(at("a")));
    EXPECT_FALSE(DeleteFileQuiet(at("a")));
    putBlocker("dir");
    EXPECT_FALSE(DeleteFileQuiet(at("dir")));
    EXPECT_TRUE(m_prompter.texts().isEmpty());
    EXPECT_EQ(m_clock.sleptMs(), 0);
}

// A folder in place of the file makes deletion fail. Each round tries 21 times with 20 pauses of
// 250 ms, then asks whether to retry. "Yes" starts a second round and "No" gives up, so there are
// two questions and 2 × 20 × 250 = 10000 ms of pauses.
TEST_F(FileOpsTest, askingDeleteTriesTwentyOneTimesThenAsksExactly)
{
    putBlocker("stuck.rvf");
    const QString path = at("stuck.rvf");
    m_prompter.queueAnswer(MessageResult::Yes);
    m_prompter.queueAnswer(MessageResult::No);

    EXPECT_FALSE(DeleteFileAsking(path));
    ASSERT_EQ(m_prompter.texts().size(), 2);
    EXPECT_EQ(m_prompter.kinds().first(), MessageKind::QuestionYesNo);
    EXPECT_EQ(m_prompter.texts().first(),
        "Error: Cannot delete file " + path
            + "\n\nThis file is probably blocked by a virus scanner or a desktop search engine!"
              "\n\nTry again? (recommended)");
    EXPECT_EQ(m_clock.sleptMs(), 2 * 20 * 250);
    EXPECT_TRUE(QFileInfo(path).isDir());

    put("free.rvf", "x");
    EXPECT_TRUE(DeleteFileAsking(at("free.rvf")));
    // An empty path fails without a question.
    EXPECT_FALSE(DeleteFileAsking(QString()));
    EXPECT_EQ(m_prompter.texts().size(), 2);
}

// While the question is shown, the file lock must be free, which another thread checks with
// tryLock. The responder then puts a plain file in place of the blocker and answers "Yes", so the
// retry deletes it.
TEST_F(FileOpsTest, askingDeleteFreesTheLockWhileAskingAndRetriesOnYes)
{
    putBlocker("stuck.rvf");
    const QString path = at("stuck.rvf");
    bool lockFree = false;
    m_prompter.setResponder([&](MessageKind, const QString &) {
        QThread *other = QThread::create([&] {
            lockFree = FileLock().tryLock();
            if (lockFree)
                FileLock().unlock();
        });
        other->start();
        other->wait();
        delete other;
        // The blocker goes away; a plain file takes its place and can be deleted.
        QDir(path).removeRecursively();
        put("stuck.rvf", "x");
        return MessageResult::Yes;
    });
    EXPECT_TRUE(DeleteFileAsking(path));
    EXPECT_TRUE(lockFree);
    EXPECT_EQ(m_prompter.texts().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Only whole days of age count, and the age must exceed the limit. For example, 3 × 86400 - 2
// seconds is 2 whole days, which is not more than 2, so the file stays, while a full 3 days
// against a limit of 2 deletes it. Equal values, such as 3 days against 3 or 0 against 0, keep the
// file.
TEST_F(FileOpsTest, deleteIfOlderThanCountsWholeDays)
{
    struct Case
    {
        qint64 ageSeconds;
        int days;
        bool deleted;
    } cases[] = {
        { 3 * 86400, 2, true },
        { 3 * 86400, 3, false },
        { 3 * 86400 - 2, 2, false },
        { 8 * 86400, 7, true },
        { 0, 0, false },
    };
    for (const Case &c : cases) {
        put("old.tmp", "x");
        ASSERT_TRUE(SetFileTimes(at("old.tmp"), m_clock.now().addSecs(-c.ageSeconds)));
        EXPECT_EQ(DeleteIfOlderThan(at("old.tmp"), c.days), c.deleted) << c.ageSeconds << " " << c.days;
        EXPECT_EQ(QFileInfo::exists(at("old.tmp")), !c.deleted);
    }
    // A missing file is not reported as deleted.
    EXPECT_FALSE(DeleteIfOlderThan(at("none.tmp"), 0));
}

TEST_F(FileOpsTest, folderTreeIsEmptiedAndRemovedWithoutFollowingLinks)
{
    QTemporaryDir outside;
    ASSERT_TRUE(QFile(outside.filePath("precious")).open(QIODevice::WriteOnly));
    ASSERT_TRUE(ForceFolder(at("tree/sub/deeper")));
    put("tree/.hidden", "h");
    put("tree/sub/a.rvf", "a");
    put("tree/sub/deeper/b.rvf", "b");
    // A read-only file inside the tree must still be removed.
    ASSERT_EQ(::chmod(QFile::encodeName(at("tree/sub/a.rvf")).constData(), 0444), 0);
    // A link inside the tree leads outside; it is removed as a link and its target's content is
    // left alone.
    ASSERT_TRUE(QFile::link(outside.path(), at("tree/sub/link")));

    // false empties the folder but keeps it; true below removes the folder as well.
    EXPECT_TRUE(DeleteFolderTree(at("tree"), false));
    EXPECT_TRUE(QFileInfo(at("tree")).isDir());
    EXPECT_TRUE(entries("tree").isEmpty());
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("precious")));

    ASSERT_TRUE(ForceFolder(at("tree/sub")));
    EXPECT_TRUE(DeleteFolderTree(at("tree"), true));
    EXPECT_FALSE(QFileInfo::exists(at("tree")));
    EXPECT_TRUE(DeleteFolderTree(at("tree"), true)) << "a missing folder is no failure";
}

// When the given path is itself a link, emptying does nothing and fails, while removing deletes
// only the link; the linked folder's file survives both.
TEST_F(FileOpsTest, folderTreeGivenAsALinkIsNeverFollowed)
{
    QTemporaryDir outside;
    ASSERT_TRUE(QFile(outside.filePath("precious")).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(outside.path(), at("linked")));

    EXPECT_FALSE(DeleteFolderTree(at("linked"), false)) << "nothing was emptied";
    EXPECT_TRUE(QFileInfo(at("linked")).isSymLink());
    EXPECT_TRUE(DeleteFolderTree(at("linked"), true));
    EXPECT_FALSE(QFileInfo(at("linked")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("precious")));
}

// Containment is judged on real locations with links resolved. A link into the folder counts as
// inside, a link leading out does not, ".." is resolved, and "Workshop" is not inside "Work"
// because a match must end at a path separator.
TEST_F(FileOpsTest, realLocationsDecideWhatLiesInsideAFolder)
{
    ASSERT_TRUE(ForceFolder(at("notes/Work")));
    ASSERT_TRUE(ForceFolder(at("elsewhere")));
    ASSERT_TRUE(QFile::link(at("notes/Work"), at("notes/Alias")));
    ASSERT_TRUE(QFile::link(at("elsewhere"), at("notes/Out")));
    struct Case
    {
        const char *path;
        const char *folder;
        bool inside;
    } cases[] = {
        { "notes/Alias/a.rvf", "notes/Work", true }, // open through a link to the folder
        { "notes/Work/a.rvf", "notes/Alias", true },
        { "notes/Work", "notes/Work", true },
        { "notes/Out/a.rvf", "notes", false }, // a linked folder that leads elsewhere
        { "notes/Workshop/a.rvf", "notes/Work", false }, // a longer name is no subfolder
        { "notes/Work/../../elsewhere/a", "notes", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(LiesInside(at(c.path), at(c.folder)), c.inside) << c.path << " in " << c.folder;
    // A file that does not exist yet is placed under the real location of its folder.
    EXPECT_EQ(RealLocation(at("notes/Alias/new.rvf")), RealLocation(at("notes/Work")) + "/new.rvf");
}

// A relative folder path given with removal still only empties the folder, hidden file included.
TEST_F(FileOpsTest, folderGivenByARelativePathIsEmptiedButKept)
{
    ASSERT_TRUE(ForceFolder(at("rel")));
    put("rel/x", "x");
    put("rel/.y", "y");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    const bool ok = DeleteFolderTree(QStringLiteral("rel"), true);
    // The working folder is restored before the checks, so a failed check cannot leave it changed.
    QDir::setCurrent(previous);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(QFileInfo(at("rel")).isDir());
    EXPECT_TRUE(entries("rel").isEmpty());
}

TEST_F(FileOpsTest, maskDeletesExceptKeptExtensions)
{
    put("a.rvf", "");
    put("b.RVF", "");
    put("c.tbl", "");
    put("d.txt", "");
    put("noext", "");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("e.txt"));
    // "*" deletes every file except those whose extension is listed in "rvf.TBL", compared in any
    // case; the folder "e.txt" is not touched.
    EXPECT_TRUE(DeleteFilesByMask(m_dir.path(), "*", "rvf.TBL"));
    EXPECT_EQ(entries(), QStringList({ "a.rvf", "b.RVF", "c.tbl", "e.txt" }));
    // Nothing is left to delete, so the call reports false.
    EXPECT_FALSE(DeleteFilesByMask(m_dir.path(), "*", "rvf.TBL"));
    // The mask "*.rvf" also matches "b.RVF".
    EXPECT_TRUE(DeleteFilesByMask(m_dir.path(), "*.rvf", ""));
    EXPECT_EQ(entries(), QStringList({ "c.tbl", "e.txt" }));
}

TEST_F(FileOpsTest, backupsAreDeletedWithTheirFile)
{
    for (const char *name : { "n.rvf", "n.rvf_bak", "n.rvf_bak2", "n.rvf_bak3", "n.rvf.tmp", "n.rvf_bak4" })
        put(name, "x");
    // The file goes along with its "_bak", "_bak2" and "_bak3" backups; ".tmp" and "_bak4" are
    // kept.
    DeleteFileWithBackups(at("n.rvf"));
    EXPECT_EQ(entries(), QStringList({ "n.rvf.tmp", "n.rvf_bak4" }));
}

// --- times -------------------------------------------------------------------------

TEST_F(FileOpsTest, fileTimesHaveTwoSecondSteps)
{
    put("t", "x");
    // Times are stored in two-second steps, rounded down: 12:30:41.999 reads back as 12:30:40 and
    // 00:00:01 as 00:00:00.
    struct Case
    {
        QTime set;
        QTime read;
    } cases[] = {
        { QTime(12, 30, 41, 999), QTime(12, 30, 40) },
        { QTime(12, 30, 40, 500), QTime(12, 30, 40) },
        { QTime(0, 0, 1), QTime(0, 0, 0) },
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(SetFileTimes(at("t"), QDateTime(QDate(2024, 2, 29), c.set)));
        QDateTime time;
        ASSERT_TRUE(FileTimeOf(at("t"), time));
        EXPECT_EQ(time, QDateTime(QDate(2024, 2, 29), c.read));
    }
    QDateTime time = QDateTime::currentDateTime();
    // A failed read also invalidates the passed time.
    EXPECT_FALSE(FileTimeOf(at("none"), time));
    EXPECT_FALSE(time.isValid());
    EXPECT_FALSE(SetFileTimes(at("none"), QDateTime::currentDateTime()));
    // An invalid time is refused.
    EXPECT_FALSE(SetFileTimes(at("t"), QDateTime()));
}

// --- names -----------------------------------------------------------------------

TEST_F(FileOpsTest, uniqueNameNumbersFromOneAndReplacesAnExistingCounter)
{
    // A free name is returned unchanged.
    EXPECT_EQ(UniqueFileName(at("Plan.rvf")), at("Plan.rvf"));

    put("Plan.rvf", "");
    put("Plan-001.rvf", "");
    // With "Plan.rvf" and "Plan-001.rvf" taken, the next free counter is 002.
    EXPECT_EQ(UniqueFileName(at("Plan.rvf")), at("Plan-002.rvf"));

    put("Plan-007.rvf", "");
    // An existing "-007" counter is dropped and numbering starts again from 001, so the first free
    // name is "Plan-002.rvf".
    EXPECT_EQ(UniqueFileName(at("Plan-007.rvf")), at("Plan-002.rvf"));
    put("Plan-12.tbl", "");
    // The counter is checked for the same extension only, so "Plan-001.tbl" is free.
    EXPECT_EQ(UniqueFileName(at("Plan-12.tbl")), at("Plan-001.tbl"));

    // Only a "-" with digits after it is a counter; a folder takes a name as well.
    put("v2.rvf", "");
    EXPECT_EQ(UniqueFileName(at("v2.rvf")), at("v2-001.rvf"));
    put("a-b.", "");
    // "-b" is not digits, so "a-b" stays whole and the empty extension keeps its dot.
    EXPECT_EQ(UniqueFileName(at("a-b.")), at("a-b-001."));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("Box"));
    // An existing folder also counts as taken.
    EXPECT_EQ(UniqueFileName(at("Box")), at("Box-001"));
}

TEST_F(FileOpsTest, uniqueNameGoesOnWithoutLeadingZerosAfter999)
{
    put("~New.rvf", "");
    // Fills every three-digit counter from 001 to 999.
    for (int i = 1; i <= 999; ++i)
        put(QStringLiteral("~New-%1.rvf").arg(i, 3, 10, QLatin1Char('0')), "");
    EXPECT_EQ(UniqueFileName(at("~New.rvf")), at("~New-1000.rvf"));
    put("~New-1000.rvf", "");
    // The counter in the given name is ignored; numbering continues past the taken 1000.
    EXPECT_EQ(UniqueFileName(at("~New-042.rvf")), at("~New-1001.rvf"));
}

TEST(FileNames, validityLooksAtTheNamePart)
{
    struct Case
    {
        QString name;
        bool valid;
    } cases[] = {
        { "Plan 2024.rvf", true },
        { "/home/u/notes/ok.rvf", true },
        { "a:b", false },
        { "a*b", false },
        { "a?b", false },
        { "a\"b", false },
        { "a>b", false },
        { "a<b", false },
        { "a|b", false },
        { "a\\b", false },
        { "x*y/ok", true },
        { "Grüße€", true },
        { "", true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsValidFileName(c.name), c.valid) << c.name.toStdString();
}

TEST(FileNames, replacementTouchesOnlyTheNineCharacters)
{
    EXPECT_EQ(ReplaceInvalidFileNameChars(QStringLiteral("a/b\\c:d*e?f\"g>h<i|j")),
        QStringLiteral("a-b-c-d-e-f-g-h-i-j"));
    EXPECT_EQ(
        ReplaceInvalidFileNameChars(QStringLiteral("Grüße – € ok.;#")), QStringLiteral("Grüße – € ok.;#"));
}

} // namespace
