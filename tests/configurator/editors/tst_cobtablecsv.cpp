/*
 * Drives the Import, Export and OK buttons of the table editors with scripted file dialogs and
 * message boxes. A test puts rows into the model, writes a CSV file into the fixture's folder,
 * queues the answers and only then clicks; afterwards it compares the texts shown, the cells and
 * their marks. Whether a configuration file exists tells if anything was saved, which only OK may
 * do. The fixture is made anew around each test, so its folder starts without one.
 */
#include "EditorFixture.h"
#include "FileDialog.h"
#include "GridTableModel.h"
#include "MessageBox.h"
#include "TFCOB_Request_723.h"

#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// Import and export in the table editors: the table filled and marked before anything is saved.
class TestCobTableCsv : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void importReplacesOrAppends_data();
    void importReplacesOrAppends();
    void badCellsAreListedAndMarkedNothingSaved();
    void brokenFileLeavesTableUnchanged();
    void headerOnlyFileAsksBeforeEmptyingTheTable_data();
    void headerOnlyFileAsksBeforeEmptyingTheTable();
    void refusedChoiceIsKeptMarkedAndStopsOk();
    void cancelLeavesTableAndAppendNamesTableRows();
    void exportWritesTheSavedRows();
    void buttonsInBothLanguages();

private:
    void writeCsv(const QByteArray &bytes);
    void click(CobTableWindow &window, const char *button);

    std::unique_ptr<EditorFixture> fixture;
};

namespace {

// \xC2\xB0 is the degree sign in UTF-8, written as bytes because the file is compared and written
// as raw bytes.
const QByteArray header =
    "COB-ID;CAN Type;Address Device;Register Address;Type;N\xC2\xB0 Register;Mnemonic\r\n";

QStringList settingRow(const QString &cob, const QString &mnemonic)
{
    return {cob, "CAN 2.0A (11 bits)", "1", "10", "Holding Register", "1", mnemonic};
}

} // namespace

void TestCobTableCsv::init()
{
    fixture = std::make_unique<EditorFixture>();
    // Starts with no answer queued; a test sets its own path before it clicks.
    FileDialog::scriptAnswers({});
}

void TestCobTableCsv::cleanup()
{
    // Qt Test calls this even when a check has left the test early, so scripting never leaks into
    // the next test. The window, a local of the test, is gone by then, before the state it was
    // opened on.
    FileDialog::stopScripting();
    fixture.reset();
}

void TestCobTableCsv::writeCsv(const QByteArray &bytes)
{
    QFile file(fixture->path("in.csv"));
    // A failed check in a helper leaves only the helper: the test is marked as failed but runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TestCobTableCsv::click(CobTableWindow &window, const char *button)
{
    auto *target = window.findChild<QPushButton *>(button);
    QVERIFY2(target, button);
    QTest::mouseClick(target, Qt::LeftButton);
}

void TestCobTableCsv::importReplacesOrAppends_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QStringList>("mnemonics");
    // The empty third name shows that a replaced table holds the two imported rows and nothing
    // after them.
    QTest::newRow("replace") << true << QStringList{"new 1", "new 2", ""};
    QTest::newRow("append") << false << QStringList{"old", "new 1", "new 2"};
}

void TestCobTableCsv::importReplacesOrAppends()
{
    QFETCH(bool, replace);
    QFETCH(QStringList, mnemonics);
    auto window = fixture->openTable(EditorFixture::Table::Setting);
    GridTableModel &model = window->table();
    model.setRowCells(1, settingRow("0x201", "old"));
    // 11 and Holding are short forms that import accepts for the CAN type and the register type;
    // OK saves these rows at the end.
    writeCsv(header + "0x301;11;1;10;Holding;1;new 1\r\n0x302;11;1;10;Holding;1;new 2\r\n");
    FileDialog::scriptAnswers({fixture->path("in.csv")});
    // Choice 0 replaces the table, 1 appends to it and 2 cancels.
    MessageBox::scriptChoices({replace ? 0 : 1});
    click(*window, "Btn_Import");
    // value() gives an empty text when no box came up, so a missing box fails the comparison
    // instead of crashing the test. The first 17 characters are "Replace the whole".
    QCOMPARE(MessageBox::shownTexts().value(0).left(17), QString("Replace the whole"));
    QCOMPARE(MessageBox::shownTexts().value(1),
             QString("2 rows imported from in.csv. Nothing is saved until OK."));
    for (int row = 1; row <= 3; ++row)
        QCOMPARE(model.cell(row, 7), mnemonics.at(row - 1));
    QVERIFY(!QFile::exists(fixture->state().File_COB_Setting));

    click(*window, "Btn_OK");
    QVERIFY(QFile::exists(fixture->state().File_COB_Setting));
}

void TestCobTableCsv::badCellsAreListedAndMarkedNothingSaved()
{
    auto window = fixture->openTable(EditorFixture::Table::Setting);
    GridTableModel &model = window->table();
    writeCsv(
        header +
        "0x301;11;1;10;Holding;1;ok\r\n0x302;11;0;10;Holding;1;slave 0\r\n0x303;11;1;10;Holding;9;x\r\n");
    FileDialog::scriptAnswers({fixture->path("in.csv")});
    // The table is empty, so no question about replacing or appending comes first and the result
    // is the only box.
    click(*window, "Btn_Import");
    QCOMPARE(MessageBox::shownKinds(), QList<MessageBox::Kind>{MessageBox::Kind::Error});
    QCOMPARE(MessageBox::shownTexts().value(0),
             QString("3 rows imported from in.csv. Nothing is saved until OK.\n\n"
                     "Cells to correct (marked in the table):\n"
                     "Line 3, Address Device: Address Device must be between 1 and 247\n"
                     "Line 4, N\u00B0 Register: N\u00B0 Register must be between 1 and 4"));
    // The failing cells carry the check's marks; the first is current.
    QVERIFY(model.data(model.index(1, 3), GridTableModel::MarkRole).isValid());
    QVERIFY(model.data(model.index(2, 6), GridTableModel::MarkRole).isValid());
    QVERIFY(!model.data(model.index(0, 3), GridTableModel::MarkRole).isValid());
    QCOMPARE(window->findChild<QTableView *>("sga")->currentIndex(), model.index(1, 3));

    // Without this the text of the import would still be the first one, and OK's refusal would not
    // be at position 0.
    MessageBox::clearShown();
    click(*window, "Btn_OK");
    QCOMPARE(MessageBox::shownTexts().value(0),
             QString("Error in row 2!! Address Device must be between 1 and 247"));
    QVERIFY(!QFile::exists(fixture->state().File_COB_Setting));
}

void TestCobTableCsv::brokenFileLeavesTableUnchanged()
{
    auto window = fixture->openTable(EditorFixture::Table::Setting);
    GridTableModel &model = window->table();
    model.setRowCells(1, settingRow("0x201", "old"));
    // A copy taken beforehand, because the good first data row must not slip in either: a file
    // that cannot be read to its end changes nothing.
    const TableRows before = model.rows();
    writeCsv(header + "0x301;11;1;10;Holding;1;ok\r\n0x302;11;1;10;Holding;1;\"never closed\r\n");
    FileDialog::scriptAnswers({fixture->path("in.csv")});
    MessageBox::scriptAnswers({true});
    click(*window, "Btn_Import");
    QCOMPARE(MessageBox::shownTexts().last(), QString("in.csv: Line 3: a quote is never closed"));
    QCOMPARE(model.rows(), before);
}

void TestCobTableCsv::headerOnlyFileAsksBeforeEmptyingTheTable_data()
{
    QTest::addColumn<bool>("empty");
    QTest::newRow("No keeps the rows") << false;
    QTest::newRow("Yes empties the table") << true;
}

// A CSV file holding only its header line would replace every row with none: asked first.
void TestCobTableCsv::headerOnlyFileAsksBeforeEmptyingTheTable()
{
    QFETCH(bool, empty);
    auto window = fixture->openTable(EditorFixture::Table::Setting);
    GridTableModel &model = window->table();
    model.setRowCells(1, settingRow("0x201", "old"));
    writeCsv(header);
    FileDialog::scriptAnswers({fixture->path("in.csv")});
    MessageBox::scriptChoices({0}); // Replace
    MessageBox::scriptAnswers({empty});
    click(*window, "Btn_Import");
    QCOMPARE(MessageBox::shownTexts().value(1),
             QString("in.csv holds no data rows, only its header line. Empty the table?"));
    QCOMPARE(model.cell(1, 7), empty ? QString() : QString("old"));
    // Yes brings three boxes: the choice, the question and the result. No stops after the
    // question.
    QCOMPARE(MessageBox::shownTexts().size(), empty ? 3 : 2);
}

void TestCobTableCsv::refusedChoiceIsKeptMarkedAndStopsOk()
{
    auto window = fixture->openTable(EditorFixture::Table::Request);
    GridTableModel &model = window->table();
    writeCsv("COB-ID;CAN Type;Address Device;Register Address;Type;N\xC2\xB0 Register;Float to Int;Mol Fact;"
             "Cyclic Time\r\n0x181;11;1;100;3;2;VIELLEICHT;10.000;0\r\n");
    FileDialog::scriptAnswers({fixture->path("in.csv")});
    click(*window, "Btn_Import");
    const int floatToInt = 7;
    // Import does not drop or replace a value it cannot match; it stays in the cell, so that the
    // user sees what the file held.
    QCOMPARE(model.cell(1, floatToInt), QString("VIELLEICHT"));
    // 10.000 is read with the dot as a thousands separator and stored as 10000.
    QCOMPARE(model.cell(1, 8), QString("10000"));
    QCOMPARE(MessageBox::shownTexts().value(0).count("VIELLEICHT"), 1);
    const QModelIndex refused = model.index(0, floatToInt);
    QVERIFY(model.data(refused, GridTableModel::MarkRole).isValid());
    QVERIFY(model.data(refused, Qt::ToolTipRole).toString().contains("VIELLEICHT"));

    // OK refuses the row, as the command line does, until a value is chosen.
    MessageBox::clearShown();
    click(*window, "Btn_OK");
    QCOMPARE(MessageBox::shownTexts().value(0),
             QString("Error in row 1!! \"VIELLEICHT\" is not one of the choices of this column"));
    QVERIFY(!QFile::exists(fixture->state().File_COB_Request));
    // Ticks the cell as a user would, which replaces the refused text with a valid choice.
    QVERIFY(model.setData(refused, Qt::Checked, Qt::CheckStateRole));
    // Waits with the event loop running, since the mark may go only after setData has returned.
    QTRY_VERIFY(!model.data(refused, GridTableModel::MarkRole).isValid());
    click(*window, "Btn_OK");
    QVERIFY(QFile::exists(fixture->state().File_COB_Request));
}

void TestCobTableCsv::cancelLeavesTableAndAppendNamesTableRows()
{
    auto window = fixture->openTable(EditorFixture::Table::Setting);
    GridTableModel &model = window->table();
    model.setRowCells(1, settingRow("0x201", "old"));
    model.setRowCells(2, settingRow("0x202", "old 2"));
    const TableRows before = model.rows();
    writeCsv(header + "0x301;11;0;10;Holding;1;bad\r\n");
    FileDialog::scriptAnswers({fixture->path("in.csv")});
    MessageBox::scriptChoices({2});
    click(*window, "Btn_Import");
    // One box, the choice itself: a cancelled import reports no result.
    QCOMPARE(MessageBox::shownTexts().size(), 1);
    QCOMPARE(model.rows(), before);

    MessageBox::clearShown();
    FileDialog::scriptAnswers({fixture->path("in.csv")});
    MessageBox::scriptChoices({1});
    click(*window, "Btn_Import");
    QVERIFY2(MessageBox::shownTexts().value(1).contains(
                 "Line 2 (table row 3), Address Device: Address Device must be between 1 and 247"),
             qPrintable(MessageBox::shownTexts().value(1)));
    QCOMPARE(window->findChild<QTableView *>("sga")->currentIndex(), model.index(2, 3));
}

void TestCobTableCsv::exportWritesTheSavedRows()
{
    auto window = fixture->openTable(EditorFixture::Table::Setting);
    GridTableModel &model = window->table();
    model.setRowCells(1, settingRow("0x201", "a, \"b\""));
    // Row 2 is left blank, and the export ends at it just as saving does: one row is written, not
    // two.
    model.setRowCells(3, settingRow("0x203", "after a blank row: not saved"));
    FileDialog::scriptAnswers({fixture->path("out.csv")});
    click(*window, "Btn_Export");
    QFile file(fixture->path("out.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file opens with the UTF-8 byte order mark and is read without text mode, so the line
    // ends are compared byte for byte. A cell with a comma or quotes is quoted and its inner
    // quotes are doubled: a, "b" becomes "a, ""b""".
    QCOMPARE(file.readAll(),
             QByteArray("\xEF\xBB\xBFN\xC2\xB0,COB-ID,CAN Type,Address Device,Register Address,Type,"
                        "N\xC2\xB0 Register,Mnemonic\r\n"
                        "1,0x201,CAN 2.0A (11 bits),1,10,Holding Register,1,\"a, \"\"b\"\"\"\r\n"));
    QCOMPARE(MessageBox::shownTexts().value(0), "1 rows exported to " + fixture->path("out.csv"));
}

void TestCobTableCsv::buttonsInBothLanguages()
{
    auto window = fixture->openTable(EditorFixture::Table::Request);
    QCOMPARE(window->findChild<QPushButton *>("Btn_Import")->text(), QString("Import\u2026"));
    QVERIFY(
        fixture->state().Lang_Table.Read_Language_File(QStringLiteral(SHIPPED_LANGUAGES "/Italiano.lng")));
    // The open window is told to take its texts again after the language table in the state has
    // changed.
    window->Set_Lang();
    QCOMPARE(window->findChild<QPushButton *>("Btn_Export")->text(), QString("Esporta\u2026"));
}

#include "TestEntry.h"
// Unlike a test without windows, this one needs the full application object, because it opens
// widgets.
QTEST_MAIN(TestCobTableCsv)
#include "tst_cobtablecsv.moc"
