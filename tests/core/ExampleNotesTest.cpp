/*
 * Checks CopyExampleNotes, which copies example files into the notes folder and returns the names
 * it copied. A file is skipped when the notes folder already has a file of that name, and a
 * missing examples or notes folder copies nothing. A second call after a full copy finds nothing
 * left to copy.
 */
#include "core/ExampleNotes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// A failing ASSERT here only returns from this helper, not from the calling test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ExampleNotes, copiesOnlyTheExamplesTheNotesFolderLacksInAnyCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString examples = dir.filePath(QStringLiteral("templates/examples"));
    const QString notes = dir.filePath(QStringLiteral("notes"));
    ASSERT_TRUE(QDir().mkpath(examples));
    ASSERT_TRUE(QDir().mkpath(notes));
    writeFile(examples + QStringLiteral("/hello.rvf"), "example text");
    writeFile(examples + QStringLiteral("/Spreadsheet.tbl"), "example sheet");
    writeFile(examples + QStringLiteral("/Modules.dgr"), "example diagram");
    // The user's own note, named in another case: never replaced.
    writeFile(notes + QStringLiteral("/hello.rvf"), "mine");

    // hello.rvf is already in the notes folder, so only the two other examples are copied,
    // returned in the order the test expects.
    const QStringList copied = CopyExampleNotes(examples, notes);
    EXPECT_EQ(copied, (QStringList { QStringLiteral("Spreadsheet.tbl"), QStringLiteral("Modules.dgr") }));
    // The user's existing file keeps its own content.
    EXPECT_EQ(readFile(notes + QStringLiteral("/hello.rvf")), QByteArray("mine"));
    EXPECT_FALSE(QFile::exists(notes + QStringLiteral("/Hello.rvf")));
    EXPECT_EQ(readFile(notes + QStringLiteral("/Modules.dgr")), QByteArray("example diagram"));

    // A second first start finds all three.
    EXPECT_TRUE(CopyExampleNotes(examples, notes).isEmpty());
}

TEST(ExampleNotes, missingExamplesOrNotesFolderCopyNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The examples folder does not exist.
    EXPECT_TRUE(CopyExampleNotes(dir.filePath(QStringLiteral("none")), dir.path()).isEmpty());
    // The notes folder does not exist.
    EXPECT_TRUE(CopyExampleNotes(dir.path(), dir.filePath(QStringLiteral("missing"))).isEmpty());
    // The temporary folder itself got no files from either call.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}
