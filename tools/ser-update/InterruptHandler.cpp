/*
 * The signal handler only sets an atomic flag and restores the default action; a 50 ms timer on
 * the event loop takes the flag and emits interrupted() from there.
 */
#include "InterruptHandler.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<bool> interruptRequested{false};

extern "C" void onInterrupt(int signalNumber)
{
    interruptRequested.store(true);
    std::signal(signalNumber, SIG_DFL);
}

} // namespace

InterruptHandler::InterruptHandler(QObject *parent) : QObject(parent)
{
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (interruptRequested.exchange(false))
            emit interrupted();
    });
    m_poll.start(50);
}
