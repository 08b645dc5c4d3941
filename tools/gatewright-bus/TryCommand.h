#pragma once

#include "TryArguments.h"

#include <QTextStream>

class BusTrial;

// "gatewright-bus try": every read of a configuration once, then the cyclic reads for a while
// and the writes the command line names, on a serial port; prints the rows and a summary.
class TryCommand {
public:
    enum ExitCode { AllAnswered = 0, SomeFailed = 1, UsageError = 2, PortNotOpened = 4 };

    TryCommand(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}
    int run(const QStringList &arguments);

private:
    int usageError(const QString &message);
    // Starts one run and waits for its end on the event loop; false when the port did not open.
    bool runToEnd(BusTrial &trial, const std::function<bool()> &start);
    int exitCode(const BusTrial &trial) const;

    QTextStream &m_out;
    QTextStream &m_err;
};
