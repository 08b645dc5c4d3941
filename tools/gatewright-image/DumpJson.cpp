/*
 * Builds the JSON form of an inspected image. format() assembles the root object from the
 * inspection's verdict, its problem list and an object for bank1, and adds one for bank2 when the
 * inspection has it. Several coded values appear twice, once as the raw number and once as the
 * name or identifier that ImageNames derives from it, so a script can use either. Nothing is
 * checked here; a damaged image is still written out as far as it was decoded.
 */
#include "DumpJson.h"

#include "ImageNames.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The cast to double picks one QJsonValue constructor, as a quint32 alone would be ambiguous
// between several. No digit is lost: a double holds whole numbers up to 2^53 exactly, so
// 4294967295 stays 4294967295.
QJsonValue number(quint32 value)
{
    return QJsonValue(double(value));
}

QJsonObject bank1Object(const ImageInspection &image, const QString &path)
{
    QJsonObject object{{QStringLiteral("file"), QDir::toNativeSeparators(path)},
                       {QStringLiteral("size"), double(image.bank1Size)}};
    // Without decoded contents the object ends after "file" and "size", so a reader must not count
    // on the parameter keys being there.
    if (!image.bank1)
        return object;
    const Bank1Contents &b = *image.bank1;
    const GeneralParameters &p = b.parameters;
    QJsonArray data;
    // The whole array is written, whatever CAN_NB_HB says; that number goes out under its own key.
    for (const quint8 byte : p.CAN_Data_HB)
        data.append(int(byte));
    object.insert(QStringLiteral("CAN_Bit_Rate"), number(p.CAN_Bit_Rate));
    object.insert(QStringLiteral("CAN_Bit_Rate_2"), number(p.CAN_Bit_Rate_2));
    object.insert(QStringLiteral("ModbusM_Bit_Rate"), number(p.ModbusM_Bit_Rate));
    object.insert(QStringLiteral("ModbusM_Parity"), number(p.ModbusM_Parity));
    object.insert(QStringLiteral("ModbusM_Parity_Name"), ImageNames::parity(p.ModbusM_Parity));
    object.insert(QStringLiteral("ModbusM_Time_Out"), number(p.ModbusM_Time_Out));
    object.insert(QStringLiteral("ModbusM_Delay_Cyclic"), number(p.ModbusM_Delay_Cyclic));
    object.insert(QStringLiteral("ModbusM_Serial"), number(p.ModbusM_Serial));
    object.insert(QStringLiteral("ModbusM_Serial_Name"), ImageNames::serialInterface(p.ModbusM_Serial));
    object.insert(QStringLiteral("COB_Count"), number(b.COB_Count));
    object.insert(QStringLiteral("CAN_COB_HB"), number(p.CAN_COB_HB));
    object.insert(QStringLiteral("CAN_COB_HB_Id"), number(ImageNames::canIdentifier(p.CAN_COB_HB)));
    object.insert(QStringLiteral("CAN_COB_HB_Frame"), ImageNames::frameFormat(p.CAN_COB_HB));
    object.insert(QStringLiteral("CAN_Data_HB"), data);
    object.insert(QStringLiteral("CAN_NB_HB"), number(p.CAN_NB_HB));
    object.insert(QStringLiteral("CAN_COB_Time"), number(p.CAN_COB_Time));
    object.insert(QStringLiteral("Checksum_Stored"), number(b.storedChecksum));
    object.insert(QStringLiteral("Checksum_Computed"), number(b.computedChecksum));
    object.insert(QStringLiteral("Checksum_Ok"), b.checksumMatches());
    return object;
}

// The parameter hides the function number() inside this body, which is why the fields are cast to
// double or int directly.
QJsonObject recordObject(int number, const COB_Record &r)
{
    return QJsonObject{
        {QStringLiteral("number"), number},
        {QStringLiteral("COB"), double(r.COB)},
        {QStringLiteral("COB_Id"), double(ImageNames::canIdentifier(r.COB))},
        {QStringLiteral("COB_Frame"), ImageNames::frameFormat(r.COB)},
        {QStringLiteral("CycTime"), double(r.CycTime)},
        {QStringLiteral("ID_Modbus"), int(r.ID_Modbus)},
        {QStringLiteral("Function_Code"), int(r.Function_Code)},
        {QStringLiteral("Function_Name"), ImageNames::modbusFunction(r.Function_Code)},
        {QStringLiteral("Address_Word"), int(r.Address_Word)},
        {QStringLiteral("Quantity"), int(r.Quantity)},
        {QStringLiteral("Max_Error"), double(r.Max_Error)},
        {QStringLiteral("Float_Code"), int(r.Float_Code)},
        {QStringLiteral("Float_Conversion"), ImageNames::floatConversion(r.Float_Code)},
    };
}

QJsonObject bank2Object(const ImageInspection &image, const QString &path)
{
    QJsonArray records;
    // Raised before use, so the first record is number 1, as in the text dump.
    int number = 0;
    for (const COB_Record &record : image.records)
        records.append(recordObject(++number, record));
    return QJsonObject{{QStringLiteral("file"), QDir::toNativeSeparators(path)},
                       {QStringLiteral("size"), double(image.bank2Size)},
                       {QStringLiteral("records"), records}};
}

} // namespace

QByteArray DumpJson::format(const ImageInspection &image, const QString &bank1Path, const QString &bank2Path)
{
    QJsonObject root{{QStringLiteral("bank1"), bank1Object(image, bank1Path)},
                     {QStringLiteral("ok"), image.ok()},
                     {QStringLiteral("problems"), QJsonArray::fromStringList(image.problems)}};
    // A missing "bank2" key means that the inspection had no bank2. A bank2 without records still
    // gets the key, with an empty "records" array.
    if (image.hasBank2)
        root.insert(QStringLiteral("bank2"), bank2Object(image, bank2Path));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
