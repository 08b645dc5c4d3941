/*
 * Checks the row operations of GridRows (delete, insert, copy, paste check, paste and step to the
 * next field) on tables built from the request and the setting column sets. Most cases fill a
 * table with texts that name their own origin, run one operation and read cells back, so a moved
 * row is recognised by its text. Table rows and data columns count from 1, up to row 500 and data
 * column 11 (request) or 7 (setting). Each test builds its own table, so the tests share no state
 * and need no order.
 */
#include "CobRequestTable.h"
#include "CobSettingTable.h"
#include "GridRows.h"
#include "GridTableModel.h"

#include <QtTest>

// Lets the enum travel in a QVariant, as addColumn and QFETCH need for the expected result.
Q_DECLARE_METATYPE(GridRows::PasteCheck)

class TestGridRows : public QObject {
    Q_OBJECT
private slots:
    void deleteMovesFollowingRowsUp();
    void deleteLastRowEmptiesIt();
    void insertMovesRowsDownAndDropsTheLast();
    void insertAtLastRowEmptiesIt();
    void rowOutsideTableChangesNothing();
    void copyTakesEveryDataCell();
    void pasteChecks_data();
    void pasteChecks();
    void pasteOfEmptyRowEmptiesTarget();
    void nextField_data();
    void nextField();
};

namespace {

// Rows 1 … count hold "r<row>c<column>" in every data cell.
void fill(GridTableModel &table, int count)
{
    for (int row = 1; row <= count; ++row) {
        for (int column = 1; column <= table.dataColumnCount(); ++column)
            table.setCell(row, column, QStringLiteral("r%1c%2").arg(row).arg(column));
    }
}

// One cell is enough to tell where a filled row came from: "r4c1" read from row 3 means that row 4
// moved up.
QString tagOf(const GridTableModel &table, int row)
{
    return table.cell(row, 1);
}

} // namespace

void TestGridRows::deleteMovesFollowingRowsUp()
{
    GridTableModel table(CobSettingTable::columns());
    fill(table, 6);
    GridRows::Delete_Grid_Row(table, 3);
    QCOMPARE(tagOf(table, 2), QString("r2c1"));
    QCOMPARE(tagOf(table, 3), QString("r4c1"));
    QCOMPARE(tagOf(table, 5), QString("r6c1"));
    // The last data column moved too, so the whole row is shifted and not just its start.
    QCOMPARE(table.cell(5, 7), QString("r6c7"));
    // Row 7 was never filled, so row 6 ends up as seven empty strings once rows 4 to 6 have become
    // rows 3 to 5.
    QCOMPARE(table.rowCells(6), QStringList(7));
    QCOMPARE(table.index(2, 0).data().toString(), QString("3")); // row numbers stay
}

void TestGridRows::deleteLastRowEmptiesIt()
{
    GridTableModel table(CobSettingTable::columns());
    // A full table, so that row 500 has content but no row below it to move up.
    fill(table, 500);
    GridRows::Delete_Grid_Row(table, 500);
    QCOMPARE(table.rowCells(500), QStringList(7));
    QCOMPARE(tagOf(table, 499), QString("r499c1"));
}

void TestGridRows::insertMovesRowsDownAndDropsTheLast()
{
    GridTableModel table(CobRequestTable::columns());
    fill(table, 500);
    GridRows::Insert_Grid_Row(table, 2);
    QCOMPARE(table.rowCells(2), QStringList(11));
    QCOMPARE(tagOf(table, 1), QString("r1c1"));
    QCOMPARE(tagOf(table, 3), QString("r2c1"));
    // Old row 499 now stands in row 500, and the text "r500c1" is gone: the table keeps its size
    // and the last row falls out.
    QCOMPARE(tagOf(table, 500), QString("r499c1"));
    QCOMPARE(table.cell(500, 11), QString("r499c11"));
}

void TestGridRows::insertAtLastRowEmptiesIt()
{
    GridTableModel table(CobSettingTable::columns());
    fill(table, 500);
    // No row lies below to take the old content, so it is dropped and only row 500 changes.
    GridRows::Insert_Grid_Row(table, 500);
    QCOMPARE(table.rowCells(500), QStringList(7));
    QCOMPARE(tagOf(table, 499), QString("r499c1"));
}

void TestGridRows::rowOutsideTableChangesNothing()
{
    GridTableModel table(CobSettingTable::columns());
    fill(table, 3);
    const TableRows before = table.rows();
    // Rows 0 and 501 are the nearest numbers outside 1 to 500.
    GridRows::Delete_Grid_Row(table, 0);
    GridRows::Insert_Grid_Row(table, 501);
    // Filled beforehand, so that a refused copy which still cleared the list would show.
    QStringList clipboard{"kept"};
    GridRows::Copy_Grid_Row(table, 0, clipboard);
    QCOMPARE(table.rows(), before);
    QCOMPARE(clipboard, QStringList{"kept"});
}

void TestGridRows::copyTakesEveryDataCell()
{
    GridTableModel table(CobRequestTable::columns());
    table.setCell(4, 1, "0x10");
    table.setCell(4, 11, "Pump");
    QStringList clipboard{"old"};
    GridRows::Copy_Grid_Row(table, 4, clipboard);
    // "old" is replaced, not appended to, and untouched cells come along as empty strings, so a
    // cell of column c stays at list position c - 1.
    QCOMPARE(clipboard, QStringList({"0x10", "", "", "", "", "", "", "", "", "", "Pump"}));
}

void TestGridRows::pasteChecks_data()
{
    QTest::addColumn<bool>("requestTable");
    QTest::addColumn<QStringList>("targetRow");
    QTest::addColumn<int>("clipboardSize");
    QTest::addColumn<bool>("copied");
    QTest::addColumn<GridRows::PasteCheck>("expected");

    const QStringList empty;
    QTest::newRow("not copied") << true << empty << 11 << false << GridRows::PasteCheck::NotCopied;
    // Both reasons to refuse apply here, 7 cells for 11 columns and nothing copied; the missing
    // copy must be reported first.
    QTest::newRow("not copied beats wrong shape")
        << true << empty << 7 << false << GridRows::PasteCheck::NotCopied;
    QTest::newRow("setting row into request table")
        << true << empty << 7 << true << GridRows::PasteCheck::WrongShape;
    QTest::newRow("request row into setting table")
        << false << empty << 11 << true << GridRows::PasteCheck::WrongShape;
    QTest::newRow("empty clipboard") << false << empty << 0 << true << GridRows::PasteCheck::WrongShape;
    QTest::newRow("free row") << true << empty << 11 << true << GridRows::PasteCheck::Free;
    // The "N" is the seventh cell. A cleared check box leaves "N" behind, so that text alone must
    // not make a row count as used.
    QTest::newRow("only the check-box cell filled")
        << true << QStringList({"", "", "", "", "", "", "N"}) << 11 << true << GridRows::PasteCheck::Free;
    QTest::newRow("blanks only") << true << QStringList({"  ", "\t"}) << 11 << true
                                 << GridRows::PasteCheck::Free;
    // Only the eleventh and last cell is filled, so a check that stops early would miss it.
    QTest::newRow("mnemonic filled") << true << QStringList({"", "", "", "", "", "", "", "", "", "", "x"})
                                     << 11 << true << GridRows::PasteCheck::RowInUse;
    QTest::newRow("setting row in use")
        << false << QStringList({"0x1"}) << 7 << true << GridRows::PasteCheck::RowInUse;
}

void TestGridRows::pasteChecks()
{
    QFETCH(bool, requestTable);
    QFETCH(QStringList, targetRow);
    QFETCH(int, clipboardSize);
    QFETCH(bool, copied);
    QFETCH(GridRows::PasteCheck, expected);

    GridTableModel table(requestTable ? CobRequestTable::columns() : CobSettingTable::columns());
    table.setRowCells(10, targetRow);
    // The clipboard is clipboardSize copies of "v"; size 0 gives an empty list.
    QCOMPARE(GridRows::checkPaste(table, 10, QStringList(clipboardSize, "v"), copied), expected);
}

void TestGridRows::pasteOfEmptyRowEmptiesTarget()
{
    GridTableModel table(CobSettingTable::columns());
    fill(table, 3);
    QStringList clipboard;
    // Row 7 is beyond the three filled rows, so the copy holds seven empty strings and still has
    // the shape of a row.
    GridRows::Copy_Grid_Row(table, 7, clipboard);
    GridRows::pasteRow(table, 2, clipboard);
    QCOMPARE(table.rowCells(2), QStringList(7));
    // Pasting overwrites row 2 in place; the rows below do not move.
    QCOMPARE(tagOf(table, 3), QString("r3c1"));
}

void TestGridRows::nextField_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("nextRow");
    QTest::addColumn<int>("nextColumn");

    QTest::newRow("next column") << 1 << 1 << 1 << 2;
    QTest::newRow("before last column") << 7 << 6 << 7 << 7;
    QTest::newRow("last column to next row") << 7 << 7 << 8 << 1;
    // From row 500, column 7 there is neither a next column nor a next row, so the step starts
    // over at the first cell.
    QTest::newRow("last cell wraps to row 1") << 500 << 7 << 1 << 1;
    QTest::newRow("last row, not last column") << 500 << 3 << 500 << 4;
}

void TestGridRows::nextField()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, nextRow);
    QFETCH(int, nextColumn);
    GridTableModel table(CobSettingTable::columns());
    const GridRows::Cell next = GridRows::nextField(table, {row, column});
    QCOMPARE(next.row, nextRow);
    QCOMPARE(next.column, nextColumn);
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestGridRows)
#include "tst_gridrows.moc"
