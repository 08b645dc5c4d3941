#pragma once

#include <QByteArray>
#include <QtGlobal>

// What was seen of one identifier: how many frames, the last one's data and time, and the gaps
// between them, over the whole watch and over its recent past. Constant size, however long the
// watch.
class FrameStatistics {
public:
    // The recent past spans at least this long, and at least RecentPeriods planned periods.
    static constexpr qint64 RecentMinimumUs = 5000000;
    static constexpr int RecentPeriods = 10;

    void add(qint64 timeUs, const QByteArray &data);
    // A gap counts as late when it is longer than lateGapUs (0: no plan); periodUs sets the span of
    // the recent past.
    void setPlan(qint64 periodUs, qint64 lateGapUs);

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
    // When the latest late gap ended (the late frame's time); 0 when none was late.
    qint64 lastLateUs() const { return m_lastLateUs; }
    qint64 recentSpanUs() const { return m_recentSpanUs; }

    // The mean gap of the recent past before nowUs (between one and two spans of it), or 0 when
    // it holds no gap.
    double recentMeanPeriodMs(qint64 nowUs) const;
    // Frames stamped before their predecessor (a clock set back): no gap is counted across them.
    qint64 clockBacks() const { return m_clockBacks; }

private:
    struct Gaps {
        qint64 count = 0;
        qint64 sumUs = 0;
    };
    void addRecentGap(qint64 timeUs, qint64 gapUs);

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
    qint64 m_lastLateUs = 0;
    qint64 m_clockBacks = 0;
    qint64 m_recentSpanUs = RecentMinimumUs;
    qint64 m_bucketStartUs = 0; // the recent past in two buckets of one span each
    Gaps m_current;
    Gaps m_previous;
};
