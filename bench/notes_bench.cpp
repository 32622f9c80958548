// Filling the note tree of a large note location: FillNoteTree (listing,
// ordering, the model's reset, the folder index) against a plain recursive
// listing of the same folders with QDirIterator, in the same run; and the
// peak memory of a fill, measured in a process of its own.
//
//   notes_bench [--keep folder]      10,000 notes in 1,000 folders

#include "core/MessageBox.h"
#include "documents/notefile/NoteKind.h"
#include "notes/FolderIndex.h"
#include "notes/NoteTree.h"
#include "notes/NoteTreeModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ov;

namespace {

constexpr int kTopFolders = 100;
constexpr int kSubFolders = 9; // per top folder: 100 + 900 = 1,000 folders
constexpr int kNotesPerFolder = 10; // 10,000 notes
// Rounds timed per measurement. The median of 7 values is the one at index 3.
constexpr int kRounds = 7;

// Includes non-ASCII words so the generated file and folder names exercise UTF-8 paths. The
// literals are decoded with fromUtf8.
const char *const kWords[] = { "Meeting", "plan", "Budget", "ideas", "Recipe", "travel", "Ärger", "notes",
    "Project", "review", "Garden", "list", "Übersicht", "call", "Books", "draft", "Music", "weekly", "Car",
    "repair", "Health", "log", "Journal", "todo" };

// Joins one to three words, because bounded(1, 4) excludes 4, then appends the serial, e.g. "plan
// Garden 12". The serial keeps names unique within a folder even when the same words repeat.
QString RandomName(QRandomGenerator &rng, int serial)
{
    const int words = int(rng.bounded(1, 4));
    QString name;
    for (int i = 0; i < words; ++i) {
        if (i)
            name += QLatin1Char(' ');
        name += QString::fromUtf8(kWords[rng.bounded(int(std::size(kWords)))]);
    }
    return name + QLatin1Char(' ') + QString::number(serial);
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the file opens and every byte is written; QFile's destructor closes the file.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The location: 1,000 folders of 10 notes each (mostly text notes, some
// sheets, diagrams and encrypted notes), backup generations beside a fifth of
// the notes, a lock file here and there, and a folder index decorating 300
// entries.
bool Generate(const QString &root)
{
    // A fixed seed, so every generated location has the same names, kinds and decorations.
    QRandomGenerator rng(4711);
    const QByteArray content(600, 'n');
    int serial = 0;
    NoteTreeModel model;
    // The tree is built in memory beside the files so that a folder index can be saved for exactly
    // the generated entries.
    auto tree = std::make_unique<NoteTreeModel::Node>();
    tree->data = { QStringLiteral("Notes"), etFolder, {} };
    auto addNotes = [&](const QString &folder, NoteTreeModel::Node &node) {
        for (int n = 0; n < kNotesPerFolder; ++n) {
            // Rolls 0–6 give a text note (70%), 7 a sheet, 8 a diagram and 9 an encrypted note.
            const quint32 roll = rng.bounded(10u);
            const int kind = roll < 7 ? etText
                : roll == 7           ? etSpreadsheet
                : roll == 8           ? etDiagram
                                      : etEncrypted;
            // One serial counter is shared by folders and notes and incremented before use, so
            // names never repeat anywhere in the location.
            const QString name = RandomName(rng, ++serial);
            const QString path = folder + QLatin1Char('/') + name + NoteExtension(kind);
            if (!WriteFile(path, content))
                return false;
            // A backup file goes beside every fifth note (serials 5, 10, 15…). It exists on disk
            // but is not added to the tree.
            if (serial % 5 == 0 && !WriteFile(path + QStringLiteral("_bak"), content))
                return false;
            // Every 97th note also gets an empty .tmp file. Like the backups, it is not in the
            // tree, so the on-disk file count exceeds the tree's note count.
            if (serial % 97 == 0 && !WriteFile(path + QStringLiteral(".tmp"), {}))
                return false;
            NoteTreeModel::Node *entry = node.addChild({ name, kind, {} });
            // Every 40th note gets a colour, one of the decorations the folder index has to store.
            if (serial % 40 == 0)
                entry->data.color = QStringLiteral("C00000");
        }
        return true;
    };
    for (int t = 0; t < kTopFolders; ++t) {
        // Top folders also consume serials, so the serials of notes and folders interleave.
        const QString topName = RandomName(rng, ++serial);
        const QString top = root + QLatin1Char('/') + topName;
        if (!QDir().mkpath(top))
            return false;
        NoteTreeModel::Node *topNode = tree->addChild({ topName, etFolder, {} });
        // Every other top folder is marked expanded, giving the index expansion states to store as
        // well.
        topNode->expanded = t % 2 == 0;
        if (t % 3 == 0)
            topNode->data.color = QStringLiteral("0000C0");
        if (!addNotes(top, *topNode))
            return false;
        for (int s = 0; s < kSubFolders; ++s) {
            const QString subName = RandomName(rng, ++serial);
            const QString sub = top + QLatin1Char('/') + subName;
            if (!QDir().mkpath(sub))
                return false;
            NoteTreeModel::Node *subNode = topNode->addChild({ subName, etFolder, {} });
            if (s % 4 == 0)
                subNode->data.color = QStringLiteral("008000");
            if (!addNotes(sub, *subNode))
                return false;
        }
    }
    // The tree is sorted before resetTree takes ownership of it by move, along with the root path.
    // The index is then saved from the model that was just reset.
    model.sortTree(*tree);
    model.resetTree(std::move(tree), root);
    return SaveFolderIndex(model, { QCoreApplication::applicationFilePath(), true });
}

struct Counts
{
    int folders = 0;
    int files = 0;
};

// What any program pays to learn the tree: every entry's name and whether it
// is a folder.
Counts PlainListing(const QString &root)
{
    Counts counts;
    // Hidden and System are included so the listing also sees the backup and .tmp files.
    // NoDotAndDotDot drops "." and "..".
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.fileName().isEmpty())
            continue;
        if (info.isDir())
            ++counts.folders;
        else
            ++counts.files;
    }
    return counts;
}

// The same options serve every fill and every SaveFolderIndex call, so timed saves use the same
// index settings as the fills.
NoteTreeFillOptions Options()
{
    NoteTreeFillOptions options;
    options.rootCaption = QStringLiteral("Notes");
    options.index = { QCoreApplication::applicationFilePath(), true };
    return options;
}

Counts TreeCounts(const NoteTreeModel &model)
{
    Counts counts;
    model.forEachNode([&](const NoteTreeModel::Node &n) {
        // The root node, the only one without a parent, is the caption rather than a folder on
        // disk, so it is not counted.
        if (n.parent == nullptr)
            return;
        if (n.data.isFolder())
            ++counts.folders;
        else
            ++counts.files;
    });
    return counts;
}

// Reads the Linux /proc/self/status file and returns the first number after the field's label. For
// "VmHWM:    12345 kB" it returns 12345. Returns -1 when the file cannot be opened or the field is
// absent.
long StatusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// A process of its own: the peak resident size before and after one fill.
int FillOnly(const QString &root)
{
    // VmHWM is the peak resident size. It is read before the model is built so that main can
    // compare the peak before and after the fill.
    const long before = StatusKiB("VmHWM:");
    NoteTreeModel model;
    FillNoteTree(model, root, Options());
    const Counts counts = TreeCounts(model);
    // Prints three space-separated numbers (peak before, peak after, note count) that main parses.
    std::printf("%ld %ld %d\n", before, StatusKiB("VmHWM:"), counts.files);
    return 0;
}

// Starts this same executable with `args` and waits with no timeout. The child's stderr is passed
// through to ours. Succeeds only on a normal exit with code 0.
bool RunSelf(const QStringList &args, QByteArray *output)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), args);
    child.waitForFinished(-1);
    *output = child.readAllStandardOutput();
    std::fputs(child.readAllStandardError().constData(), stderr);
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

// Takes its argument by value, so sorting leaves the caller's vector untouched. With an even count
// it returns the upper of the two middle values.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Answers every message with Ok and echoes its text to stderr, so a message during generating or
// filling never waits for a person.
class QuietPrompter : public Prompter
{
public:
    MessageResult showMessage(MessageKind, const QString &text) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return MessageResult::Ok;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QuietPrompter prompter;
    setPrompter(&prompter);
    const QStringList args = app.arguments();
    // The internal mode used by the child process started from RunSelf below.
    if (args.size() == 3 && args[1] == u"--fill-only")
        return FillOnly(args[2]);

    QTemporaryDir temp;
    QString root = temp.path() + QStringLiteral("/notes");
    // With --keep, the folder is reused, and generation is skipped when a folder index already
    // exists there.
    if (args.size() == 3 && args[1] == u"--keep")
        root = args[2];
    if (!QFileInfo::exists(root + QLatin1Char('/') + QLatin1String(kFolderIndexFileName))) {
        QDir().mkpath(root);
        QElapsedTimer generating;
        generating.start();
        if (!Generate(root)) {
            std::fprintf(stderr, "generating the location failed\n");
            return 1;
        }
        std::printf("generated %s in %.0f ms\n", qPrintable(root), generating.nsecsElapsed() / 1e6);
    }

    // The memory figure first, while this process is small.
    QByteArray memory;
    // Runs before this process has listed or filled anything, so the child starts small.
    if (!RunSelf({ QStringLiteral("--fill-only"), root }, &memory)) {
        std::fprintf(stderr, "the fill in a process of its own failed\n");
        return 1;
    }

    // The counts from this first listing are the ones reported; the call also brings the folders
    // into the file system cache, so the timed rounds do not pay for cold reads.
    const Counts listed = PlainListing(root); // also warms the cache
    std::vector<double> listing, filling, saving;
    NoteTreeModel model;
    Counts shown;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        PlainListing(root);
        listing.push_back(timer.nsecsElapsed() / 1e6);

        // A new model every round, so each timed fill starts from an empty model rather than
        // refilling one.
        NoteTreeModel fresh; // a first fill, as at start
        timer.start();
        FillNoteTree(fresh, root, Options());
        filling.push_back(timer.nsecsElapsed() / 1e6);
        shown = TreeCounts(fresh);

        timer.start();
        // Times the index save of the model just filled, using the same index settings as the
        // fills.
        SaveFolderIndex(fresh, Options().index);
        saving.push_back(timer.nsecsElapsed() / 1e6);
    }

    std::printf("location: %d folders, %d files on disk; tree: %d folders, %d notes\n", listed.folders,
        listed.files, shown.folders, shown.files);
    const double list = Median(listing);
    const double fill = Median(filling);
    std::printf("plain QDirIterator listing   %8.1f ms (median of %d)\n", list, kRounds);
    std::printf("FillNoteTree                 %8.1f ms (median of %d)\n", fill, kRounds);
    // The target is a fill at most three times the plain listing, e.g. 40 ms of listing allows up
    // to 120 ms of fill.
    std::printf("ratio fill / listing         %8.2f (target at most 3)\n", fill / list);
    std::printf("SaveFolderIndex              %8.1f ms (median of %d)\n", Median(saving), kRounds);

    // Expects the child's three numbers. Any other shape leaves the memory line out; dividing by
    // 1024 turns KiB into MB.
    const QList<QByteArray> figures = memory.trimmed().split(' ');
    if (figures.size() == 3) {
        const double before = figures[0].toLong() / 1024.0;
        const double after = figures[1].toLong() / 1024.0;
        std::printf("peak memory of a fill        %8.1f MB (process before the fill %.1f MB, %s notes; "
                    "target under 100 MB)\n",
            after, before, figures[2].constData());
    }
    return 0;
}
