#pragma once

// Downloads one picture that imported HTML names by a web address. The bytes
// are only ever handed back: the caller decodes them as a picture and does
// nothing else with them.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;

namespace ov::platform {

// The user agent of picture requests (some sites refuse requests without a
// browser's).
inline constexpr char kPictureUserAgent[]
    = "Mozilla/5.0 (Windows NT 10.0; WOW64; Trident/7.0; rv:11.0) like Gecko";

struct DownloadResult
{
    enum class Status {
        Ok,
        Failed, // refused address, network error, an HTTP error status
        TimedOut,
        TooLarge,
        Cancelled,
    };
    Status status = Status::Failed;
    QByteArray bytes; // only with Ok
    QString error; // a short English description otherwise

    bool ok() const { return status == Status::Ok; }
};

// One GET at a time: a fresh request past every cache, redirects followed
// only as far as they stay as safe (never from https to http), under a
// time limit for the whole transfer and a limit on its size.
class PictureDownload : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureDownload)

public:
    explicit PictureDownload(QObject *parent = nullptr);
    ~PictureDownload() override;

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeout() const { return m_timeoutMs; }
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }

    // Downloads an http or https address (others are refused at once) and
    // waits for the result in a local event loop; the user interface stays
    // responsive, so a progress dialog can call cancel().
    DownloadResult fetch(const QUrl &url);

public slots:
    // Ends the running fetch with Cancelled; nothing when none runs.
    void cancel();

signals:
    // Bytes received so far and the announced total (-1 when unknown).
    void progress(qint64 received, qint64 total);

private:
    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QEventLoop> m_loop;
    int m_timeoutMs = 15000;
    qint64 m_maxBytes = 64LL * 1024 * 1024;
    bool m_cancelled = false;
};

} // namespace ov::platform
