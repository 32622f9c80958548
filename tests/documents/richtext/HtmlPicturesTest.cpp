#include "documents/richtext/HtmlPictures.h"

#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ov;

namespace {

using Kind = PictureSource::Kind;

struct SourceCase
{
    const char *source;
    Kind kind;
    const char *path; // LocalFile: the local path ("" = none here)
};

// Which sources are fetched, and from where.
TEST(HtmlPicturesTest, classifySource_followsTheSourceRules)
{
    const SourceCase cases[] = {
        // Web addresses with the five extensions, in any case.
        { "http://example.org/a.png", Kind::Download, "" },
        { "HTTPS://example.org/dir/b.JPG", Kind::Download, "" },
        { "https://example.org/c.gif", Kind::Download, "" },
        { "http://example.org/d.bmp", Kind::Download, "" },
        { "http://example.org/favicon.ico", Kind::Download, "" },
        // Other extensions, queries after the extension, no extension.
        { "http://example.org/a.jpeg", Kind::None, "" },
        { "http://example.org/a.svg", Kind::None, "" },
        { "http://example.org/a.png?size=2", Kind::None, "" },
        { "http://example.org/picture", Kind::None, "" },
        { "http://example.org/dir.png/a", Kind::None, "" },
        // Other schemes and relative names are left out.
        { "ftp://example.org/a.png", Kind::None, "" },
        { "data:image/png;base64,iVBORw0KGgo.png", Kind::None, "" },
        { "images/a.png", Kind::None, "" },
        { "a.png", Kind::None, "" },
        { "//example.org/a.png", Kind::None, "" },
        { "http:///a.png", Kind::None, "" },
        // Local files.
        { "file:///home/user/a.png", Kind::LocalFile, "/home/user/a.png" },
        { "FILE:///home/user/a.PNG", Kind::LocalFile, "/home/user/a.PNG" },
        { "file://localhost/home/user/a.gif", Kind::LocalFile, "/home/user/a.gif" },
        { "/home/user/a.bmp", Kind::LocalFile, "/home/user/a.bmp" },
        { "file:///home/user/a.txt", Kind::None, "" },
        // Drive and network paths are local sources with no file here.
        { "C:\\pictures\\a.png", Kind::LocalFile, "" },
        { "\\\\server\\share\\a.png", Kind::LocalFile, "" },
        { "file:///C:/pictures/a.png", Kind::LocalFile, "" },
        { "file://server/share/a.png", Kind::LocalFile, "" },
        { "C:/pictures/a.png", Kind::None, "" },
    };
    for (const SourceCase &c : cases) {
        SCOPED_TRACE(c.source);
        const PictureSource s = ClassifyPictureSource(QString::fromUtf8(c.source));
        EXPECT_EQ(s.kind, c.kind);
        if (c.kind == Kind::Download) {
            EXPECT_EQ(s.url, QUrl(QString::fromUtf8(c.source)));
        }
        if (c.kind == Kind::LocalFile) {
            EXPECT_EQ(s.path, QString::fromUtf8(c.path));
        }
    }
}

struct PathCase
{
    const char *source;
    const char *path;
};

TEST(HtmlPicturesTest, localPath_decodesAndNormalisesFileAddresses)
{
    const PathCase cases[] = {
        { "file:///home/a.png", "/home/a.png" },
        { "file:////home//pics\\a.png", "/home/pics/a.png" },
        // Percent escapes are bytes of UTF-8 text; invalid UTF-8 keeps them
        // as single characters.
        { "file:///home/M%C3%BCller/a%20b.png", "/home/Müller/a b.png" },
        { "file:///home/%FC.png", "/home/\u00fc.png" },
        // A fragment without separators goes, one with a separator stays;
        // a query always goes, and with it any fragment rule.
        { "file:///home/a.png#top", "/home/a.png" },
        { "file:///home/a#b/c.png", "/home/a#b/c.png" },
        { "file:///home/a.png?x=1#top", "/home/a.png" },
        { "file://LOCALHOST/home/a.png", "/home/a.png" },
        // Paths taken as they are: no decoding.
        { "/home/a%20b.png", "/home/a%20b.png" },
        // Nothing on this system.
        { "file://server/share/a.png", "" },
        { "file:///D:/a.png", "" },
        { "file://D:\\a.png", "" },
        { "D:\\a.png", "" },
        { "\\\\server\\a.png", "" },
        { "http://example.org/a.png", "" },
    };
    for (const PathCase &c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(PictureSourceLocalPath(QString::fromUtf8(c.source)), QString::fromUtf8(c.path));
    }
}

TEST(HtmlPicturesTest, extension_isTheTextAfterTheLastDotWithoutSeparators)
{
    EXPECT_EQ(PictureSourceExtension(u"a.b/c.PNG"), QStringLiteral(".png"));
    EXPECT_EQ(PictureSourceExtension(u"a.png?x"), QStringLiteral(".png?x"));
    EXPECT_EQ(PictureSourceExtension(u"a.png/b"), QString());
    EXPECT_EQ(PictureSourceExtension(u"C:a"), QString());
    EXPECT_EQ(PictureSourceExtension(u"noextension"), QString());
    EXPECT_TRUE(IsFetchedPictureExtension(u".ico"));
    EXPECT_FALSE(IsFetchedPictureExtension(u".jpeg"));
}

TEST(HtmlPicturesTest, tempFilePath_isTildeAndTheTimeToTheMillisecond)
{
    const QDateTime at(QDate(2024, 3, 5), QTime(7, 8, 9, 45));
    EXPECT_EQ(PictureTempFilePath(QStringLiteral("/tmp/ov"), at, QStringLiteral(".png")),
        QStringLiteral("/tmp/ov/~20240305070809045.png"));
}

// Pictures are judged by their content, never by their names.
TEST(HtmlPicturesTest, readPicture_byContentWithinTheLimits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // JPEG bytes under a PNG name still read.
    const QString misnamed = dir.filePath(QStringLiteral("a.png"));
    ASSERT_TRUE(picture.save(misnamed, "JPG"));
    EXPECT_EQ(ReadPictureFile(misnamed).size(), QSize(3, 2));

    const QString text = dir.filePath(QStringLiteral("b.png"));
    test::writeAll(text, "no picture at all");
    EXPECT_TRUE(ReadPictureFile(text).isNull());
    EXPECT_TRUE(ReadPictureFile(dir.filePath(QStringLiteral("missing.png"))).isNull());
    EXPECT_TRUE(ReadPictureFile(dir.path()).isNull());

    // A picture announcing more pixels than the limit is not decoded.
    QImage huge(8000, 6000, QImage::Format_Mono);
    huge.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.save(&buffer, "PNG"));
    EXPECT_TRUE(ReadPictureData(bytes).isNull());
    QByteArray small;
    QBuffer smallBuffer(&small);
    ASSERT_TRUE(smallBuffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(picture.save(&smallBuffer, "PNG"));
    EXPECT_FALSE(ReadPictureData(small).isNull());
}

} // namespace
