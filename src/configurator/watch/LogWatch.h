#pragma once

#include "CandumpReader.h"
#include "TraceBuffer.h"
#include "WatchPlan.h"
#include "WatchReport.h"

// The watch over a recorded CAN log instead of a live bus: the same analysis, with the log's own
// times. The watch's end is the last frame of the log (or of the part read before a cancel).
// Frames of different interfaces are never merged: one interface is analysed, by default the
// first one the log names, and the frames of the others are counted.
class LogWatch {
public:
    // Whether the latest frames of the interface analysed are kept for a trace.
    enum class Trace { Without, Kept };

    struct InterfaceFrames {
        QString name;
        qint64 frames = 0;
    };
    struct Result {
        WatchReport report;
        QString error;                     // the log could not be opened or read to its end
        bool stopped = false;              // cancelled: the report covers the frames read before
        qint64 frames = 0;                 // frames read of the interface analysed
        QString interfaceName;             // the interface analysed
        TraceBuffer trace;                 // with Trace::Kept, its latest frames
        QList<InterfaceFrames> interfaces; // every interface of the log in the order of their first frame
        qint64 framesLeftOut() const;      // of the other interfaces
        QStringList otherInterfaces() const;
    };

    // May run on a worker thread; 'control' reports progress and cancels (see CandumpReader). An
    // empty interfaceName takes the log's first interface. The reasons are in the language of the
    // table.
    static Result analyse(const QString &logPath, const WatchPlan &plan, const LanguageTable &language,
                          const CandumpReader::Control &control = {}, const QString &interfaceName = {},
                          Trace trace = Trace::Without);
};
