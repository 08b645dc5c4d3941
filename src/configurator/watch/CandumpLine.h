#pragma once

#include <QCanBusFrame>
#include <QString>
#include <QStringView>

#include <optional>

// One line of a CAN log in the text format that candump -l writes and other CAN tools read:
//
//     (1700000000.123456) can0 181#1122334455667788
//
// The time in seconds with microseconds, the interface, then the identifier in hexadecimal (three
// digits for an 11-bit identifier, eight for a 29-bit one), "#" and up to eight data bytes. A
// remote frame has "R" and optionally its length digit after "#"; an error frame is an eight-digit
// identifier with bit 29 set whose lower bits are the error classes, followed by its eight bytes
// of detail. CAN FD lines ("##") are not read: the converter speaks classic CAN only.
struct CandumpLine {
    QCanBusFrame frame;
    QString interfaceName;

    // The frame of a line, or nothing with error set to what is wrong with it.
    static std::optional<CandumpLine> parse(QStringView line, QString &error);
    // The line of a frame, without a line end. The frame's time stamp is written as it is.
    static QString format(const QCanBusFrame &frame, const QString &interfaceName);

    // Time stamp of a frame in microseconds.
    static qint64 microseconds(const QCanBusFrame &frame);
};
