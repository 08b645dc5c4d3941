/*
 * Pairs requests with replies and keeps running sums per row, from which report() derives each
 * row's state. Frames must come in the order heard, since one request at most is waiting for its
 * reply. A request leaves that place through a reply, a damaged stretch, the next request or its
 * time-out. One that timed out is remembered in m_timedOut until the next request, so that a late
 * reply can still be credited to it.
 */
#include "LineAnalysis.h"

#include <algorithm>

namespace {

constexpr double SlackOfCyclicTime = 0.1; // the device's own timer may run a little late

double toMs(qint64 us)
{
    return double(us) / 1000.0;
}

// The values of an answer to a read: registers, or coils and inputs as 0 and 1.
QList<quint16> answerValues(const HeardFrame &answer, const HeardFrame &request)
{
    QList<quint16> values;
    const int function = answer.function();
    const int byteCount = answer.bytes.size() > 2 ? quint8(answer.bytes.at(2)) : 0;
    if (function == 3 || function == 4) {
        for (int offset = 3; offset + 1 < 3 + byteCount; offset += 2)
            values.append(quint16(answer.word(offset)));
    } else if (function == 1 || function == 2) {
        // The byte count is rounded up to whole bytes, so the request limits the values: 10 coils
        // come in 2 bytes and give 10 values, not 16. Bits run from the lowest up, so coil 9 is
        // bit 1 of the second data byte.
        const int count = std::min(request.requestCount(), byteCount * 8);
        for (int bit = 0; bit < count; ++bit)
            values.append((quint8(answer.bytes.at(3 + bit / 8)) >> (bit % 8)) & 1);
    }
    return values;
}

} // namespace

LineAnalysis::LineAnalysis(const TrialPlan &plan, const TrialLine &line)
{
    m_report.line = line;
    m_report.estimatedCycleMs = plan.estimateFor(line);
    m_timeoutMs = line.timeoutMs;
    m_delayMs = line.delayMs;
    for (const TrialRow &row : plan.rows) {
        MonitorReport::Line entry;
        entry.plan = row;
        entry.state = MonitorReport::State::NotCyclic;
        const quint64 requestKey = key(row.slave, row.functionCode(), row.address, row.count);
        // Of rows with the same request the first that is not skipped gets the traffic; a later
        // one replaces only a skipped row. The index stored is the one the entry receives when it
        // is appended below.
        if (!m_rowByRequest.contains(requestKey) ||
            m_report.lines.at(m_rowByRequest.value(requestKey)).plan.isSkipped())
            m_rowByRequest.insert(requestKey, int(m_report.lines.size()));
        if (!m_configuredSlaves.contains(row.slave))
            m_configuredSlaves.append(row.slave);
        m_report.lines.append(entry);
    }
}

quint64 LineAnalysis::key(int slave, int function, int address, int count)
{
    // The fields do not overlap: slave from bit 48, function from 40, address from 16, count from
    // 0. Casting to the narrow unsigned type first keeps a -1 from a short frame from setting the
    // bits of the other fields.
    return (quint64(quint8(slave)) << 48) | (quint64(quint8(function)) << 40) |
           (quint64(quint16(address)) << 16) | quint64(quint16(count));
}

// Null means the request found no place because the unmatched list was full. The pointer leads
// into a list of m_report, so it must not be kept across an append to that list.
MonitorReport::Exchanges *LineAnalysis::exchangesOf(const Place &place)
{
    if (place.line >= 0)
        return &m_report.lines[place.line].heard;
    if (place.unmatched >= 0)
        return &m_report.unmatched[place.unmatched].heard;
    return nullptr;
}

void LineAnalysis::add(const HeardFrame &frame)
{
    if (m_firstMs < 0)
        m_firstMs = toMs(frame.startUs);
    // The clock never steps back, even if a frame ends before the time last passed to advanceTo().
    m_nowMs = std::max(m_nowMs, toMs(frame.endUs));
    ++m_report.frames;
    switch (frame.kind) {
    case HeardFrame::Kind::Request:
        addRequest(frame);
        break;
    case HeardFrame::Kind::Answer:
    case HeardFrame::Kind::Exception:
        addReply(frame);
        break;
    case HeardFrame::Kind::Damaged:
        addDamaged(frame);
        break;
    }
}

void LineAnalysis::advanceTo(qint64 nowUs)
{
    m_nowMs = std::max(m_nowMs, toMs(nowUs));
    if (m_waiting.active && m_nowMs > toMs(m_waiting.request.endUs) + m_timeoutMs) {
        // Copied before closeWaiting() clears the active flag, so the copy stays open to a late
        // reply.
        m_timedOut = m_waiting;
        closeWaiting();
    }
}

void LineAnalysis::end()
{
    m_waiting.active = false;
    m_timedOut.active = false;
}

void LineAnalysis::closeWaiting()
{
    if (MonitorReport::Exchanges *heard = exchangesOf(m_waiting.place))
        ++heard->silences;
    m_waiting.active = false;
}

int LineAnalysis::unmatchedIndex(const HeardFrame &frame)
{
    const quint64 requestKey =
        key(frame.slave(), frame.function(), frame.requestAddress(), frame.requestCount());
    const auto found = m_unmatchedByRequest.constFind(requestKey);
    if (found != m_unmatchedByRequest.constEnd())
        return found.value();
    if (m_report.unmatched.size() >= MaxUnmatched) {
        // This counts requests, not different ones: an unlisted request adds one each time it is
        // heard.
        ++m_report.unmatchedOverflow;
        return -1;
    }
    MonitorReport::Unmatched entry;
    entry.slave = frame.slave();
    entry.function = frame.function();
    entry.address = frame.requestAddress();
    entry.count = frame.requestCount();
    entry.slaveConfigured = m_configuredSlaves.contains(entry.slave);
    m_report.unmatched.append(entry);
    m_unmatchedByRequest.insert(requestKey, int(m_report.unmatched.size() - 1));
    return int(m_report.unmatched.size() - 1);
}

void LineAnalysis::addRequest(const HeardFrame &frame)
{
    const double startMs = toMs(frame.startUs);
    if (m_waiting.active) {
        // A request sent before the time-out of the previous one ran out is an overlap; either way
        // the previous one counts as silent.
        if (startMs < toMs(m_waiting.request.endUs) + m_timeoutMs)
            ++m_report.overlaps;
        closeWaiting();
    }
    if (MonitorReport::Exchanges *previous = exchangesOf(m_lastRequested);
        previous && m_lastRequestStartMs >= 0) {
        // The slot is the time the exchange takes of the line: up to the end of the delay after it,
        // not the time the line then stays idle because nothing is due.
        const double busyMs = std::max(0.0, m_exchangeEndMs + m_delayMs - m_lastRequestStartMs);
        ++previous->slotCount;
        // With a request at 0 ms, its answer ending at 30 and a delay of 20, the exchange is busy
        // for 50 ms. A next request at 200 gives a slot of 50, one at 40 gives 40.
        previous->slotSumMs += std::min(startMs - m_lastRequestStartMs, busyMs);
    }
    // The end is set only by a reply or damaged stretch that closed a request. After a silence it
    // is still -1, and the gap is not counted as a delay.
    if (m_lastExchangeEndMs >= 0 && startMs >= m_lastExchangeEndMs) {
        const double delayMs = startMs - m_lastExchangeEndMs;
        ++m_report.delays;
        m_report.delaySumMs += delayMs;
        m_report.shortestDelayMs =
            m_report.shortestDelayMs < 0 ? delayMs : std::min(m_report.shortestDelayMs, delayMs);
    }
    m_lastExchangeEndMs = -1;
    m_timedOut.active = false;

    Place place;
    const auto row = m_rowByRequest.constFind(
        key(frame.slave(), frame.function(), frame.requestAddress(), frame.requestCount()));
    if (row != m_rowByRequest.constEnd())
        place.line = row.value();
    else
        place.unmatched = unmatchedIndex(frame);
    if (MonitorReport::Exchanges *heard = exchangesOf(place)) {
        ++heard->requests;
        // The first request has no predecessor, so starts at 1000, 2000 and 3100 ms give two
        // periods, 1000 and 1100.
        if (heard->lastStartMs >= 0) {
            const double periodMs = startMs - heard->lastStartMs;
            ++heard->periods;
            heard->periodSumMs += periodMs;
            heard->worstPeriodMs = std::max(heard->worstPeriodMs, periodMs);
        }
        heard->lastStartMs = startMs;
    }
    m_lastRequested = place;
    m_lastRequestStartMs = startMs;
    // A broadcast is never answered; any other request takes the time-out until its answer comes.
    m_waiting.active = frame.slave() != 0;
    // Provisional: a reply or damaged stretch later replaces it with the real end.
    m_exchangeEndMs = toMs(frame.endUs) + (m_waiting.active ? m_timeoutMs : 0);
    m_waiting.place = place;
    m_waiting.request = frame;
}

void LineAnalysis::addReply(const HeardFrame &frame)
{
    // Only slave and function can be compared, because the answer to a read does not repeat the
    // address.
    const auto answers = [&frame](const Waiting &waiting) {
        return waiting.active && frame.slave() == waiting.request.slave() &&
               frame.function() == waiting.request.function();
    };
    if (!answers(m_waiting)) {
        if (!answers(m_timedOut)) {
            ++m_report.strayAnswers;
            return;
        }
        // The answer came after the time-out had already been counted as silence.
        m_waiting = m_timedOut;
        m_timedOut.active = false;
        // Takes back the silence that closeWaiting() counted; the response time below decides
        // whether the reply was late.
        if (MonitorReport::Exchanges *heard = exchangesOf(m_waiting.place))
            --heard->silences;
    }
    const HeardFrame &request = m_waiting.request;
    m_waiting.active = false;
    m_lastExchangeEndMs = toMs(frame.endUs);
    // Set before the place is checked, so slots and delays stay right even for a request that has
    // no entry.
    m_exchangeEndMs = m_lastExchangeEndMs;
    MonitorReport::Exchanges *heard = exchangesOf(m_waiting.place);
    if (!heard)
        return;
    const double responseMs = toMs(frame.startUs - request.endUs);
    // Measured to the start of the reply: one that began in time but was still arriving when the
    // time-out ran out is an ordinary answer.
    if (responseMs > m_timeoutMs) {
        ++heard->lateAnswers;
        return;
    }
    heard->responseSumMs += std::max(0.0, responseMs);
    heard->worstResponseMs = std::max(heard->worstResponseMs, responseMs);
    if (frame.kind == HeardFrame::Kind::Exception) {
        ++heard->exceptions;
        heard->lastException = frame.exceptionCode();
        return;
    }
    ++heard->answers;
    heard->values = answerValues(frame, request);
}

void LineAnalysis::addDamaged(const HeardFrame &frame)
{
    ++m_report.damagedStretches;
    if (!m_waiting.active)
        return;
    if (MonitorReport::Exchanges *heard = exchangesOf(m_waiting.place))
        ++heard->damaged;
    // The stretch is taken as the spoilt reply, so the request does not also count as silent, and
    // a good reply after it is a stray.
    m_waiting.active = false;
    m_lastExchangeEndMs = toMs(frame.endUs);
    m_exchangeEndMs = m_lastExchangeEndMs;
}

MonitorReport::State LineAnalysis::stateOf(const MonitorReport::Line &line, double longestSlotMs) const
{
    using State = MonitorReport::State;
    const TrialRow &row = line.plan;
    const MonitorReport::Exchanges &heard = line.heard;
    if (row.isSkipped())
        return heard.requests > 0 ? State::Unexpected : State::NotCyclic;
    if (!row.isCyclic())
        return State::NotCyclic;
    // A due request may have to wait for the one on the line, but a line whose cycle is longer
    // than the Cyclic Time polls the row late, however it is shared out.
    const double allowanceMs =
        std::min(longestSlotMs, double(row.cycTimeMs)) + SlackOfCyclicTime * row.cycTimeMs;
    // Continuing with an estimated cycle of 400 ms and a time-out of 500: 2 * 1000 + 500 + 150 =
    // 2650 ms without any request make the row Missing.
    const double dueMs =
        2 * std::max(double(row.cycTimeMs), m_report.estimatedCycleMs) + m_timeoutMs + allowanceMs;
    const double elapsedMs = m_firstMs < 0 ? m_nowMs : m_nowMs - m_firstMs;
    if (heard.requests == 0)
        return elapsedMs >= dueMs ? State::Missing : State::Waiting;
    // A row heard before gets one Cyclic Time more, here 3650 ms since its last request.
    if (m_nowMs - heard.lastStartMs > dueMs + row.cycTimeMs)
        return State::Missing;
    if (heard.periods == 0)
        return State::Waiting;
    // In the same example a mean period up to 1150 ms is still as planned.
    return heard.meanPeriodMs() <= row.cycTimeMs + allowanceMs ? State::AsPlanned : State::Late;
}

MonitorReport LineAnalysis::report() const
{
    MonitorReport report = m_report;
    report.elapsedMs = m_firstMs < 0 ? 0 : m_nowMs - m_firstMs;
    // The longest slot of all cyclic rows must be known before any state can be judged, hence two
    // passes. States are set in the copy only, so each call judges them anew.
    double longestSlotMs = 0;
    for (const MonitorReport::Line &line : report.lines) {
        if (line.plan.isCyclic())
            longestSlotMs = std::max(longestSlotMs, line.heard.meanSlotMs());
    }
    for (MonitorReport::Line &line : report.lines)
        line.state = stateOf(line, longestSlotMs);
    return report;
}
