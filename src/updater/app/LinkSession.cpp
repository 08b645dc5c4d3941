/*
 * Drives a link through open, transfer, start of the application and close as a chain of callbacks
 * on one step timer. Since the timer holds a single pending step, each stage schedules the next
 * from inside its own callback. Two flags gate the chain: once cancelled, new steps are dropped
 * unless closing has begun. A wait also continues when its time limit runs out, so the callbacks
 * look at the link again to learn what happened.
 */
#include "LinkSession.h"

#include "Tarm_SER.h"
#include "TransferProgress.h"
#include "UpdaterTexts.h"

LinkSession::LinkSession(QObject *parent) : QObject(parent)
{
    // Runs at every poll of any wait, including those for opening and closing, hence the test for
    // a transfer.
    m_steps.setPollAction([this] {
        if (m_inTransfer)
            reportProgress(); // a receiver of progress() may cancel
    });
}

// The link cancels what runs and ends its thread as it goes.
LinkSession::~LinkSession() = default;

void LinkSession::after(int ms, Step next)
{
    if (m_cancelled && !m_closing)
        return;
    m_steps.after(ms, std::move(next));
}

void LinkSession::waitUntil(std::function<bool()> done, int limitMs, Step next)
{
    if (m_cancelled && !m_closing)
        return;
    m_steps.waitUntil(std::move(done), limitMs, m_timing.pollMs, std::move(next));
}

void LinkSession::open(const QString &port, std::function<void(const QString &problem)> opened)
{
    // The port, the settings and the signal connections are all in place before start(), so
    // nothing the link reports early is missed.
    m_link = std::make_unique<Tarm_SER>();
    m_link->Com_Port = port;
    m_link->setSettings(m_settings);
    connect(m_link.get(), &Tarm_SER::retrying, this, &LinkSession::retrying);
    connect(m_link.get(), &Tarm_SER::traffic, this, &LinkSession::traffic);
    m_link->start();
    waitUntil([this] { return m_link->initFinished(); }, m_timing.openLimitMs,
              [this, port, opened = std::move(opened)] {
                  // Three outcomes: the port is open, the attempt ended with an error, or the
                  // limit passed while the attempt was still going on.
                  if (m_link->res_connessione() == 1)
                      opened({});
                  else if (m_link->initFinished())
                      opened(m_link->connectionError());
                  else
                      opened(UpdaterTexts::text(UpdaterTexts::NotOpenInTime).arg(port));
              });
}

bool LinkSession::isIdle() const
{
    return !m_link || m_link->isIdle();
}

void LinkSession::whenTransferEnds(Step next)
{
    m_inTransfer = true;
    // No real count is negative, so -1 makes the first report go out even for 0 of 0 bytes.
    m_lastDone = -1;
    m_lastTotal = -1;
    reportProgress();
    waitUntil([this] { return isIdle(); }, -1,
              [this, next = std::move(next)] {
                  // A poll reports before it tests for idle, so the last bytes may arrive in
                  // between; this report catches them.
                  reportProgress();
                  m_inTransfer = false;
                  next();
              });
}

void LinkSession::reportProgress()
{
    const TransferProgress::Bytes bytes = TransferProgress::bytes(*m_link);
    if (bytes.done == m_lastDone && bytes.total == m_lastTotal)
        return;
    m_lastDone = bytes.done;
    m_lastTotal = bytes.total;
    emit progress(bytes.done, bytes.total);
}

// Needs a link, so it may be called only after open().
QString LinkSession::failure(const QString &whenNoReason) const
{
    if (m_link->outcome() == LinkOutcome::Completed)
        return {};
    const QString reason = m_link->lastError();
    return reason.isEmpty() ? whenNoReason : reason;
}

void LinkSession::startApplication(StartDone done)
{
    // A reset request may still be under way.
    waitUntil([this] { return isIdle(); }, m_timing.closeWaitMs,
              [this, done = std::move(done)] {
                  // Any answer but 1 means no frame was accepted, so there is nothing to wait for
                  // and the answer is passed on as it is.
                  const int answer = m_link->Go_To_App();
                  if (answer != 1) {
                      done(answer, false, {});
                      return;
                  }
                  waitUntil([this] { return isIdle(); }, m_timing.closeWaitMs,
                            [this, done] {
                                const bool sent = m_link->outcome() == LinkOutcome::Completed;
                                done(1, sent, sent ? QString() : m_link->lastError());
                            });
              });
}

void LinkSession::close(int pauseMs, Step next)
{
    // Set before the first step is scheduled: after cancel(), after() and waitUntil() would
    // otherwise drop the closing steps and next would never run.
    m_closing = true;
    m_inTransfer = false;
    after(pauseMs, [this, next = std::move(next)] {
        if (!m_link) {
            next();
            return;
        }
        waitUntil([this] { return isIdle(); }, m_timing.closeWaitMs,
                  [this, next] {
                      m_link->Close_SER();
                      waitUntil([this] { return m_link->isClosed(); }, m_timing.closeWaitMs, next);
                  });
    });
}

// Drops only the pending step; an operation the link has under way goes on until stopTransfer() or
// the closing of the link ends it.
void LinkSession::cancel()
{
    m_cancelled = true;
    m_inTransfer = false;
    m_steps.stop();
}

void LinkSession::stopTransfer()
{
    m_inTransfer = false;
    if (m_link)
        m_link->blocca_operazioni();
}

LinkCounters LinkSession::counters() const
{
    return m_link ? m_link->counters() : LinkCounters{};
}
