#pragma once

#include <QString>

// How reading the configuration image out of a device ended, and ser-update's exit code for it.
// The codes follow the update's: 1 cancelled, 4 device not found, 6 configuration failed.
class ReadImageResult {
public:
    enum Kind {
        Success,         // bank1.bin and bank2.bin were written
        Cancelled,       // stopped by the user
        DeviceNotFound,  // the port could not be opened
        ReadFailed,      // a block kept failing, the port was lost, or the files could not be written
        NoConfiguration, // bank 1 is erased, its checksum is wrong or its record count impossible
    };

    static int exitCode(Kind kind);
    static QString describe(Kind kind);
};
