#pragma once

#include <QByteArray>
#include <QtGlobal>

// What was seen of one identifier: how many frames, the last one's data and time, and the gaps
// between them. Constant size, however long the watch.
class FrameStatistics {
public:
    void add(qint64 timeUs, const QByteArray &data);
    // A gap counts as late when it is longer than this many microseconds (0: no plan).
    void setLateGapUs(qint64 lateGapUs) { m_lateGapUs = lateGapUs; }

    qint64 count() const { return m_count; }
    qint64 firstUs() const { return m_firstUs; }
    qint64 lastUs() const { return m_lastUs; }
    const QByteArray &lastData() const { return m_lastData; }
    bool hasPeriod() const { return m_gaps > 0; }
    double meanPeriodMs() const;
    double shortestPeriodMs() const { return m_minGapUs / 1000.0; }
    double longestPeriodMs() const { return m_maxGapUs / 1000.0; }
    qint64 longestGapUs() const { return m_maxGapUs; }
    qint64 lateGaps() const { return m_lateGaps; }

private:
    qint64 m_count = 0;
    qint64 m_firstUs = 0;
    qint64 m_lastUs = 0;
    QByteArray m_lastData;
    qint64 m_gaps = 0;
    qint64 m_gapSumUs = 0;
    qint64 m_minGapUs = 0;
    qint64 m_maxGapUs = 0;
    qint64 m_lateGapUs = 0;
    qint64 m_lateGaps = 0;
};
