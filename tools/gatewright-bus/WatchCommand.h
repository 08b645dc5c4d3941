#pragma once

#include "LanguageTable.h"

#include <QStringList>

class QTextStream;
struct WatchReport;
struct WatchPlan;

// gatewright-bus watch: the CAN bus, live or from a recorded log, against a configuration folder.
class WatchCommand {
public:
    enum ExitCode { AsPlanned = 0, NotAsPlanned = 1, UsageError = 2, CannotOpen = 4, RecordFailed = 5 };
    static constexpr int DefaultSeconds = 10;

    // What watch does, its options and exit codes, without the usage lines.
    static const char *details();

    WatchCommand(QTextStream &out, QTextStream &err);
    // Arguments after the word "watch". Returns the exit code.
    int run(const QStringList &arguments);

private:
    struct Options {
        QString plugin = QStringLiteral("socketcan");
        QString interfaceName;
        QString folder;
        QString log;
        QString record;
        QString logInterface;
        double lateFactor = 0;
        double tooOftenFactor = 0;
        int seconds = DefaultSeconds;
        bool json = false;
    };

    int parse(const QStringList &arguments, Options &options);
    int parseValue(const QString &option, const QString &value, Options &options);
    int watchLive(const Options &options, const WatchPlan &plan, WatchReport &report, bool &recordFailed);
    int watchLog(const Options &options, const WatchPlan &plan, WatchReport &report);
    int usageError(const QString &message);
    void print(const WatchReport &report, bool json);

    QTextStream &m_out;
    QTextStream &m_err;
    LanguageTable m_language; // the built-in English texts
};
