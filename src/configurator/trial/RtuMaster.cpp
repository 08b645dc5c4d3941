#include "RtuMaster.h"

#include "BusBudget.h"
#include "ModbusCrc.h"
#include "PortErrorText.h"
#include "RtuFrameFit.h"
#include "TrafficLog.h"

#include <QFileInfo>
#include <cmath>

namespace {

// A frame ends after 3.5 characters of silence; adapters deliver bytes in bursts, so bytes that
// make no whole frame are given at least this long before they are judged.
constexpr double leastSilenceMs = 10;
constexpr double silenceCharacters = 3.5;
// A line that never falls quiet (another master on it) is listened to this many time-outs at most.
constexpr int mostSettlingTimeouts = 10;

} // namespace

RtuMaster::RtuMaster(TrafficLog &traffic, QObject *parent) : QObject(parent), m_traffic(traffic)
{
    for (QTimer *timer : {&m_deadline, &m_silence}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_deadline, &QTimer::timeout, this, &RtuMaster::onDeadline);
    connect(&m_silence, &QTimer::timeout, this, &RtuMaster::onSilence);
    connect(&m_port, &QSerialPort::readyRead, this, &RtuMaster::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (m_state == State::Closed || (error != QSerialPort::ResourceError &&
                                         error != QSerialPort::ReadError && error != QSerialPort::WriteError))
            return;
        const QString reason = m_port.portName();
        close();
        emit portLost(reason);
    });
}

RtuMaster::~RtuMaster()
{
    m_port.disconnect(this);
}

std::unique_ptr<RtuMaster> RtuMaster::opened(TrafficLog &traffic, const QString &port, const TrialLine &line,
                                             int guardMs, QString &problem)
{
    auto master = std::make_unique<RtuMaster>(traffic);
    master->setGuardMs(guardMs);
    if (master->open(port, line))
        return master;
    problem = PortErrorText::openFailure(port, master->openError(), master->openErrorText());
    return nullptr;
}

void RtuMaster::release(std::unique_ptr<RtuMaster> &master, QObject *listener)
{
    if (!master)
        return;
    master->disconnect(listener);
    master->close();
    master.release()->deleteLater();
}

double RtuMaster::nowMs() const
{
    return double(m_clock.nsecsElapsed()) / 1e6;
}

double RtuMaster::bytesMs(qsizetype count) const
{
    return m_line.baud > 0 ? double(count) * m_line.bitsPerCharacter() * 1000.0 / m_line.baud : 0.0;
}

bool RtuMaster::open(const QString &port, const TrialLine &line)
{
    close();
    m_line = line;
    QString device = port;
#ifndef Q_OS_WIN
    // The serial port takes a bare name for one of /dev; here a name without a folder is a file in
    // the current folder, as any path a person types.
    if (!device.contains(QLatin1Char('/'))) {
        if (!QFileInfo::exists(device)) {
            m_openError = QSerialPort::DeviceNotFoundError;
            m_openErrorText = QStringLiteral("no such file in the current folder (a port is named by its "
                                             "path, such as /dev/%1)")
                                  .arg(port);
            return false;
        }
        device = QFileInfo(device).absoluteFilePath();
    }
#endif
    m_port.setPortName(device);
    m_port.setBaudRate(line.baud);
    m_port.setParity(line.parity);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setStopBits(line.stopBits());
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_openError = m_port.error();
        m_openErrorText = m_port.errorString();
        return false;
    }
    m_openError = QSerialPort::NoError;
    m_openErrorText.clear();
    m_clock.start();
    m_received.clear();
    m_receivedAtMs = 0;
    m_state = State::Settling;
    m_settleEndMs = double(quietMs()) * mostSettlingTimeouts;
    startTimer(m_deadline, quietMs());
    return true;
}

int RtuMaster::guardMs() const
{
    return m_guardMs >= 0 ? m_guardMs : m_line.timeoutMs;
}

int RtuMaster::quietMs() const
{
    return m_line.timeoutMs + guardMs();
}

void RtuMaster::close()
{
    m_deadline.stop();
    m_silence.stop();
    if (m_state == State::Closed)
        return;
    m_state = State::Closed;
    m_port.close();
}

void RtuMaster::startTimer(QTimer &timer, double ms)
{
    timer.start(std::max(0, int(std::ceil(ms))));
}

void RtuMaster::note(const QByteArray &bytes, TrafficLine::Note what, double atMs)
{
    m_traffic.add({atMs, false, bytes, what});
}

void RtuMaster::send(const QByteArray &request)
{
    if (m_state != State::Idle)
        return;
    m_request = ModbusCrc::appended(request);
    m_tries = 0;
    // Frames are apart by 3.5 characters of silence at least (1.75 ms above 19,200 baud), whatever
    // the delay between requests.
    const double wait = m_receivedAtMs + BusBudget::silenceMs(quint32(m_line.baud)) - nowMs();
    if (wait <= 0) {
        transmit();
        return;
    }
    m_state = State::Sending;
    startTimer(m_deadline, wait);
}

void RtuMaster::dropInput()
{
    m_received += m_port.readAll();
    if (!m_received.isEmpty())
        note(m_received, TrafficLine::Note::Discarded, nowMs());
    m_received.clear();
    m_silence.stop();
    m_port.clear(QSerialPort::Input);
}

void RtuMaster::transmit()
{
    dropInput();
    ++m_tries;
    m_state = State::Waiting;
    m_sentAtMs = nowMs();
    m_traffic.add({m_sentAtMs, true, m_request, TrafficLine::Note::Request});
    if (m_port.write(m_request) != m_request.size()) {
        const QString reason = m_port.portName();
        close();
        emit portLost(reason);
        return;
    }
    startTimer(m_deadline, bytesMs(m_request.size()) + m_line.timeoutMs);
}

void RtuMaster::onReadyRead()
{
    const QByteArray bytes = m_port.readAll();
    if (bytes.isEmpty())
        return;
    m_received += bytes;
    m_receivedAtMs = nowMs();
    if (m_state == State::Settling) {
        // Someone's answer is still on the line: it has to be over for one time-out.
        const double quietUntil = std::min(m_receivedAtMs + quietMs(), m_settleEndMs);
        startTimer(m_deadline, quietUntil - m_receivedAtMs);
    }
    if (m_state == State::Waiting || m_state == State::Guard)
        examine();
    if (!m_received.isEmpty())
        startTimer(m_silence, std::max(leastSilenceMs, bytesMs(1) * silenceCharacters));
}

void RtuMaster::examine()
{
    const QByteArray request = m_request.left(m_request.size() - 2);
    while (!m_received.isEmpty() && (m_state == State::Waiting || m_state == State::Guard)) {
        const int length = RtuFrameFit::answerLength(m_received);
        if (length <= 0 || m_received.size() < length)
            return; // more bytes to come, or none that make a frame: the silence tells
        const QByteArray frame = m_received.left(length);
        if (!ModbusCrc::matches(frame)) {
            // Noise or another slave's damaged frame may run into the answer: the answer is found
            // behind it. A damaged frame of the slave asked may have more bytes than it says: the
            // silence ends it.
            if (!RtuFrameFit::addressed(request, frame) && skipToAnswer(request))
                continue;
            return;
        }
        m_received.remove(0, length);
        if (!RtuFrameFit::fits(request, frame)) {
            note(frame, TrafficLine::Note::Foreign, m_receivedAtMs);
            emit foreignFrame(frame, m_receivedAtMs);
            continue;
        }
        if (m_receivedAtMs - m_sentAtMs < bytesMs(m_request.size())) {
            note(frame, TrafficLine::Note::Stale, m_receivedAtMs);
            continue;
        }
        const bool exception = quint8(frame.at(1)) & 0x80;
        conclude(m_state == State::Guard ? RtuAnswer::Kind::Late
                 : exception             ? RtuAnswer::Kind::Exception
                                         : RtuAnswer::Kind::Answer,
                 frame);
    }
}

bool RtuMaster::skipToAnswer(const QByteArray &request)
{
    for (int start = 1; start + 5 <= m_received.size(); ++start) {
        const QByteArray rest = m_received.mid(start);
        const int length = RtuFrameFit::answerLength(rest);
        if (length > 0 && rest.size() >= length && RtuFrameFit::fits(request, rest.left(length)) &&
            ModbusCrc::matches(rest.left(length))) {
            note(m_received.left(start), TrafficLine::Note::Foreign, m_receivedAtMs);
            m_received.remove(0, start);
            return true;
        }
    }
    return false;
}

void RtuMaster::onSilence()
{
    if (m_received.isEmpty())
        return;
    const QByteArray bytes = m_received;
    m_received.clear();
    const QByteArray request = m_request.left(m_request.size() - 2);
    if ((m_state == State::Waiting || m_state == State::Guard) && RtuFrameFit::addressed(request, bytes)) {
        // From the slave asked but no whole frame with a good CRC: damaged.
        if (m_state == State::Guard) {
            conclude(RtuAnswer::Kind::Late, bytes);
            return;
        }
        note(bytes, TrafficLine::Note::Damaged, m_receivedAtMs);
        const bool retry = m_tries <= m_line.retries;
        if (retry) {
            transmit();
            return;
        }
        conclude(RtuAnswer::Kind::Damaged, bytes);
        return;
    }
    const bool waiting = m_state == State::Waiting || m_state == State::Guard;
    note(bytes, waiting ? TrafficLine::Note::Foreign : TrafficLine::Note::Discarded, m_receivedAtMs);
    // A whole frame between requests: the answer of an earlier one, maybe.
    if (!waiting && m_state != State::Settling && RtuFrameFit::answerLength(bytes) == bytes.size() &&
        ModbusCrc::matches(bytes))
        emit foreignFrame(bytes, m_receivedAtMs);
}

void RtuMaster::onDeadline()
{
    switch (m_state) {
    case State::Sending:
        transmit();
        return;
    case State::Settling:
        if (!m_received.isEmpty())
            dropInput();
        m_state = State::Idle;
        emit ready();
        return;
    case State::Waiting:
        m_traffic.add({nowMs(), false, {}, TrafficLine::Note::TimeOut});
        m_state = State::Guard;
        startTimer(m_deadline, guardMs());
        return;
    case State::Guard:
        if (m_tries <= m_line.retries) {
            transmit();
            return;
        }
        conclude(RtuAnswer::Kind::NoAnswer, {});
        return;
    default:
        return;
    }
}

void RtuMaster::conclude(RtuAnswer::Kind kind, const QByteArray &frame)
{
    m_deadline.stop();
    m_state = State::Idle;
    static const TrafficLine::Note notes[] = {TrafficLine::Note::Answer, TrafficLine::Note::Exception,
                                              TrafficLine::Note::TimeOut, TrafficLine::Note::Damaged,
                                              TrafficLine::Note::Late};
    const double at = frame.isEmpty() ? nowMs() : m_receivedAtMs;
    if (!frame.isEmpty() && kind != RtuAnswer::Kind::Damaged)
        note(frame, notes[int(kind)], at);
    RtuAnswer answer;
    answer.kind = kind;
    answer.frame = frame;
    answer.ms = frame.isEmpty() ? 0 : at - m_sentAtMs;
    answer.tries = m_tries;
    emit answered(answer);
}
