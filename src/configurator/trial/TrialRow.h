#pragma once

#include "Finding.h"
#include "FloatWords.h"

#include <QModbusDataUnit>
#include <QString>
#include <QStringList>

// What one row of either table asks of a slave: a read of the COB Request table or a write of the
// COB Setting table, with the row's numbers read from its cells.
struct TrialRow {
    Finding::File table = Finding::File::CobRequest;
    int row = 0; // table row 1 …
    int slave = 0;
    QModbusDataUnit::RegisterType type = QModbusDataUnit::Invalid;
    int address = 0;
    int count = 0;
    bool floatToInt = false;
    int factor = 1;
    int cycTimeMs = 0; // 0: read once only, never cyclically
    int maxError = 0;  // 0: the converter never stops the request
    QString mnemonic;
    // The order of the two registers of each float (Float to Int rows); chosen per row in a trial.
    FloatWords::Order wordOrder = FloatWords::Order::HighWordFirst;
    QString skipText; // the check's error; such a row is never sent

    bool isWrite() const { return table == Finding::File::CobSetting; }
    bool isSkipped() const { return !skipText.isEmpty(); }
    bool isCyclic() const { return !isWrite() && !isSkipped() && cycTimeMs > 0; }
    bool isRegisters() const;
    // The Modbus function code: 01 … 04 for a read; 05/06 for one coil or register, 15/16 for more.
    int functionCode() const;

    // The cells of a table row as the editors hold them (entry k - 1 for column k). Cells that do
    // not parse leave their field 0; such rows carry the check's error and are skipped anyway.
    static TrialRow fromRequestCells(int row, const QStringList &cells);
    static TrialRow fromSettingCells(int row, const QStringList &cells);
};
