#include "FrameStatistics.h"

#include <algorithm>

void FrameStatistics::setPlan(qint64 periodUs, qint64 lateGapUs)
{
    m_lateGapUs = lateGapUs;
    m_recentSpanUs = std::max(RecentMinimumUs, periodUs * RecentPeriods);
}

void FrameStatistics::add(qint64 timeUs, const QByteArray &data)
{
    if (m_count == 0) {
        m_firstUs = timeUs;
        m_bucketStartUs = timeUs;
    } else if (timeUs >= m_lastUs) {
        const qint64 gap = timeUs - m_lastUs;
        m_minGapUs = m_gaps == 0 ? gap : std::min(m_minGapUs, gap);
        m_maxGapUs = std::max(m_maxGapUs, gap);
        m_gapSumUs += gap;
        ++m_gaps;
        if (m_lateGapUs > 0 && gap > m_lateGapUs) {
            ++m_lateGaps;
            m_lastLateUs = timeUs;
        }
        addRecentGap(timeUs, gap);
    } else {
        // The clock went back: the gap is unknown, the periods go on from the new time.
        ++m_clockBacks;
        m_bucketStartUs = timeUs;
        m_current = {};
        m_previous = {};
    }
    ++m_count;
    m_lastUs = timeUs;
    m_lastData = data;
}

void FrameStatistics::addRecentGap(qint64 timeUs, qint64 gapUs)
{
    const qint64 sinceBucket = timeUs - m_bucketStartUs;
    if (sinceBucket >= m_recentSpanUs) {
        m_previous = sinceBucket >= 2 * m_recentSpanUs ? Gaps() : m_current;
        m_current = {};
        m_bucketStartUs = timeUs;
    }
    ++m_current.count;
    m_current.sumUs += gapUs;
}

double FrameStatistics::meanPeriodMs() const
{
    return m_gaps == 0 ? 0 : m_gapSumUs / 1000.0 / m_gaps;
}

double FrameStatistics::recentMeanPeriodMs(qint64 nowUs) const
{
    Gaps recent = m_current;
    if (m_bucketStartUs > nowUs - m_recentSpanUs) {
        recent.count += m_previous.count;
        recent.sumUs += m_previous.sumUs;
    }
    return recent.count == 0 ? 0 : recent.sumUs / 1000.0 / recent.count;
}
