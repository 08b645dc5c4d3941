#pragma once

#include "LinkCounters.h"
#include "LinkSettings.h"
#include "LinkTraffic.h"
#include "StepTimer.h"
#include "UpdateTiming.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class Tarm_SER;

// One run's life of the link to the boot loader, for the automatic update and the image read:
// creates the link and has it open the port, waits for the transfers it carries out (reporting
// their progress), sends the start frame, and closes it. It also runs the run's own steps one
// at a time on the owner's thread, driven by timers: nothing here ever blocks.
//
// After cancel() the pending step is dropped and so is every step asked for later, until
// close() begins: a step that was under way when the run was cancelled may finish but can
// schedule nothing more.
class LinkSession : public QObject {
    Q_OBJECT
public:
    using Step = std::function<void()>;

    explicit LinkSession(QObject *parent = nullptr);
    // An operation still under way is stopped; the link closes its port as it ends.
    ~LinkSession() override;

    // Before open().
    void setTiming(const UpdateTiming &timing) { m_timing = timing; }
    const UpdateTiming &timing() const { return m_timing; }
    void setLinkSettings(const LinkSettings &settings) { m_settings = settings; }

    // The run's steps: the next one after a pause, or once a condition holds (limitMs -1: no limit).
    void after(int ms, Step next);
    void waitUntil(std::function<bool()> done, int limitMs, Step next);

    // Creates the link for the port and starts it; opened gets an empty text once the port is
    // open, otherwise why it is not (also when it did not open in time).
    void open(const QString &port, std::function<void(const QString &problem)> opened);
    // The link, once open() created it.
    Tarm_SER *link() const { return m_link.get(); }
    bool isIdle() const;
    // Runs next once the transfer the link has just accepted has ended; progress() meanwhile.
    void whenTransferEnds(Step next);
    // Why the last operation did not complete, or an empty text when it did; whenNoReason when
    // the link gives none (a cancelled transfer).
    QString failure(const QString &whenNoReason) const;
    // Once the link is idle, asks it to start the device application and waits for the frame:
    // done gets the request's answer (1: accepted), whether the frame went out and, when it did
    // not, the link's reason.
    using StartDone = std::function<void(int answer, bool sent, const QString &error)>;
    void startApplication(StartDone done);
    // After a pause of pauseMs, and once the link is idle (or the wait for it has run out), closes
    // it and waits until it has closed its port; then next. Also after cancel().
    void close(int pauseMs, Step next);

    // Drops the pending step; see above.
    void cancel();
    // Stops the link's operation under way (its file keeps what was transferred).
    void stopTransfer();

    // The traffic of the link so far (zeros before it was created).
    LinkCounters counters() const;

signals:
    // Progress of the transfer under way, in bytes, told when it changed.
    void progress(qint64 done, qint64 total);
    void retrying(quint32 address, int attempt, int maxAttempts, bool unanswered, const QString &reason);
    void traffic(LinkTraffic kind, const QByteArray &bytes, qint64 msecsSinceEpoch);

private:
    void reportProgress();

    UpdateTiming m_timing;
    LinkSettings m_settings;
    std::unique_ptr<Tarm_SER> m_link;
    StepTimer m_steps;
    bool m_cancelled = false;
    bool m_closing = false;
    bool m_inTransfer = false;
    qint64 m_lastDone = -1;
    qint64 m_lastTotal = -1;
};
