#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <ctime>

namespace ov::test {

// Switches the process's local time zone (the TZ variable) for the life of
// the object and restores it after. Tests that need local time to differ
// from UTC, or a daylight-saving change, use it; available() tells whether
// the system has the zone's data at all (skip the test when not).
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char *zone)
        : m_zone(zone)
        , m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

    bool available() const
    {
        return QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + QLatin1String(m_zone));
    }

private:
    const char *m_zone;
    bool m_had;
    QByteArray m_old;
};

} // namespace ov::test
