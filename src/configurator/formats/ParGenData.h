#pragma once

#include <QString>
#include <QStringList>

// The communication parameters of a configuration, one field per element of ParGen.xml. List
// selections are indexes into the fixed item lists below; edit fields keep the text as typed.
// A default-constructed object holds the defaults used when the file or an element is missing.
struct ParGenData {
    int CAN_Baud = 9; // "1000K"
    bool CAN_EN_HB = false;
    QString CAN_COB_Time = QStringLiteral("1000");
    QString CAN_COB_HB = QStringLiteral("0x101");
    int CAN_COB_Type_HB = 0; // "CAN 2.0A"
    QString CAN_NB_HB = QStringLiteral("1");
    QString CAN_Data_HB = QStringLiteral("00");
    int ModbusM_Serial = 0;   // "RS232"
    int ModbusM_Baudrate = 3; // "9600"
    int ModbusM_Parity = 0;   // "NONE"
    QString ModbusM_Time_Out = QStringLiteral("1000");
    QString ModbusM_Delay_Cyclic = QStringLiteral("100");

    bool operator==(const ParGenData &other) const;
    bool operator!=(const ParGenData &other) const { return !(*this == other); }

    // The fixed items of the drop-down lists, in index order; they are never translated.
    static QStringList canBaudItems();
    static QStringList heartBeatTypeItems();
    static QStringList serialItems();
    static QStringList baudItems();
    static QStringList parityItems();
};
