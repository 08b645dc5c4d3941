#pragma once

#include <QString>

// Names a person reads in place of the codes stored in an image.
class ImageNames {
public:
    static QString parity(quint32 value);          // NONE, ODD, EVEN
    static QString serialInterface(quint32 value); // RS232, RS485
    static QString modbusFunction(quint8 code);    // e.g. "Read Holding Registers"
    static QString floatConversion(quint8 code);   // "off", "x1", "x10" ... "x100000"
    static QString frameFormat(quint32 cob);       // "11-bit" or "29-bit"
    // The identifier without the frame format bit.
    static quint32 canIdentifier(quint32 cob);
    // The stored value in hexadecimal, e.g. "0x80000181".
    static QString hex(quint32 value);
};
