#include "WatchReport.h"

#include "LanguageTable.h"
#include "WatchTexts.h"

#include <QCanBusFrame>
#include <QDateTime>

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
    switch (state) {
    case State::TooOften:
        return language.text(WatchTexts::StateTooOften);
    case State::NotStarted:
        return language.text(WatchTexts::StateNotStarted);
    default:
        return language.text(WatchTexts::StateAsPlanned + int(state));
    }
}

QString WatchReport::busStateText(BusState state, const LanguageTable &language)
{
    switch (state) {
    case BusState::Active:
        return language.text(WatchTexts::EventBusOff + int(Event::Kind::ErrorActive));
    case BusState::Warning:
        return language.text(WatchTexts::EventBusOff + int(Event::Kind::ErrorWarning));
    case BusState::Passive:
        return language.text(WatchTexts::EventBusOff + int(Event::Kind::ErrorPassive));
    case BusState::Off:
        return language.text(WatchTexts::EventBusOff);
    case BusState::Unknown:
        break;
    }
    return language.text(WatchTexts::BusStateUnknown);
}

QString WatchReport::errorClassText(int classes, const LanguageTable &language)
{
    static const std::pair<QCanBusFrame::FrameError, int> names[] = {
        {QCanBusFrame::TransmissionTimeoutError, WatchTexts::ErrorTxTimeout},
        {QCanBusFrame::LostArbitrationError, WatchTexts::ErrorLostArbitration},
        {QCanBusFrame::ControllerError, WatchTexts::ErrorController},
        {QCanBusFrame::ProtocolViolationError, WatchTexts::ErrorProtocol},
        {QCanBusFrame::TransceiverError, WatchTexts::ErrorTransceiver},
        {QCanBusFrame::MissingAcknowledgmentError, WatchTexts::ErrorNoAck},
        {QCanBusFrame::BusOffError, WatchTexts::EventBusOff},
        {QCanBusFrame::BusError, WatchTexts::ErrorBus},
        {QCanBusFrame::ControllerRestartError, WatchTexts::EventBusOff + int(Event::Kind::Restarted)}};
    QStringList words;
    for (const auto &[error, text] : names) {
        if (classes & error)
            words.append(language.text(text));
    }
    if (words.isEmpty())
        words.append(language.text(WatchTexts::BusStateUnknown));
    return words.join(QStringLiteral(", "));
}

QString WatchReport::Event::text(const LanguageTable &language) const
{
    const QString word = language.text(WatchTexts::EventBusOff + int(kind));
    switch (kind) {
    case Kind::ErrorFrame:
        return word.arg(errorClassText(errorClasses, language));
    case Kind::Ended:
        return language.text(WatchTexts::WatchEnded).arg(detail);
    case Kind::ClockBack:
    case Kind::RecordStopped:
        return word.arg(detail);
    default:
        return word;
    }
}

QString WatchReport::clockText(qint64 timeUs)
{
    return QDateTime::fromMSecsSinceEpoch(timeUs / 1000).toString(QStringLiteral("HH:mm:ss")) +
           QStringLiteral(".%1").arg(timeUs % 1000000, 6, 10, QLatin1Char('0'));
}

QString WatchReport::lineNotes(const Line &line, const LanguageTable &language)
{
    QStringList notes;
    if (line.seen.lateGaps() > 0)
        notes.append(language.text(WatchTexts::LateNote)
                         .arg(QString::number(line.seen.lateGaps()),
                              QDateTime::fromMSecsSinceEpoch(line.seen.lastLateUs() / 1000)
                                  .toString(QStringLiteral("HH:mm:ss"))));
    if (line.remoteCount > 0)
        notes.append(language.text(WatchTexts::RemoteNote).arg(line.remoteCount));
    if (line.fdCount > 0)
        notes.append(language.text(WatchTexts::FdNote).arg(line.fdCount));
    if (line.otherFormatCount > 0)
        notes.append(language.text(WatchTexts::OtherFormat));
    return notes.join(QStringLiteral("; "));
}

QString WatchReport::stateWord(State state)
{
    switch (state) {
    case State::AsPlanned:
        return QStringLiteral("as-planned");
    case State::Late:
        return QStringLiteral("late");
    case State::Missing:
        return QStringLiteral("missing");
    case State::NotCyclic:
        return QStringLiteral("not-cyclic");
    case State::TooOften:
        return QStringLiteral("too-often");
    case State::NotStarted:
        return QStringLiteral("not-started");
    case State::Waiting:
        break;
    }
    return QStringLiteral("waiting");
}

QString WatchReport::summary(const LanguageTable &language) const
{
    QStringList parts;
    if (!started)
        return language.text(WatchTexts::SummaryNotStarted);
    if (emptyLog)
        parts.append(language.text(WatchTexts::SummaryEmptyLog));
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
    if (count(State::TooOften) > 0)
        parts.append(language.text(WatchTexts::SummaryTooOften).arg(identifiersIn(*this, State::TooOften)));
    for (const Line &line : lines) {
        if (line.plan.source == PlannedFrame::Source::Heartbeat && line.seen.hasPeriod())
            parts.append(language.text(WatchTexts::SummaryHeartbeat)
                             .arg(QString::number(std::lround(line.seen.meanPeriodMs()))));
    }
    parts.append(language.text(WatchTexts::SummaryLoad)
                     .arg(QString::number(std::lround(loadPercent)),
                          QString::number(std::lround(estimatedLoadPercent))));
    if (!unknown.isEmpty() || unknownOverflowFrames > 0)
        parts.append(language.text(WatchTexts::SummaryUnknown).arg(unknown.size()));
    if (errorFrames > 0)
        parts.append(language.text(WatchTexts::SummaryErrors).arg(errorFrames));
    return parts.join(QStringLiteral("; "));
}
