#pragma once

#include <QDateTime>
#include <QString>

// Names of the temporary files a read-back goes to: a prefix, then year, month, day, hour,
// minute, second and millisecond as decimal numbers without leading zeros, then ".b79".
class ReadBackName {
public:
    static QString stamp(const QDateTime &moment);
    // Beside the firmware file: "USB" + stamp + ".b79".
    static QString firmware(const QString &firmwareFile, const QDateTime &moment);
    // In the image folder: "ParGen_" + stamp + ".b79".
    static QString image(const QString &imageFolder, const QDateTime &moment);
};
