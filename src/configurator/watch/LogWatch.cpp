#include "LogWatch.h"

#include "BusAnalysis.h"
#include "CandumpReader.h"

LogWatch::Result LogWatch::analyse(const QString &logPath, const WatchPlan &plan)
{
    BusAnalysis analysis(plan);
    Result result;
    result.error = CandumpReader::read(
        logPath, [&analysis](const CandumpLine &line) { analysis.add(line.frame); },
        [&analysis](qint64 lineNumber, const QString &error) { analysis.addReadError(lineNumber, error); });
    result.report = analysis.report(analysis.lastFrameUs(), true);
    return result;
}
