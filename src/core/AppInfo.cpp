/*
 * Returns a fixed string holding the program name and version.
 */
#include "core/AppInfo.h"

namespace ov {

QString ApplicationTitle()
{
    return QStringLiteral("Ostravelina  6.5.4");
}

} // namespace ov
