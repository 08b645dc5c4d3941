#pragma once

#include "CaptureWriter.h"
#include "LineListener.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QTimer>
#include <memory>

// Listens to a Modbus line on a serial port opened for reading only: nothing is ever written to
// the port, so the monitor can hang on a running line beside the converter. It runs on the
// caller's event loop; a port that goes away ends it with the reason.
class LiveMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr int TickMs = 100;

    explicit LiveMonitor(const TrialPlan &plan, QObject *parent = nullptr);
    ~LiveMonitor() override;

    // Opens the port at the given line settings; an empty text or why it cannot be opened.
    QString start(const QString &portName, const TrialLine &line);
    void stop();
    bool isRunning() const { return m_port.isOpen(); }

    // Records every block heard to the new capture file path.
    QString startRecording(const QString &path);
    // Returns an empty text or why the end of the capture could not be written.
    QString stopRecording();
    bool isRecording() const { return m_capture.isOpen(); }
    QString recordingPath() const { return m_capture.path(); }

    MonitorReport report() const;
    const LineListener *listener() const { return m_listener.get(); }

signals:
    // Every tick while listening: the window refreshes from report() and listener().
    void tick();
    void ended(const QString &reason);
    void recordingFailed(const QString &reason);

private:
    void readBytes();
    void onTick();
    void onError(QSerialPort::SerialPortError error);
    qint64 nowUs() const { return m_clock.nsecsElapsed() / 1000; }

    TrialPlan m_plan;
    QSerialPort m_port;
    QTimer m_timer;
    QElapsedTimer m_clock;
    std::unique_ptr<LineListener> m_listener;
    CaptureWriter m_capture;
    qint64 m_lastFlushUs = 0;
    qint64 m_stoppedUs = -1;
};
