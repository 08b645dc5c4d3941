/*
 * Checks the rules that CobRequestCheck::Controllo_dati applies to request rows before they are
 * accepted. The table test starts from one valid row, replaces a few cells and compares the
 * message, row and column of the first failure. The remaining tests cover where checking ends and
 * how a later row is numbered. The message texts come from a language table that has to be filled
 * before any check runs.
 */
#include "CobRequestCheck.h"
#include "LanguageTable.h"

#include <QtTest>

using Cells = QMap<int, QString>; // column → text replacing the valid row's cell

class TestCobRequestCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void oneRow_data();
    void oneRow();
    void checkingEndsAtFirstBlankCob();
    void blankFirstCobPassesWhateverFollows();
    void failureNamesItsRow();

private:
    // Shared by the test slots, which only pass it on to the check once initTestCase has filled
    // it.
    LanguageTable language;
};

namespace {

// A valid row: 2.0A, device 1, register 0, Holding Register, 2 registers, no conversion, 0 ms.
QStringList validRow()
{
    return {"0x181", "CAN 2.0A (11 bits)", "1", "0", "Holding Register", "2", "N", "1", "0", "0", "Pump"};
}

QStringList rowWith(const Cells &cells)
{
    // Starting from a valid row ties a failure to the replaced cells. Keys are column numbers from
    // 1 to 11, so {3, "248"} changes row[2].
    QStringList row = validRow();
    for (auto it = cells.begin(); it != cells.end(); ++it)
        row[it.key() - 1] = it.value();
    return row;
}

} // namespace

void TestCobRequestCheck::initTestCase()
{
    // Qt Test calls initTestCase before the other slots, so the expected English messages are in
    // place for all of them.
    language.Fill_Default_Language();
}

void TestCobRequestCheck::oneRow_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("message"); // empty: passes
    QTest::addColumn<int>("column");

    // oneRow passes a table of one row, so each expected failure starts with row 1.
    const QString e = "Error in row 1";
    // For a row that passes, the column 0 is a filler that oneRow doesn't compare.
    QTest::newRow("valid") << Cells{} << "" << 0;
    QTest::newRow("CAN type empty") << Cells{{2, ""}} << e + "!! CAN Type not selected" << 2;
    QTest::newRow("CAN type blanks") << Cells{{2, "  "}} << e + "!! CAN Type not selected" << 2;
    // The COB-ID limit follows the CAN type: 11 bits end at 0x7FF and 29 bits at 0x1FFFFFFF.
    QTest::newRow("2.0A 0x7FF") << Cells{{1, "0x7FF"}} << "" << 0;
    QTest::newRow("2.0A 0x800") << Cells{{1, "0x800"}} << e + "!! COB-ID must be between 0x000 and 0x7FF"
                                << 1;
    // 0x7F is well within the range, so it is the trailing blank that makes the text invalid as a
    // number.
    QTest::newRow("2.0A trailing blank")
        << Cells{{1, "0x7F "}} << e + "!! COB-ID must be between 0x000 and 0x7FF" << 1;
    QTest::newRow("2.0B 0x1FFFFFFF") << Cells{{1, "0x1FFFFFFF"}, {2, "CAN 2.0B (29 bits)"}} << "" << 0;
    QTest::newRow("2.0B 0x20000000") << Cells{{1, "0x20000000"}, {2, "CAN 2.0B (29 bits)"}}
                                     << e + "!! COB-ID must be between 0x000 and 1FFFFFFF" << 1;
    // The CAN type is judged before the COB-ID, whose limit depends on it, so column 2 is reported
    // although 0x800 stands in column 1.
    QTest::newRow("unknown CAN type refused")
        << Cells{{1, "0x800"}, {2, "x"}} << e + "!! \"x\" is not one of the choices of this column" << 2;
    QTest::newRow("device 0") << Cells{{3, "0"}} << e + "!! Address Device must be between 1 and 247" << 3;
    QTest::newRow("device 248") << Cells{{3, "248"}} << e + "!! Address Device must be between 1 and 247"
                                << 3;
    QTest::newRow("device 247") << Cells{{3, "247"}} << "" << 0;
    QTest::newRow("register 65535") << Cells{{4, "65535"}} << "" << 0;
    QTest::newRow("register 65536") << Cells{{4, "65536"}}
                                    << e + "!! Register Address must be between 0 and 65535" << 4;
    // An empty number has no message of its own; it is reported as out of range.
    QTest::newRow("register empty") << Cells{{4, ""}} << e + "!! Register Address must be between 0 and 65535"
                                    << 4;
    QTest::newRow("type empty") << Cells{{5, ""}} << e + "!! Type not selected" << 5;
    // The quantity limit depends on the type in column 5: 64 for the two status types, 4 for the
    // two register types.
    QTest::newRow("coil 64") << Cells{{5, "Coil Status"}, {6, "64"}} << "" << 0;
    QTest::newRow("coil 65") << Cells{{5, "Coil Status"}, {6, "65"}}
                             << e + "!! N° Register must be between 1 and 64" << 6;
    QTest::newRow("input status 0") << Cells{{5, "Input Status"}, {6, "0"}}
                                    << e + "!! N° Register must be between 1 and 64" << 6;
    QTest::newRow("holding 4") << Cells{{6, "4"}} << "" << 0;
    QTest::newRow("holding 5") << Cells{{6, "5"}} << e + "!! N° Register must be between 1 and 4" << 6;
    QTest::newRow("input register 5")
        << Cells{{5, "Input Register"}, {6, "5"}} << e + "!! N° Register must be between 1 and 4" << 6;
    // Choices are compared with case. The type is refused first, so the quantity 5 isn't judged
    // against either limit.
    QTest::newRow("unknown type refused")
        << Cells{{5, "coil status"}, {6, "5"}}
        << e + "!! \"coil status\" is not one of the choices of this column" << 5;
    // The valid row has 2 registers, which suits a conversion, so only the type can be at fault.
    QTest::newRow("float with input status")
        << Cells{{5, "Input Status"}, {7, "Y"}}
        << e + "!! Float to Int can be enable only with Holding Register or "
               "Input Register"
        << 7;
    // 3 registers pass the range of 1 to 4 and fail only because the conversion accepts 2 or 4.
    QTest::newRow("float with 3 registers")
        << Cells{{6, "3"}, {7, "Y"}} << e + "!! N° Register must be 2 or 4 when Float to Int is enable" << 6;
    QTest::newRow("float with 1 register")
        << Cells{{6, "1"}, {7, "Y"}} << e + "!! N° Register must be 2 or 4 when Float to Int is enable" << 6;
    QTest::newRow("float, 2 registers, no factor")
        << Cells{{7, "Y"}, {8, ""}} << e + "!! Mol Fact must be selected when Float to Int is enable" << 8;
    // A lower-case "y" switches the conversion on, and a factor of blanks counts as not selected.
    QTest::newRow("float lower-case y counts")
        << Cells{{7, "y"}, {8, " "}} << e + "!! Mol Fact must be selected when Float to Int is enable" << 8;
    QTest::newRow("float 4 registers with factor") << Cells{{6, "4"}, {7, "Y"}, {8, "1000"}} << "" << 0;
    QTest::newRow("no float, empty factor") << Cells{{7, "N"}, {8, ""}} << "" << 0;
    QTest::newRow("float never touched") << Cells{{7, ""}, {8, ""}} << "" << 0;
    // "Yes" is refused as text before the rule about register types applies, although Coil Status
    // would break that rule too.
    QTest::newRow("float text Yes refused") << Cells{{5, "Coil Status"}, {7, "Yes"}}
                                            << e + "!! \"Yes\" is not one of the choices of this column" << 7;
    QTest::newRow("float text y") << Cells{{7, "y"}, {6, "2"}} << "" << 0;
    // The factor text is checked even though the conversion is off in this row.
    QTest::newRow("factor text refused")
        << Cells{{8, "10.000"}} << e + "!! \"10.000\" is not one of the choices of this column" << 8;
    QTest::newRow("unlisted factor left to the conversion check") << Cells{{8, "50"}} << "" << 0;
    QTest::newRow("cyclic 1000000") << Cells{{9, "1000000"}} << "" << 0;
    QTest::newRow("cyclic 1000001") << Cells{{9, "1000001"}}
                                    << e + "!! Cyclic Time must be between 0 and 1000000ms" << 9;
    QTest::newRow("cyclic empty") << Cells{{9, ""}} << e + "!! Cyclic Time must be between 0 and 1000000ms"
                                  << 9;
    QTest::newRow("max error not checked, mnemonic empty") << Cells{{10, "lots"}, {11, ""}} << "" << 0;
    QTest::newRow("mnemonic of 256 characters") << Cells{{11, QString(256, 'x')}} << "" << 0;
    // The limit counts characters as typed: line breaks are neither trimmed nor counted by their
    // longer form in the file.
    QTest::newRow("mnemonic of 257 characters")
        << Cells{{11, QString(257, '\n')}} << e + "!! Mnemonic must be at most 256 characters" << 11;
    // Three cells are wrong, and the map's order plays no part: the CAN type is checked first, so
    // it alone is reported.
    QTest::newRow("first failing check only")
        << Cells{{3, "0"}, {9, ""}, {2, ""}} << e + "!! CAN Type not selected" << 2;
}

void TestCobRequestCheck::oneRow()
{
    QFETCH(Cells, cells);
    QFETCH(QString, message);
    QFETCH(int, column);
    const std::optional<CellError> failure = CobRequestCheck::Controllo_dati({rowWith(cells)}, language);
    // A pass is turned into an empty string, so one comparison covers both outcomes. If it fails,
    // the slot returns before the position is compared.
    QCOMPARE(failure ? failure->message : QString(), message);
    if (failure) {
        QCOMPARE(failure->row, 1);
        QCOMPARE(failure->column, column);
    }
}

void TestCobRequestCheck::checkingEndsAtFirstBlankCob()
{
    // Rows 4 and 5 both have the invalid device 0. Row 4 has a blank COB and ends the checking, so
    // row 5 isn't reached, just as CobListFile saves nothing from the first blank COB on.
    const TableRows rows{validRow(), validRow(), validRow(), rowWith({{1, " "}, {3, "0"}}),
                         rowWith({{3, "0"}})};
    QVERIFY(!CobRequestCheck::Controllo_dati(rows, language));
}

void TestCobRequestCheck::blankFirstCobPassesWhateverFollows()
{
    // The blank COB comes before all other rules, so neither the empty CAN type nor device 999 is
    // reported. An empty table passes as well.
    QVERIFY(!CobRequestCheck::Controllo_dati({rowWith({{1, ""}, {2, ""}, {3, "999"}})}, language));
    QVERIFY(!CobRequestCheck::Controllo_dati({}, language));
}

void TestCobRequestCheck::failureNamesItsRow()
{
    // Two valid rows come first, so the expected 3 shows that the row number counts from 1 and
    // agrees between the message and the row field.
    const TableRows rows{validRow(), validRow(), rowWith({{1, "0x800"}})};
    const std::optional<CellError> failure = CobRequestCheck::Controllo_dati(rows, language);
    QVERIFY(failure);
    QCOMPARE(failure->message, QString("Error in row 3!! COB-ID must be between 0x000 and 0x7FF"));
    QCOMPARE(failure->row, 3);
    QCOMPARE(failure->column, 1);
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestCobRequestCheck)
#include "tst_cobrequestcheck.moc"
