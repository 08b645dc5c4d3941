#include "LiveMonitor.h"

namespace {

constexpr qint64 FlushEveryUs = 1000000;

} // namespace

LiveMonitor::LiveMonitor(const TrialPlan &plan, QObject *parent) : QObject(parent), m_plan(plan)
{
    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this, &LiveMonitor::onTick);
    connect(&m_port, &QSerialPort::readyRead, this, &LiveMonitor::readBytes);
    connect(&m_port, &QSerialPort::errorOccurred, this, &LiveMonitor::onError);
}

LiveMonitor::~LiveMonitor()
{
    stopRecording();
    stop();
}

QString LiveMonitor::start(const QString &portName, const TrialLine &line)
{
    stop();
    m_port.setPortName(portName);
    m_port.setBaudRate(line.baud);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(line.parity);
    m_port.setStopBits(line.stopBits());
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    // Reading only: the port is never given a byte to send.
    if (!m_port.open(QIODevice::ReadOnly))
        return m_port.errorString();
    // An adapter that switches its RS-485 driver by RTS must stay receiving: RTS off. A port
    // without modem lines (a pseudo-terminal) refuses it, which changes nothing.
    m_port.setRequestToSend(false);
    m_port.clearError();
    // Bytes that came before the clock starts would all carry its first moment.
    m_port.clear(QSerialPort::Input);
    m_listener = std::make_unique<LineListener>(m_plan, line);
    m_clock.start();
    m_lastFlushUs = 0;
    m_stoppedUs = -1;
    m_timer.start();
    return {};
}

void LiveMonitor::stop()
{
    m_timer.stop();
    if (!m_port.isOpen())
        return;
    m_port.close();
    m_stoppedUs = nowUs();
    m_listener->finish(m_stoppedUs);
}

QString LiveMonitor::startRecording(const QString &path)
{
    if (!m_listener)
        return QStringLiteral("Nothing is heard yet.");
    return m_capture.open(path, m_listener->line());
}

QString LiveMonitor::stopRecording()
{
    if (!m_capture.isOpen())
        return m_capture.error();
    // The end of listening goes into the capture, so that reading it back ends at the same moment.
    m_capture.writeEnd(m_stoppedUs >= 0 ? m_stoppedUs : nowUs());
    return m_capture.close();
}

MonitorReport LiveMonitor::report() const
{
    return m_listener ? m_listener->report() : LineListener(m_plan, m_plan.line).report();
}

void LiveMonitor::readBytes()
{
    const QByteArray bytes = m_port.readAll();
    if (bytes.isEmpty() || !m_listener)
        return;
    const qint64 timeUs = nowUs();
    if (m_capture.isOpen() && !m_capture.write(timeUs, bytes.constData(), bytes.size())) {
        const QString reason = m_capture.close();
        emit recordingFailed(reason);
    }
    m_listener->feed(timeUs, bytes.constData(), bytes.size());
}

void LiveMonitor::onTick()
{
    const qint64 timeUs = nowUs();
    if (m_listener)
        m_listener->idle(timeUs);
    if (m_capture.isOpen() && timeUs - m_lastFlushUs >= FlushEveryUs) {
        m_lastFlushUs = timeUs;
        m_capture.flush();
        if (!m_capture.error().isEmpty())
            emit recordingFailed(m_capture.close());
    }
    emit tick();
}

void LiveMonitor::onError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError)
        return;
    const QString reason = m_port.errorString();
    if (error == QSerialPort::ResourceError || error == QSerialPort::PermissionError ||
        error == QSerialPort::DeviceNotFoundError || error == QSerialPort::ReadError) {
        stop();
        emit ended(reason);
    }
}
