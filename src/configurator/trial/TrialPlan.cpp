/*
 * Turns a configuration into the rows, line settings and cycle estimate that a trial works from.
 * Loading a folder goes through the same path as in-memory data: the check runs first, and its
 * errors become the skip texts of the rows they belong to. The estimate comes last because it
 * leaves out skipped rows.
 */
#include "TrialPlan.h"

#include "BudgetRules.h"
#include "ConfigurationCheck.h"
#include "FrameRow.h"

namespace {

QString errorText(const QList<Finding> &findings, Finding::File file, int row)
{
    QStringList texts;
    // Findings of lower severity are passed over, so a warning alone leaves the text empty and the
    // row is still sent.
    for (const Finding &finding : findings) {
        if (finding.severity == Finding::Severity::Error && finding.file == file && finding.row == row)
            texts.append(finding.text);
    }
    return texts.join(QStringLiteral("; "));
}

QString rowKey(const TrialRow &row)
{
    // Mnemonic and skip text go in with one call, so a percent sign followed by digits in the
    // mnemonic is not taken for a place marker.
    return QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8/%9/%10/%11/%12")
        .arg(int(row.table))
        .arg(row.row)
        .arg(row.slave)
        .arg(int(row.type))
        .arg(row.address)
        .arg(row.count)
        .arg(row.floatToInt)
        .arg(row.factor)
        .arg(row.cycTimeMs)
        .arg(row.maxError)
        .arg(row.mnemonic, row.skipText);
}

} // namespace

bool TrialPlan::sameAs(const TrialPlan &other) const
{
    // The sizes are compared first, which keeps the index into the other plan's rows in range.
    if (rows.size() != other.rows.size() || line.text() != other.line.text())
        return false;
    for (int i = 0; i < rows.size(); ++i) {
        if (rowKey(rows.at(i)) != rowKey(other.rows.at(i)))
            return false;
    }
    return true;
}

double TrialPlan::estimateFor(const TrialLine &trialLine) const
{
    QList<FrameRow> frames;
    for (const TrialRow &row : rows) {
        if (!row.isCyclic())
            continue;
        FrameRow frame;
        frame.row = row.row;
        frame.registers = row.isRegisters();
        frame.quantity = row.count;
        frame.cycTime = row.cycTimeMs;
        frames.append(frame);
    }
    return BudgetRules::modbusCycleMs(frames, quint32(trialLine.baud), trialLine.delayMs);
}

TrialPlan TrialPlan::fromData(const ConfigurationData &data, const LanguageTable &language)
{
    const CheckReport report = ConfigurationCheck::check(data, language);
    TrialPlan plan;
    plan.line = TrialLine::fromParGen(data.parGen);
    plan.readFindings = data.readFindings;
    for (int i = 0; i < data.requests.size(); ++i) {
        // Row numbers start at 1, as in the findings: list entry 0 becomes row 1 and takes the
        // errors reported for row 1.
        TrialRow row = TrialRow::fromRequestCells(i + 1, data.requests.at(i));
        row.skipText = errorText(report.findings, Finding::File::CobRequest, row.row);
        plan.rows.append(row);
    }
    for (int i = 0; i < data.settings.size(); ++i) {
        TrialRow row = TrialRow::fromSettingCells(i + 1, data.settings.at(i));
        row.skipText = errorText(report.findings, Finding::File::CobSetting, row.row);
        plan.rows.append(row);
    }
    plan.estimatedCycleMs = plan.estimateFor(plan.line);
    return plan;
}

TrialPlan TrialPlan::fromFolder(const QString &folder, const LanguageTable &language)
{
    return fromData(ConfigurationData::readFolder(folder), language);
}
