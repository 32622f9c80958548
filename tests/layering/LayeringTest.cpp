// The rooms of src/ and the direction of use between them: a file may include
// headers of its own room and of the rooms its library links (directly or
// through them), as recorded by the build in rooms.txt. So a module of the
// user interface cannot reach the frame, and a store cannot reach a widget.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

namespace {

using RoomGraph = QHash<QString, QStringList>;

RoomGraph ReadRooms(const QString &path)
{
    RoomGraph rooms;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rooms;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        rooms.insert(line.left(colon).trimmed(),
            line.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    return rooms;
}

QSet<QString> Reachable(const RoomGraph &rooms, const QString &room)
{
    QSet<QString> seen{room};
    QStringList todo{room};
    while (!todo.isEmpty()) {
        const QString next = todo.takeLast();
        for (const QString &dep : rooms.value(next))
            if (!seen.contains(dep)) {
                seen.insert(dep);
                todo.append(dep);
            }
    }
    return seen;
}

struct SourceFile
{
    QString room; // "ui/notes"
    QString path; // relative to src/
    QString text;
};

QList<SourceFile> SourceFiles()
{
    const QDir src(QStringLiteral(OV_SOURCE_DIR "/src"));
    QList<SourceFile> files;
    QDirIterator it(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString full = it.next();
        QFile file(full);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString rel = src.relativeFilePath(full);
        files.append({QFileInfo(rel).path(), rel, QString::fromUtf8(file.readAll())});
    }
    return files;
}

const RoomGraph &Rooms()
{
    static const RoomGraph rooms = ReadRooms(QStringLiteral(OV_BUILD_DIR "/rooms.txt"));
    return rooms;
}

TEST(Layering, everyFolderWithSourcesIsARoomOfItsOwn)
{
    ASSERT_FALSE(Rooms().isEmpty()) << "rooms.txt was not written by the build";
    QSet<QString> folders;
    for (const SourceFile &file : SourceFiles())
        folders.insert(file.room);
    for (const QString &folder : folders)
        EXPECT_TRUE(Rooms().contains(folder)) << folder.toStdString() << " has sources but no library";
}

TEST(Layering, includesFollowTheRoomsDependencies)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"),
        QRegularExpression::MultilineOption);
    const QDir src(QStringLiteral(OV_SOURCE_DIR "/src"));
    for (const SourceFile &file : SourceFiles()) {
        const QSet<QString> allowed = Reachable(Rooms(), file.room);
        auto matches = include.globalMatch(file.text);
        while (matches.hasNext()) {
            const QString header = matches.next().captured(1);
            if (!src.exists(header))
                continue; // a generated or test header
            const QString room = QFileInfo(header).path();
            EXPECT_TRUE(allowed.contains(room))
                << file.path.toStdString() << " includes " << header.toStdString() << ", but room "
                << file.room.toStdString() << " does not depend on " << room.toStdString();
        }
    }
}

TEST(Layering, onlyTheUserInterfaceIncludesWidgets)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s+<(Q[A-Za-z]+)>)"),
        QRegularExpression::MultilineOption);
    const QDir widgets(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets"));
    ASSERT_TRUE(widgets.exists(QStringLiteral("QWidget"))) << widgets.path().toStdString();
    for (const SourceFile &file : SourceFiles()) {
        if (file.room.startsWith(QLatin1String("ui/")) || file.room == QLatin1String("app"))
            continue;
        auto matches = include.globalMatch(file.text);
        while (matches.hasNext()) {
            const QString header = matches.next().captured(1);
            EXPECT_FALSE(widgets.exists(header))
                << file.path.toStdString() << " includes the widget header " << header.toStdString();
        }
    }
}

} // namespace

namespace {

// Every open of a named file goes through core/RegularFile, which opens
// without blocking, checks the type on the open file and refuses pipes and
// devices; a plain open elsewhere could hang on a pipe planted in a folder.
// Opening an already checked descriptor (QFile::open(fd, ...)) and in-memory
// buffers are fine.
struct UncheckedOpen
{
    const char *what;
    const char *pattern;
};

const UncheckedOpen kUncheckedOpens[] = {
    {"a QFile made from a name", R"(\bQFile\s+\w+\s*[({]\s*[^)}\s])"},
    {"a QFile made from a name on the heap", R"(\b(new|make_unique<)\s*QFile\s*>?\s*\(\s*[^)\s])"},
    {"a stream on a named file", R"(\bstd::(i|o)?fstream\b)"},
    {"a C open", R"((\bfopen|\bfreopen|\bopenat|(^|[^\w.>])::open)\s*\()"},
    {"a Qt file class that opens by name", R"(\b(QSaveFile|QTemporaryFile|QLockFile)\b)"},
    {"a picture read by name", R"(\b(QImageReader|QImage|QPixmap)\s+\w+\s*\(\s*\w*(path|Path|name|Name)\b)"},
};

// Where opening by name is the point: the checked path itself, and the
// single-instance lock, which lives in the user's private runtime folder.
const char *const kMayOpenByName[] = {
    "core/RegularFile.cpp",
    "core/FileOps.cpp", // fsync of a folder, and the exclusive O_NOFOLLOW temporary file of a save
    "platform/SingleInstance.cpp",
    "platform/SingleInstance.h",
};

QString WithoutComments(const QString &text)
{
    static const QRegularExpression comments(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
        QRegularExpression::DotMatchesEverythingOption);
    return QString(text).remove(comments);
}

TEST(Layering, namedFilesAreOpenedOnlyThroughTheCheckedPath)
{
    QSet<QString> allowed;
    for (const char *path : kMayOpenByName)
        allowed.insert(QString::fromLatin1(path));
    int checked = 0;
    for (const SourceFile &file : SourceFiles()) {
        if (allowed.contains(file.path))
            continue;
        ++checked;
        const QString code = WithoutComments(file.text);
        for (const UncheckedOpen &open : kUncheckedOpens) {
            const QRegularExpression pattern(QString::fromLatin1(open.pattern),
                QRegularExpression::MultilineOption);
            const QRegularExpressionMatch match = pattern.match(code);
            EXPECT_FALSE(match.hasMatch()) << file.path.toStdString() << " opens " << open.what << ": \""
                                           << match.captured(0).toStdString()
                                           << "\"; use RegularFile or the file layer (core/FileOps.h)";
        }
    }
    EXPECT_GT(checked, 100);
}

// The check itself: each pattern finds what it is for, and leaves the
// checked forms alone.
TEST(Layering, theUncheckedOpenPatternsFindWhatTheyAreFor)
{
    const struct
    {
        const char *code;
        bool unchecked;
    } cases[] = {
        {"QFile file(path);", true},
        {"QFile f{name};", true},
        {"auto f = std::make_unique<QFile>(path);", true},
        {"std::ifstream in(path);", true},
        {"FILE *f = fopen(p, \"r\");", true},
        {"int fd = ::open(p, O_RDONLY);", true},
        {"QSaveFile out(path);", true},
        {"QImageReader reader(fileName);", true},
        {"QFile file;\nfile.open(regular.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle);", false},
        {"QBuffer buffer(&data);\nbuffer.open(QIODevice::ReadOnly);", false},
        {"QImageReader reader(&buffer, format);", false},
        {"const RegularFile regular = RegularFile::openForReading(path);", false},
        {"QFile::encodeName(path)", false},
    };
    for (const auto &c : cases) {
        bool found = false;
        for (const UncheckedOpen &open : kUncheckedOpens)
            found = found
                || QRegularExpression(QString::fromLatin1(open.pattern), QRegularExpression::MultilineOption)
                       .match(QString::fromLatin1(c.code))
                       .hasMatch();
        EXPECT_EQ(found, c.unchecked) << c.code;
    }
}

} // namespace

namespace {

// The fuzz README is how a new machine builds and runs the fuzz targets:
// each target the build knows has its row there.
TEST(Layering, theFuzzReadmeListsEveryFuzzTarget)
{
    const QDir fuzz(QStringLiteral(OV_SOURCE_DIR "/tests/fuzz"));
    QFile readme(fuzz.filePath(QStringLiteral("README.md")));
    QFile cmake(fuzz.filePath(QStringLiteral("CMakeLists.txt")));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    ASSERT_TRUE(cmake.open(QIODevice::ReadOnly));
    const QString table = QString::fromUtf8(readme.readAll());
    const QString build = QString::fromUtf8(cmake.readAll());
    const QStringList targets = fuzz.entryList({QStringLiteral("fuzz_*.cpp")}, QDir::Files);
    EXPECT_GE(targets.size(), 11);
    for (const QString &source : targets) {
        const QString target = QFileInfo(source).completeBaseName();
        EXPECT_TRUE(build.contains(QRegularExpression(
            QStringLiteral("ov_add_fuzzer\\(") + QRegularExpression::escape(target) + QStringLiteral("\\s"))))
            << target.toStdString() << " is not built";
        EXPECT_TRUE(table.contains(QStringLiteral("| `") + target + QStringLiteral("` |")))
            << target.toStdString() << " has no row in tests/fuzz/README.md";
    }
}

} // namespace
