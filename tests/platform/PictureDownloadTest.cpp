/*
 * Tests PictureDownload::fetch against a local HTTP server: the bytes of a fresh request, failure
 * on an error status, the timeout, the size limit, refusal of other schemes, and cancelling. Each
 * test gets a new fixture with its own server and downloader. fetch returns only with a result, so
 * cancel is scheduled with a QTimer that fires while fetch is running.
 */
#include "platform/PictureDownload.h"

#include "support/LocalHttpServer.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace ov;
using namespace ov::platform;
using Status = DownloadResult::Status;

namespace {

class PictureDownloadTest : public ::testing::Test
{
protected:
    // Without a listening server, every later failure would be misleading.
    void SetUp() override { ASSERT_TRUE(m_server.isListening()); }

    test::LocalHttpServer m_server;
    PictureDownload m_download;
};

TEST_F(PictureDownloadTest, fetch_returnsTheBytesOfAFreshRequest)
{
    m_server.respond("/a.png", { 200, "picture bytes" });
    const DownloadResult r = m_download.fetch(QUrl(m_server.url("/a.png")));
    ASSERT_EQ(r.status, Status::Ok) << r.error.toStdString();
    EXPECT_EQ(r.bytes, QByteArray("picture bytes"));
    ASSERT_EQ(m_server.requests().size(), 1);
    // The request head is lowercased, so header names and values match whatever their case on the
    // wire.
    const QByteArray head = m_server.requests().first().head.toLower();
    EXPECT_TRUE(head.startsWith("get /a.png "));
    EXPECT_TRUE(head.contains(QByteArray("user-agent: ") + QByteArray(kPictureUserAgent).toLower()));
    EXPECT_TRUE(head.contains("cache-control: no-cache"));
    EXPECT_TRUE(head.contains("pragma: no-cache"));
}

TEST_F(PictureDownloadTest, fetch_failsOnAnHttpErrorStatus)
{
    // No response is set for this path; the test expects an HTTP error status, giving Failed and
    // no bytes.
    const DownloadResult r = m_download.fetch(QUrl(m_server.url("/missing.png")));
    EXPECT_EQ(r.status, Status::Failed);
    EXPECT_TRUE(r.bytes.isEmpty());
    // Exactly one request, so a failed fetch is not retried.
    EXPECT_EQ(m_server.requests().size(), 1);
}

TEST_F(PictureDownloadTest, fetch_givesUpAfterTheTimeout)
{
    // Silent accepts the request and never answers, so only the 300 ms timeout can end the fetch.
    m_server.respond("/slow.png", test::LocalHttpServer::Response::Silent());
    m_download.setTimeout(300);
    const DownloadResult r = m_download.fetch(QUrl(m_server.url("/slow.png")));
    EXPECT_EQ(r.status, Status::TimedOut);
}

TEST_F(PictureDownloadTest, fetch_refusesMoreBytesThanTheLimit)
{
    m_server.respond("/big.png", { 200, QByteArray(5000, 'x') });
    // 5000 bytes over a 4096 limit is refused, while a limit equal to the body size passes: the
    // limit is inclusive.
    m_download.setMaxBytes(4096);
    EXPECT_EQ(m_download.fetch(QUrl(m_server.url("/big.png"))).status, Status::TooLarge);
    m_download.setMaxBytes(5000);
    EXPECT_EQ(m_download.fetch(QUrl(m_server.url("/big.png"))).status, Status::Ok);
}

TEST_F(PictureDownloadTest, fetch_refusesEveryOtherSchemeWithoutARequest)
{
    for (const char *address : { "file:///etc/hostname", "ftp://127.0.0.1/a.png",
             "data:image/png;base64,AA==", "http:///a.png", "not an address" }) {
        SCOPED_TRACE(address);
        EXPECT_EQ(m_download.fetch(QUrl(QString::fromLatin1(address))).status, Status::Failed);
    }
    // None of the refused addresses reached the server.
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(PictureDownloadTest, cancel_endsTheRunningFetch)
{
    m_server.respond("/slow.png", test::LocalHttpServer::Response::Silent());
    m_download.setTimeout(20000);
    // Cancel fires after 100 ms, long before the 20 s timeout, so Cancelled and not TimedOut is
    // expected.
    QTimer::singleShot(100, &m_download, &PictureDownload::cancel);
    EXPECT_EQ(m_download.fetch(QUrl(m_server.url("/slow.png"))).status, Status::Cancelled);
    // The next fetch runs as usual.
    m_server.respond("/a.png", { 200, "ok" });
    // Cancelling leaves nothing behind that would affect the next fetch.
    EXPECT_EQ(m_download.fetch(QUrl(m_server.url("/a.png"))).status, Status::Ok);
}

} // namespace
