#include "BusLoadHistory.h"

#include <algorithm>

namespace {

constexpr qint64 usPerSecond = 1000000;

} // namespace

void BusLoadHistory::start(qint64 startUs)
{
    *this = BusLoadHistory();
    m_startUs = startUs;
    m_started = true;
    // -1 marks a slot as unused; 0 would pass for the first second.
    std::fill(std::begin(m_recentSecond), std::end(m_recentSecond), -1);
}

void BusLoadHistory::add(qint64 timeUs, int bits)
{
    if (!m_started)
        start(timeUs);
    // A stamp before the start counts in second 0.
    const qint64 second = std::max<qint64>(0, timeUs - m_startUs) / usPerSecond;
    qint64 interval = second / m_intervalSeconds;
    // A jump in time can need several merges: second 2500 goes from interval 2500 to 1250, 625 and
    // then 312, at 8 s each.
    while (interval >= MaxPoints) {
        mergePairs();
        interval = second / m_intervalSeconds;
    }
    if (m_bits.size() <= interval)
        m_bits.resize(interval + 1);
    m_bits[interval] += bits;
    // A frame stamped seconds before the newest ones (logs merged from several interfaces) is too
    // old for the recent load and must not clear the newer second that shares its slot.
    const int slot = int(second % RecentSeconds);
    if (m_recentSecond[slot] < second) {
        m_recentSecond[slot] = second;
        m_recentBits[slot] = 0;
    }
    if (m_recentSecond[slot] == second)
        m_recentBits[slot] += bits;
}

void BusLoadHistory::mergePairs()
{
    // Rounded up, so 5 intervals become 3 and the last one stands alone.
    QVector<qint64> merged((m_bits.size() + 1) / 2);
    for (int i = 0; i < m_bits.size(); ++i)
        merged[i / 2] += m_bits[i];
    m_bits = merged;
    m_intervalSeconds *= 2;
}

double BusLoadHistory::recentPercent(qint64 nowUs, quint32 bitRate) const
{
    if (!m_started || bitRate == 0)
        return 0;
    const qint64 elapsedUs = std::max<qint64>(0, nowUs - m_startUs);
    const qint64 nowSecond = elapsedUs / usPerSecond;
    qint64 bits = 0;
    for (int i = 0; i < RecentSeconds; ++i) {
        // After a quiet time slots still hold old seconds, so each is checked: in second 12 only 8
        // to 12 count.
        if (m_recentSecond[i] >= 0 && m_recentSecond[i] > nowSecond - RecentSeconds &&
            m_recentSecond[i] <= nowSecond)
            bits += m_recentBits[i];
    }
    // The current second counts with the part of it that has passed.
    const qint64 windowUs =
        std::min<qint64>(elapsedUs, (RecentSeconds - 1) * usPerSecond + elapsedUs % usPerSecond);
    // At 12.3 s the window is 4 + 0.3 s; at the start it is 0 and cannot divide.
    if (windowUs <= 0)
        return 0;
    // 215000 bits in 4.3 s at 500000 bit/s give 10 percent.
    return 100.0 * bits / (double(bitRate) * windowUs / usPerSecond);
}

QList<QPointF> BusLoadHistory::points(qint64 nowUs, quint32 bitRate) const
{
    QList<QPointF> result;
    if (!m_started || bitRate == 0)
        return result;
    const double elapsed = std::max<qint64>(0, nowUs - m_startUs) / double(usPerSecond);
    for (int i = 0; i < m_bits.size(); ++i) {
        const double begin = double(i) * m_intervalSeconds;
        const double length = std::min<double>(m_intervalSeconds, elapsed - begin);
        // An interval just begun holds a frame or two over a sliver of time: drawn, it would be a
        // load far above the real one. It is drawn once half of it has passed.
        if (length <= 0 || (i > 0 && length < m_intervalSeconds / 2.0))
            break;
        result.append(QPointF(begin, 100.0 * m_bits[i] / (double(bitRate) * length)));
    }
    return result;
}
