/*
 * Builds the text frames a test sends to the boot loader device: fixed-width upper-case hex fields
 * for memory, address, code and length, closed by a carriage return. Frames that carry bytes
 * append them as hex, followed by an XOR checksum over the raw bytes. The block and record helpers
 * only fill in code and length for the two general builders.
 */
#pragma once

#include <QByteArray>

// Frames as the updater's side puts them on the line, built here independently of the
// simulator's own decoding.
namespace TestFrames {

// A value with more digits than the width is not cut, so 0x123 at width 2 gives three digits and
// shifts the fields after it.
inline QByteArray hexNumber(quint32 value, int width)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(width, '0');
}

inline quint8 xorOf(const QByteArray &bytes)
{
    quint8 sum = 0;
    for (const char byte : bytes)
        sum ^= quint8(byte);
    return sum;
}

inline QByteArray command(int memory, quint32 address, int code, int length)
{
    return hexNumber(quint32(memory), 2) + hexNumber(address, 6) + hexNumber(quint32(code), 2) +
           hexNumber(quint32(length), 4) + '\r';
}

inline QByteArray data(int memory, quint32 address, int code, const QByteArray &bytes)
{
    return hexNumber(quint32(memory), 2) + hexNumber(address, 6) + hexNumber(quint32(code), 2) +
           hexNumber(quint32(bytes.size()), 4) + bytes.toHex().toUpper() + hexNumber(xorOf(bytes), 2) + '\r';
}

inline QByteArray writeBlock(int memory, quint32 address, const QByteArray &block)
{
    return data(memory, address, 0x02, block);
}

inline QByteArray readBlock(int memory, quint32 address)
{
    return command(memory, address, 0x03, 0x100);
}

// 256 bytes that differ from block to block and from the erased state.
inline QByteArray pattern(int seed)
{
    QByteArray block(256, '\0');
    // As 7 is odd, all 256 bytes differ, so a block can never look erased. Seeds 256 apart give
    // the same block.
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 7 + seed * 31 + 1) & 0xFF);
    return block;
}

inline QByteArray checkRecord(quint32 start, quint32 stop, quint32 sum)
{
    QByteArray record;
    for (const quint32 value : {start, stop, sum}) {
        for (int shift = 0; shift < 32; shift += 8)
            record.append(char((value >> shift) & 0xFF));
    }
    return data(0, 0x78100, 0x0B, record);
}

inline const QByteArray startApplication = QByteArrayLiteral("000000004100\r\n");

} // namespace TestFrames
