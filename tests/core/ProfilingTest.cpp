/*
 * Checks the process-wide profiling timers: while enabled, each start and stop pair or
 * ProfileScope adds one run to its timer, and WriteProfileReport writes one line per timer that
 * ran next to the program. The counters outlive a test, so the fixture resets them before each
 * test and disables and resets them after it.
 */
#include "core/Profiling.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ov;

namespace {

class Profiling : public ::testing::Test
{
protected:
    void SetUp() override { ResetProfiling(); }
    void TearDown() override
    {
        SetProfilingEnabled(false);
        ResetProfiling();
    }
};

TEST_F(Profiling, offRecordsAndWritesNothing)
{
    SetProfilingEnabled(false);
    ProfileStart(ProfileTimer::FillNoteTree);
    ProfileStop(ProfileTimer::FillNoteTree);
    EXPECT_EQ(ProfileRuns(ProfileTimer::FillNoteTree), 0);
    QTemporaryDir dir;
    const QString program = dir.filePath("ostravelina");
    EXPECT_FALSE(WriteProfileReport(program));
    EXPECT_FALSE(QFile::exists(dir.filePath("ostravelina.prof.txt")));
}

TEST_F(Profiling, onAccumulatesAndReportsOneLinePerTimer)
{
    SetProfilingEnabled(true);
    for (int i = 0; i < 3; ++i) {
        ProfileScope scope(ProfileTimer::LoadFolderIndex);
    }
    // A stop without a matching start, and a second stop after one, add no run.
    ProfileStop(ProfileTimer::FillNoteTree); // without a start: ignored
    ProfileStart(ProfileTimer::FillNoteTree);
    ProfileStop(ProfileTimer::FillNoteTree);
    ProfileStop(ProfileTimer::FillNoteTree); // a second stop: ignored
    EXPECT_EQ(ProfileRuns(ProfileTimer::LoadFolderIndex), 3);
    EXPECT_EQ(ProfileRuns(ProfileTimer::FillNoteTree), 1);
    EXPECT_GE(ProfileTotalNs(ProfileTimer::LoadFolderIndex), 0);

    QTemporaryDir dir;
    const QString program = dir.filePath("ostravelina");
    // The report path is the program path with ".prof.txt" appended.
    EXPECT_EQ(ProfileReportPath(program), dir.filePath("ostravelina.prof.txt"));
    ASSERT_TRUE(WriteProfileReport(program));
    QFile f(dir.filePath("ostravelina.prof.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3); // two lines and the final line end
    // The test expects LoadFolderIndex's line before FillNoteTree's, each with its run count.
    EXPECT_TRUE(lines[0].startsWith("LoadFolderIndex: ")) << lines[0].constData();
    EXPECT_TRUE(lines[0].contains(" in 3 runs")) << lines[0].constData();
    EXPECT_TRUE(lines[1].startsWith("FillNoteTree: ")) << lines[1].constData();
    EXPECT_TRUE(lines[1].contains(" in 1 runs")) << lines[1].constData();
}

} // namespace
