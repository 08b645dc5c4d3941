#pragma once

#include <QString>

// Asks the boot loader on a port for one block of program memory, within a bound of about two
// seconds, to tell whether a device in its boot loader answers there: for scripts, and for a
// technician checking the cable. Nothing is written to the device.
class BootLoaderProbe {
public:
    enum class Result {
        Answered,      // the boot loader sent the block
        NoAnswer,      // the port opened, the block did not come (silence or a garbled answer)
        PortNotOpened, // the port could not be opened
    };

    // The whole probe stays within this bound.
    static constexpr int LimitMs = 2000;

    explicit BootLoaderProbe(QString port) : m_port(std::move(port)) {}

    // Runs the probe on the caller's thread (it blocks for at most about LimitMs).
    Result run();
    // Why the probe failed; empty after an answer.
    QString problem() const { return m_problem; }
    // One line of the outcome, for the terminal.
    QString summary(Result result) const;

private:
    QString m_port;
    QString m_problem;
};
