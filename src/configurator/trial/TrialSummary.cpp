/*
 * Condenses a trial into one sentence by walking the plan's rows beside their results. Silence and
 * lateness are judged per slave rather than per row, so each slave is named at most once for
 * either, in ascending order of address. The parts that do not apply are left out, and the rest
 * are joined by semicolons.
 */
#include "TrialSummary.h"

#include "BusTrial.h"
#include "CheckReport.h"
#include "LanguageTable.h"
#include "TrialTexts.h"

#include <QMap>
#include <QStringList>
#include <algorithm>

QList<int> TrialSummary::silentSlaves(const BusTrial &trial)
{
    QMap<int, bool> heard; // slave -> some request had a reply
    const QList<TrialRow> &rows = trial.plan().rows;
    for (int i = 0; i < rows.size(); ++i) {
        const RowResult &result = trial.results().at(i);
        // A slave whose rows were all skipped or not sent never enters the map, so it is not
        // called silent.
        if (result.outcome == RowResult::Outcome::NotSent || result.outcome == RowResult::Outcome::Skipped)
            continue;
        // An exception, a damaged frame or a late answer also proves that something replied, so
        // these count as much as a good answer.
        const bool replied = result.answers + result.exceptions + result.damaged + result.late > 0 ||
                             result.outcome == RowResult::Outcome::Late;
        // One reply on any row is enough: if slave 7 fails on row 1 and sends an exception on row
        // 2, the entry goes from false to true and the slave is not silent.
        heard[rows.at(i).slave] = heard.value(rows.at(i).slave) || replied;
    }
    QList<int> silent;
    for (auto it = heard.cbegin(); it != heard.cend(); ++it) {
        if (!it.value())
            silent.append(it.key());
    }
    return silent;
}

QMap<int, double> TrialSummary::slowSlaves(const BusTrial &trial)
{
    QMap<int, double> slow; // slave -> its latest answer
    const QList<TrialRow> &rows = trial.plan().rows;
    for (int i = 0; i < rows.size(); ++i) {
        const RowResult &result = trial.results().at(i);
        // The response time counts only when the row's outcome is Late. For other outcomes it is
        // an ordinary time and must not mark the slave as slow.
        const double lateMs = std::max(result.worstLateMs,
                                       result.outcome == RowResult::Outcome::Late ? result.responseMs : 0.0);
        if (lateMs > 0)
            slow[rows.at(i).slave] = std::max(slow.value(rows.at(i).slave), lateMs);
    }
    return slow;
}

QString TrialSummary::text(const BusTrial &trial, const LanguageTable &language)
{
    int tried = 0;
    int answered = 0;
    int skipped = 0;
    const QList<TrialRow> &rows = trial.plan().rows;
    for (int i = 0; i < rows.size(); ++i) {
        const RowResult &result = trial.results().at(i);
        if (result.outcome == RowResult::Outcome::Skipped)
            ++skipped;
        // Skipped and unsent rows are not part of the total: of 20 rows with one skipped and one
        // not sent, the sentence counts out of 18.
        if (result.outcome == RowResult::Outcome::NotSent || result.outcome == RowResult::Outcome::Skipped)
            continue;
        ++tried;
        answered += result.outcome == RowResult::Outcome::Answered ? 1 : 0;
    }
    QStringList parts{language.text(answered == 1 ? TrialTexts::RowAnswered : TrialTexts::RowsAnswered)
                          .arg(answered)
                          .arg(tried)};
    // The singular text takes no number, so nothing is filled in there.
    if (skipped > 0)
        parts.append(skipped == 1 ? language.text(TrialTexts::RowSkipped)
                                  : language.text(TrialTexts::RowsSkipped).arg(skipped));
    for (const int slave : silentSlaves(trial))
        parts.append(language.text(TrialTexts::SlaveSilent).arg(slave));
    const QMap<int, double> slow = slowSlaves(trial);
    for (auto it = slow.cbegin(); it != slow.cend(); ++it) {
        parts.append(language.text(TrialTexts::SlaveLate)
                         .arg(it.key())
                         .arg(QString::number(it.value(), 'f', 0))
                         .arg(trial.line().timeoutMs));
    }
    // Without a measured cycle there is nothing to set the estimate against, and both figures are
    // left out.
    if (trial.measuredCycleMs() > 0) {
        parts.append(language.text(TrialTexts::Cycle)
                         .arg(CheckReport::roundedUp(trial.measuredCycleMs()),
                              CheckReport::roundedUp(trial.plan().estimateFor(trial.line()))));
    }
    if (trial.end() == BusTrial::End::Stopped)
        parts.append(language.text(TrialTexts::Stopped));
    else if (trial.end() == BusTrial::End::PortLost)
        parts.append(language.text(TrialTexts::PortLost).arg(trial.endText()));
    return parts.join(QStringLiteral("; "));
}
