#pragma once

#include "FaultPlan.h"
#include "FrameOutcome.h"

#include <QByteArray>
#include <optional>
#include <vector>

// The device's boot loader as seen from its serial line: it collects CR-terminated frames,
// checks them, programs or reads its program memory and external memory and says what goes
// back on the line. Knows nothing about terminals or time.
class BootloaderDevice {
public:
    static constexpr int MemorySize = 512 * 1024;
    static constexpr int BlockSize = 256;
    static constexpr int SectorSize = 4096;
    static constexpr quint32 CheckRecordAddress = 0x78100;
    static constexpr int CheckRecordSize = 12;
    // Longest text a valid frame can have: a block write with its 256 data bytes.
    static constexpr int LongestFrame = 14 + 2 * BlockSize + 2;

    static const QByteArray Acknowledgement;
    static const QByteArray Refusal;
    static const QByteArray StartApplicationFrame;
    static const QByteArray EnterBootLoaderFrame;

    struct CheckRecord {
        quint32 start = 0;
        quint32 stop = 0;
        quint32 sum = 0;
    };

    explicit BootloaderDevice(FaultPlan faults = {});

    // Takes bytes as they come off the line; returns one outcome per completed frame.
    std::vector<FrameOutcome> receive(const QByteArray &bytes);
    // The line was dropped: a frame in the middle of its reception is forgotten.
    void dropPartialFrame();

    const QByteArray &programMemory() const { return m_program; }
    const QByteArray &externalMemory() const { return m_external; }
    std::optional<CheckRecord> checkRecord() const { return m_checkRecord; }
    // True when the byte sum of program memory over the record's range equals the record's sum.
    bool checkRecordMatchesProgram() const;
    int framesReceived() const { return m_frames; }
    int applicationStarts() const { return m_applicationStarts; }
    int bootLoaderRequests() const { return m_bootLoaderRequests; }

private:
    struct Header {
        int memory = 0;
        quint32 address = 0;
        int command = 0;
        int length = 0;
    };

    FrameOutcome handleFrame(const QByteArray &text);
    FrameOutcome handleNumberedFrame(const QByteArray &text);
    FrameOutcome eraseSector(const Header &header);
    FrameOutcome eraseExternal(const Header &header);
    FrameOutcome writeBlock(const Header &header, const QByteArray &data);
    FrameOutcome readBlock(const Header &header);
    FrameOutcome writeCheckRecord(const Header &header, const QByteArray &data);
    std::optional<QString> blockProblem(const Header &header) const;
    bool refuseWrite(FrameOutcome &outcome);
    void answerLateWhenDue(FrameOutcome &outcome) const;
    QByteArray &memory(int code) { return code == 0 ? m_program : m_external; }

    FaultPlan m_faults;
    QByteArray m_program;
    QByteArray m_external;
    std::optional<CheckRecord> m_checkRecord;
    int m_frames = 0;
    int m_blockWrites = 0;
    int m_applicationStarts = 0;
    int m_bootLoaderRequests = 0;
    bool m_hungUp = false;

    QByteArray m_partial;
    int m_partialBytes = 0;
    int m_skippedBytes = 0;
};
