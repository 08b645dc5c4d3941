/*
 * Builds the parameter table as pairs of a label and a readable value. Labels come from the
 * language table, values from item lists or from the formatting functions here, which add the
 * stored text in brackets when it was written differently.
 */
#include "ReportParameters.h"

#include "IntegerText.h"
#include "LanguageTable.h"
#include "ParGenData.h"
#include "ReportDocument.h"

#include <QRegularExpression>

namespace {

// The editor's label without the unit it names, as the value carries the unit.
QString label(const LanguageTable &language, int text)
{
    // Removes a unit in brackets at the end, in either case: "Cyclic Delay (ms)" becomes "Cyclic
    // Delay".
    static const QRegularExpression unit(QStringLiteral("\\s*\\((ms|HEX)\\)\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return language[text].trimmed().remove(unit);
}

QString withStored(const QString &meaning, const QString &stored)
{
    return meaning == stored.trimmed() ? meaning : QStringLiteral("%1 (%2)").arg(meaning, stored.trimmed());
}

} // namespace

QString ReportParameters::milliseconds(const QString &stored)
{
    const std::optional<qint32> value = IntegerText::parse(stored);
    // A text that does not parse as a number is shown as it was stored, without a unit.
    if (!value)
        return stored;
    const QString number = QString::number(*value);
    const QString meaning = number + QStringLiteral(" ms");
    // The bare number is compared, since the stored text carries no unit: "16" gives "16 ms",
    // while "$10" gives "16 ms ($10)".
    return number == stored.trimmed() ? meaning : QStringLiteral("%1 (%2)").arg(meaning, stored.trimmed());
}

QString ReportParameters::dataBytes(const QString &stored)
{
    QStringList bytes;
    for (const QString &token :
         stored.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint value = token.toUInt(&ok, 16);
        // A token that is not hexadecimal or exceeds one byte becomes a question mark, and the
        // stored text beside it shows what was there: "aa 1ff c" gives "AA ? 0C (aa 1ff c)".
        bytes.append(ok && value <= 0xFF ? QStringLiteral("%1").arg(value, 2, 16, QChar(u'0')).toUpper()
                                         : QStringLiteral("?"));
    }
    return withStored(bytes.join(u' '), stored);
}

QList<QStringList> ReportParameters::rows(const ParGenData &p, const LanguageTable &l)
{
    const QString can = l[404].trimmed();
    const QString modbus = l[413].trimmed();
    const auto named = [&](const QString &group, int text) {
        return group + QStringLiteral(" \u2013 ") + label(l, text);
    };
    const QString yes = l[ReportDocument::Yes];
    const QString no = l[ReportDocument::No];
    // Parities 0 to 2 index consecutive language entries, so 1 reads entry 597. The range is
    // checked first, because another value would pick an unrelated text.
    const bool knownParity = p.ModbusM_Parity >= 0 && p.ModbusM_Parity <= 2;
    const QString parity = knownParity ? l[ReportDocument::ParityNone + p.ModbusM_Parity]
                                       : ParGenData::parityItems().value(p.ModbusM_Parity);
    return {
        {named(can, 405), ParGenData::canBaudItems().value(p.CAN_Baud)},
        {named(can, 407), p.CAN_EN_HB ? yes : no},
        {named(can, 408), milliseconds(p.CAN_COB_Time)},
        {named(can, 409), p.CAN_COB_HB},
        {named(can, 410), ParGenData::heartBeatTypeItems().value(p.CAN_COB_Type_HB)},
        {named(can, 411), p.CAN_NB_HB},
        {named(can, 412), dataBytes(p.CAN_Data_HB)},
        {named(modbus, 414), ParGenData::serialItems().value(p.ModbusM_Serial)},
        {named(modbus, 415), ParGenData::baudItems().value(p.ModbusM_Baudrate)},
        {named(modbus, 416), parity},
        {named(modbus, 417), milliseconds(p.ModbusM_Time_Out)},
        {named(modbus, 418), milliseconds(p.ModbusM_Delay_Cyclic)},
    };
}
