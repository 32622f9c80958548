// Random notes folders as real folders hold them: links to a folder and to
// files outside, links back to the notes folder and to a parent (loops),
// dangling links, named pipes, entries without permissions, and names of
// notes, backup generations, lock files, the folder index and temporary save
// files on all of them. Over such a tree the note commands run: fill (with
// conversion), save (lock, rotate, write), rename, move and delete of folders
// and notes, copying a note to a new name, the folder index and the clean-up
// of temporary files.
//
// Checked for every input: no byte, name, type, link or time of anything
// outside the notes folder and the trash changes, and nothing blocks (a
// watchdog aborts a run that takes more than 30 seconds, as an open of a pipe
// would).

#include "FuzzCheck.h"
#include "core/Clock.h"
#include "core/FileOps.h"
#include "core/MessageBox.h"
#include "notes/FolderIndex.h"
#include "notes/NoteFileOps.h"
#include "notes/NoteTree.h"
#include "notes/NoteTreeModel.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QStringList>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace ov;

namespace {

// Real time, but retry pauses cost nothing: a failing write would otherwise
// sleep a second per attempt.
class NoWaitClock : public Clock
{
public:
    void sleepMs(int) override { }
};

// Questions (the delete question) take their safe answer, silently.
class QuietPrompter : public Prompter
{
public:
    MessageResult showMessage(MessageKind, const QString &) override { return MessageResult::No; }
};

// Reads the input a byte at a time; zeros once it is used up.
class Input
{
public:
    Input(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    { }
    bool more() const { return m_pos < m_size; }
    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    template<typename T> const T &pick(const QList<T> &list) { return list.at(byte() % list.size()); }
    QByteArray bytes(int most)
    {
        const int n = byte() % (most + 1);
        QByteArray out;
        for (int i = 0; i < n && more(); ++i)
            out.append(char(byte()));
        return out;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

// Everything below a folder, links not followed: type, permissions, times,
// bytes or link text.
QMap<QString, QByteArray> g_snapshot;
QString g_snapshotRoot;

int Record(const char *path, const struct stat *st, int, struct FTW *)
{
    QByteArray value = QByteArray::number(st->st_mode) + ' ' + QByteArray::number(qint64(st->st_mtim.tv_sec))
        + '.' + QByteArray::number(qint64(st->st_mtim.tv_nsec)) + ' ';
    if (S_ISREG(st->st_mode)) {
        QFile file(QFile::decodeName(path));
        value += file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    } else if (S_ISLNK(st->st_mode)) {
        char target[4096];
        const ssize_t n = ::readlink(path, target, sizeof target);
        value += QByteArray(target, n > 0 ? int(n) : 0);
    }
    g_snapshot.insert(QFile::decodeName(path).mid(g_snapshotRoot.size()), value);
    return 0;
}

QMap<QString, QByteArray> Snapshot(const QString &folder)
{
    g_snapshot.clear();
    g_snapshotRoot = folder;
    ::nftw(Native(folder).constData(), Record, 16, FTW_PHYS);
    return g_snapshot;
}

int MakeAccessible(const char *path, const struct stat *st, int, struct FTW *)
{
    if (S_ISDIR(st->st_mode))
        ::chmod(path, 0700);
    return 0;
}

int RemoveEntry(const char *path, const struct stat *st, int, struct FTW *)
{
    if (S_ISDIR(st->st_mode))
        ::rmdir(path);
    else
        ::unlink(path);
    return 0;
}

void RemoveTree(const QString &folder)
{
    ::nftw(Native(folder).constData(), MakeAccessible, 16, FTW_PHYS);
    ::nftw(Native(folder).constData(), RemoveEntry, 16, FTW_PHYS | FTW_DEPTH);
}

void Put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The fixed world outside the notes folder: files a careless command could
// convert, move, truncate or delete. The pipe has a folder of its own: a
// folder holding a pipe is never deleted, so the other folders are the ones
// a careless delete through a link would empty.
void MakeOutside(const QString &outside)
{
    QDir().mkpath(outside + QStringLiteral("/sub"));
    QDir().mkpath(outside + QStringLiteral("/pipes"));
    Put(outside + QStringLiteral("/letter.txt"), "Dear Ann");
    Put(outside + QStringLiteral("/report.rtf"), "{\\rtf1 Report}");
    Put(outside + QStringLiteral("/shared.rvf"), "not a note");
    Put(outside + QStringLiteral("/.shared.rvf.k3x9~"), "stale look-alike");
    Put(outside + QStringLiteral("/sub/deep.txt"), "deep");
    Put(outside + QStringLiteral("/sub/sheet.tbl"), "sheet");
    ::mkfifo(Native(outside + QStringLiteral("/pipes/pipe")).constData(), 0600);
    // Old enough to count as stale, if anything were to look here.
    const struct timespec old[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
    ::utimensat(AT_FDCWD, Native(outside + QStringLiteral("/.shared.rvf.k3x9~")).constData(), old, 0);
}

const QList<QString> kNames = {
    QStringLiteral("Plan.rvf"),
    QStringLiteral("Plan.rvf_bak"),
    QStringLiteral("Plan.rvf_bak2"),
    QStringLiteral("Plan.rvf_bak3"),
    QStringLiteral("Plan.rvf.tmp"),
    QStringLiteral("Sheet.tbl"),
    QStringLiteral("Draw.dgr"),
    QStringLiteral("Secret.rvfenc"),
    QStringLiteral("Old.txt"),
    QStringLiteral("Old.rtf"),
    QStringLiteral("_folder.cfg"),
    QStringLiteral(".Plan.rvf.k3x9~"),
    QStringLiteral("Work"),
    QStringLiteral("Linked"),
    QStringLiteral("Sub"),
    QStringLiteral("Plan-1.rvf"),
};

struct World
{
    QString root, notes, outside, trash;
    QStringList folders; // real folders made inside the notes folder
};

void Build(World &w, Input &in)
{
    w.folders = { w.notes };
    const int count = 1 + in.byte() % 24;
    for (int i = 0; i < count && in.more(); ++i) {
        const QString folder = in.pick(w.folders);
        const QString path = folder + QLatin1Char('/') + in.pick(kNames);
        const uint8_t kind = in.byte() % 10;
        // Only free names are used: building the tree must not itself reach
        // through a link made a moment before.
        struct stat st
        {
        };
        if (::lstat(Native(path).constData(), &st) == 0)
            continue;
        switch (kind) {
        case 0:
        case 1:
            if (QDir().mkpath(path))
                w.folders.append(path);
            break;
        case 2:
        case 3:
            Put(path, in.bytes(64));
            break;
        case 4: {
            const QStringList targets = { w.outside, w.outside + QStringLiteral("/sub"),
                w.outside + QStringLiteral("/letter.txt"), w.outside + QStringLiteral("/shared.rvf"),
                w.outside + QStringLiteral("/pipes/pipe"), w.outside + QStringLiteral("/missing"), w.notes, folder,
                QStringLiteral("../outside"), QStringLiteral("..") };
            ::symlink(Native(in.pick(targets)).constData(), Native(path).constData());
            break;
        }
        case 5:
            ::mkfifo(Native(path).constData(), 0600);
            break;
        case 6:
            if (QDir().mkpath(path)) {
                Put(path + QStringLiteral("/Inner.rvf"), "inner");
                ::chmod(Native(path).constData(), 0);
            }
            break;
        case 7:
            Put(path, "locked away");
            ::chmod(Native(path).constData(), 0);
            break;
        default: {
            // A stale temporary save file beside its note.
            Put(path, "note");
            const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
            const QString temp = folder + QStringLiteral("/.") + name + QStringLiteral(".zz~");
            if (::lstat(Native(temp).constData(), &st) == 0)
                break;
            Put(temp, "copy");
            const struct timespec old[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
            ::utimensat(AT_FDCWD, Native(temp).constData(), old, 0);
            break;
        }
        }
    }
}

// Every entry path of the model (folders and notes), in tree order.
QStringList EntryPaths(const NoteTreeModel &model, QList<QModelIndex> &indexes)
{
    QStringList paths;
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex child = model.index(row, 0, parent);
            paths.append(FilePathOf(model, child));
            indexes.append(child);
            walk(child);
        }
    };
    walk(model.rootIndex());
    return paths;
}

void Run(World &w, Input &in)
{
    NoteTreeModel model;
    NoteTreeFillOptions options;
    options.rootCaption = QStringLiteral("Notes");
    options.index.programFilePath = QStringLiteral("/opt/ostravelina/ostravelina");
    FillNoteTree(model, w.notes, options);

    const int steps = 1 + in.byte() % 12;
    for (int step = 0; step < steps && in.more(); ++step) {
        QList<QModelIndex> indexes;
        const QStringList paths = EntryPaths(model, indexes);
        if (paths.isEmpty())
            break; // the notes folder itself is never renamed, moved or deleted
        const QString path = in.pick(paths);
        const QString folder = in.pick(w.folders);
        const QString name = in.pick(kNames);
        switch (in.byte() % 9) {
        case 0: // save the note: lock, generations, write, unlock
        {
            // A note the user opened in a linked folder is saved where it
            // is, and one that is itself a link may be saved through it (see
            // docs/note-folders.md): those saves are the user's own writes
            // outside, so they are not made here.
            if (!LiesInside(QFileInfo(path).absolutePath(), w.notes))
                break;
            const std::unique_ptr<TMyLockFile> lock = LockNotePath(path);
            RotateBackups(path, 1 + in.byte() % 3);
            WriteFileBytes(path, in.bytes(32), true, LinkRule::Refuse);
            if (lock)
                lock->Release(true);
            break;
        }
        case 1: // rename or move a folder (or whatever the entry is)
            noteFiles().moveFolder(path, folder + QLatin1Char('/') + name);
            break;
        case 2:
            MoveFolderToTrash(path, w.trash);
            break;
        case 3:
            if (MoveFileToTrash(path, w.trash))
                DeleteBackupGenerations(path);
            break;
        case 4: {
            NoteCopySteps copy;
            copy.testWrite = in.byte() % 2;
            CopyNoteToNewName(path, folder + QLatin1Char('/') + name, copy);
            break;
        }
        case 5:
            if (!indexes.isEmpty())
                model.setColor(in.pick(indexes), QStringLiteral("FF0000"));
            SaveFolderIndex(model, options.index);
            break;
        case 6:
            RemoveStaleTemporarySaveFiles(w.notes, true, 0);
            break;
        case 7: {
            QByteArray bytes;
            ReadFileBytes(path, bytes);
            break;
        }
        default:
            FillNoteTree(model, w.notes, options);
            break;
        }
    }
}

void OnAlarm(int)
{
    static const char message[] = "fuzz_note_folder_ops: blocked for 30 seconds\n";
    [[maybe_unused]] const ssize_t written = ::write(2, message, sizeof message - 1);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    static NoWaitClock clock;
    setClock(&clock);
    static QuietPrompter prompter;
    setPrompter(&prompter);
    ::signal(SIGALRM, OnAlarm);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char pattern[] = "/tmp/ov-fuzz-folders-XXXXXX";
    if (!::mkdtemp(pattern))
        return 0;
    World w;
    w.root = QFile::decodeName(pattern);
    w.notes = w.root + QStringLiteral("/notes");
    w.outside = w.root + QStringLiteral("/outside");
    w.trash = w.root + QStringLiteral("/trash");
    QDir().mkpath(w.notes);
    QDir().mkpath(w.trash);
    MakeOutside(w.outside);
    const QMap<QString, QByteArray> before = Snapshot(w.outside);

    ::alarm(30);
    Input in(data, size);
    Build(w, in);
    Run(w, in);
    ::alarm(0);

    const QMap<QString, QByteArray> after = Snapshot(w.outside);
    if (after != before) {
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (after.value(it.key()) != it.value())
                std::fprintf(stderr, "changed outside: %s\n", qPrintable(it.key()));
        }
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (!before.contains(it.key()))
                std::fprintf(stderr, "new outside: %s\n", qPrintable(it.key()));
        }
    }
    FUZZ_CHECK(after == before);
    const QStringList top = QDir(w.root).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    FUZZ_CHECK(
        top == QStringList({ QStringLiteral("notes"), QStringLiteral("outside"), QStringLiteral("trash") }));
    RemoveTree(w.root);
    return 0;
}
