#pragma once

#include <QString>
#include <optional>

// The misbehaviour the simulated device is told to show. Each kind is given as "KIND" or
// "KIND:N" on the command line; giving a kind again replaces its earlier setting.
class FaultPlan {
public:
    // Write frames (blocks and check record) still to be refused.
    int refusedWrites = 0;
    // Read replies still to be sent with a wrong checksum.
    int corruptedReads = 0;
    // Frames answered before the device stops answering for good.
    std::optional<int> silentAfter;
    // Frames answered before the device closes its terminal.
    std::optional<int> hangUpAfter;
    // Number (from 1) of the block write whose stored data gets one bit flipped.
    std::optional<int> flippedWrite;
    // Number (from 1) of the frame whose answer comes lateMs later than usual.
    std::optional<int> lateFrame;
    int lateMs = DefaultLateMs;

    static constexpr int DefaultLateMs = 600;

    // Adds one "KIND[:N]" setting; returns an empty text or the reason it is not understood.
    QString add(const QString &setting);

    bool any() const;
    static QString kindsHelp();
};
