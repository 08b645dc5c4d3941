/*
 * Describes the write table for the grid editor and for its XML file, borrowing the CAN types from
 * CobRequestTable. The first five data columns must keep the same places as in the read table,
 * because CobRowCheck reads both by one set of numbers.
 */
#include "CobSettingTable.h"

#include "CobRequestTable.h"

namespace {

const QColor settingIdentity(0xE0, 0xFA, 0xFE);
const QColor settingModbus(0xFF, 0xFF, 0xA8);
const QColor settingNote(0xFF, 0xFF, 0xFF);

} // namespace

QStringList CobSettingTable::types()
{
    // Inputs are missing because Modbus can only read them; coils and holding registers can also
    // be written.
    return {QStringLiteral("Coil Status"), QStringLiteral("Holding Register")};
}

QList<GridColumn> CobSettingTable::columns()
{
    using E = GridColumn::Editor;
    return {
        {606, E::RowNumber, {}, {}, 40, -1},
        {607, E::Text, {}, settingIdentity, 80, 632},
        {608, E::Choice, CobRequestTable::canTypes(), settingIdentity, 100, 633,
         CobRequestTable::CanTypeTexts},
        {609, E::Text, {}, settingModbus, 95, 634},
        {610, E::Text, {}, settingModbus, 105, 635},
        {611, E::Choice, types(), settingModbus, 85, 636},
        {612, E::Text, {}, settingModbus, 70, 637},
        {613, E::Text, {}, settingNote, 180, 638},
    };
}

CobListFormat CobSettingTable::format()
{
    using C = CobListFormat::Conversion;
    // ColumnCount is 8, which leaves 7 data cells, one for each element listed. Adding a column
    // means extending the enum, columns() and this list together.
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
