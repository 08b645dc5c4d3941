/*
 * Joins register pairs into 32-bit floats in the chosen word order and scales them.
 */
#include "FloatWords.h"

#include <cstring>

QList<double> FloatWords::decode(const QList<quint16> &registers, Order order, int factor)
{
    QList<double> values;
    for (qsizetype i = 0; i + 1 < registers.size(); i += 2) {
        const quint32 first = registers.at(i);
        const quint32 second = registers.at(i + 1);
        // The registers 3FC0 and 0000 (hex), high word first, give 3FC00000, which is 1.5; a
        // factor of 10 makes it 15.
        const quint32 bits = order == Order::HighWordFirst ? (first << 16) | second : (second << 16) | first;
        float value = 0;
        static_assert(sizeof value == sizeof bits);
        std::memcpy(&value, &bits, sizeof value);
        values.append(double(value) * factor);
    }
    return values;
}

const char *FloatWords::orderName(Order order)
{
    return order == Order::HighWordFirst ? "high word first" : "low word first";
}
