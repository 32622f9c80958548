// Reading the plain text of many ".rvf" notes, as global search does: the
// extractor (header and text section only) against loading every note into a
// QTextDocument, and against loading and laying it out.
//
//   rvf_bench [notes]      (default 10000 generated notes)

#include "../tests/support/RandomDocument.h"
#include "documents/rvf/Rvf.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstdio>

using namespace ov;

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so the loading loops still
// call LoadRvf rather than stopping.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Prints the total in milliseconds and the cost per note, ns / 1e3 / notes: 50,000,000 ns over
// 10,000 notes gives 5.0 us per note. The hit count is printed beside each figure so the three
// ways can be compared on what they found.
void Report(const char *what, qint64 ns, int notes, int hits)
{
    std::printf(
        "%-34s %9.1f ms  %8.1f us/note  (%d notes contain \"ab\")\n", what, ns / 1e6, ns / 1e3 / notes, hits);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The note count comes from the first argument; text that is not a number gives 0 from toInt.
    const int notes = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    qint64 bytes = 0;
    QStringList paths;
    for (int i = 0; i < notes; ++i) {
        // Seeded with the note's index plus one, so every run generates the same notes.
        QRandomGenerator rng(quint32(i + 1));
        QTextDocument doc;
        ov::test::FillRandomDocument(doc, rng, int(rng.bounded(10, 60)));
        const QByteArray data = SaveRvf(doc);
        const QString path = dir.filePath(QStringLiteral("note%1.rvf").arg(i));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            return 1;
        bytes += data.size();
        paths << path;
    }
    std::printf("%d notes, %.1f MB, %.1f KB per note on average\n", notes, bytes / 1e6, bytes / 1e3 / notes);

    const QString word = QStringLiteral("ab");
    QElapsedTimer timer;

    timer.start();
    int hits = 0;
    for (const QString &p : std::as_const(paths)) {
        // An empty optional counts as no hit; the && keeps the dereference from running on it.
        const std::optional<QString> text = ExtractRvfPlainTextFromFile(p);
        hits += text && text->contains(word);
    }
    Report("extractor (file)", timer.nsecsElapsed(), notes, hits);

    timer.start();
    hits = 0;
    for (const QString &p : std::as_const(paths)) {
        QTextDocument doc;
        LoadRvf(ReadAll(p), doc);
        hits += doc.toPlainText().contains(word);
    }
    Report("read + LoadRvf into QTextDocument", timer.nsecsElapsed(), notes, hits);

    timer.start();
    hits = 0;
    for (const QString &p : std::as_const(paths)) {
        QTextDocument doc;
        LoadRvf(ReadAll(p), doc);
        // A fixed width of 600 gives the layout a width to wrap against; asking for documentSize
        // on the next line then lays out every line.
        doc.setTextWidth(600);
        (void)doc.documentLayout()->documentSize(); // lays the whole document out
        hits += doc.toPlainText().contains(word);
    }
    Report("read + LoadRvf + layout", timer.nsecsElapsed(), notes, hits);
    return 0;
}
