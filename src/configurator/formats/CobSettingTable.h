#pragma once

#include "CobListFormat.h"
#include "GridColumn.h"

#include <QList>
#include <QStringList>

// The COB Setting table: CAN frames bound to Modbus write requests. Its columns and the format of
// COB_Setting.xml, whose root is named COB_Request like the read list's.
class CobSettingTable {
public:
    enum Column {
        RowNumber,
        Cob,
        CanType,
        AddressDevice,
        RegisterAddress,
        Type,
        RegisterCount,
        Mnemonic,
        ColumnCount
    };

    static QStringList types();

    static QList<GridColumn> columns();
    static CobListFormat format();
};
