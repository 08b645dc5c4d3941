/*
 * Collects fault options into a Faults record and later applies them to the polling plan of a
 * configuration folder. take() checks the values while the command line is read; plan() trusts
 * them and changes a freshly loaded plan, never the folder.
 */
#include "FaultyMaster.h"

#include "LanguageTable.h"

namespace {

constexpr int StrangerCyclicMs = 500;

// Text that is no number leaves ok false, so it is refused like a row outside 1 to 500.
bool rowNumber(const QString &text, int &row)
{
    bool ok = false;
    row = text.toInt(&ok);
    return ok && row >= 1 && row <= 500;
}

} // namespace

bool FaultyMaster::isOption(const QString &option)
{
    return option == u"--skip-row" || option == u"--slow-row" || option == u"--unknown";
}

QString FaultyMaster::take(const QString &option, const QString &value, Faults &faults)
{
    const QString bad = QStringLiteral("%1: %2 is not valid").arg(option, value);
    int row = 0;
    if (option == u"--unknown") {
        const QStringList parts = value.split(u':');
        bool ok[3] = {false, false, false};
        TrialRow stranger;
        stranger.type = QModbusDataUnit::HoldingRegisters;
        stranger.cycTimeMs = StrangerCyclicMs;
        if (parts.size() == 3) {
            stranger.slave = parts.at(0).toInt(&ok[0]);
            stranger.address = parts.at(1).toInt(&ok[1]);
            stranger.count = parts.at(2).toInt(&ok[2]);
        }
        // An accepted example is 17:100:2, slave 17, two registers from address 100. With other
        // than three parts the ok flags stay false and the value is refused here.
        if (!ok[0] || !ok[1] || !ok[2] || stranger.slave < 1 || stranger.slave > 247 ||
            stranger.address < 0 || stranger.address > 65535 || stranger.count < 1 || stranger.count > 125)
            return bad;
        faults.strangers.append(stranger);
    } else if (!rowNumber(value, row)) {
        return bad;
    } else {
        (option == u"--skip-row" ? faults.skippedRows : faults.slowRows).append(row);
    }
    return {};
}

TrialPlan FaultyMaster::plan(const QString &folder, const Faults &faults)
{
    LanguageTable language;
    language.Fill_Default_Language();
    TrialPlan plan = TrialPlan::fromFolder(folder, language);
    for (TrialRow &row : plan.rows) {
        // Write rows stay as configured even when a fault names their number.
        if (row.isWrite())
            continue;
        if (faults.skippedRows.contains(row.row))
            row.skipText = QStringLiteral("left out by the faulty master");
        if (faults.slowRows.contains(row.row))
            row.cycTimeMs *= 2;
    }
    // Taken by value because the row number is set here. Strangers are numbered after the plan's
    // rows: with 12 rows the first becomes 13, the next 14.
    for (TrialRow stranger : faults.strangers) {
        stranger.row = int(plan.rows.size()) + 1;
        plan.rows.append(stranger);
    }
    return plan;
}
