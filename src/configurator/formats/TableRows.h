#pragma once

#include <QList>
#include <QStringList>

// The data cells of a table editor. Element i holds table row i + 1; within a row, entry k - 1 holds
// data column k (column 0, the row number, is not stored). Rows may be shorter than the table:
// missing rows and cells read as empty texts.
using TableRows = QList<QStringList>;
