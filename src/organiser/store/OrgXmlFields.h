#pragma once

#include "core/ColorValue.h"
#include "core/OrgDateTime.h"
#include "core/XmlDocument.h"

#include <QAnyStringView>

namespace ov::orgxml {

// Date-time fields of the organiser files. The value is wall-clock time and
// is written and read as such, without passing through the local time zone,
// so a time that a daylight-saving change skips survives a round trip.
//
// Writing: the date-time text form; 0 (and any value no date can carry) is
// the zero date "1899-12-30".
void WriteDateTime(XmlNode record, QAnyStringView name, OrgDateTime value);
// Reading: a missing or empty field gives the default; a date part that does
// not convert gives 2000-01-01 12:00.
OrgDateTime ReadDateTime(const XmlNode &record, QAnyStringView name, OrgDateTime defaultValue = 0);

// Colour fields: "$" and 8 upper-case hexadecimal digits of the resolved
// colour. A missing or unreadable field gives the default.
void WriteColor(XmlNode record, QAnyStringView name, ColorValue value);
ColorValue ReadColor(const XmlNode &record, QAnyStringView name, ColorValue defaultValue);

// Parses the bytes of an organiser file. Empty bytes, and well-formed text
// without any element (only a declaration, comments, blanks), count as a file
// with no content: true with the document left empty. Anything else that
// does not parse is a damaged file: false.
bool ParseStoreBytes(XmlDocument &document, QByteArrayView bytes);
// Reads the file (with the read retries of the file layer) and parses it as
// above. A missing file gives true and an empty document; a file that exists
// but cannot be read counts as damaged. bytesRead, when given, receives the
// bytes read.
bool LoadStoreDocument(XmlDocument &document, const QString &path, QByteArray *bytesRead = nullptr);

} // namespace ov::orgxml
