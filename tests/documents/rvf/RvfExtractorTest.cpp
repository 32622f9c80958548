// The plain-text extractor gives exactly the loaded document's plain text,
// without the document, and reads no further into a file than the text.

#include "support/RandomDocument.h"
#include "documents/rvf/Rvf.h"
#include "documents/rvf/RvfContainer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace ov;

namespace {

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Documents whose plain text has every kind of separator: paragraphs, line
// breaks, tables (cell marks), nested tables, pictures, non-breaking spaces,
// tabs, characters outside the basic plane.
QList<QByteArray> VariedFiles()
{
    QList<QByteArray> files;
    {
        QTextDocument doc;
        files << SaveRvf(doc);
    }
    {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("\n\nleading and trailing empty lines\n\n"));
        files << SaveRvf(doc);
    }
    {
        QTextDocument doc;
        QTextCursor c(&doc);
        c.insertText(
            QStringLiteral("a\u00a0b\tc") + QChar(QChar::LineSeparator) + QStringLiteral("\U0001F600"));
        QTextTable *t = c.insertTable(2, 2);
        t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("cell"));
        t->cellAt(1, 1)
            .firstCursorPosition()
            .insertTable(1, 2)
            ->cellAt(0, 1)
            .firstCursorPosition()
            .insertText(QStringLiteral("inner"));
        c.movePosition(QTextCursor::End);
        c.insertImage(QStringLiteral("no-such-picture"));
        c.insertText(QStringLiteral("end"));
        files << SaveRvf(doc);
    }
    for (quint32 seed = 1000; seed < 1060; ++seed) {
        QRandomGenerator rng(seed);
        QTextDocument doc;
        ov::test::FillRandomDocument(doc, rng, int(rng.bounded(1, 50)));
        files << SaveRvf(doc);
    }
    return files;
}

} // namespace

TEST(RvfExtractor, givesTheLoadedDocumentsPlainText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QList<QByteArray> files = VariedFiles();
    for (qsizetype i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        QTextDocument loaded;
        ASSERT_EQ(LoadRvf(files[i], loaded).status, RvfLoadResult::Ok);
        const QString expected = loaded.toPlainText();
        EXPECT_EQ(ExtractRvfPlainText(files[i]), expected);
        const QString path = dir.filePath(QStringLiteral("n%1.rvf").arg(i));
        ASSERT_TRUE(WriteFile(path, files[i]));
        EXPECT_EQ(ExtractRvfPlainTextFromFile(path), expected);
    }
}

TEST(RvfExtractor, fileExtractorReadsNothingBeyondTheTextSection)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("only this\nis needed"));
    QByteArray bytes = RvfHeaderLine();
    AppendRvfSection(bytes, "text", doc.toPlainText().toUtf8());
    // What follows the text is cut off in the middle of a section: a reader
    // that went on would find nothing readable.
    bytes += "document 999999 00000000\n{\"bo";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.rvf"));
    ASSERT_TRUE(WriteFile(path, bytes));
    EXPECT_EQ(ExtractRvfPlainTextFromFile(path), doc.toPlainText());
    EXPECT_EQ(ExtractRvfPlainText(bytes), doc.toPlainText());
}

TEST(RvfExtractor, findsTheTextSectionBehindOtherSections)
{
    // A later writer may put other sections first; the extractor skips them.
    QByteArray bytes = RvfHeaderLine();
    AppendRvfSection(bytes, "future.thing", "with\nline\nbreaks\n");
    AppendRvfSection(bytes, "text", "found");
    AppendRvfEnd(bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("later.rvf"));
    ASSERT_TRUE(WriteFile(path, bytes));
    EXPECT_EQ(ExtractRvfPlainTextFromFile(path), QStringLiteral("found"));
    EXPECT_EQ(ExtractRvfPlainText(bytes), QStringLiteral("found"));
}

TEST(RvfExtractor, refusesWhatItCannotReadExactly)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("some text"));
    const QByteArray good = SaveRvf(doc);
    QByteArray flipped = good;
    flipped[flipped.indexOf("some")] = 'S'; // the text's checksum no longer matches
    QByteArray future = good;
    future.replace(0, 7, "OVRVF 3");
    QByteArray noText = RvfHeaderLine();
    AppendRvfSection(noText, "document", "{}");
    AppendRvfEnd(noText);

    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        { "empty", QByteArray() },
        { "garbage", QByteArray("\x00\x01garbage\n", 10) },
        { "other format", QByteArray("{\\rtf1 hello}") },
        { "damaged text", flipped },
        { "future version", future },
        { "cut inside the text", good.left(good.indexOf("text")) + "text 9 00000000\nsome" },
        { "no text section", noText },
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ExtractRvfPlainText(c.bytes).has_value());
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".rvf"));
        ASSERT_TRUE(WriteFile(path, c.bytes));
        EXPECT_FALSE(ExtractRvfPlainTextFromFile(path).has_value());
    }
    EXPECT_FALSE(ExtractRvfPlainTextFromFile(dir.filePath(QStringLiteral("missing.rvf"))).has_value());
    EXPECT_FALSE(ExtractRvfPlainTextFromFile(dir.path()).has_value()); // a folder
    // A named pipe under a note's name, directly and behind a link: without
    // a writer, a plain open would never return.
    const QString pipe = dir.filePath(QStringLiteral("pipe.rvf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, dir.filePath(QStringLiteral("link.rvf"))));
    EXPECT_FALSE(ExtractRvfPlainTextFromFile(pipe).has_value());
    EXPECT_FALSE(ExtractRvfPlainTextFromFile(dir.filePath(QStringLiteral("link.rvf"))).has_value());
}

TEST(RvfExtractor, textSectionReaderBeyondOneReadAndWithAReusedBuffer)
{
    // Texts and sections around and beyond the reader's 64 KiB read: a
    // large section to skip before the text, a text longer than one read,
    // a text that begins exactly where the first read ends, tiny files.
    const QByteArray longText = QByteArray("long text ").repeated(20000);
    const auto file = [](QByteArrayView before, QByteArrayView text) {
        QByteArray bytes = RvfHeaderLine();
        if (!before.isEmpty())
            AppendRvfSection(bytes, "future.big", before);
        AppendRvfSection(bytes, "text", text);
        AppendRvfSection(bytes, "document", "{}");
        AppendRvfEnd(bytes);
        return bytes;
    };
    // Header line, section line "future.big N crc\n", payload, "\n", then
    // "text ..." at byte 65536.
    const QByteArray header = RvfHeaderLine();
    const qsizetype fillerSize = 65536 - header.size() - qsizetype(sizeof("future.big 65498 00000000\n") - 1) - 1;
    const QByteArray atBoundary = file(QByteArray(fillerSize, 'x'), "right after the first read");
    ASSERT_EQ(atBoundary.indexOf("text "), 65536);

    const QByteArray good = file({}, longText);
    const struct
    {
        const char *name;
        QByteArray bytes;
        std::optional<QByteArray> text;
    } cases[] = {
        { "big section before", file(QByteArray(200000, 'p'), "after the big one"), QByteArray("after the big one") },
        { "text longer than a read", good, longText },
        { "text at the read's end", atBoundary, QByteArray("right after the first read") },
        { "empty text", file({}, {}), QByteArray() },
        // Read right after the long text with the same buffer: the stale
        // bytes of the earlier file must not complete the cut one.
        { "cut long text", good.left(good.size() / 2), std::nullopt },
        { "header only", header, std::nullopt },
        { "header without line end", header.chopped(1), std::nullopt },
        { "section length beyond the end", header + "text 999999 00000000\nabc\n", std::nullopt },
    };
    QTemporaryDir dir;
    QByteArray buffer;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(WriteFile(path, c.bytes));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const std::optional<QByteArrayView> text = ReadRvfTextSection(int(f.handle()), f.size(), buffer);
        ASSERT_EQ(text.has_value(), c.text.has_value());
        if (text) {
            EXPECT_EQ(text->toByteArray(), *c.text);
        }
        EXPECT_EQ(ExtractRvfPlainTextFromFile(path).has_value(), c.text.has_value());
    }
}
