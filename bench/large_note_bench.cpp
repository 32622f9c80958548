// Opening and saving large notes (1 MB and 5 MB of text with formatting,
// tables and pictures) against baselines measured in the same run:
//   open baseline: QTextDocument::setPlainText of the same text;
//   write baseline: writing the note's bytes to a file.
// Targets: open <= 2x the open baseline; save (SaveRvf and the write) <= 1x
// the open baseline. Also the file's size against the RTF of the same
// document, and how the .rvf file is made up.
//
//   large_note_bench [runs] [megabytes...]   (default 3 runs, the best counts;
//                                             notes of 1 and 5 MB)

#include "documents/rtf/Rtf.h"
#include "documents/rvf/Rvf.h"
#include "documents/rvf/RvfContainer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

using namespace ov;

namespace {

// A note of about `textBytes` characters: paragraphs with bold, italic and
// coloured words, a heading every 40 paragraphs, a 4x3 table every 60 and a
// picture every 100 (20 different pictures).
void BuildLargeNote(QTextDocument &doc, qsizetype textBytes)
{
    QTextCursor cursor(&doc);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    QTextCharFormat red;
    red.setForeground(QColor(200, 30, 30));
    QTextCharFormat heading;
    heading.setFontPointSize(16);
    heading.setFontWeight(QFont::Bold);
    for (int i = 0; i < 20; ++i) {
        QImage picture(48, 32, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 18, 200, 220));
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic%1").arg(i)), picture);
    }
    const QString words[] = { QStringLiteral("alpha "), QStringLiteral("beta "), QStringLiteral("gamma "),
        QStringLiteral("delta "), QStringLiteral("epsilon "), QStringLiteral("zeta ") };
    int paragraph = 0;
    while (doc.characterCount() < textBytes) {
        if (paragraph % 40 == 0) {
            cursor.insertText(QStringLiteral("Section %1").arg(paragraph / 40), heading);
            cursor.insertBlock();
        }
        for (int w = 0; w < 24; ++w) {
            const QTextCharFormat &format = w % 7 == 3 ? bold
                : w % 11 == 5                          ? italic
                : w % 13 == 8                          ? red
                                                       : plain;
            cursor.insertText(words[(paragraph + w) % 6], format);
        }
        if (paragraph % 100 == 50) {
            QTextImageFormat image;
            image.setName(QStringLiteral("pic%1").arg((paragraph / 100) % 20));
            cursor.insertImage(image);
        }
        cursor.insertBlock(QTextBlockFormat(), plain);
        if (paragraph % 60 == 30) {
            QTextTable *table = cursor.insertTable(4, 3);
            for (int cell = 0; cell < 12; ++cell) {
                QTextCursor c = table->cellAt(cell / 3, cell % 3).firstCursorPosition();
                c.insertText(QStringLiteral("cell %1").arg(cell), cell < 3 ? bold : plain);
            }
            cursor.movePosition(QTextCursor::End);
        }
        ++paragraph;
    }
}

double ThreadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The best of `runs` timings, in milliseconds: wall clock, and the CPU time
// of this thread (steadier on a shared machine, where the wall clock counts
// the time other processes hold the cores).
struct Timing
{
    double wall = 1e300;
    double cpu = 1e300;
};

Timing Best(int runs, const std::function<void()> &work)
{
    Timing best;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        const double cpu = ThreadCpuMs();
        timer.start();
        work();
        best.wall = std::min(best.wall, timer.nsecsElapsed() / 1e6);
        best.cpu = std::min(best.cpu, ThreadCpuMs() - cpu);
    }
    return best;
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
        && file.flush();
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = std::max(1, argc > 1 ? QByteArray(argv[1]).toInt() : 3);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    std::printf("%-6s %9s %9s %9s %9s %9s %8s %8s  %s\n", "note", "setPlain", "open", "save", "write",
        "open/x", "save/x", "", "sizes");
    QList<qsizetype> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.append(std::max(1, QByteArray(argv[i]).toInt()));
    if (sizes.isEmpty())
        sizes = { 1, 5 };
    for (const qsizetype megabytes : std::as_const(sizes)) {
        QTextDocument source;
        BuildLargeNote(source, megabytes * 1000 * 1000);
        const QString text = source.toPlainText();
        const QByteArray rvf = SaveRvf(source);
        const QByteArray rtf = SaveRtf(source);
        const QString path = dir.filePath(QStringLiteral("large%1.rvf").arg(megabytes));
        if (rvf.isEmpty() || !WriteBytes(path, rvf))
            return 1;

        const Timing setPlain = Best(runs, [&] {
            QTextDocument doc;
            doc.setPlainText(text);
        });
        bool loaded = true;
        const Timing open = Best(runs, [&] {
            QTextDocument doc;
            loaded = LoadRvf(ReadBytes(path), doc).loaded() && loaded;
        });
        const Timing save = Best(runs, [&] {
            QByteArray bytes;
            SaveRvf(source, bytes);
            WriteBytes(path, bytes);
        });
        const Timing write = Best(runs, [&] { WriteBytes(path, rvf); });

        // How the file is made up: the text section against the document.
        const RvfContainer container = ParseRvfContainer(rvf);
        const RvfSection *textSection = container.find("text");
        const RvfSection *documentSection = container.find("document");
        std::printf("%2lld MB  %7.1fms %7.1fms %7.1fms %7.1fms %8.2fx %7.2fx %8s  text %.2f MB, "
                    ".rvf %.2f MB (text section %.2f MB, document %.2f MB), .rtf %.2f MB%s\n",
            static_cast<long long>(megabytes), setPlain.wall, open.wall, save.wall, write.wall,
            open.wall / setPlain.wall, save.wall / setPlain.wall, "", text.toUtf8().size() / 1e6,
            rvf.size() / 1e6, textSection ? textSection->data.size() / 1e6 : 0.0,
            documentSection ? documentSection->data.size() / 1e6 : 0.0, rtf.size() / 1e6,
            loaded ? "" : "  LOAD FAILED");
        std::printf("  CPU  %7.1fms %7.1fms %7.1fms %7.1fms %8.2fx %7.2fx\n", setPlain.cpu, open.cpu,
            save.cpu, write.cpu, open.cpu / setPlain.cpu, save.cpu / setPlain.cpu);
    }
    std::printf("open/x and save/x: against the setPlainText baseline (targets: open <= 2x, save <= 1x);\n"
                "CPU: the same runs in CPU time of the thread\n");
    return 0;
}
