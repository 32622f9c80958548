#include "platform/Platform.h"

#include <pwd.h>
#include <unistd.h>

#include <QByteArray>

namespace ov::platform {

QString loginName()
{
    // The password database first: $USER can be absent or stale under sudo.
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::fromLocal8Bit(qgetenv("USER"));
}

} // namespace ov::platform
