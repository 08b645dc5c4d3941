#pragma once

#include "Finding.h"
#include "TableRows.h"

#include <QList>
#include <optional>

// A table row that passes the editors' checks, read as numbers: the frame it binds and the Modbus
// request behind it. Rows with errors are left out of the network rules and the estimates.
struct FrameRow {
    Finding::File table = Finding::File::CobRequest;
    int row = 0;
    quint32 cob = 0;
    bool extended = false;
    int slave = 0;
    int address = 0;
    bool registers = false;
    int quantity = 0;
    qint32 cycTime = 0; // 0 for write rows and for reads that are not cyclic

    bool isCyclic() const { return table == Finding::File::CobRequest && cycTime > 0; }

    static std::optional<FrameRow> fromCells(Finding::File table, int row, const QStringList &cells);
    // The rows of both tables that pass the checks, requests first.
    static QList<FrameRow> validRows(const TableRows &requests, const TableRows &settings);
};
