/*
 * Tests the command-line search: notes are saved as RVF from plain text, PrintSearchResults prints
 * each matching note's full path and returns a code, and CommandLineSearchFolder picks the folder
 * to search from a location number, the start-up notes folder or the default. The second test
 * points the global Settings at a temporary config folder and puts the old value back afterwards.
 */
#include "core/Settings.h"
#include "documents/rvf/Rvf.h"
#include "notes/NoteLocations.h"
#include "notes/search/CommandLineSearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace ov;

namespace {

void writeNote(const QString &path, const QString &text)
{
    QTextDocument doc;
    doc.setPlainText(text);
    // Creates the parent folder first so notes can sit in subfolders.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(SaveRvf(doc));
}

CommandLineRequest searchFor(const QString &text)
{
    CommandLineRequest r;
    r.search = true;
    r.searchText = text;
    return r;
}

} // namespace

TEST(CommandLineSearch, printsFullPathsAndSaysWhetherAnythingMatched)
{
    QTemporaryDir dir;
    writeNote(dir.filePath(QStringLiteral("a.rvf")), QStringLiteral("alpha beta"));
    writeNote(dir.filePath(QStringLiteral("Sub/b.rvf")), QStringLiteral("beta"));
    // This copy holds both words yet is printed in no case, so files named .rvfenc are not
    // matched.
    QFile::copy(dir.filePath(QStringLiteral("a.rvf")), dir.filePath(QStringLiteral("c.rvfenc")));

    const struct {
        const char *text;
        bool oneWord;
        QStringList paths;
        int code;
    } cases[] = {
        { "alpha beta", false, { QStringLiteral("a.rvf") }, 0 },
        { "alpha beta", true, { QStringLiteral("a.rvf"), QStringLiteral("Sub/b.rvf") }, 0 },
        { "gamma", false, {}, 1 },
        { "  ", false, {}, 2 },
    };
    // Without oneWord both words must appear, so only a.rvf matches; with it one word is enough
    // and b.rvf, holding only beta, joins. A match gives 0, no match 1, and a blank search 2 with
    // a message on err.
    for (const auto &c : cases) {
        QString printed;
        QString said;
        QTextStream out(&printed);
        QTextStream err(&said);
        CommandLineRequest r = searchFor(QString::fromUtf8(c.text));
        r.oneWord = c.oneWord;
        EXPECT_EQ(PrintSearchResults(dir.path(), r, out, err), c.code) << c.text;
        // Print order is not fixed, so both sides are sorted; expected paths are full paths.
        QStringList lines = printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.sort();
        QStringList expected;
        for (const QString &p : c.paths)
            expected << dir.filePath(p);
        expected.sort();
        EXPECT_EQ(lines, expected) << c.text;
        // err stays empty unless the search is blank.
        EXPECT_EQ(said.isEmpty(), c.code != 2) << c.text;
    }
}

TEST(CommandLineSearch, folderFromLocationCommandLineOrSettings)
{
    QTemporaryDir config;
    QTemporaryDir notes;
    QTemporaryDir other;
    // Settings() is global; a copy is kept so the test can restore it.
    const AAA_STRUCT saved = Settings();
    Settings().configFolder = config.path();
    {
        QFile paths(NoteLocationsFile(config.path()));
        ASSERT_TRUE(paths.open(QIODevice::WriteOnly));
        // Location 1 is Work at an existing folder, location 2 is Gone at a folder that does not
        // exist.
        paths.write(QStringLiteral("Work\t%1\t0\r\nGone\t/no/such/folder\t0\r\n").arg(other.path()).toUtf8());
    }
    const auto folder = [&](int location, const QString &notedir, QString &error) {
        CommandLineRequest r = searchFor(QStringLiteral("x"));
        r.location = location;
        StartupOptions o;
        o.notesFolder = notedir;
        return CommandLineSearchFolder(r, o, notes.path(), error);
    };
    QString error;
    // Location 0 uses the start-up notes folder when given, otherwise the default passed in.
    EXPECT_EQ(folder(0, {}, error), notes.path());
    EXPECT_EQ(folder(0, other.path(), error), other.path());
    // cleanPath on both sides so a difference in path form cannot fail the comparison.
    EXPECT_EQ(QDir::cleanPath(folder(1, {}, error)), QDir::cleanPath(other.path()));
    // A listed location whose folder is gone gives an empty path and an error text.
    EXPECT_TRUE(folder(2, {}, error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    // A number past the list gives a fixed message naming it.
    EXPECT_TRUE(folder(3, {}, error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("there is no note location 3"));
    Settings() = saved;
}
