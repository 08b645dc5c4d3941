/*
 * Turns the text cells of the two tables into the numbers of a Modbus request and derives its
 * function code. The cell helpers give an empty text or 0 instead of failing, so even a damaged
 * row yields a TrialRow. Whether it reads or writes depends only on the table its factory stores.
 */
#include "TrialRow.h"

#include "CobRequestTable.h"
#include "CobSettingTable.h"
#include "IntegerText.h"

namespace {

QString cell(const QStringList &cells, int column)
{
    // Columns count from 1, so column 3 is entry 2. value() gives an empty text when the row is
    // too short.
    return cells.value(column - 1);
}

int number(const QStringList &cells, int column)
{
    return qMax(0, IntegerText::valueOrMinusOne(cell(cells, column)));
}

QModbusDataUnit::RegisterType readType(const QString &text)
{
    // The order has to match CobRequestTable::types(), because the index found there is used here.
    static const QModbusDataUnit::RegisterType types[] = {
        QModbusDataUnit::Coils, QModbusDataUnit::DiscreteInputs, QModbusDataUnit::HoldingRegisters,
        QModbusDataUnit::InputRegisters};
    const qsizetype index = CobRequestTable::types().indexOf(text);
    return index < 0 ? QModbusDataUnit::Invalid : types[index];
}

} // namespace

bool TrialRow::isRegisters() const
{
    return type == QModbusDataUnit::HoldingRegisters || type == QModbusDataUnit::InputRegisters;
}

int TrialRow::functionCode() const
{
    // One register gives 6 and two give 16; one coil gives 5 and eight give 15. A type other than
    // Coils takes the register codes.
    if (isWrite())
        return type == QModbusDataUnit::Coils ? (count == 1 ? 5 : 15) : (count == 1 ? 6 : 16);
    switch (type) {
    case QModbusDataUnit::Coils:
        return 1;
    case QModbusDataUnit::DiscreteInputs:
        return 2;
    case QModbusDataUnit::HoldingRegisters:
        return 3;
    case QModbusDataUnit::InputRegisters:
        return 4;
    default:
        return 0;
    }
}

TrialRow TrialRow::fromRequestCells(int row, const QStringList &cells)
{
    TrialRow trial;
    trial.table = Finding::File::CobRequest;
    trial.row = row;
    trial.slave = number(cells, CobRequestTable::AddressDevice);
    trial.type = readType(cell(cells, CobRequestTable::Type));
    trial.address = number(cells, CobRequestTable::RegisterAddress);
    trial.count = number(cells, CobRequestTable::RegisterCount);
    trial.floatToInt =
        cell(cells, CobRequestTable::FloatToInt).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    // The factor is at least 1: a 0 in the cell and the -1 of unusable text both become 1.
    trial.factor = qMax(1, IntegerText::valueOrMinusOne(cell(cells, CobRequestTable::MolFact)));
    trial.cycTimeMs = number(cells, CobRequestTable::CyclicTime);
    trial.maxError = number(cells, CobRequestTable::MaxError);
    trial.mnemonic = cell(cells, CobRequestTable::Mnemonic);
    return trial;
}

TrialRow TrialRow::fromSettingCells(int row, const QStringList &cells)
{
    TrialRow trial;
    trial.table = Finding::File::CobSetting;
    trial.row = row;
    trial.slave = number(cells, CobSettingTable::AddressDevice);
    const QString type = cell(cells, CobSettingTable::Type);
    // The comparison is exact, including case; other texts give Invalid.
    trial.type = type == QLatin1String("Coil Status")        ? QModbusDataUnit::Coils
                 : type == QLatin1String("Holding Register") ? QModbusDataUnit::HoldingRegisters
                                                             : QModbusDataUnit::Invalid;
    trial.address = number(cells, CobSettingTable::RegisterAddress);
    trial.count = number(cells, CobSettingTable::RegisterCount);
    trial.mnemonic = cell(cells, CobSettingTable::Mnemonic);
    return trial;
}
