/*
 * Turns rows of text cells into numeric frames, so that later rules can compare COB-IDs and
 * address ranges without parsing again. A row is first put through its own table's check, and only
 * a row without failures is converted.
 */
#include "FrameRow.h"

#include "CobRequestCheck.h"
#include "CobRequestTable.h"
#include "CobSettingCheck.h"
#include "IntegerText.h"

std::optional<FrameRow> FrameRow::fromCells(Finding::File table, int row, const QStringList &cells)
{
    const bool request = table == Finding::File::CobRequest;
    const bool failed = request ? !CobRequestCheck::rowFailures(cells).isEmpty()
                                : !CobSettingCheck::rowFailures(cells).isEmpty();
    if (failed)
        return std::nullopt;
    // Both tables keep these columns in the same places.
    const auto value = [&](int column) { return IntegerText::valueOrMinusOne(cells.value(column - 1)); };
    // Columns count from 1 and the cell list from 0, hence the - 1 here and in the lambda.
    const QString type = cells.value(CobRequestTable::Type - 1);
    FrameRow frame;
    frame.table = table;
    frame.row = row;
    frame.cob = quint32(value(CobRequestTable::Cob));
    // Anything but the standard CAN text counts as the extended format.
    frame.extended = cells.value(CobRequestTable::CanType - 1) != CobRequestTable::standardCan();
    frame.slave = value(CobRequestTable::AddressDevice);
    frame.address = value(CobRequestTable::RegisterAddress);
    // The two bit types are named; every other type counts as registers.
    frame.registers = type != QLatin1String("Coil Status") && type != QLatin1String("Input Status");
    frame.quantity = value(CobRequestTable::RegisterCount);
    frame.cycTime = request ? value(CobRequestTable::CyclicTime) : 0;
    return frame;
}

QList<FrameRow> FrameRow::validRows(const TableRows &requests, const TableRows &settings)
{
    QList<FrameRow> frames;
    const auto add = [&frames](Finding::File table, const TableRows &rows) {
        for (int i = 0; i < rows.size(); ++i) {
            // Row numbers come from the position in the table, so a skipped row does not shift the
            // later ones: if row 2 fails, row 3 is still reported as 3.
            if (const std::optional<FrameRow> frame = fromCells(table, i + 1, rows.at(i)))
                frames.append(*frame);
        }
    };
    add(Finding::File::CobRequest, requests);
    add(Finding::File::CobSetting, settings);
    return frames;
}
