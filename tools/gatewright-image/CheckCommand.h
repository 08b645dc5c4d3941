#pragma once

#include <QStringList>

class QTextStream;

// gatewright-image check DIR [--json]: every finding of a configuration folder and the bus
// estimates, as text lines or JSON.
class CheckCommand {
public:
    enum ExitCode { Clean = 0, Errors = 1, UsageError = 2, WarningsOnly = 4 };

    static const char *help();

    CheckCommand(QTextStream &out, QTextStream &err);
    // Arguments after the word "check". Returns the exit code.
    int run(const QStringList &arguments);

private:
    int usageError(const QString &message);

    QTextStream &m_out;
    QTextStream &m_err;
};
