/*
 * Splits each cyclic request's share of the line into request, wait, answer and delay. The
 * measured bars take mean times from a trial's results and subtract the computed line times, so
 * that the rest shows as wait and delay. The estimated bars need only rows and line settings and
 * have no wait.
 */
#include "CycleBars.h"

#include "BusBudget.h"
#include "BusTrial.h"

#include <algorithm>

namespace {

// Eight characters of 11 bits at 9600 baud take 8 * 11 * 1000 / 9600, about 9.2 ms. The baud rate
// must not be 0.
double characterMs(const TrialLine &line, int characters)
{
    return characters * line.bitsPerCharacter() * 1000.0 / line.baud;
}

} // namespace

QList<CycleBar> CycleBars::measured(const BusTrial &trial)
{
    QList<CycleBar> bars;
    const TrialLine &line = trial.line();
    for (int i = 0; i < trial.plan().rows.size(); ++i) {
        const TrialRow &row = trial.plan().rows.at(i);
        const RowResult &result = trial.results().at(i);
        if (!row.isCyclic() || result.slotCount == 0)
            continue;
        CycleBar bar{row.row, row.slave};
        // When nothing came in time there is no mean to use, so the time-out stands in for the
        // response.
        const double responseMs = result.answers + result.exceptions + result.damaged > 0
                                      ? result.meanResponseMs()
                                      : line.timeoutMs;
        bar.requestMs = characterMs(line, BusBudget::readRequestBytes());
        // A damaged answer is drawn as the answer it was, not as a wait.
        bar.answerMs = result.answers + result.damaged > 0
                           ? characterMs(line, BusBudget::readResponseBytes(row.isRegisters(), row.count))
                           : 0;
        // A mean response of 30 ms with 9 for the request and 8 for the answer leaves 13 of wait;
        // a mean slot of 45 then leaves 15 of delay. Computed line times can exceed measured ones,
        // hence the floor at 0. If only exceptions came, answerMs is 0 and their line time falls
        // into the wait.
        bar.waitMs = std::max(0.0, responseMs - bar.requestMs - bar.answerMs);
        bar.delayMs = std::max(0.0, result.meanSlotMs() - bar.requestMs - bar.waitMs - bar.answerMs);
        bars.append(bar);
    }
    return bars;
}

QList<CycleBar> CycleBars::estimated(const BusTrial &trial)
{
    return estimated(trial.plan().rows, trial.line());
}

QList<CycleBar> CycleBars::estimated(const QList<TrialRow> &rows, const TrialLine &line)
{
    QList<CycleBar> bars;
    const quint32 baud = quint32(line.baud);
    for (const TrialRow &row : rows) {
        if (!row.isCyclic())
            continue;
        CycleBar bar{row.row, row.slave};
        const double silence = BusBudget::silenceMs(baud);
        // Uses the fixed character length of BusBudget, not the line's own as measured() does, and
        // adds a silence to request and answer alike.
        bar.requestMs = BusBudget::readRequestBytes() * BusBudget::BitsPerCharacter * 1000.0 / baud + silence;
        bar.answerMs = BusBudget::readResponseBytes(row.isRegisters(), row.count) *
                           BusBudget::BitsPerCharacter * 1000.0 / baud +
                       silence;
        bar.delayMs = line.delayMs;
        bars.append(bar);
    }
    return bars;
}

double CycleBars::totalMs(const QList<CycleBar> &bars)
{
    double total = 0;
    for (const CycleBar &bar : bars)
        total += bar.totalMs();
    return total;
}
