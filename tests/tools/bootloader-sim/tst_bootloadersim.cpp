/*
 * Runs the bootloader-sim program as a child process and talks to it as an updater would, through
 * a serial port opened on the symbolic link it makes. A test starts the process, waits for its
 * ready line, exchanges frames built by TestFrames, then ends the process and looks at its exit
 * code, its printed summary and its dump files. The dump is read only after the process has ended.
 * The usage cases open no port and compare just exit code and printed text. Tests share no state,
 * since each one makes its own temporary folder and processes.
 */
#include "TestFrames.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSerialPort>
#include <QtTest>

namespace {

QString simulatorPath()
{
    // With GW_BIN_DIR unset the variable reads as empty and the path becomes "/bootloader-sim", so
    // the variable has to be set for the program to be found in the build folder.
    return qEnvironmentVariable("GW_BIN_DIR") + QStringLiteral("/bootloader-sim");
}

// Starts the simulator and waits for its "ready" line; false when it never came.
bool startSimulator(QProcess &process, const QStringList &arguments)
{
    process.start(simulatorPath(), arguments);
    QDeadlineTimer deadline(10000);
    // Two conditions end the wait, the 10 s deadline and the end of the process, so a simulator
    // that refuses its arguments is noticed without sitting out the full time. The first complete
    // line decides: any other text than "ready " counts as a failed start.
    while (!deadline.hasExpired() && process.state() != QProcess::NotRunning) {
        if (process.canReadLine())
            return process.readLine().startsWith("ready ");
        // The short wait only paces the loop. Its result is ignored because a partial line may
        // have come in, and canReadLine() decides on the next turn.
        process.waitForReadyRead(100);
    }
    return false;
}

// Ends the simulator the way its user does and returns its exit status, or -1.
int stopSimulator(QProcess &process)
{
    process.terminate();
    // A process that dies from the terminate signal reports CrashExit and gives -1 here, so a
    // result of 0 also proves that the simulator caught the request and left in an orderly way.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

bool openPort(QSerialPort &port, const QString &path)
{
    port.setPortName(path);
    // The port is set to 115200 baud in every test, also where the simulator is started with
    // --baud 9600 or 19200. The pacing under test comes from the simulator's option and not from
    // this setting.
    port.setBaudRate(115200);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::ReadWrite))
        return false;
    // As the updater does; a pseudo-terminal has no modem lines, so this may fail harmlessly.
    port.setDataTerminalReady(true);
    // Reports whether the port is open and not whether the modem line could be set, so a refused
    // DTR does not fail the test.
    return port.isOpen();
}

// Sends one frame and collects the answer until at least expectedBytes have come or 10 s have
// passed. The result can be shorter after a timeout, or longer if more bytes were already waiting,
// so callers compare its size or content.
QByteArray exchange(QSerialPort &port, const QByteArray &frame, int expectedBytes)
{
    port.write(frame);
    port.waitForBytesWritten(1000);
    QByteArray answer;
    QDeadlineTimer deadline(10000);
    while (answer.size() < expectedBytes && !deadline.hasExpired()) {
        // Waits only when nothing is buffered, so bytes that have already come in are taken
        // without a delay.
        if (port.bytesAvailable() == 0)
            port.waitForReadyRead(50);
        answer += port.readAll();
    }
    return answer;
}

// Gives an empty array for a file that cannot be opened, so a missing dump file shows up as a
// failed size or content comparison in the caller.
QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestBootloaderSimProgram : public QObject {
    Q_OBJECT
private slots:
    void servesAnUpdaterThroughItsLink();
    // Qt Test calls the slot with the _data suffix first and then runs the slot of the same name
    // once for each row it added.
    void answersNoEarlierThanTheLineAllows_data();
    void answersNoEarlierThanTheLineAllows();
    void hangupFaultClosesTheTerminal();
    void replacesStaleLinkOnly();
    void usageErrors_data();
    void usageErrors();
};

void TestBootloaderSimProgram::servesAnUpdaterThroughItsLink()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString link = temporary.filePath(QStringLiteral("ttySIM"));
    const QString dump = temporary.filePath(QStringLiteral("dump"));
    QProcess simulator;
    QVERIFY(startSimulator(simulator, {"--link", link, "--dump", dump}));
    QVERIFY(QFileInfo(link).isSymLink());

    const QByteArray block = TestFrames::pattern(7);
    {
        // The inner scope destroys the port at its end, which closes it. The simulator and its
        // link have to outlive that for the second scope to work.
        QSerialPort port;
        QVERIFY2(openPort(port, link), qPrintable(port.errorString()));
        QCOMPARE(exchange(port, TestFrames::writeBlock(0, 0x8000, block), 4), QByteArray("O.K."));
        const QByteArray reply = exchange(port, TestFrames::readBlock(0, 0x8000), 514);
        QCOMPARE(reply.size(), 514);
        // A block of 256 bytes comes back as 512 hexadecimal digits. The answer has two more bytes
        // after them, which are cut off before decoding.
        QCOMPARE(QByteArray::fromHex(reply.left(512)), block);
    }
    {
        // The port closed and opened again, as the updater does between runs.
        QSerialPort port;
        QVERIFY2(openPort(port, link), qPrintable(port.errorString()));
        QCOMPARE(exchange(port, TestFrames::command(1, 0, 0x04, 0), 4), QByteArray("O.K."));
        // This frame gets no answer, so it is written without collecting one. The read that
        // follows shows that the simulator still serves frames afterwards.
        port.write(TestFrames::startApplication);
        QVERIFY(port.waitForBytesWritten(1000));
        QCOMPARE(exchange(port, TestFrames::readBlock(1, 0), 514).size(), 514);
    }

    QCOMPARE(stopSimulator(simulator), 0);
    // Both checks are needed: exists() follows the link and is also false for a dangling one,
    // while isSymLink() looks at the link itself.
    QVERIFY(!QFileInfo::exists(link) && !QFileInfo(link).isSymLink());
    const QByteArray summary = simulator.readAllStandardOutput();
    QVERIFY2(summary.contains("application started: 1 times"), summary.constData());

    const QByteArray program = fileContent(dump + QStringLiteral("/program.bin"));
    QCOMPARE(program.size(), 512 * 1024);
    // The block sits at the offset it was written to, 0x8000, so the dump is a plain image of the
    // memory. The external memory was never written and stays at 0xFF throughout.
    QCOMPARE(program.mid(0x8000, 256), block);
    QCOMPARE(fileContent(dump + QStringLiteral("/external.bin")), QByteArray(512 * 1024, char(0xFF)));
    const QList<QByteArray> lines = fileContent(dump + QStringLiteral("/log.jsonl")).trimmed().split('\n');
    // Five frames were sent over both port sessions: write, read, command, start and read. Index 3
    // is therefore the start frame.
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines.at(3).contains("\"frame\":\"000000004100\""));
}

void TestBootloaderSimProgram::answersNoEarlierThanTheLineAllows_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("answerSize");
    QTest::addColumn<int>("earliestMs");

    const QByteArray write = TestFrames::writeBlock(0, 0x8000, TestFrames::pattern(1));
    // 15 bytes out and 514 back at 9600 baud, 10 bits a byte.
    QTest::newRow("read at 9600 baud")
        << QStringList{"--baud", "9600"} << TestFrames::readBlock(0, 0x8000) << 514 << 529 * 10 * 1000 / 9600;
    QTest::newRow("write at 19200 baud")
        << QStringList{"--baud", "19200"} << write << 4 << 533 * 10 * 1000 / 19200;
    QTest::newRow("programming time and latency")
        << QStringList{"--program-ms", "300", "--latency-ms", "200"} << write << 4 << 500;
    QTest::newRow("latency on a read")
        << QStringList{"--latency-ms", "400"} << TestFrames::readBlock(1, 0) << 514 << 400;
}

void TestBootloaderSimProgram::answersNoEarlierThanTheLineAllows()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, frame);
    QFETCH(int, answerSize);
    QFETCH(int, earliestMs);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString link = temporary.filePath(QStringLiteral("ttySIM"));
    QProcess simulator;
    QVERIFY(startSimulator(simulator, QStringList{"--link", link} + options));

    QSerialPort port;
    QVERIFY2(openPort(port, link), qPrintable(port.errorString()));
    QElapsedTimer clock;
    // The clock starts before the frame is written, because the time the request spends on the
    // line is part of the bound. Only a lower limit is checked, so a busy machine cannot fail the
    // test by being slow.
    clock.start();
    QCOMPARE(exchange(port, frame, answerSize).size(), answerSize);
    QVERIFY2(clock.elapsed() >= earliestMs, qPrintable(QString::number(clock.elapsed())));
    port.close();
    QCOMPARE(stopSimulator(simulator), 0);
}

void TestBootloaderSimProgram::hangupFaultClosesTheTerminal()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString link = temporary.filePath(QStringLiteral("ttySIM"));
    const QString dump = temporary.filePath(QStringLiteral("dump"));
    QProcess simulator;
    QVERIFY(startSimulator(simulator, {"--link", link, "--fault", "hangup:1", "--dump", dump}));

    QSerialPort port;
    QVERIFY2(openPort(port, link), qPrintable(port.errorString()));
    QCOMPARE(exchange(port, TestFrames::readBlock(0, 0x8000), 514).size(), 514);
    // QSerialPort keeps its last error, for instance a timeout from an earlier wait, so it is
    // cleared for the check below to see only what the hang-up causes.
    port.clearError();
    port.write(TestFrames::writeBlock(0, 0x8000, TestFrames::pattern(2)));
    // The QTRY macros run the event loop while they wait, which lets the port notice the closed
    // terminal.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo(link).isSymLink(), 10000);
    // What a pulled cable looks like to the port's user.
    QTRY_VERIFY_WITH_TIMEOUT(
        port.error() == QSerialPort::ReadError || port.error() == QSerialPort::ResourceError, 10000);
    // The simulator keeps running until it is told to end, then still writes its dump.
    QCOMPARE(simulator.state(), QProcess::Running);
    port.close();
    QCOMPARE(stopSimulator(simulator), 0);
    QVERIFY(simulator.readAllStandardOutput().contains("hung up after 1 frames"));
    const QList<QByteArray> lines = fileContent(dump + QStringLiteral("/log.jsonl")).trimmed().split('\n');
    // The read and the write that met the closed line are both logged, yet the write changed
    // nothing: the program memory is still all 0xFF.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(1).contains("fault: line closed"));
    QCOMPARE(fileContent(dump + QStringLiteral("/program.bin")), QByteArray(512 * 1024, char(0xFF)));
}

void TestBootloaderSimProgram::replacesStaleLinkOnly()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString staleLink = temporary.filePath(QStringLiteral("stale"));
    // The target "gone" is never created, so this link dangles like one left behind by an earlier
    // run.
    QVERIFY(QFile::link(temporary.filePath(QStringLiteral("gone")), staleLink));
    QProcess simulator;
    QVERIFY(startSimulator(simulator, {"--link", staleLink}));
    QVERIFY(QFileInfo(staleLink).symLinkTarget().startsWith(QLatin1String("/dev/")));
    QCOMPARE(stopSimulator(simulator), 0);

    const QString ordinary = temporary.filePath(QStringLiteral("notes.txt"));
    QFile file(ordinary);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    QProcess refused;
    QVERIFY(!startSimulator(refused, {"--link", ordinary}));
    // startSimulator() can also return false while the process still runs, and the exit code is
    // only meaningful once it has ended.
    QTRY_COMPARE_WITH_TIMEOUT(refused.state(), QProcess::NotRunning, 10000);
    QCOMPARE(refused.exitCode(), 1);
    QVERIFY(refused.readAllStandardError().contains("is not a symbolic link"));
    QCOMPARE(fileContent(ordinary), QByteArray("keep me"));
}

void TestBootloaderSimProgram::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("no link") << QStringList() << 2 << QByteArray("--link PATH is required");
    QTest::newRow("unknown fault") << QStringList{"--link", "LINK", "--fault", "drop"} << 2
                                   << QByteArray("unknown fault");
    QTest::newRow("bad baud") << QStringList{"--link", "LINK", "--baud", "-9600"} << 2
                              << QByteArray("--baud");
    QTest::newRow("help") << QStringList{"--help"} << 0 << QByteArray("Usage: bootloader-sim");
}

void TestBootloaderSimProgram::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString link = temporary.filePath(QStringLiteral("ttySIM"));
    // The rows cannot know the temporary folder, so they carry the word LINK. The match is
    // case-sensitive and leaves the option "--link" alone.
    arguments.replaceInStrings(QStringLiteral("LINK"), link);

    QProcess process;
    process.start(simulatorPath(), arguments);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), exitCode);
    // Both streams are joined because help and error messages may go to different ones and the
    // rows do not say which.
    const QByteArray output = process.readAllStandardOutput() + process.readAllStandardError();
    QVERIFY2(output.contains(message), output.constData());
    QVERIFY(!QFileInfo(link).isSymLink());
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestBootloaderSimProgram)
#include "tst_bootloadersim.moc"
