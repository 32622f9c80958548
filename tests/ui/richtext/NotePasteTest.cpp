/*
 * Tests how pictures and outside data enter a NoteTextEdit. HtmlPictureLoader is run against a
 * LocalHttpServer and local files. The editor's paste paths are covered: pasteAs, Ctrl+V with the
 * program's own clipboard format, and HTML whose pictures go through a replaceable fetcher. Drops
 * of clips described by kClipMimeType are covered as well. The fixture loads English for message
 * texts, keeps source files in m_dir and uses m_temp as the loader's temporary folder. TearDown
 * removes any fetcher and clears the clipboard. Fetch results map each source string, as given, to
 * its picture; failed sources are absent.
 */
#include "core/Settings.h"
#include "documents/richtext/DocumentInsert.h"
#include "documents/rvf/Rvf.h"
#include "support/FakeClock.h"
#include "support/LocalHttpServer.h"
#include "support/PictureTestSupport.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFiles.h"
#include "utilities/clips/ClipDrag.h"
#include "ui/richtext/HtmlPictureLoader.h"
#include "ui/richtext/NoteTextEdit.h"
#include "utilities/translation/Translation.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ov;

namespace {

using test::picturesOf;
using test::samePicture;

QImage solid(QColor color)
{
    return test::solidPicture(color);
}

// Encodes the image as PNG bytes in memory, used as server response bodies.
QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class NotePasteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            LoadLanguage(QStringLiteral("english.lng"), QStringLiteral(OV_SOURCE_DIR "/resources/lang")));
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_server.isListening());
        m_editor.resize(500, 300);
    }
    void TearDown() override
    {
        NoteTextEdit::SetPictureFetcher({});
        QGuiApplication::clipboard()->clear();
    }

    QString file(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    QStringList tempFiles() const
    {
        // Hidden and system files are listed too, so no leftover temporary file escapes the check.
        return QDir(m_temp.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    // Sends a synthetic drag with the data to the editor: enter, then drop at
    // `at`. Returns whether the drop was accepted.
    bool drop(QMimeData &data, QPoint at)
    {
        // As with a real drag, the drop is sent only if the enter event was accepted.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_editor.viewport(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropEvent(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_editor.viewport(), &dropEvent);
        return dropEvent.isAccepted();
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_temp;
    test::LocalHttpServer m_server;
    test::ScriptedPrompter m_prompter;
    NoteTextEdit m_editor;
};

// --- pictures of HTML --------------------------------------------------------------

TEST_F(NotePasteTest, loader_downloadsWebPicturesThroughATemporaryFileOfItsOwn)
{
    // The fake clock fixes the time the loader's temporary file name is built from, down to
    // milliseconds. "taken" is that very name, so the loader must use another name and not
    // overwrite it.
    test::FakeClock clock(QDateTime(QDate(2024, 5, 6), QTime(10, 11, 12, 13)));
    m_server.respond("/a.png", { 200, pngOf(solid(Qt::red)) });
    // b.gif answers 200 with a body that is not a picture; c.png has no response set up.
    m_server.respond("/b.gif", { 200, "no picture", "image/gif" });
    // A file of that name exists already: it is left alone.
    const QString taken = m_temp.filePath(QStringLiteral("~20240506101112013.png"));
    test::writeAll(taken, "someone else's");

    HtmlPictureLoader loader;
    loader.setTempFolder(m_temp.path());
    const QString a = m_server.url("/a.png");
    const QHash<QString, QImage> pictures
        = loader.fetch({ a, m_server.url("/b.gif"), m_server.url("/c.png") });
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_TRUE(samePicture(pictures.value(a), solid(Qt::red)));
    // Only the pre-existing file remains, so the loader's own temporary file is removed after
    // reading.
    EXPECT_EQ(tempFiles(), QStringList { QStringLiteral("~20240506101112013.png") });
    EXPECT_EQ(test::readAll(taken), QByteArray("someone else's"));
    // All three addresses are requested, yet only a.png yields a picture.
    EXPECT_EQ(m_server.requests().size(), 3);
}

TEST_F(NotePasteTest, loader_requestsOnlyTheFiveExtensionsAndReadsLocalPictures)
{
    // The server could answer each of the three addresses; the test expects none of them to be
    // requested.
    m_server.respond("/a.svg", { 200, pngOf(solid(Qt::red)) });
    m_server.respond("/a.jpeg", { 200, pngOf(solid(Qt::red)) });
    m_server.respond("/a.png", { 200, pngOf(solid(Qt::red)) });
    ASSERT_TRUE(solid(Qt::green).save(file("local.png"), "PNG"));
    ASSERT_TRUE(solid(Qt::green).save(file("local.jpeg"), "PNG"));

    HtmlPictureLoader loader;
    loader.setTempFolder(m_temp.path());
    const QString local = QUrl::fromLocalFile(file("local.png")).toString();
    const QHash<QString, QImage> pictures = loader.fetch({ m_server.url("/a.svg"), m_server.url("/a.jpeg"),
        m_server.url("/a.png?x=1"), local, QUrl::fromLocalFile(file("local.jpeg")).toString(),
        file("local.png"), QStringLiteral("local.png") });
    EXPECT_TRUE(m_server.requests().isEmpty());
    EXPECT_EQ(pictures.size(), 2);
    EXPECT_TRUE(samePicture(pictures.value(local), solid(Qt::green)));
    EXPECT_TRUE(samePicture(pictures.value(file("local.png")), solid(Qt::green)));
}

TEST_F(NotePasteTest, loader_failedDownloadsAreLeftOut)
{
    // A silent response never answers, so the 200 ms limit ends it; the 404 yields nothing either,
    // and no temporary file may remain.
    m_server.respond("/slow.png", test::LocalHttpServer::Response::Silent());
    HtmlPictureLoader loader;
    loader.setTempFolder(m_temp.path());
    loader.setTimeout(200);
    const QHash<QString, QImage> pictures
        = loader.fetch({ m_server.url("/slow.png"), m_server.url("/404.png") });
    EXPECT_TRUE(pictures.isEmpty());
    EXPECT_TRUE(tempFiles().isEmpty());
}

// A long download shows a progress dialog whose cancel button stops the
// rest; until then only the dialog takes input.
TEST_F(NotePasteTest, loader_cancelInTheProgressDialogStopsTheDownloads)
{
    m_server.respond("/slow.png", test::LocalHttpServer::Response::Silent());
    m_server.respond("/next.png", { 200, pngOf(solid(Qt::red)) });
    QWidget window;
    auto *field = new QLineEdit(&window);
    window.show();
    HtmlPictureLoader loader(&window);
    loader.setTempFolder(m_temp.path());
    loader.setTimeout(60000);
    bool shown = false;
    // Fires after the progress delay, with 300 ms to spare, while fetch is still waiting on the
    // silent download. It types into the field and then clicks the dialog's cancel button.
    QTimer::singleShot(HtmlPictureLoader::kProgressDelayMs + 300, &window, [&] {
        auto *progress = window.findChild<QProgressDialog *>(QStringLiteral("dlgPictureProgress"));
        shown = progress && progress->isVisible() && progress->labelText() == GetText(2711);
        // Meanwhile the rest of the program takes no input.
        QTest::keyClicks(field, QStringLiteral("typed"));
        if (auto *button = progress ? progress->findChild<QPushButton *>() : nullptr)
            button->click();
    });
    // Cancelling ends the waiting download at once, not at its time limit.
    bool waitedForTheLimit = false;
    // 30 s is well under the 60 s limit; this only fires if cancelling failed to end the wait.
    QTimer::singleShot(30000, &window, [&] { waitedForTheLimit = true; });
    const QHash<QString, QImage> pictures
        = loader.fetch({ m_server.url("/slow.png"), m_server.url("/next.png") });
    EXPECT_FALSE(waitedForTheLimit);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(field->text().isEmpty());
    // Once fetch returns, the field takes input again.
    QTest::keyClicks(field, QStringLiteral("typed"));
    EXPECT_EQ(field->text(), QStringLiteral("typed"));
    EXPECT_TRUE(pictures.isEmpty());
    // After the cancel, next.png is never requested.
    EXPECT_EQ(m_server.requests().size(), 1);
}

// --- pasting -------------------------------------------------------------------------

TEST_F(NotePasteTest, pasteAs_insertsTheChosenFormAtTheCaret)
{
    auto *data = new QMimeData;
    data->setText(QStringLiteral("bold"));
    data->setHtml(QStringLiteral("<b>bold</b>"));
    // The clipboard takes ownership of the data.
    QGuiApplication::clipboard()->setMimeData(data);

    // The caret goes between the brackets, at position 1.
    m_editor.setPlainText(QStringLiteral("[]"));
    QTextCursor caret = m_editor.textCursor();
    caret.setPosition(1);
    m_editor.setTextCursor(caret);
    ASSERT_TRUE(m_editor.pasteAs(PasteFormat::PlainText));
    ASSERT_TRUE(m_editor.pasteAs(PasteFormat::Html));
    // No RTF is on the clipboard, so that form must fail.
    EXPECT_FALSE(m_editor.pasteAs(PasteFormat::Rtf));
    // The plain text goes in at 1 and the HTML after it, so position 3 is in the plain copy and 7
    // in the bold one.
    EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("[boldbold]"));
    QTextCursor c(m_editor.document());
    c.setPosition(3);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
    c.setPosition(7);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);

    m_editor.setReadOnly(true);
    EXPECT_FALSE(m_editor.pasteAs(PasteFormat::PlainText));
}

// Copying puts our own format beside the usual ones, so a picture survives
// Ctrl+V into another note.
TEST_F(NotePasteTest, copyAndCtrlV_carryPicturesBetweenNotes)
{
    QTextCursor source = m_editor.textCursor();
    source.insertText(QStringLiteral("a"));
    InsertPicture(source, solid(Qt::blue));
    m_editor.selectAll();
    m_editor.copy();
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QLatin1String(kNoteMimeType)));

    NoteTextEdit other;
    other.resize(400, 200);
    other.show();
    other.setFocus();
    // A real key press goes through the other editor's own Ctrl+V handling.
    QTest::keyClick(&other, Qt::Key_V, Qt::ControlModifier);
    // U+FFFC is the object replacement character that stands for the picture in plain text.
    EXPECT_EQ(other.toPlainText(), QStringLiteral("a\uFFFC"));
    EXPECT_TRUE(samePicture(picturesOf(*other.document()).value(0), solid(Qt::blue)));

    other.setReadOnly(true);
    // A read-only editor ignores Ctrl+V, leaving the text as it was.
    QTest::keyClick(&other, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(other.toPlainText(), QStringLiteral("a\uFFFC"));
}

TEST_F(NotePasteTest, pastedHtml_asksForItsPicturesAndLeavesOutTheRest)
{
    QStringList asked;
    // The fetcher receives every img source in document order. It returns only a.png, so the
    // second image is dropped and the text becomes "x", picture, "y".
    NoteTextEdit::SetPictureFetcher([&](const QStringList &sources) {
        asked = sources;
        return QHash<QString, QImage> { { QStringLiteral("http://example.org/a.png"), solid(Qt::red) } };
    });
    auto *data = new QMimeData;
    data->setHtml(QStringLiteral(
        "<p>x<img src=\"http://example.org/a.png\">y<img src=\"http://example.org/b.png\"></p>"));
    QGuiApplication::clipboard()->setMimeData(data);
    m_editor.paste();
    EXPECT_EQ(asked, (QStringList { "http://example.org/a.png", "http://example.org/b.png" }));
    EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("x\uFFFCy"));
    EXPECT_TRUE(samePicture(picturesOf(*m_editor.document()).value(0), solid(Qt::red)));
}

// A picture the note does not hold is never read from where its name
// points.
TEST_F(NotePasteTest, editor_neverLoadsAPictureByItsName)
{
    // The name points at a real, readable file, so a null picture shows the editor did not read
    // it, and saving brings in no picture data either.
    ASSERT_TRUE(solid(Qt::green).save(file("secret.png"), "PNG"));
    QTextImageFormat format;
    format.setName(QUrl::fromLocalFile(file("secret.png")).toString());
    m_editor.textCursor().insertImage(format);
    m_editor.show();
    QApplication::processEvents();
    EXPECT_TRUE(picturesOf(*m_editor.document()).value(0).isNull());
    EXPECT_FALSE(SaveRvf(*m_editor.document()).contains("image:"));
}

// --- dropping clips --------------------------------------------------------------------

TEST_F(NotePasteTest, clipDrop_insertsTheClipAtTheDropPoint)
{
    QTextDocument clip;
    QTextCursor(&clip).insertHtml(QStringLiteral("<b>CLIP</b>"));
    // The clip is saved as an RVF file named after the clip, inside m_dir.
    test::writeAll(file("Greeting.rvf"), SaveRvf(clip));
    m_editor.setPlainText(QStringLiteral("first line\nsecond line"));
    m_editor.show();
    QApplication::processEvents();
    QTextCursor target(m_editor.document());
    // The drop point is the end of "second" in the second line.
    target.setPosition(QStringLiteral("first line\nsecond").size());
    const QPoint at = m_editor.cursorRect(target).center();

    std::unique_ptr<QMimeData> data(NewClipDragData(m_dir.path(), QStringLiteral("Greeting")));
    ASSERT_TRUE(drop(*data, at));
    // The clip goes in at the drop point and keeps its bold format.
    EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("first line\nsecondCLIP line"));
    QTextCursor c(m_editor.document());
    c.setPosition(QStringLiteral("first line\nsecondC").size());
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(NotePasteTest, clipDrop_acceptsOnlyClipsOfThisProgram)
{
    test::writeAll(file("Greeting.rvf"), SaveRvf(QTextDocument(QStringLiteral("CLIP"))));
    m_editor.setPlainText(QStringLiteral("text"));
    m_editor.show();
    const QPoint at(5, 5);

    QMimeData text;
    text.setText(QStringLiteral("dragged text"));
    EXPECT_FALSE(drop(text, at));

    QMimeData foreign;
    // The data lines are process id, folder and clip name; id + 1 makes the clip look as if it
    // came from another process.
    foreign.setData(QLatin1String(kClipMimeType),
        QStringLiteral("%1\n%2\nGreeting")
            .arg(QCoreApplication::applicationPid() + 1)
            .arg(m_dir.path())
            .toUtf8());
    EXPECT_FALSE(drop(foreign, at));

    QMimeData escaping;
    // From the "sub" folder, "../Greeting" would lead to the existing clip, yet the drop must be
    // refused.
    escaping.setData(QLatin1String(kClipMimeType),
        QStringLiteral("%1\n%2\n../Greeting")
            .arg(QCoreApplication::applicationPid())
            .arg(m_dir.filePath(QStringLiteral("sub")))
            .toUtf8());
    EXPECT_FALSE(drop(escaping, at));

    // The clip name has no file behind it.
    std::unique_ptr<QMimeData> missing(NewClipDragData(m_dir.path(), QStringLiteral("Nothing")));
    EXPECT_FALSE(drop(*missing, at));

    std::unique_ptr<QMimeData> clip(NewClipDragData(m_dir.path(), QStringLiteral("Greeting")));
    // Even a valid clip is refused by a read-only editor, and the text stays as it was.
    m_editor.setReadOnly(true);
    EXPECT_FALSE(drop(*clip, at));
    EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("text"));
}

} // namespace
