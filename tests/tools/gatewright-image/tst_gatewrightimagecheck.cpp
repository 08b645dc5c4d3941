/*
 * Runs the check command of gatewright-image on temporary configuration folders and compares its
 * exit code and its text or JSON output with exact expectations. The tests on real folders start
 * from the rows of writeClean, which no rule minds, then overwrite or add one part to provoke the
 * findings they want, and hand the folder to runCheck. Pinned exit codes are 0 for no finding
 * worse than a note, 4 for warnings, 1 as soon as there is an error and 2 for a wrong call.
 */
#include "ConfigurationFixture.h"
#include "ToolRun.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct CheckRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Puts the command word in front, so callers pass what follows check. The bytes are decoded as
// UTF-8 because the summary line holds a dash outside ASCII that is compared literally.
CheckRun runCheck(const QStringList &arguments)
{
    const ToolRun run = runTool(QStringList{"check"} + arguments);
    return {run.exitCode, QString::fromUtf8(run.out), QString::fromUtf8(run.err)};
}

// A read and a write on COB-IDs that no rule minds.
void writeClean(const ConfigurationFixture &configuration)
{
    // The two numbers must differ: a request and a setting on the same COB-ID draw the
    // duplicate-cob warning, as the json test shows.
    configuration.writeRequests({ConfigurationFixture::requestRow("COB=0x010")});
    configuration.writeSettings({ConfigurationFixture::settingRow("COB=0x020")});
}

} // namespace

class TestGatewrightImageCheck : public QObject {
    Q_OBJECT
private slots:
    void exitCodes_data();
    void exitCodes();
    void linesNameSeverityPlaceRuleAndText();
    void everyFindingOnOneLine();
    void json();
    void usageErrors_data();
    void usageErrors();
};

void TestGatewrightImageCheck::exitCodes_data()
{
    QTest::addColumn<QString>("settingChanges");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("clean") << "COB=0x020" << 0;
    QTest::newRow("a note only") << "COB=0x201" << 0; // a receive PDO written to, as CANopen means it
    // 0x010 is the COB-ID of the request row from writeClean, so the two rows clash.
    QTest::newRow("warnings only") << "COB=0x010" << 4;
    // The clash stays and an ID_Modbus of 0 adds an error, so this row also proves that errors
    // outrank warnings in the exit code.
    QTest::newRow("errors") << "COB=0x010;ID_Modbus=0" << 1;
}

void TestGatewrightImageCheck::exitCodes()
{
    QFETCH(QString, settingChanges);
    QFETCH(int, exitCode);
    QTemporaryDir configurationFolder;
    const ConfigurationFixture configuration(configurationFolder.path());
    writeClean(configuration);
    // Replaces the setting row of writeClean; the request row on 0x010 stays.
    configuration.writeSettings({ConfigurationFixture::settingRow(settingChanges)});
    const CheckRun run = runCheck({configurationFolder.path()});
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
    QVERIFY(run.err.isEmpty());
}

void TestGatewrightImageCheck::linesNameSeverityPlaceRuleAndText()
{
    QTemporaryDir configurationFolder;
    const ConfigurationFixture configuration(configurationFolder.path());
    // 70000 is above the limit of 65535, and 0x20 is the same number as the 0x020 of the setting
    // row, so this brings one error and one clash that is reported from both sides.
    configuration.writeParGen("CAN_EN_HB=1;CAN_COB_HB=0x20;ModbusM_Time_Out=70000");
    writeClean(configuration);
    const CheckRun run = runCheck({configurationFolder.path()});
    QCOMPARE(run.exitCode, 1);
    // The error comes before the warnings, a place is file:field for ParGen.xml and
    // file:row:column for a list, and the last empty string stands for the newline that ends the
    // summary.
    QCOMPARE(run.out.split('\n'),
             (QStringList{
                 "error ParGen.xml:ModbusM_Time_Out parameter-check Error! Modbus TimeOut must to be between "
                 "0 and 65535 ms",
                 "warning ParGen.xml:CAN_COB_HB heartbeat-cob The heartbeat uses the COB-ID of COB Setting "
                 "row 1",
                 "warning COB_Setting.xml:1:1 heartbeat-cob The heartbeat of Set Communication uses this "
                 "COB-ID too",
                 "1 error, 2 warnings \u2014 estimated Modbus cycle 128 ms (serial line 3 %), CAN load < 1 %",
                 ""}));
}

void TestGatewrightImageCheck::everyFindingOnOneLine()
{
    // A file the readers cannot take: their message has further lines for the editors.
    QTemporaryDir configurationFolder;
    const ConfigurationFixture configuration(configurationFolder.path());
    writeClean(configuration);
    configuration.writeFile("COB_Setting.xml", "<COB_Setting><row COB=\"1\"");
    const CheckRun run = runCheck({configurationFolder.path()});
    QCOMPARE(run.exitCode, 1);
    QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // At least one finding must precede the summary, or the loop below would check nothing.
    QVERIFY2(lines.size() >= 2, qPrintable(run.out));
    lines.removeLast(); // the summary
    for (const QString &line : lines)
        QVERIFY2(QRegularExpression("^(error|warning|note) \\S+ [a-z-]+ \\S").match(line).hasMatch(),
                 qPrintable(run.out));
    QVERIFY2(!run.out.contains("shown empty"), qPrintable(run.out));
}

void TestGatewrightImageCheck::json()
{
    QTemporaryDir configurationFolder;
    const ConfigurationFixture configuration(configurationFolder.path());
    writeClean(configuration);
    // Address 65535 with 2 registers would reach 65536, one past the 16-bit range, and 0x010
    // clashes with the request row.
    configuration.writeSettings(
        {ConfigurationFixture::settingRow("COB=0x010;Address_Word=65535;Quantity=2")});
    const CheckRun run = runCheck({"--json", configurationFolder.path()});
    QCOMPARE(run.exitCode, 4);
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const QJsonArray findings = root.value("findings").toArray();
    QCOMPARE(findings.size(), 3); // both rows of the COB-ID, then the address
    QCOMPARE(findings.at(0).toObject().value("file").toString(), "COB_Request.xml");
    const QJsonObject duplicate = findings.at(1).toObject();
    QCOMPARE(duplicate.value("severity").toString(), "warning");
    QCOMPARE(duplicate.value("file").toString(), "COB_Setting.xml");
    QCOMPARE(duplicate.value("row").toInt(), 1);
    QCOMPARE(duplicate.value("column").toInt(), 1);
    QCOMPARE(duplicate.value("rule").toString(), "duplicate-cob");
    QCOMPARE(duplicate.value("text").toString(), "Same COB-ID and frame format as COB Request row 1");
    QCOMPARE(findings.at(2).toObject().value("rule").toString(), "address-overflow");
    const QJsonObject summary = root.value("summary").toObject();
    QCOMPARE(summary.value("errors").toInt(), 0);
    QCOMPARE(summary.value("warnings").toInt(), 3);
    // One read of 2 registers at 9600 baud: 17 characters, two silences and the 100 ms delay.
    QCOMPARE(qRound(summary.value("modbusCycleMs").toDouble() * 100), 12750);
}

void TestGatewrightImageCheck::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no folder") << QStringList{};
    QTest::newRow("two folders") << QStringList{".", "."};
    QTest::newRow("unknown option") << QStringList{"--yaml", "."};
    // A folder that does not exist counts as a wrong call, not as a finding.
    QTest::newRow("missing folder") << QStringList{"/nonexistent/configuration"};
}

void TestGatewrightImageCheck::usageErrors()
{
    QFETCH(QStringList, arguments);
    const CheckRun run = runCheck(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.contains("check --help"));
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestGatewrightImageCheck)
#include "tst_gatewrightimagecheck.moc"
