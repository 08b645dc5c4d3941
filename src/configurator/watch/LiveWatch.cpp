#include "LiveWatch.h"

#include "CandumpLine.h"
#include "LanguageTable.h"
#include "WatchTexts.h"

#include <QCanBus>
#include <QDateTime>

#include <cstdlib>

namespace {

WatchReport::BusState busState(QCanBusDevice::CanBusStatus status)
{
    switch (status) {
    case QCanBusDevice::CanBusStatus::Warning:
        return WatchReport::BusState::Warning;
    case QCanBusDevice::CanBusStatus::Error:
        return WatchReport::BusState::Passive;
    case QCanBusDevice::CanBusStatus::BusOff:
        return WatchReport::BusState::Off;
    case QCanBusDevice::CanBusStatus::Good:
        return WatchReport::BusState::Active;
    case QCanBusDevice::CanBusStatus::Unknown:
        break;
    }
    return WatchReport::BusState::Unknown;
}

} // namespace

LiveWatch::LiveWatch(const WatchPlan &plan, const LanguageTable &language, QObject *parent)
    : QObject(parent), m_language(language), m_analysis(plan, language), m_writer(language)
{
    m_checkTimer.setInterval(CheckIntervalMs);
    connect(&m_checkTimer, &QTimer::timeout, this, &LiveWatch::check);
}

LiveWatch::~LiveWatch()
{
    stop();
}

qint64 LiveWatch::nowUs()
{
    // Milliseconds since the epoch scaled to microseconds, so the value moves in steps of 1000.
    return QDateTime::currentMSecsSinceEpoch() * 1000;
}

QString LiveWatch::open(const QString &plugin, const QString &interfaceName, bool setBitRate)
{
    QString error;
    m_device.reset(QCanBus::instance()->createDevice(plugin, interfaceName, &error));
    if (!m_device)
        return error.isEmpty() ? m_language.text(WatchTexts::NoPlugin).arg(plugin) : error;
    // Error frames come only when asked for; they tell of bus off and error passive.
    m_device->setConfigurationParameter(
        QCanBusDevice::ErrorFilterKey,
        QVariant::fromValue(QCanBusFrame::FrameErrors(QCanBusFrame::AnyError)));
    if (setBitRate)
        m_device->setConfigurationParameter(QCanBusDevice::BitRateKey, m_analysis.plan().bitRate);
    if (!m_device->connectDevice()) {
        error = m_device->errorString();
        m_device.reset();
        return error.isEmpty() ? m_language.text(WatchTexts::DeviceNotConnected) : error;
    }
    return {};
}

QString LiveWatch::start(const QString &plugin, const QString &interfaceName)
{
    stop();
    m_bitRateNote.clear();
    // The bit rate is the configuration's where the plugin can set it. A SocketCAN interface takes
    // its bit rate from "ip link" and needs administrator rights to change it, so a refusal there
    // is noted and the watch runs at the interface's own rate.
    QString error = open(plugin, interfaceName, true);
    if (!error.isEmpty()) {
        m_bitRateNote = error;
        error = open(plugin, interfaceName, false);
        if (!error.isEmpty())
            return error;
    }
    m_interfaceName = interfaceName;
    connect(m_device.get(), &QCanBusDevice::framesReceived, this, &LiveWatch::readFrames);
    connect(m_device.get(), &QCanBusDevice::errorOccurred, this, &LiveWatch::onError);
    m_analysis = BusAnalysis(m_analysis.plan(), m_language);
    m_analysis.start(nowUs());
    m_connectDeadlineUs = nowUs() + qint64(ConnectTimeoutMs) * 1000;
    m_checkTimer.start();
    return {};
}

void LiveWatch::stop(const QString &reason)
{
    m_checkTimer.stop();
    if (m_device) {
        m_device->disconnect(this);
        readFrames();
        if (m_device->state() != QCanBusDevice::UnconnectedState)
            m_device->disconnectDevice();
        m_device.reset();
        m_endUs = nowUs();
        if (!reason.isEmpty())
            m_analysis.addEnded(nowUs(), reason);
    }
    stopRecording();
}

QString LiveWatch::startRecording(const QString &path)
{
    return m_writer.open(path);
}

QString LiveWatch::stopRecording()
{
    return m_writer.close();
}

void LiveWatch::readFrames()
{
    if (!m_device)
        return;
    // One signal may stand for several frames, so the queue is emptied each time.
    while (m_device->framesAvailable() > 0)
        take(m_device->readFrame());
}

void LiveWatch::take(QCanBusFrame frame)
{
    if (!frame.isValid())
        return;
    // Plugins without time stamps of their own, or with a clock of the adapter's (time since it
    // started), get the time of reading: the watch and the frames sent from here share one clock.
    const qint64 readUs = nowUs();
    if (std::abs(CandumpLine::microseconds(frame) - readUs) > MaxStampSkewUs)
        frame.setTimeStamp(QCanBusFrame::TimeStamp::fromMicroSeconds(readUs));
    m_analysis.add(frame);
    m_trace.add(frame, m_interfaceName);
    if (m_writer.isOpen() && !m_writer.write(frame, m_interfaceName))
        recordFailed();
}

// The first failed write ends the recording (the log ends at its last whole line); the watch goes on.
void LiveWatch::recordFailed()
{
    const QString reason = m_writer.close();
    m_analysis.addRecordStopped(nowUs(), reason);
    emit recordingStopped(reason);
}

QString LiveWatch::send(QCanBusFrame frame)
{
    if (!m_device || m_device->state() != QCanBusDevice::ConnectedState)
        return m_language.text(WatchTexts::InterfaceNotConnected);
    if (!m_device->writeFrame(frame))
        return m_device->errorString();
    // The frame was on the bus: it counts and is recorded like any other, marked as sent.
    frame.setLocalEcho(true);
    frame.setTimeStamp(QCanBusFrame::TimeStamp::fromMicroSeconds(nowUs()));
    take(frame);
    return {};
}

void LiveWatch::onError(QCanBusDevice::CanBusError error)
{
    if (!m_device)
        return;
    // Other errors do not end the watch; a refused write is told to the caller by send().
    if (error == QCanBusDevice::ReadError || error == QCanBusDevice::ConnectionError) {
        // Read before stop(), which destroys the device that holds the text.
        const QString reason = m_device->errorString();
        stop(reason);
        emit ended(reason);
    }
}

void LiveWatch::check()
{
    if (!m_device)
        return;
    if (m_writer.isOpen() && !m_writer.flush())
        recordFailed();
    const QCanBusDevice::CanBusDeviceState state = m_device->state();
    QString reason;
    if (state == QCanBusDevice::UnconnectedState)
        reason = m_language.text(WatchTexts::InterfaceGone).arg(m_interfaceName);
    else if (state == QCanBusDevice::ConnectingState && nowUs() > m_connectDeadlineUs)
        reason = m_language.text(WatchTexts::ConnectTimeout)
                     .arg(m_interfaceName, QString::number(ConnectTimeoutMs / 1000));
    if (!reason.isEmpty()) {
        stop(reason);
        emit ended(reason);
        return;
    }
    if (m_device->hasBusStatus())
        m_analysis.setBusState(nowUs(), busState(m_device->busStatus()));
}

WatchReport LiveWatch::report() const
{
    WatchReport report = isRunning() ? m_analysis.report(nowUs()) : m_analysis.report(m_endUs, true);
    report.interfaceName = m_interfaceName;
    return report;
}

qint64 LiveWatch::framesToWrite() const
{
    return m_device ? m_device->framesToWrite() : 0;
}

void LiveWatch::clearOutgoing()
{
    if (m_device && m_device->state() == QCanBusDevice::ConnectedState)
        m_device->clear(QCanBusDevice::Output);
}
