#pragma once

// Our own RTF reader and writer over QTextDocument: legacy ".rtf" notes, RTF
// export, encrypted notes whose plain data is RTF, and RTF on the clipboard.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QTextDocument;

namespace ov {

struct RtfLoadResult
{
    bool ok = false;
    QString reason; // empty when ok; a short English description otherwise
    // ok, but the input was cut short, had unbalanced braces or malformed
    // escapes: what could be read is loaded. damage says what was wrong first.
    bool damaged = false;
    QString damage;
};

// Replaces the document's content by the RTF's (with undo off; the modified
// flag is cleared afterwards). Unknown destinations are skipped; damaged
// input loads what can be read. Fails (document unchanged) only when the
// bytes are no RTF at all. docs/formats.md lists what is read.
RtfLoadResult LoadRtf(QByteArrayView bytes, QTextDocument &doc);

// The document as RTF (ASCII bytes; non-ASCII text as \uN escapes, pictures
// as PNG). docs/formats.md lists what is written.
QByteArray SaveRtf(const QTextDocument &doc);

// True when the bytes begin with "{\rtf" (case-blind), as RTF files do.
bool LooksLikeRtf(QByteArrayView bytes);

} // namespace ov
