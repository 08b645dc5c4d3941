/*
 * One timer serves both pauses and polled waits, and whether a condition is stored tells them
 * apart. Starting either one overwrites what was pending, and every step leaves through runNext().
 */
#include "StepTimer.h"

StepTimer::StepTimer(QObject *parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &StepTimer::onTimeout);
}

void StepTimer::after(int ms, Step next)
{
    m_waitDone = nullptr;
    m_next = std::move(next);
    m_pauseEnd = QDeadlineTimer(qMax(0, ms), Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    m_timer.start(qMax(0, ms));
}

void StepTimer::waitUntil(std::function<bool()> done, int limitMs, int pollMs, Step next)
{
    m_waitDone = std::move(done);
    m_waitLimitMs = limitMs;
    m_waitClock.start();
    m_next = std::move(next);
    m_timer.setSingleShot(false);
    m_timer.start(pollMs);
}

void StepTimer::stop()
{
    m_timer.stop();
    m_waitDone = nullptr;
    m_next = nullptr;
}

void StepTimer::onTimeout()
{
    if (!m_waitDone) {
        // A timer may fire a little early; the pause goes on until its end has passed.
        if (const qint64 left = m_pauseEnd.remainingTime(); left > 0) {
            m_timer.start(int(left));
            return;
        }
        runNext();
        return;
    }
    if (m_pollAction)
        m_pollAction();
    // Tested again because the poll action may have called stop(), and calling an empty function
    // would throw.
    if (!m_waitDone)
        return; // stopped by the poll action
    // A passed limit runs the step just as a met condition does; the step must find out which it
    // was.
    const bool limitPassed = m_waitLimitMs >= 0 && m_waitClock.elapsed() >= m_waitLimitMs;
    if (!m_waitDone() && !limitPassed)
        return;
    m_timer.stop();
    m_waitDone = nullptr;
    runNext();
}

void StepTimer::runNext()
{
    // Moved out before the call, so the step can schedule its successor without it being cleared
    // afterwards.
    Step next = std::move(m_next);
    m_next = nullptr;
    if (next)
        next();
}
