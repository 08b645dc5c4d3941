/*
 * Watches a socket through the event loop and emits received() when a signal can be taken from it,
 * so receivers run as ordinary Qt code.
 */
#include "TerminationSignal.h"

#include "PlatformSignals.h"

#include <QSocketNotifier>

TerminationSignal::TerminationSignal(QObject *parent)
    : QObject(parent), m_signals(std::make_unique<PlatformSignals>())
{
    // Without a watch there is no notifier, and received() is never emitted.
    if (!m_signals->isWatching())
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_signals->socket(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignal::onReadable);
}

TerminationSignal::~TerminationSignal()
{
    // The notifier goes before the socket it watches.
    m_notifier.reset();
}

void TerminationSignal::onReadable()
{
    if (m_signals->take())
        emit received();
}
