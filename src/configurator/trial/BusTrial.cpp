/*
 * Runs one trial at a time on a serial line, driven by signals and a timer. A start call clears
 * the results it will fill and opens the port; onReady() starts the clock and sends the first
 * request. From then on send(), onAnswer() and onDelayOver() take turns, with nextOnce() or
 * nextCyclic() choosing the next row, until finish() ends the trial. Results are matched to the
 * plan's rows by index, so setPlan() must come before a start.
 */
#include "BusTrial.h"

#include "PlatformFiles.h"
#include "RtuMaster.h"
#include "RtuRequest.h"

#include <algorithm>
#include <cmath>

BusTrial::BusTrial(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    // A coarse timer may be some per cent off, which would show in the measured slots and periods.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &BusTrial::onDelayOver);
}

BusTrial::~BusTrial()
{
    // Members are destroyed after this body, the QObject base later still: a signal from the dying
    // master would otherwise reach a half-destroyed object.
    if (m_master)
        m_master->disconnect(this);
}

void BusTrial::setPlan(const TrialPlan &plan)
{
    m_plan = plan;
    // The plan brings its own line, so an earlier setLine() is overwritten here.
    m_line = plan.line;
    m_results = QList<RowResult>(plan.rows.size());
    for (int i = 0; i < plan.rows.size(); ++i) {
        if (plan.rows.at(i).isSkipped())
            m_results[i].outcome = RowResult::Outcome::Skipped;
    }
}

// Only the reading of the registers changes: results keep the raw words, so the order can be
// switched after a trial. An index out of range is ignored.
void BusTrial::setWordOrder(int index, FloatWords::Order order)
{
    if (index >= 0 && index < m_plan.rows.size())
        m_plan.rows[index].wordOrder = order;
}

double BusTrial::nowMs() const
{
    return double(m_clock.nsecsElapsed()) / 1e6;
}

// The common part of every start. On failure m_running stays false, so another start is possible
// at once; on success nothing is sent until the master reports ready.
bool BusTrial::open(const QString &port, Mode mode)
{
    if (m_running)
        return false;
    // Cleared before the attempt, because opened() is given m_endText to fill with the reason of a
    // failure.
    m_end = End::None;
    m_endText.clear();
    m_port = port;
    m_master = RtuMaster::opened(m_traffic, port, m_line, -1, m_endText);
    if (!m_master) {
        m_end = End::PortNotOpened;
        return false;
    }
    connect(m_master.get(), &RtuMaster::ready, this, &BusTrial::onReady);
    connect(m_master.get(), &RtuMaster::answered, this, &BusTrial::onAnswer);
    connect(m_master.get(), &RtuMaster::portLost, this, [this](const QString &reason) {
        if (m_running)
            finish(End::PortLost, reason);
    });
    m_mode = mode;
    m_running = true;
    m_cursor = 0;
    m_lastSent = -1;
    m_waiting = -1;
    return true;
}

void BusTrial::onReady()
{
    if (!m_running)
        return;
    // Times count from the moment the line is quiet and the first request can go.
    m_clock.start();
    if (m_mode == Mode::Once)
        nextOnce();
    else if (m_mode == Mode::Cyclic)
        nextCyclic();
    else
        send(m_writeIndex);
}

// Old results of the rows to be read go before the port is tried, so they are gone even when it
// does not open. Write rows keep theirs, and skipped rows their mark.
bool BusTrial::startOnce(const QString &port)
{
    if (m_running)
        return false;
    for (int i = 0; i < m_plan.rows.size(); ++i) {
        if (!m_plan.rows.at(i).isWrite() && !m_plan.rows.at(i).isSkipped())
            m_results[i] = RowResult();
    }
    return open(port, Mode::Once);
}

bool BusTrial::startCyclic(const QString &port, int durationMs)
{
    if (m_running)
        return false;
    // Rows that are read once only keep what a trial once found.
    for (int i = 0; i < m_plan.rows.size(); ++i) {
        if (m_plan.rows.at(i).isCyclic())
            m_results[i] = RowResult();
    }
    if (!open(port, Mode::Cyclic))
        return false;
    m_deadlineMs = durationMs;
    return true;
}

bool BusTrial::startWrite(const QString &port, int index, const QList<quint16> &values)
{
    if (m_running)
        return false;
    // The range is checked first, since at() needs a valid index. The number of values must equal
    // the row's count, which is what the request will announce.
    if (index < 0 || index >= m_plan.rows.size() || !m_plan.rows.at(index).isWrite() ||
        m_plan.rows.at(index).isSkipped() || values.size() != m_plan.rows.at(index).count)
        return false;
    if (!open(port, Mode::Write))
        return false;
    // Stored after open() but before onReady() needs them. Unlike the reads, a write whose port
    // fails to open leaves the row's earlier result alone.
    m_writeValues = values;
    m_writeIndex = index;
    m_results[index] = RowResult();
    return true;
}

void BusTrial::stop()
{
    if (m_running)
        finish(End::Stopped);
}

// The one way out of a running trial. The running flag falls first, so whoever handles the signals
// below sees the trial as over, and finished() comes last, when the end, its text and the master
// are settled.
void BusTrial::finish(End end, const QString &text)
{
    m_running = false;
    m_timer.stop();
    if (m_waiting >= 0) {
        // The request on the line at a stop or a lost port: sent, and never to be answered here.
        m_results[m_waiting].outcome = RowResult::Outcome::Stopped;
        m_results[m_waiting].values.clear();
        emit rowUpdated(m_waiting);
        m_waiting = -1;
    }
    m_end = end;
    m_endText = text;
    RtuMaster::release(m_master, this);
    emit finished();
}

void BusTrial::send(int index)
{
    const TrialRow &row = m_plan.rows.at(index);
    RowResult &result = m_results[index];
    const double now = nowMs();
    // A negative start means the row has not been sent yet, so its first request makes no period.
    // Starts at 0, 100 and 230 ms give three requests but two periods, 100 and 130, with 130 as
    // the worst.
    if (result.lastStartMs >= 0) {
        const double period = now - result.lastStartMs;
        ++result.periods;
        result.periodSumMs += period;
        result.worstPeriodMs = std::max(result.worstPeriodMs, period);
    }
    result.lastStartMs = now;
    ++result.requests;
    m_sentAtMs = now;
    // Two marks for one row: m_waiting falls when the answer comes, m_lastSent only after the
    // delay, when the slot is complete. Both are set before the request is handed to the master.
    m_lastSent = index;
    m_waiting = index;
    m_master->send(row.isWrite()
                       ? RtuRequest::write(row.slave, row.functionCode(), row.address, m_writeValues)
                       : RtuRequest::read(row.slave, row.functionCode(), row.address, row.count));
}

void BusTrial::onAnswer(const RtuAnswer &answer)
{
    const int index = m_waiting;
    m_waiting = -1;
    if (!m_running || index < 0)
        return;
    const RowResult::Outcome outcome = RowResult::fromKind(answer.kind);
    // A pulled adapter may leave no error behind, only silence; its device is gone, though.
    if (outcome == RowResult::Outcome::NoAnswer && PlatformFiles::serialDeviceGone(m_port)) {
        // Put back so that finish() marks this row as stopped; it then counts neither as an answer
        // nor as a failure.
        m_waiting = index;
        finish(End::PortLost, m_port);
        return;
    }
    const TrialRow &row = m_plan.rows.at(index);
    RowResult &result = m_results[index];
    result.outcome = outcome;
    result.tries = answer.tries;
    result.responseMs = answer.ms;
    result.frame = answer.frame;
    // Cleared for every outcome, or a failed request would still show the values of the one
    // before.
    result.values.clear();
    if (outcome == RowResult::Outcome::Answered)
        result.values =
            row.isWrite() ? m_writeValues : RtuRequest::values(row.functionCode(), row.count, answer.data());
    result.exceptionCode = answer.exceptionCode();
    switch (outcome) {
    case RowResult::Outcome::Answered:
        ++result.answers;
        result.responseSumMs += result.responseMs;
        break;
    case RowResult::Outcome::Exception:
        ++result.exceptions;
        result.responseSumMs += result.responseMs;
        break;
    case RowResult::Outcome::NoAnswer:
        ++result.noAnswers;
        break;
    // Late times stay out of responseSumMs, because meanResponseMs() does not divide by late
    // answers either.
    case RowResult::Outcome::Late:
        ++result.late;
        result.worstLateMs = std::max(result.worstLateMs, answer.ms);
        break;
    default:
        // A damaged answer came, and when: its time counts as an answer's on the line.
        ++result.damaged;
        result.responseSumMs += result.responseMs;
        break;
    }
    // Zero sets no limit. Failures add up over the whole trial, and a good answer between them
    // does not reset the count: with a limit of 3, the third failure retires the row.
    const int maxError = row.maxError;
    if (m_mode == Mode::Cyclic && maxError > 0 && result.failures() >= maxError)
        result.stoppedByMaxError = true;
    emit rowUpdated(index);
    if (m_mode == Mode::Write) {
        finish(End::Finished);
        return;
    }
    // The delay also follows the last row of a trial once; nextOnce() then finds no row left and
    // finishes.
    m_timer.start(m_line.delayMs);
}

void BusTrial::onDelayOver()
{
    if (!m_running)
        return;
    // The line's cycle is measured in cyclic trials only, from each row's second request on: the
    // first ones also carry the port's start.
    if (m_lastSent >= 0 && m_mode == Mode::Cyclic && m_results.at(m_lastSent).requests > 1) {
        RowResult &previous = m_results[m_lastSent];
        const double slot = nowMs() - previous.lastStartMs;
        // The first slot is taken as it is, since the initial 0 would win every min().
        previous.bestSlotMs = previous.slotCount == 0 ? slot : std::min(previous.bestSlotMs, slot);
        ++previous.slotCount;
        previous.slotSumMs += slot;
    }
    // nextCyclic() uses the same timer to wait for a due row. Without this reset that idle time
    // would be counted as a second slot of the last row.
    m_lastSent = -1;
    if (m_mode == Mode::Once)
        nextOnce();
    else
        nextCyclic();
}

void BusTrial::nextOnce()
{
    while (m_cursor < m_plan.rows.size()) {
        // The cursor moves on before the send, so the next call starts behind this row.
        const int index = m_cursor++;
        const TrialRow &row = m_plan.rows.at(index);
        if (!row.isWrite() && !row.isSkipped()) {
            send(index);
            return;
        }
    }
    finish(End::Finished);
}

// Sends the first row that is due, looking round from the cursor, or sleeps until one will be. The
// deadline is checked only here, so a request already on the line still gets its answer and delay.
void BusTrial::nextCyclic()
{
    const double now = nowMs();
    if (now >= m_deadlineMs) {
        finish(End::Finished);
        return;
    }
    const int count = int(m_plan.rows.size());
    double earliest = m_deadlineMs;
    bool anyActive = false;
    for (int step = 0; step < count; ++step) {
        // With three rows and the cursor at 2 the order is 2, 0, 1. Starting behind the row sent
        // last keeps a row with a short Cyclic Time from starving the others.
        const int index = (m_cursor + step) % count;
        const TrialRow &row = m_plan.rows.at(index);
        const RowResult &result = m_results.at(index);
        if (!row.isCyclic() || result.stoppedByMaxError)
            continue;
        anyActive = true;
        // A row not yet sent is due at once. Others count from their actual last start: sent at 40
        // with a time of 100, a row is due at 140; if it goes out at 150, the next is due at 250,
        // so lost time is not caught up.
        const double due = result.lastStartMs < 0 ? 0 : result.lastStartMs + row.cycTimeMs;
        if (due <= now) {
            m_cursor = (index + 1) % count;
            send(index);
            return;
        }
        earliest = std::min(earliest, due);
    }
    if (!anyActive) {
        finish(End::Finished);
        return;
    }
    // Rounded up, since waking early would find nothing due: 12.3 ms becomes 13. When no row is
    // due before the deadline, this waits for the deadline itself.
    m_timer.start(int(std::ceil(earliest - now)));
}

double BusTrial::measuredCycleMs() const
{
    double total = 0;
    for (int i = 0; i < m_plan.rows.size(); ++i) {
        if (m_plan.rows.at(i).isCyclic())
            total += m_results.at(i).meanSlotMs();
    }
    return total;
}

double BusTrial::bestCycleMs() const
{
    double total = 0;
    for (int i = 0; i < m_plan.rows.size(); ++i) {
        if (m_plan.rows.at(i).isCyclic())
            total += m_results.at(i).bestSlotMs;
    }
    return total;
}

// Rows without a measured slot have a mean of 0 and do not affect the maximum.
double BusTrial::longestSlotMs() const
{
    double longest = 0;
    for (const RowResult &result : m_results)
        longest = std::max(longest, result.meanSlotMs());
    return longest;
}

bool BusTrial::cyclicTimeMet(int index) const
{
    // At least one full period is needed, so a row sent once does not pass. With a Cyclic Time of
    // 100 and a longest slot of 30, a mean of 125 passes and 135 does not.
    const RowResult &result = m_results.at(index);
    return !result.stoppedByMaxError && result.periods > 0 &&
           result.meanPeriodMs() <= m_plan.rows.at(index).cycTimeMs + longestSlotMs();
}
