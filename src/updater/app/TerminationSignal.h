#pragma once

#include <QObject>
#include <memory>

class PlatformSignals;
class QSocketNotifier;

// Turns the first SIGTERM, SIGINT or SIGHUP into a Qt signal on the event loop, so a program can
// end an operation cleanly (port closed, temporary files removed) instead of dying in the middle
// of it. A repeated signal does the same and never cuts the clean-up short. Only one may exist at a time;
// on systems without these signals it never fires.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(QObject *parent = nullptr);
    ~TerminationSignal() override;

signals:
    void received();

private:
    void onReadable();

    std::unique_ptr<PlatformSignals> m_signals;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
