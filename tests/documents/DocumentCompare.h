#pragma once

#include <QString>

class QTextDocument;

namespace ov::test {

// Compares two documents structurally: plain text, document settings, the
// frame tree (blocks, tables with their sizes and cell spans, other frames),
// every block's block and character format, every fragment's text and
// character format, list membership (same lists in the same order, same list
// formats), table and cell formats, pictures by pixels, named anchors.
// Formats are compared property by property, except the document-internal
// object index. Returns an empty text when equal, else the first difference.
QString DocumentDifference(const QTextDocument &expected, const QTextDocument &actual);

// A readable outline of a document's structure, for failure messages.
QString DocumentOutline(const QTextDocument &doc);

} // namespace ov::test
