#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// One frame heard on the Modbus line, as the frame splitter told it apart: a master's request, a
// slave's answer or exception, or a damaged stretch of bytes that makes no frame. Times are
// microseconds on the monitor's clock (since the start of the listening or of the capture).
struct HeardFrame {
    enum class Kind { Request, Answer, Exception, Damaged };

    Kind kind = Kind::Damaged;
    qint64 startUs = 0;
    qint64 endUs = 0;
    QByteArray bytes; // with the CRC

    int slave() const { return bytes.isEmpty() ? -1 : quint8(bytes.at(0)); }
    int function() const { return bytes.size() < 2 ? -1 : quint8(bytes.at(1)) & 0x7F; }
    int exceptionCode() const
    {
        return kind == Kind::Exception && bytes.size() > 2 ? quint8(bytes.at(2)) : 0;
    }
    // A big-endian word of the frame at offset.
    int word(int offset) const
    {
        return offset + 1 < bytes.size() ? (quint8(bytes.at(offset)) << 8) | quint8(bytes.at(offset + 1))
                                         : -1;
    }
    // The first address and count of a request (1 for the writes of one coil or register).
    int requestAddress() const { return word(2); }
    int requestCount() const;
    // "01 03 00 64 00 02 85 D4"
    QString hexText() const { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }
    static const char *kindWord(Kind kind); // request, answer, exception, damaged
};
