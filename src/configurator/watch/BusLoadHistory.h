#pragma once

#include <QList>
#include <QPointF>
#include <QVector>

// The bits on the bus over the watched time, for the load now and the picture of the load over
// time. Constant memory: when the history fills, neighbouring intervals are merged, so a watch of
// days keeps as many points as one of minutes, each covering a longer time.
class BusLoadHistory {
public:
    static constexpr int MaxPoints = 600;
    static constexpr int RecentSeconds = 5;

    void start(qint64 startUs);
    void add(qint64 timeUs, int bits);
    // Load over the last RecentSeconds before nowUs (or since the start), in percent of bitRate.
    double recentPercent(qint64 nowUs, quint32 bitRate) const;
    // Load of each interval up to nowUs: x in seconds since the start, y in percent. The last
    // interval counts only once half of it has passed (but the first always does).
    QList<QPointF> points(qint64 nowUs, quint32 bitRate) const;

private:
    void mergePairs();

    qint64 m_startUs = 0;
    bool m_started = false;
    qint64 m_intervalSeconds = 1;
    QVector<qint64> m_bits;                  // per interval of m_intervalSeconds
    qint64 m_recentBits[RecentSeconds] = {}; // per second, indexed by second modulo RecentSeconds
    qint64 m_recentSecond[RecentSeconds] = {};
};
