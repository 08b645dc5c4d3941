#include "ToolProcess.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Every command-line tool checks that its output reached the standard output: into a full disk it
// says "write error" and fails, as the system's own tools do; into a pipe whose reader has gone it
// ends without a word.
class TestToolOutput : public QObject {
    Q_OBJECT
private slots:
    void fullDiskIsAWriteError_data();
    void fullDiskIsAWriteError();
    void closedPipeEndsQuietly_data();
    void closedPipeEndsQuietly();

private:
    static void addTools();
};

void TestToolOutput::addTools()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("gatewright-image") << "gatewright-image" << QStringList{"--help"};
    QTest::newRow("gatewright-image compose") << "gatewright-image" << QStringList{"compose", "CONF"};
    QTest::newRow("gatewright-bus") << "gatewright-bus" << QStringList{"--help"};
    QTest::newRow("ser-update") << "ser-update" << QStringList{"--help"};
    QTest::newRow("bootloader-sim") << "bootloader-sim" << QStringList{"--help"};
    QTest::newRow("modbus-slave-sim") << "modbus-slave-sim" << QStringList{"--help"};
}

void TestToolOutput::fullDiskIsAWriteError_data()
{
    addTools();
}

void TestToolOutput::fullDiskIsAWriteError()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    const QTemporaryDir dir;
    arguments.replaceInStrings(QStringLiteral("CONF"), dir.path());

    // The same run into a file works: the output is there and the status is a success.
    QProcess toFile;
    toFile.setStandardOutputFile(dir.filePath(QStringLiteral("out.txt")));
    toFile.start(ToolProcess::path(tool), arguments);
    QVERIFY(toFile.waitForFinished(30000));
    QCOMPARE(toFile.exitCode(), 0);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("out.txt"))).size() > 0);

    QProcess full;
    full.setStandardOutputFile(QStringLiteral("/dev/full"));
    full.start(ToolProcess::path(tool), arguments);
    QVERIFY(full.waitForFinished(30000));
    QCOMPARE(full.exitStatus(), QProcess::NormalExit);
    QVERIFY(full.exitCode() != 0);
    const QString err = QString::fromLocal8Bit(full.readAllStandardError());
    QVERIFY2(err.contains(tool + QStringLiteral(": write error: No space left on device")), qPrintable(err));
}

void TestToolOutput::closedPipeEndsQuietly_data()
{
    addTools();
}

void TestToolOutput::closedPipeEndsQuietly()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    const QTemporaryDir dir;
    arguments.replaceInStrings(QStringLiteral("CONF"), dir.path());
    // The reader ends before the tool writes; the shell has the signal of a closed pipe ignored,
    // as some callers do.
    QString command = QStringLiteral("trap '' PIPE; (sleep 0.3; exec \"$0\" \"$@\") | true; echo done");
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"),
                QStringList{QStringLiteral("-c"), command, ToolProcess::path(tool)} + arguments);
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(shell.readAllStandardOutput(), QByteArray("done\n"));
    QCOMPARE(QString::fromLocal8Bit(shell.readAllStandardError()), QString());
}

#include "TestEntry.h"
QTEST_MAIN(TestToolOutput)
#include "tst_tooloutput.moc"
