#pragma once

#include "CandumpLine.h"

#include <QString>

#include <functional>

// Reads a CAN log line by line, so that a log of any length is read in constant memory. A line
// that cannot be read is reported with its number and reading goes on with the next one.
class CandumpReader {
public:
    // Far above any field recording; the bound only guards against a device or a FIFO named as log.
    static constexpr qint64 MaxLogBytes = qint64(64) * 1024 * 1024 * 1024;

    using FrameHandler = std::function<void(const CandumpLine &line)>;
    using ErrorHandler = std::function<void(qint64 lineNumber, const QString &error)>;

    // Returns an empty text when the file could be read to its end, otherwise why not (the frames
    // before the failure have been handed over).
    static QString read(const QString &path, const FrameHandler &onFrame, const ErrorHandler &onError);
};
