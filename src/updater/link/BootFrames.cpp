/*
 * Builds the byte frames sent to the boot loader and checks its acknowledgements; it keeps no
 * state.
 */
#include "BootFrames.h"

QByteArray BootFrames::hex(quint32 value, int width)
{
    // Computed in 64 bits because a width of 8 needs 2^32. Higher digits are dropped: hex(0x1234,
    // 2) has the limit 256 and gives "34".
    const quint64 limit = quint64(1) << (4 * width);
    return QByteArray::number(quint64(value) % limit, 16).toUpper().rightJustified(width, '0');
}

QByteArray BootFrames::commandFrame(qint32 memory, quint32 address, quint8 code, quint32 length)
{
    // Memory 0, address 0x1000, ReadBlock and length 256 give "00", "001000", "03", "0100" and CR.
    QByteArray frame;
    frame.reserve(15);
    frame += hex(quint32(memory), 2);
    frame += hex(address, 6);
    frame += hex(code, 2);
    frame += hex(length, 4);
    frame += CR;
    return frame;
}

QByteArray BootFrames::dataFrame(qint32 memory, quint32 address, quint8 code, const QByteArray &data)
{
    QByteArray frame;
    frame.reserve(17 + 2 * data.size());
    frame += hex(quint32(memory), 2);
    frame += hex(address, 6);
    frame += hex(code, 2);
    frame += hex(quint32(data.size()), 4);
    frame += data.toHex().toUpper();
    frame += hex(xorChecksum(data), 2);
    frame += CR;
    return frame;
}

QByteArray BootFrames::startApplicationFrame()
{
    return QByteArray("000000004100") + CR + LF;
}

QByteArray BootFrames::enterBootFrame()
{
    return QByteArray("GO_TO_BOOT") + CR + LF;
}

quint8 BootFrames::xorChecksum(const QByteArray &data)
{
    // Empty data gives 0; the bytes 0x12 and 0x34 give 0x26.
    quint8 sum = 0;
    for (const char byte : data)
        sum ^= quint8(byte);
    return sum;
}

bool BootFrames::isAcknowledgement(const QByteArray &answer)
{
    return answer.startsWith("O.K.");
}
