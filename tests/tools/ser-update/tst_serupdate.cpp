/*
 * Runs the built ser-update program as a separate process against a simulated device, and judges
 * it by exit code, printed text, device memory and the frames the device received. Each test gets
 * a fresh folder with firmware, an image pair and a simulator that is not yet running; the test
 * starts it with the faults it wants, runs the tool and stops the simulator before reading its
 * memory or frames. The expected exit codes are 0 for success, 1 cancelled, 2 usage, 3 nothing
 * requested, 4 no port, 5 firmware and 6 image.
 */
#include "SimDevice.h"
#include "UpdateFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The exit code stays -1 when the tool crashed, did not start or ran out of time. The tests expect
// codes from 0 to 6, so such a run cannot pass for an expected failure.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

QString serUpdate()
{
    return QDir(qEnvironmentVariable("GW_BIN_DIR")).filePath(QStringLiteral("ser-update"));
}

// Blocks until the tool ends, then collects both streams separately, because several tests require
// one of them to be empty. The default limit is 30 seconds.
Run runSerUpdate(const QStringList &arguments, int timeoutMs = 30000)
{
    QProcess process;
    process.start(serUpdate(), arguments);
    Run run;
    if (!process.waitForFinished(timeoutMs)) {
        // A tool that hangs is killed and waited for, so that it does not keep the port or the
        // files busy during the next test.
        process.kill();
        process.waitForFinished(2000);
        run.err = QStringLiteral("ser-update did not end");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Makes a repeatable pattern in which neighbouring bytes differ, so shifted or swapped data shows
// up in a comparison. Values wrap at 256: with seed 7 the bytes run 3, 10, 17 and so on, byte 36
// is 255 and byte 37 is 262 - 256 = 6.
QByteArray bytesOf(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * seed + 3);
    return bytes;
}

// Successful updates must end with this frame, and failed or cancelled ones must never send it.
// Tests compare it with the simulator's record, which holds it without the line ending that the
// trace shows.
const QString startFrame = QStringLiteral("000000004100");

} // namespace

class TestSerUpdate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void usageErrors_data();
    void usageErrors();
    void help_data();
    void help();
    void nothingRequestedTouchesNoPort();
    void fullUpdate();
    void lowerCaseWords();
    void simultaneousUpdatesOfOneFolder();
    void failures_data();
    void failures();
    void mixedImagePairSendsNothing();
    void retriedBlockIsReported();
    void quiet_data();
    void quiet();
    void trace();
    void interruptCancelsCleanly_data();
    void interruptCancelsCleanly();
    void traceIntoFifo();
    void probe_data();
    void probe();

private:
    QStringList arguments(const QStringList &words, const QStringList &options = {}) const;
    QStringList readBackFiles() const { return m_files.readBackFiles(); }

    // Declared before m_sim so that it is destroyed after it: the simulator is built on this
    // folder's path. Both are replaced for every test.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SimDevice> m_sim;
    UpdateFolder m_files;
    QString m_firmware;
    QString m_images;
    // These three are what init() writes to disk and also what the device memory is compared with
    // afterwards, so they have to stay constant.
    const QByteArray m_firmwareBytes = bytesOf(1000, 7);
    const QByteArray m_bank1Bytes = UpdateFolder::bank1(3, 11);
    const QByteArray m_bank2Bytes = UpdateFolder::bank2(3, 5);
};

// Checks both programs up front, so a missing build fails once with its path instead of as a
// timeout in every test.
void TestSerUpdate::initTestCase()
{
    QVERIFY2(QFile::exists(serUpdate()), qPrintable(serUpdate()));
    QVERIFY2(QFile::exists(SimDevice::binary()), qPrintable(SimDevice::binary()));
}

void TestSerUpdate::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_files = UpdateFolder();
    UpdateFolder &files = m_files;
    QVERIFY(files.lay(m_dir->path(), m_firmwareBytes, m_bank1Bytes, m_bank2Bytes));
    m_firmware = files.firmware();
    m_images = files.images();
    // Created but not started, since the tests choose different fault options. Its port() can
    // already be used for a command line, which the rows without a device rely on.
    m_sim = std::make_unique<SimDevice>(m_dir->path());
}

void TestSerUpdate::cleanup()
{
    UpdateFolder::restoreTemporary();
    // The simulator goes first, because it was given a path inside the folder that the next line
    // deletes. Qt Test calls cleanup() after a failed test too, so tests may return early without
    // stopping it.
    m_sim.reset();
    m_dir.reset();
}

// Builds the command line in the order the tool expects: port, words, firmware, image folder,
// options. With the usual four words that makes 1 + 4 + 2 = 7 positional arguments.
QStringList TestSerUpdate::arguments(const QStringList &words, const QStringList &options) const
{
    return QStringList{m_sim->port()} + words + QStringList{m_firmware, m_images} + options;
}

void TestSerUpdate::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("mentions");
    // A command line with the right number of arguments, from which the rows take one away or add
    // something, so that a row has a single mistake. The words are NO apart from FW, and the port
    // is never a simulated one.
    const QStringList seven{"/dev/null", "FW", "NO", "NO", "NO", "fw.sim", "bin/"};
    QTest::newRow("no arguments") << QStringList{} << "expected 7 arguments";
    QTest::newRow("six arguments") << seven.mid(0, 6) << "got 6";
    QTest::newRow("eight arguments") << seven + QStringList{"extra"} << "got 8";
    QTest::newRow("unknown option") << seven + QStringList{"--fast"} << "unknown option --fast";
    QTest::newRow("retries zero") << seven + QStringList{"--retries", "0"} << "--retries needs";
    QTest::newRow("retries not a number") << seven + QStringList{"--retries=many"} << "--retries needs";
    QTest::newRow("retries missing") << seven + QStringList{"--retries"} << "--retries needs";
    QTest::newRow("trace missing") << seven + QStringList{"--trace"} << "--trace needs";
    QTest::newRow("probe with more") << QStringList{"--probe", "/dev/null", "FW"}
                                     << "--probe takes only the port";
    // A trace file that cannot be opened counts as a usage error with exit code 2, not as a failed
    // update.
    QTest::newRow("trace not writable")
        << seven + QStringList{"--trace", "/no/such/folder/trace.log"} << "/no/such/folder/trace.log";
}

void TestSerUpdate::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, mentions);
    const Run run = runSerUpdate(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(mentions), qPrintable(run.err));
    QVERIFY(run.err.contains("--help"));
    QVERIFY(run.out.isEmpty());
}

void TestSerUpdate::help_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("-h") << QStringList{"-h"};
    // Help wins even when the remaining arguments are too few for an update.
    QTest::newRow("-h among the arguments") << QStringList{"COM1", "-h"};
}

void TestSerUpdate::help()
{
    QFETCH(QStringList, arguments);
    const Run run = runSerUpdate(arguments);
    QCOMPARE(run.exitCode, 0);
    for (const QString &mention :
         QStringList{"Usage: ser-update PORT FW|NO FR|NO PW|NO PR|NO FIRMWARE IMAGE_FOLDER", "--retries N",
                     "--quiet", "--trace FILE", "attempt i of N", "Exit status"})
        QVERIFY2(run.out.contains(mention), qPrintable(mention));
    // Requires a line for each exit status, made of two spaces, the number, two spaces and some
    // text. Adding a status to the tool means raising the 6 here.
    for (int code = 0; code <= 6; ++code)
        QVERIFY2(run.out.contains(QRegularExpression(QStringLiteral("\\n  %1  \\S").arg(code))),
                 qPrintable(run.out));
}

// FR and PR ask for a read-back of something written, so without FW or PW they count as no
// request. The row of words also mixes "NO" and "no", which must mean the same.
void TestSerUpdate::nothingRequestedTouchesNoPort()
{
    // A port that does not exist: touching it would end in "device not found" instead.
    const Run run = runSerUpdate({m_dir->filePath("ttyNone"), "NO", "FR", "no", "PR", m_firmware, m_images});
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains("Error!!! No update must do into device."), qPrintable(run.err));
    QVERIFY(!run.out.contains("INIT"));
}

void TestSerUpdate::fullUpdate()
{
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    const Run run = runSerUpdate(arguments({"FW", "FR", "PW", "PR"}));
    QVERIFY(m_sim->stop());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));

    const QStringList lines = run.out.split('\n');
    qsizetype at = 0;
    for (const QString &expected :
         QStringList{"INIT: OK", "FIRMWARE: Write in Progress...", "FIRMWARE: 100%",
                     "FIRMWARE: Read in Progress...", "FIRMWARE: OK", "PROJECT: Write in Progress...",
                     "PROJECT: Read in Progress...", "PROJECT: OK"}) {
        const qsizetype found = lines.indexOf(expected, at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("%1 missing in order:\n%2").arg(expected, run.out)));
        at = found + 1;
    }
    // Byte counts, time and rate vary from run to run, so only their format is fixed; the retry
    // count must be exactly 0 on a line without faults.
    const QRegularExpression summary(
        QStringLiteral("\\nSent [0-9,]+ bytes, received [0-9,]+ bytes in [0-9]+\\.[0-9] s \\([0-9]+\\.[0-9] "
                       "kbit/s\\), 0 retries\\n"));
    QVERIFY2(run.out.contains(summary), qPrintable(run.out));

    // The two banks go to separate addresses, and bank 2 lies below bank 1. Comparing memory
    // proves what arrived, independently of what the tool printed.
    QCOMPARE(m_sim->program(0x8000, m_firmwareBytes.size()), m_firmwareBytes);
    QCOMPARE(m_sim->program(0x68000, m_bank1Bytes.size()), m_bank1Bytes);
    QCOMPARE(m_sim->program(0x50000, m_bank2Bytes.size()), m_bank2Bytes);
    QCOMPARE(m_sim->frames().last(), startFrame);
    QVERIFY(readBackFiles().isEmpty());
}

void TestSerUpdate::lowerCaseWords()
{
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    // Case must not matter, including the mixed "Pw". A "no" for the firmware read-back must drop
    // that step while the project is still read back.
    const Run run = runSerUpdate(arguments({"fw", "no", "Pw", "pr"}));
    QVERIFY(m_sim->stop());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("FIRMWARE: OK"));
    QVERIFY(!run.out.contains("FIRMWARE: Read in Progress..."));
    QVERIFY(run.out.contains("PROJECT: Read in Progress..."));
    QCOMPARE(m_sim->program(0x8000, m_firmwareBytes.size()), m_firmwareBytes);
    QCOMPARE(m_sim->frames().last(), startFrame);
}

// Six devices updated at once from the same firmware and image, each with its read-back: none gets
// in another's way, and nothing is left beside the files or in the temporary folder.
void TestSerUpdate::simultaneousUpdatesOfOneFolder()
{
    constexpr int devices = 6;
    const QString temporary = m_dir->filePath("tmp");
    QVERIFY(QDir().mkpath(temporary));
    // Declared before the processes, so on an early return the tools are destroyed, and thereby
    // killed, before the devices they talk to.
    std::vector<std::unique_ptr<SimDevice>> sims;
    std::vector<std::unique_ptr<QProcess>> updates;
    for (int i = 0; i < devices; ++i) {
        const QString folder = m_dir->filePath(QStringLiteral("device%1").arg(i));
        QVERIFY(QDir().mkpath(folder));
        sims.push_back(std::make_unique<SimDevice>(folder));
        QVERIFY2(sims.back()->start(), qPrintable(sims.back()->problem()));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points temporary files into a folder of this test's own, which makes it possible to demand
    // at the end that nothing is left there. The rest of the environment is kept.
    environment.insert("TMPDIR", temporary);
    // Starts all the updates before waiting for the first, otherwise they would run one after
    // another and never meet over the shared files.
    for (const auto &sim : sims) {
        updates.push_back(std::make_unique<QProcess>());
        updates.back()->setProcessEnvironment(environment);
        updates.back()->start(serUpdate(), {sim->port(), "FW", "FR", "PW", "PR", m_firmware, m_images});
    }
    for (int i = 0; i < devices; ++i) {
        QProcess &update = *updates.at(size_t(i));
        QVERIFY(update.waitForFinished(120000));
        QVERIFY2(update.exitStatus() == QProcess::NormalExit && update.exitCode() == 0,
                 qPrintable(QString::fromLocal8Bit(update.readAllStandardError())));
        QVERIFY(sims.at(size_t(i))->stop());
        QCOMPARE(sims.at(size_t(i))->program(0x8000, m_firmwareBytes.size()), m_firmwareBytes);
    }
    QVERIFY(readBackFiles().isEmpty());
    QCOMPARE(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestSerUpdate::failures_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("mentions");

    const QStringList all{"FW", "FR", "PW", "PR"};
    // "no device" is a marker that failures() recognises, not a simulator option. The simulator
    // then stays off, and opening its port fails.
    QTest::newRow("device not found") << all << QStringList{"no device"} << QStringList{} << QString() << 4
                                      << QStringList{"INIT: Device Not Found", "No such file"};
    QTest::newRow("firmware file missing")
        << all << QStringList{} << QStringList{} << "MASTER/sim40723.sim" << 5
        << QStringList{"FIRMWARE: File Firmware not found", "sim40723.sim"};
    QTest::newRow("image file missing") << all << QStringList{} << QStringList{} << "bin/bank2.bin" << 6
                                        << QStringList{"PROJECT: File Project not found", "Bank2.bin"};
    // The number after flip: decides which part differs. With 2 the firmware comparison fails, and
    // with 6 the firmware passes and the project, read back later, fails.
    QTest::newRow("firmware read back differs")
        << all << QStringList{"--fault", "flip:2"} << QStringList{} << QString() << 5
        << QStringList{"FIRMWARE: Error After Read"};
    QTest::newRow("image read back differs") << all << QStringList{"--fault", "flip:6"} << QStringList{}
                                             << QString() << 6 << QStringList{"PROJECT: Error After Read"};
    // Three refusals use up all three attempts, so the block is given up. With one refusal fewer
    // the update would succeed, as retriedBlockIsReported() shows.
    QTest::newRow("block refused too often")
        << all << QStringList{"--fault", "nak:3"} << QStringList{"--retries", "3"} << QString() << 5
        << QStringList{"FIRMWARE: Error", "block at 0x008000 after 3 attempts"};
    QTest::newRow("line hung up") << all << QStringList{"--fault", "hangup:2"} << QStringList{} << QString()
                                  << 5 << QStringList{"FIRMWARE: Error", "stopped working"};
    // Bank 1 starts at 0x068000. The device answers that first block and then goes silent, so the
    // error names the next one, 256 bytes on at 0x068100. Here --retries 1 means a single attempt
    // in total.
    QTest::newRow("silent device") << QStringList{"NO", "NO", "PW", "NO"}
                                   << QStringList{"--fault", "silent:1"} << QStringList{"--retries", "1"}
                                   << QString() << 6
                                   << QStringList{"PROJECT: Error", "block at 0x068100 after 1 attempt"};
}

void TestSerUpdate::failures()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, simOptions);
    QFETCH(QStringList, options);
    QFETCH(QString, removed);
    QFETCH(int, exitCode);
    QFETCH(QStringList, mentions);

    if (!removed.isEmpty())
        QVERIFY(QFile::remove(m_dir->filePath(removed)));
    const bool withDevice = simOptions != QStringList{"no device"};
    if (withDevice)
        QVERIFY2(m_sim->start(simOptions), qPrintable(m_sim->problem()));
    // Gets a longer limit than the default, as a failing run may spend time waiting for answers
    // that do not come.
    const Run run = runSerUpdate(arguments(words, options), 40000);
    QCOMPARE(run.exitCode, exitCode);
    for (const QString &mention : mentions)
        QVERIFY2(run.err.contains(mention), qPrintable(run.err));
    QVERIFY(run.err.contains("failed") || run.err.contains("not found"));
    QVERIFY(readBackFiles().isEmpty());
    if (withDevice) {
        QVERIFY(m_sim->stop());
        // A device left with incomplete or wrong contents must not be told to start.
        QVERIFY(!m_sim->frames().contains(startFrame));
    }
}

void TestSerUpdate::mixedImagePairSendsNothing()
{
    // Overwrites bank 2 with one built from 4 where bank 1 was built from 3, so each file exists
    // but the two do not match.
    QVERIFY(UpdateFolder::writeFile(m_dir->filePath("bin/bank2.bin"), UpdateFolder::bank2(4, 5)));
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    const Run run = runSerUpdate(arguments({"NO", "NO", "PW", "PR"}, {}), 40000);
    QCOMPARE(run.exitCode, 6);
    QVERIFY2(run.err.contains("PROJECT: Error") && run.err.contains("do not belong together"),
             qPrintable(run.err));
    QVERIFY(m_sim->stop());
    // The pair has to be checked before any transfer: the device is running and reachable, yet
    // must have received no frame at all.
    QCOMPARE(SimDevice::frameKinds(m_sim->frames()), QStringList{});
}

void TestSerUpdate::retriedBlockIsReported()
{
    // Two refusals with three attempts allowed: attempt 1 fails and announces attempt 2, attempt 2
    // fails and announces attempt 3, and attempt 3 succeeds. That gives two messages and a summary
    // of 2 retries, with exit code 0.
    QVERIFY2(m_sim->start({"--fault", "nak:2"}), qPrintable(m_sim->problem()));
    const Run run = runSerUpdate(arguments({"FW", "NO", "NO", "NO"}, {"--retries=3"}));
    QVERIFY(m_sim->stop());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("FIRMWARE: block at 0x008000 failed, attempt 2 of 3\n"), qPrintable(run.out));
    QVERIFY(run.out.contains("FIRMWARE: block at 0x008000 failed, attempt 3 of 3\n"));
    QVERIFY(run.out.contains(", 2 retries\n"));
    QCOMPARE(m_sim->program(0x8000, m_firmwareBytes.size()), m_firmwareBytes);
}

void TestSerUpdate::quiet_data()
{
    QTest::addColumn<QString>("removed");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("errorLines");
    QTest::newRow("success prints nothing") << QString() << 0 << QStringList{};
    // Quiet mode silences standard output but not errors. The entries are the beginnings of the
    // expected lines, so details such as a path may follow.
    QTest::newRow("failure prints only errors")
        << "bin/bank1.bin" << 6
        << QStringList{"PROJECT: File Project not found", "PROJECT: No configuration image file",
                       "Configuration update failed",
                       "Configuration image failed: No configuration image file"};
}

void TestSerUpdate::quiet()
{
    QFETCH(QString, removed);
    QFETCH(int, exitCode);
    QFETCH(QStringList, errorLines);
    if (!removed.isEmpty())
        QVERIFY(QFile::remove(m_dir->filePath(removed)));
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    const Run run = runSerUpdate(arguments({"NO", "NO", "PW", "NO"}, {"--quiet"}));
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.out.isEmpty(), qPrintable(run.out));
    const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    // The exact count catches additional output, and it also keeps the index in the loop below
    // within errorLines.
    QCOMPARE(lines.size(), errorLines.size());
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(lines.at(i).startsWith(errorLines.at(i)), qPrintable(lines.at(i)));
}

void TestSerUpdate::trace()
{
    // One refusal puts both a rejected and an accepted block into the same trace.
    QVERIFY2(m_sim->start({"--fault", "nak:1"}), qPrintable(m_sim->problem()));
    const QString tracePath = m_dir->filePath("trace.log");
    const Run run = runSerUpdate(arguments({"FW", "FR", "NO", "NO"}, {"--trace", tracePath}));
    QCOMPARE(run.exitCode, 0);
    QFile file(tracePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    const QRegularExpression stamped(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}  (TX|RX|--|##)  "));
    for (const QString &line : lines)
        QVERIFY2(stamped.match(line).hasMatch(), qPrintable(line));
    // Searches the whole trace for a line matching the pattern; position and number of matches do
    // not matter.
    const auto has = [&lines](const QString &pattern) {
        return !lines.filter(QRegularExpression(pattern)).isEmpty();
    };
    // The data part is 514 hex digits, or 257 bytes: one more than the 256 bytes by which block
    // addresses advance. Control characters are written as <0D> and <0A>, so a frame stays on one
    // trace line.
    QVERIFY(has("  TX  00008000020100[0-9A-F]{514}<0D>$"));
    QVERIFY(has("  RX  O\\.K\\.$"));
    QVERIFY(has("  TX  00008000030100<0D>$"));
    QVERIFY(has("  RX  [0-9A-F]{514}$"));
    QVERIFY(has("  TX  000781000B000C[0-9A-F]{26}<0D>$"));
    QVERIFY(has("  TX  000000004100<0D><0A>$"));
    // The refused first block shows the device's answer.
    const qsizetype firstAnswer = lines.indexOf(lines.filter("  RX  ").first());
    QVERIFY(!lines.at(firstAnswer).endsWith("O.K."));
}

void TestSerUpdate::interruptCancelsCleanly_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one SIGTERM") << 1;
    // What `timeout` sends: the second signal used to end the program before its clean-up.
    QTest::newRow("two SIGTERMs in a row") << 2;
}

void TestSerUpdate::interruptCancelsCleanly()
{
    QFETCH(int, count);
    // A paced line and a larger file keep the read-back running long enough to interrupt it.
    QVERIFY2(m_sim->start({"--baud", "115200"}), qPrintable(m_sim->problem()));
    // Makes 40 blocks of 256 bytes. Read back as 514 digits each they are 20,560 characters, close
    // to two seconds at 115200 baud with ten bits to a character.
    QVERIFY(UpdateFolder::writeFile(m_firmware, bytesOf(40 * 256, 3)));
    QProcess process;
    process.start(serUpdate(), arguments({"FW", "FR", "NO", "NO"}));
    QVERIFY(process.waitForStarted());
    QByteArray out;
    QDeadlineTimer deadline(20000);
    // Output may arrive in pieces that split the message, so it is gathered and searched as a
    // whole. The loop also ends when the tool exits early or 20 seconds pass, and the check after
    // it reports what was printed.
    while (!out.contains("FIRMWARE: Read in Progress...") && !deadline.hasExpired() &&
           process.state() == QProcess::Running) {
        process.waitForReadyRead(100);
        out += process.readAllStandardOutput();
    }
    QVERIFY2(out.contains("FIRMWARE: Read in Progress..."), out.constData());
    // Proves that the read-back file exists at the moment of the signal; without this, finding
    // none afterwards would say nothing about the clean-up.
    QVERIFY(readBackFiles().size() == 1);
    for (int i = 0; i < count; ++i)
        process.terminate();
    QVERIFY(process.waitForFinished(5000));
    // A normal exit with code 1 means the tool handled the signal and ended by itself. Being
    // killed by SIGTERM would be reported as a crash exit and leave the file behind.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardError().contains("Update cancelled"));
    QVERIFY(readBackFiles().isEmpty());
    QVERIFY(m_sim->stop());
    QVERIFY(!m_sim->frames().contains(startFrame));
}

void TestSerUpdate::traceIntoFifo()
{
    // A log goes where it is named; a FIFO (or a device) in that place must stay what it is.
    const QString fifo = m_dir->filePath("trace.fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The reading end must be open before the tool starts, because opening a FIFO for writing
    // normally blocks until there is a reader. O_NONBLOCK lets this open return without a writer.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    const Run run = runSerUpdate(arguments({"NO", "NO", "PW", "NO"}, {"--trace", fifo}));
    QCOMPARE(run.exitCode, 0);
    QByteArray received;
    char buffer[4096];
    ssize_t got = 0;
    // Drained after the tool has ended, so the whole trace has to fit in the pipe's buffer; a
    // short project write without read-back keeps it small. With the writer gone, read() returns 0
    // at the end.
    while ((got = ::read(reader, buffer, sizeof buffer)) > 0)
        received.append(buffer, got);
    ::close(reader);
    QVERIFY2(received.contains("  TX  ") && received.contains("  RX  O.K."), received.left(300).constData());
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    // Fails if the tool replaced the FIFO with a regular file, for example by writing a new file
    // and renaming it over the name.
    QVERIFY(S_ISFIFO(status.st_mode));
    QVERIFY(m_sim->stop());
}

void TestSerUpdate::probe_data()
{
    QTest::addColumn<QStringList>("simulator"); // its options; empty: no simulator, no port
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    QTest::newRow("answering") << QStringList{"--latency-ms", "16"} << 0 << "the boot loader answers";
    // silent:0 never answers, whereas silent:1 in failures_data() lets one block through first. No
    // answer and a garbled answer share exit code 5 but need different messages.
    QTest::newRow("silent") << QStringList{"--fault", "silent:0"} << 5 << "the boot loader did not answer";
    QTest::newRow("garbled answers") << QStringList{"--fault", "badsum:9"} << 5 << "bad checksum";
    QTest::newRow("no port") << QStringList{} << 4 << "Cannot open";
}

void TestSerUpdate::probe()
{
    QFETCH(QStringList, simulator);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    if (!simulator.isEmpty())
        QVERIFY2(m_sim->start(simulator), qPrintable(m_sim->problem()));
    const Run run = runSerUpdate({"--probe", m_sim->port()});
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
    // A successful probe reports on standard output and a failed one on standard error, so the
    // stream to search follows from the expected code.
    QVERIFY2((exitCode == 0 ? run.out : run.err).contains(says), qPrintable(run.out + run.err));
    if (simulator.isEmpty())
        return;
    // One read request, sent again at most once; nothing is written.
    QVERIFY2(m_sim->stop(), qPrintable(m_sim->problem()));
    const QStringList kinds = SimDevice::frameKinds(m_sim->frames());
    QCOMPARE(kinds.size(), 1);
    QVERIFY2(kinds.first().startsWith("R "), qPrintable(kinds.first()));
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestSerUpdate)
#include "tst_serupdate.moc"
