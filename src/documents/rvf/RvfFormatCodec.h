#pragma once

// Text formats of a document as JSON for the "document" section of ".rvf"
// files: every property of a QTextFormat by its numeric QTextFormat::Property
// id with a typed value, so a format reads back equal to the one written
// (QTextFormat's typed getters insist on the exact value type).

#include <QJsonArray>
#include <QJsonValue>
#include <QTextFormat>
#include <optional>

namespace ov {

// [type, [id, tag, value...], ...]. Leaves out the object index (document
// internal; membership is written by structure), the cell spans (written
// with the cells) and values of types the format cannot hold (see
// docs/formats.md).
QJsonArray EncodeTextFormat(const QTextFormat &format);
// The format of an encoded one; nothing when the value is no format at all.
// Properties that cannot be read are left out and set damaged; unknown value
// tags (of a later writer) are skipped silently.
std::optional<QTextFormat> DecodeTextFormat(const QJsonValue &value, bool &damaged);

// One property value; exposed for tests. Nothing for types we do not store.
std::optional<QJsonArray> EncodeFormatValue(const QVariant &value);
// Decodes [tag, value...]; an invalid QVariant when it cannot be read;
// unknownTag is set for a tag this version does not know.
QVariant DecodeFormatValue(const QJsonArray &encoded, int depth, bool &unknownTag);

} // namespace ov
