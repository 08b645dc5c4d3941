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
    handlerWriteEnd.store(ends[0]);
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
    ::close(int(m_writeEnd));
    ::close(int(m_readEnd));
}

bool PlatformSignals::take()
{
    char byte = 0;
    return m_readEnd >= 0 && ::read(int(m_readEnd), &byte, 1) == 1;
}

void PlatformSignals::endAtOnce()
{
    std::raise(SIGKILL);
    std::abort();
}

#elif defined(Q_OS_WIN)
#include <atomic>
#include <cstdlib>
#include <windows.h>
#include <winsock2.h>

namespace {

// The console's handler runs on a thread of its own: the write end of the pair is kept here.
std::atomic<SOCKET> consoleWriteEnd{INVALID_SOCKET};

// How long the system lets a closed console's program clean up before it ends it.
constexpr DWORD CloseGraceMilliseconds = 4500;

BOOL WINAPI onConsoleEvent(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    const SOCKET end = consoleWriteEnd.load();
    if (end == INVALID_SOCKET)
        return FALSE;
    const char byte = 1;
    send(end, &byte, 1, 0);
    // A closed console ends the program as soon as the handler returns: the event loop gets the
    // time the system grants to finish the clean-up under way (port, read-back file).
    if (event == CTRL_CLOSE_EVENT)
        Sleep(CloseGraceMilliseconds);
    return TRUE;
}

// A connected pair of loopback sockets: Windows has no socketpair().
bool loopbackPair(SOCKET &readEnd, SOCKET &writeEnd)
{
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == INVALID_SOCKET)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    auto *const generic = reinterpret_cast<sockaddr *>(&address);
    const bool listening = bind(listener, generic, length) == 0 && listen(listener, 1) == 0 &&
                           getsockname(listener, generic, &length) == 0;
    writeEnd = listening ? socket(AF_INET, SOCK_STREAM, IPPROTO_TCP) : INVALID_SOCKET;
    readEnd = INVALID_SOCKET;
    if (writeEnd != INVALID_SOCKET && connect(writeEnd, generic, length) == 0)
        readEnd = accept(listener, nullptr, nullptr);
    closesocket(listener);
    if (readEnd != INVALID_SOCKET)
        return true;
    if (writeEnd != INVALID_SOCKET)
        closesocket(writeEnd);
    writeEnd = INVALID_SOCKET;
    return false;
}

} // namespace

PlatformSignals::PlatformSignals()
{
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return;
    SOCKET readEnd = INVALID_SOCKET;
    SOCKET writeEnd = INVALID_SOCKET;
    if (!loopbackPair(readEnd, writeEnd)) {
        WSACleanup();
        return;
    }
    m_readEnd = qintptr(readEnd);
    m_writeEnd = qintptr(writeEnd);
    consoleWriteEnd.store(writeEnd);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

PlatformSignals::~PlatformSignals()
{
    if (m_writeEnd < 0)
        return;
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    consoleWriteEnd.store(INVALID_SOCKET);
    closesocket(SOCKET(m_writeEnd));
    closesocket(SOCKET(m_readEnd));
    WSACleanup();
}

bool PlatformSignals::take()
{
    char byte = 0;
    return m_readEnd >= 0 && recv(SOCKET(m_readEnd), &byte, 1, 0) == 1;
}

void PlatformSignals::endAtOnce()
{
    // The code a fail-fast crash ends with: the parent sees a crash, as on Linux.
    constexpr UINT CrashCode = 0xC0000409;
    TerminateProcess(GetCurrentProcess(), CrashCode);
    std::abort();
}

#endif
