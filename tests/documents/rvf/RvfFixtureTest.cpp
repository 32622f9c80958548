// A note written by the first version of the format must keep loading with
// all its content, whatever the writer does later.

#include "documents/rvf/Rvf.h"

#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// Reads the named file from the test data directory and returns an empty array when it cannot be
// opened, so the caller's isEmpty check stops the test before anything is loaded.
QByteArray Fixture(const char *name)
{
    QFile f(QStringLiteral(OV_TEST_DATA_DIR "/rvf/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Walks the block's fragments one by one, so index 0 is the first formatted run.
QTextCharFormat FormatOfRun(const QTextBlock &block, int index)
{
    QTextBlock::iterator it = block.begin();
    for (int i = 0; i < index && !it.atEnd(); ++i)
        ++it;
    // An index past the last run gives a default format, so expectations on a missing run fail on
    // default values instead of reading an end iterator.
    return it.atEnd() ? QTextCharFormat() : it.fragment().charFormat();
}

} // namespace

TEST(RvfFixture, versionOneSampleLoadsWithAllItsContent)
{
    const QByteArray bytes = Fixture("v1-sample.rvf");
    ASSERT_FALSE(bytes.isEmpty());
    QTextDocument doc;
    const RvfLoadResult r = LoadRvf(bytes, doc);
    ASSERT_EQ(r.status, RvfLoadResult::Ok) << r.reason.toStdString();

    // toPlainText joins blocks with newlines, so the table's cells and the blocks around it each
    // add a line, some of them empty, and U+FFFC marks where the picture sits.
    const QString text
        = QStringLiteral("Heading\na link and a\nline break\none\ntwo\n\nmerged\n\ncell\n\uFFFC end "
                         "\u00e4\u4e2d\U0001F600");
    EXPECT_EQ(doc.toPlainText(), text);
    // The extractor reads the text without building a document and must agree exactly with the
    // loaded document.
    EXPECT_EQ(ExtractRvfPlainText(bytes), text);
    EXPECT_EQ(doc.defaultFont().family(), QStringLiteral("Verdana"));

    // Heading: bold, 12 pt, two bookmarks.
    const QTextBlock heading = doc.begin();
    const QTextCharFormat h = FormatOfRun(heading, 0);
    EXPECT_EQ(h.fontWeight(), QFont::Bold);
    EXPECT_EQ(h.fontPointSize(), 12.0);
    // The order of the names is part of the comparison.
    EXPECT_EQ(h.anchorNames(), (QStringList { QStringLiteral("#8"), QStringLiteral("Start") }));

    // Centred paragraph with a link and a line break.
    const QTextBlock second = heading.next();
    EXPECT_EQ(second.blockFormat().alignment(), Qt::AlignHCenter);
    const QTextCharFormat link = FormatOfRun(second, 0);
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), QStringLiteral("file://Sub/Other.rvf"));
    EXPECT_EQ(link.foreground().color(), QColor(0, 0, 255));
    // The line break stays inside the same block as a line separator; it does not start a new
    // paragraph.
    EXPECT_TRUE(second.text().contains(QChar(QChar::LineSeparator)));

    // A numbered list of two items.
    const QTextBlock one = second.next();
    ASSERT_NE(one.textList(), nullptr);
    EXPECT_EQ(one.textList()->format().style(), QTextListFormat::ListDecimal);
    // Both items hold the same QTextList object, so they form one list rather than two lists with
    // equal formats.
    EXPECT_EQ(one.textList(), one.next().textList());
    EXPECT_EQ(one.textList()->count(), 2);

    // A 2x2 table whose first row is one merged cell with a background.
    const QList<QTextFrame *> frames = doc.rootFrame()->childFrames();
    ASSERT_EQ(frames.size(), 1);
    // qobject_cast gives null when the only child frame is not a table, and the assertion stops
    // the test before it is used.
    auto *table = qobject_cast<QTextTable *>(frames.first());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(table->cellAt(0, 0).format().background().color(), QColor(255, 255, 225));
    EXPECT_EQ(table->cellAt(0, 0).format().toTableCellFormat().leftPadding(), 4.0);
    // value(0) returns a default QTextLength when no constraints were loaded, so a missing width
    // fails here instead of crashing.
    EXPECT_EQ(table->format().columnWidthConstraints().value(0), QTextLength(QTextLength::FixedLength, 60));

    // The picture, pixel for pixel.
    const QImage image
        = doc.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture1.png"))).value<QImage>();
    ASSERT_EQ(image.size(), QSize(3, 2));
    // Alpha 128 checks that translucency survives loading, not only the colour.
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 0, 0, 128));
    EXPECT_EQ(image.pixel(2, 1), qRgba(10, 200, 30, 255));
}
