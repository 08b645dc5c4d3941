#pragma once

#include "BootloaderDevice.h"
#include "FrameLog.h"
#include "PseudoTerminal.h"
#include "SerialLine.h"
#include "SimOptions.h"

#include <chrono>
#include <optional>

// Serves the simulated device on a pseudo-terminal until SIGTERM, SIGINT or SIGHUP: reads
// frames, paces the line and the answers, and writes the dump at the end.
class SimServer {
public:
    explicit SimServer(const SimOptions &options);

    // Returns the program's exit status.
    int run();

private:
    double now() const;
    bool waitForWork(int signalDescriptor);
    std::optional<double> nextWake(double time) const;
    void readFromLine(double time);
    void takeBytes(double time, const QByteArray &bytes);
    void sendDue(double time);
    void peerLeft();
    void checkPeerReturned();
    void hangUpWhenDue(double time);
    int finish();

    SimOptions m_options;
    BootloaderDevice m_device;
    FrameLog m_log;
    SerialLine m_line;
    PseudoTerminal m_terminal;
    QByteArray m_unwritten;
    std::optional<double> m_hangUpAt;
    // When a program last opened the port.
    std::optional<double> m_openedAt;
    bool m_peerPresent = false;
    const std::chrono::steady_clock::time_point m_started;
};
