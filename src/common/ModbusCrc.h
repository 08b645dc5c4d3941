#pragma once

#include <QByteArray>
#include <QtGlobal>

// The CRC-16 that ends every Modbus RTU frame (polynomial 0xA001 reflected, start 0xFFFF), sent low
// byte first.
class ModbusCrc {
public:
    static quint16 of(const char *data, qsizetype size);
    static quint16 of(const QByteArray &bytes) { return of(bytes.constData(), bytes.size()); }
    // The last two of size bytes are the CRC of the bytes before them.
    static bool matches(const char *frame, qsizetype size);
    static bool matches(const QByteArray &frame) { return matches(frame.constData(), frame.size()); }
    // The frame's body with its CRC after it, low byte first.
    static QByteArray appended(const QByteArray &body);
};
