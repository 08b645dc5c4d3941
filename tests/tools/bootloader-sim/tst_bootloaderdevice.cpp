/*
 * Exercises a simulated boot loader by feeding it frames as raw bytes and comparing its answers,
 * counters and memory images with what each frame should cause. Each test builds its own device,
 * so nothing carries over from one table row to the next. Frames mostly go through a helper that
 * insists on one outcome per frame, while the stream tests call the device directly to see how it
 * cuts bytes into frames. The last test runs one fixed six-frame script under different fault
 * settings and reduces the answers to a string of letters.
 */
#include "BootloaderDevice.h"
#include "TestFrames.h"

#include <QtTest>

namespace {

// Tests compare against a whole memory image rather than just the block they touched, so a stray
// write at any other address fails too.
const QByteArray Erased(BootloaderDevice::MemorySize, char(0xFF));

// Later settings are added to the same plan, so their order matters. A rejected setting aborts the
// run, because a mistyped row would otherwise test a device without the intended fault.
FaultPlan faultsFrom(const QStringList &settings)
{
    FaultPlan plan;
    for (const QString &setting : settings) {
        const QString problem = plan.add(setting);
        if (!problem.isEmpty())
            qFatal("bad fault in the test table: %s", qPrintable(problem));
    }
    return plan;
}

// The only outcome of a complete frame; a marker answer when there was not exactly one.
FrameOutcome sendOne(BootloaderDevice &device, const QByteArray &frame)
{
    const std::vector<FrameOutcome> outcomes = device.receive(frame);
    if (outcomes.size() == 1)
        return outcomes.front();
    // Two outcomes, for example, give "<2 outcomes>". That equals neither "O.K." nor "ERR." and is
    // not 514 bytes long, so the caller's own check fails and shows the count.
    FrameOutcome wrong;
    wrong.answer = "<" + QByteArray::number(qulonglong(outcomes.size())) + " outcomes>";
    return wrong;
}

// The digits need their own check because QByteArray::fromHex takes either case and skips
// characters that are not hex, so decoding alone would hide a wrongly formatted reply.
bool isUpperHex(const QByteArray &text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// The last two characters are the checksum, with no line end after them. The XOR is taken over the
// decoded bytes, not over the hex digits.
bool replyChecksumValid(const QByteArray &reply)
{
    const QByteArray data = QByteArray::fromHex(reply.left(reply.size() - 2));
    return reply.right(2) == TestFrames::hexNumber(TestFrames::xorOf(data), 2);
}

QByteArray replyData(const QByteArray &reply)
{
    return QByteArray::fromHex(reply.left(reply.size() - 2));
}

// Only the common length is compared, so a difference in size adds nothing to the count and has to
// be checked separately.
int differingBits(const QByteArray &a, const QByteArray &b)
{
    int bits = 0;
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        bits += qPopulationCount(quint8(a.at(i) ^ b.at(i)));
    return bits;
}

// Names what a read reply holds compared with the block that was written.
char classifyReply(const QByteArray &reply, const QByteArray &written)
{
    if (reply.size() != 514 || !isUpperHex(reply))
        return '?';
    // The checksum is judged before the data, so a reply with the right data but a wrong sum is B
    // and not D. X therefore implies a valid checksum: the altered bit was already in the data
    // when the sum was formed.
    if (!replyChecksumValid(reply))
        return 'B';
    const QByteArray data = replyData(reply);
    if (data == written)
        return 'D';
    if (data == QByteArray(256, char(0xFF)))
        return 'E';
    return differingBits(data, written) == 1 ? 'X' : '?';
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself; it fills the table for the slot named without that ending.
class TestBootloaderDevice : public QObject {
    Q_OBJECT
private slots:
    void writtenBlockReadsBack_data();
    void writtenBlockReadsBack();
    void refusedFrameChangesNothing_data();
    void refusedFrameChangesNothing();
    void sectorEraseClearsOneSector();
    void externalEraseClearsOnlyExternalMemory();
    void checkRecord_data();
    void checkRecord();
    void fixedFramesAreRecordedWithoutAnswer();
    void frameSplitAcrossReads_data();
    void frameSplitAcrossReads();
    void droppedLineForgetsPartialFrame();
    void faults_data();
    void faults();
};

void TestBootloaderDevice::writtenBlockReadsBack_data()
{
    QTest::addColumn<int>("memory");
    QTest::addColumn<quint32>("address");

    QTest::newRow("program area 0") << 0 << quint32(0x8000);
    QTest::newRow("program last block") << 0 << quint32(0x7FF00);
    QTest::newRow("external address 0") << 1 << quint32(0x0);
    QTest::newRow("external area 1") << 1 << quint32(0x68000);
}

void TestBootloaderDevice::writtenBlockReadsBack()
{
    QFETCH(int, memory);
    QFETCH(quint32, address);
    BootloaderDevice device;
    // The block number is the seed, so 0x8000 uses seed 0x80.
    const QByteArray block = TestFrames::pattern(int(address >> 8));

    const FrameOutcome written = sendOne(device, TestFrames::writeBlock(memory, address, block));
    QCOMPARE(written.answer, QByteArray("O.K."));
    QVERIFY(written.programmed);

    const QByteArray reply = sendOne(device, TestFrames::readBlock(memory, address)).answer;
    QCOMPARE(reply.size(), 514);
    QVERIFY2(isUpperHex(reply), reply.constData());
    QVERIFY(replyChecksumValid(reply));
    QCOMPARE(replyData(reply), block);

    const QByteArray &target = memory == 0 ? device.programMemory() : device.externalMemory();
    // The other memory must stay erased, which shows that the memory field of the frame really
    // selects the target.
    const QByteArray &other = memory == 0 ? device.externalMemory() : device.programMemory();
    QByteArray expectedTarget = Erased;
    expectedTarget.replace(int(address), 256, block);
    QCOMPARE(target, expectedTarget);
    QCOMPARE(other, Erased);
}

void TestBootloaderDevice::refusedFrameChangesNothing_data()
{
    using namespace TestFrames;
    QTest::addColumn<QByteArray>("frame");

    const QByteArray block = pattern(3);
    QByteArray badChecksum = writeBlock(0, 0x8000, block);
    // The carriage return is the last byte, so size - 2 is the final checksum digit. It is swapped
    // for another legal digit, leaving the sum as the only thing wrong.
    badChecksum[badChecksum.size() - 2] = badChecksum.at(badChecksum.size() - 2) == '0' ? '1' : '0';
    QByteArray shortData = writeBlock(0, 0x8000, block);
    // The header takes 14 digits, so offset 20 is where the fourth data byte starts. Removing both
    // its digits keeps the digit count even.
    shortData.remove(20, 2);
    QByteArray longData = writeBlock(0, 0x8000, block);
    // A zero byte does not change the XOR, so the checksum still holds. Only the length field, 256
    // against 257 bytes present, gives this frame away.
    longData.insert(20, "00");
    // An even number of equal bytes XORs to zero, so the checksum is "00" and the replacement
    // below changes data digits only.
    QByteArray lowerData = writeBlock(0, 0x8000, QByteArray(256, char(0xAB)));
    lowerData.replace("AB", "ab");

    QTest::newRow("bad checksum") << badChecksum;
    QTest::newRow("data shorter than its length") << shortData;
    QTest::newRow("data longer than its length") << longData;
    QTest::newRow("write without data") << QByteArray("00008000020100\r");
    QTest::newRow("lower-case data") << lowerData;
    // Apart from its case this is a well-formed read of the block at 0xAB00.
    QTest::newRow("lower-case address") << QByteArray("0000ab00030100\r");
    QTest::newRow("write of 128 bytes") << data(0, 0x8000, 0x02, block.left(128));
    QTest::newRow("read of 128 bytes") << command(0, 0x8000, 0x03, 0x80);
    QTest::newRow("write off a block boundary") << writeBlock(0, 0x8080, block);
    QTest::newRow("read off a block boundary") << readBlock(1, 0x10);
    // The read-back test has 0x7FF00 accepted as the last block, so 0x80000 is the first block
    // address past the end.
    QTest::newRow("write past the memory") << writeBlock(1, 0x80000, block);
    QTest::newRow("read past the memory") << readBlock(0, 0x80000);
    QTest::newRow("unknown command") << command(0, 0x8000, 0x05, 0);
    QTest::newRow("unknown memory") << readBlock(2, 0x8000);
    QTest::newRow("command frame with an extra digit") << QByteArray("000080000301000\r");
    QTest::newRow("command frame one digit short") << QByteArray("0000800003010\r");
    QTest::newRow("text that is no frame") << QByteArray("hello\r");
    QTest::newRow("overlong line") << QByteArray(600, '0') + '\r';
    QTest::newRow("sector erase of program memory") << command(0, 0x1000, 0x01, 0);
    // 0x800 is a multiple of the 256-byte block but not of the 4096-byte sector, so block
    // alignment is not enough for an erase.
    QTest::newRow("sector erase off a sector boundary") << command(1, 0x800, 0x01, 0);
    QTest::newRow("sector erase past the memory") << command(1, 0x80000, 0x01, 0);
    QTest::newRow("sector erase with a length") << command(1, 0x1000, 0x01, 0x100);
    QTest::newRow("erase with an address") << command(1, 0x1000, 0x04, 0);
    QTest::newRow("erase of program memory") << command(0, 0, 0x04, 0);
    // Twelve bytes is the right size for a record, so the address is the only fault here; the next
    // two rows vary size and memory in the same way.
    QTest::newRow("check record at another address") << data(0, 0x78200, 0x0B, block.left(12));
    QTest::newRow("check record of 8 bytes") << data(0, 0x78100, 0x0B, block.left(8));
    QTest::newRow("check record to external memory") << data(1, 0x78100, 0x0B, block.left(12));
    QTest::newRow("start frame with a digit more") << QByteArray("0000000041000\r");
}

void TestBootloaderDevice::refusedFrameChangesNothing()
{
    QFETCH(QByteArray, frame);
    BootloaderDevice device;
    // Something in external memory, so an erase that should not happen shows.
    QCOMPARE(sendOne(device, TestFrames::writeBlock(1, 0x1000, TestFrames::pattern(9))).answer,
             QByteArray("O.K."));
    const QByteArray externalBefore = device.externalMemory();

    const FrameOutcome outcome = sendOne(device, frame);
    QCOMPARE(outcome.answer, QByteArray("ERR."));
    QVERIFY2(outcome.note.startsWith(QLatin1String("refused: ")), qPrintable(outcome.note));
    QVERIFY(!outcome.programmed);
    QCOMPARE(device.programMemory(), Erased);
    QCOMPARE(device.externalMemory(), externalBefore);
    QVERIFY(!device.checkRecord());
    QCOMPARE(device.applicationStarts(), 0);
    // A refused line still counts in full, including its carriage return.
    QCOMPARE(outcome.lineBytes, int(frame.size()));
}

void TestBootloaderDevice::sectorEraseClearsOneSector()
{
    BootloaderDevice device;
    // Covers 0x0F00 to 0x20FF: the last block of the sector before, the whole sector at 0x1000 and
    // the first block of the sector after, so an erase that is too wide shows at either edge.
    for (quint32 address = 0x0F00; address < 0x2100; address += 0x100)
        sendOne(device, TestFrames::writeBlock(1, address, TestFrames::pattern(int(address >> 8))));
    const QByteArray before = device.externalMemory();

    QCOMPARE(sendOne(device, TestFrames::command(1, 0x1000, 0x01, 0)).answer, QByteArray("O.K."));

    const QByteArray &after = device.externalMemory();
    QCOMPARE(after.mid(0x1000, 0x1000), QByteArray(0x1000, char(0xFF)));
    QCOMPARE(after.left(0x1000), before.left(0x1000));
    QCOMPARE(after.mid(0x2000), before.mid(0x2000));
    // The comparisons with the earlier image would also pass if the setup writes had failed, since
    // their answers are not checked. This one proves that there was data next to the sector.
    QCOMPARE(after.mid(0x0F00, 0x100), TestFrames::pattern(0x0F));
}

void TestBootloaderDevice::externalEraseClearsOnlyExternalMemory()
{
    BootloaderDevice device;
    sendOne(device, TestFrames::writeBlock(0, 0x8000, TestFrames::pattern(1)));
    sendOne(device, TestFrames::writeBlock(1, 0x0, TestFrames::pattern(2)));
    // Together with the write at address 0 this marks both ends of the memory, so an erase that
    // stops early is noticed.
    sendOne(device, TestFrames::writeBlock(1, 0x7FF00, TestFrames::pattern(3)));

    QCOMPARE(sendOne(device, TestFrames::command(1, 0, 0x04, 0)).answer, QByteArray("O.K."));
    QCOMPARE(device.externalMemory(), Erased);
    QCOMPARE(device.programMemory().mid(0x8000, 256), TestFrames::pattern(1));
}

void TestBootloaderDevice::checkRecord_data()
{
    QTest::addColumn<quint32>("stop");
    QTest::addColumn<int>("summedBytes");
    QTest::addColumn<bool>("matches");

    // Two blocks written; the file was 300 bytes, the rest of the second block is fill.
    QTest::newRow("sum of the file bytes") << quint32(0x8000 + 300) << 300 << true;
    // Stop is exclusive: 0x8000 + 300 = 0x812C leaves out the 212 fill bytes. Including them adds
    // 212 * 255 = 54060 to the sum, so it no longer matches.
    QTest::newRow("sum including the fill") << quint32(0x8000 + 300) << 512 << false;
    QTest::newRow("whole blocks") << quint32(0x8000 + 512) << 512 << true;
    // Such a record is still acknowledged and stored; only the comparison with the program reports
    // false.
    QTest::newRow("end beyond the memory") << quint32(0x90000) << 512 << false;
}

void TestBootloaderDevice::checkRecord()
{
    QFETCH(quint32, stop);
    QFETCH(int, summedBytes);
    QFETCH(bool, matches);
    BootloaderDevice device;
    // 256 + 44 bytes of file and 212 of fill make exactly the two blocks written below.
    const QByteArray file =
        TestFrames::pattern(5) + TestFrames::pattern(6).left(44) + QByteArray(212, char(0xFF));
    sendOne(device, TestFrames::writeBlock(0, 0x8000, file.left(256)));
    sendOne(device, TestFrames::writeBlock(0, 0x8100, file.mid(256)));
    quint32 sum = 0;
    for (int i = 0; i < summedBytes; ++i)
        sum += quint8(file.at(i));

    const FrameOutcome outcome = sendOne(device, TestFrames::checkRecord(0x8000, stop, sum));
    QCOMPARE(outcome.answer, QByteArray("O.K."));
    QVERIFY(outcome.programmed);
    // Has to come before the record is dereferenced: QVERIFY leaves the slot on failure, so an
    // empty optional is never read.
    QVERIFY(device.checkRecord());
    QCOMPARE(device.checkRecord()->start, quint32(0x8000));
    QCOMPARE(device.checkRecord()->stop, stop);
    QCOMPARE(device.checkRecord()->sum, sum);
    QCOMPARE(device.checkRecordMatchesProgram(), matches);
    // Stored least significant byte first at its fixed address.
    const QByteArray stored = device.programMemory().mid(0x78100, 12);
    // Start takes bytes 0 to 3, stop 4 to 7 and sum 8 to 11, so 0x8000 is stored as 00 80 00 00.
    // The sum of at most 512 bytes stays below 2^24, so byte 11 must be 0 and not the erased 0xFF.
    QCOMPARE(stored.left(4), QByteArray::fromHex("00800000"));
    QCOMPARE(quint8(stored.at(4)), quint8(stop & 0xFF));
    QCOMPARE(quint8(stored.at(11)), quint8(sum >> 24));
}

void TestBootloaderDevice::fixedFramesAreRecordedWithoutAnswer()
{
    BootloaderDevice device;
    const std::vector<FrameOutcome> outcomes =
        device.receive(TestFrames::startApplication + "GO_TO_BOOT\r\n" + TestFrames::readBlock(0, 0x8000));
    QCOMPARE(outcomes.size(), size_t(3));
    // The reported frame leaves out the line end, while the line byte count below includes the
    // carriage return: 12 + 1 = 13.
    QCOMPARE(outcomes[0].frame, QByteArray("000000004100"));
    QVERIFY(outcomes[0].answer.isEmpty());
    QCOMPARE(outcomes[0].lineBytes, 13);
    QVERIFY(outcomes[1].answer.isEmpty());
    // The line feeds that end the fixed frames count with the frame after them.
    QCOMPARE(outcomes[1].lineBytes, 1 + 11);
    QCOMPARE(outcomes[2].lineBytes, 1 + 15);
    QCOMPARE(outcomes[2].answer.size(), 514);
    QCOMPARE(device.applicationStarts(), 1);
    QCOMPARE(device.bootLoaderRequests(), 1);
    // Fixed frames count as received although they get no answer.
    QCOMPARE(device.framesReceived(), 3);
    QCOMPARE(device.programMemory(), Erased);
}

void TestBootloaderDevice::frameSplitAcrossReads_data()
{
    QTest::addColumn<int>("pieceSize");
    QTest::newRow("byte by byte") << 1;
    QTest::newRow("7 bytes") << 7;
    // A full write frame has 14 header digits, 512 data digits, 2 checksum digits and a carriage
    // return, 529 bytes in all. Pieces of 528 leave just the carriage return for the second call.
    QTest::newRow("one frame less a byte") << 528;
    QTest::newRow("more than one frame") << 600;
    QTest::newRow("all at once") << 4096;
}

void TestBootloaderDevice::frameSplitAcrossReads()
{
    QFETCH(int, pieceSize);
    BootloaderDevice device;
    const QByteArray stream = TestFrames::writeBlock(0, 0x8000, TestFrames::pattern(1)) +
                              TestFrames::readBlock(0, 0x8000) + TestFrames::command(1, 0, 0x04, 0);

    std::vector<FrameOutcome> outcomes;
    QList<int> endsInStream;
    for (int from = 0; from < stream.size(); from += pieceSize) {
        for (FrameOutcome &outcome : device.receive(stream.mid(from, pieceSize))) {
            // The device reports the end relative to the piece it was given, so the start of the
            // piece is added to get a position in the whole stream.
            endsInStream.append(from + outcome.endOffset);
            outcomes.push_back(std::move(outcome));
        }
    }
    QCOMPARE(outcomes.size(), size_t(3));
    // These are zero-based positions of the carriage returns: the 529-byte write ends at 528, and
    // each 15-byte command ends 15 further on. They must not depend on the piece size.
    QCOMPARE(endsInStream, QList<int>({528, 528 + 15, 528 + 15 + 15}));
    QCOMPARE(outcomes[0].answer, QByteArray("O.K."));
    QCOMPARE(replyData(outcomes[1].answer), TestFrames::pattern(1));
    QCOMPARE(outcomes[2].answer, QByteArray("O.K."));
    // The line bytes add up to the stream, so no byte is lost or counted twice when a frame spans
    // several calls.
    QCOMPARE(outcomes[0].lineBytes + outcomes[1].lineBytes + outcomes[2].lineBytes, int(stream.size()));
}

void TestBootloaderDevice::droppedLineForgetsPartialFrame()
{
    BootloaderDevice device;
    const QByteArray write = TestFrames::writeBlock(0, 0x8000, TestFrames::pattern(1));
    // 200 bytes hold the header and part of the data but no carriage return, so there is no
    // outcome yet.
    QVERIFY(device.receive(write.left(200)).empty());
    device.dropPartialFrame();

    const FrameOutcome outcome = sendOne(device, TestFrames::readBlock(0, 0x8000));
    QCOMPARE(outcome.answer.size(), 514);
    // Had the earlier 200 bytes been kept, they would be joined to this line and counted with it.
    QCOMPARE(outcome.lineBytes, 15);
    QCOMPARE(device.programMemory(), Erased);
}

void TestBootloaderDevice::faults_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QByteArray>("expected");

    // One letter per frame of the script: A acknowledged, N refused, - no answer, H line closed;
    // read replies: D the written data, E erased data, X one bit off, B wrong checksum.
    QTest::newRow("no fault") << QStringList() << QByteArray("ADADAD");
    // The count defaults to one. The first block stays erased, so both reads of 0x8000 give E,
    // while the second write goes through.
    QTest::newRow("nak refuses the next write") << QStringList{"nak"} << QByteArray("NEADAE");
    // Reads in between are answered normally and do not use up the count; it is spent on the two
    // writes and the check record.
    QTest::newRow("nak counts the check record") << QStringList{"nak:3"} << QByteArray("NENENE");
    QTest::newRow("nak:0 refuses nothing") << QStringList{"nak:0"} << QByteArray("ADADAD");
    // Only the reply is spoiled, since the last read of the same block is D again.
    QTest::newRow("badsum spoils the next read") << QStringList{"badsum"} << QByteArray("ABADAD");
    QTest::newRow("badsum:2") << QStringList{"badsum:2"} << QByteArray("ABABAD");
    // The number is how many frames are still answered, so without a number the silence starts at
    // once.
    QTest::newRow("silent after two frames") << QStringList{"silent:2"} << QByteArray("AD----");
    QTest::newRow("silent from the start") << QStringList{"silent"} << QByteArray("------");
    // Three frames are answered and the fourth closes the line. Frames sent after that get no
    // answer.
    QTest::newRow("hangup after three frames") << QStringList{"hangup:3"} << QByteArray("ADAH--");
    QTest::newRow("hangup at the first frame") << QStringList{"hangup"} << QByteArray("H-----");
    // The bit is wrong in the stored block, so both reads of 0x8000 show X.
    QTest::newRow("flip the first block") << QStringList{"flip"} << QByteArray("AXADAX");
    QTest::newRow("flip the second block") << QStringList{"flip:2"} << QByteArray("ADAXAD");
    // The refused first write is not counted, which makes the block at 0x8100 the first accepted
    // one and the one that is flipped.
    QTest::newRow("flip counts accepted blocks only") << QStringList{"nak", "flip"} << QByteArray("NEAXAE");
    // The refusal uses up the one frame allowed before the silence, so the four refusals left over
    // never show.
    QTest::newRow("silent after a refusal") << QStringList{"nak:5", "silent:1"} << QByteArray("N-----");
    // The counts do not add up: only the first write is refused, where nak:3 would also refuse the
    // second write and the check record.
    QTest::newRow("later setting replaces") << QStringList{"nak:3", "nak:1"} << QByteArray("NEADAE");
}

void TestBootloaderDevice::faults()
{
    QFETCH(QStringList, faults);
    QFETCH(QByteArray, expected);
    BootloaderDevice device(faultsFrom(faults));
    const QByteArray first = TestFrames::pattern(1);
    const QByteArray second = TestFrames::pattern(2);
    quint32 sum = 0;
    for (const char byte : first + second)
        sum += quint8(byte);

    const QByteArray script[] = {
        TestFrames::writeBlock(0, 0x8000, first),     TestFrames::readBlock(0, 0x8000),
        TestFrames::writeBlock(0, 0x8100, second),    TestFrames::readBlock(0, 0x8100),
        TestFrames::checkRecord(0x8000, 0x8200, sum), TestFrames::readBlock(0, 0x8000),
    };
    // Entries for writes and the check record are empty, as no block is expected back from them.
    const QByteArray readOf[] = {{}, first, {}, second, {}, first};

    QByteArray seen;
    for (int i = 0; i < 6; ++i) {
        const FrameOutcome outcome = sendOne(device, script[i]);
        // The hang-up is tested before the answer, so a closed line is not mistaken for plain
        // silence.
        if (outcome.hangUp)
            seen += 'H';
        else if (outcome.answer.isEmpty())
            seen += '-';
        else if (outcome.answer == "O.K.")
            seen += 'A';
        else if (outcome.answer == "ERR.")
            seen += 'N';
        else
            seen += classifyReply(outcome.answer, readOf[i]);
    }
    QCOMPARE(seen, expected);

    // Only acknowledged writes reach the memory.
    const auto expectedBlock = [](char answer, const QByteArray &block) {
        return answer == 'A' ? block : QByteArray(256, char(0xFF));
    };
    const QByteArray &program = device.programMemory();
    // One differing bit is allowed for the flip rows. Whether a flip was due is already settled by
    // the X in the compared string.
    QVERIFY(differingBits(program.mid(0x8000, 256), expectedBlock(expected.at(0), first)) <= 1);
    QVERIFY(differingBits(program.mid(0x8100, 256), expectedBlock(expected.at(2), second)) <= 1);
    QCOMPARE(device.checkRecord().has_value(), expected.at(4) == 'A');
    // Refused, unanswered and hung-up frames are all counted, so the total is six in every row.
    QCOMPARE(device.framesReceived(), 6);
}

#include "TestEntry.h"
// The guiless main needs no display. The generated moc code is included after it because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestBootloaderDevice)
#include "tst_bootloaderdevice.moc"
