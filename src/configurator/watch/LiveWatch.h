#pragma once

#include "BusAnalysis.h"
#include "CandumpWriter.h"
#include "TraceBuffer.h"

#include <QCanBusDevice>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class LanguageTable;

// The watch of a live CAN bus through a Qt CAN plugin. Frames go into the analysis and, while a
// recording runs, into a CAN log. Nothing is sent unless send() is called, which the window does
// only after the user confirmed that one frame. Reasons are in the language of the table, which
// must outlive the watch.
class LiveWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int ConnectTimeoutMs = 3000;
    static constexpr int CheckIntervalMs = 1000;
    // A frame's own time stamp is kept while it is at most this far from the computer's clock.
    static constexpr qint64 MaxStampSkewUs = 5000000;

    LiveWatch(const WatchPlan &plan, const LanguageTable &language, QObject *parent = nullptr);
    ~LiveWatch() override;

    // Opens the interface and starts the watch; returns an empty text or why it cannot. The watch
    // is running when this returns empty, or connecting: ended() then tells a failure.
    QString start(const QString &plugin, const QString &interfaceName);
    void stop(const QString &reason = QString());
    bool isRunning() const { return m_device != nullptr; }
    QString interfaceName() const { return m_interfaceName; }
    // Why the bit rate of the configuration could not be set on the device, if it could not.
    QString bitRateNote() const { return m_bitRateNote; }

    QString startRecording(const QString &path);
    QString stopRecording();
    bool isRecording() const { return m_writer.isOpen(); }
    QString recordingPath() const { return m_writer.path(); }

    // Sends one frame; returns an empty text or why it was not sent.
    QString send(QCanBusFrame frame);
    // The frames written but not yet on the bus (0 when not connected).
    qint64 framesToWrite() const;
    // Drops the frames not yet on the bus.
    void clearOutgoing();

    WatchReport report() const;
    // The latest frames as they came (received and sent), for the trace.
    const TraceBuffer &trace() const { return m_trace; }
    static qint64 nowUs();

signals:
    // The watch ended by itself: the interface went away, could not be connected, failed to read.
    void ended(const QString &reason);
    // A write to the recording failed: the recording stopped for 'reason', the watch goes on.
    void recordingStopped(const QString &reason);

private:
    void readFrames();
    void take(QCanBusFrame frame);
    void onError(QCanBusDevice::CanBusError error);
    void check();
    void recordFailed();
    QString open(const QString &plugin, const QString &interfaceName, bool setBitRate);

    const LanguageTable &m_language;
    BusAnalysis m_analysis;
    std::unique_ptr<QCanBusDevice> m_device;
    QString m_interfaceName;
    QString m_bitRateNote;
    CandumpWriter m_writer;
    TraceBuffer m_trace;
    QTimer m_checkTimer;
    qint64 m_connectDeadlineUs = 0;
    qint64 m_endUs = 0; // when the watch stopped, the time its report is made for
};
