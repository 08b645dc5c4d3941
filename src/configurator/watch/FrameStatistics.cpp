#include "FrameStatistics.h"

#include <algorithm>

void FrameStatistics::add(qint64 timeUs, const QByteArray &data)
{
    if (m_count == 0) {
        m_firstUs = timeUs;
    } else if (timeUs >= m_lastUs) {
        // A frame stamped before its predecessor (logs merged from several interfaces) gives no gap.
        const qint64 gap = timeUs - m_lastUs;
        m_minGapUs = m_gaps == 0 ? gap : std::min(m_minGapUs, gap);
        m_maxGapUs = std::max(m_maxGapUs, gap);
        m_gapSumUs += gap;
        ++m_gaps;
        if (m_lateGapUs > 0 && gap > m_lateGapUs)
            ++m_lateGaps;
    }
    ++m_count;
    m_lastUs = std::max(m_lastUs, timeUs);
    m_lastData = data;
}

double FrameStatistics::meanPeriodMs() const
{
    return m_gaps == 0 ? 0 : m_gapSumUs / 1000.0 / m_gaps;
}
