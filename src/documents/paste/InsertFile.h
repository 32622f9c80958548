#pragma once

// Inserting a file's contents into a text note (mnuInsertFile): a note file
// in our format, RTF, HTML, or any other file as plain text.

#include "documents/paste/PasteFormats.h"

#include <QByteArray>
#include <QString>
#include <optional>

class QTextCursor;

namespace ov {

enum class InsertFileKind {
    Native, // ".rvf"
    Rtf, // ".rtf"
    Html, // ".html", ".htm"
    Text, // anything else
};
// By the extension, ignoring case.
InsertFileKind InsertFileKindOf(const QString &path);

// Files larger than these are refused: a document (native, RTF) may carry
// pictures; text and HTML become editor text, which grows slow far sooner.
inline constexpr qint64 kMaxInsertedDocumentBytes = 64LL * 1024 * 1024;
inline constexpr qint64 kMaxInsertedTextBytes = 16LL * 1024 * 1024;

// The text of a file inserted as text: a UTF-16 byte-order mark selects
// UTF-16, else valid UTF-8 (a UTF-8 mark removed), else Windows-1252.
// Nothing for binary data: a zero byte outside UTF-16.
std::optional<QString> DecodeInsertedText(const QByteArray &bytes);
// The text of an HTML file: its byte-order mark or its meta charset when
// it names one, else as DecodeInsertedText. Nothing for binary data.
std::optional<QString> DecodeInsertedHtml(const QByteArray &bytes);

enum class InsertFileError {
    None,
    Unreadable, // missing, unreadable, or not in the format its name says
    TooLarge,
    NotText, // binary data where text was expected
};

// Inserts the file at the cursor (replacing its selection) as one undo
// step: native and RTF files with their formats and pictures, HTML with the
// pictures `fetch` gives, text in the cursor's character format. On an
// error nothing is inserted.
InsertFileError InsertFile(QTextCursor &cursor, const QString &path, const HtmlPictureFetcher &fetch);

} // namespace ov
