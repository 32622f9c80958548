#pragma once

#include <QObject>

class QSocketNotifier;

namespace ov::platform {

// Turns SIGTERM, SIGINT and SIGHUP into a queued Qt signal on the thread that
// created this object, so the normal closing sequence (save everything, write
// the tab file and settings) runs before the process ends. The handler itself
// only writes one byte to a pipe, which is all a signal handler may safely do.
class ShutdownSignals : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShutdownSignals)

public:
    explicit ShutdownSignals(QObject *parent = nullptr);
    ~ShutdownSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void shutdownRequested(int signalNumber);

private:
    void onReadable();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace ov::platform
