// The global search over a generated note location: 10,000 text notes in
// 100 folders, about 50 MB, searched single-threaded and on every core,
// against `grep -rli` and (when installed) ripgrep over the same files in
// the same run. Reports the best of several warm runs (the machine's other
// work only ever adds time) and the time until the first result arrived.
// The single-threaded figures of the search, grep and rg -j1 are taken on
// the first processor alone, so they compete on equal terms; the load
// average is printed before and after.
//
//   search_bench [--keep folder]      generate into folder and keep it

#include "documents/rvf/Rvf.h"
#include "notes/search/GlobalSearch.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <sched.h>

using namespace ov;

namespace {

constexpr int kFolders = 100;
constexpr int kNotesPerFolder = 100;
constexpr int kWordsPerNote = 700; // about 5 KB of text per note
constexpr int kRounds = 5;
const char kRareWord[] = "Zebraquartz"; // in every 100th note
const char kLateWord[] = "lastline"; // at the end of every 10th note

const char *const kWords[] = { "meeting", "plan", "budget", "ideas", "recipe", "travel", "Ärger", "notes",
    "project", "review", "garden", "list", "Übersicht", "call", "books", "draft", "music", "weekly", "car",
    "repair", "health", "log", "journal", "todo", "the", "and", "of", "to", "in", "for", "with", "on" };

qint64 generate(const QString &root)
{
    QRandomGenerator rng(21);
    qint64 bytes = 0;
    int serial = 0;
    for (int f = 0; f < kFolders; ++f) {
        const QString folder = root + QStringLiteral("/Folder %1").arg(f);
        QDir().mkpath(folder);
        for (int n = 0; n < kNotesPerFolder; ++n, ++serial) {
            QString text;
            text.reserve(kWordsPerNote * 8);
            for (int w = 0; w < kWordsPerNote; ++w) {
                text += QString::fromUtf8(kWords[rng.bounded(int(std::size(kWords)))]);
                text += (w % 12 == 11) ? QLatin1Char('\n') : QLatin1Char(' ');
            }
            if (serial % 100 == 37)
                text.insert(text.size() / 2, QLatin1String(kRareWord) + QLatin1Char(' '));
            if (serial % 10 == 3)
                text += QLatin1String(kLateWord);
            QTextDocument doc;
            doc.setPlainText(text);
            const QByteArray data = SaveRvf(doc);
            QFile file(folder + QStringLiteral("/note %1.rvf").arg(serial));
            if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
                return -1;
            bytes += data.size();
        }
    }
    return bytes;
}

double best(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

// Pins the calling thread to the first processor (or lets it run anywhere
// again): the single-threaded figures are taken there, for the search and
// for the tools alike.
void pinToFirstProcessor(bool pin)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const int count = pin ? 1 : CPU_SETSIZE;
    for (int i = 0; i < count; ++i)
        CPU_SET(i, &set);
    sched_setaffinity(0, sizeof set, &set);
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2)
                                       : QStringLiteral("?");
}

qint64 folderBytes(const QString &root)
{
    qint64 bytes = 0;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

struct Timing
{
    double total = 0; // ms, best run
    double first = 0; // ms to the first result, best run
    qsizetype hits = 0;
};

Timing timeSearch(const QString &root, const QString &word, int threads)
{
    pinToFirstProcessor(threads == 1);
    std::vector<double> totals, firsts;
    qsizetype hits = 0;
    for (int r = 0; r < kRounds; ++r) {
        SearchRequest request { root, root, SearchScope::AllFolders, { { word }, true, false, false } };
        QElapsedTimer timer;
        double first = -1;
        timer.start();
        hits = GlobalSearch()
                   .run(request, threads,
                       [&](const SearchResult &) {
                           if (first < 0)
                               first = timer.nsecsElapsed() / 1e6;
                       })
                   .size();
        totals.push_back(timer.nsecsElapsed() / 1e6);
        firsts.push_back(first);
    }
    pinToFirstProcessor(false);
    return { best(totals), best(firsts), hits };
}

Timing timeTool(const QString &program, const QStringList &args, bool firstProcessor = false)
{
    pinToFirstProcessor(firstProcessor); // inherited by the tool
    std::vector<double> totals;
    qsizetype hits = 0;
    for (int r = 0; r < kRounds; ++r) {
        QProcess p;
        QElapsedTimer timer;
        timer.start();
        p.start(program, args);
        p.waitForFinished(-1);
        totals.push_back(timer.nsecsElapsed() / 1e6);
        hits = p.readAllStandardOutput().count('\n');
    }
    pinToFirstProcessor(false);
    return { best(totals), 0, hits };
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTemporaryDir temp;
    QString root = temp.path();
    if (args.size() > 2 && args.at(1) == QLatin1String("--keep"))
        root = args.at(2);
    QElapsedTimer timer;
    timer.start();
    qint64 bytes = 0;
    if (!QFileInfo::exists(root + QStringLiteral("/Folder 0"))) {
        bytes = generate(root);
        if (bytes < 0) {
            std::fprintf(stderr, "could not write the notes\n");
            return 1;
        }
    } else {
        bytes = folderBytes(root);
    }
    std::printf("load average before: %s\n", qPrintable(loadAverage()));
    std::printf("notes: %d in %d folders, %.1f MB, generated in %.1f s\n", kFolders * kNotesPerFolder,
        kFolders, bytes / 1e6, timer.elapsed() / 1e3);

    std::printf("best of %d warm runs; * on the first processor alone\n", kRounds);
    const int cores = qMax(1, QThread::idealThreadCount());
    const bool haveRg = !QStandardPaths::findExecutable(QStringLiteral("rg")).isEmpty();
    for (const char *word : { kRareWord, kLateWord }) {
        const QString w = QString::fromUtf8(word);
        // One untimed pass fills the page cache for every contender.
        timeTool(QStringLiteral("grep"), { QStringLiteral("-rli"), w, root });
        const Timing one = timeSearch(root, w, 1);
        const Timing all = timeSearch(root, w, cores);
        const Timing grep = timeTool(QStringLiteral("grep"), { QStringLiteral("-rli"), w, root }, true);
        std::printf("\nsearch \"%s\" (%lld notes match)\n", word, static_cast<long long>(one.hits));
        std::printf("  global search, 1 thread *   %8.1f ms  first result after %6.1f ms  (%.2fx grep)\n",
            one.total, one.first, one.total / grep.total);
        std::printf("  global search, %d threads    %8.1f ms  first result after %6.1f ms\n", cores, all.total,
            all.first);
        std::printf("  grep -rli *                 %8.1f ms  (%lld files)\n", grep.total,
            static_cast<long long>(grep.hits));
        if (haveRg) {
            const Timing rg1
                = timeTool(QStringLiteral("rg"), { QStringLiteral("-li"), QStringLiteral("-j1"), w, root }, true);
            const Timing rg = timeTool(QStringLiteral("rg"), { QStringLiteral("-li"), w, root });
            std::printf("  rg -li -j1 *                %8.1f ms  (%lld files)\n", rg1.total,
                static_cast<long long>(rg1.hits));
            std::printf("  rg -li                      %8.1f ms  (%.2fx the global search on %d threads)\n",
                rg.total, all.total / rg.total, cores);
        } else {
            std::printf("  rg: not installed (package ripgrep)\n");
        }
    }
    std::printf("\nload average after: %s\n", qPrintable(loadAverage()));
    return 0;
}
