#pragma once

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Runs a sequence on the event loop one step at a time: the next step after a pause, which is
// never shorter than asked, or once a condition holds, polled with a time limit.
class StepTimer : public QObject {
    Q_OBJECT
public:
    using Step = std::function<void()>;

    explicit StepTimer(QObject *parent = nullptr);

    // Called at every poll of a wait, before its condition (may stop() this timer).
    void setPollAction(Step action) { m_pollAction = std::move(action); }
    // Runs next once ms have passed; replaces a step or wait that is pending.
    void after(int ms, Step next);
    // Polls done every pollMs and runs next once it holds or limitMs have passed (-1: no limit).
    void waitUntil(std::function<bool()> done, int limitMs, int pollMs, Step next);
    // Drops the pending step or wait.
    void stop();

private:
    void onTimeout();
    void runNext();

    QTimer m_timer;
    // The end of the pause under way: the timer starts again until it has passed.
    QDeadlineTimer m_pauseEnd;
    Step m_next;
    Step m_pollAction;
    // While set, the timer polls this condition.
    std::function<bool()> m_waitDone;
    QElapsedTimer m_waitClock;
    int m_waitLimitMs = -1;
};
