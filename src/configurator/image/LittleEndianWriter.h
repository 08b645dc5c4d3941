#pragma once

#include <QByteArray>

// Appends unsigned little-endian fields to a byte buffer and keeps the sum of every byte written.
class LittleEndianWriter {
public:
    void u8(quint8 value);
    void u16(quint16 value);
    void u32(quint32 value);
    void zeros(int count);

    const QByteArray &bytes() const { return m_bytes; }
    quint32 byteSum() const { return m_byteSum; }

private:
    QByteArray m_bytes;
    quint32 m_byteSum = 0;
};
