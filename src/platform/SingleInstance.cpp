#include "platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace ov::platform {

namespace {

const QByteArray kShowRequest = "show\n";
const QByteArray kAck = "ok\n";

// A folder only this user can enter: another user must neither plant a socket
// or lock of our name nor take it over.
bool IsPrivateFolder(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

} // namespace

QString SingleInstance::runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (IsPrivateFolder(runtime))
        return runtime;
    // Without a usable runtime folder: a private folder of our own under the
    // user's cache folder, never the shared temporary folder.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString own = cache + QStringLiteral("/ostravelina-runtime");
    QDir().mkpath(cache);
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    if (!IsPrivateFolder(own))
        ::chmod(QFile::encodeName(own).constData(), 0700);
    return IsPrivateFolder(own) ? own : QString();
}

namespace {

} // namespace

SingleInstance::SingleInstance(QString key, QObject *parent)
    : QObject(parent)
    , m_folder(runtimeFolder())
    , m_key(m_folder + QLatin1Char('/') + key)
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::defaultKey()
{
    return QStringLiteral("Ostravelina-%1").arg(::getuid());
}

bool SingleInstance::claim()
{
    if (m_primary)
        return true;
    if (m_folder.isEmpty()) {
        // No private folder: run without single-instance protection rather
        // than share a name with other users.
        qWarning("Single instance: no private runtime folder; later starts are not redirected");
        m_primary = true;
        return true;
    }
    m_lock = std::make_unique<QLockFile>(m_key + QStringLiteral(".lock"));
    // Only a live holder blocks: a lock left by a dead process is stale and is
    // removed by tryLock.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_key); // a socket file left by a crash
    if (!m_server->listen(m_key)) {
        // Without a socket later starts cannot reach us, but we still are the
        // only instance: keep running.
        qWarning("Single instance: cannot listen on %s: %s", qPrintable(m_key),
                 qPrintable(m_server->errorString()));
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    m_primary = true;
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine();
            // Only the show request is understood; nothing a later start sends
            // can open files or change settings here.
            if (line == kShowRequest) {
                socket->write(kAck);
                socket->flush();
                emit activationRequested();
            }
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstance::activateRunningInstance(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The first instance may still be starting and not listen yet.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_key);
        if (socket.waitForConnected(qMax<qint64>(1, deadline.remainingTime()))) {
            socket.write(kShowRequest);
            if (!socket.waitForBytesWritten(qMax<qint64>(1, deadline.remainingTime())))
                return false;
            while (!socket.canReadLine() && socket.waitForReadyRead(qMax<qint64>(1, deadline.remainingTime()))) {
            }
            return socket.readLine() == kAck;
        }
        QThread::msleep(100);
    }
    return false;
}

} // namespace ov::platform
