/*
 * Replays a recorded CAN log through the same analysis that a live watch uses and returns the
 * report with the reading result. Unreadable lines are handed to the analysis with their line
 * number.
 */
#include "LogWatch.h"

#include "BusAnalysis.h"

LogWatch::Result LogWatch::analyse(const QString &logPath, const WatchPlan &plan,
                                   const CandumpReader::Control &control)
{
    BusAnalysis analysis(plan);
    Result result;
    result.error = CandumpReader::read(
        logPath,
        [&](const CandumpLine &line) {
            ++result.frames;
            analysis.add(line.frame);
        },
        [&analysis](qint64 lineNumber, const QString &error) { analysis.addReadError(lineNumber, error); },
        control);
    result.stopped = control.cancelled();
    // The log's own last time closes the report, because the present time would count as a long
    // silence.
    result.report = analysis.report(analysis.lastFrameUs(), true);
    return result;
}
