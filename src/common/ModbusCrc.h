#pragma once

#include <QByteArray>

// The CRC of a Modbus RTU frame (CRC-16, polynomial 0xA001 reflected, start 0xFFFF), sent low
// byte first at the frame's end.
class ModbusCrc {
public:
    static quint16 of(const QByteArray &bytes);
    // A frame of at least four bytes whose last two are the CRC of the others.
    static bool matches(const QByteArray &frame);
    static QByteArray appended(const QByteArray &body);
};
