/*
 * Answers questions about a finished report: how many lines are cyclic or in a given state, and
 * how the whole reads as one sentence. The summary is put together from language-table parts, and
 * a part is left out when it has nothing to tell. Nothing here changes the report or caches a
 * result; each call walks the lines again.
 */
#include "WatchReport.h"

#include "LanguageTable.h"
#include "WatchTexts.h"

#include <cmath>

namespace {

// At most this many identifiers are named in the summary; the table shows them all.
constexpr int namedInSummary = 3;

QString identifiersIn(const WatchReport &report, WatchReport::State state)
{
    QStringList names;
    // Counts the matches beyond the named ones: five missing identifiers give three names and
    // "+2".
    int more = 0;
    for (const WatchReport::Line &line : report.lines) {
        if (line.state != state)
            continue;
        if (names.size() < namedInSummary)
            names.append(line.plan.cobText());
        else
            ++more;
    }
    if (more > 0)
        names.append(QStringLiteral("+%1").arg(more));
    return names.join(QStringLiteral(", "));
}

} // namespace

int WatchReport::cyclicCount() const
{
    int cyclic = 0;
    for (const Line &line : lines)
        cyclic += line.plan.isCyclic() ? 1 : 0;
    return cyclic;
}

int WatchReport::count(State state) const
{
    int matching = 0;
    for (const Line &line : lines)
        matching += line.state == state ? 1 : 0;
    return matching;
}

QString WatchReport::stateText(State state, const LanguageTable &language)
{
    // Relies on the enumerators and the table entries having the same order: Missing is 2 and so
    // reads entry 324. Reordering State would mix up the texts.
    return language.text(WatchTexts::StateAsPlanned + int(state));
}

QString WatchReport::stateWord(State state)
{
    // These words do not depend on the language, so scripts can compare them. Waiting shares the
    // return after the switch, which gives the function a result on every path.
    switch (state) {
    case State::AsPlanned:
        return QStringLiteral("as-planned");
    case State::Late:
        return QStringLiteral("late");
    case State::Missing:
        return QStringLiteral("missing");
    case State::NotCyclic:
        return QStringLiteral("not-cyclic");
    case State::Waiting:
        break;
    }
    return QStringLiteral("waiting");
}

QString WatchReport::summary(const LanguageTable &language) const
{
    QStringList parts;
    // Cyclic lines that are still waiting get no part of their own; they show only as a lower
    // first number in "14 of 16".
    const int cyclic = cyclicCount();
    if (cyclic == 0)
        parts.append(language.text(WatchTexts::SummaryNoCyclic));
    else
        parts.append(language.text(WatchTexts::SummaryPlanned)
                         .arg(QString::number(count(State::AsPlanned)), QString::number(cyclic)));
    if (count(State::Missing) > 0)
        parts.append(language.text(WatchTexts::SummaryMissing).arg(identifiersIn(*this, State::Missing)));
    if (count(State::Late) > 0)
        parts.append(language.text(WatchTexts::SummaryLate).arg(identifiersIn(*this, State::Late)));
    for (const Line &line : lines) {
        // The heartbeat is mentioned only once a period could be measured, rounded to whole
        // milliseconds.
        if (line.plan.source == PlannedFrame::Source::Heartbeat && line.seen.hasPeriod())
            parts.append(language.text(WatchTexts::SummaryHeartbeat)
                             .arg(QString::number(std::lround(line.seen.meanPeriodMs()))));
    }
    parts.append(language.text(WatchTexts::SummaryLoad)
                     .arg(QString::number(std::lround(loadPercent)),
                          QString::number(std::lround(estimatedLoadPercent))));
    // The number given is that of the listed identifiers; frames counted as overflow are not added
    // to it.
    if (!unknown.isEmpty() || unknownOverflowFrames > 0)
        parts.append(language.text(WatchTexts::SummaryUnknown).arg(unknown.size()));
    if (errorFrames > 0)
        parts.append(language.text(WatchTexts::SummaryErrors).arg(errorFrames));
    return parts.join(QStringLiteral("; "));
}
