#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>

// A small HTTP server on 127.0.0.1 for tests that load pages for real. It
// records every request line as it arrives and answers each request with a
// short page, or with the page set for its path in `pages`. Requests whose
// path contains "/slow", or every request while holdAll is set, are answered
// only after slowMs milliseconds (or never, with slowMs < 0). A page can also
// be held until the test lets it go (Hold, Release), so that a test waits for
// an event instead of for a time.
class LocalHttpServer : public QObject
{
public:
    // A page for one path (the part before any "?").
    struct Page
    {
        QByteArray body;
        int delayMs = 0;                 // answered this long after the request; never while negative
        QByteArray status = "200 OK";
        QByteArray headers;              // further header lines, each ending in CR LF
        bool held = false;               // answered only at Release
    };

    // tls: HTTPS with a certificate that no browser trusts.
    explicit LocalHttpServer(QObject *parent = nullptr, bool tls = false) : QObject(parent)
    {
        if (tls) {
            auto server = std::make_unique<QSslServer>();
            server->setSslConfiguration(UntrustedTls());
            server_ = std::move(server);
        } else {
            server_ = std::make_unique<QTcpServer>();
        }
        connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, &LocalHttpServer::Accept);
        server_->listen(QHostAddress::LocalHost, 0);
        clock_.start();
    }

    bool Listening() const { return server_->isListening(); }
    quint16 Port() const { return server_->serverPort(); }
    // "127.0.0.1:<port>": a host for the catalogue.
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(Port()); }
    // Milliseconds since the server started, the clock of the two lists below.
    qint64 Now() const { return clock_.elapsed(); }

    QStringList requestLines;  // "GET /path?query HTTP/1.1", in order of arrival
    QList<qint64> requestedAt;  // when each request arrived
    QList<qint64> answeredAt;   // when each was answered; -1 until then
    QHash<QString, Page> pages;
    // Answers path with body, delayMs after the request.
    void Serve(const QString &path, const QByteArray &body, int delayMs = 0)
    {
        Page &page = pages[path];
        page.body = body;
        page.delayMs = delayMs;
    }
    // Holds every request for path, from now on, until Release(path).
    void Hold(const QString &path) { pages[path].held = true; }
    // Answers the requests held for path, and from now on answers it at once.
    void Release(const QString &path)
    {
        pages[path].held = false;
        for (const auto &answer : held_.take(path))
            answer();
    }

    int slowMs = -1;
    bool holdAll = false;
    std::function<void(const QString &line)> onRequest;  // called as each request arrives

private:
    void Accept()
    {
        while (QTcpSocket *socket = server_->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void Read(QTcpSocket *socket)
    {
        QByteArray &buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QString line = QString::fromLatin1(buffer.left(buffer.indexOf("\r\n")));
        buffers_.remove(socket);
        const int index = requestLines.size();
        requestLines << line;
        requestedAt << Now();
        answeredAt << -1;
        if (onRequest)
            onRequest(line);
        const QString path = line.section(QLatin1Char(' '), 1, 1);
        const auto page = pages.constFind(path.section(QLatin1Char('?'), 0, 0));
        Page reply;
        int delayMs = 0;
        bool held = false;
        if (page != pages.cend()) {
            held = page->held;
            reply = *page;
            delayMs = page->delayMs;
        } else {
            reply.body = "<html><body><p>Thank you.</p><p>" + path.toHtmlEscaped().toUtf8() + "</p></body></html>";
            if (holdAll || path.contains(QLatin1String("/slow")))
                delayMs = slowMs;
        }
        if (delayMs < 0)
            return;
        QPointer<QTcpSocket> guard(socket);
        auto answer = [this, guard, reply, index] {
            if (!guard)
                return;
            answeredAt[index] = Now();
            guard->write("HTTP/1.1 " + reply.status + "\r\nContent-Type: text/html\r\nConnection: close\r\n" +
                         reply.headers + "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n" +
                         reply.body);
            guard->disconnectFromHost();
        };
        if (held)
            held_[path.section(QLatin1Char('?'), 0, 0)].append(answer);
        else if (delayMs == 0)
            answer();
        else
            QTimer::singleShot(delayMs, this, answer);
    }

    // A self-signed certificate for 127.0.0.1: every browser refuses it.
    static QSslConfiguration UntrustedTls()
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPrivateKey(QSslKey(QByteArrayLiteral("-----BEGIN PRIVATE KEY-----\n"
                                                    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgm92EElBj7jDawUm3\n"
                                                    "kcvcJ73mpnkSrEGnfscgv55wEUuhRANCAAQkUzBot9cmJSsqaEhZlveUaat8u7rz\n"
                                                    "DPCqsenC/1uB1/PStWfQm3DAa1/uvuieShVCMXvWwQHNRm56Zo7HWKtn\n"
                                                    "-----END PRIVATE KEY-----\n"),
                                  QSsl::Ec));
        tls.setLocalCertificate(QSslCertificate(QByteArrayLiteral(
            "-----BEGIN CERTIFICATE-----\n"
            "MIIBfzCCASWgAwIBAgIUT7NVqjqQOaO8umC2YXYcydAbLJkwCgYIKoZIzj0EAwIw\n"
            "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNjEzMzYxNFoYDzIxMjYxMTIy\n"
            "MTMzNjE0WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
            "PQMBBwNCAAQkUzBot9cmJSsqaEhZlveUaat8u7rzDPCqsenC/1uB1/PStWfQm3DA\n"
            "a1/uvuieShVCMXvWwQHNRm56Zo7HWKtno1MwUTAdBgNVHQ4EFgQUX9lIn45qT4zr\n"
            "DQAY9FDx7qw1N0wwHwYDVR0jBBgwFoAUX9lIn45qT4zrDQAY9FDx7qw1N0wwDwYD\n"
            "VR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNIADBFAiEA/28dSqmAAXslbXKQiIfF\n"
            "oSmXBU8TtPLHbD/xjoAfH6UCIEbOJcgQzdVIjCMOToz6R6LmZmJuialCaHYdYWaa\n"
            "Lb0P\n"
            "-----END CERTIFICATE-----\n")));
        return tls;
    }

    std::unique_ptr<QTcpServer> server_;
    QElapsedTimer clock_;
    QHash<QTcpSocket *, QByteArray> buffers_;
    QHash<QString, QList<std::function<void()>>> held_;  // answers waiting for Release, by path
};
