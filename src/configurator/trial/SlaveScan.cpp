#include "SlaveScan.h"

#include "BusBudget.h"
#include "RtuFrameFit.h"
#include "RtuMaster.h"
#include "RtuRequest.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int leastScanGuardMs = 2;
} // namespace

RowResult SlaveScan::Hit::result() const
{
    RowResult result;
    result.outcome = RowResult::fromKind(answer.kind);
    result.responseMs = answer.ms;
    result.exceptionCode = answer.exceptionCode();
    result.frame = answer.frame;
    result.values = values;
    return result;
}

SlaveScan::SlaveScan(QObject *parent) : QObject(parent)
{
    m_nextRequest.setSingleShot(true);
    m_nextRequest.setTimerType(Qt::PreciseTimer);
    connect(&m_nextRequest, &QTimer::timeout, this, &SlaveScan::next);
}

SlaveScan::~SlaveScan()
{
    if (m_master)
        m_master->disconnect(this);
}

void SlaveScan::setRead(int function, int address)
{
    m_function = std::clamp(function, 1, 4);
    m_address = std::clamp(address, 0, 65535);
}

int SlaveScan::guardMs() const
{
    return std::max(leastScanGuardMs, int(std::ceil(BusBudget::silenceMs(quint32(m_line.baud)))));
}

QByteArray SlaveScan::requestFor(int slave) const
{
    return RtuRequest::read(slave, m_function, m_address, 1);
}

bool SlaveScan::start(const QString &port, int first, int last)
{
    if (m_running)
        return false;
    m_first = std::clamp(std::min(first, last), 1, 247);
    m_last = std::clamp(std::max(first, last), 1, 247);
    m_current = m_first;
    m_asked = 0;
    m_hits.clear();
    m_sentAtMs.clear();
    m_end = End::None;
    m_endText.clear();
    TrialLine line = m_line;
    line.retries = 0;
    m_master = RtuMaster::opened(*m_traffic, port, line, guardMs(), m_endText);
    if (!m_master) {
        m_end = End::PortNotOpened;
        return false;
    }
    connect(m_master.get(), &RtuMaster::ready, this, &SlaveScan::next);
    connect(m_master.get(), &RtuMaster::answered, this, &SlaveScan::onAnswer);
    connect(m_master.get(), &RtuMaster::foreignFrame, this, &SlaveScan::onForeign);
    connect(m_master.get(), &RtuMaster::portLost, this, [this](const QString &reason) {
        if (m_running)
            finish(End::PortLost, reason);
    });
    m_running = true;
    return true;
}

void SlaveScan::stop()
{
    if (m_running)
        finish(End::Stopped);
}

void SlaveScan::next()
{
    if (!m_running)
        return;
    if (m_current > m_last) {
        finish(End::Finished);
        return;
    }
    m_sentAtMs.insert(m_current, m_master->nowMs());
    m_master->send(requestFor(m_current));
}

void SlaveScan::record(int slave, const RtuAnswer &answer)
{
    Hit found;
    found.slave = slave;
    found.answer = answer;
    if (answer.kind == RtuAnswer::Kind::Answer || answer.kind == RtuAnswer::Kind::Late)
        found.values = RtuRequest::values(m_function, 1, answer.data());
    m_hits.insert(slave, found);
    emit hit(found);
}

void SlaveScan::onAnswer(const RtuAnswer &answer)
{
    if (!m_running)
        return;
    const int slave = m_current++;
    ++m_asked;
    if (answer.kind != RtuAnswer::Kind::NoAnswer) {
        m_sentAtMs.remove(slave);
        record(slave, answer);
    }
    emit progress(m_asked, total());
    // No cyclic delay: the scan is bounded by the time-outs; the master keeps the silence between
    // frames. The next request goes when the event loop is back.
    m_nextRequest.start(0);
}

void SlaveScan::onForeign(const QByteArray &frame, double atMs)
{
    // A slave asked before whose answer came after its time-out and guard: late, but there.
    const int slave = quint8(frame.at(0));
    const auto sent = m_sentAtMs.find(slave);
    if (sent == m_sentAtMs.end() || !RtuFrameFit::fits(requestFor(slave), frame))
        return;
    RtuAnswer late;
    late.kind = RtuAnswer::Kind::Late;
    late.frame = frame;
    late.ms = atMs - sent.value();
    m_sentAtMs.erase(sent);
    record(slave, late);
}

void SlaveScan::finish(End end, const QString &text)
{
    m_running = false;
    m_nextRequest.stop();
    m_end = end;
    m_endText = text;
    RtuMaster::release(m_master, this);
    emit finished();
}
