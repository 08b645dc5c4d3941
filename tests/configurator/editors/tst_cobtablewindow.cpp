/*
 * Drives the COB request and COB setting windows through real widget events and compares the
 * outcome with the grid model, the file on disk and the recorded message boxes. Each test opens a
 * window through a fresh fixture, fills the model or the file, clicks buttons by object name and
 * checks what followed. Answers to questions have to be scripted before the click that raises
 * them. Model cells count rows from 1 with column 0 as the row number, whereas QModelIndex rows
 * count from 0, so table row 3 is index row 2.
 */
#include "CobListFile.h"
#include "CobRequestTable.h"
#include "CobSettingTable.h"
#include "ConfiguratorState.h"
#include "EditorFixture.h"
#include "GridTableModel.h"
#include "MessageBox.h"
#include "TFCOB_Request_723.h"
#include "TFCOB_Setting_723.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using Kind = EditorFixture::Table;

// QtTest finds the tests through the private slots and pairs each one with the slot of the same
// name ending in _data. Renaming one of a pair without the other leaves the QFETCH calls without
// their columns.
class TestCobTableWindow : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init() before and cleanup() after each test function, and again for each data
    // row, so no clipboard, setting or file state passes from one row to the next.
    void init();
    void cleanup();

    void showingLoadsTheFile_data();
    void showingLoadsTheFile();
    void okSavesTheTableExactly();
    void okWithOpenEditorSavesWhatWasTyped();
    void okAsksBeforeDroppingRowsBelowABlankCobId_data();
    void okAsksBeforeDroppingRowsBelowABlankCobId();
    void okAsksBeforeOverwritingAFileChangedOnDisk_data();
    void okAsksBeforeOverwritingAFileChangedOnDisk();
    void failedCheckMovesCurrentCellAndWritesNothing_data();
    void failedCheckMovesCurrentCellAndWritesNothing();
    void loadProblemsAreReported_data();
    void loadProblemsAreReported();
    void deleteAsksWithRowNumber_data();
    void deleteAsksWithRowNumber();
    void insertOpensEmptyRow();
    void insertWithOpenEditorKeepsWhatWasTyped();
    void pasteWithoutCopyShows802();
    void copyAllowsOnePaste();
    void pasteOverRowInUseAsks800_data();
    void pasteOverRowInUseAsks800();
    void rowOfOtherTableShows801();
    void showingAgainForgetsTheCopy();
    void enterJump_data();
    void enterJump();
    void enterWhileEditingStoresTextAndJumps();
    void titleDoubleClickAutoSizes_data();
    void titleDoubleClickAutoSizes();
    void checkBoxCellTogglesOnItsBoxOnly();
    void dropDownAcceptsOnlyItsChoices();
    void setLangTakesTheLanguageTable_data();
    void setLangTakesTheLanguageTable();

private:
    std::unique_ptr<CobTableWindow> open(Kind kind);
    QTableView *table(CobTableWindow &window);
    void click(CobTableWindow &window, const char *button);
    QString file(Kind kind) const;
    void writeFile(Kind kind, const QByteArray &bytes);
    QByteArray readFile(Kind kind) const;

    // Owns the configurator state that the windows and the file paths depend on. Windows are
    // locals of the test functions, so they are destroyed before cleanup() releases the fixture.
    std::unique_ptr<EditorFixture> fixture;
    // Borrowed from the fixture: valid between init() and cleanup() only, and never deleted here.
    ConfiguratorState *state = nullptr;
};

namespace {

// Choice 0 of the CAN type column; it is saved as CAN_Type="0", while the 29-bit text is saved as
// "1".
const QString canA = QStringLiteral("CAN 2.0A (11 bits)");

// Eleven cells for table columns 1 to 11, valid apart from the COB-ID the caller passes. Position
// matters, because tests address the cells by number: 5 is the type, 7 the check box, 8 the
// factor, 9 the cyclic time and 11 the mnemonic.
QStringList requestRow(const QString &cob)
{
    return {cob, canA, "1", "0", "Holding Register", "2", "N", "1", "0", "0", "m"};
}

// Seven cells for columns 1 to 7: quantity is column 6 and mnemonic column 7. The different length
// from a request row is what rowOfOtherTableShows801() relies on.
QStringList settingRow(const QString &cob)
{
    return {cob, canA, "1", "0", "Holding Register", "1", "m"};
}

// The number of rows from row 1 on whose COB-ID is not empty.
int filledRows(const GridTableModel &model)
{
    // Stops at the first empty COB-ID or past the last row. With rows 1 and 2 filled the loop ends
    // at 3 and returns 2; with all 500 filled it ends at 501 and returns 500. Data below a gap is
    // not counted.
    int row = 1;
    while (row <= model.dataRowCount() && !model.cell(row, 1).isEmpty())
        ++row;
    return row - 1;
}

// Lets one test body serve both tables. An empty cob gives a row that holds data but has no
// COB-ID.
QStringList rowFor(Kind kind, const QString &cob)
{
    return kind == Kind::Request ? requestRow(cob) : settingRow(cob);
}

} // namespace

void TestCobTableWindow::init()
{
    fixture = std::make_unique<EditorFixture>();
    state = &fixture->state();
}

void TestCobTableWindow::cleanup()
{
    // Cleared before the fixture goes, so the pointer never refers to a destroyed state.
    state = nullptr;
    fixture.reset();
}

std::unique_ptr<CobTableWindow> TestCobTableWindow::open(Kind kind)
{
    return fixture->openTable(kind);
}

// Looks the view up by its object name, "sga", which both windows use. The result is null if that
// name changes, and callers dereference it unchecked.
QTableView *TestCobTableWindow::table(CobTableWindow &window)
{
    return window.findChild<QTableView *>("sga");
}

// Sends a real left click rather than calling a slot, so focus changes and the closing of open
// cell editors take part as they do for a user.
void TestCobTableWindow::click(CobTableWindow &window, const char *button)
{
    auto *target = window.findChild<QPushButton *>(button);
    QVERIFY2(target, button);
    QTest::mouseClick(target, Qt::LeftButton);
}

// Reads the path from the state at each call, so the tests and the window work on the same file.
QString TestCobTableWindow::file(Kind kind) const
{
    return kind == Kind::Request ? state->File_COB_Request : state->File_COB_Setting;
}

// WriteOnly truncates, so the bytes replace the whole file. The QFile closes when the helper
// returns, which flushes the data before a window reads it.
void TestCobTableWindow::writeFile(Kind kind, const QByteArray &bytes)
{
    QFile target(file(kind));
    QVERIFY(target.open(QIODevice::WriteOnly));
    target.write(bytes);
}

// A file that cannot be opened reads as empty, so a comparison with expected content fails instead
// of passing by accident.
QByteArray TestCobTableWindow::readFile(Kind kind) const
{
    QFile source(file(kind));
    return source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
}

void TestCobTableWindow::showingLoadsTheFile_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("request") << Kind::Request;
    QTest::newRow("setting") << Kind::Setting;
}

void TestCobTableWindow::showingLoadsTheFile()
{
    QFETCH(Kind, kind);
    // The same bytes serve both tables: CycTime has no column in the setting table, and the
    // request table has more columns than there are attributes here. Neither may raise a load
    // message, as the empty shownTexts() below confirms.
    writeFile(kind,
              "<COB_Request><row COB=\"0x181\" CAN_Type=\"1\" ID_Modbus=\"7\" Address_Word=\"0\" Type=\"1\" "
              "Quantity=\"2\" CycTime=\"0\" Mnemonic=\"Door\"/></COB_Request>");
    auto window = open(kind);
    GridTableModel &model = window->table();
    QCOMPARE(model.cell(1, 1), QString("0x181"));
    // The file holds the index "1"; the table shows the choice text that belongs to it.
    QCOMPARE(model.cell(1, 2), QString("CAN 2.0B (29 bits)"));
    QCOMPARE(model.cell(1, 3), QString("7"));
    QCOMPARE(model.cell(2, 1), QString());
    // Index row 0, column 1 is the COB-ID of row 1, because column 0 holds the row numbers.
    QCOMPARE(table(*window)->currentIndex(), model.index(0, 1));
    QVERIFY(MessageBox::shownTexts().isEmpty());

    // Edits abandoned with Cancel are gone at the next showing.
    model.setCell(1, 1, "0x999");
    click(*window, "Btn_Cancel");
    QVERIFY(!window->isVisible());
    // Showing the same window object again reloads the file into the same model, which is why the
    // reference taken earlier can still be used.
    window->show();
    QCOMPARE(model.cell(1, 1), QString("0x181"));
}

void TestCobTableWindow::okSavesTheTableExactly()
{
    auto window = open(Kind::Setting);
    GridTableModel &model = window->table();
    model.setRowCells(1, {"0x201", canA, "3", "100", "Coil Status", "16", "Lamps"});
    // The leading space, the $ notation and the ampersand check that text reaches the file as
    // typed, with only XML escaping applied: & becomes &amp;.
    model.setRowCells(2, {" 0x18FF0001", "CAN 2.0B (29 bits)", "247", "$FFFF", "Holding Register", "4",
                          "Set point & limit"});
    model.setRowCells(4, settingRow("0x300")); // after the blank row 3: not saved, once confirmed
    click(*window, "Btn_OK");
    // No answer was scripted, so the save below depends on an unscripted question counting as yes.
    QCOMPARE(
        MessageBox::shownTexts(),
        QStringList{"Row 4 holds data below row 3, which has no COB-ID; it will not be saved. Save anyway?"});
    QCOMPARE(window->result(), int(QDialog::Accepted));
    QVERIFY(!window->isVisible());

    // Compares byte for byte, including attribute order, choice texts turned into indexes (Coil
    // Status is 0, Holding Register is 1) and the trailing version comment. The root is
    // COB_Request for settings too, and row 4 is absent.
    QCOMPARE(readFile(Kind::Setting),
             QByteArray("<COB_Request>"
                        "<row COB=\"0x201\" CAN_Type=\"0\" ID_Modbus=\"3\" Address_Word=\"100\" Type=\"0\" "
                        "Quantity=\"16\" Mnemonic=\"Lamps\"/>"
                        "<row COB=\" 0x18FF0001\" CAN_Type=\"1\" ID_Modbus=\"247\" Address_Word=\"$FFFF\" "
                        "Type=\"1\" Quantity=\"4\" Mnemonic=\"Set point &amp; limit\"/>"
                        "</COB_Request><!--SW_VERSION = 1.105-->"));
}

void TestCobTableWindow::okWithOpenEditorSavesWhatWasTyped()
{
    auto window = open(Kind::Request);
    window->table().setRowCells(1, requestRow("0x10"));
    QTableView *sga = table(*window);
    const QModelIndex mnemonic = window->table().index(0, 11);
    sga->setCurrentIndex(mnemonic);
    sga->edit(mnemonic);
    // While a cell is being edited, indexWidget() returns its editor. The cast also proves that
    // the mnemonic is edited as plain text.
    auto *editor = qobject_cast<QLineEdit *>(sga->indexWidget(mnemonic));
    QVERIFY(editor);
    // setText() changes the editor but not the model, so the text can reach the file only if OK
    // commits the open editor before it saves.
    editor->setText("typed, not yet confirmed");
    click(*window, "Btn_OK");
    QVERIFY(readFile(Kind::Request).contains("Mnemonic=\"typed, not yet confirmed\""));
}

void TestCobTableWindow::okAsksBeforeDroppingRowsBelowABlankCobId_data()
{
    // rows: the COB-ID of each filled row, "-" for a row with data but no COB-ID, "" for an empty row.
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("question");

    // The range in the question runs from the first to the last row with data and takes in gaps:
    // row 5 is empty here, yet the text says 2 to 7.
    QTest::newRow("row 1 without COB-ID, rows 2-7 below")
        << Kind::Request << QStringList{"", "0x2", "0x3", "0x4", "", "0x6", "0x7"}
        << "Rows 2\u20137 hold data below row 1, which has no COB-ID; they will not be saved. Save anyway?";
    QTest::newRow("row 1 holds data but no COB-ID")
        << Kind::Setting << QStringList{"-"}
        << "Row 1 holds data but has no COB-ID; it will not be saved. Save anyway?";
    // Row 3 holds data itself, so the range starts there and not at row 4: two rows are saved, and
    // rows 3 to 5 are named as lost.
    QTest::newRow("row 3 without COB-ID, rows below")
        << Kind::Setting << QStringList{"0x1", "0x2", "-", "", "0x5"}
        << "Row 3 has no COB-ID; rows 3\u20135 hold data that will not be saved. Save anyway?";
}

void TestCobTableWindow::okAsksBeforeDroppingRowsBelowABlankCobId()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, rows);
    QFETCH(QString, question);
    // A known row on disk makes both outcomes visible: No must leave these bytes untouched, Yes
    // must replace them.
    const QByteArray before =
        "<COB_Request><row COB=\"0x99\" CAN_Type=\"0\" ID_Modbus=\"1\" Address_Word=\"0\" "
        "Type=\"2\" Quantity=\"1\" CycTime=\"0\" Mnemonic=\"kept\"/></COB_Request>";
    writeFile(kind, before);
    auto window = open(kind);
    GridTableModel &model = window->table();
    // Blanks the row just loaded from the file, so that an empty first entry in rows really means
    // an empty row 1. The count leaves out column 0, the row number.
    model.setRowCells(1, QStringList(model.columnCount() - 1));
    // Ends as the first row without a COB-ID, where saving stops. For 0x1, 0x2, "-", "", 0x5 it
    // becomes 3 and later gaps do not change it. Zero means none found yet, and each data row
    // contains such a gap.
    int blankRow = 0;
    for (int row = 1; row <= rows.size(); ++row) {
        const QString &cob = rows.at(row - 1);
        if (!cob.isEmpty())
            model.setRowCells(row, rowFor(kind, cob == "-" ? QString() : cob));
        if (blankRow == 0 && (cob.isEmpty() || cob == "-"))
            blankRow = row;
    }

    // No: nothing written, the window stays on the blank COB-ID.
    MessageBox::scriptAnswers({false});
    click(*window, "Btn_OK");
    QCOMPARE(MessageBox::shownTexts(), QStringList{question});
    QVERIFY(window->isVisible());
    QCOMPARE(readFile(kind), before);
    // blankRow is a table row and index() counts from 0, hence the minus one; column 1 is the
    // COB-ID to fill in.
    QCOMPARE(table(*window)->currentIndex(), model.index(blankRow - 1, 1));
    // Focus has to return from the button to the table, so that the user can type the missing
    // COB-ID at once.
    QCOMPARE(window->focusWidget(), static_cast<QWidget *>(table(*window)));

    // Yes: saved as before the question existed, up to the blank COB-ID.
    MessageBox::clearShown();
    MessageBox::scriptAnswers({true});
    click(*window, "Btn_OK");
    QCOMPARE(MessageBox::shownTexts(), QStringList{question});
    QVERIFY(!window->isVisible());
    // Reads the file back with the format of its own table. With the gap in row 3 two rows remain;
    // with the gap in row 1 the saved list is empty.
    const auto saved = CobListFile::read(file(kind), kind == Kind::Request ? CobRequestTable::format()
                                                                           : CobSettingTable::format());
    QCOMPARE(saved.rows.size(), blankRow - 1);
}

void TestCobTableWindow::okAsksBeforeOverwritingAFileChangedOnDisk_data()
{
    QTest::addColumn<Kind>("kind");
    // False covers a file that was absent when the window loaded: its later appearance has to
    // count as a change too.
    QTest::addColumn<bool>("existedAtLoading");
    QTest::newRow("request, replaced by another program") << Kind::Request << true;
    QTest::newRow("setting, created by another program") << Kind::Setting << false;
}

void TestCobTableWindow::okAsksBeforeOverwritingAFileChangedOnDisk()
{
    QFETCH(Kind, kind);
    QFETCH(bool, existedAtLoading);
    const QByteArray rowOf99 =
        "<COB_Request><row COB=\"0x99\" CAN_Type=\"0\" ID_Modbus=\"1\" Address_Word=\"0\" "
        "Type=\"2\" Quantity=\"1\" CycTime=\"0\" Mnemonic=\"theirs\"/></COB_Request>";
    // The replacement works on a copy, so rowOf99 stays as it is. Both words have six letters, so
    // the file keeps its size when it is rewritten below, and a comparison of sizes alone would
    // miss the change.
    if (existedAtLoading)
        writeFile(kind, QByteArray(rowOf99).replace("theirs", "loaded"));
    auto window = open(kind);
    window->table().setRowCells(1, rowFor(kind, "0x10"));
    // Meanwhile an import from the command line writes the file.
    writeFile(kind, rowOf99);

    MessageBox::scriptAnswers({false});
    click(*window, "Btn_OK");
    QCOMPARE(MessageBox::shownTexts().size(), 1);
    // Only the start of the message is compared, with the path in the platform's separators. The
    // second argument prints the actual text on failure.
    QVERIFY2(MessageBox::shownTexts().first().startsWith(QDir::toNativeSeparators(file(kind)) +
                                                         " was changed on disk since this window loaded it"),
             qPrintable(MessageBox::shownTexts().first()));
    QVERIFY(window->isVisible());
    QCOMPARE(readFile(kind), rowOf99);
    // Refusing keeps the other program's file on disk and the user's edits in the table, so
    // neither side is lost.
    QCOMPARE(window->table().cell(1, 1), QString("0x10"));

    // The window still remembers the file as first loaded, so a second OK asks again and needs its
    // own answer.
    MessageBox::scriptAnswers({true});
    click(*window, "Btn_OK");
    QVERIFY(!window->isVisible());
    QVERIFY(readFile(kind).contains("COB=\"0x10\""));

    // Shown again, the window knows the file it saved: no question.
    window->show();
    // Drops the texts recorded so far, so that the check below sees only what the last OK raises.
    MessageBox::clearShown();
    click(*window, "Btn_OK");
    QVERIFY(MessageBox::shownTexts().isEmpty());
    QVERIFY(!window->isVisible());
}

void TestCobTableWindow::failedCheckMovesCurrentCellAndWritesNothing_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    // 0x800 is the first value above the 11-bit limit 0x7FF; requestRow() selects CAN 2.0A, which
    // sets that limit.
    QTest::newRow("request COB-ID") << Kind::Request << 1 << "0x800"
                                    << "Error in row 3!! COB-ID must be between 0x000 and 0x7FF";
    QTest::newRow("request cyclic time") << Kind::Request << 9 << ""
                                         << "Error in row 3!! Cyclic Time must be between 0 and 1000000ms";
    QTest::newRow("request type") << Kind::Request << 5 << ""
                                  << "Error in row 3!! Type not selected";
    // The limit of 4 belongs to Holding Register, the type settingRow() selects;
    // okSavesTheTableExactly() saves a Coil Status row with a quantity of 16.
    QTest::newRow("setting count") << Kind::Setting << 6 << "5"
                                   << "Error in row 3!! N° Register must be between 1 and 4";
    QTest::newRow("setting device") << Kind::Setting << 3 << "248"
                                    << "Error in row 3!! Address Device must be between 1 and 247";
}

void TestCobTableWindow::failedCheckMovesCurrentCellAndWritesNothing()
{
    QFETCH(Kind, kind);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, message);

    writeFile(kind, "<COB_Request/>");
    auto window = open(kind);
    GridTableModel &model = window->table();
    // Four valid rows with one fault in the third show that the reported row is the faulty one,
    // not the first or the last.
    for (int row = 1; row <= 4; ++row)
        model.setRowCells(row, rowFor(kind, QString::number(row)));
    model.setCell(3, column, text);
    // Starts away from the faulty cell, so the later comparison proves that the check moved the
    // current cell.
    table(*window)->setCurrentIndex(model.index(0, 1));

    click(*window, "Btn_OK");
    QCOMPARE(MessageBox::shownTexts(), QStringList{message});
    QCOMPARE(MessageBox::shownKinds(), QList<MessageBox::Kind>{MessageBox::Kind::Error});
    // Row 3 in the message is index row 2; the column is the same in both countings.
    QCOMPARE(table(*window)->currentIndex(), model.index(2, column));
    QVERIFY(window->isVisible());
    QCOMPARE(readFile(kind), QByteArray("<COB_Request/>"));
    QCOMPARE(model.cell(3, column), text); // input kept as typed
}

void TestCobTableWindow::loadProblemsAreReported_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<QString>("expected");

    const QByteArray good =
        "<row COB=\"1\" CAN_Type=\"0\" ID_Modbus=\"1\" Address_Word=\"0\" Type=\"0\" Quantity=\"1\" "
        "Mnemonic=\"\"/>";
    // Loading stops at the bad row: the good fourth row is not taken either, so two rows are
    // loaded and not three.
    QTest::newRow("bad row") << good + good + "<row COB=\"3\"/>" + good << 2
                             << "row 3 has no attribute \"CAN_Type\"";
    QByteArray many;
    // One row more than the table holds, the smallest file that has to be cut: 500 rows load and
    // the last is reported.
    for (int i = 0; i < 501; ++i)
        many += good;
    QTest::newRow("501 rows") << many << 500
                              << "The rows after row 500 were not loaded and will not be saved";
}

void TestCobTableWindow::loadProblemsAreReported()
{
    QFETCH(QByteArray, rows);
    QFETCH(int, loaded);
    QFETCH(QString, expected);

    writeFile(Kind::Setting, "<COB_Request>" + rows + "</COB_Request>");
    auto window = open(Kind::Setting);
    QCOMPARE(MessageBox::shownTexts().size(), 1);
    const QString shown = MessageBox::shownTexts().first();
    // The message has to name both the file and the reason. Both are searched for inside the text,
    // so the wording around them may change.
    QVERIFY2(shown.contains(file(Kind::Setting)) && shown.contains(expected), qPrintable(shown));
    QCOMPARE(filledRows(window->table()), loaded);
}

void TestCobTableWindow::deleteAsksWithRowNumber_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("answer");
    QTest::newRow("request, yes") << Kind::Request << true;
    QTest::newRow("request, no") << Kind::Request << false;
    QTest::newRow("setting, yes") << Kind::Setting << true;
    QTest::newRow("setting, no") << Kind::Setting << false;
}

void TestCobTableWindow::deleteAsksWithRowNumber()
{
    QFETCH(Kind, kind);
    QFETCH(bool, answer);
    auto window = open(kind);
    GridTableModel &model = window->table();
    for (int row = 1; row <= 6; ++row)
        model.setCell(row, 1, QString::number(row));
    // Any column selects the row: index row 2, column 4 lies in table row 3, the number the
    // question must show.
    table(*window)->setCurrentIndex(model.index(2, 4));

    MessageBox::scriptAnswers({answer});
    click(*window, "Btn_DelRow");
    QCOMPARE(MessageBox::shownTexts(), QStringList{"Are you sure to delete the Row number 3"});
    QCOMPARE(MessageBox::shownKinds(), QList<MessageBox::Kind>{MessageBox::Kind::Question});
    // After yes the rows below move up: row 4 becomes row 3 and row 6 is left empty. After no both
    // keep their values.
    QCOMPARE(model.cell(3, 1), answer ? QString("4") : QString("3"));
    QCOMPARE(model.cell(6, 1), answer ? QString() : QString("6"));
}

void TestCobTableWindow::insertOpensEmptyRow()
{
    auto window = open(Kind::Request);
    GridTableModel &model = window->table();
    model.setRowCells(1, requestRow("1"));
    model.setRowCells(2, requestRow("2"));
    table(*window)->setCurrentIndex(model.index(1, 1));
    click(*window, "Btn_InsRow");
    QVERIFY(MessageBox::shownTexts().isEmpty());
    // The new row takes the place of the current row 2, which moves down to row 3. QStringList(11)
    // is eleven empty strings, one for each request column.
    QCOMPARE(model.rowCells(2), QStringList(11));
    QCOMPARE(model.cell(3, 1), QString("2"));
}

void TestCobTableWindow::insertWithOpenEditorKeepsWhatWasTyped()
{
    auto window = open(Kind::Setting);
    GridTableModel &model = window->table();
    for (int row = 1; row <= 4; ++row)
        model.setRowCells(row, settingRow(QString::number(row)));
    QTableView *sga = table(*window);
    const QModelIndex mnemonic = model.index(2, 7);
    sga->setCurrentIndex(mnemonic);
    sga->edit(mnemonic);
    auto *editor = qobject_cast<QLineEdit *>(sga->indexWidget(mnemonic));
    QVERIFY(editor);
    editor->setText("typed in row 3");

    click(*window, "Btn_InsRow");
    // Moving the current cell closes an editor that might still be open. Late text would then land
    // in the new row 3, which the next check requires to be empty.
    sga->setCurrentIndex(model.index(0, 1));
    QCOMPARE(model.rowCells(3), QStringList(7));
    QCOMPARE(model.cell(4, 1), QString("3"));
    // The typed text has to travel with its row: COB-ID 3 and its mnemonic are both in row 4 after
    // the insertion.
    QCOMPARE(model.cell(4, 7), QString("typed in row 3"));
}

void TestCobTableWindow::pasteWithoutCopyShows802()
{
    // A filled clipboard is not enough: pasting also needs a copy made in this window since it was
    // shown, which Do_Copy() reports.
    state->Row_Clipboard = requestRow("from an earlier showing");
    auto window = open(Kind::Request);
    click(*window, "Btn_PasteRow");
    QCOMPARE(MessageBox::shownTexts(), QStringList{"Error!!! Copy a valid row before Paste it"});
    QCOMPARE(window->table().cell(1, 1), QString());
}

void TestCobTableWindow::copyAllowsOnePaste()
{
    auto window = open(Kind::Request);
    GridTableModel &model = window->table();
    model.setRowCells(1, requestRow("0x11"));
    QTableView *sga = table(*window);
    // The copy takes the whole row whichever column is current; column 3 is used to show that.
    sga->setCurrentIndex(model.index(0, 3));
    click(*window, "Btn_CopyRow");
    QVERIFY(window->Do_Copy());
    QCOMPARE(state->Row_Clipboard, requestRow("0x11"));

    sga->setCurrentIndex(model.index(4, 1));
    click(*window, "Btn_PasteRow");
    QVERIFY(MessageBox::shownTexts().isEmpty()); // row 5 was free: no question
    QCOMPARE(model.rowCells(5), requestRow("0x11"));

    // The first paste used up the copy, so a second one is refused even though the clipboard was
    // filled before, and row 7 stays empty.
    sga->setCurrentIndex(model.index(6, 1));
    click(*window, "Btn_PasteRow");
    QCOMPARE(MessageBox::shownTexts(), QStringList{"Error!!! Copy a valid row before Paste it"});
    QCOMPARE(model.rowCells(7), QStringList(11));
}

void TestCobTableWindow::pasteOverRowInUseAsks800_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes overwrites") << true;
    QTest::newRow("no keeps") << false;
}

void TestCobTableWindow::pasteOverRowInUseAsks800()
{
    QFETCH(bool, answer);
    auto window = open(Kind::Setting);
    GridTableModel &model = window->table();
    model.setRowCells(1, settingRow("0x1"));
    model.setRowCells(2, settingRow("0x2"));
    QTableView *sga = table(*window);
    sga->setCurrentIndex(model.index(0, 1));
    click(*window, "Btn_CopyRow");
    sga->setCurrentIndex(model.index(1, 1));
    MessageBox::scriptAnswers({answer});
    click(*window, "Btn_PasteRow");
    QCOMPARE(MessageBox::shownTexts(), QStringList{"Row Already used. Do you want to overwrite the values?"});
    QCOMPARE(model.cell(2, 1), answer ? QString("0x1") : QString("0x2"));
    // Either answer ends the copy: after a No the user has to copy again before another paste.
    QVERIFY(!window->Do_Copy());
}

void TestCobTableWindow::rowOfOtherTableShows801()
{
    // Both windows stay open and share state->Row_Clipboard, but each keeps its own copy flag. The
    // setting window therefore still considers a paste allowed when the clipboard already holds a
    // request row.
    auto setting = open(Kind::Setting);
    setting->table().setRowCells(1, settingRow("0x1"));
    click(*setting, "Btn_CopyRow");
    auto request = open(Kind::Request);
    request->table().setRowCells(1, requestRow("0x2"));
    click(*request, "Btn_CopyRow"); // the shared clipboard now holds 11 cells

    table(*setting)->setCurrentIndex(setting->table().index(3, 1));
    click(*setting, "Btn_PasteRow");
    QCOMPARE(MessageBox::shownTexts(),
             QStringList{"Error in the Copy values!!! Copy a valid row before Paste it"});
    // Eleven cells do not fit the seven columns of a setting row, so the paste is refused before a
    // cell is written.
    QCOMPARE(setting->table().rowCells(4), QStringList(7));
}

void TestCobTableWindow::showingAgainForgetsTheCopy()
{
    auto window = open(Kind::Setting);
    window->table().setRowCells(1, settingRow("0x1"));
    click(*window, "Btn_CopyRow");
    click(*window, "Btn_Cancel");
    // The same window object is shown again, so its copy flag has to be reset by the showing and
    // not by construction.
    window->show();
    QVERIFY(!window->Do_Copy());
    table(*window)->setCurrentIndex(window->table().index(2, 1));
    click(*window, "Btn_PasteRow");
    QCOMPARE(MessageBox::shownTexts(), QStringList{"Error!!! Copy a valid row before Paste it"});
    QCOMPARE(state->Row_Clipboard, settingRow("0x1")); // the clipboard itself survives
}

void TestCobTableWindow::enterJump_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("jump");
    QTest::addColumn<int>("row"); // table row and column of the current cell
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("nextRow");
    QTest::addColumn<int>("nextColumn");

    QTest::newRow("request: next column") << Kind::Request << true << 4 << 2 << 4 << 3;
    // Column 11 is the last request column, so Enter goes to column 1 of the next row, skipping
    // the row number in column 0.
    QTest::newRow("request: last column to next row") << Kind::Request << true << 4 << 11 << 5 << 1;
    // Row 500 is the last row, so the jump starts again at row 1 instead of stopping or leaving
    // the table.
    QTest::newRow("request: row 500 wraps to row 1") << Kind::Request << true << 500 << 11 << 1 << 1;
    QTest::newRow("setting: row 500 wraps to row 1") << Kind::Setting << true << 500 << 7 << 1 << 1;
    // Selecting column 0 is redirected to column 1, and Enter then moves on to column 2, which
    // gives 9,0 to 9,2.
    QTest::newRow("row numbers are never current") << Kind::Request << true << 9 << 0 << 9 << 2;
    QTest::newRow("jump off") << Kind::Request << false << 4 << 2 << 4 << 2;
    QTest::newRow("setting: jump off at row 500") << Kind::Setting << false << 500 << 7 << 500 << 7;
}

void TestCobTableWindow::enterJump()
{
    QFETCH(Kind, kind);
    QFETCH(bool, jump);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, nextRow);
    QFETCH(int, nextColumn);

    // Set before the window opens, so the choice is in place from its first showing.
    state->Jump_Field_Tables = jump;
    auto window = open(kind);
    QTableView *sga = table(*window);
    sga->setCurrentIndex(window->table().index(row - 1, column));
    QTest::keyClick(sga, Qt::Key_Return);
    QCOMPARE(sga->currentIndex(), window->table().index(nextRow - 1, nextColumn));
    QVERIFY(window->isVisible()); // Enter never reaches a default button
    QVERIFY(MessageBox::shownTexts().isEmpty());
}

void TestCobTableWindow::enterWhileEditingStoresTextAndJumps()
{
    state->Jump_Field_Tables = true;
    auto window = open(Kind::Request);
    QTableView *sga = table(*window);
    const QModelIndex cob = window->table().index(0, 1);
    sga->setCurrentIndex(cob);
    sga->edit(cob);
    auto *editor = qobject_cast<QLineEdit *>(sga->indexWidget(cob));
    QVERIFY(editor);
    QTest::keyClicks(editor, "0x181");
    // The key goes to the editor and not to the view, so one Enter must do both: store the text
    // and move to column 2.
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(window->table().cell(1, 1), QString("0x181"));
    QCOMPARE(sga->currentIndex(), window->table().index(0, 2));
}

void TestCobTableWindow::titleDoubleClickAutoSizes_data()
{
    QTest::addColumn<bool>("autoSize");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TestCobTableWindow::titleDoubleClickAutoSizes()
{
    QFETCH(bool, autoSize);
    state->Auto_Size_Double_Click = autoSize;
    auto window = open(Kind::Setting);
    // Sixty wide letters need more room than the initial column width, so automatic sizing must
    // widen the column. The text is in row 3, so the width has to follow cell content and not just
    // the title.
    window->table().setCell(3, 1, QString(60, 'W'));
    QTableView *sga = table(*window);
    QHeaderView *header = sga->horizontalHeader();
    const int before = sga->columnWidth(1);
    // Aims at the middle of the title: near a section edge the header would treat the double click
    // as one on the resize handle.
    const QPoint title(header->sectionViewportPosition(1) + before / 2, header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, title);
    if (autoSize)
        QVERIFY2(sga->columnWidth(1) > before, qPrintable(QString::number(sga->columnWidth(1))));
    else
        QCOMPARE(sga->columnWidth(1), before);
}

void TestCobTableWindow::checkBoxCellTogglesOnItsBoxOnly()
{
    auto window = open(Kind::Request);
    QTableView *sga = table(*window);
    const QModelIndex cell = window->table().index(0, 7);
    const QRect rect = sga->visualRect(cell);
    QTest::mouseClick(sga->viewport(), Qt::LeftButton, {}, rect.center());
    // The cell starts empty, which counts as unchecked, so the first click gives Y.
    QCOMPARE(window->table().cell(1, 7), QString("Y"));
    QTest::mouseClick(sga->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(window->table().cell(1, 7), QString("N"));
    // Two pixels from the left edge is inside the cell but outside the centred box, so the value
    // must stay N.
    QTest::mouseClick(sga->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 2, rect.center().y()));
    QCOMPARE(window->table().cell(1, 7), QString("N"));
    QCOMPARE(sga->currentIndex(), cell);
}

void TestCobTableWindow::dropDownAcceptsOnlyItsChoices()
{
    auto window = open(Kind::Request);
    GridTableModel &model = window->table();
    model.setCell(1, 8, "7"); // a factor outside the list, as a file may hold
    QTableView *sga = table(*window);
    const QModelIndex factor = model.index(0, 8);
    sga->setCurrentIndex(factor);
    sga->edit(factor);
    auto *list = qobject_cast<QComboBox *>(sga->indexWidget(factor));
    QVERIFY(list);
    QVERIFY(!list->isEditable());
    QCOMPARE(list->count(), 6);
    // A stored value that is not among the six choices selects nothing, so merely opening the list
    // cannot turn 7 into a listed factor.
    QCOMPARE(list->currentIndex(), -1);
    sga->setCurrentIndex(model.index(0, 9)); // leave without picking: the text stays
    QCOMPARE(model.cell(1, 8), QString("7"));

    const QModelIndex type = model.index(0, 5);
    sga->setCurrentIndex(type);
    sga->edit(type);
    list = qobject_cast<QComboBox *>(sga->indexWidget(type));
    QVERIFY(list);
    QCOMPARE(list->itemText(3), QString("Input Register"));
    list->setCurrentIndex(3);
    // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex(), so the
    // signal is sent by hand to stand for the pick that stores the text.
    emit list->activated(3);
    QCOMPARE(model.cell(1, 5), QString("Input Register"));
}

void TestCobTableWindow::setLangTakesTheLanguageTable_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("copyButton");
    QTest::addColumn<QString>("firstTitle");
    QTest::addColumn<QString>("firstHint");

    // The tables read separate key ranges, 500 upwards for requests and 600 upwards for settings,
    // so each row supplies the caption, copy button, first title and first hint under its own
    // keys.
    QTest::newRow("request") << Kind::Request
                             << QByteArray("STR500 = Richieste\nSTR549 = Copia\nSTR507 = Identificativo\n"
                                           "STR532 = Suggerimento\n")
                             << "Richieste"
                             << "Copia"
                             << "Identificativo"
                             << "Suggerimento";
    QTest::newRow("setting") << Kind::Setting
                             << QByteArray(
                                    "STR600 = Scritture\nSTR624 = Copia riga\nSTR607 = Id\nSTR632 = Aiuto\n")
                             << "Scritture"
                             << "Copia riga"
                             << "Id"
                             << "Aiuto";
}

void TestCobTableWindow::setLangTakesTheLanguageTable()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, lines);
    QFETCH(QString, caption);
    QFETCH(QString, copyButton);
    QFETCH(QString, firstTitle);
    QFETCH(QString, firstHint);

    auto window = open(kind);
    // Establishes the default text first, so the later comparison shows a real change.
    QCOMPARE(window->findChild<QPushButton *>("Btn_CopyRow")->text(), QString("Copy Row"));
    const QString path = fixture->path("Other.lng");
    QFile language(path);
    QVERIFY(language.open(QIODevice::WriteOnly));
    language.write(lines);
    // Closing flushes the lines to disk before the language table reads the file.
    language.close();
    state->Lang_Table.Read_Language_File(path);
    // The window was built with the earlier texts; it takes the new ones when Set_Lang() is
    // called, without being reopened.
    window->Set_Lang();

    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(window->findChild<QPushButton *>("Btn_CopyRow")->text(), copyButton);
    // Column 1 is the first titled data column; the title comes from the display role and the hint
    // from the tooltip role.
    QCOMPARE(window->table().headerData(1, Qt::Horizontal).toString(), firstTitle);
    QCOMPARE(window->table().headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), firstHint);
    // The code label has no key in the language file and is the same in both windows, so a
    // language change must leave it alone.
    QCOMPARE(window->findChild<QLabel *>("L_SW_Code")->text(), QString("RE40723"));
}

#include "TestEntry.h"
// Supplies main() with a GUI application, which the widgets need. The moc include follows because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCobTableWindow)
#include "tst_cobtablewindow.moc"
