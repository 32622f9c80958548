#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace ov::platform {

// One running instance per user login. The first instance holds a lock file
// and listens on a local socket; a later start finds the lock taken, asks the
// first instance through the socket to show its window and then ends.
// Both live in a folder only this user can enter.
// A crashed instance leaves nothing that blocks: the lock file names a dead
// process and is taken over, and a stale socket is removed before listening.
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    // The key names the lock file and the socket; the default is per user.
    explicit SingleInstance(QString key = defaultKey(), QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString defaultKey();
    // Where the lock file and the socket live: $XDG_RUNTIME_DIR when it is a
    // folder of this user that nobody else can enter, else a private (0700)
    // folder of ours under the cache folder; empty when neither can be had.
    static QString runtimeFolder();

    // True when this process is now the first instance and listens for
    // later starts.
    bool claim();
    // For a later start: asks the first instance to show itself. True when it
    // acknowledged within the time-out.
    bool activateRunningInstance(int timeoutMs = 3000);

    bool isPrimary() const { return m_primary; }
    // The socket's full path inside runtimeFolder().
    QString socketName() const { return m_key; }

signals:
    // A later start asked this instance to bring its window to the front.
    void activationRequested();

private:
    void onNewConnection();

    QString m_folder;
    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_primary = false;
};

} // namespace ov::platform
