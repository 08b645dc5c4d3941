#pragma once

#include <QList>

// The 32-bit floats that a slave sends as pairs of registers. Slaves differ in which register of
// a pair holds the high half, so the order is chosen by the user.
class FloatWords {
public:
    enum class Order { HighWordFirst, LowWordFirst };

    // One value per whole pair, each times factor; an odd last register is ignored.
    static QList<double> decode(const QList<quint16> &registers, Order order, int factor);
    static const char *orderName(Order order);
};
