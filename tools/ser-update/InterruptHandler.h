#pragma once

#include <QObject>
#include <QTimer>

// Turns the first Ctrl+C (SIGINT) or SIGTERM into a signal on the event loop, so a run can be
// cancelled cleanly; a second one ends the program at once.
class InterruptHandler : public QObject {
    Q_OBJECT
public:
    explicit InterruptHandler(QObject *parent = nullptr);

signals:
    void interrupted();

private:
    QTimer m_poll;
};
