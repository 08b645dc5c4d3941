/*
 * Drives TableCsv in both directions: bytes go through importText or importFile into rows, and
 * rows go through exportRows or exportFile into bytes that must import to the same table. An
 * import reports at three levels, which the tests keep apart: an error rejects the whole file and
 * leaves no rows, a problem names a line or cell while the rows stay, and a note tells what was
 * ignored. allProblems adds the checks of the table editor to the problems found while reading.
 * The English and Italian language tables are shared and must be filled by initTestCase first;
 * they supply the column titles and the messages.
 */
#include "CobRequestTable.h"
#include "LanguageTable.h"
#include "TableCsv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// CSV import and export of the table editors, as spreadsheets write and read the files.
class TestTableCsv : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void spreadsheetInputs_data();
    void spreadsheetInputs();
    void choicesAndShortForms_data();
    void choicesAndShortForms();
    void brokenInputs_data();
    void brokenInputs();
    void sheetEdges_data();
    void sheetEdges();
    void formulaLikeCellsAreProtected();
    void unknownAndRepeatedColumnsAreNoted();
    void editorChecksNameLineAndColumn();
    void exportThenImportGivesSameTable_data();
    void exportThenImportGivesSameTable();
    void exportQuotesAndUsesCurrentTitles();
    void separatorFollowsDecimalComma();
    void largeFileIsRefused();

private:
    LanguageTable english;
    LanguageTable italian;
};

namespace {

// Follows the column order of the imported rows. There is no row number column here, although an
// export writes one in front.
const char *const RequestHeader = "COB-ID,CAN Type,Address Device,Register Address,Type,N\u00B0 Register,"
                                  "Float to Int,Mol Fact,Cyclic Time,Max Error,Mnemonic";

// Holds the cells in the full form an import must produce: a field "11" in the file has to arrive
// as "CAN 2.0A (11 bits)".
QStringList requestRow(const QString &cob, const QString &mnemonic = QStringLiteral("Pump"))
{
    return {cob, "CAN 2.0A (11 bits)", "1", "100", "Holding Register", "2", "N", "1", "0", "0", mnemonic};
}

TableCsv italianAware(const LanguageTable &italian)
{
    TableCsv csv(TableCsv::Table::Request);
    // Italian titles are accepted in addition: the tests that use this object pass the English
    // table to importText and read files with either kind of header.
    csv.acceptTitlesOf(italian);
    return csv;
}

} // namespace

void TestTableCsv::initTestCase()
{
    english.Fill_Default_Language();
    // The defaults come first, and the shipped file is then read over them.
    italian.Fill_Default_Language();
    // If this fails in initTestCase, Qt Test runs none of the test functions, so a missing
    // language file shows up once and not in every test.
    QVERIFY(italian.Read_Language_File(QStringLiteral(SHIPPED_LANGUAGES "/Italiano.lng")));
}

void TestTableCsv::spreadsheetInputs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TableRows>("rows");
    // The line on which each row begins, counted from 1 with the header included. Messages quote
    // it, so it has to match what a text editor shows.
    QTest::addColumn<QList<int>>("lines");

    const QByteArray header(RequestHeader);
    const QByteArray line1 = "0x181,CAN 2.0A (11 bits),1,100,Holding Register,2,N,1,0,0,Pump";
    const TableRows one{requestRow("0x181")};
    QTest::newRow("comma, LF") << header + '\n' + line1 + '\n' << one << QList<int>{2};
    QTest::newRow("CRLF, no last line end") << header + "\r\n" + line1 << one << QList<int>{2};
    // Neither the byte-order mark nor the empty line at the end may turn into a column name or a
    // row.
    QTest::newRow("BOM, CRLF, empty last line") << "\xEF\xBB\xBF" + header + "\r\n" + line1 + "\r\n\r\n"
                                                << one << QList<int>{2};
    QByteArray semicolon = header + '\n' + line1 + '\n';
    // No cell of this line contains a comma, so replacing all of them changes separators and
    // nothing else.
    semicolon.replace(',', ';');
    QTest::newRow("semicolon") << semicolon << one << QList<int>{2};
    QTest::newRow("quoted separators, quotes and a line break")
        << header +
               "\n0x181,CAN 2.0A (11 bits),1,100,Holding Register,2,N,1,0,0,\"Pump, \"\"A\"\"\r\nhall 2\"\n"
               "0x182,CAN 2.0A (11 bits),1,100,Holding Register,2,N,1,0,0,Fan\n"
        << TableRows{requestRow("0x181", "Pump, \"A\"\nhall 2"), requestRow("0x182", "Fan")}
        << QList<int>{2, 4};
    QTest::newRow("reordered columns, keys, empty rows skipped")
        << QByteArray("Mnemonic,COB,CAN_Type,ID_Modbus,Address_Word,Type,Quantity,Float_To_Int,Mol_Fact,"
                      "CycTime,Max_Error\n,,,,,,,,,,\nPump,0x181,2.0A,1,100,Holding,2,N,1,0,0\n")
        << one << QList<int>{3};
    // The leading row number is dropped without a note, and its 7 has no influence on the place of
    // the row. The short forms 11, 3 and "no" become full choices.
    QTest::newRow("Italian titles, semicolon, with row numbers")
        << QByteArray(
               "N\xC2\xB0;COB-ID;Tipo CAN;Indirizzo dispositivo;Indirizzo registro;Tipo;N\xC2\xB0 registri;"
               "Float a Int;Fatt. molt.;Tempo ciclico;Errori max;Mnemonico\r\n"
               "7;0x181;11;1;100;3;2;no;1;0;0;Pump\r\n")
        << one << QList<int>{2};
    QTest::newRow("missing columns stay empty")
        << QByteArray("COB-ID,Mnemonic\n0x181,Pump\n")
        << TableRows{{"0x181", "", "", "", "", "", "", "", "", "", "Pump"}} << QList<int>{2};
    // The byte E8 followed by a line feed is not valid UTF-8, so the text is read as Windows-1252,
    // where it is an e with a grave accent.
    QTest::newRow("Windows-1252 text")
        << QByteArray("COB-ID;Mnemonic\n0x181;Caf\xE8\n")
        << TableRows{{"0x181", "", "", "", "", "", "", "", "", "", "Caf\u00E8"}} << QList<int>{2};
}

void TestTableCsv::spreadsheetInputs()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TableRows, rows);
    QFETCH(QList<int>, lines);
    // The second argument is the largest number of rows the table takes.
    const TableCsv::Import import = italianAware(italian).importText(bytes, 500, english);
    QVERIFY2(import.error.isEmpty(), qPrintable(import.error));
    QCOMPARE(import.rows, rows);
    QCOMPARE(import.lines, lines);
    // Holds what was found while reading. Columns that are absent or cells out of range come from
    // allProblems, so the row with two columns passes here.
    QVERIFY(import.problems.isEmpty());
    QVERIFY2(import.notes.isEmpty(), qPrintable(import.notes.join('\n')));
}

void TestTableCsv::choicesAndShortForms_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("cell"); // empty: refused
    using C = CobRequestTable::Column;
    QTest::newRow("exact CAN type") << int(C::CanType) << "CAN 2.0B (29 bits)"
                                    << "CAN 2.0B (29 bits)";
    // Letter case does not matter: "2.0a" finds the same choice as "2.0A".
    QTest::newRow("2.0A") << int(C::CanType) << "2.0a"
                          << "CAN 2.0A (11 bits)";
    // The number of bits is enough to name a CAN type; 11 works in the same way, but 12 matches
    // neither.
    QTest::newRow("29") << int(C::CanType) << "29"
                        << "CAN 2.0B (29 bits)";
    QTest::newRow("CAN type 12") << int(C::CanType) << "12"
                                 << "";
    QTest::newRow("Holding") << int(C::Type) << "holding"
                             << "Holding Register";
    // A type can be given as its Modbus function code: 4 reads input registers, 3 reads holding
    // registers.
    QTest::newRow("function 4") << int(C::Type) << "4"
                                << "Input Register";
    // A shortened name is accepted when it leads to a single choice, which is why "Holding" works
    // and "Input" does not.
    QTest::newRow("Input is ambiguous") << int(C::Type) << "Input"
                                        << "";
    // Function 6 writes a register, and the choices of this table are reads.
    QTest::newRow("function 6 writes") << int(C::Type) << "6"
                                       << "";
    QTest::newRow("y") << int(C::FloatToInt) << "y"
                       << "Y";
    QTest::newRow("Yes") << int(C::FloatToInt) << "Yes"
                         << "Y";
    QTest::newRow("maybe") << int(C::FloatToInt) << "maybe"
                           << "";
    // Blanks around the field are ignored. Being a number is not enough, though: 5 is refused
    // below because it is not among the factors offered.
    QTest::newRow("factor 1000") << int(C::MolFact) << " 1000 "
                                 << "1000";
    QTest::newRow("factor 5") << int(C::MolFact) << "5"
                              << "";
}

void TestTableCsv::choicesAndShortForms()
{
    QFETCH(int, column);
    QFETCH(QString, field);
    QFETCH(QString, cell);
    QCOMPARE(TableCsv(TableCsv::Table::Request).choiceOf(column, field), cell);
}

void TestTableCsv::brokenInputs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    const QByteArray header = QByteArray(RequestHeader) + '\n';
    const QByteArray row = "0x181,11,1,100,3,2,N,1,0,0,Pump\n";
    QTest::newRow("binary") << header + row + "0x182,\x01\x02\x03\n"
                            << "Line 3: the file is not text";
    // The length is given because a conversion from the bare literal would stop at the zero byte.
    QTest::newRow("NUL") << header + QByteArray("ab\0cd", 5) << "Line 2: the file is not text";
    // The error names the line where the quote opens. The text after it is swallowed up to the end
    // of the file, so the last line would be of no help in finding the place.
    QTest::newRow("quote never closed") << header + row + row + "0x183,11,1,100,3,2,N,1,0,0,\"Pump\n" + row
                                        << "Line 4: a quote is never closed";
    QTest::newRow("501 rows") << header + row.repeated(501) << "Line 502: more than 500 rows for the table";
    QTest::newRow("empty") << QByteArray("\xEF\xBB\xBF\r\n") << "Line 1: the file is empty";
    QTest::newRow("no known column") << QByteArray("a,b\n1,2\n")
                                     << "Line 1: the header names no column of this table";
    QTest::newRow("no COB-ID") << QByteArray("Mnemonic,Type\nPump,3\n")
                               << "Line 1: the header has no COB-ID column";
    // Starts with the signature of a ZIP archive, the container of .xlsx and .ods files. It is
    // recognised before the general test for text, so the user gets advice instead of "not text".
    QTest::newRow("workbook")
        << QByteArray("PK\x03\x04\x14\x00\x06\x00", 8)
        << "The file is a spreadsheet workbook (.xlsx, .ods or .xls), not CSV: save the sheet "
           "as CSV in the spreadsheet program, then import that file";
}

void TestTableCsv::brokenInputs()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const TableCsv::Import import = TableCsv(TableCsv::Table::Request).importText(bytes, 500, english);
    QCOMPARE(import.error, error);
    // An error and rows never come together in these cases, so a caller does not receive half a
    // table.
    QVERIFY(import.rows.isEmpty());
}

void TestTableCsv::sheetEdges_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("column"); // the cell looked at, in the first row
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QStringList>("problems"); // every problem listed, in order
    QTest::addColumn<QStringList>("notes");
    using C = CobRequestTable::Column;
    // The Max Error column is left out on purpose of no case: the cases without problems show that
    // its absence is not reported, while that of Address Device is.
    const QByteArray comma =
        "COB-ID,CAN Type,Address Device,Register Address,Type,N\xC2\xB0 Register,Float to Int,"
        "Mol Fact,Cyclic Time,Mnemonic\r\n";
    QByteArray semicolon = comma;
    semicolon.replace(',', ';');
    const auto row = [](const QByteArray &floatToInt, const QByteArray &factor, char separator = ',') {
        QByteArray line = "0x181,11,1,100,3,2,F,M,0,Pump\r\n";
        // F and M in the line above are placeholders. The first value put in must not contain a
        // capital M, or the second replacement would change it too.
        line.replace('F', floatToInt).replace('M', factor);
        if (separator != ',')
            line.replace(',', separator);
        return line;
    };
    const int F = C::FloatToInt;
    const int M = C::MolFact;
    // Spreadsheets write truth values in their own language. These words are understood without a
    // matching language table.
    QTest::newRow("German WAHR") << semicolon + row("WAHR", "1", ';') << F << "Y" << QStringList{}
                                 << QStringList{};
    QTest::newRow("German FALSCH") << semicolon + row("FALSCH", "1", ';') << F << "N" << QStringList{}
                                   << QStringList{};
    QTest::newRow("Italian VERO") << semicolon + row("VERO", "1", ';') << F << "Y" << QStringList{}
                                  << QStringList{};
    QTest::newRow("French FAUX") << semicolon + row("FAUX", "1", ';') << F << "N" << QStringList{}
                                 << QStringList{};
    QTest::newRow("Spanish VERDADERO")
        << comma + row("VERDADERO", "1") << F << "Y" << QStringList{} << QStringList{};
    QTest::newRow("Portuguese N\u00C3O")
        << semicolon + row("N\xC3\x83O", "1", ';') << F << "N" << QStringList{} << QStringList{};
    // The refused text remains in the cell for the user to correct. Both the import and the editor
    // check could object to it, but it must be listed once.
    QTest::newRow("refused value stays, named once")
        << comma + row("maybe", "1") << F << "maybe"
        << QStringList{"Line 2, Float to Int: \"maybe\" is not one of the choices of this column"}
        << QStringList{};
    // In a semicolon file the point groups thousands, so 10.000 is ten thousand.
    QTest::newRow("grouped factor, semicolon file")
        << semicolon + row("Y", "10.000", ';') << M << "10000" << QStringList{} << QStringList{};
    QTest::newRow("grouped factor, comma file")
        << comma + row("Y", "\"10,000\"") << M << "10000" << QStringList{} << QStringList{};
    // In a comma file the point is the decimal sign, so the same 10.000 is ten with an empty
    // fraction and becomes "10".
    QTest::newRow("decimal point in a comma file")
        << comma + row("Y", "10.000") << M << "10" << QStringList{} << QStringList{};
    QTest::newRow("factor with a fraction")
        << comma + row("Y", "1.5") << M << "1.5"
        << QStringList{"Line 2, Mol Fact: \"1.5\" is not one of the choices of this column"} << QStringList{};
    // Changes the device address 1 to 1.00E+03. The number is not converted back to 1000, because
    // digits may have been lost in this notation; the cell is kept and reported.
    QByteArray scientific = comma + row("N", "1");
    scientific.replace(",1,100,", ",1.00E+03,100,");
    QTest::newRow("scientific number")
        << scientific << int(C::AddressDevice) << "1.00E+03"
        << QStringList{"Line 2, Address Device: \"1.00E+03\" is not a whole number"} << QStringList{};
    QByteArray currency = comma + row("N", "1");
    currency.replace(",100,", ",\"$201.00\",");
    QTest::newRow("currency") << currency << int(C::RegisterAddress) << "$201.00"
                              << QStringList{"Line 2, Register Address: \"$201.00\" is not a whole number"}
                              << QStringList{};
    QByteArray noDevice = comma + row("N", "1");
    // Removes the title and the matching cell, so the remaining fields stay below their own
    // titles.
    noDevice.replace("Address Device,", "").replace(",1,100,", ",100,");
    QTest::newRow("missing column named once")
        << noDevice + noDevice.mid(noDevice.indexOf('\n') + 1) << int(C::AddressDevice) << ""
        << QStringList{"Line 1: the column \"Address Device\" is missing"} << QStringList{};
    QByteArray tabs = comma + row("N", "1");
    tabs.replace(',', '\t');
    QTest::newRow("tab-separated") << tabs << int(C::Mnemonic) << "Pump" << QStringList{} << QStringList{};
    // The sep= line is an instruction that some spreadsheets read. It is skipped without a note,
    // unlike the title line in the next case.
    QTest::newRow("sep= line") << "sep=;\r\n" + semicolon + row("N", "1", ';') << int(C::Mnemonic) << "Pump"
                               << QStringList{} << QStringList{};
    QTest::newRow("title line") << "COB Request of the boiler\r\n" + comma + row("N", "1") << int(C::Mnemonic)
                                << "Pump" << QStringList{}
                                << QStringList{"Line 1 is above the header and was ignored"};
}

void TestTableCsv::sheetEdges()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, column);
    QFETCH(QString, cell);
    QFETCH(QStringList, problems);
    QFETCH(QStringList, notes);
    const TableCsv csv(TableCsv::Table::Request);
    const TableCsv::Import import = csv.importText(bytes, 500, english);
    QVERIFY2(import.error.isEmpty(), qPrintable(import.error));
    // Column numbers start at 1 and list positions at 0. value() gives an empty string for a
    // missing row or cell instead of failing.
    QCOMPARE(import.rows.value(0).value(column - 1), cell);
    QStringList texts;
    for (const TableCsv::Problem &problem : csv.allProblems(import, english))
        texts.append(csv.problemText(problem, english));
    QCOMPARE(texts, problems);
    QCOMPARE(import.notes, notes);
}

void TestTableCsv::formulaLikeCellsAreProtected()
{
    const TableCsv csv(TableCsv::Table::Setting);
    // Each of the first six begins with a character that gets an apostrophe in front on export,
    // the apostrophe itself included.
    const QStringList mnemonics{"=A1+1", "+1", "-x", "@SUM(A1)", "\tpad", "'quoted", "plain"};
    TableRows rows;
    for (const QString &mnemonic : mnemonics)
        rows.append({"0x201", "CAN 2.0A (11 bits)", "2", "7", "Coil Status", "8", mnemonic});
    const QByteArray bytes = csv.exportRows(rows, english, ',');
    QVERIFY(bytes.contains(",'=A1+1\r\n"));
    QVERIFY(bytes.contains(",'@SUM(A1)\r\n"));
    // An apostrophe that belongs to the text has to be doubled: the import removes one, and
    // without the second the user's own would be lost.
    QVERIFY(bytes.contains(",''quoted\r\n"));
    QVERIFY(bytes.contains(",plain\r\n"));
    QCOMPARE(csv.importText(bytes, 500, english).rows, rows);
}

void TestTableCsv::unknownAndRepeatedColumnsAreNoted()
{
    const TableCsv::Import import =
        TableCsv(TableCsv::Table::Request)
            .importText("COB-ID,Colour,COB,Type\n0x181,red,0x999,Coil,extra\n", 500, english);
    QVERIFY(import.error.isEmpty());
    QCOMPARE(import.notes, (QStringList{"Column \"Colour\" is unknown and was ignored",
                                        "Column \"COB\" appears twice; the second is ignored"}));
    QCOMPARE(import.rows.value(0).value(0), "0x181");
    QCOMPARE(import.rows.value(0).value(4), "Coil Status");
    QCOMPARE(import.problems.size(), 1);
    QCOMPARE(import.problems.first().line, 2);
}

void TestTableCsv::editorChecksNameLineAndColumn()
{
    const TableCsv csv(TableCsv::Table::Request);
    const QByteArray bytes = QByteArray(RequestHeader) + "\n0x181,11,1,100,3,2,N,1,0,0,ok\n"
                                                         "0x800,11,0,100,Holding Registers,2,N,1,0,0,bad\n"
                                                         "0x183,eleven,1,100,3,2,N,1,0,0,bad choice\n"
                                                         ",11,1,100,3,2,N,1,0,0,no COB\n";
    const TableCsv::Import import = csv.importText(bytes, 500, english);
    QVERIFY(import.error.isEmpty());
    QStringList texts;
    for (const TableCsv::Problem &problem : csv.allProblems(import, english))
        texts.append(csv.problemText(problem, english));
    QCOMPARE(texts,
             (QStringList{
                 "Line 3, COB-ID: COB-ID must be between 0x000 and 0x7FF",
                 "Line 3, Address Device: Address Device must be between 1 and 247",
                 "Line 4, CAN Type: \"eleven\" is not one of the choices of this column",
                 "Line 5, COB-ID: the COB-ID is empty: this row and every row after it would not be saved",
             }));
    QCOMPARE(csv.problemText(csv.importText(bytes, 500, italian).problems.first(), italian),
             "Riga 4, Tipo CAN: \"eleven\" non \u00E8 una delle scelte di questa colonna");
}

void TestTableCsv::exportThenImportGivesSameTable_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<TableRows>("rows");
    // Chosen to strain the format: both separators and quotes in one cell, a leading blank, a line
    // break, empty cells and a text that looks like a formula.
    const TableRows requests{
        requestRow("0x181", "Pump; \"main\", hall"),
        requestRow(" 0x182", "two\nlines"),
        {"0x18000001", "CAN 2.0B (29 bits)", "247", "65535", "Coil Status", "64", "", "", "1000000", "", ""},
        {"9", "CAN 2.0A (11 bits)", "1", "0", "Input Register", "4", "Y", "100000", "50", "3", "=SUM(A1)"}};
    const TableRows settings{{"0x201", "CAN 2.0A (11 bits)", "2", "40001", "Holding Register", "1", "Valve"},
                             {"0x202", "CAN 2.0A (11 bits)", "2", "7", "Coil Status", "8", ""}};
    QTest::newRow("requests, English, comma")
        << int(TableCsv::Table::Request) << "en" << QChar(',') << requests;
    QTest::newRow("requests, Italian, semicolon")
        << int(TableCsv::Table::Request) << "it" << QChar(';') << requests;
    QTest::newRow("settings, Italian, comma")
        << int(TableCsv::Table::Setting) << "it" << QChar(',') << settings;
    // A header without rows is a valid file and gives an empty table, not the error for an empty
    // file.
    QTest::newRow("empty table") << int(TableCsv::Table::Setting) << "en" << QChar(',') << TableRows{};
}

void TestTableCsv::exportThenImportGivesSameTable()
{
    QFETCH(int, table);
    QFETCH(QString, language);
    QFETCH(QChar, separator);
    QFETCH(TableRows, rows);
    const LanguageTable &current = language == u"it" ? italian : english;
    TableCsv csv{TableCsv::Table(table)};
    // Needed before the import, so that the titles the export writes in the current language are
    // recognised again.
    csv.acceptTitlesOf(current);
    QTemporaryDir folder;
    const QString path = folder.filePath("table.csv");
    // An empty string means that the file was written; a failure would show its text in the test
    // output.
    QCOMPARE(csv.exportFile(path, rows, current, separator), QString());
    const TableCsv::Import import = csv.importFile(path, 500, current);
    QVERIFY2(import.error.isEmpty(), qPrintable(import.error));
    QCOMPARE(import.rows, rows);
    QVERIFY(import.problems.isEmpty());
    QVERIFY(import.notes.isEmpty());
}

void TestTableCsv::exportQuotesAndUsesCurrentTitles()
{
    const TableCsv csv(TableCsv::Table::Setting);
    const QByteArray bytes = csv.exportRows(
        {{"0x201", "CAN 2.0A (11 bits)", "2", "7", "Coil Status", "8", "a;b \"c\""}}, italian, ';');
    // Titles follow the language table, while choices such as Coil Status keep their English form.
    // The export adds a byte-order mark, a row number column and CRLF line ends, and quotes the
    // mnemonic because it holds the separator and quotes.
    QCOMPARE(bytes,
             QByteArray("\xEF\xBB\xBFN\xC2\xB0;COB-ID;Tipo CAN;Indirizzo dispositivo;Indirizzo registro;"
                        "Tipo;N\xC2\xB0 registri;Mnemonico\r\n"
                        "1;0x201;CAN 2.0A (11 bits);2;7;Coil Status;8;\"a;b \"\"c\"\"\"\r\n"));
}

void TestTableCsv::separatorFollowsDecimalComma()
{
    // Where the comma is the decimal sign it cannot also separate fields, so these locales get a
    // semicolon.
    QCOMPARE(TableCsv::separatorFor(QLocale(QLocale::Italian, QLocale::Italy)), QChar(';'));
    QCOMPARE(TableCsv::separatorFor(QLocale(QLocale::German, QLocale::Germany)), QChar(';'));
    QCOMPARE(TableCsv::separatorFor(QLocale(QLocale::English, QLocale::UnitedStates)), QChar(','));
}

void TestTableCsv::largeFileIsRefused()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("big.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One byte over the limit, reached without writing any content. The file would also fail as
    // non-text, so the message checked below shows that the size is tested first.
    QVERIFY(file.resize(TableCsv::MaxBytes + 1));
    file.close();
    const TableCsv::Import import = TableCsv(TableCsv::Table::Request).importFile(path, 500, english);
    QVERIFY(import.error.startsWith("The file cannot be read: "));
    QVERIFY(import.error.contains("larger than"));
    QVERIFY(import.rows.isEmpty());
}

#include "TestEntry.h"
QTEST_MAIN(TestTableCsv)
#include "tst_tablecsv.moc"
