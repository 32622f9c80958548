#include "core/FileOps.h"
#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace ov;

namespace {

// A document saved the way notes are: generations rotated before writing,
// and the file stamped with the (fake) moment of saving.
class BackupRotationTest : public ::testing::Test
{
protected:
    void save(const QByteArray &text, int generations = 3)
    {
        RotateBackups(m_path, generations);
        ASSERT_TRUE(WriteFileBytes(m_path, text));
        ASSERT_TRUE(SetFileTimes(m_path, m_clock.now()));
    }
    void putOld(const char *suffix, const QByteArray &text, int daysAgo)
    {
        const QString path = m_path + QLatin1String(suffix);
        ASSERT_TRUE(WriteFileBytes(path, text));
        ASSERT_TRUE(SetFileTimes(path, m_clock.now().addDays(-daysAgo)));
    }
    // The contents of the file and its generations; "-" for a missing one.
    QList<QByteArray> state() const
    {
        QList<QByteArray> result;
        for (const char *suffix : { "", "_bak", "_bak2", "_bak3" }) {
            // Only regular files: opening a pipe would block.
            QFile f(m_path + QLatin1String(suffix));
            const bool regular = QFileInfo(f.fileName()).isFile() && !QFileInfo(f.fileName()).isSymLink();
            result.append(regular && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("-"));
        }
        return result;
    }
    using S = QList<QByteArray>;

    QTemporaryDir m_dir;
    QString m_path = m_dir.filePath("note.rvf");
    test::FakeClock m_clock;
};

TEST_F(BackupRotationTest, newNoteSavedThreeTimesWithinAnHour)
{
    save("");
    m_clock.advanceMs(10 * 60 * 1000);
    save("one");
    EXPECT_EQ(state(), S({ "one", "", "-", "-" }));
    m_clock.advanceMs(10 * 60 * 1000);
    save("two");
    EXPECT_EQ(state(), S({ "two", "one", "", "-" }));
    m_clock.advanceMs(10 * 60 * 1000);
    save("three");
    EXPECT_EQ(state(), S({ "three", "two", "", "-" }));

    // "_bak2" still carries the creation time: under a day old, nothing shifts.
    m_clock.advanceMs(23 * 3600 * 1000);
    save("four");
    EXPECT_EQ(state(), S({ "four", "three", "", "-" }));
    m_clock.advanceMs(3600 * 1000);
    save("five");
    EXPECT_EQ(state(), S({ "five", "four", "three", "" }));
    // The new "_bak2" carries the time "three" was saved, a day ago as well.
    save("six");
    EXPECT_EQ(state(), S({ "six", "five", "four", "three" }));
    save("seven");
    EXPECT_EQ(state(), S({ "seven", "six", "four", "three" }));
}

TEST_F(BackupRotationTest, oldDocumentShiftsUntilTheSecondGenerationIsFromToday)
{
    putOld("", "v0", 5);
    putOld("_bak", "v1", 6);
    putOld("_bak2", "v2", 7);
    putOld("_bak3", "v3", 8);

    save("a");
    EXPECT_EQ(state(), S({ "a", "v0", "v1", "v2" }));
    save("b");
    EXPECT_EQ(state(), S({ "b", "a", "v0", "v1" }));
    save("c");
    EXPECT_EQ(state(), S({ "c", "b", "a", "v0" }));
    save("d");
    EXPECT_EQ(state(), S({ "d", "c", "a", "v0" }));
}

TEST_F(BackupRotationTest, generationCountLimitsWhatIsWritten)
{
    struct Case
    {
        int generations;
        S expected;
    } cases[] = {
        { 0, { "3", "-", "-", "-" } },
        { -1, { "3", "-", "-", "-" } },
        { 1, { "3", "2", "-", "-" } },
        { 2, { "3", "2", "1", "-" } },
        { 3, { "3", "2", "1", "0" } },
    };
    for (const Case &c : cases) {
        DeleteFileWithBackups(m_path);
        for (const QByteArray text : { "0", "1", "2", "3" }) {
            save(text, c.generations);
            m_clock.advanceDays(1);
        }
        EXPECT_EQ(state(), c.expected) << c.generations;
    }
}

TEST_F(BackupRotationTest, copiesKeepTheirSourceTime)
{
    putOld("", "v0", 3);
    RotateBackups(m_path, 3);
    QDateTime file, bak;
    ASSERT_TRUE(FileTimeOf(m_path, file));
    ASSERT_TRUE(FileTimeOf(m_path + "_bak", bak));
    EXPECT_EQ(bak, file);
}

TEST_F(BackupRotationTest, missingFileMakesNoGeneration)
{
    RotateBackups(m_path, 3);
    EXPECT_EQ(state(), S({ "-", "-", "-", "-" }));
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

// A notes folder may hold anything under a generation's name. Generations
// move by renaming their entries and "_bak" is made as a new file, so a link
// is never written through nor read into the folder, and a pipe never blocks
// a save; such entries stay as they are and are reported.
TEST_F(BackupRotationTest, generationNamesHoldingNoRegularFileAreLeftAloneAndReported)
{
    const QString outside = m_dir.filePath("outside.txt");
    test::writeAll(outside, "secret");
    const QString bak = m_path + "_bak", bak2 = m_path + "_bak2", bak3 = m_path + "_bak3";
    putOld("", "v0", 5);
    ASSERT_TRUE(QFile::link(outside, bak));
    ASSERT_EQ(::mkfifo(QFile::encodeName(bak2).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(bak3));

    for (const QByteArray text : { "a", "b" }) {
        EXPECT_EQ(RotateBackups(m_path, 3), QStringList({ bak, bak2, bak3 }));
        ASSERT_TRUE(WriteFileBytes(m_path, text));
        m_clock.advanceDays(1);
    }
    EXPECT_EQ(test::readAll(outside), QByteArray("secret"));
    EXPECT_TRUE(QFileInfo(bak).isSymLink());
    EXPECT_FALSE(QFileInfo(bak2).isFile());
    EXPECT_TRUE(QFileInfo(bak3).isDir());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
        QStringList({ "note.rvf", "note.rvf_bak", "note.rvf_bak2", "outside.txt" }));

    // Only what the count of generations reaches is reported; a regular
    // "_bak" still shifts past a pipe under "_bak3".
    ASSERT_TRUE(QFile::remove(bak));
    ASSERT_TRUE(QFile::remove(bak2));
    ASSERT_TRUE(QDir().rmdir(bak3));
    ASSERT_EQ(::mkfifo(QFile::encodeName(bak3).constData(), 0600), 0);
    EXPECT_EQ(RotateBackups(m_path, 2), QStringList());
    ASSERT_TRUE(WriteFileBytes(m_path, "c"));
    m_clock.advanceDays(1);
    EXPECT_EQ(RotateBackups(m_path, 3), QStringList({ bak3 }));
    EXPECT_EQ(state(), S({ "c", "c", "b", "-" }));
    EXPECT_FALSE(QFileInfo(bak3).isFile());
    EXPECT_TRUE(QFileInfo::exists(bak3));
}

} // namespace
