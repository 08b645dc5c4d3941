#include "BusAnalysis.h"

#include "BusBudget.h"
#include "CandumpLine.h"
#include "LanguageTable.h"
#include "WatchTexts.h"

namespace {

// Both factors multiply the period: with 100 ms, a gap above 150 ms is late and one above 300 ms
// is missing.
constexpr double lateFactor = 1.5;
constexpr int missingFactor = 3;
constexpr qint64 usPerMs = 1000;

// Byte 1 of a controller error frame (the socketcan layout, which the logs keep).
constexpr int controllerStatusByte = 1;
constexpr quint8 warningBits = 0x04 | 0x08;
constexpr quint8 passiveBits = 0x10 | 0x20;

// A remote frame's payload has only a size, the requested length, and puts no data on the bus, so
// it counts with 0 bytes.
int frameBits(const QCanBusFrame &frame)
{
    const int bytes = frame.frameType() == QCanBusFrame::RemoteRequestFrame ? 0 : int(frame.payload().size());
    return BusBudget::canFrameBits(frame.hasExtendedFrameFormat(), std::min(bytes, 8));
}

} // namespace

BusAnalysis::BusAnalysis(const WatchPlan &plan, const LanguageTable &language)
    : m_plan(plan), m_language(&language)
{
    m_state.bitRate = plan.bitRate;
    m_state.estimatedLoadPercent = plan.estimatedLoadPercent;
    for (int i = 0; i < plan.frames.size(); ++i) {
        WatchReport::Line line;
        line.plan = plan.frames.at(i);
        if (line.plan.isCyclic())
            line.seen.setPlan(line.plan.periodMs * usPerMs,
                              qint64(line.plan.periodMs * usPerMs * plan.lateFactor));
        m_state.lines.append(line);
        m_linesById[key(line.plan.cob, line.plan.extended)].append(i);
    }
}

void BusAnalysis::start(qint64 timeUs)
{
    m_started = true;
    m_state.started = true;
    m_state.startUs = timeUs;
    m_lastUs = timeUs;
    m_load.start(timeUs);
}

void BusAnalysis::add(const QCanBusFrame &frame, qint64 lineNumber)
{
    const qint64 timeUs = CandumpLine::microseconds(frame);
    if (!m_started)
        start(timeUs);
    if (m_hasFrame && timeUs < m_lastUs)
        addClockBack(timeUs, lineNumber);
    m_hasFrame = true;
    m_lastUs = timeUs;
    if (frame.frameType() == QCanBusFrame::ErrorFrame) {
        addErrorFrame(timeUs, frame);
        return;
    }
    ++m_state.frames;
    m_load.add(timeUs, frameBits(frame));
    const auto found = m_linesById.constFind(key(frame.frameId(), frame.hasExtendedFrameFormat()));
    if (found == m_linesById.constEnd()) {
        addUnknown(timeUs, frame);
        return;
    }
    for (const int index : *found)
        addToLine(m_state.lines[index], timeUs, frame);
}

void BusAnalysis::addToLine(WatchReport::Line &line, qint64 timeUs, const QCanBusFrame &frame)
{
    // A remote request asks for the frame and a CAN FD frame is another frame than the classic
    // one configured: both are counted apart and never as the frame itself.
    if (frame.frameType() == QCanBusFrame::RemoteRequestFrame) {
        ++line.remoteCount;
        return;
    }
    if (frame.hasFlexibleDataRateFormat()) {
        ++line.fdCount;
        return;
    }
    if (frame.hasLocalEcho())
        ++line.sentCount;
    line.seen.add(timeUs, frame.payload());
}

void BusAnalysis::addClockBack(qint64 timeUs, qint64 lineNumber)
{
    ++m_state.clockBackCount;
    const QString step = QStringLiteral("%1 s").arg(double(m_lastUs - timeUs) / 1e6, 0, 'f', 6);
    const QString detail =
        lineNumber > 0 ? m_language->text(WatchTexts::ClockStepLine).arg(step, QString::number(lineNumber))
                       : step;
    addEvent(timeUs, WatchReport::Event::Kind::ClockBack, QStringLiteral("clock went back %1").arg(detail),
             detail);
}

void BusAnalysis::addUnknown(qint64 timeUs, const QCanBusFrame &frame)
{
    const quint64 id = key(frame.frameId(), frame.hasExtendedFrameFormat());
    auto found = m_unknownById.find(id);
    if (found == m_unknownById.end()) {
        if (m_unknownById.size() >= MaxUnknownIds) {
            ++m_state.unknownOverflowFrames;
            return;
        }
        WatchReport::Unknown unknown;
        unknown.id = frame.frameId();
        unknown.extended = frame.hasExtendedFrameFormat();
        const auto sameId = m_linesById.constFind(key(unknown.id, !unknown.extended));
        unknown.configuredLine = sameId == m_linesById.constEnd() ? -1 : sameId->first();
        found = m_unknownById.insert(id, int(m_state.unknown.size()));
        m_state.unknown.append(unknown);
    }
    WatchReport::Unknown &unknown = m_state.unknown[*found];
    if (frame.frameType() == QCanBusFrame::RemoteRequestFrame) {
        ++unknown.remoteCount;
        return;
    }
    unknown.fdCount += frame.hasFlexibleDataRateFormat() ? 1 : 0;
    unknown.seen.add(timeUs, frame.payload());
    if (unknown.configuredLine >= 0) {
        for (const int index : m_linesById.value(key(unknown.id, !unknown.extended)))
            ++m_state.lines[index].otherFormatCount;
    }
}

void BusAnalysis::addErrorFrame(qint64 timeUs, const QCanBusFrame &frame)
{
    using Kind = WatchReport::Event::Kind;
    ++m_state.errorFrames;
    const QCanBusFrame::FrameErrors errors = frame.error();
    WatchReport::Event errorFrame;
    errorFrame.timeUs = timeUs;
    errorFrame.kind = Kind::ErrorFrame;
    errorFrame.errorClasses = int(errors.toInt());
    errorFrame.what = QStringLiteral("error frame 0x%1").arg(uint(errors.toInt()), 3, 16, QLatin1Char('0'));
    if (m_state.errorFrameEvents.size() >= MaxEvents)
        m_state.errorFrameEvents.removeFirst();
    m_state.errorFrameEvents.append(errorFrame);

    const QByteArray detail = frame.payload();
    const quint8 status = detail.size() > controllerStatusByte ? quint8(detail.at(controllerStatusByte)) : 0;
    if (errors & QCanBusFrame::BusOffError) {
        ++m_state.busOffCount;
        addEvent(timeUs, Kind::BusOff, QStringLiteral("bus off"));
        m_state.busState = WatchReport::BusState::Off;
    }
    if (errors & QCanBusFrame::ControllerError) {
        if (status & passiveBits) {
            ++m_state.errorPassiveCount;
            addEvent(timeUs, Kind::ErrorPassive, QStringLiteral("error passive"));
            m_state.busState = WatchReport::BusState::Passive;
        } else if (status & warningBits) {
            addEvent(timeUs, Kind::ErrorWarning, QStringLiteral("error warning"));
            m_state.busState = WatchReport::BusState::Warning;
        }
    }
    if (errors & QCanBusFrame::ControllerRestartError) {
        addEvent(timeUs, Kind::Restarted, QStringLiteral("restarted"));
        m_state.busState = WatchReport::BusState::Active;
    }
}

void BusAnalysis::addEvent(qint64 timeUs, WatchReport::Event::Kind kind, const QString &what,
                           const QString &detail)
{
    if (m_state.events.size() >= MaxEvents)
        m_state.events.removeFirst();
    ++m_state.eventCount;
    WatchReport::Event event;
    event.timeUs = timeUs;
    event.kind = kind;
    event.what = what;
    event.detail = detail;
    m_state.events.append(event);
}

void BusAnalysis::addEnded(qint64 timeUs, const QString &reason)
{
    addEvent(timeUs, WatchReport::Event::Kind::Ended, reason, reason);
}

void BusAnalysis::addRecordStopped(qint64 timeUs, const QString &reason)
{
    addEvent(timeUs, WatchReport::Event::Kind::RecordStopped,
             QStringLiteral("recording stopped: %1").arg(reason), reason);
}

void BusAnalysis::setBusState(qint64 timeUs, WatchReport::BusState state)
{
    using Kind = WatchReport::Event::Kind;
    using Bus = WatchReport::BusState;
    if (state == m_state.busState || state == Bus::Unknown)
        return;
    m_state.busState = state;
    switch (state) {
    case Bus::Off:
        ++m_state.busOffCount;
        addEvent(timeUs, Kind::BusOff, QStringLiteral("bus off"));
        break;
    case Bus::Passive:
        ++m_state.errorPassiveCount;
        addEvent(timeUs, Kind::ErrorPassive, QStringLiteral("error passive"));
        break;
    case Bus::Warning:
        addEvent(timeUs, Kind::ErrorWarning, QStringLiteral("error warning"));
        break;
    default:
        addEvent(timeUs, Kind::ErrorActive, QStringLiteral("error active"));
        break;
    }
}

void BusAnalysis::addReadError(qint64 lineNumber, const QString &error)
{
    ++m_state.readErrorCount;
    if (m_state.readErrors.size() < MaxReadErrors)
        m_state.readErrors.append(
            m_language->text(WatchTexts::LineReason).arg(QString::number(lineNumber), error));
}

WatchReport::State BusAnalysis::stateOf(const WatchReport::Line &line, qint64 nowUs, bool ended) const
{
    using State = WatchReport::State;
    if (!m_started)
        return State::NotStarted;
    if (!line.plan.isCyclic())
        return State::NotCyclic;
    const FrameStatistics &seen = line.seen;
    const qint64 periodUs = line.plan.periodMs * usPerMs;
    const double lateGapUs = m_plan.lateFactor * double(periodUs);
    const double missingGapUs = std::max<double>(missingFactor, m_plan.lateFactor) * double(periodUs);
    const qint64 since = seen.count() == 0 ? m_state.startUs : seen.lastUs();
    const qint64 openGapUs = std::max<qint64>(0, nowUs - since);
    if (openGapUs > missingGapUs || (ended && seen.count() == 0))
        return State::Missing;
    if (seen.count() == 0)
        return openGapUs > lateGapUs ? State::Late : State::Waiting;
    // The wait for the first frame is the device starting, not a late frame. A live watch judges
    // the recent past; a watch or log that has ended, its whole run.
    const bool lateBefore =
        seen.lateGaps() > 0 && (ended || seen.lastLateUs() >= nowUs - seen.recentSpanUs());
    if (lateBefore || openGapUs > lateGapUs)
        return State::Late;
    const double meanMs = ended ? seen.meanPeriodMs() : seen.recentMeanPeriodMs(nowUs);
    if (seen.hasPeriod() && meanMs > 0 && meanMs < m_plan.tooOftenFactor * double(line.plan.periodMs))
        return State::TooOften;
    if (seen.hasPeriod() && meanMs == 0 && seen.meanPeriodMs() == 0)
        return State::TooOften; // every frame at the same time stamp
    return State::AsPlanned;
}

WatchReport BusAnalysis::report(qint64 nowUs, bool ended) const
{
    WatchReport report = m_state;
    report.nowUs = nowUs;
    for (WatchReport::Line &line : report.lines)
        line.state = stateOf(line, nowUs, ended);
    report.loadPercent = m_load.recentPercent(nowUs, m_plan.bitRate);
    report.loadHistory = m_load.points(nowUs, m_plan.bitRate);
    return report;
}
