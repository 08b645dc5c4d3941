#pragma once

#include <QtGlobal>

// Estimates of the time the buses need, for the configuration check. They are estimates: the
// slaves' answer times and the device's own scheduling are not known here.
class BusBudget {
public:
    static constexpr int BitsPerCharacter = 11; // Modbus RTU: start, 8 data, parity or 2nd stop, stop

    // Characters of a Modbus RTU read request (address, function, start, quantity, CRC).
    static int readRequestBytes() { return 8; }
    // Characters of the answer to a read of quantity items: address, function, byte count, the
    // data (one bit per coil or input, two bytes per register) and the CRC.
    static int readResponseBytes(bool registers, int quantity);
    // The silence of 3.5 characters before a frame; 1.75 ms above 19,200 baud.
    static double silenceMs(quint32 baud);
    // Line time of one read: request and answer with the silence before each.
    static double readLineMs(bool registers, int quantity, quint32 baud);

    // Data bytes of the CAN frame that carries quantity coils/inputs or registers (at most 8).
    static int canDataBytes(bool registers, int quantity);
    // Worst-case bit times of a CAN frame with bit stuffing and the interframe space.
    static int canFrameBits(bool extended, int dataBytes);
};
