#pragma once

#include <QString>

namespace ov {

// What the plain name dialog makes of a typed name.
enum class PlainNameCheck {
    Empty, // blank: the dialog stays open without a word
    Invalid, // a character that a name may not hold: text 1005
    Valid,
};

// A plain name (a tab group, a clip) becomes a file name: besides the
// characters no file name may hold it must not contain the separators
// ; , : = + < > | " / \ % { } # nor "." and "&". The name is taken trimmed.
PlainNameCheck CheckPlainName(const QString &name);

} // namespace ov
