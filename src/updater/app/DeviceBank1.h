#pragma once

#include <QByteArray>
#include <QString>

// What the read-back needs to know of bank 1 as it comes out of the device: whether it holds a
// configuration at all, and how many bank-2 records go with it.
class DeviceBank1 {
public:
    static constexpr int Size = 2048;
    static constexpr int RecordSize = 32;
    static constexpr quint32 MaxRecords = 1024;

    // Why the bytes are no configuration (erased, wrong checksum, impossible record count), or an
    // empty text when they are one.
    static QString whyNoConfiguration(const QByteArray &bank1);
    static quint32 recordCount(const QByteArray &bank1);
};
