/*
 * Listens on the loopback address, gathers incoming bytes in one buffer and writes the canned
 * answer when the blank line that ends a header block arrives. Answer and mode are looked up at
 * that moment, so setAnswer() still counts after a client has connected. Sockets left open are
 * kept in a list, from which answerLate() serves them.
 */
#include "RecordingHttpServer.h"

#include <QTcpSocket>

RecordingHttpServer::RecordingHttpServer(QObject *parent) : QObject(parent)
{
    connect(&server, &QTcpServer::newConnection, this, &RecordingHttpServer::acceptConnection);
}

bool RecordingHttpServer::start()
{
    // No port is named, so the system picks a free one; url() is useful only after this has
    // succeeded.
    return server.listen(QHostAddress::LocalHost);
}

QString RecordingHttpServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
}

void RecordingHttpServer::setAnswer(const QByteArray &text, Mode how)
{
    answer = text;
    mode = how;
}

QByteArray RecordingHttpServer::ok(const QByteArray &body)
{
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + body;
}

void RecordingHttpServer::acceptConnection()
{
    while (QTcpSocket *socket = server.nextPendingConnection()) {
        ++accepted;
        open.append(socket);
        // The socket stays a child of the server, so a silent connection stays open.
        // Each connection records its own request; received holds the latest one.
        received.clear();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // Checked before the new bytes are added, so the answer goes out only on the step from
            // incomplete to complete. Body bytes that arrive later are recorded without a second
            // answer.
            const bool complete = received.contains("\r\n\r\n");
            received.append(socket->readAll());
            if (complete || !received.contains("\r\n\r\n") || mode == Mode::NeverAnswer)
                return;
            socket->write(answer);
            if (mode == Mode::AnswerAndClose)
                socket->disconnectFromHost();
        });
    }
}

void RecordingHttpServer::answerLate()
{
    for (const QPointer<QTcpSocket> &socket : open) {
        // The QPointer turns null when its socket is deleted, and sockets already closing are
        // passed over.
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            continue;
        socket->write(answer);
        socket->disconnectFromHost();
    }
}
