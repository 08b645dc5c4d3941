#pragma once

#include <QStringList>

class QTextStream;

// gatewright-image import DIR --request|--setting FILE.csv: fills one table of a configuration
// folder from a CSV file, only when every row passes the editor's checks.
class ImportCommand {
public:
    enum ExitCode { Success = 0, Failure = 1, UsageError = 2 };

    ImportCommand(QTextStream &out, QTextStream &err);
    // The arguments after the command's name. Returns the exit code.
    int run(const QStringList &arguments);

private:
    // A file of no data rows would empty the table: refused unless asked for.
    int refuseEmpty(const QString &csvName);

    QTextStream &m_out;
    QTextStream &m_err;
};
