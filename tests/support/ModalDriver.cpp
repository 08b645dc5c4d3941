#include "ModalDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

void ModalDriver::onNextModal(std::function<void(QWidget *)> action, int timeoutMs)
{
    *served = false;
    // Owned by the application, so that a timer still waiting when the test ends is freed with it.
    auto *poll = new QTimer(QCoreApplication::instance());
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // Any modal open now is not the one the coming click opens.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, before, action, timeoutMs, served = served] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != before && modal->isVisible()) {
            poll->stop();
            poll->deleteLater();
            *served = true;
            const QPointer<QWidget> guard(modal);
            action(modal);
            // A failed check inside the action may leave the dialog open; closing it keeps the
            // test from waiting for ever.
            if (guard && guard->isVisible() && QApplication::activeModalWidget() == guard)
                guard->close();
        } else if (clock->elapsed() > timeoutMs) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(10);
}
