/*
 * Feeds small tables to CobSettingCheck::Controllo_dati and compares the failure it returns, if
 * there is one, with the expected message, column or row. Each case starts from one valid row and
 * replaces single cells, so a failure can be traced to the cell that was changed. Expected texts
 * are the defaults that initTestCase loads into the shared language table. The last test builds a
 * table of its own, so its German texts do not reach the others.
 */
#include "CobSettingCheck.h"
#include "LanguageTable.h"

#include <QtTest>

using Cells = QMap<int, QString>; // column → text replacing the valid row's cell

class TestCobSettingCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void oneRow_data();
    void oneRow();
    void checkingEndsAtFirstBlankCob();
    void failureNamesItsRow();
    void messagesFollowTheLanguageTable();

private:
    LanguageTable language;
};

namespace {

QStringList validRow()
{
    return {"0x201", "CAN 2.0A (11 bits)", "1", "0", "Holding Register", "1", "Valve"};
}

// Keys count columns from 1, as CellError::column does, hence the - 1 below. A key must lie within
// 1 to 7, because operator[] does not extend the list.
QStringList rowWith(const Cells &cells)
{
    QStringList row = validRow();
    for (auto it = cells.begin(); it != cells.end(); ++it)
        row[it.key() - 1] = it.value();
    return row;
}

} // namespace

void TestCobSettingCheck::initTestCase()
{
    // Qt Test calls this slot before the other tests. Without it the table would lack the texts
    // that the expected messages are compared with.
    language.Fill_Default_Language();
}

void TestCobSettingCheck::oneRow_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("message"); // empty: passes
    QTest::addColumn<int>("column");

    const QString e = "Error in row 1";
    QTest::newRow("valid") << Cells{} << "" << 0;
    QTest::newRow("mnemonic of 256 characters") << Cells{{7, QString(256, 'x')}} << "" << 0;
    QTest::newRow("mnemonic of 257 characters")
        << Cells{{7, QString(257, 'x')}} << e + "!! Mnemonic must be at most 256 characters" << 7;
    // A single blank counts as no selection, just like an empty cell.
    QTest::newRow("CAN type empty") << Cells{{2, " "}} << e + "!! CAN Type not selected" << 2;
    QTest::newRow("2.0A 0x800") << Cells{{1, "0x800"}} << e + "!! COB-ID must be between 0x000 and 0x7FF"
                                << 1;
    QTest::newRow("2.0A negative") << Cells{{1, "-1"}} << e + "!! COB-ID must be between 0x000 and 0x7FF"
                                   << 1;
    // The second cell selects the range: 0x1FFFFFFF is the largest 29-bit number, while an 11-bit
    // row already fails at 0x800.
    QTest::newRow("2.0B 0x1FFFFFFF") << Cells{{1, "0x1FFFFFFF"}, {2, "CAN 2.0B (29 bits)"}} << "" << 0;
    QTest::newRow("2.0B 0x20000000") << Cells{{1, "0x20000000"}, {2, "CAN 2.0B (29 bits)"}}
                                     << e + "!! COB-ID must be between 0x000 and 1FFFFFFF" << 1;
    QTest::newRow("device 0") << Cells{{3, "0"}} << e + "!! Address Device must be between 1 and 247" << 3;
    QTest::newRow("device 248") << Cells{{3, "248"}} << e + "!! Address Device must be between 1 and 247"
                                << 3;
    QTest::newRow("register 65536") << Cells{{4, "65536"}}
                                    << e + "!! Register Address must be between 0 and 65535" << 4;
    QTest::newRow("type empty") << Cells{{5, ""}} << e + "!! Type not selected" << 5;
    QTest::newRow("holding 4") << Cells{{6, "4"}} << "" << 0;
    QTest::newRow("holding 5") << Cells{{6, "5"}} << e + "!! N° Register must be between 1 and 4" << 6;
    // The count limit depends on the type in column 5: 64 passes for coils, whereas 5 is already
    // too many for holding registers.
    QTest::newRow("coil 64") << Cells{{5, "Coil Status"}, {6, "64"}} << "" << 0;
    QTest::newRow("coil 65") << Cells{{5, "Coil Status"}, {6, "65"}}
                             << e + "!! N° Register must be between 1 and 64" << 6;
    // A count of 5 would break the limit of 4 for registers, yet column 5 is expected: the type is
    // judged before the count.
    QTest::newRow("read type refused")
        << Cells{{5, "Input Status"}, {6, "5"}}
        << e + "!! \"Input Status\" is not one of the choices of this column" << 5;
    QTest::newRow("count empty") << Cells{{6, ""}} << e + "!! N° Register must be between 1 and 4" << 6;
    QTest::newRow("mnemonic not checked") << Cells{{7, ""}} << "" << 0;
}

void TestCobSettingCheck::oneRow()
{
    QFETCH(Cells, cells);
    QFETCH(QString, message);
    QFETCH(int, column);
    const std::optional<CellError> failure = CobSettingCheck::Controllo_dati({rowWith(cells)}, language);
    // A pass becomes a null QString, which compares equal to the empty message of the passing
    // rows.
    QCOMPARE(failure ? failure->message : QString(), message);
    if (failure)
        QCOMPARE(failure->column, column);
}

void TestCobSettingCheck::checkingEndsAtFirstBlankCob()
{
    // The count of 99 in the third row would fail if it were reached. The blank COB-ID in the
    // second row ends the check first and is itself no error.
    const TableRows rows{validRow(), rowWith({{1, ""}}), rowWith({{6, "99"}})};
    QVERIFY(!CobSettingCheck::Controllo_dati(rows, language));
}

void TestCobSettingCheck::failureNamesItsRow()
{
    const TableRows rows{validRow(), rowWith({{6, "5"}})};
    const std::optional<CellError> failure = CobSettingCheck::Controllo_dati(rows, language);
    QVERIFY(failure);
    QCOMPARE(failure->message, QString("Error in row 2!! N° Register must be between 1 and 4"));
    QCOMPARE(failure->row, 2);
}

void TestCobSettingCheck::messagesFollowTheLanguageTable()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("Test.lng"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF"); // UTF-8 byte-order mark
    // The marks enclose the text, so the blank after "Zeile" survives and separates it from the
    // row number.
    file.write("STR614 = ¶Fehler in Zeile ¶\nSTR620 = ¶!! Typ fehlt\n");
    // Closing flushes the buffered bytes, so that Read_Language_File finds them on disk.
    file.close();
    LanguageTable german;
    // The defaults go in first; the file then replaces the two texts it names.
    german.Fill_Default_Language();
    german.Read_Language_File(file.fileName());
    const std::optional<CellError> failure = CobSettingCheck::Controllo_dati({rowWith({{5, ""}})}, german);
    QVERIFY(failure);
    QCOMPARE(failure->message, QString("Fehler in Zeile 1!! Typ fehlt"));
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestCobSettingCheck)
#include "tst_cobsettingcheck.moc"
