/*
 * Writes and reads the frame records as consecutive blocks of 32 little-endian bytes. Writing
 * depends on the order of the appended fields, reading on the offset constants, so both must
 * change together. Nothing here judges the field values.
 */
#include "Bank2Layout.h"

#include "LittleEndianWriter.h"

#include <QtEndian>

namespace {

void appendRecord(LittleEndianWriter &writer, const COB_Record &record)
{
    writer.u32(record.COB);
    writer.u32(record.CycTime);
    writer.u8(record.ID_Modbus);
    writer.u8(record.Function_Code);
    writer.u16(record.Address_Word);
    writer.u16(record.Quantity);
    // The fields above take 4 + 4 + 1 + 1 + 2 + 2 = 14 bytes, so ten zeros follow up to offset 24.
    writer.zeros(Bank2Layout::Max_Error_Offset - 14);
    writer.u32(record.Max_Error);
    // Three zeros after offset 28 put the float code in byte 31, the last of the record.
    writer.zeros(Bank2Layout::Float_Code_Offset - 28);
    writer.u8(record.Float_Code);
}

COB_Record decodeRecord(const char *bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes);
    COB_Record record;
    record.COB = qFromLittleEndian<quint32>(data + Bank2Layout::COB_Offset);
    record.CycTime = qFromLittleEndian<quint32>(data + Bank2Layout::CycTime_Offset);
    record.ID_Modbus = data[Bank2Layout::ID_Modbus_Offset];
    record.Function_Code = data[Bank2Layout::Function_Code_Offset];
    record.Address_Word = qFromLittleEndian<quint16>(data + Bank2Layout::Address_Word_Offset);
    record.Quantity = qFromLittleEndian<quint16>(data + Bank2Layout::Quantity_Offset);
    record.Max_Error = qFromLittleEndian<quint32>(data + Bank2Layout::Max_Error_Offset);
    record.Float_Code = data[Bank2Layout::Float_Code_Offset];
    return record;
}

} // namespace

QByteArray Bank2Layout::build(const std::vector<COB_Record> &table, int count)
{
    Q_ASSERT(count >= 0 && count <= int(table.size()));
    LittleEndianWriter writer;
    for (int i = 0; i < count; ++i)
        appendRecord(writer, table[size_t(i)]);
    return writer.bytes();
}

std::vector<COB_Record> Bank2Layout::decode(const QByteArray &bank2)
{
    std::vector<COB_Record> records;
    // The division rounds down: 70 bytes give two records, and the last six bytes are not read.
    const qsizetype count = bank2.size() / RecordSize;
    records.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        records.push_back(decodeRecord(bank2.constData() + i * RecordSize));
    return records;
}
