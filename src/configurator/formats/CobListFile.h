#pragma once

#include "CellError.h"
#include "CobListFormat.h"
#include "TableRows.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Reading and writing the row lists COB_Request.xml and COB_Setting.xml.
class CobListFile {
public:
    static constexpr int MaxRows = 500;

    struct ReadResult {
        TableRows rows; // the rows read, at most MaxRows
        QString error;  // for the user; empty when the file was read whole or does not exist
    };

    // Reads the rows of the file, whatever the root's name. A missing file gives no rows. A file
    // that cannot be parsed gives no rows and an error with line and column. A bad row (a missing
    // required attribute, a type that is not an integer) ends the reading: the rows before it
    // are kept and the error names the file, the row and the attribute. Rows after MaxRows are
    // not read, and the error says so.
    static ReadResult read(const QString &path, const CobListFormat &format);

    // The rows that are saved: from row 1 up to, not including, the first row whose COB-ID
    // (column 1) is blank.
    static int savedRowCount(const TableRows &rows);

    // Rows holding data that saving drops: at or below the first row with a blank COB-ID.
    struct DroppedRows {
        int blankRow = 0; // the first row (1 …) with a blank COB-ID
        int first = 0;    // the first and last row at or below it with a cell that is not blank
        int last = 0;
    };
    static std::optional<DroppedRows> droppedRows(const TableRows &rows);

    static QByteArray compose(const CobListFormat &format, const TableRows &rows);

    // Replaces the file atomically with the saved rows. On failure returns the reason (with the
    // cell when a text cannot be stored) and leaves the previous file untouched.
    static std::optional<CellError> write(const QString &path, const CobListFormat &format,
                                          const TableRows &rows);
};
