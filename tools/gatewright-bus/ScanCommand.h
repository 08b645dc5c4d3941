#pragma once

#include <QTextStream>

class SlaveScan;

// "gatewright-bus scan": finds the slaves on a line at a configuration's line settings: one read
// to every address of a range, a line per address that answered, progress on the error stream,
// and Ctrl-C stops it (what was found so far is printed).
class ScanCommand {
public:
    enum ExitCode { SomeAnswered = 0, NoneAnswered = 1, UsageError = 2, PortNotOpened = 4 };

    ScanCommand(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}
    int run(const QStringList &arguments);

    static QString helpText();

private:
    int usageError(const QString &message);

    QTextStream &m_out;
    QTextStream &m_err;
};
