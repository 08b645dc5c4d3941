#pragma once

#include "WatchPlan.h"
#include "WatchReport.h"

// The watch over a recorded CAN log instead of a live bus: the same analysis, with the log's own
// times. The watch's end is the last frame of the log.
class LogWatch {
public:
    struct Result {
        WatchReport report;
        QString error; // the log could not be opened or read to its end
    };

    static Result analyse(const QString &logPath, const WatchPlan &plan);
};
