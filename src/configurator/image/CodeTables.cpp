/*
 * Maps list indexes, request types and factors to device codes by table or simple rule; an input
 * outside the known choices gets a fallback value, not an error.
 */
#include "CodeTables.h"

#include <array>

quint32 CodeTables::canBitRate(qint32 index)
{
    static constexpr std::array<quint32, 9> rates{10000,  20000,  50000,  62500, 100000,
                                                  125000, 250000, 500000, 800000};
    if (index < 0 || index >= qint32(rates.size()))
        return 1000000;
    return rates[size_t(index)];
}

quint32 CodeTables::modbusBitRate(qint32 index)
{
    static constexpr std::array<quint32, 8> rates{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    if (index < 0 || index >= qint32(rates.size()))
        return 9600;
    return rates[size_t(index)];
}

quint8 CodeTables::readFunctionCode(qint32 type)
{
    if (type < 0 || type > 3)
        return 0;
    return quint8(type + 1);
}

quint8 CodeTables::writeFunctionCode(qint32 type, qint32 quantity)
{
    // Any quantity other than 1, 0 included, takes the code for several items.
    const bool single = quantity == 1;
    if (type == 0)
        return single ? 5 : 15;
    return single ? 6 : 16;
}

quint8 CodeTables::floatCode(qint32 multiplyingFactor)
{
    qint32 power = 1;
    // A factor of 1000 matches at n = 3 and gives 0x83; 20 matches no power and ends as 0x80, like
    // a factor of 1.
    for (quint8 n = 0; n <= 5; ++n, power *= 10) {
        if (multiplyingFactor == power)
            return quint8(FloatConversionOn + n);
    }
    return FloatConversionOn;
}
