#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace ov {

// The text form of a date-time in the XML stores. The value is local wall
// time; the trailing "Z" is part of the historic form and does not mean UTC.
//   time of day exactly midnight: "yyyy-mm-dd"
//   otherwise:                    "yyyy-mm-ddThh:nn:ss.zzzZ"
// A null or invalid value gives an empty text.
QString FormatXmlDateTime(const QDateTime &value);

// Reads the text by fixed character positions: year 1-4, month 6-7, day 9-10
// and, only when the text is longer than 16 characters, hour 12-13, minute
// 15-16, second 18-19 and milliseconds 21-23.
//   empty text                      -> defaultValue
//   date part that does not convert -> 2000-01-01 12:00:00 (not the default)
//   hour or minute that fails       -> midnight of the date
//   second or milliseconds not a number -> 0
QDateTime ParseXmlDateTime(QStringView text, const QDateTime &defaultValue = {});

} // namespace ov
