#pragma once

#include <QByteArray>
#include <QString>

// A folder laid out as the configurator leaves it for the updater: the firmware file
// MASTER/sim40723.sim and the image files bin/bank1.bin and bin/bank2.bin, named in the case the
// configurator writes them (the updater asks for Bank1.bin and Bank2.bin).
class UpdateFolder {
public:
    // Lays out the three files below folder; false when one cannot be written.
    bool lay(const QString &folder, const QByteArray &firmware, const QByteArray &bank1,
             const QByteArray &bank2);

    QString firmware() const { return firmwarePath; }
    // The image folder, ending in a separator as the configurator passes it.
    QString images() const { return imagesPath; }

    static bool writeFile(const QString &path, const QByteArray &bytes);

private:
    QString firmwarePath;
    QString imagesPath;
};
