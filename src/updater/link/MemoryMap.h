#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The device memory the boot loader exposes, in 256-byte blocks.
class MemoryMap {
public:
    static constexpr qint32 ProgramMemory = 0;
    static constexpr qint32 ExternalMemory = 1;

    static constexpr quint32 BlockSize = 256;
    static constexpr quint32 SectorSize = 4096;
    static constexpr quint32 CheckRecordAddress = 0x78100;

    struct Area {
        quint32 first = 0;
        quint32 end = 0; // first address after the area
    };

    // Program memory has areas 0 (firmware), 1 (bank 1) and 2 (bank 2); external memory has
    // areas 0 and 1. Any other pair has no area.
    static std::optional<Area> area(qint32 memory, int section);

    // Blocks needed for 'length' bytes: the last one is filled up.
    static quint32 blocksFor(quint32 length) { return (length + BlockSize - 1) / BlockSize; }

    // A device address as every message writes it: "0x008000".
    static QString addressText(quint32 address)
    {
        return QStringLiteral("0x") +
               QString::number(address, 16).toUpper().rightJustified(6, QLatin1Char('0'));
    }
    // What a transfer at the address carries, as a failure or retry names it: "block at 0x068000",
    // or "check record" for the firmware's check record.
    static QString placeText(quint32 address)
    {
        if (address == CheckRecordAddress)
            return QStringLiteral("check record");
        return QStringLiteral("block at ") + addressText(address);
    }
};
