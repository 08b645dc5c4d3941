#pragma once

#include <QtGlobal>

// Catches the requests to end the program (SIGTERM, SIGINT, SIGHUP) for as long as it lives and
// turns each into one byte on a socket an event loop can watch (QSocketNotifier). Only one may
// exist at a time; when the socket cannot be made, nothing is caught (isWatching() is false).
//
// Linux: sigaction with a handler that writes to a socket pair. Windows (not written yet, see
// "Porting to Windows" in README.md): SetConsoleCtrlHandler, whose handler runs on its own thread
// and may write to the same kind of pair (a connected loopback socket pair, watched the same way)
// for CTRL_C_EVENT, CTRL_BREAK_EVENT and CTRL_CLOSE_EVENT.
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
    int m_readEnd = -1;
    int m_writeEnd = -1;
};
