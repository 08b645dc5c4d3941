/*
 * Checks GridTableModel both through Qt's item model interface and through its own cell methods.
 * The two count differently: a QModelIndex has rows from 0 and keeps column 0 for the row number,
 * while cell, setCell and rowCells take table rows from 1, so index(r - 1, c) is cell (r, c).
 * Signal spies show which changes are announced. The last test holds one cell, changes the model
 * and then releases the cell, to check that its signal waits until the release.
 */
#include "CobRequestTable.h"
#include "CobSettingTable.h"
#include "GridTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>

class TestGridTableModel : public QObject {
    Q_OBJECT
private slots:
    void passesModelTester_data();
    void passesModelTester();
    void cellsByTableRowAndColumn();
    void rowNumberColumnIsFixed();
    void checkBoxColumnHoldsYOrN();
    void columnColoursAndTitleHints();
    void setRowsPadsAndCuts();
    void changesNeverReachAHeldCell_data();
    void changesNeverReachAHeldCell();
};

void TestGridTableModel::passesModelTester_data()
{
    QTest::addColumn<QList<GridColumn>>("columns");
    QTest::newRow("request") << CobRequestTable::columns();
    QTest::newRow("setting") << CobSettingTable::columns();
}

void TestGridTableModel::passesModelTester()
{
    QFETCH(QList<GridColumn>, columns);
    GridTableModel model(columns);
    // Attached before the changes below, because it listens to the model's signals and checks
    // their consistency as they arrive; in this mode a violation fails the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // One hint fewer than titles, since the row number column has a title but no hint.
    model.setTitles(QStringList(columns.size(), "t"), QStringList(columns.size() - 1, "h"));
    model.setCell(3, 1, "0x10");
    model.setRows({{"a", "b"}, {"c"}});
    QVERIFY(model.setData(model.index(4, 2), "x"));
    model.clearCells();
    // Loading two rows and clearing the cells both leave the row count fixed.
    QCOMPARE(model.rowCount(), 500);
    QCOMPARE(model.columnCount(), int(columns.size()));
}

void TestGridTableModel::cellsByTableRowAndColumn()
{
    GridTableModel model(CobSettingTable::columns());
    // Created before the writes, so that each successful setCell adds one signal to the count.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setCell(1, 1, "0x181");
    model.setCell(500, 7, "last");
    QCOMPARE(changed.count(), 2);
    QCOMPARE(model.index(0, 1).data().toString(), QString("0x181"));
    QCOMPARE(model.index(499, 7).data(Qt::EditRole).toString(), QString("last"));
    QCOMPARE(model.rowCells(500), QStringList({"", "", "", "", "", "", "last"}));

    // Outside the data cells nothing is read or written.
    model.setCell(0, 1, "x");
    // Row 501 and column 8 are one past the ends of this table, and row 0 is one before its start.
    model.setCell(501, 1, "x");
    model.setCell(1, 8, "x");
    QCOMPARE(changed.count(), 2);
    QCOMPARE(model.cell(1, 8), QString());
}

void TestGridTableModel::rowNumberColumnIsFixed()
{
    GridTableModel model(CobRequestTable::columns());
    QCOMPARE(model.index(0, 0).data().toString(), QString("1"));
    QCOMPARE(model.index(499, 0).data().toString(), QString("500"));
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(model.index(0, 0), "7"));
    QCOMPARE(model.index(0, 0).data().toString(), QString("1"));
}

void TestGridTableModel::checkBoxColumnHoldsYOrN()
{
    GridTableModel model(CobRequestTable::columns());
    const QModelIndex floatCell = model.index(0, CobRequestTable::FloatToInt);
    QVERIFY(model.flags(floatCell) & Qt::ItemIsUserCheckable);
    // The box is ticked through its check state and never opened as a text field.
    QVERIFY(!(model.flags(floatCell) & Qt::ItemIsEditable));
    QCOMPARE(floatCell.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    // An untouched cell shows as unchecked but stays empty; "N" is stored only once the box has
    // been cleared.
    QCOMPARE(model.cell(1, CobRequestTable::FloatToInt), QString()); // never touched

    QVERIFY(model.setData(floatCell, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(model.cell(1, CobRequestTable::FloatToInt), QString("Y"));
    QVERIFY(model.setData(floatCell, Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(model.cell(1, CobRequestTable::FloatToInt), QString("N"));

    model.setCell(1, CobRequestTable::FloatToInt, "y"); // as read from a file
    // A lower-case "y" counts as ticked too, although ticking the box stores "Y".
    QCOMPARE(floatCell.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    // An invalid value tells views to draw no check box in this column.
    QVERIFY(!model.index(0, CobRequestTable::MolFact).data(Qt::CheckStateRole).isValid());
}

void TestGridTableModel::columnColoursAndTitleHints()
{
    GridTableModel model(CobRequestTable::columns());
    // Titles start at column 0 but hints at column 1, so the second hint belongs to column 2,
    // which is given no title here.
    model.setTitles({"N°", "COB-ID"}, {"hint of COB-ID", "hint of CAN Type"});
    QCOMPARE(model.index(7, CobRequestTable::Cob).data(Qt::BackgroundRole).value<QColor>(),
             QColor(0xE0, 0xFA, 0xFE));
    QCOMPARE(model.index(7, CobRequestTable::Type).data(Qt::BackgroundRole).value<QColor>(),
             QColor(0xFF, 0xFF, 0xA8));
    QCOMPARE(model.index(7, CobRequestTable::MolFact).data(Qt::BackgroundRole).value<QColor>(),
             QColor(0xFC, 0xD6, 0xF4));
    QCOMPARE(model.index(7, CobRequestTable::MaxError).data(Qt::BackgroundRole).value<QColor>(),
             QColor(0xA8, 0xFF, 0xA8));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("COB-ID"));
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), QString());
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QString("hint of COB-ID"));
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), QString("hint of CAN Type"));
}

void TestGridTableModel::setRowsPadsAndCuts()
{
    GridTableModel model(CobSettingTable::columns());
    model.setCell(300, 2, "old");
    // 100 rows too many with one cell each; the first row gets eight cells where the table has
    // seven.
    TableRows rows(600, QStringList{"x"});
    rows[0] = QStringList{"1", "2", "3", "4", "5", "6", "7", "extra"};
    model.setRows(rows);
    QCOMPARE(model.rowCells(1), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    // The "old" text in column 2 is gone: the new rows replace the content, and short rows are
    // filled up with empty cells.
    QCOMPARE(model.rowCells(300), QStringList({"x", "", "", "", "", "", ""}));
    QCOMPARE(model.rows().size(), 500);
}

using Cells = QList<QPair<int, int>>; // table row, column

void TestGridTableModel::changesNeverReachAHeldCell_data()
{
    // Cell (2, 4) is held (its editor is open) while the model changes.
    QTest::addColumn<QString>("change");
    // Cells that the signals sent during the change must cover; an empty list means no signal at
    // all.
    QTest::addColumn<Cells>("signalled");
    // True when the held cell itself was affected, so that its signal is still owed on release.
    QTest::addColumn<bool>("releaseSignals");

    QTest::newRow("a mark appears on another cell") << "mark 1 3" << Cells{{1, 3}} << false;
    QTest::newRow("a mark appears on the held cell") << "mark 2 4" << Cells{} << true;
    QTest::newRow("marks unchanged") << "mark none" << Cells{} << false;
    QTest::newRow("the held cell's text") << "cell 2 4" << Cells{} << true;
    QTest::newRow("a cell beside it") << "cell 2 5" << Cells{{2, 5}} << false;
    // Cells on both sides of (2, 4) must be signalled but not the cell itself, so one range over
    // the whole table cannot pass.
    QTest::newRow("the whole table") << "rows" << Cells{{1, 1}, {1, 7}, {2, 1}, {2, 3},
                                                        {2, 5}, {2, 7}, {3, 1}, {500, 7}}
                                     << true;
}

void TestGridTableModel::changesNeverReachAHeldCell()
{
    QFETCH(QString, change);
    QFETCH(Cells, signalled);
    QFETCH(bool, releaseSignals);

    GridTableModel model(CobSettingTable::columns());
    // Set before the cell is held and repeated in each later setMarks call, so this mark counts as
    // unchanged and (5, 5) must stay silent.
    model.setMarks({{5, 5, 0, "old"}});
    const QModelIndex held = model.index(1, 4);
    model.holdCell(held);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QStringList words = change.split(' ');
    // Tested before the general "mark" case, which reads a row and a column that "mark none" does
    // not have.
    if (words.at(0) == "mark" && words.at(1) == "none")
        model.setMarks({{5, 5, 0, "old"}});
    else if (words.at(0) == "mark")
        model.setMarks({{5, 5, 0, "old"}, {words.at(1).toInt(), words.at(2).toInt(), 1, "new"}});
    else if (words.at(0) == "cell")
        model.setCell(words.at(1).toInt(), words.at(2).toInt(), "typed");
    else
        model.setRows({{"a"}, {"b"}});

    // True if one of the recorded ranges contains the cell, corners included. A signal from index
    // (0, 1) to (0, 7) covers table cell (1, 3), as row - 1 is 0 and 3 lies within 1 to 7.
    const auto covers = [&changed](int row, int column) {
        return std::any_of(changed.cbegin(), changed.cend(), [&](const QList<QVariant> &signal) {
            const auto from = signal.at(0).toModelIndex();
            const auto to = signal.at(1).toModelIndex();
            return from.row() <= row - 1 && row - 1 <= to.row() && from.column() <= column &&
                   column <= to.column();
        });
    };
    QVERIFY(!covers(2, 4));
    // The "rows" case is left out because it replaces the whole content and may signal these
    // cells.
    if (words.at(0) != "rows") // cells that did not change are left alone
        QVERIFY(!covers(5, 5) && !covers(300, 6));
    for (const auto &[row, column] : signalled)
        QVERIFY2(covers(row, column), qPrintable(QString("%1, %2").arg(row).arg(column)));
    if (signalled.isEmpty())
        QCOMPARE(changed.count(), 0);

    // Drops the signals of the change, so the count below is that of the release alone.
    changed.clear();
    model.releaseCell(held);
    // A held-back change comes out as a single signal for exactly that cell; without one, the
    // release is silent.
    QCOMPARE(changed.count(), releaseSignals ? 1 : 0);
    if (releaseSignals) {
        QCOMPARE(changed.at(0).at(0).toModelIndex(), held);
        QCOMPARE(changed.at(0).at(1).toModelIndex(), held);
    }
    // The spy is not cleared here, so an unchanged count shows that a second release does not
    // repeat the signal.
    model.releaseCell(held);
    QCOMPARE(changed.count(), releaseSignals ? 1 : 0);
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestGridTableModel)
#include "tst_gridtablemodel.moc"
