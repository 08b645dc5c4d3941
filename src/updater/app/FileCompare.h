#pragma once

#include <QString>

// Compares a written file with what was read back from the device.
class FileCompare {
public:
    // True when every byte of 'written' is found at the same position of 'readBack'; bytes of
    // 'readBack' past the end of 'written' are not compared (a read-back holds whole blocks).
    // Missing bytes and a file that cannot be opened count as a difference. In every outcome the
    // read-back file is deleted afterwards.
    static bool Compare_Files(const QString &written, const QString &readBack);
};
