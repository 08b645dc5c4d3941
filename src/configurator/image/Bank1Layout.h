#pragma once

#include "Bank1Contents.h"

#include <QByteArray>
#include <optional>

// The fixed 2048-byte block of general parameters with its checksum in the last four bytes.
class Bank1Layout {
public:
    static constexpr int Size = 2048;
    static constexpr int CAN_Bit_Rate_Offset = 0x000;
    static constexpr int CAN_Bit_Rate_2_Offset = 0x004;
    static constexpr int ModbusM_Bit_Rate_Offset = 0x008;
    static constexpr int ModbusM_Parity_Offset = 0x00C;
    static constexpr int ModbusM_Time_Out_Offset = 0x01C;
    static constexpr int ModbusM_Delay_Cyclic_Offset = 0x020;
    static constexpr int COB_Count_Offset = 0x024;
    static constexpr int CAN_COB_HB_Offset = 0x034;
    static constexpr int CAN_Data_HB_Offset = 0x038;
    static constexpr int CAN_NB_HB_Offset = 0x040;
    static constexpr int CAN_COB_Time_Offset = 0x044;
    static constexpr int ModbusM_Serial_Offset = 0x048;
    static constexpr int Reserved_Offset = 0x04C;
    static constexpr int Checksum_Offset = 0x7FC;

    // The whole block, checksum included.
    static QByteArray build(const GeneralParameters &parameters, quint32 cobCount);
    // The sum of the bytes before the checksum field, each as 0 to 255. Shorter data sums what there is.
    static quint32 checksum(const QByteArray &bank1);
    // The decoded fields, or nothing when the data is not exactly Size bytes long.
    static std::optional<Bank1Contents> decode(const QByteArray &bank1);
};
