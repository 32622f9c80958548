#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>

namespace ov {

// Formats a date-time with the pattern letters our settings store
// ("DateFormat", "TimeFormat"): the classic letters, case-blind.
//
//   d dd         day without / with leading zero
//   ddd dddd     short / long day name
//   ddddd        the locale's short date, dddddd its long date
//   m mm         month without / with leading zero, or the minute when the
//                letter before it (separators and quotes skipped) was an h
//   mmm mmmm     short / long month name
//   y yy         two-digit year; yyy and longer the four-digit year
//   h hh         hour (0-23, or 1-12 when the pattern holds am/pm, a/p or
//                ampm)
//   n nn         minute; s ss second; z zzz millisecond
//   t tt         the locale's short / long time
//   c            short date, a blank and long time (the time only when it is
//                not midnight)
//   am/pm a/p    "am"/"pm" or "a"/"p" in the case written in the pattern
//   ampm         the locale's AM or PM text
//   /            the locale's date separator; : the time separator ":"
//   '...' "..."  literal text
// Every other character is copied as it is. Names come from the locale.
QString FormatDateTime(QStringView pattern, const QDateTime &dateTime, const QLocale &locale = QLocale());

} // namespace ov
