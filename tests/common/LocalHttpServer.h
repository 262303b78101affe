#pragma once

#include <QHostAddress>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

// A small HTTP server on 127.0.0.1 for tests that load pages for real. It
// records every request line as it arrives and answers each request with a
// short page; requests whose path contains "/slow", or every request while
// holdAll is set, are answered only after slowMs milliseconds (or never, with
// slowMs < 0).
class LocalHttpServer : public QObject
{
public:
    explicit LocalHttpServer(QObject *parent = nullptr) : QObject(parent)
    {
        connect(&server_, &QTcpServer::newConnection, this, &LocalHttpServer::Accept);
        server_.listen(QHostAddress::LocalHost, 0);
    }

    bool Listening() const { return server_.isListening(); }
    quint16 Port() const { return server_.serverPort(); }
    // "127.0.0.1:<port>": a host for the catalogue.
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(Port()); }

    QStringList requestLines;  // "GET /path?query HTTP/1.1", in order of arrival
    int slowMs = -1;
    bool holdAll = false;
    std::function<void(const QString &line)> onRequest;  // called as each request arrives

private:
    void Accept()
    {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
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
        requestLines << line;
        if (onRequest)
            onRequest(line);
        const QString path = line.section(QLatin1Char(' '), 1, 1);
        if (holdAll || path.contains(QLatin1String("/slow"))) {
            if (slowMs >= 0)
                QTimer::singleShot(slowMs, socket, [socket, path] { Answer(socket, path); });
            return;
        }
        Answer(socket, path);
    }

    static void Answer(QTcpSocket *socket, const QString &path)
    {
        const QByteArray body = "<html><body><p>Thank you.</p><p>" + path.toHtmlEscaped().toUtf8() + "</p></body></html>";
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QTcpSocket *, QByteArray> buffers_;
};
