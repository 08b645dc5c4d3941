#pragma once

#include <QChar>
#include <QStringList>

class GridTableModel;
class LanguageTable;
class QTableView;
class QWidget;

// The table operations that talk to the user or move the view; the row contents themselves are
// handled by GridRows.
class GridHelpers {
public:
    // Writes the clipboard into the row. Shows text 802 when no row was copied in this window
    // since it was shown, text 801 when the clipboard holds a row of the other table, and asks
    // text 800 before overwriting a row in use. Returns true when the row was written.
    static bool Paste_Grid_Row(QWidget *parent, GridTableModel &table, int row, const QStringList &clipboard,
                               bool copied, const LanguageTable &language);

    // The Enter key (character 13) with the field jump on: moves the current data cell to the next
    // field and replaces the key by the null character so the table does not handle it too.
    static void Grid_Enter_Jump(QTableView &table, QChar &key, bool jumpFieldTables);

    // A double click on a title cell (row 0) with auto-size on fits the column to its content.
    static void Grid_Header_Auto_Size(QTableView &table, int row, int column, bool autoSizeDoubleClick);
};
