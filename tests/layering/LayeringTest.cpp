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
