#pragma once

#include "RowResult.h"
#include "RtuAnswer.h"
#include "TrafficLog.h"
#include "TrialPlan.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

class RtuMaster;

// Tries the requests of a configuration on a serial line, as the converter would send them:
// every read once, the cyclic reads for a while, or one write the user asked for. It runs on the
// caller's event loop and never blocks it: every wait is bounded by the line's time-out, its guard
// time or a timer. stop() ends a trial at once; a port that goes away ends it with that reason.
// Requests go out one at a time through an RtuMaster, which makes sure that every answer taken is
// the answer of its own request; the traffic holds every frame.
class BusTrial : public QObject {
    Q_OBJECT
public:
    enum class Mode { Once, Cyclic, Write };
    enum class End { None, Finished, Stopped, PortLost, PortNotOpened };

    explicit BusTrial(QObject *parent = nullptr);
    ~BusTrial() override;

    // A new plan clears every result; skipped rows are marked at once.
    void setPlan(const TrialPlan &plan);
    const TrialPlan &plan() const { return m_plan; }
    void setLine(const TrialLine &line) { m_line = line; }
    // The word order of the floats of one row (its results stay).
    void setWordOrder(int index, FloatWords::Order order);
    const TrialLine &line() const { return m_line; }
    const QList<RowResult> &results() const { return m_results; }
    TrafficLog &traffic() { return m_traffic; }

    // Each returns false when the port cannot be opened (endText() tells why) or a trial runs.
    bool startOnce(const QString &port);
    bool startCyclic(const QString &port, int durationMs);
    // Writes values to the COB Setting row at index of plan().rows: one request, nothing else.
    bool startWrite(const QString &port, int index, const QList<quint16> &values);
    void stop();

    bool isRunning() const { return m_running; }
    Mode mode() const { return m_mode; }
    End end() const { return m_end; }
    QString endText() const { return m_endText; }

    // One pass over the cyclic reads as measured: the sum of each row's mean slot.
    double measuredCycleMs() const;
    // The same from each row's shortest slot: the cycle without the PC's own delays.
    double bestCycleMs() const;
    // The mean period stayed within the row's Cyclic Time and the longest slot of the line (a due
    // request may have to wait for the one on the line); the worst period is shown beside it.
    bool cyclicTimeMet(int index) const;
    double longestSlotMs() const;

signals:
    void rowUpdated(int index);
    void finished();

private:
    bool open(const QString &port, Mode mode);
    void send(int index);
    void onAnswer(const RtuAnswer &answer);
    void onReady();
    void onDelayOver();
    void nextOnce();
    void nextCyclic();
    void finish(End end, const QString &text = {});
    double nowMs() const;

    TrialPlan m_plan;
    TrialLine m_line;
    QList<RowResult> m_results;
    TrafficLog m_traffic;
    std::unique_ptr<RtuMaster> m_master;
    QTimer m_timer;
    QElapsedTimer m_clock;
    Mode m_mode = Mode::Once;
    End m_end = End::None;
    QString m_endText;
    QString m_port;
    bool m_running = false;
    int m_cursor = 0;    // next row to look at
    int m_lastSent = -1; // row whose slot runs
    int m_waiting = -1;  // row whose request waits for its answer
    double m_sentAtMs = 0;
    double m_deadlineMs = 0;
    QList<quint16> m_writeValues;
    int m_writeIndex = -1;
};
