#pragma once

#include <QByteArray>
#include <QtGlobal>

// The 12 bytes written after a firmware image: where the image starts, where it ends (the first
// address after it) and the 32-bit sum of its bytes, each little-endian.
class FirmwareCheckRecord {
public:
    static constexpr int Size = 12;

    quint32 start = 0;
    quint32 stop = 0;
    quint32 sum = 0;

    QByteArray toBytes() const;

    // Adds the bytes to the sum, modulo 2^32.
    static quint32 addToSum(quint32 sum, const char *bytes, qint64 count);
};
