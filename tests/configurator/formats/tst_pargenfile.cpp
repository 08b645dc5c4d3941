/*
 * Exercises ParGenFile::read and ParGenFile::write on real files in temporary folders. Reading
 * returns data and an error text together: a missing file or an unusable single element silently
 * gives defaults, while a file that cannot be parsed or holds no parameter gives defaults plus an
 * error. Writing returns an error text that is empty on success. Two fixtures fix the written
 * format byte for byte, and every test makes its own folder, so the tests share no state.
 */
#include "ParGenFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Needed to pass ParGenData through the columns of elementFallbacks_data, which are stored as
// QVariant.
Q_DECLARE_METATYPE(ParGenData)

class TestParGenFile : public QObject {
    Q_OBJECT
private slots:
    void missingFileGivesDefaults();
    void defaultsAreWrittenExactly();
    void typedValuesRoundTripByteForByte();
    void elementFallbacks_data();
    void elementFallbacks();
    void unparsableFileReportsPlaceAndGivesDefaults();
    void fileOfNoParametersIsAnError_data();
    void fileOfNoParametersIsAnError();
    void whiteSpaceOnlyTextSurvives();
    void unstorableCharacterIsRefusedAndFileKept();
    void writeFailureIsReported();
};

namespace {

QByteArray fixture(const QString &name)
{
    // FORMATS_TEST_DATA has to be a string literal, because it is joined to the slash by literal
    // concatenation.
    QFile file(QStringLiteral(FORMATS_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Opens without the Text flag, so line ends are compared exactly as they are on disk.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    // The local QFile closes when the function returns, so the bytes are on disk before the caller
    // reads the path.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

template <typename Change> ParGenData defaultsWith(Change change)
{
    ParGenData d;
    change(d);
    return d;
}

} // namespace

void TestParGenFile::missingFileGivesDefaults()
{
    QTemporaryDir dir;
    const ParGenFile::ReadResult result = ParGenFile::read(dir.filePath("ParGen.xml"));
    QVERIFY(result.error.isEmpty());
    QCOMPARE(result.data, ParGenData());
    // The comparison above would still hold if a default were changed in ParGenData, so three of
    // the defaults are fixed here by value.
    QCOMPARE(result.data.CAN_Baud, 9);
    QCOMPARE(result.data.CAN_COB_HB, QString("0x101"));
    QCOMPARE(result.data.ModbusM_Baudrate, 3);
}

void TestParGenFile::defaultsAreWrittenExactly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    QVERIFY(ParGenFile::write(path, ParGenData()).isEmpty());
    // Element order, white space and line ends all count here; a change to the written layout
    // needs a new fixture.
    QCOMPARE(readAll(path), fixture("ParGen_defaults.xml"));
}

void TestParGenFile::typedValuesRoundTripByteForByte()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    writeAll(path, fixture("ParGen_typed.xml"));

    const ParGenFile::ReadResult result = ParGenFile::read(path);
    QVERIFY(result.error.isEmpty());
    ParGenData expected;
    expected.CAN_Baud = 7;
    expected.CAN_EN_HB = true;
    expected.CAN_COB_Time = "500";
    expected.CAN_COB_HB = "0x181";
    expected.CAN_COB_Type_HB = 1;
    expected.CAN_NB_HB = "3";
    // The double blank and the mixed case must come back as typed. The same holds for the leading
    // blank in " 250" and the dollar sign in "$10": these fields are text and are not normalised
    // to numbers.
    expected.CAN_Data_HB = "AA  bb 0C";
    expected.ModbusM_Serial = 1;
    expected.ModbusM_Baudrate = 7;
    expected.ModbusM_Parity = 2;
    expected.ModbusM_Time_Out = " 250";
    expected.ModbusM_Delay_Cyclic = "$10";
    QCOMPARE(result.data, expected);

    // Written under a second name, so that the comparison sees what write produced and not the
    // input still lying at the first path.
    const QString copy = dir.filePath("copy.xml");
    QVERIFY(ParGenFile::write(copy, result.data).isEmpty());
    QCOMPARE(readAll(copy), fixture("ParGen_typed.xml"));
}

void TestParGenFile::elementFallbacks_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<ParGenData>("expected");

    // Puts the given elements directly below the root, the level at which parameters are looked
    // for.
    const auto root = [](const char *inner) {
        return QByteArray("<General_Parameter>") + inner + "</General_Parameter>";
    };

    // A root without any elements is accepted, unlike a root whose elements are all unknown, which
    // fileOfNoParametersIsAnError covers.
    QTest::newRow("no elements") << root("") << ParGenData();
    // An index that is no entry of the list is dropped and the default 9 stays. No error is
    // reported for it.
    QTest::newRow("baud index outside list") << root("<CAN_Baud>12</CAN_Baud>") << ParGenData();
    QTest::newRow("baud index negative") << root("<CAN_Baud>-1</CAN_Baud>") << ParGenData();
    QTest::newRow("baud not integer text") << root("<CAN_Baud>fast</CAN_Baud>") << ParGenData();
    // Index fields are read as numbers, so $5 gives 5 and a leading blank does no harm.
    QTest::newRow("baud in hex") << root("<CAN_Baud>$5</CAN_Baud>")
                                 << defaultsWith([](auto &d) { d.CAN_Baud = 5; });
    QTest::newRow("baud with leading blank")
        << root("<CAN_Baud> 0</CAN_Baud>") << defaultsWith([](auto &d) { d.CAN_Baud = 0; });
    QTest::newRow("heartbeat 1") << root("<CAN_EN_HB>1</CAN_EN_HB>")
                                 << defaultsWith([](auto &d) { d.CAN_EN_HB = true; });
    QTest::newRow("heartbeat 0") << root("<CAN_EN_HB>0</CAN_EN_HB>") << ParGenData();
    QTest::newRow("heartbeat true") << root("<CAN_EN_HB>true</CAN_EN_HB>") << ParGenData();
    // The switch is compared as text: exactly "1" turns it on. A blank in front, which a number
    // field would tolerate, leaves it off.
    QTest::newRow("heartbeat blank 1") << root("<CAN_EN_HB> 1</CAN_EN_HB>") << ParGenData();
    QTest::newRow("heartbeat empty") << root("<CAN_EN_HB/>") << ParGenData();
    QTest::newRow("edit kept as typed")
        << root("<CAN_COB_HB>0x0181</CAN_COB_HB>") << defaultsWith([](auto &d) { d.CAN_COB_HB = "0x0181"; });
    // Reading does not judge typed fields: "12 ms" is no valid time but is kept.
    QTest::newRow("edit invalid kept") << root("<CAN_COB_Time>12 ms</CAN_COB_Time>")
                                       << defaultsWith([](auto &d) { d.CAN_COB_Time = "12 ms"; });
    // An empty element gives the default, so an emptied field does not come back empty from the
    // file.
    QTest::newRow("edit empty element") << root("<CAN_COB_Time></CAN_COB_Time>") << ParGenData();
    QTest::newRow("edit holding an element") << root("<CAN_COB_Time><a>5</a></CAN_COB_Time>") << ParGenData();
    // A child element spoils the field even when there is text beside it: the 5 is not used.
    QTest::newRow("edit holding text and element")
        << root("<CAN_COB_Time>5<a/></CAN_COB_Time>") << ParGenData();
    // The nested timeout is ignored. The CAN_Baud beside it is a direct child, which keeps the
    // file from being refused as one without parameters; its 9 equals the default, so the result
    // does too.
    QTest::newRow("element deeper than the root's children, beside one")
        << root("<Group><ModbusM_Time_Out>5</ModbusM_Time_Out></Group><CAN_Baud>9</CAN_Baud>")
        << ParGenData();
    QTest::newRow("heartbeat type 2 outside list")
        << root("<CAN_COB_Type_HB>2</CAN_COB_Type_HB>") << ParGenData();
    // 7 is the last index accepted here; the next row shows 8 falling back to the default.
    QTest::newRow("modbus baud 7") << root("<ModbusM_Baudrate>7</ModbusM_Baudrate>")
                                   << defaultsWith([](auto &d) { d.ModbusM_Baudrate = 7; });
    QTest::newRow("modbus baud 8 outside list")
        << root("<ModbusM_Baudrate>8</ModbusM_Baudrate>") << ParGenData();
    QTest::newRow("parity 3 outside list") << root("<ModbusM_Parity>3</ModbusM_Parity>") << ParGenData();
    QTest::newRow("serial 1") << root("<ModbusM_Serial>1</ModbusM_Serial>")
                              << defaultsWith([](auto &d) { d.ModbusM_Serial = 1; });
    // The name of the root element is not compared; its children decide whether the file is
    // usable.
    QTest::newRow("other root name") << QByteArray("<Parameters><CAN_Baud>2</CAN_Baud></Parameters>")
                                     << defaultsWith([](auto &d) { d.CAN_Baud = 2; });
    QTest::newRow("declaration and comment before the root")
        << QByteArray("<?xml version=\"1.0\"?><!-- x --><General_Parameter><CAN_Baud>4</CAN_Baud>"
                      "</General_Parameter>")
        << defaultsWith([](auto &d) { d.CAN_Baud = 4; });
    QTest::newRow("indented file") << QByteArray("<General_Parameter>\n  <ModbusM_Parity>1</ModbusM_Parity>\n"
                                                 "</General_Parameter>\n")
                                   << defaultsWith([](auto &d) { d.ModbusM_Parity = 1; });
}

void TestParGenFile::elementFallbacks()
{
    QFETCH(QByteArray, xml);
    QFETCH(ParGenData, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    writeAll(path, xml);
    const ParGenFile::ReadResult result = ParGenFile::read(path);
    // Fallbacks have to stay silent: each row of the table expects an empty error, whatever was
    // replaced by a default.
    QVERIFY(result.error.isEmpty());
    QCOMPARE(result.data, expected);
}

void TestParGenFile::fileOfNoParametersIsAnError_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("a COB list") << QByteArray(
        "<COB_Request><row COB=\"0x181\" CAN_Type=\"0\"/></COB_Request>");
    // CAN_Baud is a known name, but below Group it is not a child of the root, so the file counts
    // as having no parameters.
    QTest::newRow("parameters one level too deep")
        << QByteArray("<General_Parameter><Group><CAN_Baud>5</CAN_Baud></Group></General_Parameter>");
}

void TestParGenFile::fileOfNoParametersIsAnError()
{
    QFETCH(QByteArray, xml);
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    writeAll(path, xml);
    const ParGenFile::ReadResult result = ParGenFile::read(path);
    QCOMPARE(result.data, ParGenData());
    // The path is compared in native form, because the message shows backslashes on Windows.
    QVERIFY2(result.error.contains(QDir::toNativeSeparators(path)) &&
                 result.error.contains("none of the general parameters"),
             qPrintable(result.error));
}

void TestParGenFile::unparsableFileReportsPlaceAndGivesDefaults()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    // The first two lines are well formed; the end tag in the third does not match its start tag.
    // The baud index 3 has been passed by then, yet the result must be the plain defaults, not a
    // half-read set.
    writeAll(path, "<General_Parameter>\n<CAN_Baud>3</CAN_Baud>\n<CAN_EN_HB>1</CAN_Baud>");
    const ParGenFile::ReadResult result = ParGenFile::read(path);
    QCOMPARE(result.data, ParGenData());
    QVERIFY2(result.error.contains(QDir::toNativeSeparators(path)), qPrintable(result.error));
    QVERIFY2(result.error.contains("line 3"), qPrintable(result.error));
    QVERIFY2(result.error.contains("column"), qPrintable(result.error));
}

void TestParGenFile::whiteSpaceOnlyTextSurvives()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    // XML readers commonly drop text made up of blanks alone. These fields must keep it, in
    // contrast to an empty element, which falls back to the default.
    const ParGenData typed = defaultsWith([](auto &d) {
        d.CAN_Data_HB = "   ";
        d.CAN_COB_Time = " ";
    });
    QVERIFY(ParGenFile::write(path, typed).isEmpty());
    QCOMPARE(ParGenFile::read(path).data, typed);
}

void TestParGenFile::unstorableCharacterIsRefusedAndFileKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    QVERIFY(ParGenFile::write(path, ParGenData()).isEmpty());
    const QByteArray before = readAll(path);

    // XML 1.0 has no way to hold the character U+0001, not even as a reference, so the value
    // cannot be stored at all.
    const ParGenData typed = defaultsWith([](auto &d) { d.CAN_Data_HB = QString("01") + QChar(1); });
    const QString error = ParGenFile::write(path, typed);
    QVERIFY2(error.contains("CAN_Data_HB") && error.contains("U+0001"), qPrintable(error));
    // The refusal must come before the existing file is replaced: the earlier parameters are still
    // there, byte for byte.
    QCOMPARE(readAll(path), before);
}

void TestParGenFile::writeFailureIsReported()
{
    QTemporaryDir dir;
    // The folder does not exist and write is not expected to create it, so opening the file fails
    // on any platform.
    const QString path = dir.filePath("no such folder/ParGen.xml");
    const QString error = ParGenFile::write(path, ParGenData());
    QVERIFY(error.contains(QDir::toNativeSeparators(path)));
    QVERIFY(!QFile::exists(path));
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestParGenFile)
#include "tst_pargenfile.moc"
