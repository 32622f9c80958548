#pragma once

#include "core/ColorValue.h"

#include <QDateTime>
#include <QFont>
#include <QString>
#include <QStringView>

// The value encodings of our configuration files. Each value is the text
// after the "=" of its line; readers are forgiving and fall back to the
// caller's default. Colour text is EncodeColorText/DecodeColorText of
// ColorValue.h.

namespace ov {

// "1" / "0"; reading anything but exactly "1" or "0" gives the default.
QString EncodeBool(bool value);
bool DecodeBool(QStringView value, bool defaultValue);

// Decimal, "-" for negatives; reading text that is not a 32-bit decimal
// number (blanks around allowed) gives the default.
QString EncodeInt(int value);
int DecodeInt(QStringView value, int defaultValue);

// Forgiving reader for hand-edited values: every character but 0-9 is
// dropped ("x2" reads 2); no digits give the default; negative when the
// trimmed value begins with "-". A number beyond the 32-bit range gives the
// default rather than a wrapped value.
int DecodeLenientInt(QStringView value, int defaultValue);

// A path on the program's own drive is stored with "$" in place of its
// drive letter, so the data survives the program moving to another drive
// letter ("D:\sounds\a.wav" with the program on D: is "$:\sounds\a.wav").
// Letters are compared case-blind. Paths without a drive letter (all POSIX
// paths) pass unchanged both ways.
QString EncodeDriveRelativePath(const QString &path, const QString &programPath);
// A value longer than 2 characters that begins with "$:" or "::" gets the
// program's drive letter as its first character; when the program path has
// no drive letter the value is returned unchanged.
QString DecodeDriveRelativePath(const QString &value, const QString &programPath);

// "[" + text + "]", so that an empty text survives (an empty stored value
// means "use the default"). Reading strips the brackets only when both are
// there; any other value is used as it stands.
QString EncodeBracketed(const QString &text);
QString DecodeBracketed(const QString &value);

// "yyyyMMddhhmmss" of the local time; empty for a null date-time and for
// the zero date-time (30 December 1899, midnight). Reading keeps only the
// digits and uses the first 14; fewer digits, or digits that are no valid
// date and time, give a null QDateTime (the zero date-time).
QString EncodeTimeStamp(const QDateTime &dateTime);
QDateTime DecodeTimeStamp(QStringView value);

// A font with its colour, stored as "name\tsize\tBIUS\tRRGGBB" where B, I,
// U and S are "1" or "0" for bold, italic, underline and strike-out.
struct FontText
{
    QString name;
    int size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    ColorValue color = kColorBlack;

    bool operator==(const FontText &) const = default;
};

QString EncodeFontText(const FontText &font);
// Fields split at TAB, CR or LF (a CR LF pair is one break); fields past
// the fourth are ignored. The size is read from the digits of its field; no
// digits, zero or a number above 9999 give 10. A style is set when its
// character is "1". A missing colour field gives black.
FontText DecodeFontText(QStringView value);

// An empty name keeps Qt's default family.
QFont FontTextToQFont(const FontText &font);
// A font sized in pixels only (no point size) counts as 10 points.
FontText FontTextFromQFont(const QFont &font, ColorValue color);

} // namespace ov
