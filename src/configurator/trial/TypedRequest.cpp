/*
 * Sends one Modbus RTU request through an RtuMaster and keeps what became of it. start() turns
 * away a bad request by way of check(), opens the port and connects the handlers; the master's
 * ready signal then sends the frame. An answer, a lost port and stop() all end in finish(), which
 * releases the master and emits finished(). A start() that returns false emits nothing, so its
 * caller has to act on the return value.
 */
#include "TypedRequest.h"

#include "RtuMaster.h"
#include "RtuRequest.h"

namespace {

bool knownFunction(int function)
{
    return (function >= 1 && function <= 6) || function == 15 || function == 16;
}

} // namespace

// Functions 5 and 6 fall to the default and get 1. An unknown number would get 1 as well, which is
// why check() rules those out before it asks.
int TypedRequest::mostItems(int function)
{
    switch (function) {
    case 1:
    case 2:
        return 2000;
    case 3:
    case 4:
        return 125;
    case 15:
        return 1968;
    case 16:
        return 123;
    default:
        return 1;
    }
}

TypedRequest::TypedRequest(QObject *parent) : QObject(parent) {}

TypedRequest::~TypedRequest()
{
    // The handlers capture this and write to its members, so the master is detached before those
    // members are destroyed.
    if (m_master)
        m_master->disconnect(this);
}

QString TypedRequest::check(const Request &request)
{
    if (request.slave < 1 || request.slave > 247)
        return QStringLiteral("the slave must be from 1 to 247");
    if (!knownFunction(request.function))
        return QStringLiteral("the function must be 1, 2, 3, 4, 5, 6, 15 or 16");
    if (request.address < 0 || request.address > 65535)
        return QStringLiteral("the address must be from 0 to 65535");
    const int most = mostItems(request.function);
    // Addresses end at 65535, so the sum may reach 65536 and no more: address 65535 with count 1
    // passes, with count 2 it is refused.
    if (request.count < 1 || request.count > most || request.address + request.count > 65536)
        return QStringLiteral("function %1 takes a count from 1 to %2").arg(request.function).arg(most);
    if (!request.isWrite())
        return request.values.isEmpty() ? QString() : QStringLiteral("a read takes no values");
    if (request.values.size() != request.count)
        return QStringLiteral("%1 values are needed, %2 given").arg(request.count).arg(request.values.size());
    const bool coils = request.function == 5 || request.function == 15;
    for (const quint16 value : request.values) {
        if (coils && value > 1)
            return QStringLiteral("a coil is 0 or 1");
    }
    return {};
}

bool TypedRequest::start(const QString &port, const Request &request)
{
    if (m_running || !check(request).isEmpty())
        return false;
    // The request is copied, and the handlers use the copy, so the caller may change its own while
    // this one runs.
    m_request = request;
    m_result = RowResult();
    m_end = End::None;
    m_endText.clear();
    m_master = RtuMaster::opened(*m_traffic, port, m_line, -1, m_endText);
    if (!m_master) {
        m_end = End::PortNotOpened;
        return false;
    }
    connect(m_master.get(), &RtuMaster::ready, this, [this] {
        // Counted at the moment of sending; stop() reads this number to tell whether anything went
        // out.
        ++m_result.requests;
        m_master->send(
            m_request.isWrite()
                ? RtuRequest::write(m_request.slave, m_request.function, m_request.address, m_request.values)
                : RtuRequest::read(m_request.slave, m_request.function, m_request.address, m_request.count));
    });
    connect(m_master.get(), &RtuMaster::answered, this, [this](const RtuAnswer &answer) {
        m_result.outcome = RowResult::fromKind(answer.kind);
        m_result.responseMs = answer.ms;
        m_result.tries = answer.tries;
        m_result.frame = answer.frame;
        m_result.exceptionCode = answer.exceptionCode();
        // For a write the values sent are taken as the result; only a read decodes them from the
        // answer.
        if (m_result.outcome == RowResult::Outcome::Answered)
            m_result.values = m_request.isWrite()
                                  ? m_request.values
                                  : RtuRequest::values(m_request.function, m_request.count, answer.data());
        finish(End::Finished);
    });
    connect(m_master.get(), &RtuMaster::portLost, this, [this](const QString &reason) {
        if (m_running)
            finish(End::PortLost, reason);
    });
    m_running = true;
    return true;
}

void TypedRequest::stop()
{
    if (m_running) {
        // Before the first request is sent there is no outcome to mark, so the row result stays as
        // start() reset it.
        if (m_result.requests > 0)
            m_result.outcome = RowResult::Outcome::Stopped;
        finish(End::Stopped);
    }
}

void TypedRequest::finish(End end, const QString &text)
{
    m_running = false;
    m_end = end;
    m_endText = text;
    // finish() can be running inside one of the master's own signals, so the master goes to
    // release() instead of being deleted on the spot.
    RtuMaster::release(m_master, this);
    emit finished();
}
