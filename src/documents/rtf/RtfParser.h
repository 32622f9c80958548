#pragma once

// Reads RTF into the intermediate content of RtfModel.h. Any bytes are
// accepted; the bounds in RtfParser.cpp keep absurd input from costing
// absurd memory or time.

#include "documents/rtf/RtfModel.h"

#include <QByteArrayView>
#include <QString>

namespace ov::rtf {

struct ParseOutcome
{
    bool damaged = false; // cut short, unbalanced or malformed: loaded as far as readable
    QString damage; // what was wrong first, when damaged
};

ParseOutcome Parse(QByteArrayView bytes, Content &out);

} // namespace ov::rtf
