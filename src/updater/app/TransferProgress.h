#pragma once

#include <QtGlobal>

class Tarm_SER;

// How far a transfer has come, as the whole percentage both progress bars show.
class TransferProgress {
public:
    struct Bytes {
        qint64 done = 0;
        qint64 total = 0;
    };
    // The bytes the link's running transfer has done out of its total, from its progress fields
    // (which may be one block stale); done stays within 0..total.
    static Bytes bytes(const Tarm_SER &link);

    // 100 × (now − first) / (end − first), rounded down and kept within 0..100; 0 when the
    // transfer has not moved yet or covers nothing.
    static int percent(quint32 first, quint32 now, quint32 end);
    // The same for a count of bytes done out of a total.
    static int percent(qint64 done, qint64 total);
    // The same from the link's progress fields (which may be one block stale).
    static int percent(const Tarm_SER &link);
};
