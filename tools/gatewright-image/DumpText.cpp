/*
 * Lays out an inspected image as plain text in fixed columns. format() joins a block for bank1,
 * with one labelled line per field, and, when the inspection has a bank2, a blank line and a table
 * with one row per record. The small helpers above them turn single values into text, so that
 * units, identifiers and checksums look alike wherever they occur. The inspection's problem list
 * is not printed here; the caller has to show it.
 */
#include "DumpText.h"

#include "ImageNames.h"

#include <QDir>
#include <QStringList>

namespace {

// A negative width pads on the right, so labels are left-aligned in 24 places and the values line
// up: "CAN bit rate" has 12 characters and gets 12 blanks. A longer label is not cut but pushes
// its value to the right.
QString line(const QString &label, const QString &value)
{
    return QStringLiteral("  %1 %2\n").arg(label, -24).arg(value);
}

QString withUnit(quint32 value, const char *unit)
{
    return QStringLiteral("%1 %2").arg(value).arg(QLatin1String(unit));
}

QString identifier(quint32 cob)
{
    return QStringLiteral("%1 (%2)").arg(ImageNames::hex(ImageNames::canIdentifier(cob)),
                                         ImageNames::frameFormat(cob));
}

QString dataBytes(const HeartbeatData &bytes)
{
    QStringList texts;
    // Two hexadecimal digits with a leading zero, so the byte 10 becomes "0A". Every byte of the
    // array is shown, also those beyond the count that CAN_NB_HB gives.
    for (const quint8 byte : bytes)
        texts.append(QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper());
    return texts.join(u' ');
}

QString checksumText(quint32 value)
{
    // Only the digits are put in upper case, which keeps the "0x" small: 255 gives "255
    // (0x000000FF)".
    return QStringLiteral("%1 (0x%2)")
        .arg(value)
        .arg(QString::number(value, 16).toUpper().rightJustified(8, u'0'));
}

QString bank1Text(const ImageInspection &image, const QString &path)
{
    QString text = QStringLiteral("bank1: %1 (%2 bytes)\n")
                       .arg(QDir::toNativeSeparators(path), QString::number(image.bank1Size));
    // The fields below are read through image.bank1, so this return has to come before any of
    // them.
    if (!image.bank1)
        return text + QStringLiteral("  not decoded: the size is wrong\n");
    const Bank1Contents &b = *image.bank1;
    const GeneralParameters &p = b.parameters;
    text += line(QStringLiteral("CAN bit rate"), withUnit(p.CAN_Bit_Rate, "bit/s"));
    text += line(QStringLiteral("CAN bit rate (copy)"), withUnit(p.CAN_Bit_Rate_2, "bit/s"));
    text += line(QStringLiteral("Modbus bit rate"), withUnit(p.ModbusM_Bit_Rate, "bit/s"));
    text += line(QStringLiteral("Modbus parity"),
                 QStringLiteral("%1 (%2)").arg(p.ModbusM_Parity).arg(ImageNames::parity(p.ModbusM_Parity)));
    text += line(QStringLiteral("Modbus time-out"), withUnit(p.ModbusM_Time_Out, "ms"));
    text += line(QStringLiteral("Modbus cyclic delay"), withUnit(p.ModbusM_Delay_Cyclic, "ms"));
    text += line(
        QStringLiteral("Modbus interface"),
        QStringLiteral("%1 (%2)").arg(p.ModbusM_Serial).arg(ImageNames::serialInterface(p.ModbusM_Serial)));
    text += line(QStringLiteral("Record count"), QString::number(b.COB_Count));
    text += line(QStringLiteral("Heartbeat COB-ID"), identifier(p.CAN_COB_HB));
    text += line(QStringLiteral("Heartbeat data"), dataBytes(p.CAN_Data_HB));
    text += line(QStringLiteral("Heartbeat data bytes"), QString::number(p.CAN_NB_HB));
    text += line(QStringLiteral("Heartbeat period"), withUnit(p.CAN_COB_Time, "ms"));
    text += line(QStringLiteral("Checksum stored"), checksumText(b.storedChecksum));
    text += line(QStringLiteral("Checksum computed"),
                 checksumText(b.computedChecksum) +
                     (b.checksumMatches() ? QStringLiteral("  ok") : QStringLiteral("  MISMATCH")));
    return text;
}

// The widths and the order of the columns must equal those of the title line in bank2Text(), or
// the titles no longer stand above their values. Negative widths align to the left, positive ones
// to the right. The function code and its name are joined first and then padded as one column of
// 27.
QString recordRow(int number, const COB_Record &r)
{
    return QStringLiteral("  %1  %2 %3 %4 %5 %6 %7 %8  %9\n")
        .arg(number, 4)
        .arg(identifier(r.COB), -20)
        .arg(QStringLiteral("%1 %2").arg(r.Function_Code, 2).arg(ImageNames::modbusFunction(r.Function_Code)),
             -27)
        .arg(r.ID_Modbus, 5)
        .arg(r.Address_Word, 8)
        .arg(r.Quantity, 9)
        .arg(r.CycTime, 10)
        .arg(r.Max_Error, 11)
        .arg(ImageNames::floatConversion(r.Float_Code));
}

QString bank2Text(const ImageInspection &image, const QString &path)
{
    QString text = QStringLiteral("bank2: %1 (%2 bytes, %3 records)\n")
                       .arg(QDir::toNativeSeparators(path), QString::number(image.bank2Size),
                            QString::number(image.records.size()));
    // Without records the table would be empty, so the column titles are left out too.
    if (image.records.empty())
        return text;
    text += QStringLiteral("  %1  %2 %3 %4 %5 %6 %7 %8  %9\n")
                .arg(QStringLiteral("#"), 4)
                .arg(QStringLiteral("COB-ID"), -20)
                .arg(QStringLiteral("Function"), -27)
                .arg(QStringLiteral("Slave"), 5)
                .arg(QStringLiteral("Address"), 8)
                .arg(QStringLiteral("Quantity"), 9)
                .arg(QStringLiteral("Cyclic ms"), 10)
                .arg(QStringLiteral("Max errors"), 11)
                .arg(QStringLiteral("Float"));
    int number = 0;
    for (const COB_Record &record : image.records)
        text += recordRow(++number, record);
    return text;
}

} // namespace

QString DumpText::format(const ImageInspection &image, const QString &bank1Path, const QString &bank2Path)
{
    QString text = bank1Text(image, bank1Path);
    if (image.hasBank2)
        text += QStringLiteral("\n") + bank2Text(image, bank2Path);
    return text;
}
