#include "PlatformSignals.h"

#if defined(Q_OS_UNIX)
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int watchedSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A signal handler can reach no object: the write end of the pair to the event loop is kept here.
std::atomic<int> handlerWriteEnd{-1};

extern "C" void onTerminationSignal(int signalNumber)
{
    // Every signal is caught, also a repeated one: `timeout` and service managers send SIGTERM
    // more than once, and dying then would skip the clean-up under way (port, read-back file).
    // The clean-up is bounded in time; SIGKILL still ends the program at once.
    static_cast<void>(signalNumber);
    const char byte = 1;
    const int fd = handlerWriteEnd.load();
    // Nothing can be done in a handler when the write fails; the signal is then simply lost.
    if (fd >= 0 && ::write(fd, &byte, 1) < 0)
        return;
}

} // namespace

PlatformSignals::PlatformSignals()
{
    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        return;
    m_writeEnd = ends[0];
    m_readEnd = ends[1];
    handlerWriteEnd.store(m_writeEnd);
    for (const int signalNumber : watchedSignals) {
        struct sigaction action {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

PlatformSignals::~PlatformSignals()
{
    if (m_writeEnd < 0)
        return;
    for (const int signalNumber : watchedSignals)
        std::signal(signalNumber, SIG_DFL);
    handlerWriteEnd.store(-1);
    ::close(m_writeEnd);
    ::close(m_readEnd);
}

bool PlatformSignals::take()
{
    char byte = 0;
    return m_readEnd >= 0 && ::read(m_readEnd, &byte, 1) == 1;
}

void PlatformSignals::endAtOnce()
{
    std::raise(SIGKILL);
    std::abort();
}

#else
// The Windows implementation goes here: SetConsoleCtrlHandler (see the class comment), and
// TerminateProcess(GetCurrentProcess(), ...) for endAtOnce. Until then nothing is caught, the
// program ends as the console decides, and endAtOnce aborts.
#include <cstdlib>

PlatformSignals::PlatformSignals() = default;

PlatformSignals::~PlatformSignals() = default;

bool PlatformSignals::take()
{
    return false;
}

void PlatformSignals::endAtOnce()
{
    std::abort();
}

#endif
