/*
 * Derives the list of frames to watch from the configuration. The heartbeat comes first, then the
 * request rows, then the setting rows, each in table order. An entry whose identifier does not fit
 * its frame format is named in unwatchedRows instead, so it is left out visibly. The bit rate and
 * the load estimate come from the same configuration data.
 */
#include "WatchPlan.h"

#include "BudgetRules.h"
#include "CobRequestTable.h"
#include "CobSettingTable.h"
#include "CodeTables.h"
#include "ConfigurationData.h"
#include "FrameRow.h"
#include "IntegerText.h"

#include <QFileInfo>

namespace {

// CAN identifiers have 11 bits in the standard format and 29 bits in the extended one.
constexpr qint32 maxStandardId = 0x7FF;
constexpr qint32 maxExtendedId = 0x1FFFFFFF;

// COB-ID and format of a row, or nothing when the COB-ID is not an identifier of its format.
std::optional<PlannedFrame> identifierOf(const QStringList &cells)
{
    PlannedFrame frame;
    // Whatever differs from the standard format's text counts as extended. QStringList::value
    // gives an empty string for a missing cell, so a short row does not fail here.
    frame.extended = cells.value(CobRequestTable::CanType - 1) != CobRequestTable::standardCan();
    const qint32 cob = IntegerText::valueOrMinusOne(cells.value(CobRequestTable::Cob - 1));
    // The limit depends on the format: 0x800 is refused as a standard identifier but accepted as
    // an extended one. The check comes before the cast, which would turn a negative number into a
    // large one.
    if (cob < 0 || cob > (frame.extended ? maxExtendedId : maxStandardId))
        return std::nullopt;
    frame.cob = quint32(cob);
    return frame;
}

void addTable(PlannedFrame::Source source, const TableRows &rows, WatchPlan &plan)
{
    const bool requests = source == PlannedFrame::Source::Request;
    // Column numbers count from 1 and cells from 0, hence each "- 1". Only the mnemonic's column
    // is chosen by table; the other cells are read with CobRequestTable's numbers for settings
    // too.
    const int mnemonicColumn = requests ? int(CobRequestTable::Mnemonic) : int(CobSettingTable::Mnemonic);
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &cells = rows.at(i);
        std::optional<PlannedFrame> frame = identifierOf(cells);
        if (!frame) {
            plan.unwatchedRows.append(
                QStringLiteral("%1 row %2")
                    .arg(requests ? QStringLiteral("COB_Request.xml") : QStringLiteral("COB_Setting.xml"))
                    .arg(i + 1));
            continue;
        }
        frame->source = source;
        frame->row = i + 1;
        frame->mnemonic = cells.value(mnemonicColumn - 1);
        frame->slave = IntegerText::valueOrMinusOne(cells.value(CobRequestTable::AddressDevice - 1));
        frame->settingQuantity =
            IntegerText::valueOrMinusOne(cells.value(CobRequestTable::RegisterCount - 1));
        frame->settingRegisters = cells.value(CobRequestTable::Type - 1) != QLatin1String("Coil Status");
        // Setting rows are given no period here. For requests a negative result becomes 0.
        if (requests)
            frame->periodMs =
                std::max(0, IntegerText::valueOrMinusOne(cells.value(CobRequestTable::CyclicTime - 1)));
        plan.frames.append(*frame);
    }
}

void addHeartbeat(const ParGenData &parGen, WatchPlan &plan)
{
    // A heartbeat that is switched off is not an unwatched entry, so nothing is recorded.
    if (!parGen.CAN_EN_HB)
        return;
    PlannedFrame frame;
    frame.source = PlannedFrame::Source::Heartbeat;
    frame.extended = parGen.CAN_COB_Type_HB != 0;
    const qint32 cob = IntegerText::valueOrMinusOne(parGen.CAN_COB_HB);
    if (cob < 0 || cob > (frame.extended ? maxExtendedId : maxStandardId)) {
        plan.unwatchedRows.append(QStringLiteral("ParGen.xml CAN_COB_HB"));
        return;
    }
    frame.cob = quint32(cob);
    frame.periodMs = std::max(0, IntegerText::valueOrMinusOne(parGen.CAN_COB_Time));
    plan.frames.append(frame);
}

} // namespace

WatchPlan WatchPlan::fromConfiguration(const ConfigurationData &data)
{
    WatchPlan plan;
    addHeartbeat(data.parGen, plan);
    addTable(PlannedFrame::Source::Request, data.requests, plan);
    addTable(PlannedFrame::Source::Setting, data.settings, plan);
    plan.bitRate = CodeTables::canBitRate(data.parGen.CAN_Baud);
    plan.estimatedLoadPercent =
        BudgetRules::canLoadPercent(FrameRow::validRows(data.requests, data.settings), data.parGen);
    return plan;
}

WatchPlan WatchPlan::readFolder(const QString &folder, QString &error)
{
    const ConfigurationData data = ConfigurationData::readFolder(folder);
    QStringList errors;
    for (const Finding &finding : data.readFindings)
        errors.append(finding.text);
    // Assigned in every case, so a caller's old text is cleared when there are no findings. The
    // plan is built even when there are some.
    error = errors.join(QLatin1Char('\n'));
    return fromConfiguration(data);
}
