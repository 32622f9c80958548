#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace ov::test {

// Another process holding a note's lock file, for as long as it lives.
class ForeignLock
{
public:
    explicit ForeignLock(const QString &lockPath)
    {
        // --no-fork: the process we kill is the one holding the lock.
        m_process.start(QStringLiteral("flock"),
            { QStringLiteral("--exclusive"), QStringLiteral("--nonblock"), QStringLiteral("--no-fork"),
                lockPath, QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("echo locked; exec sleep 60") });
        m_held = m_process.waitForReadyRead(10000) && m_process.readAll().startsWith("locked");
    }
    ~ForeignLock()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    ForeignLock(const ForeignLock &) = delete;
    ForeignLock &operator=(const ForeignLock &) = delete;
    bool held() const { return m_held; }

private:
    QProcess m_process;
    bool m_held = false;
};

} // namespace ov::test
