/*
 * Turns the sums of a monitor report into one bar per cyclic row, leaving out rows for which no
 * slot has been completed yet.
 */
#include "HeardCycle.h"

#include "BusBudget.h"

#include <algorithm>

namespace {

constexpr int ExceptionBytes = 5;

} // namespace

QList<CycleBar> HeardCycle::bars(const MonitorReport &report)
{
    QList<CycleBar> bars;
    const double characterMs = report.line.bitsPerCharacter() * 1000.0 / std::max(1, report.line.baud);
    for (const MonitorReport::Line &line : report.lines) {
        const MonitorReport::Exchanges &heard = line.heard;
        if (!line.plan.isCyclic() || heard.slotCount == 0)
            continue;
        CycleBar bar{line.plan.row, line.plan.slave};
        bar.requestMs = BusBudget::readRequestBytes() * characterMs;
        const bool answered = heard.answers + heard.exceptions > 0;
        // The exception length is used only if the row never got a normal answer.
        const int answerBytes = heard.answers > 0
                                    ? BusBudget::readResponseBytes(line.plan.isRegisters(), line.plan.count)
                                    : ExceptionBytes;
        bar.waitMs = answered ? heard.meanResponseMs() : report.line.timeoutMs;
        bar.answerMs = answered ? answerBytes * characterMs : 0;
        // The delay is what remains of the mean slot: 50 ms less 5 request, 10 wait and 5 answer
        // leaves 30. It is held at 0 because the parts may add up to more than the mean.
        bar.delayMs = std::max(0.0, heard.meanSlotMs() - bar.requestMs - bar.waitMs - bar.answerMs);
        bars.append(bar);
    }
    return bars;
}
