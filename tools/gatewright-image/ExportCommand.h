#pragma once

#include <QStringList>

class QTextStream;

// gatewright-image export DIR --request|--setting FILE.csv [--semicolon]: one table of a
// configuration folder as a CSV file for spreadsheets.
class ExportCommand {
public:
    enum ExitCode { Success = 0, Failure = 1, UsageError = 2 };

    ExportCommand(QTextStream &out, QTextStream &err);
    // The arguments after the command's name. Returns the exit code.
    int run(const QStringList &arguments);

private:
    QTextStream &m_out;
    QTextStream &m_err;
};
