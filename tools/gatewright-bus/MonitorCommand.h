#pragma once

#include <QStringList>

class QTextStream;
struct MonitorReport;
struct TrialPlan;

// gatewright-bus monitor: the Modbus line, heard on a receive-only port or read from a capture,
// against a configuration folder.
class MonitorCommand {
public:
    enum ExitCode { AsPlanned = 0, NotAsPlanned = 1, UsageError = 2, CannotOpen = 4 };
    static constexpr int DefaultSeconds = 10;

    static const char *details();

    MonitorCommand(QTextStream &out, QTextStream &err);
    // Arguments after the word "monitor". Returns the exit code.
    int run(const QStringList &arguments);

private:
    struct Options {
        QString port;
        QString folder;
        QString log;
        QString record;
        int seconds = DefaultSeconds;
        int baud = 0;   // 0: the configuration's
        QString parity; // empty: the configuration's
        bool json = false;
    };

    int parse(const QStringList &arguments, Options &options);
    int takeValue(const QString &option, const QString &value, Options &options);
    int listen(const Options &options, const TrialPlan &plan, MonitorReport &report);
    int usageError(const QString &message);
    void print(const MonitorReport &report, bool json);

    QTextStream &m_out;
    QTextStream &m_err;
};
