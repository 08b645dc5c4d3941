#pragma once

#include <QTextStream>

// "gatewright-bus request": one Modbus request typed on the command line, at a configuration's
// line settings; a write goes out only with --write, the confirmation.
class RequestCommand {
public:
    enum ExitCode { Answered = 0, Failed = 1, UsageError = 2, PortNotOpened = 4 };

    RequestCommand(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}
    int run(const QStringList &arguments);

    static QString helpText();

private:
    int usageError(const QString &message);

    QTextStream &m_out;
    QTextStream &m_err;
};
