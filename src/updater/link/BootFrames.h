#pragma once

#include <QByteArray>
#include <QtGlobal>

// The frames of the device's boot-loader protocol. Numbers are upper-case hexadecimal digits,
// most significant first, padded with "0" to the field width; every frame ends in CR.
class BootFrames {
public:
    // Command codes.
    static constexpr quint8 EraseSector = 0x01;
    static constexpr quint8 WriteBlock = 0x02;
    static constexpr quint8 ReadBlock = 0x03;
    static constexpr quint8 EraseExternal = 0x04;
    static constexpr quint8 WriteCheckRecord = 0x0B;

    static constexpr char CR = 0x0D;
    static constexpr char LF = 0x0A;

    // The lowest 'width' hexadecimal digits of value.
    static QByteArray hex(quint32 value, int width);

    // Memory (2), address (6), code (2), length (4), CR: 15 bytes.
    static QByteArray commandFrame(qint32 memory, quint32 address, quint8 code, quint32 length);
    // Memory, address, code, the number of data bytes, the data as two digits each, the XOR of the
    // data bytes and CR: 17 + 2 * N bytes.
    static QByteArray dataFrame(qint32 memory, quint32 address, quint8 code, const QByteArray &data);
    static QByteArray startApplicationFrame();
    static QByteArray enterBootFrame();

    static quint8 xorChecksum(const QByteArray &data);

    // An answer acknowledges a frame when it begins with "O.K."; anything may follow.
    static bool isAcknowledgement(const QByteArray &answer);
};
