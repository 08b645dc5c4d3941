#pragma once

#include <QString>

// A problem found in one cell of a table: the table row (1 …), the data column (1 …) and the
// message for the user. Row 0 means the problem belongs to no single cell.
struct CellError {
    int row = 0;
    int column = 0;
    QString message;
};
