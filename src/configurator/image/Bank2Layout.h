#pragma once

#include "COB_Record.h"

#include <QByteArray>
#include <vector>

// The CAN frame records, 32 bytes each, one after the other without header or checksum.
class Bank2Layout {
public:
    static constexpr int RecordSize = 32;
    static constexpr int COB_Offset = 0;
    static constexpr int CycTime_Offset = 4;
    static constexpr int ID_Modbus_Offset = 8;
    static constexpr int Function_Code_Offset = 9;
    static constexpr int Address_Word_Offset = 10;
    static constexpr int Quantity_Offset = 12;
    static constexpr int Max_Error_Offset = 24;
    static constexpr int Float_Code_Offset = 31;

    // The first count records of the table.
    static QByteArray build(const std::vector<COB_Record> &table, int count);
    // Every whole record of the data; bytes after the last whole record are ignored.
    static std::vector<COB_Record> decode(const QByteArray &bank2);
};
