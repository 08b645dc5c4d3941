/*
 * Supplies the comparison of two parameter sets and the fixed items of the drop-down lists. The
 * sets store positions in these lists, and ParGenFile writes the positions to the file, so
 * reordering or inserting items changes the meaning of saved files.
 */
#include "ParGenData.h"

#include <tuple>

namespace {

auto fields(const ParGenData &d)
{
    // Ties references to the fields, so nothing is copied. A field added to the struct must be
    // added here too, or two sets that differ only in it compare as equal.
    return std::tie(d.CAN_Baud, d.CAN_EN_HB, d.CAN_COB_Time, d.CAN_COB_HB, d.CAN_COB_Type_HB, d.CAN_NB_HB,
                    d.CAN_Data_HB, d.ModbusM_Serial, d.ModbusM_Baudrate, d.ModbusM_Parity, d.ModbusM_Time_Out,
                    d.ModbusM_Delay_Cyclic);
}

} // namespace

bool ParGenData::operator==(const ParGenData &other) const
{
    return fields(*this) == fields(other);
}

QStringList ParGenData::canBaudItems()
{
    return {QStringLiteral("10K"),  QStringLiteral("20K"),  QStringLiteral("50K"),  QStringLiteral("62.5K"),
            QStringLiteral("100K"), QStringLiteral("125K"), QStringLiteral("250K"), QStringLiteral("500K"),
            QStringLiteral("800K"), QStringLiteral("1000K")};
}

QStringList ParGenData::heartBeatTypeItems()
{
    return {QStringLiteral("CAN 2.0A"), QStringLiteral("CAN 2.0B")};
}

QStringList ParGenData::serialItems()
{
    return {QStringLiteral("RS232"), QStringLiteral("RS485")};
}

QStringList ParGenData::baudItems()
{
    return {QStringLiteral("1200"),  QStringLiteral("2400"),  QStringLiteral("4800"),
            QStringLiteral("9600"),  QStringLiteral("19200"), QStringLiteral("38400"),
            QStringLiteral("57600"), QStringLiteral("115200")};
}

QStringList ParGenData::parityItems()
{
    return {QStringLiteral("NONE"), QStringLiteral("ODD"), QStringLiteral("EVEN")};
}
