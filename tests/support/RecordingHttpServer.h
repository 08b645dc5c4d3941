#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

// A web server on 127.0.0.1 for the tests: it records the raw bytes of each request and, once a
// request's header block is complete, sends a canned answer. It can also stay silent, or answer
// and leave the connection open.
class QTcpSocket;

class RecordingHttpServer : public QObject {
    Q_OBJECT
public:
    enum class Mode { AnswerAndClose, AnswerAndStayOpen, NeverAnswer };

    explicit RecordingHttpServer(QObject *parent = nullptr);

    bool start();
    QString url() const;
    quint16 port() const { return server.serverPort(); }

    void setAnswer(const QByteArray &answer, Mode mode = Mode::AnswerAndClose);

    // Sends the answer on every connection still open, then closes them: a late answer.
    void answerLate();

    QByteArray request() const { return received; }
    int connections() const { return accepted; }

    // An answer with status 200 and the body given.
    static QByteArray ok(const QByteArray &body);

private:
    void acceptConnection();

    QTcpServer server;
    QByteArray answer;
    Mode mode = Mode::AnswerAndClose;
    QByteArray received;
    int accepted = 0;
    QList<QPointer<QTcpSocket>> open;
};
