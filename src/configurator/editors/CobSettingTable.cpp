/*
 * Describes the COB Setting table twice: columns tells the grid how to show and edit it, format
 * tells the file code which field goes with which column. Both take the CAN types from
 * CobRequestTable and the register types from types, so choices and file conversion work from the
 * same lists.
 */
#include "CobSettingTable.h"

#include "CobRequestTable.h"

namespace {

const QColor identity(0xE0, 0xFA, 0xFE);
const QColor modbus(0xFF, 0xFF, 0xA8);
const QColor note(0xFF, 0xFF, 0xFF);

} // namespace

QStringList CobSettingTable::types()
{
    return {QStringLiteral("Coil Status"), QStringLiteral("Holding Register")};
}

QList<GridColumn> CobSettingTable::columns()
{
    using E = GridColumn::Editor;
    // The row number takes column 0, so the COB-ID is column 1, as the checks in CobRowCheck
    // expect; a new column must keep that order.
    return {
        {606, E::RowNumber, {}, {}, 40, -1},
        {607, E::Text, {}, identity, 80, 632},
        {608, E::Choice, CobRequestTable::canTypes(), identity, 100, 633},
        {609, E::Text, {}, modbus, 95, 634},
        {610, E::Text, {}, modbus, 105, 635},
        {611, E::Choice, types(), modbus, 85, 636},
        {612, E::Text, {}, modbus, 70, 637},
        {613, E::Text, {}, note, 180, 638},
    };
}

CobListFormat CobSettingTable::format()
{
    using C = CobListFormat::Conversion;
    // One less than the columns, because the row number is not a stored cell.
    return {QStringLiteral("COB_Request"),
            ColumnCount - 1,
            {
                {QStringLiteral("COB"), Cob, C::Text, {}, std::nullopt},
                {QStringLiteral("CAN_Type"), CanType, C::CanType, CobRequestTable::canTypes(), std::nullopt},
                {QStringLiteral("ID_Modbus"), AddressDevice, C::Text, {}, std::nullopt},
                {QStringLiteral("Address_Word"), RegisterAddress, C::Text, {}, std::nullopt},
                {QStringLiteral("Type"), Type, C::TypeCode, types(), std::nullopt},
                {QStringLiteral("Quantity"), RegisterCount, C::Text, {}, std::nullopt},
                {QStringLiteral("Mnemonic"), Mnemonic, C::Text, {}, std::nullopt},
            }};
}
