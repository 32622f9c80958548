/*
 * Reads a file chosen for insertion and places its contents at a text cursor. InsertFile opens the
 * path once, refuses it above a size limit, reads all bytes, then chooses a loader by extension:
 * native and RTF bytes load into a ClosedTextDocument, HTML is decoded and converted with the
 * picture fetcher, and plain text is inserted directly. Both text decoders refuse bytes that hold
 * a zero byte unless a UTF-16 mark starts them.
 */
#include "documents/paste/InsertFile.h"

#include "core/RegularFile.h"
#include "core/TextCodec.h"
#include "documents/richtext/DocumentInsert.h"
#include "documents/richtext/RichTextCommands.h"
#include "documents/rtf/Rtf.h"
#include "documents/rvf/Rvf.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextCursor>

namespace ov {

namespace {

bool hasUtf16Mark(const QByteArray &bytes)
{
    // Both UTF-16 byte orders; such text has zero bytes in every ASCII character, so the mark
    // exempts it from the binary test.
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

bool looksBinary(const QByteArray &bytes)
{
    return !hasUtf16Mark(bytes) && bytes.contains('\0');
}

} // namespace

InsertFileKind InsertFileKindOf(const QString &path)
{
    // suffix() is the part after the last dot, lowered: "Page.HTML" gives Html, a name without a
    // dot gives Text.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("rvf"))
        return InsertFileKind::Native;
    if (suffix == QLatin1String("rtf"))
        return InsertFileKind::Rtf;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return InsertFileKind::Html;
    return InsertFileKind::Text;
}

std::optional<QString> DecodeInsertedText(const QByteArray &bytes)
{
    if (looksBinary(bytes))
        return std::nullopt;
    return DecodeText(bytes);
}

std::optional<QString> DecodeInsertedHtml(const QByteArray &bytes)
{
    if (looksBinary(bytes))
        return std::nullopt;
    // The decoder falls back to UTF-8 when the file names no charset; an
    // older file in the single-byte code page is no valid UTF-8.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    // The decoder's name is compared exactly with "UTF-8"; an invalid decoder, or a UTF-8 guess on
    // bytes that are no valid UTF-8, falls back to DecodeText.
    const bool guessedUtf8 = decoder.isValid() && qstrcmp(decoder.name(), "UTF-8") == 0;
    if (!decoder.isValid() || (guessedUtf8 && !IsValidUtf8(bytes)))
        return DecodeText(bytes);
    return QString(decoder.decode(bytes));
}

InsertFileError InsertFile(QTextCursor &cursor, const QString &path, const HtmlPictureFetcher &fetch)
{
    // Opened once and checked on the open file, so what was measured is what
    // is read; a pipe or a device under the name is never read.
    RegularFile file = RegularFile::openForReading(path);
    if (!file.isOpen())
        return InsertFileError::Unreadable;
    const InsertFileKind kind = InsertFileKindOf(path);
    const bool document = kind == InsertFileKind::Native || kind == InsertFileKind::Rtf;
    // The limit depends on the kind: a 20 MiB ".rtf" is read, a 20 MiB ".html" is refused before
    // any byte is read.
    if (file.status().st_size > (document ? kMaxInsertedDocumentBytes : kMaxInsertedTextBytes))
        return InsertFileError::TooLarge;
    QByteArray bytes;
    if (!ReadAllFrom(file.fd(), bytes))
        return InsertFileError::Unreadable;
    // The file is closed before parsing, so it is not held open while the content is converted.
    file.close();

    ClosedTextDocument content;
    switch (kind) {
    case InsertFileKind::Native:
        if (!LoadRvf(bytes, content).loaded())
            return InsertFileError::Unreadable;
        break;
    case InsertFileKind::Rtf:
        if (!LooksLikeRtf(bytes) || !LoadRtf(bytes, content).ok)
            return InsertFileError::Unreadable;
        break;
    case InsertFileKind::Html: {
        const std::optional<QString> html = DecodeInsertedHtml(bytes);
        if (!html)
            return InsertFileError::NotText;
        HtmlToDocument(*html, content, fetch);
        break;
    }
    case InsertFileKind::Text: {
        const std::optional<QString> text = DecodeInsertedText(bytes);
        if (!text)
            return InsertFileError::NotText;
        // Text returns here without going through InsertDocument, so it takes the cursor's
        // character format instead of a document's.
        InsertPlainText(cursor, *text);
        return InsertFileError::None;
    }
    }
    // Reached only by native, RTF and HTML; every failure returned earlier, so nothing partial is
    // inserted.
    InsertDocument(cursor, content);
    return InsertFileError::None;
}

} // namespace ov
