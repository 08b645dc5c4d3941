/*
 * Plays a boot loader's side of a serial line on two in-memory images. receive() cuts incoming
 * bytes into CR-ended frames, handleFrame() numbers them, applies the hang-up and silence faults
 * and picks out the two fixed texts, and handleNumberedFrame() decodes the hexadecimal frames and
 * passes them to an erase, read or write handler. The result travels back as a FrameOutcome, whose
 * answer may be empty. The fault counts are used up by the handlers only after a frame has passed
 * its checks, so a malformed frame does not consume a planned fault.
 */
#include "BootloaderDevice.h"

#include <QtEndian>

const QByteArray BootloaderDevice::Acknowledgement = QByteArrayLiteral("O.K.");
const QByteArray BootloaderDevice::Refusal = QByteArrayLiteral("ERR.");
const QByteArray BootloaderDevice::StartApplicationFrame = QByteArrayLiteral("000000004100");
const QByteArray BootloaderDevice::EnterBootLoaderFrame = QByteArrayLiteral("GO_TO_BOOT");

namespace {

// Values of the two-digit command field. WriteBlock and WriteRecord are followed by data and a
// checksum; the others are a bare header.
enum Command {
    EraseSector = 0x01,
    WriteBlock = 0x02,
    ReadBlock = 0x03,
    EraseExternal = 0x04,
    WriteRecord = 0x0B
};

// Two digits of memory code, six of address, two of command and four of length: 2 + 6 + 2 + 4 =
// 14.
constexpr int HeaderLength = 14;
constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';

// Frames carry upper-case hexadecimal digits only.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads width digits as one big-endian number, so "1F" gives 1 * 16 + 15 = 31. The caller must
// have checked that the text reaches from + width, and a width above 8 would overflow the result.
std::optional<quint32> hexField(const QByteArray &text, int from, int width)
{
    quint32 value = 0;
    for (int i = from; i < from + width; ++i) {
        const int digit = hexDigit(text.at(i));
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + quint32(digit);
    }
    return value;
}

// Decodes count pairs of digits and fails as a whole on the first bad one, so no half-decoded data
// reaches memory.
std::optional<QByteArray> hexBytes(const QByteArray &text, int from, int count)
{
    QByteArray bytes(count, '\0');
    for (int i = 0; i < count; ++i) {
        const auto value = hexField(text, from + 2 * i, 2);
        if (!value)
            return std::nullopt;
        bytes[i] = char(*value);
    }
    return bytes;
}

// The frame checksum: bytes 0x12 and 0x34 give 0x26, and empty data gives 0.
quint8 xorOf(const QByteArray &bytes)
{
    quint8 sum = 0;
    for (const char byte : bytes)
        sum ^= quint8(byte);
    return sum;
}

// Upper-cases the digits before the prefix is joined, which keeps the "x" small: hex(0x1F, 6) is
// "0x00001F". The width is a minimum, so longer values are not cut.
QString hex(quint32 value, int width)
{
    return QStringLiteral("0x") +
           QString::number(value, 16).toUpper().rightJustified(width, QLatin1Char('0'));
}

QString memoryName(int code)
{
    return code == 0 ? QStringLiteral("program") : QStringLiteral("external");
}

FrameOutcome acknowledged(const QString &note)
{
    FrameOutcome outcome;
    outcome.answer = BootloaderDevice::Acknowledgement;
    outcome.note = note;
    return outcome;
}

FrameOutcome refused(const QString &reason)
{
    FrameOutcome outcome;
    outcome.answer = BootloaderDevice::Refusal;
    outcome.note = QStringLiteral("refused: ") + reason;
    return outcome;
}

// The empty answer is what marks a frame as unanswered; answerLateWhenDue() relies on it.
FrameOutcome unanswered(const QString &note)
{
    FrameOutcome outcome;
    outcome.note = note;
    return outcome;
}

} // namespace

// Both memories start out filled with 0xFF, the same value the erase commands leave behind.
BootloaderDevice::BootloaderDevice(FaultPlan faults)
    : m_faults(faults), m_program(MemorySize, char(0xFF)), m_external(MemorySize, char(0xFF))
{
}

// State survives between calls, so a frame may arrive in pieces and one call may complete several
// frames. For the bytes "\nAB\r" in one call the outcome has lineBytes 1 + 2 + 1 = 4 and endOffset
// 3.
std::vector<FrameOutcome> BootloaderDevice::receive(const QByteArray &bytes)
{
    std::vector<FrameOutcome> outcomes;
    for (int offset = 0; offset < bytes.size(); ++offset) {
        const char byte = bytes.at(offset);
        // A CR only ends a frame that has text; a lone CR falls through to the skipped bytes.
        if (byte == CarriageReturn && m_partialBytes > 0) {
            // handleFrame() must run first: it advances the frame number that the late fault is
            // compared with, and it reads m_partial, which is cleared only below.
            FrameOutcome outcome = handleFrame(m_partial);
            answerLateWhenDue(outcome);
            outcome.frame = m_partial;
            outcome.lineBytes = m_skippedBytes + m_partialBytes + 1;
            outcome.endOffset = offset;
            outcomes.push_back(std::move(outcome));
            m_partial.clear();
            m_partialBytes = 0;
            m_skippedBytes = 0;
        } else if (m_partialBytes == 0 && (byte == CarriageReturn || byte == LineFeed)) {
            // The line feed that ends the fixed frames, or an empty line.
            ++m_skippedBytes;
        } else {
            // Counts every byte, while the buffer stops at LongestFrame + 1 characters. That one
            // extra character is enough for handleNumberedFrame() to see that the frame is too
            // long, and memory use stays bounded when no CR comes.
            ++m_partialBytes;
            // Past the longest frame only the count matters: the frame is refused at its CR.
            if (m_partial.size() <= LongestFrame)
                m_partial.append(byte);
        }
    }
    return outcomes;
}

// Only reception state is reset. The memories, the frame count and the fault counts carry on as
// before.
void BootloaderDevice::dropPartialFrame()
{
    m_partial.clear();
    m_partialBytes = 0;
    m_skippedBytes = 0;
}

// Matches one frame number exactly, so at most one answer is delayed. If that frame gets no
// answer, the fault has no effect and does not move on to a later frame.
void BootloaderDevice::answerLateWhenDue(FrameOutcome &outcome) const
{
    if (!m_faults.lateFrame || *m_faults.lateFrame != m_frames || outcome.answer.isEmpty())
        return;
    outcome.lateMs = m_faults.lateMs;
    outcome.note += QStringLiteral("; fault: answered %1 ms late").arg(m_faults.lateMs);
}

// Sums the current program bytes on every call, so later block writes can change the result. The
// stop address is exclusive: start 0 and stop 4 over erased memory give 4 * 0xFF = 0x3FC. The
// range check comes first because it keeps the loop inside the image. The full 512 KiB of 0xFF
// still fits in 32 bits.
bool BootloaderDevice::checkRecordMatchesProgram() const
{
    if (!m_checkRecord || m_checkRecord->start > m_checkRecord->stop ||
        m_checkRecord->stop > quint32(MemorySize))
        return false;
    quint32 sum = 0;
    for (quint32 address = m_checkRecord->start; address < m_checkRecord->stop; ++address)
        sum += quint8(m_program.at(int(address)));
    return sum == m_checkRecord->sum;
}

FrameOutcome BootloaderDevice::handleFrame(const QByteArray &text)
{
    // Counted before any test, so refused, silenced and fixed frames also take a number.
    ++m_frames;
    if (m_hungUp)
        return unanswered(QStringLiteral("received after the hang-up"));
    // With a count of 2, frames 1 and 2 are handled and frame 3 closes the line; with 0 the first
    // frame does. Tested before silence, so a device that has gone silent can still hang up.
    if (m_faults.hangUpAfter && m_frames > *m_faults.hangUpAfter) {
        m_hungUp = true;
        FrameOutcome outcome = unanswered(QStringLiteral("fault: line closed"));
        outcome.hangUp = true;
        return outcome;
    }
    // Silenced frames are not carried out either: returning here leaves both memories untouched.
    if (m_faults.silentAfter && m_frames > *m_faults.silentAfter)
        return unanswered(QStringLiteral("fault: not answered"));

    // The fixed texts are shorter than a header, so they have to be matched before the
    // numbered-frame checks, which would refuse them.
    if (text == StartApplicationFrame) {
        ++m_applicationStarts;
        return unanswered(QStringLiteral("start application"));
    }
    if (text == EnterBootLoaderFrame) {
        // Meant for a running application; the boot loader is already running.
        ++m_bootLoaderRequests;
        return unanswered(QStringLiteral("enter boot loader: already in the boot loader"));
    }
    return handleNumberedFrame(text);
}

// Checks run from the outside in: size, header digits, memory code, exact size for the command,
// data digits and checksum. Each relies on the one before, since the field readers do not check
// the text's length themselves. As an example, "000781000B000C" means memory 0, address 0x078100,
// command 0x0B and length 12.
FrameOutcome BootloaderDevice::handleNumberedFrame(const QByteArray &text)
{
    if (text.size() > LongestFrame)
        return refused(QStringLiteral("frame longer than %1 characters").arg(LongestFrame));
    if (text.size() < HeaderLength)
        return refused(QStringLiteral("frame of %1 characters is shorter than a header").arg(text.size()));

    const auto memoryCode = hexField(text, 0, 2);
    const auto address = hexField(text, 2, 6);
    const auto command = hexField(text, 8, 2);
    const auto length = hexField(text, 10, 4);
    if (!memoryCode || !address || !command || !length)
        return refused(QStringLiteral("header is not upper-case hexadecimal"));
    // Later code treats anything but 0 as external memory, so other codes must stop here.
    if (*memoryCode > 1)
        return refused(QStringLiteral("unknown memory %1").arg(hex(*memoryCode, 2)));
    const Header header{int(*memoryCode), *address, int(*command), int(*length)};

    const bool carriesData = header.command == WriteBlock || header.command == WriteRecord;
    if (!carriesData) {
        if (text.size() != HeaderLength)
            return refused(QStringLiteral("command frame of %1 characters, expected %2")
                               .arg(text.size())
                               .arg(HeaderLength));
        switch (header.command) {
        case EraseSector:
            return eraseSector(header);
        case ReadBlock:
            return readBlock(header);
        case EraseExternal:
            return eraseExternal(header);
        default:
            return refused(QStringLiteral("unknown command %1").arg(hex(quint32(header.command), 2)));
        }
    }

    // Two digits for each data byte plus two for the checksum: length 256 needs 14 + 512 + 2 = 528
    // characters, and length 12 needs 40. The exact match makes the decoding below stay within the
    // text.
    const int expectedSize = HeaderLength + 2 * header.length + 2;
    if (text.size() != expectedSize)
        return refused(QStringLiteral("data frame of %1 characters, its length field asks for %2")
                           .arg(text.size())
                           .arg(expectedSize));
    const auto data = hexBytes(text, HeaderLength, header.length);
    const auto checksum = hexField(text, expectedSize - 2, 2);
    if (!data || !checksum)
        return refused(QStringLiteral("data is not upper-case hexadecimal"));
    // The checksum covers the decoded data bytes only, not the header.
    if (*checksum != xorOf(*data))
        return refused(
            QStringLiteral("checksum %1, the data gives %2").arg(hex(*checksum, 2), hex(xorOf(*data), 2)));
    return header.command == WriteBlock ? writeBlock(header, *data) : writeCheckRecord(header, *data);
}

FrameOutcome BootloaderDevice::eraseSector(const Header &header)
{
    if (header.memory != 1 || header.length != 0)
        return refused(QStringLiteral("sector erase needs external memory and length 0"));
    // An aligned address below MemorySize always has a whole sector after it, the last one
    // starting at 0x7F000. The replacement therefore never changes the size of the image.
    if (header.address % SectorSize != 0 || header.address >= quint32(MemorySize))
        return refused(QStringLiteral("no sector starts at %1").arg(hex(header.address, 6)));
    m_external.replace(int(header.address), SectorSize, QByteArray(SectorSize, char(0xFF)));
    return acknowledged(QStringLiteral("erased external sector %1").arg(hex(header.address, 6)));
}

FrameOutcome BootloaderDevice::eraseExternal(const Header &header)
{
    if (header.memory != 1 || header.address != 0 || header.length != 0)
        return refused(QStringLiteral("erase needs external memory, address 0 and length 0"));
    m_external.fill(char(0xFF));
    return acknowledged(QStringLiteral("erased external memory"));
}

// Shared by reads and writes; an empty optional means the block is usable. Callers index memory
// without further checks, so this must run first.
std::optional<QString> BootloaderDevice::blockProblem(const Header &header) const
{
    if (header.length != BlockSize)
        return QStringLiteral("block length %1, expected %2").arg(header.length).arg(BlockSize);
    if (header.address % BlockSize != 0)
        return QStringLiteral("address %1 is not on a block boundary").arg(hex(header.address, 6));
    // The address comes from six digits, so the addition cannot wrap. The last block that passes
    // is 0x7FF00, whose end equals MemorySize.
    if (header.address + BlockSize > quint32(MemorySize))
        return QStringLiteral("block at %1 lies outside the memory").arg(hex(header.address, 6));
    return std::nullopt;
}

// Uses up one planned refusal and fills the outcome, or returns false and leaves the outcome
// alone. Block writes and check records draw on the same count.
bool BootloaderDevice::refuseWrite(FrameOutcome &outcome)
{
    if (m_faults.refusedWrites <= 0)
        return false;
    --m_faults.refusedWrites;
    outcome = refused(QStringLiteral("fault: write refused"));
    return true;
}

FrameOutcome BootloaderDevice::writeBlock(const Header &header, const QByteArray &data)
{
    if (const auto problem = blockProblem(header))
        return refused(*problem);
    FrameOutcome outcome;
    if (refuseWrite(outcome))
        return outcome;

    QByteArray &target = memory(header.memory);
    // The data has exactly BlockSize bytes here, because its decoded size is header.length and
    // blockProblem() has compared the two.
    target.replace(int(header.address), BlockSize, data);
    outcome = acknowledged(
        QStringLiteral("wrote %1 block %2").arg(memoryName(header.memory), hex(header.address, 6)));
    outcome.programmed = true;
    // Only writes that were stored are numbered, so refused ones do not bring the flip fault
    // closer.
    ++m_blockWrites;
    if (m_faults.flippedWrite && *m_faults.flippedWrite == m_blockWrites) {
        // Changes the stored byte after the acknowledgement is prepared, so the sender learns of
        // it only by reading back. readBlock() computes its checksum from the changed data, and
        // that checksum is valid.
        target[int(header.address)] = char(target.at(int(header.address)) ^ 0x01);
        outcome.note += QStringLiteral("; fault: bit 0 of its first byte flipped");
    }
    return outcome;
}

FrameOutcome BootloaderDevice::readBlock(const Header &header)
{
    if (const auto problem = blockProblem(header))
        return refused(*problem);
    const QByteArray data = memory(header.memory).mid(int(header.address), BlockSize);
    quint8 checksum = xorOf(data);
    FrameOutcome outcome;
    outcome.note = QStringLiteral("read %1 block %2").arg(memoryName(header.memory), hex(header.address, 6));
    if (m_faults.corruptedReads > 0) {
        --m_faults.corruptedReads;
        // Inverting all bits guarantees a mismatch: 0x26 becomes 0xD9.
        checksum ^= 0xFF;
        outcome.note += QStringLiteral("; fault: checksum corrupted");
    }
    // The reply has no header: 512 data digits and 2 checksum digits. toHex() yields small
    // letters, hence the conversion.
    outcome.answer = data.toHex().toUpper() + QByteArray(1, char(checksum)).toHex().toUpper();
    return outcome;
}

FrameOutcome BootloaderDevice::writeCheckRecord(const Header &header, const QByteArray &data)
{
    if (header.memory != 0 || header.address != CheckRecordAddress || header.length != CheckRecordSize)
        return refused(QStringLiteral("check record goes to program memory %1 with length %2")
                           .arg(hex(CheckRecordAddress, 6))
                           .arg(CheckRecordSize));
    FrameOutcome outcome;
    if (refuseWrite(outcome))
        return outcome;

    m_program.replace(int(CheckRecordAddress), CheckRecordSize, data);
    // The record is three little-endian 32-bit numbers: start, stop and sum. Bytes 00 81 07 00
    // read as 0x00078100. The size check above guarantees the 12 bytes.
    const auto *raw = reinterpret_cast<const uchar *>(data.constData());
    m_checkRecord = CheckRecord{qFromLittleEndian<quint32>(raw), qFromLittleEndian<quint32>(raw + 4),
                                qFromLittleEndian<quint32>(raw + 8)};
    // Built after the record is stored in both places, because the comparison reads m_program and
    // m_checkRecord.
    outcome = acknowledged(
        QStringLiteral("check record: start %1, end %2, sum %3, %4")
            .arg(hex(m_checkRecord->start, 8), hex(m_checkRecord->stop, 8), hex(m_checkRecord->sum, 8),
                 checkRecordMatchesProgram() ? QStringLiteral("matches program memory")
                                             : QStringLiteral("does not match program memory")));
    outcome.programmed = true;
    return outcome;
}
