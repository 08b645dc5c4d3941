#include "ConfigurationFixture.h"
#include "ToolRun.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// gatewright-image export and import: a table to a CSV file and back, and the exit codes; the
// report with the differences from another folder.
class TestGatewrightImageTables : public QObject {
    Q_OBJECT
private slots:
    void exportThenImportKeepsTheList_data();
    void exportThenImportKeepsTheList();
    void importRefusesAndWritesNothing_data();
    void importRefusesAndWritesNothing();
    void reportComparesWithAnotherFolder();
    void usageErrors_data();
    void usageErrors();
};

void TestGatewrightImageTables::exportThenImportKeepsTheList_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("semicolon");
    QTest::newRow("requests") << "--request"
                              << "COB_Request.xml" << false;
    QTest::newRow("settings, semicolons") << "--setting"
                                          << "COB_Setting.xml" << true;
}

void TestGatewrightImageTables::exportThenImportKeepsTheList()
{
    QFETCH(QString, option);
    QFETCH(QString, file);
    QFETCH(bool, semicolon);
    QTemporaryDir folder;
    const ConfigurationFixture configuration(folder.path());
    configuration.writeRequests({ConfigurationFixture::requestRow("Mnemonic=Pump, \"A\""),
                                 ConfigurationFixture::requestRow("COB=0x182;Float_To_Int=Y;Mol_Fact=100")});
    configuration.writeSettings({ConfigurationFixture::settingRow("Mnemonic=a,b \"c\""),
                                 ConfigurationFixture::settingRow("COB=0x202;Type=0;Quantity=16")});
    const QString list = configuration.filePath(file);
    const QByteArray before = configuration.readFile(list);
    const QString csv = folder.filePath("table.csv");

    QStringList exportArguments{"export", folder.path(), option, csv};
    if (semicolon)
        exportArguments.append("--semicolon");
    const ToolRun exported = runTool(exportArguments);
    QVERIFY2(exported.exitCode == 0, exported.err.constData());
    QVERIFY(exported.out.startsWith("2 rows exported to "));
    QVERIFY(configuration.readFile(csv).contains(semicolon ? ";Mnemonic\r\n" : ",Mnemonic\r\n"));

    QVERIFY(QFile::remove(list));
    const ToolRun imported = runTool({"import", folder.path(), option, csv});
    QVERIFY2(imported.exitCode == 0, imported.err.constData());
    QCOMPARE(configuration.readFile(list), before);
}

void TestGatewrightImageTables::importRefusesAndWritesNothing_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("error");
    QTest::newRow("a row fails a check")
        << QByteArray("COB-ID,CAN Type,Address Device,Register Address,Type,N\xC2\xB0 Register,Mnemonic\n"
                      "0x201,11,1,10,Holding,1,ok\n0x202,11,248,10,Coil,1,bad\n")
        << "table.csv: Line 3, Address Device: Address Device must be between 1 and 247\n"
           "gatewright-image: nothing written.\n";
    QTest::newRow("a choice that is not one")
        << QByteArray(
               "COB,CAN_Type,ID_Modbus,Address_Word,Type,Quantity,Mnemonic\n0x201,11,1,10,Register,1,x\n")
        << "table.csv: Line 2, Type: \"Register\" is not one of the choices of this column\n";
    QTest::newRow("quote never closed")
        << QByteArray("COB-ID,Mnemonic\n0x201,\"x\n") << "table.csv: Line 2: a quote is never closed\n";
}

void TestGatewrightImageTables::importRefusesAndWritesNothing()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, error);
    QTemporaryDir folder;
    const ConfigurationFixture configuration(folder.path());
    configuration.writeSettings({ConfigurationFixture::settingRow()});
    const QString list = configuration.filePath("COB_Setting.xml");
    const QByteArray before = configuration.readFile(list);
    configuration.writeFile("table.csv", csv);

    const ToolRun run = runTool({"import", folder.path(), "--setting", folder.filePath("table.csv")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(QString::fromUtf8(run.err).contains(error), run.err.constData());
    QCOMPARE(configuration.readFile(list), before);
}

void TestGatewrightImageTables::reportComparesWithAnotherFolder()
{
    QTemporaryDir folder;
    QTemporaryDir otherFolder;
    const ConfigurationFixture configuration(folder.path());
    const ConfigurationFixture other(otherFolder.path());
    configuration.writeParGen("ModbusM_Time_Out=500");
    other.writeParGen("ModbusM_Time_Out=900");
    const QString pdf = folder.filePath("report.pdf");
    const ToolRun run = runTool({"report", "--compare", otherFolder.path(), folder.path(), pdf});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    QVERIFY(text.waitForFinished(30000));
    const QString report = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    const qsizetype section = report.indexOf("Comparison with " + otherFolder.path());
    QVERIFY2(section > 0, qPrintable(report));
    QVERIFY(report.indexOf("ModbusM_Time_Out", section) > 0);
    QVERIFY(report.indexOf("900 ms", section) > 0);
}

void TestGatewrightImageTables::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no table") << QStringList{"export", ".", "t.csv"};
    QTest::newRow("both tables") << QStringList{"import", ".", "--request", "--setting", "t.csv"};
    QTest::newRow("no file") << QStringList{"export", ".", "--request"};
    QTest::newRow("semicolon on import") << QStringList{"import", ".", "--request", "--semicolon", "t.csv"};
    QTest::newRow("not a folder") << QStringList{"import", "/nonexistent", "--request", "t.csv"};
    QTest::newRow("compare with no folder")
        << QStringList{"report", "--compare", "/nonexistent", ".", "r.pdf"};
}

void TestGatewrightImageTables::usageErrors()
{
    QFETCH(QStringList, arguments);
    const ToolRun run = runTool(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains("Try 'gatewright-image "));
}

#include "TestEntry.h"
QTEST_MAIN(TestGatewrightImageTables)
#include "tst_gatewrightimagetables.moc"
