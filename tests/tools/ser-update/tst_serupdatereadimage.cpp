/*
 * Runs ser-update as a child process and checks its exit code, its output, the files it leaves and
 * the frames the simulated device received. Each row gets a new temporary folder, simulator and
 * sample configuration from init(). A test of a read starts the simulator, in most cases fills it
 * with an update, reads into readFolder() and then stops the simulator, because its frame log is
 * available only after that. The expected exit codes are 2 for wrong usage, 4 for a port that does
 * not open, 6 for a failed read or write and 7 for a device without a configuration.
 */
#include "ConfigurationFiles.h"
#include "ConfigurationFixture.h"
#include "ImageComposer.h"
#include "ImageDecomposer.h"
#include "ImageSource.h"
#include "SimDevice.h"
#include "Tarm_SER.h"
#include "ToolProcess.h"
#include "UpdateFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Run = ToolProcess::Run;

Run runSerUpdate(const QStringList &arguments)
{
    return ToolProcess::run(QStringLiteral("ser-update"), arguments);
}

// A file that cannot be opened gives an empty array, just like an empty file, so a test that
// expects no bytes has to check that the file exists as well.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Tests compare this with the last frame received to tell whether the device was told to leave its
// boot loader.
const QString startFrame = QStringLiteral("000000004100");

} // namespace

// ser-update PORT --read-image DIR against bootloader-sim: what an update wrote comes back, and
// becomes a configuration that composes to the same bytes.
class TestSerUpdateReadImage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void usageErrors_data();
    void usageErrors();
    void readsBackWhatAnUpdateWrote_data();
    void readsBackWhatAnUpdateWrote();
    void emptyListReadsNoBank2();
    void noConfiguration_data();
    void noConfiguration();
    void failedReadWritesNothing_data();
    void failedReadWritesNothing();
    void failedWriteKeepsTheOldPair_data();
    void failedWriteKeepsTheOldPair();
    void traceIntoFifoWaitsForAReaderAndSaysSo();

private:
    // Composes the sample configuration and writes it into the simulator with an update.
    void updateDevice(const QStringList &requests = {
                          ConfigurationFixture::requestRow(),
                          ConfigurationFixture::requestRow("COB=0x182;CAN_Type=1")});
    // Only names the folder. noConfiguration() relies on it not existing beforehand; tests that
    // need earlier files in it create it themselves.
    QString readFolder() const { return m_dir->filePath(QStringLiteral("read")); }

    // Declared before the simulator and the fixture, which work below this folder, so that it is
    // also destroyed after them.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SimDevice> m_sim;
    std::unique_ptr<ConfigurationFixture> m_config;
};

// Qt Test calls this before every row, so no row sees the files or device memory of another. The
// simulator is constructed but not started, because the tests start it with different faults and
// some need no device.
void TestSerUpdateReadImage::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_sim = std::make_unique<SimDevice>(m_dir->path());
    const QString folder = m_dir->filePath(QStringLiteral("PROJECTS/Boiler"));
    QVERIFY(QDir().mkpath(folder));
    m_config = std::make_unique<ConfigurationFixture>(folder);
}

// The simulator goes first, since it works inside the folder that the last reset deletes.
void TestSerUpdateReadImage::cleanup()
{
    m_sim.reset();
    m_config.reset();
    m_dir.reset();
}

// Needs a started simulator. The default two request rows and the two settings rows below add up
// to the 4 records that the read reports later.
void TestSerUpdateReadImage::updateDevice(const QStringList &requests)
{
    m_config->writeParGen(
        "CAN_Baud=7;CAN_EN_HB=1;CAN_COB_HB=0x701;CAN_NB_HB=1;CAN_Data_HB=05;ModbusM_Baudrate=4");
    m_config->writeRequests(requests);
    m_config->writeSettings({ConfigurationFixture::settingRow(),
                             ConfigurationFixture::settingRow("COB=0x202;Type=0;Quantity=8")});
    // Composing comes before the update, which takes its image files from the fixture's bin
    // folder.
    const ImageResult composed = ImageComposer::composeConfiguration(m_config->folder());
    QVERIFY2(composed.ok, qPrintable(composed.error));
    // Only the third of the four action words is set, so the run has to succeed although no file
    // named unused.sim is ever created.
    const Run update =
        runSerUpdate({m_sim->port(), "NO", "NO", "PW", "NO", "unused.sim", m_config->binPath({})});
    QVERIFY2(update.exitCode == 0, qPrintable(update.err));
}

void TestSerUpdateReadImage::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("folder missing") << QStringList{"/dev/null", "--read-image"}
                                    << "--read-image needs a folder";
    // The port and NO are two plain arguments, while out belongs to --read-image, hence "got 2".
    // In the next row only the option and its folder remain, hence "got 0".
    QTest::newRow("more than the port")
        << QStringList{"/dev/null", "NO", "--read-image", "out"} << "--read-image takes only the port, got 2";
    QTest::newRow("no port") << QStringList{"--read-image", "out"} << "got 0";
    QTest::newRow("start without read")
        << QStringList{"/dev/null", "FW", "NO", "NO", "NO", "fw.sim", "bin/", "--start"}
        << "--start goes only";
    // Told before the port is opened: a port that cannot be opened would end with 4.
    QTest::newRow("trace not writable")
        << QStringList{"/no/such/port", "--read-image", "out", "--trace", "/no/such/folder/trace.log"}
        << "/no/such/folder/trace.log";
}

void TestSerUpdateReadImage::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, mentions);
    const Run run = runSerUpdate(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(mentions), qPrintable(run.err));
}

void TestSerUpdateReadImage::readsBackWhatAnUpdateWrote_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("started");
    QTest::newRow("device stays in its boot loader") << QStringList{} << false;
    QTest::newRow("--start") << QStringList{"--start"} << true;
    // The trace name stays relative here because rows are built before init() has made the
    // temporary folder; the test puts the full path in its place.
    QTest::newRow("replies with bad checksums are retried") << QStringList{"--trace", "trace.log"} << false;
}

void TestSerUpdateReadImage::readsBackWhatAnUpdateWrote()
{
    QFETCH(QStringList, options);
    QFETCH(bool, started);
    // The row with --trace is also the one that runs with the fault, so a new row with that option
    // would get bad replies too.
    const bool badReplies = options.contains("--trace");
    // The fault is given when the simulator starts, so it is already active during the update,
    // which must still end with 0.
    QVERIFY2(m_sim->start(badReplies ? QStringList{"--fault", "badsum:2"} : QStringList{}),
             qPrintable(m_sim->problem()));
    updateDevice();
    if (badReplies)
        options[1] = m_dir->filePath(options[1]);
    const Run run = runSerUpdate(QStringList{m_sim->port(), "--read-image", readFolder()} + options);
    // Stopping makes the simulator dump its frame log, so the frames() checks below have to come
    // after it.
    QVERIFY(m_sim->stop());
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY2(run.out.contains("BANK 1: OK (4 records)"), qPrintable(run.out));
    QVERIFY2(run.out.contains("Wrote "), qPrintable(run.out));

    const QByteArray bank1 = readAll(QDir(readFolder()).filePath("bank1.bin"));
    const QByteArray bank2 = readAll(QDir(readFolder()).filePath("bank2.bin"));
    QCOMPARE(bank1, readAll(m_config->binPath("bank1.bin")));
    QCOMPARE(bank2, readAll(m_config->binPath("bank2.bin")));
    // Checked in both directions: with --start the start frame must come last, without it the last
    // frame must be another one.
    QCOMPARE(m_sim->frames().last() == startFrame, started);
    // Bank 2 is read only as far as its records go: one block for four records.
    QCOMPARE(m_sim->frames().filter(QRegularExpression("^00050[0-9A-F]{3}03")).size(), 1);
    if (badReplies) {
        // Each retry names its reason.
        QVERIFY2(run.out.contains("block at 0x068000 failed (an answer with a bad checksum), attempt 2 of 5"),
                 qPrintable(run.out));
        QVERIFY(readAll(options[1]).contains("No configuration") == false);
        QVERIFY2(readAll(options[1]).contains("Configuration image read"), "the trace ends with the result");
    }

    // Read back, decompose, compose: the same bytes.
    const ImageDecomposer::Result result = ImageDecomposer::decompose(bank1, bank2);
    // Has to hold before the configuration is dereferenced below.
    QVERIFY(result.exact());
    const QString recovered = m_dir->filePath("PROJECTS/Recovered");
    // write() returns an error text, so an empty string means success. Going through a folder on
    // disk checks the written files as well, not just the decomposed object.
    QCOMPARE(ConfigurationFiles::write(recovered, *result.configuration, false), QString());
    const ImageSource::Image again = ImageSource::compose(recovered);
    QCOMPARE(again.bank1, bank1);
    QCOMPARE(again.bank2, bank2);
}

// Only the parameters are written, without request or settings rows, so the record count is zero
// and bank 2 has no bytes to fetch.
void TestSerUpdateReadImage::emptyListReadsNoBank2()
{
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    m_config->writeParGen("CAN_Baud=3");
    const ImageResult composed = ImageComposer::composeConfiguration(m_config->folder());
    QVERIFY(composed.ok);
    QCOMPARE(
        runSerUpdate({m_sim->port(), "NO", "NO", "PW", "NO", "unused.sim", m_config->binPath({})}).exitCode,
        0);
    const Run run = runSerUpdate({m_sim->port(), "--read-image", readFolder()});
    QVERIFY(m_sim->stop());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readAll(QDir(readFolder()).filePath("bank1.bin")), readAll(m_config->binPath("bank1.bin")));
    // readAll() could not tell a missing bank2.bin from an empty one, so existence and size are
    // checked on the file itself.
    QVERIFY(QFileInfo::exists(QDir(readFolder()).filePath("bank2.bin")));
    QCOMPARE(QFileInfo(QDir(readFolder()).filePath("bank2.bin")).size(), 0);
    // Without a 03 after the address, this pattern matches every frame for 0x050000 to 0x050FFF,
    // so the update may not have written there either.
    QVERIFY(m_sim->frames().filter(QRegularExpression("^00050")).isEmpty());
}

void TestSerUpdateReadImage::noConfiguration_data()
{
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("reason");
    // Nothing is written to the new simulator in this row, so the read meets its memory as it
    // starts out.
    QTest::newRow("erased bank") << false << "bank 1 is erased";
    QTest::newRow("bad checksum") << true << "the checksum of bank 1 is wrong";
}

void TestSerUpdateReadImage::noConfiguration()
{
    QFETCH(bool, written);
    QFETCH(QString, reason);
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    if (written) {
        // The updater refuses to send a pair whose checksum is wrong, so the damaged bank 1 goes
        // straight through the link.
        QFile damaged(m_dir->filePath("damaged-bank1.bin"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // The first 2044 bytes add up to 2044 * 0x11 = 0x87BC, but the last four, where the
        // checksum is stored, read 0x11111111. The sums differ and the read must refuse the bank.
        damaged.write(QByteArray(2048, '\x11'));
        // Closing flushes the bytes to disk before the link reads the file by its name.
        damaged.close();
        Tarm_SER link;
        link.Com_Port = m_sim->port();
        link.start();
        // The link works in the background, so each step is awaited: first the opening of the
        // port, then the end of the transfer, shown by stato returning to 0. Only outcome() tells
        // a completed transfer from a failed one. The link is destroyed at the end of this block,
        // before ser-update opens the same port.
        QTRY_VERIFY_WITH_TIMEOUT(link.initFinished(), 5000);
        QCOMPARE(link.res_connessione(), 1);
        link.filename = damaged.fileName();
        quint32 length = 0;
        QCOMPARE(link.write_mem_prg(1, length), 1);
        QTRY_VERIFY_WITH_TIMEOUT(link.stato.load() == 0, 20000);
        QCOMPARE(link.outcome(), LinkOutcome::Completed);
    }
    const Run run = runSerUpdate({m_sim->port(), "--read-image", readFolder()});
    QVERIFY(m_sim->stop());
    QCOMPARE(run.exitCode, 7);
    QVERIFY2(run.err.contains("No configuration in the device: " + reason), qPrintable(run.err));
    // A refused read must not even create the folder it was asked to fill.
    QVERIFY(!QFileInfo::exists(readFolder()));
    QVERIFY(m_sim->frames().last() != startFrame);
}

void TestSerUpdateReadImage::failedReadWritesNothing_data()
{
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<bool>("updated");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("mentions"); // on the standard error
    const QString silence = QString::fromUtf8(
        "No answer from the device \u2014 is it in its boot loader? is this the right port?");
    // The 2 in "after 2 attempts" comes from the --retries option that the test passes.
    QTest::newRow("silent device") << QStringList{"--fault", "silent:0"} << false << 6
                                   << QStringList{"after 2 attempts", silence};
    // The update takes 10 frames (8 + 1 blocks and the start frame), bank 1 another 8.
    QTest::newRow("silent after bank 1")
        << QStringList{"--fault", "silent:18"} << true << 6 << QStringList{"block at 0x050000", silence};
    QTest::newRow("no device") << QStringList{} << false << 4 << QStringList{"INIT: Device Not Found"};
}

// In the row silent after 18 frames, the update and the read of bank 1 use up all 18 answers, so
// the first block of bank 2, at 0x050000, is the one that fails. By then bank 1 has arrived
// complete, and still nothing of it may reach the folder.
void TestSerUpdateReadImage::failedReadWritesNothing()
{
    QFETCH(QStringList, simOptions);
    QFETCH(bool, updated);
    QFETCH(int, exitCode);
    QFETCH(QStringList, mentions);
    // An empty option list stands for having no simulator at all; the port is then a path that
    // does not exist.
    const bool device = !simOptions.isEmpty();
    if (device)
        QVERIFY2(m_sim->start(simOptions), qPrintable(m_sim->problem()));
    if (updated)
        updateDevice();
    QVERIFY(QDir().mkpath(readFolder()));
    // An earlier file in the other spelling of the name. It must survive unchanged, and no
    // bank1.bin may appear beside it.
    UpdateFolder::writeFile(QDir(readFolder()).filePath("Bank1.bin"), "earlier");
    const QString port = device ? m_sim->port() : m_dir->filePath("ttyNone");
    const Run run = runSerUpdate({port, "--read-image", readFolder(), "--retries", "2"});
    if (device)
        QVERIFY(m_sim->stop());
    QCOMPARE(run.exitCode, exitCode);
    for (const QString &mention : mentions)
        QVERIFY2(run.err.contains(mention), qPrintable(run.err));
    // The port is named as for an update; a port that never opened gets no traffic line.
    QVERIFY2(run.out.startsWith("Port " + port + ", 115200 8N1\n"), qPrintable(run.out));
    QCOMPARE(run.out.contains("Sent "), device);
    if (device && !updated)
        QVERIFY2(run.out.contains("No answer from the device (attempt 2 of 2)"), qPrintable(run.out));
    QCOMPARE(QDir(readFolder()).entryList(QDir::Files), QStringList{"Bank1.bin"});
    QCOMPARE(readAll(QDir(readFolder()).filePath("Bank1.bin")), QByteArray("earlier"));
}

// Each row fills either failAt or step, never both. Only a run killed after the folders were
// swapped may show the new pair; at every earlier point the old one has to be intact.
void TestSerUpdateReadImage::failedWriteKeepsTheOldPair_data()
{
    QTest::addColumn<QString>("failAt");
    QTest::addColumn<QString>("step"); // where the run is killed instead, when not empty
    QTest::addColumn<bool>("newPair");
    QTest::newRow("bank 1 not written") << "write:bank1.bin"
                                        << "" << false;
    QTest::newRow("bank 2 not written") << "write:bank2.bin"
                                        << "" << false;
    QTest::newRow("killed, bank 1 written") << ""
                                            << "image.bank1" << false;
    QTest::newRow("killed, both on disk") << ""
                                          << "image.staged" << false;
    QTest::newRow("killed, folders swapped") << ""
                                             << "image.swapped" << true;
}

// The second file of the pair failing after the first was written, or the run killed at any step
// (a power cut), leaves the old pair byte for byte or the whole new one: never a new bank 1 beside
// an old bank 2. The next read clears what a killed one left.
void TestSerUpdateReadImage::failedWriteKeepsTheOldPair()
{
    QFETCH(QString, failAt);
    QFETCH(QString, step);
    QFETCH(bool, newPair);
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    updateDevice();
    QVERIFY(QDir().mkpath(readFolder()));
    const QDir folder(readFolder());
    // The capital B differs from the name a read writes, so the directory listing alone already
    // tells the old pair from the new one.
    UpdateFolder::writeFile(folder.filePath("Bank1.bin"), "earlier bank 1");
    UpdateFolder::writeFile(folder.filePath("bank2.bin"), "earlier bank 2");
    const QByteArray variable = step.isEmpty() ? "GATEWRIGHT_FAIL_AT" : "GATEWRIGHT_KILL_AT";
    // Set after the simulator has started and the update has run, and removed right after the
    // read, so that this single run is the only one to inherit it.
    qputenv(variable, (step.isEmpty() ? failAt : step).toUtf8());
    const Run run = runSerUpdate({m_sim->port(), "--read-image", readFolder()});
    qunsetenv(variable);
    if (step.isEmpty()) {
        QCOMPARE(run.exitCode, 6);
        // section(':', 1) keeps what follows the colon: "write:bank1.bin" gives "bank1.bin", the
        // file that the message must name.
        QVERIFY2(run.err.contains(failAt.section(':', 1)) && run.err.contains("No space left on device"),
                 qPrintable(run.err));
    } else {
        // A killed program has no exit code of its own; the run reports -1 for it.
        QCOMPARE(run.exitCode, -1);
    }
    const QStringList oldNames{"Bank1.bin", "bank2.bin"};
    const QStringList newNames{"bank1.bin", "bank2.bin"};
    // Hidden files are listed too, so a temporary file left inside the folder would fail the
    // comparison.
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), newPair ? newNames : oldNames);
    if (!newPair) {
        QCOMPARE(readAll(folder.filePath("Bank1.bin")), QByteArray("earlier bank 1"));
        QCOMPARE(readAll(folder.filePath("bank2.bin")), QByteArray("earlier bank 2"));
    }

    // The next read ends with the device's pair and nothing else beside the folder.
    const Run again = runSerUpdate({m_sim->port(), "--read-image", readFolder()});
    QVERIFY(m_sim->stop());
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), newNames);
    QCOMPARE(readAll(folder.filePath("bank1.bin")), readAll(m_config->binPath("bank1.bin")));
    QCOMPARE(readAll(folder.filePath("bank2.bin")), readAll(m_config->binPath("bank2.bin")));
    // Looks in the parent folder, where entries starting with ".read" would be the remains of the
    // killed run.
    QCOMPARE(QDir(m_dir->path()).entryList({".read*"}, QDir::AllEntries | QDir::Hidden), QStringList());
}

// A trace FIFO that no program reads yet: the wait is announced, and the run goes on once a
// reader comes.
void TestSerUpdateReadImage::traceIntoFifoWaitsForAReaderAndSaysSo()
{
    const QString fifo = m_dir->filePath("trace.fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess process;
    // The port does not exist, so the run ends by itself once the trace is open, and no simulator
    // is needed.
    process.start(ToolProcess::path("ser-update"),
                  {m_dir->filePath("ttyNone"), "--read-image", readFolder(), "--trace", fifo});
    // Each read empties the process's buffer and the condition is evaluated repeatedly, so the
    // pieces are collected here; otherwise a message arriving in two parts would never match.
    QString err;
    QTRY_VERIFY_WITH_TIMEOUT((err += QString::fromLocal8Bit(process.readAllStandardError()))
                                 .contains("waiting for a program to read the FIFO " + fifo),
                             10000);
    // With O_NONBLOCK neither this open nor the reads below can hang the test when no data is
    // there.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(reader >= 0);
    QByteArray trace;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // Emptying the FIFO in every round keeps the program from blocking on a full pipe. The
            // process state changes only while events are handled between rounds, so the last
            // round still collects what was written before the end.
            char buffer[4096];
            ssize_t got = 0;
            while ((got = ::read(reader, buffer, sizeof buffer)) > 0)
                trace.append(buffer, got);
            return process.state() == QProcess::NotRunning;
        }(),
        20000);
    ::close(reader);
    // The same code as for any port that does not open: waiting for the reader must not change the
    // result.
    QCOMPARE(process.exitCode(), 4);
    QVERIFY2(trace.contains("--read-image"), trace.constData());
}

#include "TestEntry.h"
// QProcess and the waiting macros need an event loop but no display, so a core application is
// enough.
QTEST_GUILESS_MAIN(TestSerUpdateReadImage)
#include "tst_serupdatereadimage.moc"
