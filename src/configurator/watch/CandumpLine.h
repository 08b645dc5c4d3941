#pragma once

#include <QByteArrayView>
#include <QCanBusFrame>
#include <QString>
#include <QStringView>

#include <optional>

class LanguageTable;

// One line of a CAN log in the text format that candump -l writes and other CAN tools read:
//
//     (1700000000.123456) can0 181#1122334455667788
//
// The time in seconds with microseconds, the interface, then the identifier in hexadecimal (three
// digits for an 11-bit identifier, eight for a 29-bit one), "#" and up to eight data bytes. A
// remote frame has "R" and optionally its length digit after "#"; an error frame is an eight-digit
// identifier with bit 29 set whose lower bits are the error classes, followed by its eight bytes
// of detail. A CAN FD frame has "##", one hexadecimal digit of flags (1 bit rate switch, 2 error
// state indicator) and up to 64 data bytes. A direction flag may follow the frame: "R" received,
// "T" sent by the computer that wrote the log (the frame is then marked as local echo).
struct CandumpLine {
    enum class Direction { Unmarked, Received, Sent };

    // The latest time stamp a line may carry (the last second of the year 9999): larger ones are
    // damaged lines, never an overflow of the microsecond count.
    static constexpr qint64 MaxSeconds = Q_INT64_C(253402300799);

    QCanBusFrame frame;
    QString interfaceName;
    Direction direction = Direction::Unmarked;
    qint64 lineNumber = 0; // set by the reader

    // The frame of a line, or nothing with error set to what is wrong with it, in the language of
    // the table.
    static std::optional<CandumpLine> parse(QStringView line, QString &error, const LanguageTable &language);
    // The same on the bytes of a line, without its interface name (given as a view into text), for
    // reading long logs without a text conversion per line.
    static bool parse(QByteArrayView text, CandumpLine &line, QByteArrayView &interfaceName, QString &error,
                      const LanguageTable &language);
    // The line of a frame, without a line end. The frame's time stamp is written as it is; a frame
    // marked as local echo (sent by this computer) gets the flag "T".
    static QString format(const QCanBusFrame &frame, const QString &interfaceName);

    // Time stamp of a frame in microseconds.
    static qint64 microseconds(const QCanBusFrame &frame);
    // Text from a file or a bus made safe for a terminal or a label: control characters and bytes
    // beyond ASCII as \n, \t, \xNN.
    static QString escaped(QByteArrayView text);
    static QString escaped(QStringView text);
};
