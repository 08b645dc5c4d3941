#pragma once

#include <QtGlobal>
#include <array>

using HeartbeatData = std::array<quint8, 8>;

// The general parameters of bank1.bin. The initial values are the reset values the device gets
// when the configuration has no ParGen.xml.
struct GeneralParameters {
    quint32 CAN_Bit_Rate = 250000;
    quint32 CAN_Bit_Rate_2 = 250000; // the device expects the CAN bit rate twice
    quint32 ModbusM_Bit_Rate = 9600;
    quint32 ModbusM_Parity = 0;
    quint32 ModbusM_Time_Out = 1000;
    quint32 ModbusM_Delay_Cyclic = 100;
    quint32 CAN_COB_HB = 0;
    HeartbeatData CAN_Data_HB{};
    quint32 CAN_NB_HB = 0;
    quint32 CAN_COB_Time = 0;
    quint32 ModbusM_Serial = 0;

    friend bool operator==(const GeneralParameters &a, const GeneralParameters &b)
    {
        return a.CAN_Bit_Rate == b.CAN_Bit_Rate && a.CAN_Bit_Rate_2 == b.CAN_Bit_Rate_2 &&
               a.ModbusM_Bit_Rate == b.ModbusM_Bit_Rate && a.ModbusM_Parity == b.ModbusM_Parity &&
               a.ModbusM_Time_Out == b.ModbusM_Time_Out && a.ModbusM_Delay_Cyclic == b.ModbusM_Delay_Cyclic &&
               a.CAN_COB_HB == b.CAN_COB_HB && a.CAN_Data_HB == b.CAN_Data_HB && a.CAN_NB_HB == b.CAN_NB_HB &&
               a.CAN_COB_Time == b.CAN_COB_Time && a.ModbusM_Serial == b.ModbusM_Serial;
    }
};
