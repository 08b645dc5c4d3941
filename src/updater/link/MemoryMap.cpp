/*
 * Answers which addresses a memory and section pair covers, from fixed ranges.
 */
#include "MemoryMap.h"

std::optional<MemoryMap::Area> MemoryMap::area(qint32 memory, int section)
{
    // The end is exclusive: firmware spans 0x24000 - 0x8000 = 0x1C000 bytes, which is 448 blocks
    // of 256.
    constexpr Area firmware{0x8000, 0x24000};
    constexpr Area bank1{0x68000, 0x70000};
    constexpr Area bank2{0x50000, 0x58000};
    if (memory == ProgramMemory) {
        switch (section) {
        case 0:
            return firmware;
        case 1:
            return bank1;
        case 2:
            return bank2;
        default:
            return std::nullopt;
        }
    }
    if (memory == ExternalMemory) {
        switch (section) {
        case 0:
            return firmware;
        case 1:
            return bank1;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}
