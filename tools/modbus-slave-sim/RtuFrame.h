#pragma once

#include <QByteArray>

// Modbus RTU frames as the simulated slaves see them: the length of a request from its first
// bytes, and the CRC at its end. (The simulator has its own framing because one line carries
// several slave addresses; the programs use Qt's Modbus client.)
class RtuFrame {
public:
    // Length of the request at the start of buffer: 0 while too few bytes tell it, -1 for a
    // function the simulator does not know (the buffer is then answered by its gap).
    static int requestLength(const QByteArray &buffer);
    static quint16 crc(const QByteArray &bytes);
    static bool crcMatches(const QByteArray &frame);
    // Appends the CRC, low byte first.
    static QByteArray withCrc(const QByteArray &body);
};
