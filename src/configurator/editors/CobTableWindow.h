#pragma once

#include "CellError.h"
#include "CobListFormat.h"
#include "CobWindowTexts.h"
#include "FileStamp.h"
#include "Finding.h"
#include "GridColumn.h"
#include "Icons.h"
#include "TableCsv.h"
#include "TableRows.h"

#include <QDialog>
#include <QSize>
#include <functional>
#include <optional>

class ConfiguratorState;
class GridTableModel;
class GridTableView;
class LanguageTable;
class QLabel;
class QPushButton;
class TableMarks;

// A table editor window: header, the table `sga` and the six buttons. It loads its list file each
// time it is shown and saves it on OK after the table's checks pass.
class CobTableWindow : public QDialog {
    Q_OBJECT
public:
    // The questions asked when OK would drop rows that hold data (CobListFile::droppedRows).
    // Asked before a CSV file without data rows replaces the rows of the table.
    static constexpr int EmptyCsvQuestion = 59;
    enum DroppedRowTexts {
        DroppedRowsBelow = 52,
        DroppedRowBelow = 53,
        DroppedBlankRow = 54,
        DroppedBlankRowAndBelow = 55
    };

    using Check = std::function<std::optional<CellError>(const TableRows &, const LanguageTable &)>;

    struct Setup {
        QList<GridColumn> columns;
        CobListFormat format;
        CobWindowTexts texts;
        QString ConfiguratorState::*file; // the path of the list file in the shared state
        Check check;
        QSize clientSize;
        Finding::File checkedFile; // which table the configuration check marks
    };

    CobTableWindow(ConfiguratorState &state, Setup setup, QWidget *parent);

    // Takes every caption, hint and column title from the language table.
    void Set_Lang();
    // Loads the table from the file; runs each time the window is shown.
    void FormShow();
    // Checks the table; on failure shows the message and makes the failing cell current.
    bool Controllo_dati();
    // Shows the window (modal) with the given cell current; returns the dialog's result.
    int Show_At(int row, int column);

    GridTableModel &table() { return *model; }
    bool Do_Copy() const { return doCopy; }

public slots:
    void Btn_OKClick();
    void Btn_CancelClick();
    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    void Btn_ImportClick();
    void Btn_ExportClick();

protected:
    void showEvent(QShowEvent *event) override;
    // Escape only abandons an open cell edit (the table handles that); it never closes the window.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildButtons();
    QPushButton *addButton(QWidget *panel, const char *name, Icons::Kind picture);
    void showCellError(const CellError &error);
    // Asks before OK drops rows that hold data below a blank COB-ID; false keeps the window open
    // on that COB-ID.
    bool confirmDroppedRows();
    // True unless the file holds no data row and the user does not want the table emptied.
    bool confirmEmptyImport(const QString &path);
    TableCsv csvOfTable() const;
    // Whether an import replaces the table (true) or follows its last row; none: cancelled.
    std::optional<bool> askReplace();
    // Widens the window, up to the screen's width, so every column fits without scrolling.
    void growToFitTable();

    ConfiguratorState &state;
    const Setup setup;
    GridTableModel *model = nullptr;
    GridTableView *sga = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_DelRow = nullptr;
    QPushButton *Btn_InsRow = nullptr;
    QPushButton *Btn_CopyRow = nullptr;
    QPushButton *Btn_PasteRow = nullptr;
    QPushButton *Btn_Import = nullptr;
    QPushButton *Btn_Export = nullptr;
    QStringList Hint;
    bool doCopy = false;
    TableMarks *marks = nullptr;
    FileStamp loadedFile; // the list file as the last loading found it
    int showRow = 1;
    int showColumn = 1;
};
