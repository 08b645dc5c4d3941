#pragma once

#include <QString>

// Orders names the way a person reads them: runs of digits compare by their value, the other
// characters one by one without regard to case. So COM2 comes before COM10 and ttyS2 before
// ttyUSB0. Names that read the same (COM02 and COM2, com1 and COM1) are told apart by their
// plain character order, so the order is total.
class NaturalOrder {
public:
    // Negative, zero or positive as a sorts before, with or after b.
    static int compare(const QString &a, const QString &b);
    static bool less(const QString &a, const QString &b) { return compare(a, b) < 0; }
};
