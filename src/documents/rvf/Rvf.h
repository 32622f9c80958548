#pragma once

// The native rich-text format of text notes (".rvf"; also the plain data of
// encrypted notes and of clips). docs/formats.md defines the bytes; this is
// the API over QTextDocument.
//
// In short: a header line "OVRVF 1", then length-prefixed, checksummed
// sections: "text" (the document's plain text, so search never has to build
// a document), "document" (the exact structure and formats as JSON) and one
// "image:<sha1>" section of PNG bytes per distinct picture.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

class QTextDocument;

namespace ov {

// The first bytes of every file; ExtractRvfPlainText and LoadRvf accept
// exactly this version and refuse higher ones (see docs/formats.md).
inline constexpr char kRvfMagic[] = "OVRVF";
// Version 2: a text run may give only its length, its text being the text
// section's at the same position; version 1 files are read as they are.
inline constexpr int kRvfVersion = 2;

struct RvfLoadResult
{
    enum Status {
        Ok, // everything was read
        Recovered, // damaged: what could be read is loaded, see reason
        Failed, // nothing loaded, the document is unchanged
    };
    Status status = Failed;
    QString reason; // empty when Ok; a short English description otherwise

    bool loaded() const { return status != Failed; }
};

// Writes the document: plain text, structure and every picture it shows (as
// PNG, each distinct picture once). False only when a picture the document
// holds cannot be encoded; out is then left empty.
bool SaveRvf(const QTextDocument &doc, QByteArray &out);
QByteArray SaveRvf(const QTextDocument &doc);

// Replaces the document's content by the file's. Builds with undo off, then
// clears the modified flag. Damage never crashes: a document section that
// cannot be read falls back to the plain text; a missing picture stays a
// broken picture. On Failed the document is left as it was.
RvfLoadResult LoadRvf(QByteArrayView bytes, QTextDocument &doc);

// The document's plain text (what QTextDocument::toPlainText gives after
// LoadRvf) read from the "text" section alone: no document is built. Nothing
// when the bytes are no readable file of a known version or the text section
// is missing or damaged.
std::optional<QString> ExtractRvfPlainText(QByteArrayView bytes);
// The same for a file; reads only the header and the text section (which
// comes first), not the pictures. Safe from any thread without a lock: notes
// are saved by renaming a new file over the old one, so a reader sees one
// whole file or the other; and a file another program is writing in place
// fails the checksum instead of giving half a text.
std::optional<QString> ExtractRvfPlainTextFromFile(const QString &path);
// The text section's UTF-8 bytes, checksum checked, from an open regular
// file of `fileSize` bytes, for readers of many files (the global search):
// one read into `buffer`, which the caller keeps and reuses, fetches the
// header and the text of a usual note; sections before the text are skipped
// and those after it never read. The view points into `buffer`. Nothing
// under the conditions of ExtractRvfPlainText.
std::optional<QByteArrayView> ReadRvfTextSection(int fd, qint64 fileSize, QByteArray &buffer);

// True when the bytes begin like a file of this format (any version).
bool LooksLikeRvf(QByteArrayView bytes);

} // namespace ov
