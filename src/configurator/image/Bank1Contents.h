#pragma once

#include "GeneralParameters.h"

// What a bank1.bin holds, decoded field by field.
struct Bank1Contents {
    GeneralParameters parameters;
    quint32 COB_Count = 0;
    quint32 storedChecksum = 0;
    quint32 computedChecksum = 0;

    bool checksumMatches() const { return storedChecksum == computedChecksum; }
};
