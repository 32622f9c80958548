/*
 * Decides whether a picture source from imported HTML is fetched, and from where, then reads the
 * data within size and pixel limits. ClassifyPictureSource first filters on the extension using
 * PictureSourceExtension and IsFetchedPictureExtension. It then separates web addresses from
 * local-looking forms and leaves the local path to PictureSourceLocalPath, which builds on
 * DecodeFileAddress and the separator helpers. ReadPictureData and ReadPictureFile both end in
 * readPicture, which checks the pixel count once from the header and again after decoding.
 */
#include "documents/richtext/HtmlPictures.h"

#include "core/RegularFile.h"
#include "documents/richtext/LinkTargets.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace ov {

namespace {

bool startsWithFileScheme(QStringView s)
{
    return s.startsWith(QLatin1String("file://"), Qt::CaseInsensitive);
}

QChar slashAsBackslash(QChar c)
{
    return c == u'/' ? QChar(u'\\') : c;
}

// "C:\" as the second and third characters; with `slashesToo` a slash
// counts as a backslash.
bool hasDrive(QStringView s, bool slashesToo)
{
    // Only index 1 must be a colon; the first character is not checked. "C:\a" passes always,
    // while "C:/a" passes only with `slashesToo`.
    if (s.size() < 3 || s[1] != u':')
        return false;
    const QChar third = slashesToo ? slashAsBackslash(s[2]) : s[2];
    return third == u'\\';
}

// Slashes for both separators, runs of them reduced to one.
QString normalisedSeparators(QStringView s)
{
    QString path;
    path.reserve(s.size());
    for (QChar c : s) {
        if (c == u'\\')
            c = u'/';
        // Runs anywhere collapse to one slash: "a\\\\b//c" becomes "a/b/c", and a leading "//srv"
        // becomes "/srv".
        if (c == u'/' && path.endsWith(u'/'))
            continue;
        path += c;
    }
    return path;
}

QImage readPicture(QIODevice &device)
{
    QImageReader reader(&device);
    // The format is taken from the bytes, never from a file name or extension.
    reader.setDecideFormatFromContent(true);
    // size() reads only the header, so an oversized picture is rejected before it is decoded. The
    // product is taken in qint64 because 50000 x 50000 would overflow int. An invalid size, where
    // the header gives none, falls through to the check after decoding.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels)
        return QImage();
    QImage image;
    if (!reader.read(&image))
        return QImage();
    // This repeats the limit for images whose header gave no size or a different one.
    if (qint64(image.width()) * image.height() > kMaxPicturePixels)
        return QImage();
    return image;
}

} // namespace

QString PictureSourceExtension(QStringView source)
{
    // "dir.d/file" gives ".d/file", which contains "/" and so yields an empty extension.
    const qsizetype dot = source.lastIndexOf(u'.');
    if (dot < 0)
        return QString();
    const QStringView extension = source.mid(dot);
    if (extension.contains(u'/') || extension.contains(u'\\') || extension.contains(u':'))
        return QString();
    return extension.toString().toLower();
}

bool IsFetchedPictureExtension(QStringView extension)
{
    // The comparison is case-sensitive, but callers pass the lower-cased text of
    // PictureSourceExtension, so ".PNG" still matches.
    for (const char *known : { ".gif", ".jpg", ".png", ".bmp", ".ico" }) {
        if (extension == QLatin1String(known))
            return true;
    }
    return false;
}

PictureSource ClassifyPictureSource(const QString &source)
{
    PictureSource result;
    result.extension = PictureSourceExtension(source);
    if (!IsFetchedPictureExtension(result.extension))
        return result;
    const QUrl url(source, QUrl::StrictMode);
    const QString scheme = url.scheme().toUpper();
    // A web address with no host, or one that is invalid, returns with kind None and never reaches
    // the local branch below.
    if (scheme == QLatin1String("HTTP") || scheme == QLatin1String("HTTPS")) {
        if (url.isValid() && !url.host().isEmpty()) {
            result.kind = PictureSource::Kind::Download;
            result.url = url;
        }
        return result;
    }
    // hasDrive is strict here, so "C:/a.png" is not local. A source beginning with two slashes is
    // not local either, whereas "\\server" is.
    const bool local = startsWithFileScheme(source) || hasDrive(source, false)
        || source.startsWith(QLatin1String("\\\\"))
        || (source.startsWith(u'/') && !source.startsWith(QLatin1String("//")));
    if (local) {
        result.kind = PictureSource::Kind::LocalFile;
        // The kind is LocalFile even when the path comes back empty (drive and network forms), so
        // callers must check `path`.
        result.path = PictureSourceLocalPath(source);
    }
    return result;
}

QString PictureSourceLocalPath(const QString &source)
{
    if (!startsWithFileScheme(source)) {
        // An absolute path of this system is taken as it is; drive and
        // network paths have no file here.
        if (source.startsWith(u'/') && !source.startsWith(QLatin1String("//")))
            return source;
        return QString();
    }
    // DecodeFileAddress only trims and percent-decodes, so the scheme is still there and is
    // removed afterwards.
    QString rest = DecodeFileAddress(source);
    if (startsWithFileScheme(rest))
        rest.remove(0, 7);
    const bool absolute = rest.startsWith(u'/') || rest.startsWith(u'\\');
    qsizetype start = 0;
    while (start < rest.size() && (rest[start] == u'/' || rest[start] == u'\\'))
        ++start;
    const QStringView path = QStringView(rest).mid(start);
    // A lone "C:" is caught by the size test; "C:/..." and "C:\..." are caught by hasDrive with
    // slashes.
    if (hasDrive(path, true) || (path.size() == 2 && path[1] == u':'))
        return QString();
    if (absolute)
        return normalisedSeparators(u'/' + path.toString());
    // "file://host/path": only the machine itself has a local path.
    const qsizetype slash = path.indexOf(u'/');
    if (slash > 0 && path.first(slash).compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return normalisedSeparators(path.mid(slash));
    return QString();
}

QString PictureTempFilePath(const QString &folder, const QDateTime &now, const QString &extension)
{
    // Names go down to the millisecond; two pictures with the same extension in the same
    // millisecond get the same path.
    return folder + u'/' + u'~' + now.toString(QStringLiteral("yyyyMMddhhmmsszzz")) + extension;
}

QImage ReadPictureData(const QByteArray &bytes)
{
    // The size is checked before the bytes are copied into the buffer.
    if (bytes.size() > kMaxPictureBytes)
        return QImage();
    QByteArray data = bytes;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    return readPicture(buffer);
}

QImage ReadPictureFile(const QString &path)
{
    const RegularFile regular = RegularFile::openForReading(path);
    // The size comes from the status of the handle that is already open, and it is checked before
    // anything is read.
    if (!regular.isOpen() || regular.status().st_size > kMaxPictureBytes)
        return QImage();
    QFile file;
    // QFile wraps the same descriptor but is told not to close it.
    if (!file.open(regular.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return QImage();
    return readPicture(file);
}

} // namespace ov
