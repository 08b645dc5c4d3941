#pragma once

#include <QString>

// Checks that the two configuration image files belong together before any of them is sent:
// the device takes bank1.bin (general parameters, record count, checksum) and bank2.bin (the
// records) as one, and a mixed or damaged pair would configure it wrongly.
class ImagePairCheck {
public:
    static constexpr qint64 Bank1Size = 2048;
    static constexpr qint64 RecordSize = 32;
    static constexpr qint64 Bank2Limit = 32768;

    // An empty text when bank1 is 2048 bytes with a matching checksum and bank2 holds exactly the
    // records bank1 counts (at most 32,768 bytes); otherwise the reason, naming the file.
    static QString problem(const QString &bank1Path, const QString &bank2Path);
};
