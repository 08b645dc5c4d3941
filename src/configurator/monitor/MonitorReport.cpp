/*
 * Derives the verdicts of the monitor from the counts gathered in a MonitorReport: totals, the
 * likely source of unmatched requests, whether all went to plan, and a one-line summary. The small
 * counting methods feed the larger ones, so summary, stranger and allAsPlanned agree on what is
 * cyclic, missing or unmatched. Nothing is cached: each call walks the lists again and reflects
 * the fields as they stand. State texts and state words depend on the enum, the former on its
 * numeric order too.
 */
#include "MonitorReport.h"

#include "LanguageTable.h"
#include "MonitorTexts.h"

#include <cmath>

namespace {

// At most this many rows are named per finding in the summary; the table shows them all.
constexpr int NamedInSummary = 3;

QString rounded(double ms)
{
    return QString::number(std::lround(ms));
}

QString rowName(const TrialRow &row)
{
    // Write rows get an S, so row 2 of the settings reads "S2" and cannot be mistaken for request
    // row 2.
    return row.isWrite() ? QStringLiteral("S%1").arg(row.row) : QString::number(row.row);
}

// Adds text for each line that passes, at most NamedInSummary of them.
template <typename Test, typename Text>
void addFindings(const MonitorReport &report, QStringList &parts, Test test, Text text)
{
    int named = 0;
    for (const MonitorReport::Line &line : report.lines) {
        // named goes up only when the test passes, and it goes on counting past the limit. With
        // five hits, three parts are added and named ends at 5.
        if (test(line) && named++ < NamedInSummary)
            parts.append(text(line));
    }
    // The surplus is appended to the last part named: five hits give " (+2)" on the third.
    // parts.last() is valid here because named above the limit means that parts were added.
    if (named > NamedInSummary)
        parts.last() += QStringLiteral(" (+%1)").arg(named - NamedInSummary);
}

} // namespace

double MonitorReport::heardCycleMs() const
{
    // A cyclic row with no measured slot adds 0, so the sum covers only what was heard. Mean slots
    // of 20 and 35 ms give a cycle of 55 ms.
    double total = 0;
    for (const Line &line : lines) {
        if (line.plan.isCyclic())
            total += line.heard.meanSlotMs();
    }
    return total;
}

qint64 MonitorReport::unmatchedRequests() const
{
    // Requests beyond the list's bound have no entry of their own, so the total starts from them.
    qint64 requests = unmatchedOverflow;
    for (const Unmatched &entry : unmatched)
        requests += entry.heard.requests;
    return requests;
}

int MonitorReport::cyclicCount() const
{
    int cyclic = 0;
    for (const Line &line : lines)
        cyclic += line.plan.isCyclic() ? 1 : 0;
    return cyclic;
}

int MonitorReport::count(State state) const
{
    int matching = 0;
    for (const Line &line : lines)
        matching += line.state == state ? 1 : 0;
    return matching;
}

MonitorReport::Stranger MonitorReport::stranger() const
{
    if (unmatchedRequests() == 0)
        return Stranger::None;
    // Two masters cannot take turns without one sometimes sending while the other waits; a device
    // with another image leaves configured rows unpolled instead.
    if (overlaps == 0 && count(State::Missing) > 0)
        return Stranger::OtherConfiguration;
    // Reached when requests overlapped or no row is missing. One missing row with no overlaps
    // gives OtherConfiguration; the same row with two overlaps gives OtherMaster.
    return Stranger::OtherMaster;
}

bool MonitorReport::allAsPlanned() const
{
    // Comparing with cyclicCount also rejects cyclic rows that are still Waiting, not just Late or
    // Missing ones.
    if (unmatchedRequests() > 0 || count(State::AsPlanned) != cyclicCount() || count(State::Unexpected) > 0)
        return false;
    // All rows are checked here, cyclic or not: one exception, silence, late answer or damaged
    // answer on a write row is enough to return false.
    for (const Line &line : lines) {
        if (line.heard.failures() > 0)
            return false;
    }
    return true;
}

QString MonitorReport::summary(const LanguageTable &language) const
{
    // Without frames each row would look unheard, so the summary stops at this one text.
    if (frames == 0)
        return language.text(MonitorTexts::SummaryNothing);
    QStringList parts;
    if (cyclicCount() == 0)
        parts.append(language.text(MonitorTexts::SummaryNoCyclic));
    else
        parts.append(
            language.text(MonitorTexts::SummaryPlanned).arg(count(State::AsPlanned)).arg(cyclicCount()));
    // Missing covers two cases, told apart by the request count: 0 means the row was never polled,
    // more means that polling stopped.
    addFindings(
        *this, parts, [](const Line &line) { return line.state == State::Missing; },
        [&](const Line &line) {
            return language
                .text(line.heard.requests == 0 ? MonitorTexts::SummaryNeverPolled
                                               : MonitorTexts::SummaryStopped)
                .arg(rowName(line.plan))
                .arg(line.plan.slave);
        });
    // Each arg call fills the lowest-numbered place marker left, so the order of the arguments has
    // to match the numbering in the language table. The same holds for the findings below.
    addFindings(
        *this, parts, [](const Line &line) { return line.state == State::Late; },
        [&](const Line &line) {
            return language.text(MonitorTexts::SummaryLate)
                .arg(rowName(line.plan), rounded(line.heard.meanPeriodMs()))
                .arg(line.plan.cycTimeMs);
        });
    // The code is padded to two decimal digits: exception 2 reads "02".
    addFindings(
        *this, parts, [](const Line &line) { return line.heard.exceptions > 0; },
        [&](const Line &line) {
            return language.text(MonitorTexts::SummaryException)
                .arg(line.plan.slave)
                .arg(line.heard.lastException, 2, 10, QLatin1Char('0'))
                .arg(rowName(line.plan));
        });
    // A damaged stretch where the answer was due counts as no usable answer: 3 silences and 1
    // damaged answer in 50 requests are shown as 4 of 50.
    addFindings(
        *this, parts, [](const Line &line) { return line.heard.silences + line.heard.damaged > 0; },
        [&](const Line &line) {
            return language.text(MonitorTexts::SummarySilent)
                .arg(line.plan.slave)
                .arg(line.heard.silences + line.heard.damaged)
                .arg(line.heard.requests)
                .arg(rowName(line.plan));
        });
    addFindings(
        *this, parts, [](const Line &line) { return line.heard.lateAnswers > 0; },
        [&](const Line &line) {
            return language.text(MonitorTexts::SummaryLateAnswer)
                .arg(line.plan.slave)
                .arg(rowName(line.plan))
                .arg(line.heard.lateAnswers);
        });
    if (const qint64 strangers = unmatchedRequests(); strangers > 0) {
        QString text = language.text(MonitorTexts::SummaryUnmatched).arg(strangers);
        text += QStringLiteral(" — ") + language.text(stranger() == Stranger::OtherConfiguration
                                                          ? MonitorTexts::OtherConfiguration
                                                          : MonitorTexts::OtherMaster);
        parts.append(text);
    }
    if (damagedStretches > 0)
        parts.append(language.text(MonitorTexts::SummaryDamaged).arg(damagedStretches));
    // The check keeps the starting value of -1 in shortestDelayMs out of the text.
    if (delays > 0)
        parts.append(
            language.text(MonitorTexts::SummaryDelay).arg(rounded(shortestDelayMs)).arg(line.delayMs));
    if (cyclicCount() > 0 && heardCycleMs() > 0)
        parts.append(language.text(MonitorTexts::SummaryCycle)
                         .arg(rounded(heardCycleMs()), rounded(estimatedCycleMs)));
    return parts.join(QStringLiteral("; "));
}

QString MonitorReport::stateText(State state, const LanguageTable &language)
{
    // The state's number is the offset from the first entry: Missing is 2, so 654 + 2 = 656. The
    // enum order must match the table, and after Waiting at 659 the next entry, 660, is already
    // the caption.
    return language.text(MonitorTexts::StateAsPlanned + int(state));
}

const char *MonitorReport::stateWord(State state)
{
    // With no default label, compilers can warn about a state that is not handled. Waiting leaves
    // through the break and shares the final return.
    switch (state) {
    case State::AsPlanned:
        return "as-planned";
    case State::Late:
        return "late";
    case State::Missing:
        return "missing";
    case State::NotCyclic:
        return "not-cyclic";
    case State::Unexpected:
        return "unexpected";
    case State::Waiting:
        break;
    }
    return "waiting";
}
