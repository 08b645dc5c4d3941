#pragma once

#include <QByteArray>
#include <QList>

// The bytes of a Modbus RTU request (slave, function, data; the CRC is the master's) and the
// values of its answer.
class RtuRequest {
public:
    // Functions 01 … 04: count items from address.
    static QByteArray read(int slave, int function, int address, int count);
    // Functions 05, 06 (one value), 15 and 16 (one value an item).
    static QByteArray write(int slave, int function, int address, const QList<quint16> &values);
    // The values of an answer's data (byte count first) to a read of count items: one a register,
    // or 0/1 a coil or status (the bits past count are padding).
    static QList<quint16> values(int function, int count, const QByteArray &data);
};
