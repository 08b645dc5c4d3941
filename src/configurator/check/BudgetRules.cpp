/*
 * Turns the frame rows into three load estimates and into findings about them. BudgetRules::apply
 * first stores the poll cycle, the serial load and the CAN load in the report and then judges
 * these stored values, so the numbers shown and the findings agree. Line times and frame sizes
 * come from BusBudget, bit rates from CodeTables. A row that is not cyclic adds nothing to the
 * sums. Findings are appended, so those already in the report stay.
 */
#include "BudgetRules.h"

#include "BusBudget.h"
#include "CheckTexts.h"
#include "CobRequestTable.h"
#include "CodeTables.h"
#include "IntegerText.h"
#include "LanguageTable.h"

#include <algorithm>

namespace {

// Percentages compared with a strict "greater than": a load of exactly 50 still gives no finding.
constexpr double noteLoad = 50;
constexpr double warningLoad = 70;
constexpr double errorLoad = 100;

// A number of milliseconds or a frame count from a parameter text; anything unusable counts 0.
int parameterValue(const QString &text, int high)
{
    // A value above high is dropped, not clamped: with high 8, the text "9" gives 0 and not 8.
    const qint32 value = IntegerText::valueOrMinusOne(text);
    return value >= 0 && value <= high ? value : 0;
}

void cycleFindings(const QList<FrameRow> &frames, double cycleMs, const LanguageTable &language,
                   QList<Finding> &findings)
{
    for (const FrameRow &row : frames) {
        // A time equal to the whole pass still fits. With a pass of 412.3 ms a row at 412 is
        // reported and one at 413 is not; the text rounds the pass up to 413, so it stays above
        // the row's time.
        if (!row.isCyclic() || row.cycTime >= cycleMs)
            continue;
        Finding finding;
        finding.severity = Finding::Severity::Warning;
        finding.file = row.table;
        finding.row = row.row;
        finding.column = CobRequestTable::CyclicTime;
        finding.rule = QStringLiteral("modbus-cycle");
        finding.text = language.text(CheckTexts::ModbusCycle)
                           .arg(QString::number(row.cycTime), CheckReport::roundedUp(cycleMs));
        findings.append(finding);
    }
}

// Tested from the gravest limit down, so the first match wins: 100.5 gives Error, 100 gives
// Warning, 70 gives Note, and 50 or less gives no value, which means no finding.
std::optional<Finding::Severity> loadSeverity(double percent)
{
    if (percent > errorLoad)
        return Finding::Severity::Error;
    if (percent > warningLoad)
        return Finding::Severity::Warning;
    if (percent > noteLoad)
        return Finding::Severity::Note;
    return std::nullopt;
}

} // namespace

double BudgetRules::modbusCycleMs(const QList<FrameRow> &frames, quint32 baud, int delayMs)
{
    double total = 0;
    for (const FrameRow &row : frames) {
        // The delay is added after every cyclic read, the last one included, because the poll
        // starts over after it.
        if (row.isCyclic())
            total += BusBudget::readLineMs(row.registers, row.quantity, baud) + delayMs;
    }
    return total;
}

double BudgetRules::serialLoadPercent(const QList<FrameRow> &frames, quint32 baud)
{
    double load = 0;
    for (const FrameRow &row : frames) {
        // Milliseconds needed per millisecond available. One register at 9600 baud takes about
        // 25.2 ms, so a Cyclic Time of 100 adds 0.252, or 25.2 %. The time is a divisor: this
        // relies on isCyclic() refusing rows whose time is 0.
        if (row.isCyclic())
            load += BusBudget::readLineMs(row.registers, row.quantity, baud) / row.cycTime;
    }
    return 100 * load;
}

double BudgetRules::canLoadPercent(const QList<FrameRow> &frames, const ParGenData &parGen)
{
    double bitsPerSecond = 0;
    for (const FrameRow &row : frames) {
        // Bits per frame times frames per second: a standard frame with 8 data bytes has 135 bits,
        // and every 100 ms that makes 1350 bits per second.
        if (row.isCyclic())
            bitsPerSecond +=
                BusBudget::canFrameBits(row.extended, BusBudget::canDataBytes(row.registers, row.quantity)) *
                1000.0 / row.cycTime;
    }
    const int heartbeatMs = parameterValue(parGen.CAN_COB_Time, 36000000);
    // The test for a time above 0 also guards the division below; an unusable heartbeat time
    // leaves the heartbeat out of the load.
    if (parGen.CAN_EN_HB && heartbeatMs > 0) {
        const int bytes = parameterValue(parGen.CAN_NB_HB, 8);
        bitsPerSecond += BusBudget::canFrameBits(parGen.CAN_COB_Type_HB != 0, bytes) * 1000.0 / heartbeatMs;
    }
    return 100 * bitsPerSecond / CodeTables::canBitRate(parGen.CAN_Baud);
}

void BudgetRules::apply(const ConfigurationData &data, const QList<FrameRow> &frames,
                        const LanguageTable &language, CheckReport &report)
{
    const ParGenData &p = data.parGen;
    const quint32 baud = CodeTables::modbusBitRate(p.ModbusM_Baudrate);
    report.modbusCycleMs = modbusCycleMs(frames, baud, parameterValue(p.ModbusM_Delay_Cyclic, 65535));
    report.serialLoadPercent = serialLoadPercent(frames, baud);
    report.canLoadPercent = canLoadPercent(frames, p);
    // Needs the cycle time stored above, since each row is compared with the whole pass.
    cycleFindings(frames, report.modbusCycleMs, language, report.findings);

    // Unlike the CAN load, the serial load has a single limit and stays a warning however high it
    // gets.
    if (report.serialLoadPercent > errorLoad) {
        // The line cannot carry every cyclic read in its time: each read comes late.
        Finding finding;
        finding.severity = Finding::Severity::Warning;
        finding.file = Finding::File::ParGen;
        finding.parameter = QStringLiteral("ModbusM_Baudrate");
        finding.rule = QStringLiteral("serial-load");
        finding.text = language.text(CheckTexts::SerialLoad)
                           .arg(CheckReport::percentText(report.serialLoadPercent), QString::number(baud));
        report.findings.append(finding);
    }
    if (const std::optional<Finding::Severity> severity = loadSeverity(report.canLoadPercent)) {
        Finding finding;
        finding.severity = *severity;
        finding.file = Finding::File::ParGen;
        finding.parameter = QStringLiteral("CAN_Baud");
        finding.rule = QStringLiteral("can-load");
        finding.text = language.text(CheckTexts::CanLoad)
                           .arg(CheckReport::percentText(report.canLoadPercent),
                                QString::number(CodeTables::canBitRate(p.CAN_Baud)));
        report.findings.append(finding);
    }
}
