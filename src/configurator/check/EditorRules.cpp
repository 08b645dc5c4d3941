/*
 * Turns the failures that the editors' own checks report into findings, first for the general
 * parameters, then for the request rows and the setting rows. Both tables go through one helper
 * that is handed the row check to run, while a parameter failure is tied to its element name by
 * parameterOf. The checks themselves stay with the editors, so this code only places and words
 * their results.
 */
#include "EditorRules.h"

#include "CobRequestCheck.h"
#include "CobSettingCheck.h"
#include "LanguageTable.h"
#include "ParGenCheck.h"

namespace {

// The editors' messages follow "Error in row <n>" and start with "!! "; a finding names its place
// apart, so the text starts with the message itself.
QString messageOnly(const QString &text)
{
    // Skips any leading mix of exclamation marks and white space: "!! Value" starts at 3 and gives
    // "Value". A text of nothing else gives an empty one.
    qsizetype start = 0;
    while (start < text.size() && (text.at(start) == u'!' || text.at(start).isSpace()))
        ++start;
    return text.mid(start);
}

void applyTable(Finding::File file, const TableRows &rows, const CobRowCheck::RowCheck &check,
                const LanguageTable &language, QList<Finding> &findings)
{
    for (int i = 0; i < rows.size(); ++i) {
        for (const CobRowCheck::Failure &failure : check(rows.at(i))) {
            // The severity is left at Finding's default, Error. A row with several failures gives
            // one finding for each.
            Finding finding;
            finding.file = file;
            finding.row = i + 1;
            finding.column = failure.column;
            finding.rule = QStringLiteral("cell-check");
            finding.text = messageOnly(CobRowCheck::text(failure, language));
            findings.append(finding);
        }
    }
}

} // namespace

QString EditorRules::parameterOf(ParGenCheck::Field field)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new field. CyclicDelay leaves the switch for the final return, which also gives the
    // function a value on every path.
    switch (field) {
    case ParGenCheck::Field::HeartBeatTime:
        return QStringLiteral("CAN_COB_Time");
    case ParGenCheck::Field::HeartBeatCob:
        return QStringLiteral("CAN_COB_HB");
    case ParGenCheck::Field::HeartBeatBytes:
        return QStringLiteral("CAN_NB_HB");
    case ParGenCheck::Field::HeartBeatData:
        return QStringLiteral("CAN_Data_HB");
    case ParGenCheck::Field::TimeOut:
        return QStringLiteral("ModbusM_Time_Out");
    case ParGenCheck::Field::CyclicDelay:
        break;
    }
    return QStringLiteral("ModbusM_Delay_Cyclic");
}

void EditorRules::apply(const ConfigurationData &data, const LanguageTable &language,
                        QList<Finding> &findings)
{
    for (const ParGenCheck::Failure &failure : ParGenCheck::allFailures(data.parGen, language)) {
        Finding finding;
        finding.file = Finding::File::ParGen;
        finding.parameter = parameterOf(failure.field);
        finding.rule = QStringLiteral("parameter-check");
        finding.text = messageOnly(failure.message);
        findings.append(finding);
    }
    applyTable(Finding::File::CobRequest, data.requests, &CobRequestCheck::rowFailures, language, findings);
    applyTable(Finding::File::CobSetting, data.settings, &CobSettingCheck::rowFailures, language, findings);
}
