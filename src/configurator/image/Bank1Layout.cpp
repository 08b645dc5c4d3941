/*
 * Converts the general parameters to and from a little-endian block of fixed size. Building
 * appends the fields strictly in offset order, with zeros in the gaps, so a field added or moved
 * here must match the offset constants that decoding reads by. Decoding reports the stored and the
 * computed checksum side by side and leaves the comparison to the caller.
 */
#include "Bank1Layout.h"

#include "LittleEndianWriter.h"

#include <QtEndian>

namespace {

quint32 u32At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

} // namespace

QByteArray Bank1Layout::build(const GeneralParameters &parameters, quint32 cobCount)
{
    LittleEndianWriter writer;
    writer.u32(parameters.CAN_Bit_Rate);
    writer.u32(parameters.CAN_Bit_Rate_2);
    writer.u32(parameters.ModbusM_Bit_Rate);
    writer.u32(parameters.ModbusM_Parity);
    // Four 32-bit fields end at 0x010, so this writes 12 zeros up to 0x01C. The literal must equal
    // the number of bytes written so far.
    writer.zeros(ModbusM_Time_Out_Offset - 0x010);
    writer.u32(parameters.ModbusM_Time_Out);
    writer.u32(parameters.ModbusM_Delay_Cyclic);
    writer.u32(cobCount);
    writer.zeros(CAN_COB_HB_Offset - 0x028);
    writer.u32(parameters.CAN_COB_HB);
    for (const quint8 byte : parameters.CAN_Data_HB)
        writer.u8(byte);
    writer.u32(parameters.CAN_NB_HB);
    writer.u32(parameters.CAN_COB_Time);
    writer.u32(parameters.ModbusM_Serial);
    writer.zeros(Checksum_Offset - Reserved_Offset);
    Q_ASSERT(writer.bytes().size() == Checksum_Offset);
    // The sum is evaluated before its own four bytes are appended, so they are not part of it.
    writer.u32(writer.byteSum());
    return writer.bytes();
}

quint32 Bank1Layout::checksum(const QByteArray &bank1)
{
    quint32 sum = 0;
    const qsizetype end = qMin<qsizetype>(bank1.size(), Checksum_Offset);
    for (qsizetype i = 0; i < end; ++i)
        sum += quint8(bank1.at(i));
    // Plain char may be signed: without the cast a byte 0xFF could add -1 instead of 255.
    return sum;
}

std::optional<Bank1Contents> Bank1Layout::decode(const QByteArray &bank1)
{
    // u32At checks no bounds; this exact length keeps the reads below inside the data.
    if (bank1.size() != Size)
        return std::nullopt;
    Bank1Contents contents;
    GeneralParameters &p = contents.parameters;
    p.CAN_Bit_Rate = u32At(bank1, CAN_Bit_Rate_Offset);
    p.CAN_Bit_Rate_2 = u32At(bank1, CAN_Bit_Rate_2_Offset);
    p.ModbusM_Bit_Rate = u32At(bank1, ModbusM_Bit_Rate_Offset);
    p.ModbusM_Parity = u32At(bank1, ModbusM_Parity_Offset);
    p.ModbusM_Time_Out = u32At(bank1, ModbusM_Time_Out_Offset);
    p.ModbusM_Delay_Cyclic = u32At(bank1, ModbusM_Delay_Cyclic_Offset);
    p.CAN_COB_HB = u32At(bank1, CAN_COB_HB_Offset);
    for (int i = 0; i < int(p.CAN_Data_HB.size()); ++i)
        p.CAN_Data_HB[i] = quint8(bank1.at(CAN_Data_HB_Offset + i));
    p.CAN_NB_HB = u32At(bank1, CAN_NB_HB_Offset);
    p.CAN_COB_Time = u32At(bank1, CAN_COB_Time_Offset);
    p.ModbusM_Serial = u32At(bank1, ModbusM_Serial_Offset);
    contents.COB_Count = u32At(bank1, COB_Count_Offset);
    contents.storedChecksum = u32At(bank1, Checksum_Offset);
    contents.computedChecksum = checksum(bank1);
    return contents;
}
