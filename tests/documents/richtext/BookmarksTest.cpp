/*
 * Tests bookmarks kept inside a QTextDocument: named ones set at a position, quick ones numbered
 * #0, #8 and #9, listing, lookup and removal. Setting or removing a bookmark marks the document as
 * modified but leaves its plain text unchanged. Bookmarks also survive a save to RVF bytes and a
 * load back. The named helper filters the full list by name, so a test can count how many
 * bookmarks share one name.
 */
#include "documents/richtext/Bookmarks.h"

#include "documents/rvf/Rvf.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace ov;

namespace {

QList<Bookmark> named(const QTextDocument &doc, const QString &name)
{
    QList<Bookmark> found;
    for (const Bookmark &b : ListBookmarks(doc)) {
        if (b.name == name)
            found.append(b);
    }
    return found;
}

TEST(Bookmarks, quickBookmarkSetTwiceLeavesExactlyOne)
{
    QTextDocument doc(QStringLiteral("first line\nsecond line"));
    // Setting quick bookmark 8 again at 14 moves it there rather than adding a second #8.
    ASSERT_TRUE(SetQuickBookmark(doc, 2, 8));
    ASSERT_TRUE(SetQuickBookmark(doc, 14, 8));
    const QList<Bookmark> eights = named(doc, QStringLiteral("#8"));
    ASSERT_EQ(eights.size(), 1);
    EXPECT_EQ(eights[0].position, 14);
    EXPECT_EQ(FindBookmark(doc, QStringLiteral("#8")), 14);

    // Only #0, #8 and #9 exist.
    EXPECT_EQ(QuickBookmarkName(0), QStringLiteral("#0"));
    EXPECT_EQ(QuickBookmarkName(9), QStringLiteral("#9"));
    // Number 5 has no name, so SetQuickBookmark refuses it, and the single #8 stays the only
    // bookmark.
    EXPECT_TRUE(QuickBookmarkName(5).isEmpty());
    EXPECT_FALSE(SetQuickBookmark(doc, 0, 5));
    EXPECT_EQ(ListBookmarks(doc).size(), 1);
}

TEST(Bookmarks, listedInDocumentOrderWhereTheyStand)
{
    QTextDocument doc(QStringLiteral("abc\n\ndef"));
    // Cleared first, so the check below shows that setting a bookmark is what marks the document
    // as changed.
    doc.setModified(false);
    ASSERT_TRUE(SetBookmark(doc, 6, QStringLiteral("later")));
    EXPECT_TRUE(doc.isModified());
    ASSERT_TRUE(SetBookmark(doc, 0, QStringLiteral("start")));
    // In an empty paragraph the paragraph itself carries it.
    ASSERT_TRUE(SetBookmark(doc, 4, QStringLiteral("empty")));
    // At the end of a paragraph, the character before the caret.
    ASSERT_TRUE(SetBookmark(doc, 3, QStringLiteral("end")));
    // A second name at position 0 is kept beside start. An empty name is refused with false.
    ASSERT_TRUE(SetBookmark(doc, 0, QStringLiteral("again")));
    EXPECT_FALSE(SetBookmark(doc, 1, QString()));

    // The list is ordered by position, and names at the same position keep the order they were set
    // in. The bookmark end was set at caret 3 but sits on the character before it, position 2.
    const QList<Bookmark> expected { { QStringLiteral("start"), 0 }, { QStringLiteral("again"), 0 },
        { QStringLiteral("end"), 2 }, { QStringLiteral("empty"), 4 }, { QStringLiteral("later"), 6 } };
    EXPECT_EQ(ListBookmarks(doc), expected);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("abc\n\ndef"));
}

TEST(Bookmarks, nameIsCutTo200Characters)
{
    QTextDocument doc(QStringLiteral("x"));
    // 250 characters go in and only the first 200 are kept.
    ASSERT_TRUE(SetBookmark(doc, 0, QString(250, u'n')));
    ASSERT_EQ(ListBookmarks(doc).size(), 1);
    EXPECT_EQ(ListBookmarks(doc)[0].name, QString(200, u'n'));
}

TEST(Bookmarks, textTypedAfterABookmarkKeepsItOne)
{
    QTextDocument doc(QStringLiteral("ab"));
    ASSERT_TRUE(SetBookmark(doc, 1, QStringLiteral("m")));
    QTextCursor cursor(&doc);
    cursor.setPosition(2);
    cursor.insertText(QStringLiteral("cd")); // takes the format before it
    // The typed text copies the format of the bookmarked character before it, yet the list must
    // still report a single bookmark at position 1.
    const QList<Bookmark> list = ListBookmarks(doc);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].position, 1);
}

TEST(Bookmarks, removeOneOrAll)
{
    QTextDocument doc(QStringLiteral("one two three\n\nfour"));
    SetBookmark(doc, 0, QStringLiteral("same"));
    SetBookmark(doc, 8, QStringLiteral("same"));
    SetBookmark(doc, 14, QStringLiteral("blank"));
    SetBookmark(doc, 4, QStringLiteral("other"));
    doc.setModified(false);

    // Removal matches both name and position, so same at 0 survives and a second removal at 8
    // fails.
    ASSERT_TRUE(RemoveBookmark(doc, { QStringLiteral("same"), 8 }));
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(named(doc, QStringLiteral("same")), (QList<Bookmark> { { QStringLiteral("same"), 0 } }));
    EXPECT_FALSE(RemoveBookmark(doc, { QStringLiteral("same"), 8 }));
    ASSERT_TRUE(RemoveBookmark(doc, { QStringLiteral("blank"), 14 }));
    EXPECT_TRUE(named(doc, QStringLiteral("blank")).isEmpty());

    // RemoveAllBookmarks reports whether it removed anything, so it returns false once none are
    // left.
    ASSERT_TRUE(RemoveAllBookmarks(doc));
    EXPECT_TRUE(ListBookmarks(doc).isEmpty());
    EXPECT_FALSE(RemoveAllBookmarks(doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("one two three\n\nfour"));
}

TEST(Bookmarks, savedInsideTheNote)
{
    QTextDocument doc(QStringLiteral("abc\n\ndef"));
    SetBookmark(doc, 1, QStringLiteral("chapter"));
    SetBookmark(doc, 4, QStringLiteral("gap"));
    SetQuickBookmark(doc, 7, 9);
    const QList<Bookmark> before = ListBookmarks(doc);

    QByteArray bytes;
    // In the round trip through RVF bytes, the bookmark in the empty paragraph and quick bookmark
    // #9 must come back at the same positions.
    ASSERT_TRUE(SaveRvf(doc, bytes));
    QTextDocument loaded;
    ASSERT_EQ(LoadRvf(bytes, loaded).status, RvfLoadResult::Ok);
    EXPECT_EQ(ListBookmarks(loaded), before);
}

} // namespace
