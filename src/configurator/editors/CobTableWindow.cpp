/*
 * Edits one COB table, as the Setup describes it: file, format, columns, texts and check. Each
 * showing loads the file into the model through FormShow, and the buttons work on the model until
 * OK checks it, asks about rows that would be lost and about a file changed meanwhile, and writes
 * it. Import and export pass through TableCsv and leave the configuration file alone. The row
 * clipboard lives in the shared state, while doCopy and the file stamp belong to this window.
 */
#include "CobTableWindow.h"

#include "ChangedFileQuestion.h"
#include "CobListFile.h"
#include "ConfiguratorState.h"
#include "CsvImport.h"
#include "FileDialog.h"
#include "GridHelpers.h"
#include "GridRows.h"
#include "GridTableModel.h"
#include "GridTableView.h"
#include "MessageBox.h"
#include "PictureButton.h"
#include "ScreenFit.h"
#include "TableMarks.h"
#include "Theme.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

constexpr int headerHeight = 69;
constexpr int buttonPanelHeight = 40;
constexpr QSize buttonSize(110, 28);
constexpr int rowButtonGap = 8;

} // namespace

// The model comes first because the view and the marks are built on it. Set_Lang comes last, since
// it needs the buttons, the titles and the view to size the window.
CobTableWindow::CobTableWindow(ConfiguratorState &state, Setup setupIn, QWidget *parent)
    : QDialog(parent), state(state), setup(std::move(setupIn))
{
    Theme::apply(this);
    // A small or scaled screen: the window stays on it.
    ScreenFit::install(this);
    model = new GridTableModel(setup.columns, this);
    sga = new GridTableView(this);
    sga->setObjectName(QStringLiteral("sga"));
    sga->setGridModel(model);
    // The view gets functions instead of values, so it reads the setting as it stands at each
    // call. They refer to state, which must outlive the window.
    sga->setJumpFieldTables([&state] { return state.Jump_Field_Tables; });
    sga->setAutoSizeDoubleClick([&state] { return state.Auto_Size_Double_Click; });
    marks = new TableMarks(state, setup.checkedFile, *model, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(sga, 1);
    layout->addWidget(buildButtons());

    setSizeGripEnabled(true);
    resize(setup.clientSize);
    Set_Lang();
}

QWidget *CobTableWindow::buildHeader()
{
    auto *panel = new QWidget(this);
    panel->setFixedHeight(headerHeight);
    const Theme::HeaderLabels header = Theme::headerLabels(panel, ConfiguratorState::Software_Code);
    L_SW_Desc = header.subject;
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(10, 2, 10, 6);
    layout->setSpacing(0);
    layout->addWidget(header.code);
    layout->addWidget(L_SW_Desc);
    return panel;
}

QWidget *CobTableWindow::buildButtons()
{
    auto *panel = new QWidget(this);
    panel->setFixedHeight(buttonPanelHeight);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(rowButtonGap, 6, rowButtonGap, 6);
    layout->setSpacing(rowButtonGap);
    // addButton appends to the panel's layout, so that layout must be set by now and the order of
    // the calls is the order on screen.
    Btn_OK = addButton(panel, "Btn_OK", Icons::Kind::Ok);
    Btn_Cancel = addButton(panel, "Btn_Cancel", Icons::Kind::Cancel);
    Btn_DelRow = addButton(panel, "Btn_DelRow", Icons::Kind::DeleteRow);
    Btn_InsRow = addButton(panel, "Btn_InsRow", Icons::Kind::InsertRow);
    Btn_CopyRow = addButton(panel, "Btn_CopyRow", Icons::Kind::Copy);
    Btn_PasteRow = addButton(panel, "Btn_PasteRow", Icons::Kind::Paste);
    layout->addStretch(1);
    Btn_Import = addButton(panel, "Btn_Import", Icons::Kind::Open);
    Btn_Export = addButton(panel, "Btn_Export", Icons::Kind::Save);
    connect(Btn_OK, &QPushButton::clicked, this, &CobTableWindow::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &CobTableWindow::Btn_CancelClick);
    connect(Btn_DelRow, &QPushButton::clicked, this, &CobTableWindow::Btn_DelRowClick);
    connect(Btn_InsRow, &QPushButton::clicked, this, &CobTableWindow::Btn_InsRowClick);
    connect(Btn_CopyRow, &QPushButton::clicked, this, &CobTableWindow::Btn_CopyRowClick);
    connect(Btn_PasteRow, &QPushButton::clicked, this, &CobTableWindow::Btn_PasteRowClick);
    connect(Btn_Import, &QPushButton::clicked, this, &CobTableWindow::Btn_ImportClick);
    connect(Btn_Export, &QPushButton::clicked, this, &CobTableWindow::Btn_ExportClick);
    return panel;
}

QPushButton *CobTableWindow::addButton(QWidget *panel, const char *name, Icons::Kind picture)
{
    auto *button = new PictureButton(Icons::icon(picture), QString(), panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(buttonSize);
    // Enter belongs to the table (field jump), never to a default button.
    button->setAutoDefault(false);
    button->setDefault(false);
    panel->layout()->addWidget(button);
    return button;
}

void CobTableWindow::Set_Lang()
{
    const LanguageTable &language = state.Lang_Table;
    const CobWindowTexts &t = setup.texts;
    setWindowTitle(language[t.caption]);
    L_SW_Desc->setText(language[t.description]);
    const auto label = [&](QPushButton *button, int caption, int hint) {
        button->setText(language[caption]);
        button->setToolTip(language[hint]);
    };
    label(Btn_OK, t.ok, t.okHint);
    label(Btn_Cancel, t.cancel, t.cancelHint);
    label(Btn_DelRow, t.deleteRow, t.deleteRowHint);
    label(Btn_InsRow, t.insertRow, t.insertRowHint);
    label(Btn_CopyRow, t.copyRow, t.copyRowHint);
    label(Btn_PasteRow, t.pasteRow, t.pasteRowHint);
    label(Btn_Import, TableCsv::ImportCaption, TableCsv::ImportHint);
    label(Btn_Export, TableCsv::ExportCaption, TableCsv::ExportHint);

    QStringList titles;
    // Rebuilt from empty, or a second call of Set_Lang would append the hints again.
    Hint.clear();
    for (int column = 0; column < setup.columns.size(); ++column) {
        const GridColumn &c = setup.columns.at(column);
        titles.append(language[c.titleText]);
        // Hint leaves out the row number, so column 3 has its hint at index 2. A column without a
        // hint adds an empty string to keep the later ones in place.
        if (column >= 1)
            Hint.append(c.hintText >= 0 ? language[c.hintText] : QString());
    }
    model->setTitles(titles, Hint);
    for (int column = 0; column < setup.columns.size(); ++column) {
        const GridColumn &c = setup.columns.at(column);
        QStringList shown;
        // choiceTexts is the number of the first choice's text and the others follow it: from 100,
        // the third choice takes 102. A negative number skips the loop, and the choices keep their
        // own texts.
        for (int choice = 0; c.choiceTexts >= 0 && choice < c.choices.size(); ++choice)
            shown.append(language[c.choiceTexts + choice]);
        if (!shown.isEmpty())
            model->setShownChoices(column, shown);
    }
    // Follows the titles and choices, whose texts decide the widths; growToFitTable then reads the
    // resulting full width.
    sga->fitColumnsToTexts();
    growToFitTable();
}

// Widens the window up to the screen's width and never narrows it. At 800 wide, with 1200 needed
// and 1024 available, it becomes 1024; at 1100 wide it would stay as it is.
void CobTableWindow::growToFitTable()
{
    const int needed = sga->fullWidth();
    const int available = screen() ? screen()->availableGeometry().width() : needed;
    if (width() < needed)
        resize(std::max(width(), std::min(needed, available)), height());
}

void CobTableWindow::FormShow()
{
    sga->finishEditing();
    // Taken before the file is read: a change between the two steps then shows as a difference at
    // OK, and the user is asked before it is overwritten.
    loadedFile = FileStamp::of(state.*setup.file);
    const CobListFile::ReadResult result = CobListFile::read(state.*setup.file, setup.format);
    model->setRows(result.rows);
    // A copy made in an earlier showing does not count; Btn_CopyRowClick must set this again.
    doCopy = false;
    sga->setCurrentCell(showRow, showColumn);
    // The position from Show_At serves one showing; the next plain exec starts at row 1, column 1.
    showRow = showColumn = 1;
    // Typing goes to the table at every showing, not to the button that closed the last one.
    sga->setFocus();
    marks->reload();
    // Comes last, so that the table already shows the rows that were read when the message opens.
    if (!result.error.isEmpty())
        MessageBox::error(this, result.error);
}

// Runs the check given in the Setup over the rows; on a failure it moves to the cell and shows the
// message.
bool CobTableWindow::Controllo_dati()
{
    const std::optional<CellError> failure = setup.check(model->rows(), state.Lang_Table);
    if (!failure)
        return true;
    showCellError(*failure);
    return false;
}

// The position must be stored before exec, which shows the window and so runs FormShow through
// showEvent.
int CobTableWindow::Show_At(int row, int column)
{
    showRow = row;
    showColumn = column;
    return exec();
}

void CobTableWindow::showCellError(const CellError &error)
{
    // An error without a row, such as one that concerns the whole file, leaves the current cell
    // where it is.
    if (error.row > 0) {
        sga->setCurrentCell(error.row, error.column);
        sga->setFocus();
    }
    MessageBox::error(this, error.message);
}

void CobTableWindow::Btn_OKClick()
{
    sga->finishEditing();
    // The order matters: the questions come only once the rows pass the check, and the one about
    // the changed file only if the user accepts losing rows. Any refusal leaves the window open
    // with its rows.
    if (!Controllo_dati() || !confirmDroppedRows() ||
        !ChangedFileQuestion::allowsSaving(this, state.*setup.file, loadedFile, state.Lang_Table))
        return;
    // A failed write keeps the window open, so the edits are not lost; accept is reached only
    // after a write without an error.
    if (const std::optional<CellError> error =
            CobListFile::write(state.*setup.file, setup.format, model->rows())) {
        showCellError(*error);
        return;
    }
    accept();
}

// Saving stops at the first row with a blank COB-ID, so filled cells from there on would be lost.
// Returns true when there are none or the user agrees to lose them.
bool CobTableWindow::confirmDroppedRows()
{
    const std::optional<CobListFile::DroppedRows> dropped = CobListFile::droppedRows(model->rows());
    if (!dropped)
        return true;
    const LanguageTable &language = state.Lang_Table;
    const QString first = QString::number(dropped->first);
    const QString last = QString::number(dropped->last);
    const QString blank = QString::number(dropped->blankRow);
    QString question;
    // Four wordings: with the blank COB-ID in row 4, content in rows 6 to 8 gives DroppedRowsBelow
    // and in row 6 alone DroppedRowBelow; content in row 4 itself gives DroppedBlankRow, or
    // DroppedBlankRowAndBelow if more follows.
    if (dropped->first > dropped->blankRow)
        question = dropped->first == dropped->last ? language[DroppedRowBelow].arg(first, blank)
                                                   : language[DroppedRowsBelow].arg(first, last, blank);
    else
        question = dropped->first == dropped->last ? language[DroppedBlankRow].arg(first)
                                                   : language[DroppedBlankRowAndBelow].arg(first, last);
    if (MessageBox::confirm(this, question))
        return true;
    // Leads to the blank COB-ID, the cell whose filling would let the rows be saved.
    sga->setCurrentCell(dropped->blankRow, 1);
    sga->setFocus();
    return false;
}

void CobTableWindow::Btn_CancelClick()
{
    reject();
}

void CobTableWindow::Btn_DelRowClick()
{
    sga->finishEditing();
    const int row = sga->currentRowNumber();
    // Row number 0 means there is no row to work on; the insert, copy and paste handlers keep the
    // same rule.
    if (row == 0)
        return;
    const QString question = state.Lang_Table[setup.texts.deleteQuestion] + QString::number(row);
    if (MessageBox::confirm(this, question))
        GridRows::Delete_Grid_Row(*model, row);
}

void CobTableWindow::Btn_InsRowClick()
{
    sga->finishEditing();
    const int row = sga->currentRowNumber();
    if (row != 0)
        GridRows::Insert_Grid_Row(*model, row);
}

void CobTableWindow::Btn_CopyRowClick()
{
    sga->finishEditing();
    const int row = sga->currentRowNumber();
    if (row == 0)
        return;
    // The clipboard is in the shared state, so another window using that state can replace its
    // row; doCopy only records that this window has copied.
    GridRows::Copy_Grid_Row(*model, row, state.Row_Clipboard);
    doCopy = true;
}

void CobTableWindow::Btn_PasteRowClick()
{
    sga->finishEditing();
    const int row = sga->currentRowNumber();
    if (row == 0)
        return;
    GridHelpers::Paste_Grid_Row(this, *model, row, state.Row_Clipboard, doCopy, state.Lang_Table);
    doCopy = false; // each copy allows one paste attempt
}

// Titles are accepted in the current language and in those of the language folder, so a file
// exported under another language can be matched. Every checkedFile other than CobRequest gives
// the Setting table.
TableCsv CobTableWindow::csvOfTable() const
{
    TableCsv csv(setup.checkedFile == Finding::File::CobRequest ? TableCsv::Table::Request
                                                                : TableCsv::Table::Setting);
    csv.acceptTitlesOf(state.Lang_Table);
    csv.acceptTitlesOfFolder(state.Path_Language);
    return csv;
}

void CobTableWindow::Btn_ImportClick()
{
    sga->finishEditing();
    const LanguageTable &language = state.Lang_Table;
    const QString path = FileDialog::openFileName(
        this, state.Path_Configuration, language[TableCsv::ImportTitle], language[TableCsv::CsvFilter]);
    if (path.isEmpty())
        return;
    // Three answers: true replaces, false appends and no value cancels. The test below asks
    // whether there is an answer, not which one.
    const std::optional<bool> replace = askReplace();
    if (!replace)
        return;
    // Asked only where replacing would remove rows that would be saved; appending an empty file
    // removes nothing.
    if (*replace && CobListFile::savedRowCount(model->rows()) > 0 && !confirmEmptyImport(path))
        return;
    const CsvImport::Outcome outcome = CsvImport::fill(*model, csvOfTable(), path, *replace, language);
    if (!outcome.error.isEmpty()) {
        MessageBox::error(this, outcome.error);
        return;
    }
    marks->refresh();
    // A problem row selects the cell to look at and turns the report into an error message; the
    // imported rows are not taken back here.
    if (outcome.firstProblemRow > 0) {
        sga->setCurrentCell(outcome.firstProblemRow, outcome.firstProblemColumn);
        MessageBox::error(this, outcome.report);
    } else {
        MessageBox::information(this, outcome.report);
    }
}

// Tries the import and looks only at its result, without filling the model. The question comes up
// just for a file that is read without error but has no rows.
bool CobTableWindow::confirmEmptyImport(const QString &path)
{
    const TableCsv::Import import = csvOfTable().importFile(path, model->dataRowCount(), state.Lang_Table);
    // A file that is refused is reported by the import itself.
    if (!import.error.isEmpty() || !import.rows.isEmpty())
        return true;
    return MessageBox::confirm(this, state.Lang_Table[EmptyCsvQuestion].arg(QFileInfo(path).fileName()));
}

std::optional<bool> CobTableWindow::askReplace()
{
    // With no row to save there is nothing to keep, so the import replaces without asking; rows
    // below a blank first COB-ID do not count.
    if (CobListFile::savedRowCount(model->rows()) == 0)
        return true;
    const LanguageTable &language = state.Lang_Table;
    // The order must match the button list below, since the answer is compared as a position in
    // it. Any answer but the first two counts as cancel.
    enum Answer { Replace, Append, Cancel };
    const int answer = MessageBox::choose(
        this, language[TableCsv::ReplaceOrAppend],
        {language[TableCsv::ReplaceButton], language[TableCsv::AppendButton], language[setup.texts.cancel]});
    if (answer == Replace || answer == Append)
        return answer == Replace;
    return std::nullopt;
}

void CobTableWindow::Btn_ExportClick()
{
    sga->finishEditing();
    const LanguageTable &language = state.Lang_Table;
    const QString path =
        FileDialog::saveFileName(this, state.Path_Configuration, QStringLiteral("csv"),
                                 language[TableCsv::ExportTitle], language[TableCsv::CsvFilter]);
    if (path.isEmpty())
        return;
    TableRows rows = model->rows();
    // Exports the rows that OK would save, edits included: with a blank COB-ID in row 4, rows 1 to
    // 3. The table's check is not run.
    rows = rows.mid(0, CobListFile::savedRowCount(rows));
    const QString error = csvOfTable().exportFile(path, rows, language, TableCsv::separatorFor(QLocale()));
    if (!error.isEmpty()) {
        MessageBox::error(this, error);
        return;
    }
    MessageBox::information(this, language[TableCsv::RowsExported].arg(QString::number(rows.size()),
                                                                       QDir::toNativeSeparators(path)));
}

void CobTableWindow::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject on Escape and drop the edits, so the key is consumed here.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CobTableWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; loading the file then would discard the edits.
    if (!event->spontaneous())
        FormShow();
}
