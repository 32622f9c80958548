#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>

class QTextDocument;
class QTextFormat;

namespace ov::test {

// Compares two documents structurally: plain text, document settings, the
// frame tree (blocks, tables with their sizes and cell spans, other frames),
// every block's block and character format, every fragment's text and
// character format, list membership (same lists in the same order, same list
// formats), table and cell formats, pictures by pixels, named anchors.
// Formats are compared property by property, except the document-internal
// object index. Returns an empty text when equal, else the first difference.
QString DocumentDifference(const QTextDocument &expected, const QTextDocument &actual);

// For formats that keep only part of a document (RTF): which properties of
// a format are compared, and how much of the document's settings.
struct CompareOptions
{
    // The properties of a format that must be equal; doc is the document
    // the format belongs to. Unset: all but the object index and the spans.
    std::function<QMap<int, QVariant>(const QTextFormat &format, const QTextDocument &doc)> properties;
    // The same for a paragraph's own character format (its typing format;
    // in a table cell's first paragraph, the cell's format). Unset: properties.
    std::function<QMap<int, QVariant>(const QTextFormat &format, const QTextDocument &doc)> markProperties;
    // False: of the document's settings only the title and the default
    // font's family and point size are compared (not the rest of the font,
    // the indent width or the root frame's format).
    bool allDocumentSettings = true;
};
QString DocumentDifference(
    const QTextDocument &expected, const QTextDocument &actual, const CompareOptions &options);

// A readable outline of a document's structure, for failure messages.
QString DocumentOutline(const QTextDocument &doc);

} // namespace ov::test
