#pragma once

#include "CandumpLine.h"

#include <QString>

#include <atomic>
#include <functional>

// Reads a CAN log line by line, so that a log of any length is read in constant memory. A line
// that cannot be read is reported with its number and reading goes on with the next one.
class CandumpReader {
public:
    // Far above any field recording; the bound only guards against a device or a FIFO named as log.
    static constexpr qint64 MaxLogBytes = qint64(64) * 1024 * 1024 * 1024;

    using FrameHandler = std::function<void(const CandumpLine &line)>;
    using ErrorHandler = std::function<void(qint64 lineNumber, const QString &error)>;

    // How a long read reports and is stopped from another thread: 'progress' gets the bytes read
    // and the file's size every ProgressLines lines and at the end; reading ends before the next
    // line once 'cancel' is set.
    struct Control {
        static constexpr qint64 ProgressLines = 16384;
        std::function<void(qint64 bytesRead, qint64 bytesTotal)> progress;
        const std::atomic<bool> *cancel = nullptr;
        bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
    };

    // Returns an empty text when the file could be read to its end (or up to a cancel), otherwise
    // why not (the frames before the failure have been handed over).
    static QString read(const QString &path, const FrameHandler &onFrame, const ErrorHandler &onError,
                        const Control &control);
    static QString read(const QString &path, const FrameHandler &onFrame, const ErrorHandler &onError)
    {
        return read(path, onFrame, onError, Control());
    }
};
