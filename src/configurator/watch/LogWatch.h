#pragma once

#include "CandumpReader.h"
#include "WatchPlan.h"
#include "WatchReport.h"

// The watch over a recorded CAN log instead of a live bus: the same analysis, with the log's own
// times. The watch's end is the last frame of the log (or of the part read before a cancel).
class LogWatch {
public:
    struct Result {
        WatchReport report;
        QString error;        // the log could not be opened or read to its end
        bool stopped = false; // cancelled: the report covers the frames read before
        qint64 frames = 0;    // frames read
    };

    // May run on a worker thread; 'control' reports progress and cancels (see CandumpReader).
    static Result analyse(const QString &logPath, const WatchPlan &plan,
                          const CandumpReader::Control &control = {});
};
