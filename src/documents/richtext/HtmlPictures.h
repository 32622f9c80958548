#pragma once

// Pictures named by HTML that is pasted into a note or inserted from a file:
// which sources are fetched at all, and how. Only five picture extensions
// are fetched, from a web address (downloaded) or from a local file; every
// other source leaves its picture out.

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringView>
#include <QUrl>

namespace ov {

// The extension of a source text as the rule sees it: from its last "."
// to its end, lower-cased; empty when there is no "." or a "/", "\" or ":"
// follows the last one ("a.png?x=1" has the extension ".png?x=1").
QString PictureSourceExtension(QStringView source);
// ".gif", ".jpg", ".png", ".bmp" or ".ico".
bool IsFetchedPictureExtension(QStringView extension);

struct PictureSource
{
    enum class Kind {
        None, // left out
        Download, // a web address: `url`
        LocalFile, // a local file: `path` (empty: no such path on this system)
    };
    Kind kind = Kind::None;
    QUrl url;
    QString path;
    QString extension; // as PictureSourceExtension gives it
};

// How a picture source of imported HTML is fetched:
//  1. an address whose scheme is http or https (any case), with a host, and
//     one of the five extensions: downloaded;
//  2. a source beginning with "file://" (any case), a drive path ("C:\"),
//     a network path ("\\server") or an absolute path of
//     this system ("/home/..."), with one of the five extensions: read from
//     the local path that PictureSourceLocalPath gives;
//  3. anything else (relative names, data: addresses, other schemes, other
//     extensions): left out.
PictureSource ClassifyPictureSource(const QString &source);

// The local path of a picture source, for this system's paths:
//  - "file://" sources: the fragment and query rule and the percent
//    decoding of DecodeFileAddress, "file://" removed; then "file:///abs"
//    and "file://localhost/abs" give "/abs" with backslashes read as slashes
//    and doubled separators reduced to one;
//  - an absolute path ("/home/a.png") is taken as it is;
//  - drive paths ("C:\a.png", "file:///C:/a.png") and network paths
//    ("\\server\a.png", "file://server/a.png") name no file of this system:
//    empty.
QString PictureSourceLocalPath(const QString &source);

// The temporary file a downloaded picture is written to before it is read:
// "~" + the time as "yyyyMMddhhmmsszzz" + the extension, in `folder`.
QString PictureTempFilePath(const QString &folder, const QDateTime &now, const QString &extension);

// Limits on any picture read from outside (a file, a download, the
// clipboard): its bytes and its pixels.
inline constexpr qint64 kMaxPictureBytes = 64LL * 1024 * 1024;
inline constexpr qint64 kMaxPicturePixels = 40'000'000;

// Reads a picture, judged by its content (never by its name); null when
// the data is no picture Qt reads, or larger than the limits.
QImage ReadPictureData(const QByteArray &bytes);
QImage ReadPictureFile(const QString &path);

} // namespace ov
