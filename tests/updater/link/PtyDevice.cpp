/*
 * Plays the device end of a serial line on a pseudo-terminal. A background thread reads bytes,
 * cuts them into frames at each CR, records every frame and writes back the responder's answer.
 * The mutex guards the frame list and the responder; m_master has no lock, so it is set before the
 * thread starts and closed only after it is joined.
 */
#include "PtyDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

PtyDevice::PtyDevice()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return;
    // The other side can be opened only after both calls succeed. On failure no thread starts and
    // isOpen() stays false.
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        ::close(m_master);
        m_master = -1;
        return;
    }
    m_path = QString::fromLocal8Bit(::ptsname(m_master));
    m_thread = std::thread([this] { serve(); });
}

PtyDevice::~PtyDevice()
{
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    if (m_master >= 0)
        ::close(m_master);
}

void PtyDevice::setResponder(Responder responder)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_responder = std::move(responder);
}

QList<QByteArray> PtyDevice::frames() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_frames;
}

int PtyDevice::frameCount() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return int(m_frames.size());
}

void PtyDevice::hangUp()
{
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_master);
    // Keeps the destructor from closing the descriptor a second time.
    m_master = -1;
}

void PtyDevice::serve()
{
    QByteArray pending;
    while (!m_stop.load()) {
        pollfd descriptor{m_master, POLLIN, 0};
        // The 20 ms timeout bounds how long a stop request goes unnoticed. After a hang-up poll
        // returns at once, so the sleep below prevents a busy loop.
        if (::poll(&descriptor, 1, 20) <= 0 || !(descriptor.revents & POLLIN)) {
            // Before the link opens its side the terminal reports a hang-up: keep waiting.
            if (descriptor.revents & (POLLHUP | POLLERR))
                ::usleep(5000);
            continue;
        }
        char buffer[4096];
        const ssize_t count = ::read(m_master, buffer, sizeof buffer);
        if (count <= 0) {
            ::usleep(5000);
            continue;
        }
        // A read may end inside a frame or hold several, so the rest waits here: "A\rB" yields
        // "A\r" and keeps "B".
        pending.append(buffer, count);
        for (qsizetype end = pending.indexOf('\r'); end >= 0; end = pending.indexOf('\r')) {
            QByteArray frame = pending.left(end + 1);
            pending.remove(0, end + 1);
            // Drops the LF of a CR LF ending, which arrives at the front of the next frame.
            while (frame.startsWith('\n'))
                frame.remove(0, 1);
            Responder responder;
            int index = 0;
            {
                // The lock covers only the recording and the copy of the responder. The responder
                // then runs unlocked and may itself call frames() or frameCount().
                std::lock_guard<std::mutex> guard(m_mutex);
                index = int(m_frames.size());
                m_frames.append(frame);
                responder = m_responder;
            }
            const QByteArray answer = responder ? responder(frame, index) : QByteArray();
            // An empty answer sends nothing, so a responder can play a silent device. A failed
            // write ends the thread.
            if (!answer.isEmpty() && ::write(m_master, answer.constData(), size_t(answer.size())) < 0)
                return;
        }
    }
}
