/*
 * Runs Tarm_SER against a device on a pseudo-terminal and checks both ends: the link's state,
 * outcome, counters and files, and the frames that reached the device. The usual course is to set
 * a responder, start the link, set filename, make a request and wait for Idle before looking at
 * results. Requests return 1 when taken, -1 when the link is busy or closed, and -2 when their
 * file or range cannot be used. FakeBootLoader answers from a memory image where the data matters;
 * elsewhere fixed answers, delays or silence take its place. Signals and frames may arrive a
 * little after the state changes, so these are often polled for.
 */
#include "BootFrames.h"
#include "PtyDevice.h"
#include "Tarm_SER.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace {

// A boot loader that keeps its program memory and answers every frame the way the protocol
// says; tests wrap it to misbehave.
class FakeBootLoader {
public:
    // A frame is hexadecimal text: two leading digits, six address digits from position 2, two
    // code digits from 8, four length digits from 10 and, in a write, 512 data digits from 14.
    // Code 03 is answered with 256 bytes of memory and any other code with O.K., though only 02
    // changes the memory. The check digits are not looked at here; a test that cares about them
    // compares the frame itself.
    QByteArray answer(const QByteArray &frame)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        const QByteArray code = frame.mid(8, 2);
        const quint32 address = frame.mid(2, 6).toUInt(nullptr, 16);
        if (code == "03")
            return replyFor(m_memory.mid(address, 256));
        // 512 digits decode to 256 bytes, as many as are replaced, so the image keeps its size and
        // later addresses do not shift.
        if (code == "02")
            m_memory.replace(address, 256, QByteArray::fromHex(frame.mid(14, 512)));
        return "O.K.";
    }

    // Lets a test compare what the device holds after a write; the result is a copy taken under
    // the lock.
    QByteArray memory(quint32 address, int length) const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_memory.mid(address, length);
    }

    // Prepares stored data before a read. As many bytes are replaced as are given, so everything
    // behind them stays at its address.
    void fill(quint32 address, const QByteArray &bytes)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_memory.replace(address, bytes.size(), bytes);
    }

    // A block of 256 bytes becomes 512 upper-case digits followed by two check digits, 514
    // characters in all. It is static so that tests with canned answers can build a valid reply
    // without a boot loader.
    static QByteArray replyFor(const QByteArray &data)
    {
        return data.toHex().toUpper() + BootFrames::hex(BootFrames::xorChecksum(data), 2);
    }

private:
    // Guards m_memory, which answer() changes on the device's thread while the test's own thread
    // reads it through memory().
    mutable std::mutex m_mutex;
    // Reaches from address 0 to 0x7FFFF, so the firmware area, both banks and the check record at
    // 0x78100 lie inside and device addresses serve directly as offsets.
    QByteArray m_memory = QByteArray(0x80000, char(0xFF));
};

// The content differs from run to run, so a test has to keep its copy to compare with.
// bounded(256) yields 0 to 255, which covers every byte value.
QByteArray randomBytes(int count)
{
    QByteArray bytes(count, '\0');
    for (char &byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// Takes the six digits behind the first two: a frame that begins 000781000B gives 078100, that is
// 0x78100.
quint32 frameAddress(const QByteArray &frame)
{
    return frame.mid(2, 6).toUInt(nullptr, 16);
}

// Keeps the order of arrival and includes repeated frames, so a retry would show up as a duplicate
// address.
QList<quint32> addressesOf(const QList<QByteArray> &frames)
{
    QList<quint32> addresses;
    for (const QByteArray &frame : frames)
        addresses.append(frameAddress(frame));
    return addresses;
}

// Quick exchanges for a device that answers at once.
LinkSettings fastSettings()
{
    // Fields not set here keep their defaults, among them the answer timeouts and the limit of
    // attempts. Tests that depend on those set them on their own copy.
    LinkSettings settings;
    settings.quietMs = 2;
    settings.settleQuietMs = 50;
    settings.afterCloseMs = 0;
    settings.enterBootReopenMs = 50;
    return settings;
}

} // namespace

// Each test has its own link and, where it needs one, its own device. The device is declared
// before the link and so outlives it: the link is destroyed while the object at the other end
// still exists.
class TestTarmSer : public QObject {
    Q_OBJECT
private slots:
    void opensPseudoTerminal();
    void portIsExclusive();
    void openFailureKeepsReason_data();
    void openFailureKeepsReason();
    void writesFileInBlocks_data();
    void writesFileInBlocks();
    void fullFirmwareArea();
    void checkRecordFollowsFirmware();
    void readsBlocksIntoFile_data();
    void readsBlocksIntoFile();
    void wholeAreaReadRange_data();
    void wholeAreaReadRange();
    void failedExchangeIsRepeated_data();
    void failedExchangeIsRepeated();
    void busyRequestIsRefused();
    void cancelDuringRead();
    void repeatedFailureEndsOperation_data();
    void repeatedFailureEndsOperation();
    void successResetsFailureCount();
    void hangUpEndsOperationAtOnce();
    void singleFrameRequests_data();
    void singleFrameRequests();
    void enterBootReopensPort();
    void unusableRequestsAreRefused_data();
    void unusableRequestsAreRefused();
    void closedLinkRefusesRequests();
    void requestWithoutPortEndsAtOnce();

private:
    void startLink(Tarm_SER &link, const PtyDevice &device, const LinkSettings &settings = fastSettings());
    static bool waitIdle(Tarm_SER &link, int timeoutMs = 10000);
    static QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes);
};

// The port name and the settings are handed over before start(), and the connection result is read
// only once initFinished() holds. A failing check in here records the failure but returns from
// this helper only, not from the test that called it.
void TestTarmSer::startLink(Tarm_SER &link, const PtyDevice &device, const LinkSettings &settings)
{
    QVERIFY(device.isOpen());
    link.Com_Port = device.path();
    link.setSettings(settings);
    link.start();
    QTRY_VERIFY_WITH_TIMEOUT(link.initFinished(), 5000);
    QCOMPARE(link.res_connessione(), 1);
}

// qWait keeps the event loop running, so queued signals are delivered during the wait. The state
// is read once more after the loop, which makes a link that turns idle at the very end count as
// idle. Callers rely on an accepted request having left Idle by the time it returns; otherwise
// this would return at once and they would read the outcome of an earlier operation.
bool TestTarmSer::waitIdle(Tarm_SER &link, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (link.stato.load() != Tarm_SER::Idle && timer.elapsed() < timeoutMs)
        QTest::qWait(5);
    return link.stato.load() == Tarm_SER::Idle;
}

// The file is closed, and its bytes handed to the system, when the local QFile goes out of scope.
// The link therefore finds the full content when it opens the returned path.
QString TestTarmSer::writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void TestTarmSer::opensPseudoTerminal()
{
    // A pseudo-terminal refuses DTR; the port counts as open all the same.
    PtyDevice device;
    Tarm_SER link;
    // Created before the link starts, so that a signal sent during the opening is not missed.
    QSignalSpy opened(&link, &Tarm_SER::portOpened);
    startLink(link, device);
    QVERIFY(link.connectionError().isEmpty());
    // The signal can be delivered after initFinished() has turned true, hence the polling.
    QTRY_COMPARE(opened.count(), 1);
    QCOMPARE(opened.first().first().toBool(), true);
    QCOMPARE(link.stato.load(), Tarm_SER::Idle);
}

void TestTarmSer::portIsExclusive()
{
    PtyDevice device;
    Tarm_SER first;
    // This link keeps the port for the whole test; its hold is what the second link runs into.
    startLink(first, device);
    Tarm_SER second;
    second.Com_Port = device.path();
    // Started by hand, because startLink() insists on a successful connection.
    second.start();
    QTRY_VERIFY(second.initFinished());
    QCOMPARE(second.res_connessione(), 0);
    QVERIFY2(second.connectionError().contains(device.path()), qPrintable(second.connectionError()));
    QVERIFY2(second.connectionError().contains("in use by another program"),
             qPrintable(second.connectionError()));
    // The holder is named from its lock file; a busy port is no matter of group membership.
    QVERIFY2(second.connectionError().contains(QString("process %1").arg(QCoreApplication::applicationPid())),
             qPrintable(second.connectionError()));
    QVERIFY2(!second.connectionError().contains("dialout"), qPrintable(second.connectionError()));
    // The flag tells a port held by someone else from other open failures, and it concerns only
    // the link that was turned away.
    QVERIFY(second.portRefused());
    QVERIFY(!first.portRefused());
}

// The %1 in a name is replaced by the test's temporary folder, which is not known while the table
// is filled. Each text in mentions has to occur in the error message.
void TestTarmSer::openFailureKeepsReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("mentions");
    QTest::newRow("missing device") << QStringLiteral("%1/ttyMissing")
                                    << QStringList{"ttyMissing", "No such file or directory",
                                                   "no such device"};
    QTest::newRow("plain file") << QStringLiteral("%1/plain.bin")
                                << QStringList{"plain.bin", "not a character device"};
    QTest::newRow("no name") << QString() << QStringList{"No serial port was named"};
}

void TestTarmSer::openFailureKeepsReason()
{
    QFETCH(QString, name);
    QFETCH(QStringList, mentions);
    QTemporaryDir dir;
    writeFile(dir, "plain.bin", "x");
    Tarm_SER link;
    // The row without a name holds no %1, and QString::arg() would warn about the missing place
    // marker, so that name is passed on as it is.
    link.Com_Port = name.contains("%1") ? name.arg(dir.path()) : name;
    link.start();
    QTRY_VERIFY_WITH_TIMEOUT(link.initFinished(), 5000);
    QCOMPARE(link.res_connessione(), 0);
    // Case is ignored, so the rows need not follow the capitals of system messages.
    for (const QString &mention : mentions)
        QVERIFY2(link.connectionError().contains(mention, Qt::CaseInsensitive),
                 qPrintable(link.connectionError()));
}

void TestTarmSer::writesFileInBlocks_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<quint32>>("addresses");

    // 300 bytes need two blocks: 256 at 0x68000 and the remaining 44 at 0x68100.
    QTest::newRow("300 bytes to bank 1") << 1 << 300 << QList<quint32>{0x68000, 0x68100};
    // An exact multiple of 256 must not lead to an empty third block.
    QTest::newRow("512 bytes to bank 2") << 2 << 512 << QList<quint32>{0x50000, 0x50100};
    QTest::newRow("257 bytes to the firmware area") << 0 << 257 << QList<quint32>{0x8000, 0x8100};
    // An empty file is accepted and completes without a single frame.
    QTest::newRow("empty file") << 1 << 0 << QList<quint32>{};
}

void TestTarmSer::writesFileInBlocks()
{
    QFETCH(int, section);
    QFETCH(int, size);
    QFETCH(QList<quint32>, addresses);

    QTemporaryDir dir;
    const QByteArray content = randomBytes(size);
    PtyDevice device;
    auto bootLoader = std::make_shared<FakeBootLoader>();
    // The responder holds its own shared pointer, so the boot loader lives for as long as the
    // device may call it.
    device.setResponder([bootLoader](const QByteArray &frame, int) { return bootLoader->answer(frame); });
    Tarm_SER link;
    startLink(link, device);

    link.filename = writeFile(dir, "bank.bin", content);
    QSignalSpy ended(&link, &Tarm_SER::operationEnded);
    // A start value that no row uses shows that the call really sets dim, even to 0 for the empty
    // file.
    quint32 dim = 12345;
    QCOMPARE(link.write_mem_prg(quint8(section), dim), 1);
    QCOMPARE(dim, quint32(size));
    QVERIFY(waitIdle(link));
    QCOMPARE(link.outcome(), LinkOutcome::Completed);
    // The end is told as it happens, not once the next request wakes the link.
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 2000);
    QCOMPARE(ended.first().first().value<LinkOutcome>(), LinkOutcome::Completed);
    QCOMPARE(link.ErrorLastCommand(), quint8(0));
    QCOMPARE(link.nciclo.load(), qint32(addresses.size()));

    const QList<QByteArray> frames = device.frames();
    QCOMPARE(addressesOf(frames), addresses);
    for (const QByteArray &frame : frames) {
        // 14 header digits, 512 data digits, 2 check digits and the closing CR make 529.
        QCOMPARE(frame.size(), 529);
        QCOMPARE(frame.mid(0, 2), QByteArray("00"));
        QCOMPARE(frame.mid(8, 6), QByteArray("020100"));
    }
    // The device holds the file followed by 0xFF up to the end of the last block.
    if (!addresses.isEmpty()) {
        // For the 300-byte row 512 bytes were written, so 212 bytes of 0xFF are expected behind
        // the content.
        const int written = int(addresses.size()) * 256;
        QCOMPARE(bootLoader->memory(addresses.first(), written),
                 content + QByteArray(written - size, char(0xFF)));
    }
    const LinkCounters counters = link.counters();
    // Each frame of 529 bytes is answered by the four characters O.K., and nothing else may have
    // been counted.
    QCOMPARE(counters.bytesSent, qint64(frames.size()) * 529);
    QCOMPARE(counters.bytesReceived, qint64(frames.size()) * 4);
}

// Fills the firmware area to its last byte: 114688 bytes are 0x1C000, or 448 blocks. The last
// block starts at 0x23F00, and the link's address ends at 0x24000, one past the area.
void TestTarmSer::fullFirmwareArea()
{
    QTemporaryDir dir;
    PtyDevice device;
    device.setResponder([](const QByteArray &, int) { return QByteArray("O.K."); });
    Tarm_SER link;
    startLink(link, device);
    link.filename = writeFile(dir, "sim40723.sim", randomBytes(114688));
    quint32 dim = 0;
    QCOMPARE(link.write_mem_prg(0, dim), 1);
    // 448 exchanges may take longer than the usual ten seconds on a slow machine.
    QVERIFY(waitIdle(link, 60000));
    const QList<quint32> addresses = addressesOf(device.frames());
    QCOMPARE(addresses.size(), 448);
    QCOMPARE(addresses.first(), 0x8000u);
    QCOMPARE(addresses.last(), 0x23F00u);
    QCOMPARE(link.indice_memoria.load(), 0x24000u);
}

// Works out the expected check record from the file alone and compares it with the frame the link
// sends after a firmware write and a bank write.
void TestTarmSer::checkRecordFollowsFirmware()
{
    QTemporaryDir dir;
    const QByteArray firmware = randomBytes(1000);
    // Only the 1000 bytes of the file are summed, not the 24 bytes that fill up the fourth block.
    // The cast to quint8 matters where char is signed: a byte of 0xFF would otherwise subtract 1
    // instead of adding 255.
    quint32 sum = 0;
    for (const char byte : firmware)
        sum += quint8(byte);
    PtyDevice device;
    device.setResponder([](const QByteArray &, int) { return QByteArray("O.K."); });
    Tarm_SER link;
    startLink(link, device);

    link.filename = writeFile(dir, "fw.sim", firmware);
    quint32 dim = 0;
    QCOMPARE(link.write_mem_prg(0, dim), 1);
    QVERIFY(waitIdle(link));
    // Writing a bank afterwards leaves the firmware's record alone.
    link.filename = writeFile(dir, "Bank1.bin", randomBytes(300));
    QCOMPARE(link.write_mem_prg(1, dim), 1);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.write_CRC_FW(), 1);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.outcome(), LinkOutcome::Completed);

    // Three 32-bit values, lowest byte first: start address, end address (exclusive) and byte sum.
    // Here the start 0x8000 becomes 00800000 and the end 0x83E8 becomes E8830000.
    QByteArray record;
    for (const quint32 value : {0x8000u, 0x8000u + 1000u, sum})
        for (int shift = 0; shift < 32; shift += 8)
            record += char((value >> shift) & 0xFF);
    quint8 check = 0;
    for (const char byte : record)
        check ^= quint8(byte);
    // The header is 00, address 078100, code 0B and length 000C, the record's 12 bytes. The check
    // is padded to two digits, so a value of 7 appears as 07.
    const QByteArray expected = "000781000B000C" + record.toHex().toUpper() +
                                QByteArray::number(check, 16).toUpper().rightJustified(2, '0') + "\r";
    QCOMPARE(device.frames().last(), expected);
}

// Lengths are rounded up to whole blocks: 700 bytes take three reads, and a single byte still
// takes one.
void TestTarmSer::readsBlocksIntoFile_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("dim");
    QTest::addColumn<QList<quint32>>("addresses");

    QTest::newRow("700 bytes of bank 2") << 2 << 700 << QList<quint32>{0x50000, 0x50100, 0x50200};
    QTest::newRow("one block of bank 1") << 1 << 256 << QList<quint32>{0x68000};
    QTest::newRow("one byte of firmware") << 0 << 1 << QList<quint32>{0x8000};
}

void TestTarmSer::readsBlocksIntoFile()
{
    QFETCH(int, section);
    QFETCH(int, dim);
    QFETCH(QList<quint32>, addresses);

    QTemporaryDir dir;
    PtyDevice device;
    auto bootLoader = std::make_shared<FakeBootLoader>();
    // More than the 768 bytes the longest row reads, so the comparison has stored data for each
    // row.
    const QByteArray stored = randomBytes(1024);
    bootLoader->fill(addresses.first(), stored);
    device.setResponder([bootLoader](const QByteArray &frame, int) { return bootLoader->answer(frame); });
    Tarm_SER link;
    startLink(link, device);

    link.filename = dir.filePath("readback.b79");
    QCOMPARE(link.read_mem_prg(quint8(section), quint32(dim)), 1);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.outcome(), LinkOutcome::Completed);
    QCOMPARE(addressesOf(device.frames()), addresses);
    // A read request ends after code 03 and length 0100 (256 bytes); it carries neither data nor
    // check digits.
    for (const QByteArray &frame : device.frames())
        QCOMPARE(frame.mid(8), QByteArray("030100\r"));
    QFile file(link.filename);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file receives whole blocks: a request for 700 bytes leaves 768 in it.
    QCOMPARE(file.readAll(), stored.left(int(addresses.size()) * 256));
}

// A length of 0 asks for the whole area. The end is exclusive: program area 0 runs from 0x8000 up
// to but not including 0x24000, which is 0x1C000 bytes.
void TestTarmSer::wholeAreaReadRange_data()
{
    QTest::addColumn<bool>("external");
    QTest::addColumn<int>("section");
    QTest::addColumn<uint>("first");
    QTest::addColumn<uint>("end");
    QTest::newRow("program 0") << false << 0 << 0x8000u << 0x24000u;
    QTest::newRow("program 1") << false << 1 << 0x68000u << 0x70000u;
    QTest::newRow("program 2") << false << 2 << 0x50000u << 0x58000u;
    // Has the same range as program area 1, so only tipo_memoria tells the two kinds of request
    // apart.
    QTest::newRow("external 1") << true << 1 << 0x68000u << 0x70000u;
}

void TestTarmSer::wholeAreaReadRange()
{
    QFETCH(bool, external);
    QFETCH(int, section);
    QFETCH(uint, first);
    QFETCH(uint, end);
    QTemporaryDir dir;
    PtyDevice device; // never answers: the range is all this test looks at
    Tarm_SER link;
    startLink(link, device);
    link.filename = dir.filePath("area.bin");
    const int accepted =
        external ? link.read_mem_ext(quint8(section), 0) : link.read_mem_prg(quint8(section), 0);
    QCOMPARE(accepted, 1);
    // The range is already set when the request returns, so it can be checked while the link still
    // waits for its first answer.
    QCOMPARE(link.indice_memoria_start.load(), first);
    QCOMPARE(link.indice_memoria_end.load(), end);
    QCOMPARE(link.tipo_memoria.load(), external ? 1 : 0);
    // Ends the read, which would otherwise go on waiting for a device that stays silent.
    QCOMPARE(link.blocca_operazioni(), 0);
}

void TestTarmSer::failedExchangeIsRepeated_data()
{
    QTest::addColumn<QByteArray>("firstAnswer");
    QTest::addColumn<int>("frames");

    // The XOR of 256 equal bytes is 0, since they cancel in pairs, so a valid reply ends in 00.
    const QByteArray block(256, char(0x3C)); // checksum 0
    const QByteArray good = FakeBootLoader::replyFor(block);
    // Turns the check digits 00 into 01 while the data stays intact.
    QTest::newRow("wrong checksum") << QByteArray(good).replace(good.size() - 1, 1, "1") << 2;
    QTest::newRow("checksum not hexadecimal") << QByteArray(good).replace(good.size() - 1, 1, "G") << 2;
    QTest::newRow("short reply") << good.left(300) << 2;
    QTest::newRow("no reply") << QByteArray() << 2;
    // Each 3c loses its c, which leaves 256 digits of 3, or 128 bytes of 0x33. Their XOR is 0 as
    // well and agrees with the closing 00, so the reply is taken at the first attempt and no
    // repeat follows.
    QTest::newRow("lower-case data loses its letter digits") << QByteArray(good).toLower() << 1;
}

void TestTarmSer::failedExchangeIsRepeated()
{
    QFETCH(QByteArray, firstAnswer);
    QFETCH(int, frames);
    const QByteArray block(256, char(0x3C));
    QTemporaryDir dir;
    PtyDevice device;
    // Only the first frame gets the row's answer; a repeat meets a good reply, so one retry is
    // enough.
    device.setResponder([firstAnswer, block](const QByteArray &, int index) {
        return index == 0 ? firstAnswer : FakeBootLoader::replyFor(block);
    });
    Tarm_SER link;
    QSignalSpy retrying(&link, &Tarm_SER::retrying);
    startLink(link, device);
    link.filename = dir.filePath("read.b79");
    QCOMPARE(link.read_mem_prg(1, 256), 1);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.outcome(), LinkOutcome::Completed);
    QCOMPARE(device.frameCount(), frames);
    // The repeat has to be the same request, byte for byte.
    QCOMPARE(device.frames().first(), device.frames().last());
    // Stays at 1 after a repeat although the operation completed: it tells that an exchange
    // failed, not that the operation did.
    QCOMPARE(link.ErrorLastCommand(), quint8(frames > 1 ? 1 : 0));
    QTRY_COMPARE(retrying.count(), frames - 1);
    QFile file(link.filename);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Lower-case letters in data digits are lost, which this block (0x3C) shows.
    QCOMPARE(file.readAll().size(), frames > 1 ? 256 : 128);
}

void TestTarmSer::busyRequestIsRefused()
{
    QTemporaryDir dir;
    PtyDevice device;
    auto bootLoader = std::make_shared<FakeBootLoader>();
    device.setResponder([bootLoader](const QByteArray &frame, int) {
        // Slows each answer so that ten blocks take at least 200 ms, which leaves time to try the
        // other requests during the read.
        QThread::msleep(20);
        return bootLoader->answer(frame);
    });
    Tarm_SER link;
    startLink(link, device);
    link.filename = dir.filePath("read.b79");
    QCOMPARE(link.read_mem_prg(2, 10 * 256), 1);
    // Waits for the first finished block, so that the read is certainly under way.
    QTRY_VERIFY(link.nciclo.load() >= 1);

    const QString otherFile = writeFile(dir, "other.bin", "abc");
    // Changed on purpose during the read: the running operation has to keep the file it began
    // with, which the size check at the end confirms.
    link.filename = otherFile;
    quint32 dim = 0;
    QCOMPARE(link.write_mem_prg(1, dim), -1);
    QCOMPARE(link.read_mem_ext(0, 0), -1);
    QCOMPARE(link.del_mem_ext(), -1);
    QCOMPARE(link.write_CRC_FW(), -1);
    QCOMPARE(link.Go_To_App(), -1);
    QCOMPARE(link.reset_scheda(), -1);
    // The refused requests must leave the state and the range of the running read untouched.
    QCOMPARE(link.stato.load(), Tarm_SER::ReadBlocks);
    QCOMPARE(link.indice_memoria_end.load(), 0x50000u + 10 * 256);

    QVERIFY(waitIdle(link));
    QCOMPARE(link.outcome(), LinkOutcome::Completed);
    QCOMPARE(link.nciclo.load(), 10);
    QFile file(dir.filePath("read.b79"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.size(), 10 * 256);
}

// Cancels a read of the whole firmware area. At 30 ms or more per answer its 448 blocks would take
// over 13 seconds, so the cancel falls in the middle.
void TestTarmSer::cancelDuringRead()
{
    QTemporaryDir dir;
    PtyDevice device;
    auto bootLoader = std::make_shared<FakeBootLoader>();
    device.setResponder([bootLoader](const QByteArray &frame, int) {
        QThread::msleep(30);
        return bootLoader->answer(frame);
    });
    Tarm_SER link;
    QSignalSpy ended(&link, &Tarm_SER::operationEnded);
    startLink(link, device);
    const QString path = dir.filePath("read.b79");
    link.filename = path;
    QCOMPARE(link.read_mem_prg(0, 0), 1);
    QTRY_VERIFY(link.nciclo.load() >= 3);

    // Once this returns the link is idle, and block count, address and file size agree. After
    // three blocks, for instance, the file has 768 bytes and the address is 0x8300.
    QCOMPARE(link.blocca_operazioni(), 0);
    const qint32 blocks = link.nciclo.load();
    const quint32 address = link.indice_memoria.load();
    QCOMPARE(link.stato.load(), Tarm_SER::Idle);
    QCOMPARE(QFileInfo(path).size(), qint64(blocks) * 256);
    QCOMPARE(address, 0x8000u + quint32(blocks) * 256);

    // The exchange under way is let go: nothing more reaches the file or the address.
    QTest::qWait(200);
    // The 200 ms outlast the 30 ms the device takes for the answer still due, so a late reply
    // would have shown by now.
    QCOMPARE(link.nciclo.load(), blocks);
    QCOMPARE(link.indice_memoria.load(), address);
    QCOMPARE(QFileInfo(path).size(), qint64(blocks) * 256);
    QCOMPARE(link.outcome(), LinkOutcome::Cancelled);
    QTRY_COMPARE(ended.count(), 1);

    // The link takes the next request.
    link.filename = dir.filePath("again.b79");
    QCOMPARE(link.read_mem_prg(1, 256), 1);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.outcome(), LinkOutcome::Completed);
    QCOMPARE(QFileInfo(dir.filePath("again.b79")).size(), 256);
}

// The last column is what the error message must name: the address of the failing frame with six
// digits, or the check record.
void TestTarmSer::repeatedFailureEndsOperation_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("write, silent device") << "write" << QByteArray() << "0x068000";
    QTest::newRow("write, refused") << "write" << QByteArray("ERR") << "0x068000";
    QTest::newRow("read, silent device") << "read" << QByteArray() << "0x068000";
    // 514 characters are the right length for a block reply, so it is the content that makes this
    // one fail.
    QTest::newRow("read, garbage") << "read" << QByteArray(514, 'Z') << "0x068000";
    QTest::newRow("check record, refused") << "record" << QByteArray("NO") << "check record";
    QTest::newRow("sector erase, silent device") << "sectors" << QByteArray() << "0x000000";
}

void TestTarmSer::repeatedFailureEndsOperation()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, answer);
    QFETCH(QString, mentions);
    QTemporaryDir dir;
    PtyDevice device;
    device.setResponder([answer](const QByteArray &, int) { return answer; });
    LinkSettings settings = fastSettings();
    // Short timeouts keep the silent rows brief: four attempts of 60 ms each.
    settings.acknowledgementTimeoutMs = 60;
    settings.replyTimeoutMs = 60;
    settings.maxAttempts = 4;
    Tarm_SER link;
    QSignalSpy retrying(&link, &Tarm_SER::retrying);
    startLink(link, device, settings);

    // A read creates its file: it must not exist yet.
    const QString file =
        operation == "read" ? dir.filePath("data.b79") : writeFile(dir, "data.bin", randomBytes(600));
    link.filename = file;
    quint32 dim = 0;
    if (operation == "write")
        QCOMPARE(link.write_mem_prg(1, dim), 1);
    else if (operation == "read")
        QCOMPARE(link.read_mem_prg(1, 0), 1);
    else if (operation == "record")
        QCOMPARE(link.write_CRC_FW(), 1);
    else
        QCOMPARE(link.erase_ext_mem(), 1);

    QVERIFY(waitIdle(link, 5000));
    QCOMPARE(link.outcome(), LinkOutcome::Failed);
    QCOMPARE(link.ErrorLastCommand(), quint8(1));
    QVERIFY2(link.lastError().contains(mentions), qPrintable(link.lastError()));
    QVERIFY2(link.lastError().contains("4 attempts"), qPrintable(link.lastError()));
    // Exactly the bound of attempts, all for the same frame. The last one got no answer, so the
    // device may still be taking it in.
    QTRY_COMPARE(device.frameCount(), 4);
    // Leaves time for a fifth frame, which would be one attempt too many, to arrive before the
    // frames are counted.
    QTest::qWait(50);
    const QList<QByteArray> frames = device.frames();
    QCOMPARE(frames.size(), 4);
    QCOMPARE(frames.count(frames.first()), 4);
    QTRY_COMPARE(retrying.count(), 3);
    // A retry is announced for attempts 2, 3 and 4, each with the limit of 4. The first attempt is
    // no retry, and the last failure ends the operation instead of announcing another.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(retrying.at(i).at(1).toInt(), i + 2);
        QCOMPARE(retrying.at(i).at(2).toInt(), 4);
    }
    QCOMPARE(link.counters().retries, 3);
}

void TestTarmSer::successResetsFailureCount()
{
    // Every block is refused four times before it is taken; with five attempts allowed the
    // transfer completes.
    QTemporaryDir dir;
    PtyDevice device;
    // Indexes 4, 9 and 14 are accepted, one for each of the three blocks. That makes twelve
    // refusals in all, so the transfer can complete only if the count of failures starts again
    // after each accepted block.
    device.setResponder([](const QByteArray &, int index) {
        return index % 5 == 4 ? QByteArray("O.K.") : QByteArray("BAD");
    });
    Tarm_SER link;
    startLink(link, device);
    link.filename = writeFile(dir, "bank.bin", randomBytes(3 * 256));
    quint32 dim = 0;
    QCOMPARE(link.write_mem_prg(2, dim), 1);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.outcome(), LinkOutcome::Completed);
    QCOMPARE(link.ErrorLastCommand(), quint8(1));
    const QList<QByteArray> frames = device.frames();
    QCOMPARE(frames.size(), 15);
    // The fifth frame still belongs to the first block, and the fifteenth to the third.
    QCOMPARE(frameAddress(frames.at(4)), 0x50000u);
    QCOMPARE(frameAddress(frames.at(14)), 0x50200u);
    // Each repeat carries the same data.
    QCOMPARE(frames.count(frames.at(5)), 5);
}

void TestTarmSer::hangUpEndsOperationAtOnce()
{
    QTemporaryDir dir;
    auto device = std::make_unique<PtyDevice>();
    // Two blocks are acknowledged and the third is not, so the link is waiting for an answer when
    // the line goes down.
    device->setResponder(
        [](const QByteArray &, int index) { return index < 2 ? QByteArray("O.K.") : QByteArray(); });
    LinkSettings settings = fastSettings();
    // Far longer than the limits checked below, so only the hang-up itself can end the wait in
    // time.
    settings.acknowledgementTimeoutMs = 11000;
    Tarm_SER link;
    startLink(link, *device, settings);
    link.filename = writeFile(dir, "fw.sim", randomBytes(20 * 256));
    quint32 dim = 0;
    QCOMPARE(link.write_mem_prg(0, dim), 1);
    // The third frame has arrived, which puts the link in its wait for the acknowledgement.
    QTRY_COMPARE(device->frameCount(), 3);

    QElapsedTimer timer;
    timer.start();
    device->hangUp();
    QVERIFY(waitIdle(link, 5000));
    QVERIFY(timer.elapsed() < 3000);
    QCOMPARE(link.outcome(), LinkOutcome::PortLost);
    QVERIFY2(link.lastError().contains(device->path()), qPrintable(link.lastError()));
    // Only acknowledged blocks count; the third was sent but never answered.
    QCOMPARE(link.nciclo.load(), 2);

    // Later requests end at once as well.
    QCOMPARE(link.write_mem_prg(0, dim), 1);
    QVERIFY(waitIdle(link, 1000));
    QCOMPARE(link.outcome(), LinkOutcome::PortLost);
}

void TestTarmSer::singleFrameRequests_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::newRow("erase external memory") << "del_mem_ext" << QList<QByteArray>{"01000000040000\r"};
    // The erase goes in steps of 0x1000, or 4096 bytes, so 5000 bytes touch two sectors, at
    // 0x000000 and 0x001000.
    QTest::newRow("erase sectors of a 5000-byte file")
        << "erase_ext_mem" << QList<QByteArray>{"01000000010000\r", "01001000010000\r"};
    QTest::newRow("start application") << "Go_To_App" << QList<QByteArray>{"000000004100\r"};
    // The request is accepted and completes, yet no frame goes out.
    QTest::newRow("reset request sends nothing") << "reset_scheda" << QList<QByteArray>{};
}

// The file is written for each row, though only the sector erase takes its number of frames from
// the file's size.
void TestTarmSer::singleFrameRequests()
{
    QFETCH(QString, request);
    QFETCH(QList<QByteArray>, frames);
    QTemporaryDir dir;
    PtyDevice device;
    device.setResponder([](const QByteArray &, int) { return QByteArray("O.K."); });
    Tarm_SER link;
    startLink(link, device);
    link.filename = writeFile(dir, "image.bin", randomBytes(5000));
    int accepted = 0;
    if (request == "del_mem_ext")
        accepted = link.del_mem_ext();
    else if (request == "erase_ext_mem")
        accepted = link.erase_ext_mem();
    else if (request == "Go_To_App")
        accepted = link.Go_To_App();
    else
        accepted = link.reset_scheda();
    QCOMPARE(accepted, 1);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.outcome(), LinkOutcome::Completed);
    // Frames without an answer may still be on their way to the device.
    QTRY_COMPARE(device.frames(), frames);
    // Gives a surplus frame time to show up. This matters most for the row without frames, where
    // the check above passes at once.
    QTest::qWait(50);
    QCOMPARE(device.frames(), frames);
}

// Both requests complete without a responder on the device, so neither depends on an answer.
// GO_TO_BOOT goes out as plain text with a CR, not as a hexadecimal frame.
void TestTarmSer::enterBootReopensPort()
{
    PtyDevice device;
    Tarm_SER link;
    startLink(link, device);
    QCOMPARE(link.Go_To_Boot(), 1);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.outcome(), LinkOutcome::Completed);
    // Read after the link is idle again, when the port has been reopened.
    QCOMPARE(link.res_connessione(), 1);
    // The port is open again: the next frame gets through.
    QCOMPARE(link.Go_To_App(), 1);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.outcome(), LinkOutcome::Completed);
    QTRY_COMPARE(device.frames(), (QList<QByteArray>{"GO_TO_BOOT\r", "000000004100\r"}));
}

// The row's text selects the branch in the test, so a new row needs a branch there too; a text no
// branch knows ends up in the last one, the sector erase of a missing file.
void TestTarmSer::unusableRequestsAreRefused_data()
{
    QTest::addColumn<QString>("request");
    QTest::newRow("write a missing file") << "write missing";
    QTest::newRow("read into a missing folder") << "read missing folder";
    QTest::newRow("program area 3") << "read area 3";
    QTest::newRow("external area 2") << "write external 2";
    QTest::newRow("erase sectors of a missing file") << "erase missing";
    // A longer file would be cut to 32 bits, its addresses wrapped.
    QTest::newRow("firmware larger than its area") << "write firmware too large";
    QTest::newRow("firmware of 4 GiB + 256 bytes") << "write firmware 4 GiB";
    QTest::newRow("bank 2 larger than its area") << "write bank 2 too large";
    QTest::newRow("read longer than the area") << "read too long";
    // Would block the link for ever.
    QTest::newRow("write from a FIFO") << "write fifo";
    // The read-back file is created afresh, never written through an existing name or a link.
    QTest::newRow("read into an existing file") << "read existing";
    QTest::newRow("read through a planted link") << "read link";
}

// Each request has to be turned down before anything happens: the result is -2, the state stays
// Idle, no outcome is recorded and no frame reaches the device.
void TestTarmSer::unusableRequestsAreRefused()
{
    QFETCH(QString, request);
    QTemporaryDir dir;
    PtyDevice device;
    Tarm_SER link;
    startLink(link, device);
    const QString existing = writeFile(dir, "image.bin", "abc");
    quint32 dim = 77;
    int result = 0;
    if (request == "write missing") {
        link.filename = dir.filePath("missing.bin");
        result = link.write_mem_prg(0, dim);
    } else if (request == "read missing folder") {
        link.filename = dir.filePath("no/such/folder/read.b79");
        result = link.read_mem_prg(0, 0);
    } else if (request == "read area 3") {
        link.filename = dir.filePath("read.b79");
        result = link.read_mem_prg(3, 0);
    } else if (request == "write external 2") {
        link.filename = existing;
        result = link.write_mem_ext(2, dim);
    } else if (request.startsWith("write firmware") || request == "write bank 2 too large") {
        // One byte over the firmware area of 0x1C000 bytes, one byte over a bank of 32768, or a
        // size whose lower 32 bits are just 256 and would pass as a single block.
        const qint64 size = request == "write firmware too large" ? 0x1C000 + 1
                            : request == "write firmware 4 GiB"   ? (qint64(1) << 32) + 256
                                                                  : 32768 + 1;
        // Only resized, never written, so on file systems with sparse files even the 4 GiB case
        // takes hardly any disk space.
        QFile sparse(dir.filePath("large.bin"));
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(size));
        sparse.close();
        link.filename = sparse.fileName();
        result =
            request == "write bank 2 too large" ? link.write_mem_prg(2, dim) : link.write_mem_prg(0, dim);
    } else if (request == "read too long") {
        link.filename = dir.filePath("read.b79");
        result = link.read_mem_prg(1, 0x8000 + 1);
    } else if (request == "write fifo") {
        link.filename = dir.filePath("fifo");
        // Nothing opens the other end, so a plain blocking open for reading would wait for ever.
        QCOMPARE(::mkfifo(QFile::encodeName(link.filename).constData(), 0600), 0);
        result = link.write_mem_prg(0, dim);
    } else if (request == "read existing") {
        link.filename = existing;
        result = link.read_mem_prg(0, 0);
        // Still the three bytes of abc: the refusal came before the file was truncated or written.
        QCOMPARE(QFile(existing).size(), 3);
    } else if (request == "read link") {
        link.filename = dir.filePath("planted.b79");
        // A symbolic link to the existing file; its unchanged size shows that nothing was written
        // through the link.
        QVERIFY(QFile::link(existing, link.filename));
        result = link.read_mem_prg(0, 0);
        QCOMPARE(QFile(existing).size(), 3);
    } else {
        link.filename = dir.filePath("missing.bin");
        result = link.erase_ext_mem();
    }
    // -2 stands for an unusable request, unlike the -1 of a busy or closed link.
    QCOMPARE(result, -2);
    QCOMPARE(link.stato.load(), Tarm_SER::Idle);
    // None, not Failed: a refused request does not count as an operation.
    QCOMPARE(link.outcome(), LinkOutcome::None);
    QTest::qWait(30);
    QCOMPARE(device.frameCount(), 0);
}

void TestTarmSer::closedLinkRefusesRequests()
{
    QTemporaryDir dir;
    PtyDevice device;
    Tarm_SER link;
    QSignalSpy closed(&link, &Tarm_SER::closed);
    startLink(link, device);
    link.Close_SER();
    // Closing finishes some time after the call, so the refusals are tested only once isClosed()
    // holds.
    QTRY_VERIFY(link.isClosed());
    QTRY_COMPARE(closed.count(), 1);
    link.filename = dir.filePath("read.b79");
    // The file name is usable, so the -1 comes from the closed link and not from the request.
    QCOMPARE(link.read_mem_prg(0, 0), -1);
    QCOMPARE(link.Go_To_App(), -1);
}

// A link whose port never opened still accepts a request, but ends it as PortLost at once instead
// of running through timeouts and repeats. Callers therefore have to look at the outcome, not only
// at the return value.
void TestTarmSer::requestWithoutPortEndsAtOnce()
{
    QTemporaryDir dir;
    Tarm_SER link;
    link.Com_Port = dir.filePath("ttyNone");
    link.start();
    QTRY_VERIFY(link.initFinished());
    QCOMPARE(link.res_connessione(), 0);
    link.filename = writeFile(dir, "fw.sim", randomBytes(600));
    quint32 dim = 0;
    QCOMPARE(link.write_mem_prg(0, dim), 1);
    // The short limit of one second is part of the check that no waiting takes place.
    QVERIFY(waitIdle(link, 1000));
    QCOMPARE(link.outcome(), LinkOutcome::PortLost);
    QCOMPARE(link.ErrorLastCommand(), quint8(1));
    QCOMPARE(link.nciclo.load(), 0);
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestTarmSer)
#include "tst_tarm_ser.moc"
