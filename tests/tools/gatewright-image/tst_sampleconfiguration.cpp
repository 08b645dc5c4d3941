// The shipped sample configuration passes the check and composes to the image the README shows,
// and the tool finds it by its name alone in PROJECTS/ of the data folder beside it.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Works on a private installation under m_root that initTestCase() lays out once. Every row of
// commands_data() then runs that copied tool, so what one row writes there is still present for
// the next.
class TestSampleConfiguration : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void commands_data();
    void commands();

private:
    QTemporaryDir m_root;
    QString m_tool;
};

void TestSampleConfiguration::initTestCase()
{
#ifdef Q_OS_WIN
    // Skipping here also keeps Qt Test from running the test functions, which would have no tool
    // to start.
    QSKIP("a portable copy of the tool needs the Qt DLLs beside it");
#endif
    // A portable copy of the tool: its data folder is its own folder.
    QVERIFY(m_root.isValid());
    m_tool = m_root.filePath("gatewright-image");
    QVERIFY(QFile::copy(QDir(qEnvironmentVariable("GW_BIN_DIR")).filePath("gatewright-image"), m_tool));
    const QDir sample(QStringLiteral(SAMPLE_DIR));
    const QDir target(m_root.filePath("PROJECTS/Boiler"));
    // The loop below copies plain files at the top level and no subfolders, so bin is made here
    // and starts out empty.
    QVERIFY(QDir().mkpath(target.filePath("bin")));
    for (const QString &file : sample.entryList(QDir::Files))
        QVERIFY(QFile::copy(sample.filePath(file), target.filePath(file)));
    QVERIFY(QDir().mkpath(m_root.filePath("elsewhere")));
}

void TestSampleConfiguration::commands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");

    QTest::newRow("compose by name") << QStringList{"compose", "Boiler"} << 0
                                     << "Composed 4 records: %1/bin/bank1.bin (2048 bytes, checksum 1026)";
    QTest::newRow("check by name in another case")
        << QStringList{"check", "boiler"} << 0 << "0 errors, 0 warnings";
    QTest::newRow("export by name") << QStringList{"export", "Boiler", "--request", "rows.csv"} << 0 << "";
    QTest::newRow("an unknown name is still refused") << QStringList{"check", "Kettle"} << 2 << "";
}

void TestSampleConfiguration::commands()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QProcess process;
    // The current folder is an empty sibling of PROJECTS, so "Boiler" cannot be found as a
    // relative path and has to be resolved through the data folder.
    process.setWorkingDirectory(m_root.filePath("elsewhere"));
    process.start(m_tool, arguments);
    QVERIFY(process.waitForFinished(30000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(process.exitCode() == status, qPrintable(out + process.readAllStandardError()));
    // %1 becomes the project folder, so the compose row looks for
    // <m_root>/PROJECTS/Boiler/bin/bank1.bin in the output. An empty expectation leaves just the
    // exit code to check.
    if (!output.isEmpty())
        QVERIFY2(out.contains(output.arg(m_root.filePath("PROJECTS/Boiler"))), qPrintable(out));
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestSampleConfiguration)
#include "tst_sampleconfiguration.moc"
