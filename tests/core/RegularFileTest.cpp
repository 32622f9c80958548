/*
 * Checks that reading, writing and opening by name accept only regular files and report why
 * anything else was refused. Pipes, devices, folders and links to them give NotRegularFile,
 * dangling links and missing names give Missing, and LinkRule::Refuse turns a symbolic link into
 * Link. Refused reads return empty bytes without waiting, refused writes leave the entry unchanged
 * with no temporary file behind, and openOrCreate makes a new name exclusively without following a
 * link.
 */
#include "core/RegularFile.h"

#include "core/FileOps.h"
#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace ov;

namespace {

class RegularFileTest : public ::testing::Test
{
protected:
    QString at(const QString &name) const { return m_dir.filePath(name); }
    // POSIX calls take the path in the file system's encoding, which encodeName gives.
    static QByteArray native(const QString &path) { return QFile::encodeName(path); }
    static mode_t typeOf(const QString &path)
    {
        struct stat st
        {
        };
        // lstat describes the entry itself rather than a link's target, so a link keeps its own
        // type; 0 stands for a missing name.
        return ::lstat(native(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
    }

    QTemporaryDir m_dir;
    test::FakeClock m_clock;
};

enum class Entry { Fifo, Device, Folder, LinkToFifo, DanglingLink, Missing };

struct Case
{
    const char *name;
    Entry entry;
    FileOpenError error;
};

// Everything under a note's, a generation's or a store's name that is no
// regular file: reading must neither block nor take endless bytes, writing
// must leave the entry as it is, and the caller learns which case it was.
TEST_F(RegularFileTest, entriesThatAreNoRegularFilesAreNeitherReadNorWrittenAndSaySo)
{
    const Case cases[] = {
        { "pipe.rvf", Entry::Fifo, FileOpenError::NotRegularFile },
        { "zero.rvf_bak", Entry::Device, FileOpenError::NotRegularFile },
        { "folder.xml", Entry::Folder, FileOpenError::NotRegularFile },
        { "link.rvf", Entry::LinkToFifo, FileOpenError::NotRegularFile },
        { "dangling.rvf", Entry::DanglingLink, FileOpenError::Missing },
        { "gone.rvf", Entry::Missing, FileOpenError::Missing },
    };
    // The target of the link-to-pipe case, made once before the loop and checked at the end to
    // still be a pipe.
    ASSERT_EQ(::mkfifo(native(at("outside-pipe")).constData(), 0600), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = at(QString::fromLatin1(c.name));
        switch (c.entry) {
        case Entry::Fifo:
            ASSERT_EQ(::mkfifo(native(path).constData(), 0600), 0);
            break;
        case Entry::Device:
            // The same device as /dev/zero; only a privileged process may
            // make one, and a temporary folder may forbid using it.
            if (::mknod(native(path).constData(), S_IFCHR | 0666, makedev(1, 5)) != 0)
                continue;
            break;
        case Entry::Folder:
            ASSERT_TRUE(QDir().mkpath(path));
            break;
        case Entry::LinkToFifo:
            ASSERT_TRUE(QFile::link(at("outside-pipe"), path));
            break;
        case Entry::DanglingLink:
            ASSERT_TRUE(QFile::link(at("nowhere"), path));
            break;
        case Entry::Missing:
            break;
        }
        // Taken through lstat, so the write checks below can tell whether the entry changed type.
        const mode_t before = typeOf(path);

        EXPECT_EQ(CheckRegularFile(path), c.error);
        // Filled beforehand so the test can see that a failed read clears the buffer.
        QByteArray bytes = "stale";
        FileOpenError error = FileOpenError::None;
        // The fake clock's total before the reads; it must not grow, so no read waits on the
        // entry.
        const qint64 slept = m_clock.sleptMs();
        EXPECT_FALSE(ReadFileBytes(path, bytes, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(bytes.isEmpty());
        QString text;
        EXPECT_FALSE(LoadTextFile(path, text));
        EXPECT_EQ(m_clock.sleptMs(), slept) << "no waiting for a pipe to become a file";
        // The message names the file.
        EXPECT_TRUE(FileOpenErrorText(c.error, path).contains(path));
        const RegularFile file = RegularFile::openForReading(path);
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(file.error(), c.error);

        // The temporary file of a refused write goes again, too.
        if (c.entry == Entry::Missing)
            continue;
        EXPECT_FALSE(WriteFileBytes(path, "note", true, LinkRule::Follow, &error));
        EXPECT_NE(error, FileOpenError::None);
        EXPECT_FALSE(WriteFileBytesOnce(path, "note"));
        EXPECT_EQ(typeOf(path), before) << "the entry must stay what it was";
        EXPECT_FALSE(QFileInfo::exists(at("nowhere"))) << "a dangling link must not create its target";
        // No hidden entry ending in "~" may remain in the folder after the refused writes.
        EXPECT_EQ(QDir(m_dir.path()).entryList({ QStringLiteral(".*~") }, QDir::Files | QDir::Hidden),
            QStringList());
    }
    // The pipe the link led to is still a pipe, so no case turned it into anything else.
    EXPECT_EQ(typeOf(at("outside-pipe")), mode_t(S_IFIFO));
}

TEST_F(RegularFileTest, regularFilesAreReadAlsoBehindALinkButLinksAreRefusedOnRequest)
{
    test::writeAll(at("real.rvf"), "content");
    ASSERT_TRUE(QFile::link(at("real.rvf"), at("linked.rvf")));

    QByteArray bytes;
    FileOpenError error = FileOpenError::Failed;
    // By default a symbolic link to a regular file is followed and read like the file itself.
    EXPECT_TRUE(ReadFileBytes(at("linked.rvf"), bytes, &error));
    EXPECT_EQ(bytes, "content");
    EXPECT_EQ(error, FileOpenError::None);
    EXPECT_EQ(CheckRegularFile(at("linked.rvf")), FileOpenError::None);

    EXPECT_EQ(CheckRegularFile(at("linked.rvf"), LinkRule::Refuse), FileOpenError::Link);
    EXPECT_EQ(RegularFile::openForReading(at("linked.rvf"), LinkRule::Refuse).error(), FileOpenError::Link);
    // With LinkRule::Refuse the write fails, real.rvf keeps its content and the link stays a link.
    EXPECT_FALSE(WriteFileBytesOnce(at("linked.rvf"), "new", LinkRule::Refuse, &error));
    EXPECT_EQ(error, FileOpenError::Link);
    EXPECT_EQ(test::readAll(at("real.rvf")), "content");
    EXPECT_TRUE(QFileInfo(at("linked.rvf")).isSymLink());
}

TEST_F(RegularFileTest, openOrCreateMakesANewFileExclusivelyAndNeverFollowsALink)
{
    RegularFile created = RegularFile::openOrCreate(at("a.lock"));
    ASSERT_TRUE(created.isOpen());
    // created() tells a newly made file from an existing one, which the second open below reopens.
    EXPECT_TRUE(created.created());
    created.close();

    const RegularFile existing = RegularFile::openOrCreate(at("a.lock"));
    ASSERT_TRUE(existing.isOpen());
    EXPECT_FALSE(existing.created());

    test::writeAll(at("outside"), "keep");
    ASSERT_TRUE(QFile::link(at("outside"), at("b.lock")));
    ASSERT_TRUE(QFile::link(at("nowhere"), at("c.lock")));
    ASSERT_EQ(::mkfifo(native(at("d.lock")).constData(), 0600), 0);
    // A link is refused whether its target exists (b.lock) or not (c.lock), and the dangling
    // target is not created.
    EXPECT_EQ(RegularFile::openOrCreate(at("b.lock")).error(), FileOpenError::Link);
    EXPECT_EQ(RegularFile::openOrCreate(at("c.lock")).error(), FileOpenError::Link);
    EXPECT_EQ(RegularFile::openOrCreate(at("d.lock")).error(), FileOpenError::NotRegularFile);
    EXPECT_FALSE(QFileInfo::exists(at("nowhere")));
    EXPECT_EQ(test::readAll(at("outside")), "keep");
    EXPECT_EQ(RegularFile::openOrCreate(at("missing/e.lock")).error(), FileOpenError::Missing);
}

} // namespace
