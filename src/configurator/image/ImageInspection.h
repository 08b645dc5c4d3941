#pragma once

#include "Bank1Contents.h"
#include "COB_Record.h"

#include <QByteArray>
#include <QStringList>
#include <optional>
#include <vector>

// An image read back from its bytes, with every inconsistency found in it.
struct ImageInspection {
    std::optional<Bank1Contents> bank1; // empty when bank1 is not 2048 bytes
    qsizetype bank1Size = 0;
    bool hasBank2 = false;
    qsizetype bank2Size = 0;
    std::vector<COB_Record> records;
    QStringList problems;

    bool ok() const { return problems.isEmpty(); }

    // Decodes bank1 and, when given, bank2. Problems: a bank1 that is not 2048 bytes, a stored
    // checksum that differs from the computed one, a bank2 that is not whole records, and a bank2
    // whose record count differs from the count stored in bank1.
    static ImageInspection inspect(const QByteArray &bank1, const std::optional<QByteArray> &bank2);
};
