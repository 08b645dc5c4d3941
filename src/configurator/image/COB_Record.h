#pragma once

#include <QtGlobal>

// One CAN frame bound to a Modbus request, as the device reads it from bank2.bin (32 bytes).
struct COB_Record {
    quint32 COB = 0; // CAN identifier; bit 31 marks a 29-bit identifier
    quint32 CycTime = 0;
    quint8 ID_Modbus = 0;
    quint8 Function_Code = 0;
    quint16 Address_Word = 0;
    quint16 Quantity = 0;
    quint32 Max_Error = 0;
    quint8 Float_Code = 0;

    friend bool operator==(const COB_Record &a, const COB_Record &b)
    {
        return a.COB == b.COB && a.CycTime == b.CycTime && a.ID_Modbus == b.ID_Modbus &&
               a.Function_Code == b.Function_Code && a.Address_Word == b.Address_Word &&
               a.Quantity == b.Quantity && a.Max_Error == b.Max_Error && a.Float_Code == b.Float_Code;
    }
    friend bool operator!=(const COB_Record &a, const COB_Record &b) { return !(a == b); }
};
