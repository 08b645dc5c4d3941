/*
 * Turns stored codes into display text and splits a COB value into identifier and frame format.
 * Codes without a name give a text instead of an error, so damaged images can be shown too.
 */
#include "ImageNames.h"

#include "CodeTables.h"

namespace {

// Carries the number, so two different unlisted codes still read differently.
QString unknown(quint32 value)
{
    return QStringLiteral("unknown (%1)").arg(value);
}

} // namespace

QString ImageNames::parity(quint32 value)
{
    switch (value) {
    case 0:
        return QStringLiteral("NONE");
    case 1:
        return QStringLiteral("ODD");
    case 2:
        return QStringLiteral("EVEN");
    default:
        return unknown(value);
    }
}

QString ImageNames::serialInterface(quint32 value)
{
    switch (value) {
    case 0:
        return QStringLiteral("RS232");
    case 1:
        return QStringLiteral("RS485");
    default:
        return unknown(value);
    }
}

QString ImageNames::modbusFunction(quint8 code)
{
    switch (code) {
    case 0:
        return QStringLiteral("none");
    case 1:
        return QStringLiteral("Read Coils");
    case 2:
        return QStringLiteral("Read Discrete Inputs");
    case 3:
        return QStringLiteral("Read Holding Registers");
    case 4:
        return QStringLiteral("Read Input Registers");
    case 5:
        return QStringLiteral("Write Single Coil");
    case 6:
        return QStringLiteral("Write Single Register");
    case 15:
        return QStringLiteral("Write Multiple Coils");
    case 16:
        return QStringLiteral("Write Multiple Registers");
    default:
        return unknown(code);
    }
}

QString ImageNames::floatConversion(quint8 code)
{
    if (code == 0)
        return QStringLiteral("off");
    // The distance from FloatConversionOn is the power of ten, valid from 0 to 5. A distance of 3
    // gives "x1" and three zeros, "x1000".
    const int power = code - CodeTables::FloatConversionOn;
    if (power < 0 || power > 5)
        return unknown(code);
    return QStringLiteral("x1") + QString(power, u'0');
}

QString ImageNames::frameFormat(quint32 cob)
{
    return (cob & CodeTables::ExtendedFrameBit) ? QStringLiteral("29-bit") : QStringLiteral("11-bit");
}

// Clears only the frame format bit; frameFormat() reads that bit from the same value.
quint32 ImageNames::canIdentifier(quint32 cob)
{
    return cob & ~CodeTables::ExtendedFrameBit;
}

QString ImageNames::hex(quint32 value)
{
    // The prefix is added after the upper-casing, so its x stays small. Digits are not padded.
    return QStringLiteral("0x") + QString::number(value, 16).toUpper();
}
