/*
 * Describes the read table twice: columns() for the grid editor and format() for the XML file.
 * Both rely on the Column enum, where 0 is the row number and data starts at 1. The check code
 * compares cells with the texts returned here, so a changed spelling must be changed there too.
 */
#include "CobRequestTable.h"

namespace {

const QColor identity(0xE0, 0xFA, 0xFE);
const QColor modbus(0xFF, 0xFF, 0xA8);
const QColor conversion(0xFC, 0xD6, 0xF4);
const QColor timing(0xA8, 0xFF, 0xA8);
const QColor note(0xFF, 0xFF, 0xFF);

} // namespace

QStringList CobRequestTable::types()
{
    return {QStringLiteral("Coil Status"), QStringLiteral("Input Status"), QStringLiteral("Holding Register"),
            QStringLiteral("Input Register")};
}

// All entries are whole numbers, and CobRowCheck relies on that: for such a list it lets other
// whole numbers through as well.
QStringList CobRequestTable::molFactors()
{
    return {QStringLiteral("1"),    QStringLiteral("10"),    QStringLiteral("100"),
            QStringLiteral("1000"), QStringLiteral("10000"), QStringLiteral("100000")};
}

QList<GridColumn> CobRequestTable::columns()
{
    using E = GridColumn::Editor;
    // The entries must stand in enum order, since choiceFailures takes an entry's position as its
    // column number and reads the cell one place before it. Only the CAN type has texts of its own
    // for display; the other lists are shown as they are.
    return {
        {506, E::RowNumber, {}, {}, 40, -1},
        {507, E::Text, {}, identity, 80, 532},
        {508, E::Choice, canTypes(), identity, 100, 533, CanTypeTexts},
        {509, E::Text, {}, modbus, 95, 534},
        {510, E::Text, {}, modbus, 105, 535},
        {511, E::Choice, types(), modbus, 85, 536},
        {512, E::Text, {}, modbus, 70, 537},
        {513, E::CheckBox, {}, conversion, 70, 538},
        {514, E::Choice, molFactors(), conversion, 60, 539},
        {515, E::Text, {}, timing, 70, 540},
        {516, E::Text, {}, timing, 61, 541},
        {517, E::Text, {}, note, 119, 542},
    };
}

CobListFormat CobRequestTable::format()
{
    using C = CobListFormat::Conversion;
    // ColumnCount is 12, so a row has 11 data cells, and the list below has one element for each
    // of columns 1 to 11.
    return {QStringLiteral("COB_Request"),
            ColumnCount - 1,
            {
                {QStringLiteral("COB"), Cob, C::Text, {}, std::nullopt},
                {QStringLiteral("CAN_Type"), CanType, C::CanType, canTypes(), std::nullopt},
                {QStringLiteral("ID_Modbus"), AddressDevice, C::Text, {}, std::nullopt},
                {QStringLiteral("Address_Word"), RegisterAddress, C::Text, {}, std::nullopt},
                {QStringLiteral("Type"), Type, C::TypeCode, types(), std::nullopt},
                {QStringLiteral("Quantity"), RegisterCount, C::Text, {}, std::nullopt},
                {QStringLiteral("Float_To_Int"), FloatToInt, C::Text, {}, QStringLiteral("N")},
                {QStringLiteral("Mol_Fact"), MolFact, C::Text, {}, QStringLiteral("1")},
                {QStringLiteral("CycTime"), CyclicTime, C::Text, {}, std::nullopt},
                {QStringLiteral("Max_Error"), MaxError, C::Text, {}, QStringLiteral("0")},
                {QStringLiteral("Mnemonic"), Mnemonic, C::Text, {}, std::nullopt},
            }};
}
