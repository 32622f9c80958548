/*
 * Turns clipboard or drop data into text-document content in one of five formats.
 * AvailablePasteFormats lists what the data offers; MimeDataToDocument builds a document from one
 * chosen format, and InsertMimeData places that document at a cursor, except plain text, which
 * goes straight in. PlainTextOf falls back to converting the native, RTF and HTML forms through
 * MimeDataToDocument, which in turn uses PlainTextOf for plain text; the fallback never asks for
 * plain text, so the two never loop. HTML import always passes through HtmlToDocument, which asks
 * the fetcher for the picture sources.
 */
#include "documents/paste/PasteFormats.h"

#include "documents/richtext/DocumentInsert.h"
#include "documents/richtext/HtmlPictures.h"
#include "documents/richtext/RichTextCommands.h"
#include "documents/rtf/Rtf.h"
#include "documents/rvf/Rvf.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

namespace ov {

namespace {

QByteArray rtfBytes(const QMimeData &data)
{
    // The first type in RtfMimeTypes order that the data holds wins; the same order as hasRtf.
    for (const QString &type : RtfMimeTypes()) {
        if (data.hasFormat(type))
            return data.data(type);
    }
    return QByteArray();
}

bool hasRtf(const QMimeData &data)
{
    for (const QString &type : RtfMimeTypes()) {
        if (data.hasFormat(type))
            return true;
    }
    return false;
}

// The picture of the data: an image the platform converted, else encoded
// bytes of a common picture type, read within the limits.
QImage pictureOf(const QMimeData &data)
{
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        // The pixel count is taken in 64 bits, since for example 50000 × 50000 overflows int. A
        // converted image that is too large falls through to the encoded forms.
        if (!image.isNull() && qint64(image.width()) * image.height() <= kMaxPicturePixels)
            return image;
    }
    // Tried in this order; the first form that decodes to a picture wins.
    for (const char *type : { "image/png", "image/jpeg", "image/gif", "image/bmp" }) {
        if (data.hasFormat(QLatin1String(type))) {
            const QImage image = ReadPictureData(data.data(QLatin1String(type)));
            if (!image.isNull())
                return image;
        }
    }
    return QImage();
}

bool hasPicture(const QMimeData &data)
{
    // Only presence is checked, so Picture can be offered while pictureOf finds nothing;
    // MimeDataToDocument then returns false.
    if (data.hasImage())
        return true;
    for (const char *type : { "image/png", "image/jpeg", "image/gif", "image/bmp" }) {
        if (data.hasFormat(QLatin1String(type)))
            return true;
    }
    return false;
}

} // namespace

QStringList RtfMimeTypes()
{
    return { QStringLiteral("text/rtf"), QStringLiteral("application/rtf"), QStringLiteral("text/richtext") };
}

QList<PasteFormat> AvailablePasteFormats(const QMimeData &data)
{
    QList<PasteFormat> formats;
    // The order of the appends is the preference order the caller sees.
    if (data.hasFormat(QLatin1String(kNoteMimeType)))
        formats << PasteFormat::Native;
    if (hasRtf(data))
        formats << PasteFormat::Rtf;
    if (data.hasHtml())
        formats << PasteFormat::Html;
    if (hasPicture(data))
        formats << PasteFormat::Picture;
    // Unformatted text is always on offer when there is any text: taken from
    // the rich forms when the source gave no plain one.
    if (data.hasText() || formats.contains(PasteFormat::Native) || formats.contains(PasteFormat::Rtf)
        || formats.contains(PasteFormat::Html))
        formats << PasteFormat::PlainText;
    return formats;
}

QString PlainTextOf(const QMimeData &data)
{
    if (data.hasText())
        return data.text();
    // Each rich form gets a fresh document, so a half-loaded earlier attempt cannot leak into a
    // later one.
    for (const PasteFormat rich : {PasteFormat::Native, PasteFormat::Rtf, PasteFormat::Html}) {
        QTextDocument document;
        // No picture is fetched for text that leaves pictures out.
        if (MimeDataToDocument(data, rich, document, HtmlPictureFetcher()))
            return document.toPlainText();
    }
    return {};
}

void HtmlToDocument(const QString &html, QTextDocument &document, const HtmlPictureFetcher &fetch)
{
    document.setHtml(html);
    const QStringList sources = DocumentPictureNames(document);
    QHash<QString, QImage> pictures;
    // The fetcher is called only when the HTML names pictures and one is given; otherwise the
    // empty hash leaves every picture out.
    if (!sources.isEmpty() && fetch)
        pictures = fetch(sources);
    ResolveDocumentPictures(document, pictures);
}

bool MimeDataToDocument(
    const QMimeData &data, PasteFormat format, QTextDocument &document, const HtmlPictureFetcher &fetch)
{
    switch (format) {
    case PasteFormat::Native: {
        const QByteArray bytes = data.data(QLatin1String(kNoteMimeType));
        // Empty bytes are refused before the loader sees them.
        return !bytes.isEmpty() && LoadRvf(bytes, document).loaded();
    }
    case PasteFormat::Rtf: {
        const QByteArray bytes = rtfBytes(data);
        return LooksLikeRtf(bytes) && LoadRtf(bytes, document).ok;
    }
    case PasteFormat::Html:
        if (!data.hasHtml())
            return false;
        HtmlToDocument(data.html(), document, fetch);
        return true;
    case PasteFormat::Picture: {
        const QImage image = pictureOf(data);
        if (image.isNull())
            return false;
        // Clearing first makes the picture the document's only content.
        document.clear();
        QTextCursor cursor(&document);
        return InsertPicture(cursor, image);
    }
    case PasteFormat::PlainText: {
        const QString text = PlainTextOf(data);
        // Empty text is still accepted when the data holds an explicitly empty plain form, but not
        // when no form gave any text.
        if (text.isEmpty() && !data.hasText())
            return false;
        document.setPlainText(text);
        return true;
    }
    }
    return false;
}

bool InsertMimeData(
    QTextCursor &cursor, const QMimeData &data, PasteFormat format, const HtmlPictureFetcher &fetch)
{
    // Plain text skips the document route so that it takes the cursor's own character format.
    if (format == PasteFormat::PlainText) {
        const QString text = PlainTextOf(data);
        if (text.isEmpty() && !data.hasText())
            return false;
        InsertPlainText(cursor, text);
        return true;
    }
    ClosedTextDocument document;
    if (!MimeDataToDocument(data, format, document, fetch))
        return false;
    InsertDocument(cursor, document);
    return true;
}

QByteArray NativeClipboardBytes(const QTextDocument &document)
{
    QByteArray bytes;
    // A failed save gives empty bytes rather than a partial encoding.
    if (!SaveRvf(document, bytes))
        return QByteArray();
    return bytes;
}

} // namespace ov
