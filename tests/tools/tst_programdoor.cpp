// Every program at its door: --help, -h and --version answer and end, an unknown option of a
// window program is refused with its usage; none of them needs a display or leaves a file.

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// One row is one start of one program. answers_data() lists the arguments with the expected exit
// code and output pattern, and answers() runs the program in an empty home folder.
class TestProgramDoor : public QObject {
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
};

// Eight programs with three options give 24 rows less one, because SER_40723_Update has its own
// version row; with that row and the two unknown options there are 26.
void TestProgramDoor::answers_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>(
        "output"); // a pattern for standard output, or for standard error when status is not 0

    // Anchored at both ends, so the version line must be the entire output, while the usage
    // patterns fix only the beginning. Names go into the patterns unescaped, so one with a dot or
    // a plus would need escaping.
    const QString version = QStringLiteral("^%1 \\(Gatewright\\) \\d+\\.\\d+\\n$");
    const QStringList programs{"Gatewright_CAN_ModbusMaster",
                               "SER_40723_Update",
                               "ser-update",
                               "gatewright-image",
                               "gatewright-bus",
                               "bootloader-sim",
                               "modbus-slave-sim",
                               "modbus-line-sim"};
    for (const QString &program : programs) {
        const QByteArray name = program.toUtf8();
        QTest::newRow(name + " --help")
            << program << QStringList{"--help"} << 0 << QStringLiteral("^Usage: %1").arg(program);
        QTest::newRow(name + " -h") << program << QStringList{"-h"} << 0
                                    << QStringLiteral("^Usage: %1").arg(program);
        if (program != u"SER_40723_Update")
            QTest::newRow(name + " --version")
                << program << QStringList{"--version"} << 0 << version.arg(program);
    }
    // The updater has a version of its own besides the tool set's.
    QTest::newRow("SER_40723_Update --version")
        << "SER_40723_Update" << QStringList{"--version"} << 0
        << QStringLiteral("^SER_40723_Update 1\\.201, Gatewright \\d+\\.\\d+\\n$");
    QTest::newRow("configurator, unknown option")
        << "Gatewright_CAN_ModbusMaster" << QStringList{"--bogus"} << 2
        << QStringLiteral("^Gatewright_CAN_ModbusMaster: unknown option --bogus\\nUsage: "
                          "Gatewright_CAN_ModbusMaster\\n");
    // The first of the two options is the one the message has to name.
    QTest::newRow("updater, unknown option")
        << "SER_40723_Update" << QStringList{"-x", "--service"} << 2
        << QStringLiteral("^SER_40723_Update: unknown option -x\\nUsage: SER_40723_Update PORT");
}

void TestProgramDoor::answers()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A window would need the display that is not there.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Without this variable, data files go below HOME by default, where the last check would find
    // them.
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    // Forces the platform that needs an X server, so a program that tried to open a window would
    // fail instead of falling back to another platform.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), home.path());
    process.setProcessEnvironment(environment);
    // A file written under a relative name lands in the watched folder as well.
    process.setWorkingDirectory(home.path());
    process.start(QDir(qEnvironmentVariable("GW_BIN_DIR")).filePath(program), arguments);
    // Also fails when the program could not be started, or when it stays open instead of ending.
    QVERIFY2(process.waitForFinished(10000), qPrintable(program));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // Comes before the exit code, which means nothing after a crash.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == status, qPrintable(out + err));
    const QString checked = status == 0 ? out : err;
    QVERIFY2(QRegularExpression(output).match(checked).hasMatch(), qPrintable(checked));
    if (status != 0)
        QVERIFY(out.isEmpty());
    // Settings usually go into dot folders, so hidden entries count; "." and ".." are left out
    // because they would always be listed.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{});
}

#include "TestEntry.h"
// waitForFinished() works without an event loop, so no application object is needed.
QTEST_APPLESS_MAIN(TestProgramDoor)
#include "tst_programdoor.moc"
