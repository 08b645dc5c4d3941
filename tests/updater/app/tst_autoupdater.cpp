/*
 * Drives AutoUpdater from end to end against a simulated device on a serial port and judges a run
 * from both ends: by the signals, status rows and result on the program's side, and by the frames
 * and memory the simulator recorded. init() lays a fresh folder of firmware and image files and
 * makes a new simulator for each data row. A test starts that simulator with its fault or pacing
 * options, builds the updater with makeUpdater() and hands it to run(), which stops the simulator
 * before the frames are compared. Tests that need another port, the real pauses or a cancel in
 * mid-run build the updater or wait for its end themselves.
 */
#include "AutoUpdater.h"
#include "SimDevice.h"
#include "Tarm_SER.h"
#include "UpdateFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

namespace {

// Small files: three firmware blocks (the last one part filled), two and one image blocks.
const QByteArray firmwareBytes = [] {
    // 700 bytes fill blocks of 256, 256 and 188 bytes; the 68 bytes left over in the third block
    // are what optionCombinations() expects to read as 0xFF.
    QByteArray bytes(700, '\0');
    // The step of 13 is odd, so the low byte runs through all 256 values before it repeats (1, 14,
    // 27, ...). A shifted byte shows up in a comparison, while the second block holds the same
    // bytes as the first and differs from it by address alone.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 13 + 1);
    return bytes;
}();
// Both banks are built with the same count, 3, which makes them a pair; unusableImagePair() builds
// 4 against 3 to get a pair that is refused.
const QByteArray bank1Bytes = UpdateFolder::bank1(3, 0x5A);
const QByteArray bank2Bytes = UpdateFolder::bank2(3, 0x21);

} // namespace

// Qt Test runs each private slot as a test, once for every row its _data() slot adds, with init()
// before and cleanup() after each row. No row can therefore see the files or the simulator of
// another.
class TestAutoUpdater : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void optionCombinations_data();
    void optionCombinations();
    void statusLinesInOrder();
    void progressFollowsTransfer();
    void retriedBlockThenSuccess_data();
    void retriedBlockThenSuccess();
    void silentDeviceEndsWithinBound();
    void readBackDifference_data();
    void readBackDifference();
    void missingFiles_data();
    void missingFiles();
    void unusableImagePair_data();
    void unusableImagePair();
    void firmwareLargerThanItsArea();
    void hangUpMidTransfer();
    void deviceNotFound();
    void refusedPortIsNoQuestionOfTheDevice_data();
    void refusedPortIsNoQuestionOfTheDevice();
    void cancelDuringReadBack();
    void lateAnswerIsNotTakenForTheRepeat_data();
    void lateAnswerIsNotTakenForTheRepeat();
    void pausesAreNeverShorter();
    void verdictNamesWhatWasNotCarriedOut_data();
    void verdictNamesWhatWasNotCarriedOut();

private:
    // Runs the sequence against the simulator; returns the result, the simulator stopped.
    UpdateResult::Kind run(AutoUpdater &updater, int timeoutMs = 30000);
    // Needs init() to have made the simulator, whose port becomes the first argument. The settings
    // replace the link's time-outs and number of attempts; left out, the defaults apply.
    std::unique_ptr<AutoUpdater> makeUpdater(const QStringList &words, const LinkSettings &settings = {});
    QStringList readBackFiles() const { return m_files.readBackFiles(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so that it is destroyed first and the directory it was given outlives
    // it. cleanup() keeps the same order.
    std::unique_ptr<SimDevice> m_sim;
    UpdateFolder m_files;
    QString m_firmware;
    QString m_images;
};

void TestAutoUpdater::initTestCase()
{
    // A failure here makes Qt Test skip all the tests, so a simulator that was not built is
    // reported once and not by every row.
    QVERIFY2(QFile::exists(SimDevice::binary()), qPrintable(SimDevice::binary()));
}

// Everything is made anew because the tests overwrite, remove or replace the files laid here. The
// simulator is only created; each test starts it with its own options, and deviceNotFound() does
// not start it at all.
void TestAutoUpdater::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_files = UpdateFolder();
    UpdateFolder &files = m_files;
    QVERIFY(files.lay(m_dir->path(), firmwareBytes, bank1Bytes, bank2Bytes));
    m_firmware = files.firmware();
    m_images = files.images();
    m_sim = std::make_unique<SimDevice>(m_dir->path());
}

// Runs after a failed test too, where a QVERIFY has returned early and run() may not have stopped
// the simulator. The simulator goes before the directory it works in.
void TestAutoUpdater::cleanup()
{
    UpdateFolder::restoreTemporary();
    m_sim.reset();
    m_dir.reset();
}

std::unique_ptr<AutoUpdater> TestAutoUpdater::makeUpdater(const QStringList &words,
                                                          const LinkSettings &settings)
{
    // The order is that of the program's command line: port, the four option words, firmware file,
    // image folder.
    const QStringList arguments = QStringList{m_sim->port()} + words + QStringList{m_firmware, m_images};
    auto updater = std::make_unique<AutoUpdater>(UpdateCommandLine::fromArguments(arguments));
    // Without this each run would also sit through the program's own pauses;
    // pausesAreNeverShorter() builds its updater by hand to keep them.
    updater->setTiming(UpdateTiming::immediate());
    // The pause after closing stays: it lets the simulator take in the start frame before it is
    // stopped.
    updater->setLinkSettings(settings);
    return updater;
}

// On a time-out the simulator is left running for cleanup(), and the result is Cancelled. No
// caller expects Cancelled from here, so a run that hangs cannot pass as the result a test asked
// for; the cancel test waits for the signal itself.
UpdateResult::Kind TestAutoUpdater::run(AutoUpdater &updater, int timeoutMs)
{
    // The spy must exist before start(). Its wait() counts just the emissions that arrive while it
    // waits, so the result has to come out of the event loop after start() has returned.
    QSignalSpy finished(&updater, &AutoUpdater::finished);
    updater.start();
    if (!finished.wait(timeoutMs)) {
        qWarning("the sequence did not finish");
        return UpdateResult::Cancelled;
    }
    const auto result = finished.first().first().value<UpdateResult::Kind>();
    // A simulator that does not stop properly gives a warning and leaves the result as it is; the
    // comparison of frames that follows is what would fail the test.
    if (!m_sim->stop())
        qWarning("%s", qPrintable(m_sim->problem()));
    return result;
}

// Four words with two values each give 16 rows, named after their words, such as "FW NO PW PR".
void TestAutoUpdater::optionCombinations_data()
{
    QTest::addColumn<QStringList>("words");
    for (const char *fw : {"FW", "NO"})
        for (const char *fr : {"FR", "NO"})
            for (const char *pw : {"PW", "NO"})
                for (const char *pr : {"PR", "NO"}) {
                    const QStringList words{fw, fr, pw, pr};
                    QTest::newRow(qPrintable(words.join(' '))) << words;
                }
}

// Works out from the words what should reach the device and compares it with the frames and the
// memory. A read-back word counts only together with its write: "NO FR PW NO" has to give W b1, W
// b2 and start, with no R fw.
void TestAutoUpdater::optionCombinations()
{
    QFETCH(QStringList, words);
    const bool firmware = words[0] == "FW";
    const bool firmwareBack = firmware && words[1] == "FR";
    const bool image = words[2] == "PW";
    const bool imageBack = image && words[3] == "PR";

    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    auto updater = makeUpdater(words);
    const UpdateResult::Kind result = run(*updater);

    // With neither write requested the run ends before a link is made, so the running simulator
    // has seen no frame, the start frame included.
    if (!firmware && !image) {
        QCOMPARE(result, UpdateResult::NothingRequested);
        QVERIFY(updater->link() == nullptr);
        QVERIFY(m_sim->frames().isEmpty());
        return;
    }
    QCOMPARE(result, UpdateResult::Success);
    QCOMPARE(updater->status(StatusText::Init), StatusText::InitOk);
    QCOMPARE(updater->status(StatusText::Firmware), firmware ? StatusText::Ok : StatusText::NotUsed);
    QCOMPARE(updater->status(StatusText::Project), image ? StatusText::Ok : StatusText::NotUsed);
    QVERIFY(updater->applicationStarted());
    QVERIFY(updater->link()->isClosed());

    // Each bank is read back before the next one is written, so a difference in bank 1 is found
    // while bank 2 is still untouched.
    QStringList expected;
    if (firmware)
        expected << "W fw"
                 << "record";
    if (firmwareBack)
        expected << "R fw";
    if (image)
        expected << "W b1";
    if (imageBack)
        expected << "R b1";
    if (image)
        expected << "W b2";
    if (imageBack)
        expected << "R b2";
    expected << "start";
    // frameKinds() gives one entry for a run of frames of the same kind: the three firmware blocks
    // appear as a single "W fw".
    QCOMPARE(SimDevice::frameKinds(m_sim->frames()), expected);

    if (firmware) {
        // 768 is three whole blocks. The last 68 bytes must read 0xFF, which is also what this
        // simulator returns for memory that was not written.
        QCOMPARE(m_sim->program(0x8000, 768), firmwareBytes + QByteArray(68, char(0xFF)));
        // The first frame carries the address of the first block, so finding it once means that
        // this block was not sent again.
        QCOMPARE(m_sim->frames().count(m_sim->frames().first()), 1);
        // The check record starts with two little-endian addresses: 0x8000, where the firmware
        // begins, and 0x82BC, the address just past its last byte (0x8000 + 700).
        QByteArray record = QByteArray::fromHex("00800000"
                                                "bc820000");
        // The sum runs over the 700 bytes of the file without the padding. quint8 matters, since
        // char may be signed and bytes from 0x80 up would then be subtracted.
        quint32 sum = 0;
        for (const char byte : firmwareBytes)
            sum += quint8(byte);
        // Appends the sum with its lowest byte first, like the two addresses, which makes the
        // record 12 bytes long.
        for (int shift = 0; shift < 32; shift += 8)
            record += char((sum >> shift) & 0xFF);
        QCOMPARE(m_sim->program(0x78100, 12), record);
    }
    if (image) {
        QCOMPARE(m_sim->program(0x68000, bank1Bytes.size()), bank1Bytes);
        QCOMPARE(m_sim->program(0x50000, bank2Bytes.size()), bank2Bytes);
    }
    QVERIFY(readBackFiles().isEmpty());
}

// Pins the order of the status changes, with the firmware read back and the image only written, so
// that both ways to an OK occur.
void TestAutoUpdater::statusLinesInOrder()
{
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    auto updater = makeUpdater({"FW", "FR", "PW", "NO"});
    QSignalSpy changes(updater.get(), &AutoUpdater::statusChanged);
    QCOMPARE(run(*updater), UpdateResult::Success);
    QStringList seen;
    for (const QList<QVariant> &change : changes)
        seen << QStringLiteral("%1=%2").arg(change.at(0).toInt()).arg(change.at(2).toString());
    // All three rows are set to waiting before anything is opened. The firmware row turns OK only
    // after its read-back, while the image row goes through write and OK twice, once for each
    // bank.
    const QStringList expected{"0=Waiting...",
                               "1=Waiting...",
                               "2=Waiting...",
                               "0=OK",
                               "1=Write in Progress...",
                               "1=Read in Progress...",
                               "1=OK",
                               "2=Write in Progress...",
                               "2=OK",
                               "2=Write in Progress...",
                               "2=OK"};
    QCOMPARE(seen, expected);
}

// Checks that the reports start at 0, do not go back and end at the file's size, with the same
// total in every report. Only a write is requested, because a read-back would count from the start
// again.
void TestAutoUpdater::progressFollowsTransfer()
{
    // A paced line makes the transfer long enough to be seen between its ends.
    QVERIFY2(m_sim->start({"--baud", "115200"}), qPrintable(m_sim->problem()));
    // Eight blocks make 2048 bytes; at 115200 baud with ten bits to a byte they take at least 178
    // ms on the line.
    QVERIFY(UpdateFolder::writeFile(m_firmware, QByteArray(8 * 256, char(0x42))));
    auto updater = makeUpdater({"FW", "NO", "NO", "NO"});
    QSignalSpy progress(updater.get(), &AutoUpdater::progress);
    QCOMPARE(run(*updater), UpdateResult::Success);
    qint64 previous = -1;
    QList<qint64> steps;
    for (const QList<QVariant> &report : progress) {
        const qint64 done = report.at(0).toLongLong();
        const qint64 total = report.at(1).toLongLong();
        QCOMPARE(total, 8 * 256);
        QVERIFY(done >= previous);
        previous = done;
        steps << done;
    }
    QCOMPARE(steps.first(), 0);
    QCOMPARE(steps.last(), 8 * 256);
    QVERIFY2(steps.size() >= 4, "the transfer was seen in between");
}

// The row and address are those of the first retry that is reported, not of every frame the fault
// touches.
void TestAutoUpdater::retriedBlockThenSuccess_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("row");
    QTest::addColumn<uint>("address");
    QTest::newRow("refused firmware block") << "nak:1" << int(StatusText::Firmware) << 0x8000u;
    QTest::newRow("corrupted read reply") << "badsum:2" << int(StatusText::Firmware) << 0x8000u;
}

// A single fault must cost a repeat and nothing more: the run still ends in Success and the start
// frame is still the last one sent.
void TestAutoUpdater::retriedBlockThenSuccess()
{
    QFETCH(QString, fault);
    QFETCH(int, row);
    QFETCH(uint, address);
    QVERIFY2(m_sim->start({"--fault", fault}), qPrintable(m_sim->problem()));
    auto updater = makeUpdater({"FW", "FR", "NO", "NO"});
    QSignalSpy retrying(updater.get(), &AutoUpdater::retrying);
    QCOMPARE(run(*updater), UpdateResult::Success);
    QCOMPARE(updater->status(StatusText::Firmware), StatusText::Ok);
    QVERIFY(retrying.count() >= 1);
    QCOMPARE(retrying.first().at(0).toInt(), row);
    QCOMPARE(retrying.first().at(1).toUInt(), address);
    // The signal names the attempt about to be made, so the first retry is number 2, followed by
    // the number of attempts allowed.
    QCOMPARE(retrying.first().at(2).toInt(), 2);
    QCOMPARE(retrying.first().at(3).toInt(), LinkSettings::DefaultMaxAttempts);
    QCOMPARE(updater->counters().retries, qint64(retrying.count()));
    QCOMPARE(m_sim->frames().last(), QStringLiteral("000000004100"));
}

// Checks that a silent device ends the run in bounded time and that nothing further, neither the
// image nor the start frame, is sent to a device with half its firmware.
void TestAutoUpdater::silentDeviceEndsWithinBound()
{
    // The device answers two blocks and then nothing: the third block is tried three times.
    QVERIFY2(m_sim->start({"--fault", "silent:2"}), qPrintable(m_sim->problem()));
    LinkSettings settings;
    // Three attempts of 150 ms keep the wait short; the 8000 ms allowed below leave room for the
    // settling between attempts and for stopping the simulator.
    settings.acknowledgementTimeoutMs = 150;
    settings.maxAttempts = 3;
    auto updater = makeUpdater({"FW", "NO", "PW", "NO"}, settings);
    QSignalSpy details(updater.get(), &AutoUpdater::statusDetail);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(run(*updater, 10000), UpdateResult::FirmwareFailed);
    QVERIFY(clock.elapsed() < 8000);
    QCOMPARE(updater->status(StatusText::Firmware), StatusText::Error);
    QCOMPARE(updater->status(StatusText::Project), StatusText::Waiting);
    QVERIFY(!updater->applicationStarted());
    QVERIFY(details.count() >= 1);
    const QString detail = details.last().at(1).toString();
    // The detail names the block that failed: the third one lies at 0x8000 + 2 * 0x100 = 0x8200.
    QVERIFY2(detail.contains("0x008200") && detail.contains("3 attempts"), qPrintable(detail));
    const QStringList frames = m_sim->frames();
    QVERIFY(!frames.contains("000000004100"));
    QVERIFY(SimDevice::frameKinds(frames) == QStringList{"W fw"});
    // Two blocks that were answered and three attempts at the third make five frames, which
    // frameKinds() shows as one "W fw".
    QCOMPARE(frames.size(), 5);
}

void TestAutoUpdater::readBackDifference_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("kinds");
    // The firmware row asks for the image as well, so its list of kinds also shows that nothing of
    // the image is written once the firmware differs.
    QTest::newRow("firmware") << QStringList{"FW", "FR", "PW", "PR"} << "flip:2" << int(StatusText::Firmware)
                              << QStringList{"W fw", "record", "R fw"};
    QTest::newRow("bank 1") << QStringList{"NO", "NO", "PW", "PR"} << "flip:1" << int(StatusText::Project)
                            << QStringList{"W b1", "R b1"};
    // Bank 1 is 2048 bytes long, which is eight blocks to read; the ninth block read is the first
    // one of bank 2.
    QTest::newRow("bank 2") << QStringList{"NO", "NO", "PW", "PR"} << "flip:9" << int(StatusText::Project)
                            << QStringList{"W b1", "R b1", "W b2", "R b2"};
}

// The simulator changes a byte in a reply, so memory and file agree while the comparison does not.
// The run must stop at that point without a start frame, and the files it read into must be gone.
void TestAutoUpdater::readBackDifference()
{
    QFETCH(QStringList, words);
    QFETCH(QString, fault);
    QFETCH(int, row);
    QFETCH(QStringList, kinds);
    QVERIFY2(m_sim->start({"--fault", fault}), qPrintable(m_sim->problem()));
    auto updater = makeUpdater(words);
    const UpdateResult::Kind result = run(*updater);
    QCOMPARE(result,
             row == StatusText::Firmware ? UpdateResult::FirmwareFailed : UpdateResult::ConfigurationFailed);
    QCOMPARE(updater->status(row), StatusText::ErrorAfterRead);
    QVERIFY(!updater->applicationStarted());
    QCOMPARE(SimDevice::frameKinds(m_sim->frames()), kinds);
    QVERIFY(readBackFiles().isEmpty());
}

// The kinds are what may be sent before the missing file matters. The firmware is written before
// the image is looked at, so the rows for the banks still expect the firmware and its check
// record.
void TestAutoUpdater::missingFiles_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<bool>("fifo"); // a FIFO stands in its place
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<int>("result");
    QTest::newRow("firmware") << "MASTER/sim40723.sim" << false << int(StatusText::Firmware) << QStringList{}
                              << int(UpdateResult::FirmwareFailed);
    QTest::newRow("bank 1") << "bin/bank1.bin" << false << int(StatusText::Project)
                            << QStringList{"W fw", "record"} << int(UpdateResult::ConfigurationFailed);
    // Nothing of the image is sent while a file of the pair is missing.
    QTest::newRow("bank 2") << "bin/bank2.bin" << false << int(StatusText::Project)
                            << QStringList{"W fw", "record"} << int(UpdateResult::ConfigurationFailed);
    // Something is there, but not a file: said as such, and never opened (it would block).
    QTest::newRow("firmware is a FIFO") << "MASTER/sim40723.sim" << true << int(StatusText::Firmware)
                                        << QStringList{} << int(UpdateResult::FirmwareFailed);
    QTest::newRow("bank 2 is a FIFO")
        << "bin/bank2.bin" << true << int(StatusText::Project) << QStringList{"W fw", "record"}
        << int(UpdateResult::ConfigurationFailed);
}

void TestAutoUpdater::missingFiles()
{
    QFETCH(QString, missing);
    QFETCH(bool, fifo);
    QFETCH(int, row);
    QFETCH(QStringList, kinds);
    QFETCH(int, result);
    // The removal is verified, because a path that no longer matched the folder laid by init()
    // would leave the file in place and test nothing.
    QVERIFY(QFile::remove(m_dir->filePath(missing)));
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(m_dir->filePath(missing)).constData(), 0600), 0);
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    auto updater = makeUpdater({"FW", "NO", "PW", "NO"});
    QSignalSpy details(updater.get(), &AutoUpdater::statusDetail);
    QCOMPARE(int(run(*updater)), result);
    QCOMPARE(updater->status(row), fifo ? StatusText::Error : StatusText::FileNotFound);
    QCOMPARE(SimDevice::frameKinds(m_sim->frames()), kinds);
    QVERIFY(!details.isEmpty());
    const QString detail = details.last().at(1).toString();
    QVERIFY2(detail.contains(QFileInfo(missing).fileName(), Qt::CaseInsensitive), qPrintable(detail));
    // The wording is tied to the FIFO rows in both directions: a file that is absent must not be
    // described as something that is not a regular file.
    QCOMPARE(detail.contains("not a regular file"), fifo);
}

// Each row breaks one condition and names the words the message must hold, so that a pair refused
// for another reason does not pass.
void TestAutoUpdater::unusableImagePair_data()
{
    QTest::addColumn<QByteArray>("bank1");
    QTest::addColumn<QByteArray>("bank2");
    QTest::addColumn<QString>("mentions");
    QByteArray badSum = UpdateFolder::bank1(3, 0x5A);
    // One byte is changed and the length stays the same, so the size is still right and the
    // checksum is what gives the file away.
    badSum[100] = char(badSum.at(100) + 1);
    // What a save interrupted between the two files used to leave: a new bank1.bin, an old bank2.bin.
    QTest::newRow("mixed pair") << UpdateFolder::bank1(4, 0x5A) << UpdateFolder::bank2(3, 0x21)
                                << "do not belong together";
    QTest::newRow("bank1 too short") << QByteArray(300, 'x') << UpdateFolder::bank2(3, 0x21) << "300 bytes";
    QTest::newRow("bank1 too long") << UpdateFolder::bank1(3, 0x5A) + "x" << UpdateFolder::bank2(3, 0x21)
                                    << "larger than 2048 bytes";
    QTest::newRow("checksum does not match") << badSum << UpdateFolder::bank2(3, 0x21) << "checksum";
    // Both files are built with 1025, so they do belong together and the size of bank2 is what has
    // to refuse them.
    QTest::newRow("bank2 larger than its area")
        << UpdateFolder::bank1(1025, 0x5A) << UpdateFolder::bank2(1025, 0x21) << "larger than 32768 bytes";
}

// The port is open and the device ready, yet no frame may go out: both files are judged before the
// first block of either is sent.
void TestAutoUpdater::unusableImagePair()
{
    QFETCH(QByteArray, bank1);
    QFETCH(QByteArray, bank2);
    QFETCH(QString, mentions);
    QVERIFY(UpdateFolder::writeFile(m_dir->filePath("bin/bank1.bin"), bank1));
    QVERIFY(UpdateFolder::writeFile(m_dir->filePath("bin/bank2.bin"), bank2));
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    auto updater = makeUpdater({"NO", "NO", "PW", "PR"});
    QSignalSpy details(updater.get(), &AutoUpdater::statusDetail);
    QCOMPARE(run(*updater), UpdateResult::ConfigurationFailed);
    QCOMPARE(UpdateResult::exitCode(UpdateResult::ConfigurationFailed), 6);
    QCOMPARE(updater->status(StatusText::Project), StatusText::Error);
    QVERIFY(!details.isEmpty());
    QVERIFY2(details.last().at(1).toString().contains(mentions), qPrintable(details.last().at(1).toString()));
    QCOMPARE(SimDevice::frameKinds(m_sim->frames()), QStringList{});
}

// A size cut to 32 bits must not slip through: (1 << 32) + 256 would become 256, a single block.
// The limit in the message, 114688 bytes, is 448 blocks of 256.
void TestAutoUpdater::firmwareLargerThanItsArea()
{
    // Sparse: 4 GiB + 256 bytes used to go out as one block reported a success.
    QFile firmware(m_firmware);
    // resize() extends the file without writing data, so on a file system with sparse files it
    // takes hardly any space or time.
    QVERIFY(firmware.open(QIODevice::WriteOnly) && firmware.resize((qint64(1) << 32) + 256));
    firmware.close();
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    auto updater = makeUpdater({"FW", "NO", "NO", "NO"});
    QSignalSpy details(updater.get(), &AutoUpdater::statusDetail);
    QCOMPARE(run(*updater), UpdateResult::FirmwareFailed);
    QCOMPARE(updater->status(StatusText::Firmware), StatusText::Error);
    QVERIFY(!details.isEmpty());
    QVERIFY2(details.last().at(1).toString().contains("more than the 114688 bytes"),
             qPrintable(details.last().at(1).toString()));
    QCOMPARE(SimDevice::frameKinds(m_sim->frames()), QStringList{});
}

// Tells a lost port from a silent device. The time-outs are left at their defaults, and the run
// must still end quickly, with a detail that names the port.
void TestAutoUpdater::hangUpMidTransfer()
{
    QVERIFY2(m_sim->start({"--fault", "hangup:1"}), qPrintable(m_sim->problem()));
    auto updater = makeUpdater({"FW", "FR", "PW", "PR"});
    QSignalSpy details(updater.get(), &AutoUpdater::statusDetail);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(run(*updater, 15000), UpdateResult::FirmwareFailed);
    QVERIFY2(clock.elapsed() < 5000, "the lost port ends the transfer at once");
    QCOMPARE(updater->status(StatusText::Firmware), StatusText::Error);
    QVERIFY(!updater->applicationStarted());
    QVERIFY(!details.isEmpty());
    QVERIFY2(details.last().at(1).toString().contains(m_sim->port()),
             qPrintable(details.last().at(1).toString()));
}

// The path lies in the temporary directory, so no such port can exist on the machine. The
// simulator is not started, which is why the signal is awaited here and not in run(), which would
// stop it as well.
void TestAutoUpdater::deviceNotFound()
{
    const QString missingPort = m_dir->filePath("ttyNothing");
    auto updater = std::make_unique<AutoUpdater>(
        UpdateCommandLine::fromArguments({missingPort, "FW", "FR", "PW", "PR", m_firmware, m_images}));
    updater->setTiming(UpdateTiming::immediate());
    QSignalSpy finished(updater.get(), &AutoUpdater::finished);
    QSignalSpy details(updater.get(), &AutoUpdater::statusDetail);
    updater->start();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().value<UpdateResult::Kind>(), UpdateResult::DeviceNotFound);
    QCOMPARE(updater->status(StatusText::Init), StatusText::InitDeviceNotFound);
    // The run ends at the opening of the port, so the firmware row keeps its first text, and the
    // one detail belongs to the INIT row.
    QCOMPARE(updater->status(StatusText::Firmware), StatusText::Waiting);
    QCOMPARE(details.count(), 1);
    QCOMPARE(details.first().at(0).toInt(), int(StatusText::Init));
    QVERIFY2(details.first().at(1).toString().contains("ttyNothing"),
             qPrintable(details.first().at(1).toString()));
    QVERIFY(details.first().at(1).toString().contains("No such file", Qt::CaseInsensitive));
}

// Cancels from within a progress report, so that the cancel lands in the middle of the read-back
// however fast the machine is.
void TestAutoUpdater::cancelDuringReadBack()
{
    QVERIFY2(m_sim->start({"--baud", "115200"}), qPrintable(m_sim->problem()));
    QVERIFY(UpdateFolder::writeFile(m_firmware, QByteArray(40 * 256, char(0x33))));
    auto updater = makeUpdater({"FW", "FR", "NO", "NO"});
    QSignalSpy finished(updater.get(), &AutoUpdater::finished);
    // The status is checked as well as the count, since the write has already reported 256 bytes
    // and more before the read-back begins.
    connect(updater.get(), &AutoUpdater::progress, this, [&updater](qint64 done, qint64) {
        if (updater->status(StatusText::Firmware) == StatusText::ReadInProgress && done >= 256)
            updater->cancel();
    });
    updater->start();
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.first().first().value<UpdateResult::Kind>(), UpdateResult::Cancelled);
    QCOMPARE(updater->status(StatusText::Firmware), StatusText::Error);
    QVERIFY(updater->link()->isClosed());
    QVERIFY(readBackFiles().isEmpty());
    QVERIFY(m_sim->stop());
    QVERIFY(!m_sim->frames().contains("000000004100"));
    QVERIFY(SimDevice::frameKinds(m_sim->frames()).endsWith("R fw"));
    // The read stopped early.
    QVERIFY(m_sim->frames().count(QStringLiteral("00008000030100")) == 1);
    // The firmware write, its check record and the read-back, and no start frame after them.
    QVERIFY(SimDevice::frameKinds(m_sim->frames()).size() == 3);
}

void TestAutoUpdater::lateAnswerIsNotTakenForTheRepeat_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("ackTimeoutMs");
    QTest::addColumn<QString>("lateFrame");
    // Frames: W 0x8000, W 0x8100, W 0x8200, record, R 0x8000, R 0x8100, R 0x8200. The reply
    // time-out is 500 ms; the acknowledgement time-out is cut to 300 ms so a write can be late too.
    // An answer up to the settling time (500 ms) after the time-out is kept off the repeat.
    QTest::newRow("read of 0x8000") << "late:5:700" << 11000 << "00008000030100";
    // 950 ms is close to the end of the settling time, so a shorter settling would let this answer
    // meet the repeat.
    QTest::newRow("read of 0x8100") << "late:6:950" << 11000 << "00008100030100";
    // The second frame is a write, so its limit is the 300 ms acknowledgement time-out; with 500
    // ms of settling, answers up to 800 ms are covered, and this one comes at 700 ms.
    QTest::newRow("write of 0x8100") << "late:2:700" << 300 << "0000810002";
}

void TestAutoUpdater::lateAnswerIsNotTakenForTheRepeat()
{
    QFETCH(QString, fault);
    QFETCH(int, ackTimeoutMs);
    QFETCH(QString, lateFrame);
    QVERIFY2(m_sim->start({"--fault", fault, "--baud", "115200"}), qPrintable(m_sim->problem()));
    LinkSettings settings;
    settings.acknowledgementTimeoutMs = ackTimeoutMs;
    auto updater = makeUpdater({"FW", "FR", "NO", "NO"}, settings);
    QSignalSpy retrying(updater.get(), &AutoUpdater::retrying);
    QCOMPARE(run(*updater), UpdateResult::Success);
    QCOMPARE(updater->status(StatusText::Firmware), StatusText::Ok);
    QCOMPARE(m_sim->program(0x8000, firmwareBytes.size()), firmwareBytes);
    // One retry in the whole run means that the exchange was back in step after it, with later
    // answers matched to their own frames.
    QCOMPARE(retrying.count(), 1);
    QVERIFY2(retrying.first().at(4).toBool(), "the device said nothing within the time-out");

    // The frame was sent again only once its late answer had come and gone.
    const QList<QJsonObject> log = m_sim->log();
    // Times at which the simulator received the late frame, in seconds. The frames are matched by
    // how they begin, since a write goes on with its data.
    QList<double> sentAt;
    for (const QJsonObject &entry : log) {
        if (entry.value("frame").toString().startsWith(lateFrame))
            sentAt << entry.value("time").toDouble();
    }
    QCOMPARE(sentAt.size(), 2);
    // The third field of the fault is the delay, so "late:5:700" gives 700 and the two frames must
    // lie at least 0.7 s apart.
    const int lateMs = fault.section(':', 2).toInt();
    QVERIFY2(sentAt.at(1) - sentAt.at(0) >= lateMs / 1000.0,
             qPrintable(QString("repeated after %1 s").arg(sentAt.at(1) - sentAt.at(0))));
}

void TestAutoUpdater::pausesAreNeverShorter()
{
    // The program's own pauses, measured on the device's side of the line. Each gap holds its
    // pause plus whatever the exchanges around it took, so it may only come out longer.
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    const QStringList arguments =
        QStringList{m_sim->port()} + QStringList{"FW", "FR", "PW", "NO"} + QStringList{m_firmware, m_images};
    // Built by hand because makeUpdater() would set the pauses aside.
    AutoUpdater updater(UpdateCommandLine::fromArguments(arguments));
    QCOMPARE(run(updater), UpdateResult::Success);
    // Default values, the same ones the updater above runs with as no other timing was set, so the
    // limits follow when a pause is changed.
    const UpdateTiming timing;

    const QList<QJsonObject> log = m_sim->log();
    QVERIFY(!log.isEmpty());
    QVERIFY2(log.first().contains("opened"), "the simulator tells when the port was opened");
    const auto time = [&log](int index) { return log.at(index).value("time").toDouble(); };
    const auto kind = [&log](int index) {
        return SimDevice::frameKinds({log.at(index).value("frame").toString()}).first();
    };
    // Index of the last frame of a kind, or -1. Such an index goes straight into time(), so the
    // kinds asked for must be ones that a run with FW FR PW NO has sent.
    const auto last = [&](const QString &wanted) {
        int found = -1;
        for (int i = 0; i < log.size(); ++i)
            found = kind(i) == wanted ? i : found;
        return found;
    };
    const auto first = [&](const QString &wanted) {
        for (int i = 0; i < log.size(); ++i) {
            if (kind(i) == wanted)
                return i;
        }
        return -1;
    };
    // A stretch between two times on the simulator's clock, in seconds, and the least number of
    // milliseconds it must hold.
    struct Gap {
        const char *what;
        double from;
        double to;
        int pauseMs;
    };
    const int record = first("record");
    // Each gap goes from the last frame of one step to the first frame of the next. Where several
    // pauses follow one another without a frame between them, as before the start frame, their sum
    // is the limit.
    const Gap gaps[] = {
        {"port opened to the first frame", log.first().value("opened").toDouble(), time(0),
         timing.initPauseMs + timing.afterInitMs},
        {"last firmware block to the check record", time(last("W fw")), time(record),
         timing.beforeCheckRecordMs},
        {"check record to the read-back", time(record), time(first("R fw")), timing.afterCheckRecordMs},
        {"firmware part to the image", time(last("R fw")), time(first("W b1")), timing.afterFirmwareMs},
        {"bank 1 to bank 2", time(last("W b1")), time(first("W b2")), timing.afterImageWriteMs},
        {"bank 2 to the start frame", time(last("W b2")), time(first("start")),
         timing.afterImageWriteMs + timing.beforeResetMs + timing.beforeStartMs},
    };
    for (const Gap &gap : gaps) {
        const double gapMs = (gap.to - gap.from) * 1000.0;
        QVERIFY2(
            gapMs >= gap.pauseMs,
            qPrintable(
                QString("%1: %2 ms, at least %3 ms expected").arg(gap.what).arg(gapMs).arg(gap.pauseMs)));
    }
}

// Each row lists the pieces the closing text must contain: what failed, which steps were dropped
// because of it, and the state the device is left in.
void TestAutoUpdater::verdictNamesWhatWasNotCarriedOut_data()
{
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QStringList>("mentions");
    QTest::addColumn<bool>("success");
    QTest::newRow("success")
        << QStringList{} << QString()
        << QStringList{"Update completed: the start command was sent to the device application."} << true;
    QTest::newRow("firmware read-back differs")
        << QStringList{"--fault", "flip:2"} << QString()
        << QStringList{"Firmware failed: What was read back",
                       "because the firmware failed: configuration image write and read-back, "
                       "start of the device application.",
                       "The device stays in its boot loader."}
        << false;
    QTest::newRow("firmware missing")
        << QStringList{} << "MASTER/sim40723.sim"
        << QStringList{"No firmware file",
                       "firmware write and read-back, configuration image write and read-back"}
        << false;
    // Seven frames are answered: three firmware blocks, the check record and three reads. The
    // eighth, the first block of bank 1 at 0x068000, gets no answer.
    QTest::newRow("bank 1 refused")
        << QStringList{"--fault", "silent:7"} << QString()
        << QStringList{"Configuration image failed:", "0x068000",
                       "configuration image read-back, start of the device application.",
                       "The device stays in its boot loader."}
        << false;
}

void TestAutoUpdater::verdictNamesWhatWasNotCarriedOut()
{
    QFETCH(QStringList, simOptions);
    QFETCH(QString, removed);
    QFETCH(QStringList, mentions);
    QFETCH(bool, success);
    if (!removed.isEmpty())
        QVERIFY(QFile::remove(m_dir->filePath(removed)));
    QVERIFY2(m_sim->start(simOptions), qPrintable(m_sim->problem()));
    LinkSettings settings;
    settings.acknowledgementTimeoutMs = 150;
    settings.maxAttempts = 2;
    auto updater = makeUpdater({"FW", "FR", "PW", "PR"}, settings);
    QSignalSpy verdict(updater.get(), &AutoUpdater::verdict);
    // The result is not looked at; the flag sent along with the verdict says whether the run
    // succeeded, and a run that never ended would show as a missing verdict.
    run(*updater);
    QCOMPARE(verdict.count(), 1);
    const QString text = verdict.first().at(0).toString();
    for (const QString &mention : mentions)
        QVERIFY2(text.contains(mention), qPrintable(text));
    QCOMPARE(verdict.first().at(1).toBool(), success);
}

// The last column says whether the verdict may ask about the boot loader. That question makes no
// sense when another program holds the port.
void TestAutoUpdater::refusedPortIsNoQuestionOfTheDevice_data()
{
    QTest::addColumn<bool>("held"); // another program holds the simulator's port; else no such port
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("asksAboutTheDevice");
    QTest::newRow("held by another program") << true << "in use by another program: " << false;
    QTest::newRow("no such port") << false << "no such device" << true;
}

void TestAutoUpdater::refusedPortIsNoQuestionOfTheDevice()
{
    QFETCH(bool, held);
    QFETCH(QString, reason);
    QFETCH(bool, asksAboutTheDevice);
    QVERIFY2(m_sim->start(), qPrintable(m_sim->problem()));
    // QSerialPort opens a port for exclusive use, so holding it here makes the updater's own
    // opening fail. It is released at the end of the test.
    QSerialPort holder(m_sim->port());
    if (held)
        QVERIFY2(holder.open(QIODevice::ReadWrite), qPrintable(holder.errorString()));
    // The simulator runs in both rows, even where its port is not used, so that run() has
    // something to stop.
    const QString port = held ? m_sim->port() : m_dir->filePath("ttyNothing");
    auto updater = std::make_unique<AutoUpdater>(
        UpdateCommandLine::fromArguments({port, "FW", "NO", "NO", "NO", m_firmware, m_images}));
    updater->setTiming(UpdateTiming::immediate());
    QSignalSpy verdicts(updater.get(), &AutoUpdater::verdict);
    QCOMPARE(run(*updater), UpdateResult::DeviceNotFound);
    QCOMPARE(verdicts.count(), 1);
    const QString verdict = verdicts.first().first().toString();
    QVERIFY2(verdict.contains(reason), qPrintable(verdict));
    QCOMPARE(verdict.contains("Is the device in its boot loader?"), asksAboutTheDevice);
}

#include "TestEntry.h"
// The updater needs an event loop but no widgets, so these tests run on a QCoreApplication without
// a display.
QTEST_GUILESS_MAIN(TestAutoUpdater)
#include "tst_autoupdater.moc"
