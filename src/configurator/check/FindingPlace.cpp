/*
 * Turns a finding into what the windows show: a place built from language entries, a severity word
 * and a mark colour. The place starts with the part of the configuration concerned and narrows
 * down to a parameter, or to a row and a column, leaving out what the finding does not name.
 * Nothing is kept between calls except the constant table of parameter labels.
 */
#include "FindingPlace.h"

#include "CheckTexts.h"
#include "CobRequestTable.h"
#include "CobSettingTable.h"
#include "LanguageTable.h"

#include <QHash>
#include <QStringList>

namespace {

QString columnTitle(const Finding &finding, const LanguageTable &language)
{
    const QList<GridColumn> columns =
        finding.file == Finding::File::CobRequest ? CobRequestTable::columns() : CobSettingTable::columns();
    // Finding columns count from 1, so entry 0 of the list gives no title, and a column past the
    // end gives an empty one instead of an out-of-range access.
    if (finding.column <= 0 || finding.column >= columns.size())
        return {};
    return language.text(columns.at(finding.column).titleText);
}

} // namespace

int FindingPlace::parameterLabel(const QString &parameter)
{
    static const QHash<QString, int> labels{
        {QStringLiteral("CAN_Baud"), 405},         {QStringLiteral("CAN_EN_HB"), 407},
        {QStringLiteral("CAN_COB_Time"), 408},     {QStringLiteral("CAN_COB_HB"), 409},
        {QStringLiteral("CAN_COB_Type_HB"), 410},  {QStringLiteral("CAN_NB_HB"), 411},
        {QStringLiteral("CAN_Data_HB"), 412},      {QStringLiteral("ModbusM_Serial"), 414},
        {QStringLiteral("ModbusM_Baudrate"), 415}, {QStringLiteral("ModbusM_Parity"), 416},
        {QStringLiteral("ModbusM_Time_Out"), 417}, {QStringLiteral("ModbusM_Delay_Cyclic"), 418}};
    // An element without a label yields -1, which text() passes on to the language table as it is.
    return labels.value(parameter, -1);
}

QString FindingPlace::text(const Finding &finding, const LanguageTable &language)
{
    QStringList parts;
    switch (finding.file) {
    case Finding::File::Configuration:
        return language.text(CheckTexts::WholeConfiguration);
    case Finding::File::ParGen:
        parts << language.text(CheckTexts::SetCommunication);
        if (!finding.parameter.isEmpty())
            parts << language.text(parameterLabel(finding.parameter)).trimmed();
        break;
    case Finding::File::CobRequest:
    case Finding::File::CobSetting:
        parts << language.text(finding.file == Finding::File::CobRequest ? CheckTexts::CobRequest
                                                                         : CheckTexts::CobSetting);
        if (finding.row > 0)
            parts << language.text(CheckTexts::RowPlace).arg(finding.row);
        // An empty title is left out, so the joined place does not end in a stray comma.
        if (const QString title = columnTitle(finding, language); !title.isEmpty())
            parts << title;
        break;
    }
    return parts.join(QStringLiteral(", "));
}

QString FindingPlace::severityText(Finding::Severity severity, const LanguageTable &language)
{
    // The severity's number is added to the entry of the error word, so the severity words must be
    // consecutive entries in the order of the enum.
    return language.text(CheckTexts::SeverityError + int(severity));
}

QColor FindingPlace::colour(Finding::Severity severity)
{
    switch (severity) {
    case Finding::Severity::Error:
        return QColor(0xD0, 0x10, 0x10);
    case Finding::Severity::Warning:
        return QColor(0xF0, 0x80, 0x00);
    case Finding::Severity::Note:
        break;
    }
    return QColor(0x20, 0x60, 0xD0);
}
