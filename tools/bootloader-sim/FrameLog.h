#pragma once

#include "FrameOutcome.h"

#include <QByteArray>
#include <optional>
#include <vector>

// Every frame the simulated device received, with its answer, for the dump's log.jsonl.
class FrameLog {
public:
    struct Entry {
        double time = 0;
        FrameOutcome outcome;
        std::optional<double> opened;
    };

    void add(double time, const FrameOutcome &outcome, std::optional<double> opened = std::nullopt);
    const std::vector<Entry> &entries() const { return m_entries; }

    // One JSON object a line: "time" (seconds since the simulator started, when the frame's CR
    // arrived), "frame" and "answer" (texts, bytes as Latin-1), "rx" and "tx" (bytes on the line
    // in each direction), "note" and, when known, "opened" (when the port was last opened, on
    // the same clock).
    QByteArray toJsonLines() const;

private:
    std::vector<Entry> m_entries;
};
