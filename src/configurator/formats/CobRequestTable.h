#pragma once

#include "CobListFormat.h"
#include "GridColumn.h"

#include <QList>
#include <QStringList>

// The COB Request table: CAN frames bound to Modbus read requests. Its columns and the format of
// COB_Request.xml.
class CobRequestTable {
public:
    enum Column {
        RowNumber,
        Cob,
        CanType,
        AddressDevice,
        RegisterAddress,
        Type,
        RegisterCount,
        FloatToInt,
        MolFact,
        CyclicTime,
        MaxError,
        Mnemonic,
        ColumnCount
    };

    static QString standardCan() { return QStringLiteral("CAN 2.0A (11 bits)"); }
    // The CAN types as the tables show them, in the user's language (two entries).
    static constexpr int CanTypeTexts = 291;
    static QString extendedCan() { return QStringLiteral("CAN 2.0B (29 bits)"); }
    static QStringList canTypes() { return {standardCan(), extendedCan()}; }
    static QStringList types();
    static QStringList molFactors();

    static QList<GridColumn> columns();
    static CobListFormat format();
};
