#pragma once

#include <QByteArray>
#include <QString>

// What the updater needs to know of bank 1, read from a file or out of the device: whether it
// holds a configuration at all, its checksum, and how many bank-2 records go with it.
class DeviceBank1 {
public:
    static constexpr int Size = 2048;
    static constexpr int RecordSize = 32;
    static constexpr quint32 MaxRecords = 1024;

    // Why the bytes are no configuration (erased, wrong checksum, impossible record count), or an
    // empty text when they are one.
    static QString whyNoConfiguration(const QByteArray &bank1);
    static quint32 recordCount(const QByteArray &bank1);
    // The checksum bank 1 carries in its last four bytes, and the one its other bytes give.
    static quint32 storedChecksum(const QByteArray &bank1);
    static quint32 computedChecksum(const QByteArray &bank1);
};
