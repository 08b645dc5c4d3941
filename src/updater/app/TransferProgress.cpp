/*
 * Turns the link's start, current and end positions into bytes or a percentage. The three are
 * loaded separately and may not match each other, so results are clamped.
 */
#include "TransferProgress.h"

#include "Tarm_SER.h"

int TransferProgress::percent(quint32 first, quint32 now, quint32 end)
{
    // Signed 64-bit differences turn a position before the start into a negative count, which
    // yields 0 instead of wrapping.
    return percent(qint64(now) - qint64(first), qint64(end) - qint64(first));
}

int TransferProgress::percent(qint64 done, qint64 total)
{
    if (done <= 0 || total <= 0)
        return 0;
    // 999 of 1000 gives 99; 100 appears only when all is done.
    return int(qMin<qint64>(100, 100 * done / total));
}

int TransferProgress::percent(const Tarm_SER &link)
{
    return percent(link.indice_memoria_start.load(std::memory_order_relaxed),
                   link.indice_memoria.load(std::memory_order_relaxed),
                   link.indice_memoria_end.load(std::memory_order_relaxed));
}

TransferProgress::Bytes TransferProgress::bytes(const Tarm_SER &link)
{
    const quint32 first = link.indice_memoria_start.load(std::memory_order_relaxed);
    const quint32 end = link.indice_memoria_end.load(std::memory_order_relaxed);
    const quint32 now = link.indice_memoria.load(std::memory_order_relaxed);
    Bytes bytes;
    // Compared before subtracting, since the unsigned difference would wrap.
    bytes.total = end > first ? qint64(end - first) : 0;
    bytes.done = now > first ? qMin<qint64>(now - first, bytes.total) : 0;
    return bytes;
}
