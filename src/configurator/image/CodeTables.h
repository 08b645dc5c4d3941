#pragma once

#include <QtGlobal>

// How the stored choices of the configuration files turn into the values the device reads.
class CodeTables {
public:
    static constexpr quint32 ExtendedFrameBit = 0x80000000u; // set on a 29-bit CAN identifier
    static constexpr quint8 FloatConversionOn = 0x80;

    // CAN bit rate of a CAN_Baud index; 9 and any unknown index give 1000000.
    static quint32 canBitRate(qint32 index);
    // Modbus bit rate of a ModbusM_Baudrate index; 3 and any unknown index give 9600.
    static quint32 modbusBitRate(qint32 index);
    // Read function for a COB Request Type: 0..3 give 1..4, anything else 0.
    static quint8 readFunctionCode(qint32 type);
    // Write function for a COB Setting Type (0 = coils, otherwise registers) and quantity.
    static quint8 writeFunctionCode(qint32 type, qint32 quantity);
    // Float conversion code of a multiplying factor: 0x80 + n for 10^n (n = 0..5), 0x80 otherwise.
    static quint8 floatCode(qint32 multiplyingFactor);
};
