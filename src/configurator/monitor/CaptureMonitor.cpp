#include "CaptureMonitor.h"

#include "LineListener.h"

#include <memory>

CaptureMonitor::Result CaptureMonitor::analyse(const QString &path, const TrialPlan &plan,
                                               const std::optional<TrialLine> &lineOverride,
                                               const CaptureReader::Control &control)
{
    std::unique_ptr<LineListener> listener;
    QStringList readErrors;
    qint64 readErrorCount = 0;
    const auto onLine = [&](const std::optional<TrialLine> &captured) {
        TrialLine line = lineOverride.value_or(captured.value_or(plan.line));
        // Time-out and delay are the configuration's; a capture only knows how the line ran.
        if (!lineOverride) {
            line.timeoutMs = plan.line.timeoutMs;
            line.delayMs = plan.line.delayMs;
        }
        listener = std::make_unique<LineListener>(plan, line);
    };
    qint64 lastUs = 0;
    const auto onBlock = [&](qint64 timeUs, const char *data, qsizetype size) {
        lastUs = timeUs;
        listener->feed(timeUs, data, size);
    };
    const auto onError = [&](qint64 lineNumber, const QString &error) {
        if (readErrors.size() < KeptReadErrors)
            readErrors.append(QStringLiteral("line %1: %2").arg(lineNumber).arg(error));
        ++readErrorCount;
    };
    const CaptureReader::Result read = CaptureReader::read(path, onLine, onBlock, onError, control);
    Result result;
    result.error = read.error;
    if (!listener)
        onLine(std::nullopt);
    listener->finish(read.endUs.value_or(lastUs));
    result.report = listener->report();
    result.report.readErrors = readErrors;
    result.report.readErrorCount = readErrorCount;
    return result;
}
