/*
 * Checks how COB lists travel between table rows and their XML file, in the request and the
 * setting format. A read test puts a file into a temporary folder, loads it with CobListFile::read
 * and compares cells; a write test looks at the bytes on disk or at what compose returns. Reading
 * hands back rows together with an error text, so a partly loaded list carries both, while writing
 * hands back an empty optional on success. The test slots share no state and can run in any order.
 */
#include "CobListFile.h"
#include "CobRequestTable.h"
#include "CobSettingTable.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data, which supplies its table. Renaming one of a pair without the other leaves the test
// without its rows.
class TestCobListFile : public QObject {
    Q_OBJECT
private slots:
    void requestFileRoundTripsByteForByte();
    void settingFileRoundTripsByteForByte();
    void savedRowsEndAtFirstBlankCob();
    void blankFirstCobSavesNoRows();
    void storedCodes_data();
    void storedCodes();
    void readCodes_data();
    void readCodes();
    void missingOptionalAttributesGetDefaults();
    void badRowStopsReading_data();
    void badRowStopsReading();
    void otherRootNameIsReadTheSame();
    void rowsBeyond500AreReported();
    void exactly500RowsLoadSilently();
    void unparsableFileGivesEmptyTableAndPlace();
    void missingFileGivesNoRowsAndNoError();
    void unstorableCellIsNamedAndFileKept();
    void writeFailureIsReported();
};

namespace {

// Used as a column type in the test tables, so that one table can mix rows for both formats;
// formatOf turns it into the real format.
enum class Kind { Request, Setting };

CobListFormat formatOf(Kind kind)
{
    return kind == Kind::Request ? CobRequestTable::format() : CobSettingTable::format();
}

// Reads in binary mode, so line endings take part in the byte comparisons. FORMATS_TEST_DATA must
// expand to a string literal, because it is joined to "/" at compile time. A missing fixture
// aborts the run, since no comparison would mean anything without it.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(FORMATS_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// A file that can't be opened reads as an empty array, so a comparison with a non-empty fixture
// fails normally instead of aborting the run.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. The QFile closes when the function returns, which flushes the
// bytes before the caller reads the path again.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

// Builds the XML of a request row with the required attributes only; the ones behind cells 7, 8
// and 10 are left out. The arguments go in unescaped, so cob must already be valid attribute text
// and extra must begin with a blank.
QByteArray requestRow(const QByteArray &cob, const QByteArray &extra = {})
{
    return "<row COB=\"" + cob +
           "\" CAN_Type=\"0\" ID_Modbus=\"1\" Address_Word=\"0\" Type=\"2\" Quantity=\"1\" CycTime=\"0\" "
           "Mnemonic=\"m\"" +
           extra + "/>";
}

// Unlike a request row this has no CycTime, and its Type 1 means Holding Register, which is code 2
// in the request format.
QByteArray settingRow(const QByteArray &cob)
{
    return "<row COB=\"" + cob +
           "\" CAN_Type=\"0\" ID_Modbus=\"1\" Address_Word=\"0\" Type=\"1\" Quantity=\"1\" Mnemonic=\"m\"/>";
}

// A full, valid request row with the given COB-ID.
QStringList requestCells(const QString &cob)
{
    // The cells stand in column order, so column n of an error message is index n - 1 here: the
    // Mnemonic, column 11, is index 10.
    return {cob, "CAN 2.0A (11 bits)", "1", "0", "Holding Register", "1", "N", "1", "0", "0", "m"};
}

} // namespace

// Reading and writing back must lose nothing, so numbers have to stay as the text that was typed:
// a cell "0x10" may not come back as "16".
void TestCobListFile::requestFileRoundTripsByteForByte()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("COB_Request.xml");
    writeAll(path, fixture("COB_Request_typed.xml"));

    const CobListFile::ReadResult result = CobListFile::read(path, CobRequestTable::format());
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(result.rows.size(), 4);
    // The last cell shows that XML entities are decoded on reading; the byte comparison at the end
    // shows that they are encoded again in the same form.
    QCOMPARE(result.rows.at(0), QStringList({"0x181", "CAN 2.0A (11 bits)", "1", "0x10", "Holding Register",
                                             "2", "Y", "100", "1000", "3", "Oil & <temp> \"A\""}));
    // The blank before the COB-ID survives. Cells 7 and 8 stay empty because empty attributes are
    // kept as they are; attributes that are absent would give "N" and "1".
    QCOMPARE(result.rows.at(1), QStringList({" 0x1FFFFFFF", "CAN 2.0B (29 bits)", "247", "65535",
                                             "Coil Status", "64", "", "", "0", "", ""}));
    QCOMPARE(result.rows.at(2).at(4), QString("Input Status"));
    QCOMPARE(result.rows.at(3).at(4), QString("Input Register"));
    QCOMPARE(result.rows.at(3).at(6), QString("y"));
    // An XML parser turns a raw line break inside an attribute into a space, so this cell survives
    // only because the file holds it as a character reference.
    QCOMPARE(result.rows.at(3).at(10), QString("two\nlines"));

    // The copy goes to a second path, so the comparison can't succeed merely because the source
    // file was left untouched.
    const QString copy = dir.filePath("copy.xml");
    QVERIFY(!CobListFile::write(copy, CobRequestTable::format(), result.rows));
    QCOMPARE(readAll(copy), fixture("COB_Request_typed.xml"));
}

// The setting counterpart compares the whole table at once: seven cells a row, with the trailing
// blank of the second COB-ID and the "$FFFF" notation kept as typed.
void TestCobListFile::settingFileRoundTripsByteForByte()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("COB_Setting.xml");
    writeAll(path, fixture("COB_Setting_typed.xml"));

    const CobListFile::ReadResult result = CobListFile::read(path, CobSettingTable::format());
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(result.rows,
             TableRows({{"0x201", "CAN 2.0A (11 bits)", "3", "100", "Coil Status", "16", "Lamps"},
                        {"0x18FF0001 ", "CAN 2.0B (29 bits)", "247", "$FFFF", "Holding Register", "4",
                         "Set point & limit"}}));

    const QString copy = dir.filePath("copy.xml");
    QVERIFY(!CobListFile::write(copy, CobSettingTable::format(), result.rows));
    QCOMPARE(readAll(copy), fixture("COB_Setting_typed.xml"));
}

void TestCobListFile::savedRowsEndAtFirstBlankCob()
{
    // The fourth COB holds just a space and a tab, which counts as blank. The fifth row is valid
    // but lies behind it, so it must be dropped as well.
    TableRows rows{requestCells("1"), requestCells("2"), requestCells("3"), requestCells(" \t"),
                   requestCells("5")};
    QCOMPARE(CobListFile::savedRowCount(rows), 3);

    QTemporaryDir dir;
    const QString path = dir.filePath("COB_Request.xml");
    QVERIFY(!CobListFile::write(path, CobRequestTable::format(), rows));
    const CobListFile::ReadResult back = CobListFile::read(path, CobRequestTable::format());
    // The file has to agree with savedRowCount: of the five rows, the first three come back.
    QCOMPARE(back.rows, rows.mid(0, 3));
}

void TestCobListFile::blankFirstCobSavesNoRows()
{
    QStringList first = requestCells("");
    const TableRows rows{first, requestCells("2")};
    // With no row to save, compose still gives a complete document: an empty root and the version
    // comment after it. The root is named COB_Request for the setting format too. The rows here
    // have request width, which doesn't matter as none of them is written.
    QCOMPARE(CobListFile::compose(CobSettingTable::format(), rows),
             QByteArray("<COB_Request/><!--SW_VERSION = 1.105-->"));
}

// Lists the attribute text that a cell is stored as. The column counts from 1, as in CellError,
// and storedCodes subtracts 1 to index the row.
void TestCobListFile::storedCodes_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("stored");

    QTest::newRow("2.0A") << Kind::Request << 2 << "CAN 2.0A (11 bits)"
                          << "CAN_Type"
                          << "0";
    QTest::newRow("2.0B") << Kind::Request << 2 << "CAN 2.0B (29 bits)"
                          << "CAN_Type"
                          << "1";
    // The choice is matched with case: any text other than the exact 2.0A wording is stored as 1,
    // the code for 2.0B.
    QTest::newRow("can type other case") << Kind::Request << 2 << "can 2.0a (11 bits)"
                                         << "CAN_Type"
                                         << "1";
    QTest::newRow("coil status") << Kind::Request << 5 << "Coil Status"
                                 << "Type"
                                 << "0";
    QTest::newRow("input status") << Kind::Request << 5 << "Input Status"
                                  << "Type"
                                  << "1";
    QTest::newRow("holding register") << Kind::Request << 5 << "Holding Register"
                                      << "Type"
                                      << "2";
    QTest::newRow("input register") << Kind::Request << 5 << "Input Register"
                                    << "Type"
                                    << "3";
    // Unknown text isn't refused by compose but falls to the last code of the format, 3 here.
    QTest::newRow("unknown request type") << Kind::Request << 5 << "Coil status"
                                          << "Type"
                                          << "3";
    QTest::newRow("setting coil") << Kind::Setting << 5 << "Coil Status"
                                  << "Type"
                                  << "0";
    QTest::newRow("setting holding") << Kind::Setting << 5 << "Holding Register"
                                     << "Type"
                                     << "1";
    // Input Status isn't a choice of the setting format, so it falls to that format's last code,
    // 1, the same as Holding Register.
    QTest::newRow("setting unknown") << Kind::Setting << 5 << "Input Status"
                                     << "Type"
                                     << "1";
    QTest::newRow("setting 2.0A") << Kind::Setting << 2 << "CAN 2.0A (11 bits)"
                                  << "CAN_Type"
                                  << "0";
    QTest::newRow("cob as typed") << Kind::Setting << 1 << " 0x0101"
                                  << "COB"
                                  << " 0x0101";
}

void TestCobListFile::storedCodes()
{
    QFETCH(Kind, kind);
    QFETCH(int, column);
    QFETCH(QString, cell);
    QFETCH(QString, attribute);
    QFETCH(QString, stored);

    const CobListFormat format = formatOf(kind);
    // The row must have as many cells as the format has data columns, so its length comes from the
    // format and the same code serves both kinds. The filler "1" keeps the other cells from being
    // empty.
    QStringList cells(format.dataColumns, "1");
    cells[column - 1] = cell;
    if (column != 1)
        cells[0] = "0x100";
    QDomDocument document;
    QVERIFY(document.setContent(CobListFile::compose(format, {cells})));
    // The output is parsed rather than searched as text, so the check doesn't depend on attribute
    // order or escaping. For an absent attribute attribute() gives an empty string, which matches
    // none of the expected codes.
    QCOMPARE(document.documentElement().firstChildElement("row").attribute(attribute), stored);
}

// The reverse direction of storedCodes, which is not symmetrical: unknown text is stored as a
// code, but an unknown code is read as an empty cell.
void TestCobListFile::readCodes_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("canType");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("canCell");
    QTest::addColumn<QString>("typeCell");

    QTest::newRow("0 0") << Kind::Request << QByteArray("0") << QByteArray("0") << "CAN 2.0A (11 bits)"
                         << "Coil Status";
    QTest::newRow("1 3") << Kind::Request << QByteArray("1") << QByteArray("3") << "CAN 2.0B (29 bits)"
                         << "Input Register";
    // The CAN type is tested against zero and not against 1, so -5 also reads as 2.0B.
    QTest::newRow("any non-zero is 2.0B")
        << Kind::Request << QByteArray("-5") << QByteArray("2") << "CAN 2.0B (29 bits)"
        << "Holding Register";
    // An integer outside the known codes is no error: the row still loads, with the type cell left
    // blank.
    QTest::newRow("type 7 leaves cell empty")
        << Kind::Request << QByteArray("0") << QByteArray("7") << "CAN 2.0A (11 bits)"
        << "";
    QTest::newRow("type -1 leaves cell empty")
        << Kind::Request << QByteArray("0") << QByteArray("-1") << "CAN 2.0A (11 bits)"
        << "";
    // Codes are accepted in hexadecimal with either prefix, so "$0" reads as 0 and "0x1" as 1.
    QTest::newRow("hex codes") << Kind::Request << QByteArray("$0") << QByteArray("0x1")
                               << "CAN 2.0A (11 bits)"
                               << "Input Status";
    QTest::newRow("setting 1 is holding")
        << Kind::Setting << QByteArray("0") << QByteArray("1") << "CAN 2.0A (11 bits)"
        << "Holding Register";
    // Code 2 is Holding Register for a request but lies beyond the two setting codes, 0 and 1.
    QTest::newRow("setting 2 leaves cell empty")
        << Kind::Setting << QByteArray("1") << QByteArray("2") << "CAN 2.0B (29 bits)"
        << "";
}

void TestCobListFile::readCodes()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, canType);
    QFETCH(QByteArray, type);
    QFETCH(QString, canCell);
    QFETCH(QString, typeCell);

    QTemporaryDir dir;
    const QString path = dir.filePath("list.xml");
    // One row text serves both formats: CycTime is required for a request, and the setting format
    // reads past it without an error.
    writeAll(path, "<COB_Request><row COB=\"1\" CAN_Type=\"" + canType +
                       "\" ID_Modbus=\"1\" Address_Word=\"0\" Type=\"" + type +
                       "\" Quantity=\"1\" CycTime=\"0\" Mnemonic=\"\"/></COB_Request>");
    const CobListFile::ReadResult result = CobListFile::read(path, formatOf(kind));
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(result.rows.size(), 1);
    QCOMPARE(result.rows.at(0).at(1), canCell);
    QCOMPARE(result.rows.at(0).at(4), typeCell);
}

void TestCobListFile::missingOptionalAttributesGetDefaults()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("COB_Request.xml");
    writeAll(path, "<COB_Request>" + requestRow("0x10") + "</COB_Request>");
    const CobListFile::ReadResult result = CobListFile::read(path, CobRequestTable::format());
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    // The slice covers columns 7 and 8. value(0) gives an empty list if no row was loaded, so the
    // comparison fails instead of indexing out of range.
    QCOMPARE(result.rows.value(0).mid(6, 2), QStringList({"N", "1"}));
    QCOMPARE(result.rows.value(0).at(9), QString("0"));
}

// The column "loaded" is the number of good rows before the bad one. Reading stops there, so valid
// rows that follow are left out too.
void TestCobListFile::badRowStopsReading_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<QString>("expected"); // part of the message naming the row and the attribute

    // Row 3 is complete but isn't loaded. Row 2 lacks several attributes, and the message names
    // COB.
    QTest::newRow("request row 2 without COB")
        << Kind::Request << requestRow("1") + "<row CAN_Type=\"0\"/>" + requestRow("3") << 1
        << "row 2 has no attribute \"COB\"";
    QTest::newRow("request row 3 without CycTime")
        << Kind::Request
        << requestRow("1") + requestRow("2") +
               "<row COB=\"3\" CAN_Type=\"0\" ID_Modbus=\"1\" Address_Word=\"0\" Type=\"2\" Quantity=\"1\" "
               "Mnemonic=\"\"/>"
        << 2 << "row 3 has no attribute \"CycTime\"";
    // "A" would be a hexadecimal digit, but without a prefix it isn't taken as a number.
    QTest::newRow("request CAN_Type not an integer")
        << Kind::Request << requestRow("1") + requestRow("2").replace("CAN_Type=\"0\"", "CAN_Type=\"A\"") << 1
        << "row 2, attribute \"CAN_Type\" holds \"A\", which is not an integer";
    // An attribute that is present but empty is reported as a bad value, not as a missing
    // attribute.
    QTest::newRow("request empty Type") << Kind::Request << requestRow("1").replace("Type=\"2\"", "Type=\"\"")
                                        << 0 << "row 1, attribute \"Type\" holds \"\"";
    QTest::newRow("setting row without Mnemonic")
        << Kind::Setting << settingRow("1") + settingRow("2").replace(" Mnemonic=\"m\"", "") << 1
        << "row 2 has no attribute \"Mnemonic\"";
    QTest::newRow("setting row without Quantity")
        << Kind::Setting << settingRow("1").replace(" Quantity=\"1\"", "") << 0
        << "row 1 has no attribute \"Quantity\"";
    // A comment takes up a row position, so it is reported as row 2 and ends the reading just as a
    // broken row does.
    QTest::newRow("comment among the rows")
        << Kind::Setting << settingRow("1") + "<!-- note -->" + settingRow("3") << 1
        << "row 2 is not an element";
}

void TestCobListFile::badRowStopsReading()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, rows);
    QFETCH(int, loaded);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("list.xml");
    writeAll(path, "<COB_Request>" + rows + "</COB_Request>");
    const CobListFile::ReadResult result = CobListFile::read(path, formatOf(kind));
    QCOMPARE(result.rows.size(), loaded);
    QVERIFY2(result.error.contains(path), qPrintable(result.error));
    QVERIFY2(result.error.contains(expected), qPrintable(result.error));
    // The user must be told that saving the shortened table would drop the remaining rows from the
    // file.
    QVERIFY2(result.error.contains("will not be saved"), qPrintable(result.error));
}

// The root element's name isn't checked on reading; only its child rows count.
void TestCobListFile::otherRootNameIsReadTheSame()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("COB_Setting.xml");
    writeAll(path, "<Something_Else>" + settingRow("0x1") + settingRow("0x2") + "</Something_Else>");
    const CobListFile::ReadResult result = CobListFile::read(path, CobSettingTable::format());
    QVERIFY(result.error.isEmpty());
    QCOMPARE(result.rows.size(), 2);
    QCOMPARE(result.rows.at(1).at(0), QString("0x2"));
}

// Two rows over the limit: the first 500 are kept in file order, and the message gives the full
// count, 502, so reading must count past the cut.
void TestCobListFile::rowsBeyond500AreReported()
{
    QByteArray rows;
    for (int i = 1; i <= 502; ++i)
        rows += settingRow(QByteArray::number(i));
    QTemporaryDir dir;
    const QString path = dir.filePath("COB_Setting.xml");
    writeAll(path, "<COB_Request>" + rows + "</COB_Request>");
    const CobListFile::ReadResult result = CobListFile::read(path, CobSettingTable::format());
    QCOMPARE(result.rows.size(), 500);
    QCOMPARE(result.rows.last().at(0), QString("500"));
    QVERIFY2(result.error.contains("502 rows") && result.error.contains("after row 500"),
             qPrintable(result.error));
    QVERIFY(result.error.contains("will not be saved"));
}

// The boundary case: the limit itself is allowed, and the warning starts at row 501.
void TestCobListFile::exactly500RowsLoadSilently()
{
    QByteArray rows;
    for (int i = 1; i <= 500; ++i)
        rows += requestRow(QByteArray::number(i));
    QTemporaryDir dir;
    const QString path = dir.filePath("COB_Request.xml");
    writeAll(path, "<COB_Request>" + rows + "</COB_Request>");
    const CobListFile::ReadResult result = CobListFile::read(path, CobRequestTable::format());
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(result.rows.size(), 500);
}

void TestCobListFile::unparsableFileGivesEmptyTableAndPlace()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("COB_Request.xml");
    writeAll(path, "<COB_Request>\n" + requestRow("1") + "\n<row COB=\"2\"\n</COB_Request>");
    const CobListFile::ReadResult result = CobListFile::read(path, CobRequestTable::format());
    QVERIFY(result.rows.isEmpty());
    QVERIFY2(result.error.contains(path) && result.error.contains("line 4"), qPrintable(result.error));
}

// A list that hasn't been saved yet is a normal state, so it gives an empty table without a
// message, unlike a file that exists but can't be parsed.
void TestCobListFile::missingFileGivesNoRowsAndNoError()
{
    QTemporaryDir dir;
    const CobListFile::ReadResult result =
        CobListFile::read(dir.filePath("COB_Request.xml"), CobRequestTable::format());
    QVERIFY(result.rows.isEmpty());
    QVERIFY(result.error.isEmpty());
}

void TestCobListFile::unstorableCellIsNamedAndFileKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("COB_Request.xml");
    const TableRows good{requestCells("1"), requestCells("2")};
    QVERIFY(!CobListFile::write(path, CobRequestTable::format(), good));
    // Taken after a successful write, so the later comparisons show whether a refused write
    // touched the file.
    const QByteArray before = readAll(path);

    TableRows bad = good;
    // XML 1.0 doesn't allow the control character U+001B, even as a character reference, so the
    // cell can't be stored. Index [1][10] must be reported as row 2, column 11.
    bad[1][10] = QString("Pump") + QChar(0x1B);
    const std::optional<CellError> error = CobListFile::write(path, CobRequestTable::format(), bad);
    QVERIFY(error);
    QCOMPARE(error->row, 2);
    QCOMPARE(error->column, 11);
    QVERIFY2(error->message.contains("Mnemonic") && error->message.contains("U+001B"),
             qPrintable(error->message));
    QCOMPARE(readAll(path), before);

    // A cell of line breaks takes five bytes each in the file (&#10;): a table that would come out
    // larger than the readers take is not written either, and the file stays readable.
    bad[1][10] = QString(4 * 1024 * 1024, QChar(u'\n'));
    // The new text replaced the control character, so size is the only reason left to refuse. This
    // cell alone needs 4194304 × 5 = 20971520 bytes.
    const std::optional<CellError> tooLarge = CobListFile::write(path, CobRequestTable::format(), bad);
    QVERIFY(tooLarge);
    QVERIFY2(tooLarge->message.contains("more than the"), qPrintable(tooLarge->message));
    QCOMPARE(readAll(path), before);
    // Reading the file back shows that it still loads as the first table, beyond being unchanged
    // on disk.
    QCOMPARE(CobListFile::read(path, CobRequestTable::format()).rows, good);
}

void TestCobListFile::writeFailureIsReported()
{
    QTemporaryDir dir;
    // The folder doesn't exist, so the file can't be created there whatever the rows hold.
    const QString path = dir.filePath("missing folder/COB_Request.xml");
    const std::optional<CellError> error =
        CobListFile::write(path, CobRequestTable::format(), {requestCells("1")});
    QVERIFY(error);
    // Rows count from 1, so row 0 marks an error that belongs to the file and not to a cell.
    QCOMPARE(error->row, 0);
    QVERIFY(error->message.contains(path));
}

#include "TestEntry.h"
// Runs the tests without creating an application object. The moc include has to follow, because
// the class with Q_OBJECT is defined in this source file.
QTEST_APPLESS_MAIN(TestCobListFile)
#include "tst_coblistfile.moc"
