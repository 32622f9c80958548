/*
 * Tests how outside content enters a note: HTML turned into a document, whole documents inserted
 * at a cursor, clipboard data pasted in a chosen form, and files inserted by their extension.
 * Outside content is built in a ClosedTextDocument, which, unlike a plain QTextDocument, does not
 * load a picture from a file named in the content. Pictures arrive only through a fetcher
 * callback, which gets the list of sources and returns the images it could obtain. An empty
 * fetcher leaves every picture out. The fixture gives each test a temporary folder for the files
 * it writes.
 */
#include "documents/richtext/DocumentInsert.h"

#include "documents/paste/InsertFile.h"
#include "documents/paste/PasteFormats.h"
#include "documents/rtf/Rtf.h"
#include "documents/rvf/Rvf.h"
#include "support/PictureTestSupport.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace ov;

namespace {

using test::insertNamedPicture;
using test::picturesOf;
using test::samePicture;

// Every test picture is a 4 by 3 solid fill, so two pictures compare equal only when their colours
// match.
QImage solid(QColor color)
{
    return test::solidPicture(color, 4, 3);
}

class DocumentInsertTest : public ::testing::Test
{
protected:
    // Every file a test writes lives in this folder, so the test stops if the folder could not be
    // made. QTemporaryDir removes it afterwards.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // Writes the image as PNG whatever the name says and returns its full path. A failed write is
    // recorded but lets the test go on.
    QString savePicture(const char *name, const QImage &image) const
    {
        const QString p = path(name);
        EXPECT_TRUE(image.save(p, "PNG"));
        return p;
    }

    QTemporaryDir m_dir;
};

// QTextDocument itself reads the file a picture's name points to; content
// from outside is built where that cannot happen.
TEST_F(DocumentInsertTest, closedDocument_neverReadsThePictureANameNames)
{
    const QString file = savePicture("secret.png", solid(Qt::green));
    // The same file is named twice, once as a file URL and once as a bare path, so both ways Qt
    // can resolve a name are covered.
    const QString html = QStringLiteral("<p>x<img src=\"%1\"><img src=\"%2\"></p>")
                             .arg(QUrl::fromLocalFile(file).toString(), file);
    QTextDocument open;
    open.setHtml(html);
    // The ordinary document must load the file. Otherwise the null pictures below would prove
    // nothing.
    ASSERT_FALSE(picturesOf(open).value(0).isNull()) << "the check needs Qt's own file loading";

    ClosedTextDocument closed;
    closed.setHtml(html);
    const QList<QImage> found = picturesOf(closed);
    // Both picture characters remain in the text, but neither has an image behind it.
    ASSERT_EQ(found.size(), 2);
    EXPECT_TRUE(found[0].isNull());
    EXPECT_TRUE(found[1].isNull());
}

TEST_F(DocumentInsertTest, resolvePictures_keepsTheGivenOnesAndLeavesTheRestOut)
{
    ClosedTextDocument document;
    HtmlToDocument(QStringLiteral("<p>a<img src=\"http://h/1.png\">b<img src=\"x.svg\">c"
                                  "<img src=\"http://h/1.png\"></p>"),
        document, [](const QStringList &sources) {
            // The fetcher receives each distinct source once, in document order, although the
            // address appears twice. It returns an image only for the first source, so x.svg gets
            // none.
            EXPECT_EQ(sources, (QStringList { "http://h/1.png", "x.svg" }));
            return QHash<QString, QImage> { { QStringLiteral("http://h/1.png"), solid(Qt::blue) } };
        });
    // The picture at the start and its repeat at the end remain as object characters. The svg the
    // fetcher did not return leaves no character between b and c.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("a\uFFFCbc\uFFFC"));
    const QList<QImage> found = picturesOf(document);
    // Both places that use the fetched address show the picture. The document keeps a single
    // resource for it.
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0], solid(Qt::blue));
    // The address is not kept as the picture's name.
    EXPECT_EQ(DocumentPictureNames(document), QStringList { PictureResourceName(solid(Qt::blue)) });
}

TEST_F(DocumentInsertTest, htmlWithoutFetcher_leavesEveryPictureOut)
{
    ClosedTextDocument document;
    // With an empty fetcher nothing is fetched, so the img tag leaves no character at all.
    HtmlToDocument(QStringLiteral("<p>a<img src=\"http://h/1.png\">b</p>"), document, {});
    EXPECT_EQ(document.toPlainText(), QStringLiteral("ab"));
}

// Pictures travel with an inserted document; a name the target already
// uses for another picture does not swap the target's picture.
TEST_F(DocumentInsertTest, insertDocument_carriesPicturesWithoutClashes)
{
    QTextDocument target;
    QTextCursor t(&target);
    t.insertText(QStringLiteral("[]"));
    t.setPosition(1);
    // The target already holds a red picture named pic. The source brings a yellow one under the
    // same name, plus a name with no image behind it.
    insertNamedPicture(t, QStringLiteral("pic"), solid(Qt::red));

    ClosedTextDocument source;
    QTextCursor s(&source);
    s.insertText(QStringLiteral("in"));
    insertNamedPicture(s, QStringLiteral("pic"), solid(Qt::yellow));
    insertNamedPicture(s, QStringLiteral("missing"));

    t.setPosition(2);
    // Inserted after the existing picture and before the closing bracket. The source's pic must
    // not replace the red picture the target keeps under that name.
    InsertDocument(t, source);
    EXPECT_EQ(target.toPlainText(), QStringLiteral("[\uFFFCin\uFFFC\uFFFC]"));
    const QList<QImage> found = picturesOf(target);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0], solid(Qt::red));
    EXPECT_EQ(found[1], solid(Qt::yellow));
    // The name that had no image in the source still becomes an object character, with a null
    // picture.
    EXPECT_TRUE(found[2].isNull());

    // One undo step takes the whole insertion back.
    target.undo();
    EXPECT_EQ(target.toPlainText(), QStringLiteral("[\uFFFC]"));
}

TEST_F(DocumentInsertTest, insertPicture_isSavedWithTheNote)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("x"));
    // An image is inserted and reported with true. A null QImage is refused with false and adds no
    // character.
    ASSERT_TRUE(InsertPicture(cursor, test::solidPicture(Qt::cyan, 5, 5)));
    EXPECT_FALSE(InsertPicture(cursor, QImage()));

    ClosedTextDocument loaded;
    // Saved as RVF and read into a ClosedTextDocument, so the picture can only come from the saved
    // bytes.
    ASSERT_EQ(LoadRvf(SaveRvf(document), loaded).status, RvfLoadResult::Ok);
    EXPECT_EQ(loaded.toPlainText(), QStringLiteral("x\uFFFC"));
    EXPECT_TRUE(samePicture(picturesOf(loaded).value(0), test::solidPicture(Qt::cyan, 5, 5)));
}

// --- clipboard forms ---------------------------------------------------------------

TEST_F(DocumentInsertTest, pasteFormats_inTheOrderAPlainPastePrefersThem)
{
    QMimeData data;
    // Empty MIME data offers no form at all.
    EXPECT_TRUE(AvailablePasteFormats(data).isEmpty());
    data.setText(QStringLiteral("t"));
    data.setHtml(QStringLiteral("<b>t</b>"));
    data.setImageData(solid(Qt::black));
    data.setData(QStringLiteral("text/rtf"), "{\\rtf1 t}");
    data.setData(QLatin1String(kNoteMimeType), "OVRVF 1\n");
    // The expected order is fixed by preference, not by the order the forms were added: the native
    // form first, plain text last.
    EXPECT_EQ(AvailablePasteFormats(data),
        (QList<PasteFormat> { PasteFormat::Native, PasteFormat::Rtf, PasteFormat::Html, PasteFormat::Picture,
            PasteFormat::PlainText }));
}

TEST_F(DocumentInsertTest, insertMimeData_plainTextVersusHtml)
{
    QMimeData data;
    data.setText(QStringLiteral("bold words"));
    data.setHtml(QStringLiteral("<p><b>bold</b> words</p>"));

    QTextDocument plain;
    QTextCursor p(&plain);
    // PlainText inserts only the words, so the first character is not bold even though HTML is
    // offered too.
    ASSERT_TRUE(InsertMimeData(p, data, PasteFormat::PlainText, {}));
    EXPECT_EQ(plain.toPlainText(), QStringLiteral("bold words"));
    QTextCursor firstPlain(&plain);
    firstPlain.setPosition(1);
    EXPECT_NE(firstPlain.charFormat().fontWeight(), QFont::Bold);

    QTextDocument rich;
    QTextCursor r(&rich);
    ASSERT_TRUE(InsertMimeData(r, data, PasteFormat::Html, {}));
    EXPECT_EQ(rich.toPlainText(), QStringLiteral("bold words"));
    QTextCursor firstRich(&rich);
    firstRich.setPosition(1);
    EXPECT_EQ(firstRich.charFormat().fontWeight(), QFont::Bold);

    // No RTF was put into the data, so asking for that form fails.
    EXPECT_FALSE(InsertMimeData(r, data, PasteFormat::Rtf, {}));
}

// A source that puts only a rich form on the clipboard (HTML from a browser,
// RTF from a word processor) can still be pasted as unformatted text.
TEST_F(DocumentInsertTest, richFormsAloneStillOfferUnformattedText)
{
    struct Case
    {
        const char *what;
        const char *mimeType;
        QByteArray bytes;
        PasteFormat rich;
    } const cases[] = {
        {"HTML", "text/html", "<p><b>bold</b> words</p>", PasteFormat::Html},
        {"RTF", "text/rtf", "{\\rtf1\\ansi {\\b bold} words\\par}", PasteFormat::Rtf},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QMimeData data;
        data.setData(QString::fromLatin1(c.mimeType), c.bytes);
        // The source sets no text form, so any plain text must come from converting the rich form.
        ASSERT_FALSE(data.hasText());
        EXPECT_EQ(AvailablePasteFormats(data), (QList<PasteFormat>{c.rich, PasteFormat::PlainText}));
        QTextDocument plain;
        QTextCursor p(&plain);
        ASSERT_TRUE(InsertMimeData(p, data, PasteFormat::PlainText, {}));
        // Compared after trimming, so only the words count and not any line breaks the conversion
        // adds around them.
        EXPECT_EQ(plain.toPlainText().trimmed(), QStringLiteral("bold words"));
        QTextCursor first(&plain);
        first.setPosition(1);
        EXPECT_NE(first.charFormat().fontWeight(), QFont::Bold);
    }
    // A picture alone has no text to offer.
    QMimeData picture;
    picture.setImageData(solid(Qt::black));
    EXPECT_EQ(AvailablePasteFormats(picture), QList<PasteFormat>{PasteFormat::Picture});
}

TEST_F(DocumentInsertTest, nativeClipboardBytes_keepTableAndPictureOfASelection)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("before"));
    // A 2 by 2 table after a line of text, with the cursor in its first cell, where the word and
    // the picture go.
    cursor.insertTable(2, 2);
    cursor.insertText(QStringLiteral("cell"));
    InsertPicture(cursor, solid(Qt::magenta));
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    ClosedTextDocument copy;
    // CopySelection copies the whole selection into a separate document. Its native bytes are what
    // the clipboard would carry.
    CopySelection(all, copy);

    QMimeData data;
    data.setData(QLatin1String(kNoteMimeType), NativeClipboardBytes(copy));
    QTextDocument target;
    QTextCursor t(&target);
    ASSERT_TRUE(InsertMimeData(t, data, PasteFormat::Native, {}));
    QTextCursor inTable(&target);
    // The position where cell starts must lie inside a table, which proves the table itself
    // survived and not just its text.
    inTable.setPosition(target.toPlainText().indexOf(QStringLiteral("cell")));
    EXPECT_NE(inTable.currentTable(), nullptr);
    EXPECT_TRUE(samePicture(picturesOf(target).value(0), solid(Qt::magenta)));
}

// --- inserting files -------------------------------------------------------------

TEST_F(DocumentInsertTest, insertFile_eachKindByItsExtension)
{
    QTextDocument note;
    QTextCursor n(&note);
    n.insertText(QStringLiteral("clip "));
    insertNamedPicture(n, QStringLiteral("p"), solid(Qt::gray));
    // The RVF file gets an upper-case extension, so the test shows that kinds are recognised in
    // any case.
    test::writeAll(path("clip.RVF"), SaveRvf(note));

    QTextDocument rtfSource;
    QTextCursor(&rtfSource).insertHtml(QStringLiteral("<i>rtf</i>"));
    test::writeAll(path("a.rtf"), SaveRtf(rtfSource));
    // The page names its code page in a meta tag, and the expected text shows its non-ASCII byte
    // decoded that way. With an empty fetcher the picture source is not fetched, so no object
    // character appears.
    test::writeAll(path("b.htm"),
        "<html><head><meta charset=\"windows-1252\"></head><body><u>caf\xe9</u>"
        "<img src=\"file:///nowhere/x.png\"></body></html>");
    // CR LF becomes a single line break, and the bytes after the space are read as UTF-8.
    test::writeAll(path("c.txt"), "one\r\ntwo \xc3\xa4");
    // These bytes are not valid UTF-8. The expected text shows them read as a single-byte
    // encoding, and a .log name is inserted as text too.
    test::writeAll(path("d.log"), "latin \xe4");
    // A UTF-16 little-endian byte order mark, followed by three two-byte characters.
    test::writeAll(path("e.txt"), QByteArray("\xff\xfe", 2) + QByteArray("u\0t\0f\0", 6));

    struct Case
    {
        const char *file;
        const char *text;
    };
    const Case cases[] = {
        { "clip.RVF", "clip \uFFFC" },
        { "a.rtf", "rtf" },
        { "b.htm", "caf\u00e9" },
        { "c.txt", "one\ntwo \u00e4" },
        { "d.log", "latin \u00e4" },
        { "e.txt", "utf" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("<>"));
        // Inserting between < and > shows that nothing spills before or after the insertion point.
        cursor.setPosition(1);
        ASSERT_EQ(InsertFile(cursor, path(c.file), {}), InsertFileError::None);
        EXPECT_EQ(document.toPlainText(), u'<' + QString::fromUtf8(c.text) + u'>');
    }

    // Formats and pictures come along.
    QTextDocument document;
    QTextCursor cursor(&document);
    ASSERT_EQ(InsertFile(cursor, path("clip.RVF"), {}), InsertFileError::None);
    EXPECT_TRUE(samePicture(picturesOf(document).value(0), solid(Qt::gray)));
    QTextDocument italic;
    QTextCursor i(&italic);
    ASSERT_EQ(InsertFile(i, path("a.rtf"), {}), InsertFileError::None);
    QTextCursor firstItalic(&italic);
    firstItalic.setPosition(1);
    // The first character is italic, so the RTF formatting arrived along with its text.
    EXPECT_TRUE(firstItalic.charFormat().fontItalic());
}

TEST_F(DocumentInsertTest, insertFile_refusesWhatItCannotInsert)
{
    // Content holding NUL bytes counts as not text, whether the name ends in .dat or in .html.
    test::writeAll(path("binary.dat"), QByteArray("PK\x03\x04\0\0data", 10));
    test::writeAll(path("binary.html"), QByteArray("<p>\0</p>", 8));
    // An RTF or RVF name on content that is only plain words makes the file unreadable. It is not
    // inserted as text.
    test::writeAll(path("fake.rtf"), "plain words");
    test::writeAll(path("fake.rvf"), "plain words");
    {
        // The block closes the file before InsertFile opens it. Resizing gives a file one byte
        // over kMaxInsertedTextBytes without writing any content.
        QFile big(path("big.txt"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(kMaxInsertedTextBytes + 1));
    }
    // A named pipe is not a regular file, and opening one for reading can wait for a writer, so it
    // is expected to come back as unreadable.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);
    struct Case
    {
        const char *file;
        InsertFileError error;
    };
    const Case cases[] = {
        { "binary.dat", InsertFileError::NotText },
        { "binary.html", InsertFileError::NotText },
        { "fake.rtf", InsertFileError::Unreadable },
        { "fake.rvf", InsertFileError::Unreadable },
        { "big.txt", InsertFileError::TooLarge },
        { "missing.txt", InsertFileError::Unreadable },
        { "pipe.txt", InsertFileError::Unreadable },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        QTextDocument document;
        document.setPlainText(QStringLiteral("kept"));
        QTextCursor cursor(&document);
        EXPECT_EQ(InsertFile(cursor, path(c.file), {}), c.error);
        // Every failure must leave the document exactly as it was.
        EXPECT_EQ(document.toPlainText(), QStringLiteral("kept"));
    }
}

TEST_F(DocumentInsertTest, insertedHtml_asksForItsPictures)
{
    const QString picture = savePicture("local.png", solid(Qt::darkRed));
    test::writeAll(path("page.html"),
        QStringLiteral("<p>a<img src=\"%1\">b</p>").arg(QUrl::fromLocalFile(picture).toString()).toUtf8());
    QStringList asked;
    QTextDocument document;
    QTextCursor cursor(&document);
    ASSERT_EQ(InsertFile(cursor, path("page.html"),
                  [&](const QStringList &sources) {
                      // Records what it was asked for and returns a picture for the first source,
                      // keyed by that same string.
                      asked = sources;
                      return QHash<QString, QImage> { { sources.value(0), solid(Qt::darkRed) } };
                  }),
        InsertFileError::None);
    // A file-URL picture in an inserted HTML file goes to the fetcher like any other source. The
    // document does not read it itself.
    EXPECT_EQ(asked, QStringList { QUrl::fromLocalFile(picture).toString() });
    EXPECT_EQ(picturesOf(document).value(0), solid(Qt::darkRed));
}

} // namespace
