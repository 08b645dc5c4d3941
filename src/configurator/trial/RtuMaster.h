#pragma once

#include "RtuAnswer.h"
#include "TrafficLine.h"
#include "TrialLine.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QTimer>
#include <memory>

class TrafficLog;

// The Modbus RTU master of a trial on its own serial port: one request at a time, and every
// answer made sure of before it is taken as that request's. When the port opens, the line is
// listened to until it has been quiet for one time-out and the guard time, as long as any answer
// to an earlier request could still come (what arrives then is thrown away); the input is cleared before each
// request; a frame is taken only when slave, function and byte count or echo fit the request, and not sooner
// than the request itself took on the line; a damaged answer is told as soon as it has come; after a time-out
// the line is left quiet for a guard time, and an answer in it is the request's, late. Every frame goes to
// the traffic log with what was made of it.
class RtuMaster : public QObject {
    Q_OBJECT
public:
    explicit RtuMaster(TrafficLog &traffic, QObject *parent = nullptr);
    ~RtuMaster() override;

    // A master on the port, open and listening (guardMs as setGuardMs; -1 the time-out); null with
    // problem telling why the port cannot be opened.
    static std::unique_ptr<RtuMaster> opened(TrafficLog &traffic, const QString &port, const TrialLine &line,
                                             int guardMs, QString &problem);
    // Closes the master and lets it go once the event loop is back (it may be inside its own
    // signal); listener hears nothing from it any more.
    static void release(std::unique_ptr<RtuMaster> &master, QObject *listener);

    // Opens the port at the line's settings and starts listening; ready() follows once the line
    // is quiet. False when the port cannot be opened: openError() and openErrorText() tell why.
    bool open(const QString &port, const TrialLine &line);
    void close();
    bool isReady() const { return m_state == State::Idle; }
    QSerialPort::SerialPortError openError() const { return m_openError; }
    QString openErrorText() const { return m_openErrorText; }

    // The quiet time after a time-out; the line's time-out unless set.
    void setGuardMs(int ms) { m_guardMs = ms; }
    // Sends a request (slave, function, data; the CRC is added) once the master is ready;
    // answered() follows exactly once, unless the port is closed or lost before.
    void send(const QByteArray &request);
    double nowMs() const;
    // The time a frame of that many bytes takes on the line.
    double bytesMs(qsizetype count) const;

signals:
    void ready();
    void answered(const RtuAnswer &answer);
    // The port went away (an adapter pulled): reason names it.
    void portLost(const QString &reason);
    // A whole frame with a good CRC that is not the answer of the request waiting, or came while
    // none waited: maybe the late answer of an earlier one, at atMs on nowMs()'s clock.
    void foreignFrame(const QByteArray &frame, double atMs);

private:
    enum class State { Closed, Settling, Idle, Sending, Waiting, Guard };

    void onReadyRead();
    void onDeadline();
    void onSilence();
    void examine();
    // Drops the bytes before a whole answer to request further in the input; false when none is.
    bool skipToAnswer(const QByteArray &request);
    void transmit();
    void conclude(RtuAnswer::Kind kind, const QByteArray &frame);
    void note(const QByteArray &bytes, TrafficLine::Note note, double atMs);
    void dropInput();
    void startTimer(QTimer &timer, double ms);
    int guardMs() const;
    int quietMs() const;

    TrafficLog &m_traffic;
    QSerialPort m_port;
    QTimer m_deadline;
    QTimer m_silence;
    QElapsedTimer m_clock;
    TrialLine m_line;
    State m_state = State::Closed;
    QSerialPort::SerialPortError m_openError = QSerialPort::NoError;
    QString m_openErrorText;
    QByteArray m_request; // with its CRC
    QByteArray m_received;
    double m_receivedAtMs = 0; // when the last byte of m_received came
    double m_sentAtMs = 0;
    double m_settleEndMs = 0;
    int m_guardMs = -1;
    int m_tries = 0;
};
