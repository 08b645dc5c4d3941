#pragma once

#include <QByteArray>
#include <QString>

// A folder laid out as the configurator leaves it for the updater: the firmware file
// MASTER/sim40723.sim and the image files bin/bank1.bin and bin/bank2.bin, named in the case the
// configurator writes them (the updater asks for Bank1.bin and Bank2.bin).
class UpdateFolder {
public:
    // Lays out the three files below folder; false when one cannot be written. Also makes
    // folder/tmp the system's temporary folder of this process and of the programs it starts
    // (TMPDIR), where the updater keeps its read-backs, until restoreTemporary().
    bool lay(const QString &folder, const QByteArray &firmware, const QByteArray &bank1,
             const QByteArray &bank2);

    QString firmware() const { return firmwarePath; }
    // The image folder, ending in a separator as the configurator passes it.
    QString images() const { return imagesPath; }

    static bool writeFile(const QString &path, const QByteArray &bytes);

    // The read-back files (*.b79) beside the firmware, in the image folder and in the updater's
    // private folders below temporaryFolder(): a read-back in progress shows there, and none may
    // be left once a run has ended.
    QStringList readBackFiles() const;
    QString temporaryFolder() const { return temporaryPath; }
    // Gives the process its own temporary folder back.
    static void restoreTemporary();

    // A pair the updater accepts: bank1.bin of 2048 bytes counting 'records' records, with a
    // pattern from seed and a matching checksum, and bank2.bin of 32 bytes a record.
    static QByteArray bank1(quint32 records, quint8 seed);
    static QByteArray bank2(quint32 records, quint8 seed);

private:
    QString firmwarePath;
    QString imagesPath;
    QString temporaryPath;
};
