/*
 * Breaks wider fields down to u8, low half first, so the sum grows in one place: 0x1234 is stored
 * as 34 12.
 */
#include "LittleEndianWriter.h"

void LittleEndianWriter::u8(quint8 value)
{
    m_bytes.append(char(value));
    m_byteSum += value;
}

void LittleEndianWriter::u16(quint16 value)
{
    u8(quint8(value & 0xFF));
    u8(quint8(value >> 8));
}

void LittleEndianWriter::u32(quint32 value)
{
    u16(quint16(value & 0xFFFF));
    u16(quint16(value >> 16));
}

void LittleEndianWriter::zeros(int count)
{
    // Zero bytes leave the sum unchanged, so they need not pass through u8.
    m_bytes.append(count, '\0');
}
