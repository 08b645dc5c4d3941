#include "CobRequestTable.h"
#include "CobSettingTable.h"
#include "GridTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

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
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTitles(QStringList(columns.size(), "t"), QStringList(columns.size() - 1, "h"));
    model.setCell(3, 1, "0x10");
    model.setRows({{"a", "b"}, {"c"}});
    QVERIFY(model.setData(model.index(4, 2), "x"));
    model.clearCells();
    QCOMPARE(model.rowCount(), 500);
    QCOMPARE(model.columnCount(), int(columns.size()));
}

void TestGridTableModel::cellsByTableRowAndColumn()
{
    GridTableModel model(CobSettingTable::columns());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setCell(1, 1, "0x181");
    model.setCell(500, 7, "last");
    QCOMPARE(changed.count(), 2);
    QCOMPARE(model.index(0, 1).data().toString(), QString("0x181"));
    QCOMPARE(model.index(499, 7).data(Qt::EditRole).toString(), QString("last"));
    QCOMPARE(model.rowCells(500), QStringList({"", "", "", "", "", "", "last"}));

    // Outside the data cells nothing is read or written.
    model.setCell(0, 1, "x");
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
    QVERIFY(!(model.flags(floatCell) & Qt::ItemIsEditable));
    QCOMPARE(floatCell.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    QCOMPARE(model.cell(1, CobRequestTable::FloatToInt), QString()); // never touched

    QVERIFY(model.setData(floatCell, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(model.cell(1, CobRequestTable::FloatToInt), QString("Y"));
    QVERIFY(model.setData(floatCell, Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(model.cell(1, CobRequestTable::FloatToInt), QString("N"));

    model.setCell(1, CobRequestTable::FloatToInt, "y"); // as read from a file
    QCOMPARE(floatCell.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    QVERIFY(!model.index(0, CobRequestTable::MolFact).data(Qt::CheckStateRole).isValid());
}

void TestGridTableModel::columnColoursAndTitleHints()
{
    GridTableModel model(CobRequestTable::columns());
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
    TableRows rows(600, QStringList{"x"});
    rows[0] = QStringList{"1", "2", "3", "4", "5", "6", "7", "extra"};
    model.setRows(rows);
    QCOMPARE(model.rowCells(1), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    QCOMPARE(model.rowCells(300), QStringList({"x", "", "", "", "", "", ""}));
    QCOMPARE(model.rows().size(), 500);
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestGridTableModel)
#include "tst_gridtablemodel.moc"
