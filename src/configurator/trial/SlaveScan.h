#pragma once

#include "RowResult.h"
#include "RtuAnswer.h"
#include "TrafficLog.h"
#include "TrialLine.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QTimer>
#include <memory>

class RtuMaster;

// Finds the slaves on a line: one read (function and address chosen; holding register 0 by
// default) to every address of a range at the line's settings and time-out, one after the other.
// Each address takes at most its request on the line, the time-out and a short guard; a slave
// that answers later still is told by its address when its answer comes, as late. stop() ends it
// at once.
class SlaveScan : public QObject {
    Q_OBJECT
public:
    struct Hit {
        int slave = 0;
        RtuAnswer answer; // Answer, Exception, Damaged or Late
        QList<quint16> values;
        // The hit as a row's result, for its texts.
        RowResult result() const;
    };
    enum class End { None, Finished, Stopped, PortLost, PortNotOpened };

    explicit SlaveScan(QObject *parent = nullptr);
    ~SlaveScan() override;

    void setLine(const TrialLine &line) { m_line = line; }
    // Function 01 … 04 at address, one item.
    void setRead(int function, int address);
    bool start(const QString &port, int first, int last);
    void stop();

    bool isRunning() const { return m_running; }
    End end() const { return m_end; }
    QString endText() const { return m_endText; }
    // The slaves that answered somehow, in address order.
    QList<Hit> hits() const { return m_hits.values(); }
    int asked() const { return m_asked; }
    int total() const { return m_last - m_first + 1; }
    TrafficLog &traffic() { return *m_traffic; }
    // Its frames go to another traffic (the trial window's), which outlives it.
    void shareTraffic(TrafficLog &traffic) { m_traffic = &traffic; }
    // The guard after a time-out: the 3.5-character silence, 2 ms at least.
    int guardMs() const;
    int function() const { return m_function; }

signals:
    void progress(int asked, int total);
    void hit(const SlaveScan::Hit &hit);
    void finished();

private:
    void next();
    void onAnswer(const RtuAnswer &answer);
    void onForeign(const QByteArray &frame, double atMs);
    void record(int slave, const RtuAnswer &answer);
    void finish(End end, const QString &text = {});
    QByteArray requestFor(int slave) const;

    TrialLine m_line;
    TrafficLog m_ownTraffic;
    TrafficLog *m_traffic = &m_ownTraffic;
    std::unique_ptr<RtuMaster> m_master;
    QTimer m_nextRequest;
    int m_function = 3;
    int m_address = 0;
    int m_first = 1;
    int m_last = 247;
    int m_current = 0;
    int m_asked = 0;
    bool m_running = false;
    End m_end = End::None;
    QString m_endText;
    QMap<int, double> m_sentAtMs; // slaves asked without an answer yet
    QMap<int, Hit> m_hits;
};
