#pragma once

#include "TrialLine.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>

// Reads a capture file line by line in constant memory (the format is in CaptureWriter and the
// README). A line that cannot be read is reported with its number; reading goes on with the next.
class CaptureReader {
public:
    // Far above any field recording; the bound only guards against a device or a FIFO named as capture.
    static constexpr qint64 MaxCaptureBytes = qint64(64) * 1024 * 1024 * 1024;
    static constexpr int MaxLineBytes = 4096;

    using BlockHandler = std::function<void(qint64 timeUs, const char *data, qsizetype size)>;
    using ErrorHandler = std::function<void(qint64 lineNumber, const QString &error)>;

    struct Control {
        std::function<void(qint64 bytesRead, qint64 bytesTotal)> progress; // about every megabyte
        const std::atomic<bool> *cancel = nullptr;
        bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
    };
    struct Result {
        QString error; // the file could not be read to its end (blocks before it were handed over)
        std::optional<TrialLine> line; // the line settings its header names
        std::optional<qint64> endUs;   // when listening ended, if the capture says
    };

    // onLine runs once the header has been read, before the first block.
    static Result read(const QString &path,
                       const std::function<void(const std::optional<TrialLine> &)> &onLine,
                       const BlockHandler &onBlock, const ErrorHandler &onError, const Control &control);
};
