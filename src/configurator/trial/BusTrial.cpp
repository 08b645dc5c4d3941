/*
 * Runs one trial at a time over a Modbus RTU serial client, driven by signals and timers on the
 * event loop. A start method opens the port, resets the results it will refill and queues the
 * first step. From there send() puts one request on the line, onReply() books its outcome, and
 * onDelayOver() picks the next row after the line's delay. Results share their index with the
 * plan's rows, and times count from the clock that open() starts. finish() closes the port and
 * emits finished(), whether the trial ran out, was stopped or lost its port.
 */
#include "BusTrial.h"

#include "PortErrorText.h"

#include <QDataStream>
#include <QFileInfo>
#include <QModbusReply>
#include <QModbusRtuSerialClient>
#include <QSerialPort>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace {

// The exception code of an exception answer, 0 for any other answer. Read from the answer's bytes:
// Qt 6.4 keeps the function code of an exception answer sign-extended in its enum, and its inline
// accessors (isException, exceptionCode) load that out-of-range value.
int exceptionCodeOf(const QModbusReply &reply)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << reply.rawResult();
    constexpr quint8 ExceptionFlag = 0x80;
    // The stream holds the function code and then the data. The bytes 83 02 (hex) have the flag
    // set and give 2; 03 as the first byte gives 0.
    if (bytes.size() < 2 || (quint8(bytes.at(0)) & ExceptionFlag) == 0)
        return 0;
    return quint8(bytes.at(1));
}

RowResult::Outcome outcomeOf(const QModbusReply &reply)
{
    switch (reply.error()) {
    case QModbusDevice::NoError:
        return RowResult::Outcome::Answered;
    case QModbusDevice::ProtocolError:
        return exceptionCodeOf(reply) != 0 ? RowResult::Outcome::Exception : RowResult::Outcome::Damaged;
    case QModbusDevice::TimeoutError:
        // Answers with a wrong CRC or from the wrong slave are dropped and the wait runs out.
        return reply.intermediateErrors().isEmpty() ? RowResult::Outcome::NoAnswer
                                                    : RowResult::Outcome::Damaged;
    default:
        return RowResult::Outcome::NotSent;
    }
}

bool portGone(QModbusDevice::Error error)
{
    return error == QModbusDevice::ConnectionError || error == QModbusDevice::ReadError ||
           error == QModbusDevice::WriteError;
}

} // namespace

BusTrial::BusTrial(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &BusTrial::onDelayOver);
}

BusTrial::~BusTrial()
{
    // Destroying the client can still emit signals, and the handlers use members that may be gone
    // by then. Cutting the connections first keeps them from running.
    if (m_reply)
        m_reply->disconnect(this);
    if (m_client)
        m_client->disconnect(this);
}

void BusTrial::setPlan(const TrialPlan &plan)
{
    m_plan = plan;
    m_line = plan.line;
    m_results = QList<RowResult>(plan.rows.size());
    for (int i = 0; i < plan.rows.size(); ++i) {
        if (plan.rows.at(i).isSkipped())
            m_results[i].outcome = RowResult::Outcome::Skipped;
    }
}

double BusTrial::nowMs() const
{
    return double(m_clock.nsecsElapsed()) / 1e6;
}

bool BusTrial::open(const QString &port, Mode mode)
{
    if (m_running)
        return false;
    m_end = End::None;
    m_endText.clear();
    m_port = port;
    m_client = std::make_unique<QModbusRtuSerialClient>();
    m_client->setConnectionParameter(QModbusDevice::SerialPortNameParameter, port);
    m_client->setConnectionParameter(QModbusDevice::SerialBaudRateParameter, m_line.baud);
    m_client->setConnectionParameter(QModbusDevice::SerialParityParameter, m_line.parity);
    m_client->setConnectionParameter(QModbusDevice::SerialDataBitsParameter, QSerialPort::Data8);
    m_client->setConnectionParameter(QModbusDevice::SerialStopBitsParameter, m_line.stopBits());
    m_client->setTimeout(qMax(1, m_line.timeoutMs));
    // With no retries each counted request is one frame on the line, and a silent slave costs one
    // time-out.
    m_client->setNumberOfRetries(0);
    // A failed open is reported by the return value and end() alone: m_running stays false and
    // finished() is not emitted.
    if (!m_client->connectDevice() || m_client->state() != QModbusDevice::ConnectedState) {
        const auto *serial = qobject_cast<const QSerialPort *>(m_client->device());
        m_end = End::PortNotOpened;
        m_endText = PortErrorText::openFailure(port, serial ? serial->error() : QSerialPort::OpenError,
                                               serial ? serial->errorString() : m_client->errorString());
        m_client.reset();
        return false;
    }
    connect(m_client.get(), &QModbusDevice::errorOccurred, this, [this](QModbusDevice::Error error) {
        if (m_running && portGone(error))
            finish(End::PortLost, m_client->errorString());
    });
    m_mode = mode;
    m_running = true;
    m_cursor = 0;
    m_lastSent = -1;
    m_clock.start();
    return true;
}

bool BusTrial::startOnce(const QString &port)
{
    if (m_running)
        return false;
    // Rows that will be sent need a fresh result because the clock restarts in open(): a
    // lastStartMs from an earlier trial would give a false period. This happens before opening, so
    // these results are gone even if the port then fails to open.
    for (int i = 0; i < m_plan.rows.size(); ++i) {
        if (!m_plan.rows.at(i).isWrite() && !m_plan.rows.at(i).isSkipped())
            m_results[i] = RowResult();
    }
    if (!open(port, Mode::Once))
        return false;
    // The first request waits for the event loop, so the caller has its return value before the
    // trial sends or reports anything. The check covers a stop() in between.
    QTimer::singleShot(0, this, [this] {
        if (m_running)
            nextOnce();
    });
    return true;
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
    QTimer::singleShot(0, this, [this] {
        if (m_running)
            nextCyclic();
    });
    return true;
}

bool BusTrial::startWrite(const QString &port, int index, const QList<quint16> &values)
{
    if (m_running)
        return false;
    if (index < 0 || index >= m_plan.rows.size() || !m_plan.rows.at(index).isWrite() ||
        m_plan.rows.at(index).isSkipped() || values.size() != m_plan.rows.at(index).count)
        return false;
    if (!open(port, Mode::Write))
        return false;
    m_writeValues = values;
    // Cleared only once the port is open: a failed start keeps the row's last write result.
    m_results[index] = RowResult();
    QTimer::singleShot(0, this, [this, index] {
        if (m_running)
            send(index);
    });
    return true;
}

void BusTrial::stop()
{
    if (m_running)
        finish(End::Stopped);
}

void BusTrial::finish(End end, const QString &text)
{
    m_running = false;
    m_timer.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->deleteLater();
    }
    m_end = end;
    m_endText = text;
    if (m_client) {
        m_client->disconnect(this);
        m_client->disconnectDevice();
        // The client may still be inside its own signal: it goes when the event loop is back.
        QModbusRtuSerialClient *client = m_client.release();
        client->deleteLater();
    }
    // Comes last, when the end reason is stored and the client released, so a slot may read end()
    // or start another trial.
    emit finished();
}

void BusTrial::send(int index)
{
    const TrialRow &row = m_plan.rows.at(index);
    RowResult &result = m_results[index];
    const double now = nowMs();
    // A period runs from start to start. Starts at 0, 500 and 1010 ms give two periods, a sum of
    // 1010 and a worst of 510; the first start has nothing to compare with.
    if (result.lastStartMs >= 0) {
        const double period = now - result.lastStartMs;
        ++result.periods;
        result.periodSumMs += period;
        result.worstPeriodMs = std::max(result.worstPeriodMs, period);
    }
    result.lastStartMs = now;
    ++result.requests;
    m_sentAtMs = now;
    m_lastSent = index;

    QModbusDataUnit unit(row.type, row.address, quint16(row.count));
    if (row.isWrite())
        unit.setValues(m_writeValues);
    QModbusReply *reply = row.isWrite() ? m_client->sendWriteRequest(unit, row.slave)
                                        : m_client->sendReadRequest(unit, row.slave);
    if (!reply) {
        finish(End::PortLost, m_client->errorString());
        return;
    }
    m_reply = reply;
    connect(reply, &QModbusReply::finished, this, [this, reply, index] { onReply(reply, index); });
}

void BusTrial::onReply(QModbusReply *reply, int index)
{
    // Deleted later because this runs inside the reply's own signal. m_reply is emptied so that
    // finish() does not handle it again.
    reply->deleteLater();
    m_reply = nullptr;
    if (!m_running)
        return;
    const RowResult::Outcome outcome = outcomeOf(*reply);
    if (outcome == RowResult::Outcome::NotSent) {
        finish(portGone(reply->error()) ? End::PortLost : End::Stopped, reply->errorString());
        return;
    }
    // A pulled adapter may leave no error behind, only silence; its device is gone, though.
    if (outcome == RowResult::Outcome::NoAnswer && !QFileInfo::exists(m_port)) {
        finish(End::PortLost, m_port);
        return;
    }
    RowResult &result = m_results[index];
    result.outcome = outcome;
    result.responseMs = nowMs() - m_sentAtMs;
    if (outcome != RowResult::Outcome::Answered)
        result.values.clear();
    else
        // Coils and statuses come in whole bytes: the bits past the count are padding.
        result.values = m_plan.rows.at(index).isWrite()
                            ? m_writeValues
                            : reply->result().values().mid(0, m_plan.rows.at(index).count);
    result.exceptionCode =
        outcome == RowResult::Outcome::Exception ? exceptionCodeOf(*reply) : 0;
    // Exceptions count towards the response time, since the slave did answer; a time-out or a
    // damaged answer does not.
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
    default:
        ++result.damaged;
        break;
    }
    // With a limit of 3 the row is dropped from the cycle once failures() reaches 3; 0 means no
    // limit.
    const int maxError = m_plan.rows.at(index).maxError;
    if (m_mode == Mode::Cyclic && maxError > 0 && result.failures() >= maxError)
        result.stoppedByMaxError = true;
    emit rowUpdated(index);
    if (m_mode == Mode::Write) {
        finish(End::Finished);
        return;
    }
    m_timer.start(m_line.delayMs);
}

void BusTrial::onDelayOver()
{
    // A slot of rowUpdated() may have stopped the trial just before onReply() started the timer.
    if (!m_running)
        return;
    // The line's cycle is measured in cyclic trials only, from each row's second request on: the
    // first ones also carry the port's start.
    if (m_lastSent >= 0 && m_mode == Mode::Cyclic && m_results.at(m_lastSent).requests > 1) {
        RowResult &previous = m_results[m_lastSent];
        // From the request's start to the end of the delay: an answer after 30 ms and a delay of
        // 20 ms make a slot of 50 ms.
        const double slot = nowMs() - previous.lastStartMs;
        previous.bestSlotMs = previous.slotCount == 0 ? slot : std::min(previous.bestSlotMs, slot);
        ++previous.slotCount;
        previous.slotSumMs += slot;
    }
    // nextCyclic() uses the same timer to wait for the next due row. Without this reset that idle
    // time would be booked as a second slot of the row.
    m_lastSent = -1;
    if (m_mode == Mode::Once)
        nextOnce();
    else
        nextCyclic();
}

void BusTrial::nextOnce()
{
    while (m_cursor < m_plan.rows.size()) {
        const int index = m_cursor++;
        const TrialRow &row = m_plan.rows.at(index);
        if (!row.isWrite() && !row.isSkipped()) {
            send(index);
            return;
        }
    }
    finish(End::Finished);
}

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
    // The search starts behind the row sent last. Starting at row 0 each time would let early rows
    // that are always due starve the later ones. An empty plan skips the loop, so no remainder by
    // 0 is taken.
    for (int step = 0; step < count; ++step) {
        const int index = (m_cursor + step) % count;
        const TrialRow &row = m_plan.rows.at(index);
        const RowResult &result = m_results.at(index);
        if (!row.isCyclic() || result.stoppedByMaxError)
            continue;
        anyActive = true;
        // A row not yet sent is due at once. One sent at 200 with a Cyclic Time of 100 is due at
        // 300.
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
    // Rounded up so the timer is not set to end before the row is due: 12.3 ms left become 13.
    // earliest starts at the deadline, so the wait is not set beyond it by more than this
    // rounding.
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

double BusTrial::longestSlotMs() const
{
    double longest = 0;
    for (const RowResult &result : m_results)
        longest = std::max(longest, result.meanSlotMs());
    return longest;
}

bool BusTrial::cyclicTimeMet(int index) const
{
    // A row with a Cyclic Time of 100 on a line whose longest slot is 30 passes up to a mean
    // period of 130. One start alone gives no period and does not pass.
    const RowResult &result = m_results.at(index);
    return !result.stoppedByMaxError && result.periods > 0 &&
           result.meanPeriodMs() <= m_plan.rows.at(index).cycTimeMs + longestSlotMs();
}
