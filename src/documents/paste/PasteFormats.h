#pragma once

// The forms in which a text note takes content from the clipboard, a drop
// or a file: our native format, RTF, HTML, a picture and plain text.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QMimeData;
class QTextCursor;
class QTextDocument;

namespace ov {

// Our native rich-text format on the clipboard: the bytes of a note file
// (docs/formats.md), so that copying between notes keeps every format and
// picture.
inline constexpr char kNoteMimeType[] = "application/x-ostravelina-note";
// The RTF forms that desktop programs put on the clipboard.
QStringList RtfMimeTypes();

enum class PasteFormat {
    Native,
    Rtf,
    Html,
    Picture,
    PlainText,
};

// The formats the data offers, in the order a plain paste prefers them:
// native, RTF, HTML, picture, plain text. Plain text is offered too when
// only a rich form holds the text.
QList<PasteFormat> AvailablePasteFormats(const QMimeData &data);
// The data's text without formatting: its plain form, else the text of its
// native, RTF or HTML form.
QString PlainTextOf(const QMimeData &data);

// Fetches the pictures that imported HTML names: for each source text the
// picture (missing or null when it is left out). The caller decides how
// (HtmlPictures.h gives the rules); without one every picture is left out.
using HtmlPictureFetcher = std::function<QHash<QString, QImage>(const QStringList &sources)>;

// Builds `document` (which should be a ClosedTextDocument) from HTML: the
// pictures that `fetch` gives are kept, every other picture is left out.
void HtmlToDocument(const QString &html, QTextDocument &document, const HtmlPictureFetcher &fetch);

// Builds `document` from one format of the data. False when the data does
// not hold that format in a readable form (the document is then unchanged
// or empty). A picture becomes a document holding that picture.
bool MimeDataToDocument(
    const QMimeData &data, PasteFormat format, QTextDocument &document, const HtmlPictureFetcher &fetch);

// Inserts one format of the data at the cursor as one undo step: plain text
// in the cursor's character format, everything else as built by
// MimeDataToDocument. False when nothing could be inserted.
bool InsertMimeData(
    QTextCursor &cursor, const QMimeData &data, PasteFormat format, const HtmlPictureFetcher &fetch);

// The document's content in our native format, for the clipboard: empty when
// a picture cannot be encoded.
QByteArray NativeClipboardBytes(const QTextDocument &document);

} // namespace ov
