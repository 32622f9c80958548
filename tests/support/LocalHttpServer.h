/*
 * Listens on a loopback port the system picks. Each accepted socket buffers its bytes until the
 * blank line that ends the headers, records the request, then writes the response registered for
 * that exact path, or a 404, and closes. Responses must be registered with respond before the
 * request arrives. requests() lists every request in arrival order, unknown and silent ones
 * included.
 */
#pragma once

// A tiny HTTP responder on the loopback address for download tests: it
// answers GET requests by path with canned responses on the test's own
// thread (the code under test runs an event loop while it waits). Tests
// that use it link Qt Network.

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <memory>

namespace ov::test {

class LocalHttpServer
{
public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "image/png";
        bool silent = false; // accept the request and never answer

        static Response Silent()
        {
            Response r;
            r.silent = true;
            return r;
        }
    };

    struct Request
    {
        QByteArray path;
        QByteArray head; // request line and headers as received
    };

    LocalHttpServer()
    {
        // Port 0 lets the system choose a free port; url reads the chosen port back.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
    }
    ~LocalHttpServer()
    {
        // Sockets that have already disconnected were deleted through deleteLater and read as null
        // here; the rest are aborted.
        for (const QPointer<QTcpSocket> &s : std::as_const(m_sockets)) {
            if (s)
                s->abort();
        }
    }
    LocalHttpServer(const LocalHttpServer &) = delete;
    LocalHttpServer &operator=(const LocalHttpServer &) = delete;

    bool isListening() const { return m_server.isListening(); }
    void respond(const QByteArray &path, const Response &response) { m_responses.insert(path, response); }
    QString url(const QByteArray &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2")
            .arg(m_server.serverPort())
            .arg(QString::fromLatin1(path));
    }
    const QList<Request> &requests() const { return m_requests; }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            m_sockets.append(socket);
            // Shared by the copies of the lambda, so bytes from several readyRead calls add up
            // until the headers are complete. Any request body is ignored.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                Request request;
                request.head = buffer->left(end);
                // The second word of the request line: "GET /a.png HTTP/1.1" gives "/a.png", query
                // included. A line with no space gives an empty path.
                request.path = request.head.split(' ').value(1);
                m_requests.append(request);
                const auto it = m_responses.constFind(request.path);
                const Response response
                    = it != m_responses.cend() ? *it : Response { 404, "not here", "text/plain" };
                // The request stays recorded and the socket stays open with no reply, which lets a
                // test exercise a client's timeout.
                if (response.silent)
                    return;
                // The reason phrase is fixed. Content-Length and "Connection: close" tell the
                // client where the body ends.
                QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\nContent-Type: "
                    + response.contentType + "\r\nContent-Length: " + QByteArray::number(response.body.size())
                    + "\r\nConnection: close\r\n\r\n" + response.body;
                socket->write(reply);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QTcpServer m_server;
    QHash<QByteArray, Response> m_responses;
    QList<Request> m_requests;
    QList<QPointer<QTcpSocket>> m_sockets;
};

} // namespace ov::test
