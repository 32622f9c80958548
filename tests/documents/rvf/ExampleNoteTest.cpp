/*
 * Loads the example note shipped in the resources and compares it with the HTML it was built from.
 * Both are reduced to plain text, which must be identical and start with the welcome line. The
 * note's own structure is then walked and must still hold one top-level table, six list
 * paragraphs, a "#welcome" link and the bookmark it points to.
 */
#include "documents/rvf/Rvf.h"
#include "support/TestFiles.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace ov;

// The example note the first start copies is written by a tool from its
// HTML source; it must load cleanly and still say what the source says.
TEST(ExampleNote, helloNoteMatchesItsSourceAndShowsTheFeatures)
{
    const QByteArray bytes
        = test::readAll(QStringLiteral(OV_SOURCE_DIR "/resources/templates/examples/Hello.rvf"));
    ASSERT_FALSE(bytes.isEmpty());
    QTextDocument note;
    ASSERT_EQ(LoadRvf(bytes, note).status, RvfLoadResult::Ok);

    QTextDocument source;
    source.setHtml(
        QString::fromUtf8(test::readAll(QStringLiteral(OV_SOURCE_DIR "/tools/example-notes/Hello.html"))));
    // Comparing plain text against Qt's own HTML import catches wording drift between the two
    // files, whatever formats were mapped.
    EXPECT_EQ(note.toPlainText(), source.toPlainText());
    EXPECT_TRUE(note.toPlainText().startsWith(QStringLiteral("Welcome to Ostravelina")));

    int tables = 0;
    int listItems = 0;
    bool link = false;
    bool bookmark = false;
    // Blocks are counted, not lists: each paragraph in any list adds one, so 6 is the total number
    // of list items across all lists.
    for (QTextBlock b = note.begin(); b.isValid(); b = b.next()) {
        if (b.textList())
            ++listItems;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            link = link || f.anchorHref() == QStringLiteral("#welcome");
            bookmark = bookmark || f.anchorNames().contains(QStringLiteral("welcome"));
        }
    }
    // Only direct children of the root frame count, so a table inside another table's cell would
    // not be counted.
    for (QTextFrame *frame : note.rootFrame()->childFrames())
        tables += qobject_cast<QTextTable *>(frame) ? 1 : 0;
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(listItems, 6);
    EXPECT_TRUE(link);
    EXPECT_TRUE(bookmark);
}
