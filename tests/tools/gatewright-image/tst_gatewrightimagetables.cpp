/*
 * Drives the export, import and report commands as child processes and compares exit codes,
 * messages and the bytes of the configuration files before and after. Tests that need files make a
 * QTemporaryDir on the stack, which removes its folder on return, so rows share no files. Much of
 * the code is about refusals: the tool must name the cause and leave the files as they were. Data
 * that import refuses gives exit code 1; a wrong command line, an unusable language file or an
 * output that would hit the configuration gives 2.
 */
#include "ConfigurationFixture.h"
#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

// gatewright-image export and import: a table to a CSV file and back, and the exit codes; the
// report with the differences from another folder.
class TestGatewrightImageTables : public QObject {
    Q_OBJECT
private slots:
    void exportThenImportKeepsTheList_data();
    void exportThenImportKeepsTheList();
    void importRefusesAndWritesNothing_data();
    void importRefusesAndWritesNothing();
    void headerOnlyFileIsRefusedUnlessAllowed();
    void noCommandWritesOverItsConfiguration_data();
    void noCommandWritesOverItsConfiguration();
    void reportNamesWhyALanguageFileIsRefused_data();
    void reportNamesWhyALanguageFileIsRefused();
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

// The list goes to CSV, the XML file is removed, and import has to rebuild it byte for byte. The
// mnemonics contain commas and double quotes, so they survive only if export quotes the cells and
// import undoes it.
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

    // Without the removal, an import that wrote nothing would pass the comparison at the end.
    QVERIFY(QFile::remove(list));
    // import is given no --semicolon, and usageErrors() expects it to refuse that option, so it
    // must find the separator from the file itself.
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
    // This header spells the columns differently from the row above, yet the expected error is
    // about a cell, so both spellings have to be understood.
    QTest::newRow("a choice that is not one")
        << QByteArray(
               "COB,CAN_Type,ID_Modbus,Address_Word,Type,Quantity,Mnemonic\n0x201,11,1,10,Register,1,x\n")
        << "table.csv: Line 2, Type: \"Register\" is not one of the choices of this column\n";
    // Quoted CSV cells may contain line breaks, so the missing quote shows at the end of the file,
    // but the message names the line where it was opened.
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

// A file of its header line only would replace every row with none: refused, unless asked for.
void TestGatewrightImageTables::headerOnlyFileIsRefusedUnlessAllowed()
{
    QTemporaryDir folder;
    const ConfigurationFixture configuration(folder.path());
    configuration.writeRequests(ConfigurationFixture::repeated(ConfigurationFixture::requestRow(), 40));
    const QString list = configuration.filePath("COB_Request.xml");
    const QByteArray before = configuration.readFile(list);
    const QString csv = folder.filePath("header.csv");
    // A real export supplies the header line, so the column names need not be repeated here. The
    // file is then emptied and that line alone written back.
    QVERIFY(runTool({"export", folder.path(), "--request", csv}).exitCode == 0);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QByteArray headerLine = file.readLine();
    QVERIFY(file.resize(0));
    file.write(headerLine);
    file.close();

    const ToolRun refused = runTool({"import", folder.path(), "--request", csv});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains("no data rows") && refused.err.contains("--allow-empty"),
             refused.err.constData());
    QCOMPARE(configuration.readFile(list), before);

    const ToolRun allowed = runTool({"import", folder.path(), "--request", "--allow-empty", csv});
    QCOMPARE(allowed.exitCode, 0);
    QVERIFY(!configuration.readFile(list).contains("<row"));
}

// DIR and LINK are placeholders, because the temporary folder does not exist yet when the rows are
// made; the test function puts the real paths in.
void TestGatewrightImageTables::noCommandWritesOverItsConfiguration_data()
{
    // The output (the last argument) given as a file of the configuration DIR it reads.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::newRow("export over its list file")
        << QStringList{"export", "DIR", "--request", "DIR/COB_Request.xml"} << "COB_Request.xml";
    // Case is ignored in the comparison of names: pargen.XML is refused even on a file system
    // where it would be a separate file from ParGen.xml.
    QTest::newRow("export over ParGen.xml, other case")
        << QStringList{"export", "DIR", "--setting", "DIR/pargen.XML"} << "ParGen.xml";
#ifndef Q_OS_WIN // QFile::link makes a shortcut there, not a link of the file system
    // The link leads to COB_Setting.xml while --request exports the other list, so the tool has to
    // resolve links and also protect files the command does not export.
    QTest::newRow("export through a link")
        << QStringList{"export", "DIR", "--request", "LINK"} << "COB_Setting.xml";
#endif
    QTest::newRow("import of its own list file")
        << QStringList{"import", "DIR", "--request", "DIR/COB_Request.xml"} << "COB_Request.xml";
    QTest::newRow("report over ParGen.xml") << QStringList{"report", "DIR", "DIR/ParGen.xml"} << "ParGen.xml";
    QTest::newRow("report over the image")
        << QStringList{"report", "DIR", "DIR/bin/bank1.bin"} << "bank1.bin";
}

void TestGatewrightImageTables::noCommandWritesOverItsConfiguration()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QTemporaryDir folder;
    const ConfigurationFixture configuration(folder.path());
    configuration.writeParGen("CAN_Baud=7");
    configuration.writeRequests({ConfigurationFixture::requestRow()});
    configuration.writeSettings({ConfigurationFixture::settingRow()});
    QVERIFY(QDir(folder.path()).mkpath("bin"));
    configuration.writeFile("bin/bank1.bin", "image");
    QVERIFY(QFile::link(configuration.filePath("COB_Setting.xml"), folder.filePath("link")));
    // Four files are saved, not just the target, so that the loop at the end notices a change in a
    // file the command was not aimed at.
    QMap<QString, QByteArray> before;
    for (const char *name : {"ParGen.xml", "COB_Request.xml", "COB_Setting.xml", "bin/bank1.bin"})
        before.insert(name, configuration.readFile(configuration.filePath(name)));

    arguments.replaceInStrings("DIR", folder.path());
    arguments.replaceInStrings("LINK", folder.filePath("link"));
    const ToolRun run = runTool(arguments);
    QCOMPARE(run.exitCode, 2);
    // The message names the protected file and not just the path given: for LINK that is
    // COB_Setting.xml, for pargen.XML it is ParGen.xml.
    QVERIFY2(run.err.contains(file.toUtf8()) && run.err.contains("nothing was written"), run.err.constData());
    for (auto entry = before.cbegin(); entry != before.cend(); ++entry)
        QCOMPARE(configuration.readFile(configuration.filePath(entry.key())), entry.value());
}

void TestGatewrightImageTables::reportNamesWhyALanguageFileIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a FIFO") << "fifo"
                            << "not a regular file";
    QTest::newRow("too large") << "large"
                               << "larger than 16777216 bytes";
    QTest::newRow("no such language") << "none"
                                      << "no installed language";
}

void TestGatewrightImageTables::reportNamesWhyALanguageFileIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString language = folder.filePath("Deutsch.lng");
    if (kind == "fifo") {
#ifdef Q_OS_UNIX
        // A plain open of a FIFO for reading blocks until a writer appears, and there is none
        // here, so the tool has to find out the kind of file without waiting on it.
        QCOMPARE(::mkfifo(QFile::encodeName(language).constData(), 0600), 0);
#else
        QSKIP("FIFOs are a Unix kind of file");
#endif
    } else if (kind == "large") {
        // The limit in the message, 16777216, is 16 * 1024 * 1024; this file has 17 * 1024 * 1024
        // = 17825792 bytes.
        QFile file(language);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(17 * 1024 * 1024));
    }
    const ToolRun run = runTool({"report", folder.path(), folder.filePath("report.pdf"), "--language",
                                 kind == "none" ? QString("Klingon") : language});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
    QVERIFY(!QFile::exists(folder.filePath("report.pdf")));
}

void TestGatewrightImageTables::reportComparesWithAnotherFolder()
{
#ifdef Q_OS_WIN
    QSKIP("reads the PDF back with pdftotext, a Linux program");
#endif
    QTemporaryDir folder;
    QTemporaryDir otherFolder;
    const ConfigurationFixture configuration(folder.path());
    const ConfigurationFixture other(otherFolder.path());
    configuration.writeParGen("ModbusM_Time_Out=500");
    other.writeParGen("ModbusM_Time_Out=900");
    const QString pdf = folder.filePath("report.pdf");
    const ToolRun run = runTool({"report", "--compare", otherFolder.path(), folder.path(), pdf});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // The "-" sends the text to standard output. If pdftotext is not installed, waitForFinished()
    // returns false and the test fails.
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    QVERIFY(text.waitForFinished(30000));
    // simplified() turns line breaks and runs of spaces into single spaces, so the heading is
    // found even where the PDF wraps it at a space.
    const QString report = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    const qsizetype section = report.indexOf("Comparison with " + otherFolder.path());
    QVERIFY2(section > 0, qPrintable(report));
    // The searches start at the comparison heading, since the same parameter may stand earlier in
    // the report. 900 ms is the value of the other folder; indexOf() gives -1 for text that is not
    // found.
    QVERIFY(report.indexOf("ModbusM_Time_Out", section) > 0);
    QVERIFY(report.indexOf("900 ms", section) > 0);
}

// Each row has one mistake: a missing or doubled table option, no output file, an option that
// import does not take, or a folder that is not there.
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
    // The quotation is left open because the text after the program name may differ from one
    // command to another.
    QVERIFY(run.err.contains("Try 'gatewright-image "));
}

#include "TestEntry.h"
// Unlike QTEST_GUILESS_MAIN, this creates a QApplication or QGuiApplication when the test is built
// with Qt Widgets or Qt Gui.
QTEST_MAIN(TestGatewrightImageTables)
#include "tst_gatewrightimagetables.moc"
