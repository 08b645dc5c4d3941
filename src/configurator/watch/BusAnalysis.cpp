/*
 * Keeps running counters from a stream of time-stamped frames and judges them against the plan
 * only when a report is asked for. Error frames become counts and events, frames with a planned
 * identifier update every line that shares it, and the rest are gathered per unknown identifier.
 * The constructor fills the lines and their index in plan order, so a position in m_state.lines is
 * the same position in plan.frames. report() sets the states on a copy, so asking for one leaves
 * the analysis as it was.
 */
#include "BusAnalysis.h"

#include "BusBudget.h"
#include "CandumpLine.h"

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

BusAnalysis::BusAnalysis(const WatchPlan &plan) : m_plan(plan)
{
    m_state.bitRate = plan.bitRate;
    m_state.estimatedLoadPercent = plan.estimatedLoadPercent;
    for (int i = 0; i < plan.frames.size(); ++i) {
        WatchReport::Line line;
        line.plan = plan.frames.at(i);
        // In microseconds: a period of 20 ms gives 20 * 1000 * 1.5 = 30000.
        if (line.plan.isCyclic())
            line.seen.setLateGapUs(qint64(line.plan.periodMs * usPerMs * lateFactor));
        m_state.lines.append(line);
        // Several planned frames may share an identifier, hence a list. The format is part of the
        // key, so 123 and 00000123 stay apart.
        m_linesById[key(line.plan.cob, line.plan.extended)].append(i);
    }
}

// Resets the load history but not the counters and lines, so it belongs before the first add().
void BusAnalysis::start(qint64 timeUs)
{
    m_started = true;
    m_state.startUs = timeUs;
    m_lastUs = timeUs;
    m_load.start(timeUs);
}

void BusAnalysis::add(const QCanBusFrame &frame)
{
    const qint64 timeUs = CandumpLine::microseconds(frame);
    if (!m_started)
        start(timeUs);
    // Stamps may step back, as in merged logs; the newest one stays.
    m_lastUs = std::max(m_lastUs, timeUs);
    // Error frames leave here, before the frame count and the load.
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
        m_state.lines[index].seen.add(timeUs, frame.payload());
}

void BusAnalysis::addUnknown(qint64 timeUs, const QCanBusFrame &frame)
{
    const quint64 id = key(frame.frameId(), frame.hasExtendedFrameFormat());
    auto found = m_unknownById.find(id);
    if (found == m_unknownById.end()) {
        // When the table is full, identifiers already in it are still followed; frames of new ones
        // are only counted.
        if (m_unknownById.size() >= MaxUnknownIds) {
            ++m_state.unknownOverflowFrames;
            return;
        }
        WatchReport::Unknown unknown;
        unknown.id = frame.frameId();
        unknown.extended = frame.hasExtendedFrameFormat();
        // Looks for the same number in the other format, a likely mix-up of 11-bit and 29-bit
        // identifiers.
        const auto sameId = m_linesById.constFind(key(unknown.id, !unknown.extended));
        unknown.configuredLine = sameId == m_linesById.constEnd() ? -1 : sameId->first();
        found = m_unknownById.insert(id, int(m_state.unknown.size()));
        m_state.unknown.append(unknown);
    }
    // Taken after the append, which may move the list's elements.
    WatchReport::Unknown &unknown = m_state.unknown[*found];
    unknown.seen.add(timeUs, frame.payload());
    if (unknown.configuredLine >= 0) {
        for (const int index : m_linesById.value(key(unknown.id, !unknown.extended)))
            ++m_state.lines[index].otherFormatCount;
    }
}

void BusAnalysis::addErrorFrame(qint64 timeUs, const QCanBusFrame &frame)
{
    ++m_state.errorFrames;
    const QCanBusFrame::FrameErrors errors = frame.error();
    const QByteArray detail = frame.payload();
    const quint8 status = detail.size() > controllerStatusByte ? quint8(detail.at(controllerStatusByte)) : 0;
    if (errors & QCanBusFrame::BusOffError) {
        ++m_state.busOffCount;
        addEvent(timeUs, QStringLiteral("bus off"));
    }
    if (errors & QCanBusFrame::ControllerError) {
        // Passive is tested first, so a frame with bits of both masks gives one event, not two.
        if (status & passiveBits) {
            ++m_state.errorPassiveCount;
            addEvent(timeUs, QStringLiteral("error passive"));
        } else if (status & warningBits) {
            addEvent(timeUs, QStringLiteral("error warning"));
        }
    }
    if (errors & QCanBusFrame::ControllerRestartError)
        addEvent(timeUs, QStringLiteral("restarted"));
}

void BusAnalysis::addEvent(qint64 timeUs, const QString &what)
{
    // The oldest event makes room for the new one, while addReadError() keeps the first texts and
    // then only counts.
    if (m_state.events.size() >= MaxEvents)
        m_state.events.removeFirst();
    m_state.events.append({timeUs, what});
}

void BusAnalysis::addReadError(qint64 lineNumber, const QString &error)
{
    ++m_state.readErrorCount;
    if (m_state.readErrors.size() < MaxReadErrors)
        m_state.readErrors.append(QStringLiteral("line %1: %2").arg(lineNumber).arg(error));
}

WatchReport::State BusAnalysis::stateOf(const WatchReport::Line &line, qint64 nowUs, bool ended) const
{
    if (!line.plan.isCyclic())
        return WatchReport::State::NotCyclic;
    const qint64 periodUs = line.plan.periodMs * usPerMs;
    // A frame never seen is measured from the start of the watch.
    const qint64 since = line.seen.count() == 0 ? m_state.startUs : line.seen.lastUs();
    const qint64 openGapUs = std::max<qint64>(0, nowUs - since);
    if (openGapUs > missingFactor * periodUs || (ended && line.seen.count() == 0))
        return WatchReport::State::Missing;
    // With a period of 100 ms and no frame yet, 120 ms after the start is Waiting, 200 ms Late,
    // and 301 ms was already Missing above.
    if (line.seen.count() == 0)
        return openGapUs > lateFactor * periodUs ? WatchReport::State::Late : WatchReport::State::Waiting;
    const qint64 firstGapUs = line.seen.firstUs() - m_state.startUs;
    // A first frame that came too late keeps the line Late, however regular the later ones are.
    const bool late =
        line.seen.lateGaps() > 0 || openGapUs > lateFactor * periodUs || firstGapUs > lateFactor * periodUs;
    return late ? WatchReport::State::Late : WatchReport::State::AsPlanned;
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
