/*
 * Runs ConfigurationCheck on small faulty configurations and compares the findings it reports,
 * each squeezed into one line of text. The cases held in memory start from clean() and change a
 * few cells or parameters; the table of rules expects the exact list, so a missing, extra or
 * reordered finding fails. The folder cases write configuration files through ConfigurationFixture
 * and run checkFolder on them, which also brings up faults of reading and composing. The last
 * cases fill a CheckReport by hand and test only its summary line and its rounding.
 */
#include "CheckReport.h"
#include "ConfigurationCheck.h"
#include "ConfigurationFixture.h"
#include "LanguageTable.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

using Change = std::function<void(ConfigurationData &)>;

const QString standard = QStringLiteral("CAN 2.0A (11 bits)");
const QString extended = QStringLiteral("CAN 2.0B (29 bits)");

// A cyclic read of two holding registers on a COB-ID that no CANopen range holds.
QStringList request(const QString &cob = QStringLiteral("0x010"))
{
    // The cases change cells by index: 0 COB-ID, 2 slave, 3 address, 4 register type, 5 count, 6
    // Float to Int, 7 Mol Fact, 8 Cyclic Time. A finding counts columns from 1, so a fault put
    // into cell 5 is expected at column 6.
    return {cob, standard, "1", "0", "Holding Register", "2", "N", "1", "1000", "3", "Read"};
}

QStringList setting(const QString &cob = QStringLiteral("0x020"))
{
    return {cob, standard, "1", "100", "Holding Register", "1", "Write"};
}

// One read and one write that trouble nobody: the fault of each case is added to it.
ConfigurationData clean()
{
    // Parameters not set here keep the defaults of ConfigurationData, and the expected lists rely
    // on those raising nothing. The rows use different COB-IDs, and the read's 1000 ms leave ample
    // room for one Modbus cycle.
    ConfigurationData data;
    data.requests = {request()};
    data.settings = {setting()};
    return data;
}

LanguageTable english()
{
    // Each call gives a table of its own, so a case can load another language over it without
    // changing the texts of the others.
    LanguageTable language;
    language.Fill_Default_Language();
    return language;
}

QString place(const Finding &f)
{
    // A finding on a table cell has no parameter, so its line ends in a space, which the expected
    // strings must carry too. A finding that belongs to no file leaves the part before the first
    // colon empty, as in "note canopen-pdo :0:0 ".
    return QStringLiteral("%1 %2 %3:%4:%5 %6")
        .arg(Finding::severityWord(f.severity), f.rule, Finding::fileName(f.file), QString::number(f.row),
             QString::number(f.column), f.parameter);
}

QStringList places(const CheckReport &report)
{
    QStringList result;
    for (const Finding &finding : report.findings)
        result.append(place(finding));
    return result;
}

} // namespace

// Lets a QTest column hold a Change. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)

class TestConfigurationCheck : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once for
    // each row it made; the two names must stay paired.
    void rules_data();
    void rules();
    void cleanConfigurationHasNoFinding();
    void everyFailedCellOfARowIsAFinding();
    void findingTextsComeFromTheLanguageTable();
    void overlapOfOneAddressNamesIt_data();
    void overlapOfOneAddressNamesIt();
    void findingsInItalian();
    void folderRowsAfterABlankCobIdAreChecked();
    void folderWhatComposeRefuses();
    void folderTooManyRecords();
    void summaryLine();
    void percentages_data();
    void percentages();
};

void TestConfigurationCheck::rules_data()
{
    // The type streamed into a row must be exactly the column's type, which is why every lambda
    // below is wrapped in Change.
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("expected"); // every finding: severity rule file:row:column parameter

    QTest::newRow("cell error") << Change([](ConfigurationData &d) { d.requests[0][0] = "0x800"; })
                                << QStringList{"error cell-check COB_Request.xml:1:1 "};
    QTest::newRow("parameter errors, all of them")
        << Change([](ConfigurationData &d) {
               // Checking goes on after the first bad parameter. Row and column are 0 because a
               // parameter sits in no table cell; its name tells where to look.
               d.parGen.ModbusM_Time_Out = "65536";
               d.parGen.ModbusM_Delay_Cyclic = "";
           })
        << QStringList{"error parameter-check ParGen.xml:0:0 ModbusM_Time_Out",
                       "error parameter-check ParGen.xml:0:0 ModbusM_Delay_Cyclic"};
    // 16 and 0x010 are the same number: COB-IDs are compared by value, not by their text. Both
    // rows that share one get a finding.
    QTest::newRow("same COB-ID across the tables")
        << Change([](ConfigurationData &d) { d.settings[0][0] = "16"; })
        << QStringList{"warning duplicate-cob COB_Request.xml:1:1 ",
                       "warning duplicate-cob COB_Setting.xml:1:1 "};
    QTest::newRow("same COB-ID, other frame format") << Change([](ConfigurationData &d) {
        d.settings[0][0] = "0x010";
        d.settings[0][1] = extended;
    }) << QStringList{};
    QTest::newRow("same COB-ID within a table") << Change([](ConfigurationData &d) {
        d.requests.append(request("0x10"));
        // Cyclic Time 0 brings no finding of its own and does not take the row out of the
        // duplicate check.
        d.requests[1][8] = "0";
    })
                                                << QStringList{"warning duplicate-cob COB_Request.xml:1:1 ",
                                                               "warning duplicate-cob COB_Request.xml:2:1 "};
    QTest::newRow("heartbeat on a row's COB-ID")
        << Change([](ConfigurationData &d) {
               // 0x20 is the COB-ID of the write, so the clash is reported twice: on the parameter
               // and on the row. The next case leaves CAN_EN_HB alone, and the same number then
               // raises nothing.
               d.parGen.CAN_EN_HB = true;
               d.parGen.CAN_COB_HB = "0x20";
           })
        << QStringList{"warning heartbeat-cob ParGen.xml:0:0 CAN_COB_HB",
                       "warning heartbeat-cob COB_Setting.xml:1:1 "};
    QTest::newRow("heartbeat off on a row's COB-ID")
        << Change([](ConfigurationData &d) { d.parGen.CAN_COB_HB = "0x20"; }) << QStringList{};
    QTest::newRow("overlapping writes") << Change([](ConfigurationData &d) {
        d.settings[0][5] = "4"; // 100 … 103
        d.settings.append(setting("0x021"));
        // The second write touches only the last address of the first, 100 + 4 - 1 = 103. The
        // finding goes to the later row, on its address cell.
        d.settings[1][3] = "103";
    }) << QStringList{"warning write-overlap COB_Setting.xml:2:4 "};
    QTest::newRow("adjacent writes, other slave, coils") << Change([](ConfigurationData &d) {
        d.settings[0][5] = "4";
        d.settings.append(setting("0x021"));
        // 104 is the first address past 100 to 103, so the ranges only touch. The two rows after
        // it do write to address 100, but one goes to slave 2 and the other to coils, and neither
        // counts as an overlap.
        d.settings[1][3] = "104";
        d.settings.append(setting("0x022"));
        d.settings[2][2] = "2";
        d.settings.append(setting("0x023"));
        d.settings[3][4] = "Coil Status";
    }) << QStringList{};
    // The start address itself is still valid; two registers from 65535 would end at 65536. The
    // finding therefore sits on the count, column 6, and not on the address.
    QTest::newRow("address beyond 65535") << Change([](ConfigurationData &d) { d.requests[0][3] = "65535"; })
                                          << QStringList{"warning address-overflow COB_Request.xml:1:6 "};
    QTest::newRow("CANopen SDO range") << Change([](ConfigurationData &d) { d.requests[0][0] = "0x601"; })
                                       << QStringList{"note canopen-reserved COB_Request.xml:1:1 "};
    QTest::newRow("CANopen transmit PDO read")
        << Change([](ConfigurationData &d) { d.requests[0][0] = "0x181"; })
        << QStringList{"note canopen-pdo COB_Request.xml:1:1 "};
    // The direction decides: 0x181 in a read row gets the mild canopen-pdo note above, while the
    // same COB-ID in a write row counts as reserved. Receive PDOs are the ones accepted for
    // writes.
    QTest::newRow("CANopen transmit PDO written to")
        << Change([](ConfigurationData &d) { d.settings[0][0] = "0x181"; })
        << QStringList{"note canopen-reserved COB_Setting.xml:1:1 "};
    // 0x57F is 0x500 + 127, the highest receive PDO identifier of CANopen's default assignment, so
    // this case holds the upper edge of the range.
    QTest::newRow("CANopen receive PDO written to")
        << Change([](ConfigurationData &d) { d.settings[0][0] = "0x57F"; })
        << QStringList{"note canopen-pdo COB_Setting.xml:1:1 "};
    // When PDOs are used in their intended direction and the heartbeat lies at 0x701, the notes of
    // the single rows give way to one that names no file and no row. Compare the two single PDO
    // cases above, which point at their rows.
    QTest::newRow("PDOs used as CANopen intends: one note for all") << Change([](ConfigurationData &d) {
        d.requests[0][0] = "0x181";
        d.requests.append(request("0x282"));
        d.settings[0][0] = "0x201";
        d.parGen.CAN_EN_HB = true;
        d.parGen.CAN_COB_HB = "0x701";
    }) << QStringList{"note canopen-pdo :0:0 "};
    QTest::newRow("Float to Int, Mol Fact outside its list") << Change([](ConfigurationData &d) {
        d.requests[0][6] = "Y";
        d.requests[0][7] = "50";
    }) << QStringList{"warning mol-fact COB_Request.xml:1:8 "};
    QTest::newRow("Float to Int, Mol Fact not a number") << Change([](ConfigurationData &d) {
        // A lower-case y passes as a choice, since column 7 gets no finding. Text that is no
        // number is an error of the cell and does not bring the mol-fact warning as well.
        d.requests[0][6] = "y";
        d.requests[0][7] = "ten";
    }) << QStringList{"error cell-check COB_Request.xml:1:8 "};
    QTest::newRow("Float to Int, Mol Fact in its list") << Change([](ConfigurationData &d) {
        d.requests[0][6] = "Y";
        // The leading zero does no harm: 0100 is matched against the list as the number 100.
        d.requests[0][7] = "0100";
    }) << QStringList{};
    QTest::newRow("Mol Fact outside its list without Float to Int")
        << Change([](ConfigurationData &d) { d.requests[0][7] = "50"; }) << QStringList{};
    QTest::newRow("29-bit COB-ID is no CANopen frame") << Change([](ConfigurationData &d) {
        d.requests[0][0] = "0x601";
        d.requests[0][1] = extended;
    }) << QStringList{};
    QTest::newRow("Modbus cycle longer than a Cyclic Time") << Change([](ConfigurationData &d) {
        // Two reads of 2 registers at 9600 baud with 100 ms delay: 2 × 127.5 = 255 ms.
        d.requests.append(request("0x011"));
        // The cycle of 255 ms is longer than these 250 ms but shorter than the 1000 ms of the
        // first read, so only row 2 is reported.
        d.requests[1][8] = "250";
    }) << QStringList{"warning modbus-cycle COB_Request.xml:2:9 "};
    // 95 bit times for each frame of two registers; 115200 baud without delay keeps the Modbus
    // cycle at 5.2 ms.
    const auto canLoad = [](const QString &cyclicTime) {
        // The text is captured by value because the change runs later, in rules(), when the
        // argument of canLoad is long gone.
        return Change([cyclicTime](ConfigurationData &d) {
            // At this rate a frame of 95 bits takes 9.5 ms. The cyclic times below then give 9.5 /
            // 6 = 158 %, 9.5 / 12 = 79 %, 9.5 / 18 = 53 % and 9.5 / 20 = 47.5 %, one on each side
            // of the limits 100, 70 and 50.
            d.parGen.CAN_Baud = 0; // 10000 bit/s
            d.parGen.ModbusM_Baudrate = 7;
            d.parGen.ModbusM_Delay_Cyclic = "0";
            d.requests[0][8] = cyclicTime;
        });
    };
    // One read of 2 registers at 9600 baud keeps the line 27.5 ms busy.
    const auto serialLoad = [](const QString &cyclicTime) {
        return Change([cyclicTime](ConfigurationData &d) {
            d.parGen.ModbusM_Delay_Cyclic = "0";
            d.requests[0][8] = cyclicTime;
        });
    };
    // 27.5 / 27 is 101.9 %. With no delay the cycle is as long as the busy time, so it also
    // exceeds the Cyclic Time and both warnings appear.
    QTest::newRow("serial line load above 100 %")
        << serialLoad("27")
        << QStringList{"warning modbus-cycle COB_Request.xml:1:9 ",
                       "warning serial-load ParGen.xml:0:0 ModbusM_Baudrate"};
    // 27.5 / 28 is 98.2 %, just under the limit, and the cycle fits too.
    QTest::newRow("serial line load 100 %") << serialLoad("28") << QStringList{};
    QTest::newRow("CAN load above 100 %")
        << canLoad("6") << QStringList{"error can-load ParGen.xml:0:0 CAN_Baud"};
    QTest::newRow("CAN load above 70 %")
        << canLoad("12") << QStringList{"warning can-load ParGen.xml:0:0 CAN_Baud"};
    QTest::newRow("CAN load above 50 %")
        << canLoad("18") << QStringList{"note can-load ParGen.xml:0:0 CAN_Baud"};
    QTest::newRow("CAN load below 50 %") << canLoad("20") << QStringList{};
}

void TestConfigurationCheck::rules()
{
    QFETCH(Change, change);
    QFETCH(QStringList, expected);
    // The change works on a fresh configuration for every row, so no case sees the edits of
    // another.
    ConfigurationData data = clean();
    change(data);
    QCOMPARE(places(ConfigurationCheck::check(data, english())), expected);
}

void TestConfigurationCheck::cleanConfigurationHasNoFinding()
{
    const CheckReport report = ConfigurationCheck::check(clean(), english());
    // On failure the message lists the findings themselves; a stray one here would also upset the
    // exact lists of rules().
    QVERIFY2(report.findings.isEmpty(), qPrintable(places(report).join('\n')));
    QVERIFY(!report.hasErrorOrWarning());
}

void TestConfigurationCheck::everyFailedCellOfARowIsAFinding()
{
    // The editor's OK names only the first of these; the check names them all, and goes on with
    // the next rows.
    ConfigurationData data = clean();
    data.requests[0][2] = "0";       // device address
    data.requests[0][5] = "5";       // count of registers
    data.requests[0][8] = "1000001"; // cyclic time
    data.requests.append(request("0x011"));
    // The empty register type of row 2 is expected after the three faults of row 1: findings come
    // row by row, and by column within a row.
    data.requests[1][4] = "";
    QCOMPARE(places(ConfigurationCheck::check(data, english())),
             (QStringList{"error cell-check COB_Request.xml:1:3 ", "error cell-check COB_Request.xml:1:6 ",
                          "error cell-check COB_Request.xml:1:9 ", "error cell-check COB_Request.xml:2:5 "}));
}

void TestConfigurationCheck::findingTextsComeFromTheLanguageTable()
{
    ConfigurationData data = clean();
    data.requests[0][0] = "0x800";
    data.settings[0][0] = "0x601";
    const CheckReport report = ConfigurationCheck::check(data, english());
    // QCOMPARE leaves the function on a mismatch, so the two at() calls below cannot run past the
    // end of the list.
    QCOMPARE(report.findings.size(), 2);
    QCOMPARE(report.findings.at(0).text, QStringLiteral("COB-ID must be between 0x000 and 0x7FF"));
    QCOMPARE(
        report.findings.at(1).text,
        QStringLiteral("COB-ID 0x601 lies in the CANopen SDO (client to server) range: a CANopen network "
                       "may misread it"));
}

void TestConfigurationCheck::overlapOfOneAddressNamesIt_data()
{
    QTest::addColumn<QString>("quantity"); // of the earlier write, at address 100
    QTest::addColumn<QString>("text");
    QTest::newRow("one address") << "1"
                                 << "Overlaps the address 100 that row 1 writes to the same slave";
    // The text names the whole range of the earlier write, 100 + 4 - 1 = 103, although the later
    // one hits only address 100.
    QTest::newRow("a range") << "4"
                             << "Overlaps the addresses 100 to 103 that row 1 writes to the same slave";
}

void TestConfigurationCheck::overlapOfOneAddressNamesIt()
{
    QFETCH(QString, quantity);
    QFETCH(QString, text);
    ConfigurationData data = clean();
    data.settings[0][5] = quantity;
    data.settings.append(setting("0x021"));
    data.settings[1][3] = "100";
    const CheckReport report = ConfigurationCheck::check(data, english());
    QCOMPARE(report.findings.size(), 1);
    QCOMPARE(report.findings.first().text, text);
}

void TestConfigurationCheck::findingsInItalian()
{
    LanguageTable italian = english();
    // The file is read on top of the built-in texts. SHIPPED_LANGUAGES must be a string literal,
    // since it is joined to the file name at compile time.
    QVERIFY(italian.Read_Language_File(QStringLiteral(SHIPPED_LANGUAGES "/Italiano.lng")));
    ConfigurationData data = clean();
    data.settings[0][0] = "0x601";
    data.settings.append(setting("0x021"));
    data.settings[1][3] = "100";
    QStringList texts;
    for (const Finding &finding : ConfigurationCheck::check(data, italian).findings)
        texts << finding.text;
    QVERIFY2(texts.join('\n').contains("SDO (dal client al server)"), qPrintable(texts.join('\n')));
    // The space after 100 pins the end of the number, so that 1000 or 1001 would not match.
    QVERIFY2(texts.join('\n').contains("all'indirizzo 100 "), qPrintable(texts.join('\n')));
}

void TestConfigurationCheck::folderRowsAfterABlankCobIdAreChecked()
{
    // The image carries every row of a file, also those an editor would not save.
    QTemporaryDir folder;
    ConfigurationFixture configuration(folder.path());
    configuration.writeRequests(
        {ConfigurationFixture::requestRow("COB=0x010"), ConfigurationFixture::requestRow("COB=;CycTime=0")});
    const CheckReport report = ConfigurationCheck::checkFolder(folder.path(), english());
    QStringList rules;
    for (const Finding &finding : report.findings)
        rules.append(place(finding));
    // The blank COB-ID is reported as a cell of row 2, and composing the image fails as well. That
    // second finding belongs to no single file, hence the empty name. Only these two are looked
    // for, so others may stand beside them.
    QVERIFY2(rules.contains("error cell-check COB_Request.xml:2:1 "), qPrintable(rules.join('\n')));
    QVERIFY2(rules.contains("error compose :0:0 "), qPrintable(rules.join('\n')));
}

void TestConfigurationCheck::folderWhatComposeRefuses()
{
    QTemporaryDir folder;
    ConfigurationFixture configuration(folder.path());
    // With the field gone, the file counts as unreadable as a whole: one finding at 0:0 whose text
    // must name the field, and none for single cells.
    configuration.writeSettings({ConfigurationFixture::settingRow("-Mnemonic")});
    const CheckReport report = ConfigurationCheck::checkFolder(folder.path(), english());
    QCOMPARE(report.findings.size(), 1);
    QCOMPARE(place(report.findings.first()), QStringLiteral("error file-read COB_Setting.xml:0:0 "));
    QVERIFY(report.findings.first().text.contains("Mnemonic"));
}

void TestConfigurationCheck::folderTooManyRecords()
{
    QTemporaryDir folder;
    ConfigurationFixture configuration(folder.path());
    // 500 + 525 = 1025 records, one more than fit together, though neither table alone comes near
    // the limit.
    configuration.writeRequests(ConfigurationFixture::repeated(ConfigurationFixture::requestRow(), 500));
    configuration.writeSettings(ConfigurationFixture::repeated(ConfigurationFixture::settingRow(), 525));
    const CheckReport report = ConfigurationCheck::checkFolder(folder.path(), english());
    // The repeated rows may raise other findings too, so the list is searched instead of compared.
    QVERIFY(std::any_of(report.findings.begin(), report.findings.end(), [](const Finding &f) {
        return f.rule == "too-many-records" && f.severity == Finding::Severity::Error &&
               f.text == "1025 records together, more than the 1024 the device can take";
    }));
}

void TestConfigurationCheck::summaryLine()
{
    CheckReport report;
    Finding warning;
    warning.severity = Finding::Severity::Warning;
    // A default Finding counts as an error, which gives the two errors of the text. Figures are
    // rounded up: 411.2 ms becomes 412 and 17.01 % becomes 18 %, while 35 stays.
    report.findings = {Finding(), Finding(), warning};
    report.modbusCycleMs = 411.2;
    report.serialLoadPercent = 35;
    report.canLoadPercent = 17.01;
    QCOMPARE(
        report.summary(english()),
        QStringLiteral(
            "2 errors, 1 warning \u2014 estimated Modbus cycle 412 ms (serial line 35 %), CAN load 18 %"));
    QCOMPARE(CheckReport().summary(english()),
             QStringLiteral(
                 "No problems found \u2014 estimated Modbus cycle 0 ms (serial line 0 %), CAN load 0 %"));
}

void TestConfigurationCheck::percentages_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing") << 0.0 << "0";
    QTest::newRow("a trace") << 0.02 << "< 1";
    // Plain rounding up would make this 1; anything between 0 and 1 is shown as "< 1" so that a
    // trace is told from a full percent.
    QTest::newRow("just below 1") << 0.99 << "< 1";
    QTest::newRow("1") << 1.0 << "1";
    QTest::newRow("above 1, rounded up") << 1.2 << "2";
}

void TestConfigurationCheck::percentages()
{
    QFETCH(double, percent);
    QFETCH(QString, expected);
    QCOMPARE(CheckReport::percentText(percent), expected);
}

#include "TestEntry.h"
// This main creates no GUI application, so no case here may open a window. The .moc file has to be
// included because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestConfigurationCheck)
#include "tst_configurationcheck.moc"
