#pragma once

#include <QtGlobal>

// Catches the requests to end the program (SIGTERM, SIGINT, SIGHUP) for as long as it lives and
// turns each into one byte on a socket an event loop can watch (QSocketNotifier). Only one may
// exist at a time; when the socket cannot be made, nothing is caught (isWatching() is false).
//
// Linux: sigaction with a handler that writes to a socket pair. Windows: SetConsoleCtrlHandler for
// CTRL_C_EVENT, CTRL_BREAK_EVENT and CTRL_CLOSE_EVENT, whose handler runs on a thread of its own
// and writes to a connected pair of loopback sockets, watched the same way.
class PlatformSignals {
public:
    PlatformSignals();
    ~PlatformSignals();
    PlatformSignals(const PlatformSignals &) = delete;
    PlatformSignals &operator=(const PlatformSignals &) = delete;

    bool isWatching() const { return m_readEnd >= 0; }
    // The socket that becomes readable when a request arrived.
    qintptr socket() const { return m_readEnd; }
    // Takes one request off the socket; false when there was none.
    bool take();

    // Ends the process at once, as a crash or a power cut would: no clean-up, no handler.
    [[noreturn]] static void endAtOnce();

private:
    // Descriptors on Linux, SOCKET handles on Windows.
    qintptr m_readEnd = -1;
    qintptr m_writeEnd = -1;
};
