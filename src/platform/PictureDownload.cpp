/*
 * Runs one HTTP(S) GET and waits for it in a local QEventLoop until the reply finishes, the timer
 * fires, the size limit is passed or cancel() exits the loop. fetch points m_loop at its stack
 * loop so cancel() can reach it, and m_cancelled tells fetch afterwards why the loop ended. Body
 * bytes are gathered in readyRead, capped at m_maxBytes + 1, so an overflow is seen without
 * buffering more.
 */
#include "platform/PictureDownload.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace ov::platform {

namespace {

QNetworkRequest freshRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kPictureUserAgent));
    // Past every cache on the way, ours included.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The answer is not stored either, so a later fetch cannot be served from it.
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    return request;
}

} // namespace

PictureDownload::PictureDownload(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{ }

PictureDownload::~PictureDownload()
{
    cancel();
}

void PictureDownload::cancel()
{
    // The QPointer reads null once no fetch waits, so a call then does nothing.
    if (!m_loop)
        return;
    m_cancelled = true;
    // Only the loop is ended here; fetch sees m_cancelled after exec returns and aborts the reply
    // itself.
    m_loop->exit(1);
}

DownloadResult PictureDownload::fetch(const QUrl &url)
{
    DownloadResult result;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        result.error = QStringLiteral("not a web address");
        return result;
    }
    // m_loop holds one loop only, so a fetch started while another waits (for example from a slot
    // run inside that loop) is refused.
    if (m_loop) {
        result.error = QStringLiteral("another download is running");
        return result;
    }

    m_cancelled = false;
    // unique_ptr deletes the reply on every return path.
    std::unique_ptr<QNetworkReply> reply(m_manager->get(freshRequest(url)));
    QEventLoop loop;
    m_loop = &loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    bool tooLarge = false;
    QByteArray bytes;

    const auto stop = [&loop, &reply] {
        reply->abort();
        loop.quit();
    };
    // The loop is the context object, so these lambdas are disconnected when the loop is
    // destroyed.
    connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        stop();
    });
    connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared length above the limit stops before any body arrives; with the 64 MiB
        // default, an announced 70000000 bytes ends here.
        if (length.isValid() && length.toLongLong() > m_maxBytes) {
            tooLarge = true;
            stop();
        }
    });
    connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        // Reads only up to one byte past the limit: with m_maxBytes 10 and 8 bytes held it reads
        // at most 3, and reaching 11 proves the body is too large.
        bytes += reply->read(m_maxBytes + 1 - bytes.size());
        if (bytes.size() > m_maxBytes) {
            tooLarge = true;
            stop();
        }
    });
    connect(reply.get(), &QNetworkReply::downloadProgress, this, &PictureDownload::progress);
    connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(m_timeoutMs);
    // A reply that has already finished emitted finished before the connection, so exec would
    // never return.
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    m_loop = nullptr;
    // No later reply signal may reach the lambdas, whose captured locals end with this call.
    disconnect(reply.get(), nullptr, &loop, nullptr);

    // Checked first because cancel() only left the loop while the reply was still running.
    if (m_cancelled) {
        reply->abort();
        result.status = DownloadResult::Status::Cancelled;
        result.error = QStringLiteral("cancelled");
        return result;
    }
    if (timedOut) {
        result.status = DownloadResult::Status::TimedOut;
        result.error = QStringLiteral("no answer in time");
        return result;
    }
    // Data still unread when finished arrived is collected under the same cap.
    if (!tooLarge && reply->bytesAvailable() > 0) {
        bytes += reply->read(m_maxBytes + 1 - bytes.size());
        tooLarge = bytes.size() > m_maxBytes;
    }
    if (tooLarge) {
        result.status = DownloadResult::Status::TooLarge;
        result.error = QStringLiteral("larger than %1 bytes").arg(m_maxBytes);
        return result;
    }
    if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
        return result;
    }
    // A reply without a status attribute gives 0 and is refused like any status outside 2xx.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        result.error = QStringLiteral("HTTP status %1").arg(status);
        return result;
    }
    result.status = DownloadResult::Status::Ok;
    result.bytes = bytes;
    return result;
}

} // namespace ov::platform
