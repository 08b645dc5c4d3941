#pragma once

#include "LanguageTable.h"

#include <QStringList>

class QTextStream;

// gatewright-bus replay: the frames of a recorded CAN log put back on a bus, after --yes.
class ReplayCommand {
public:
    enum ExitCode { Replayed = 0, Failed = 1, UsageError = 2, CannotOpen = 4 };
    // Frames still queued after the last one are given this long to reach the bus.
    static constexpr int DrainMs = 5000;

    static const char *details();

    ReplayCommand(QTextStream &out, QTextStream &err);
    // Arguments after the word "replay". Returns the exit code.
    int run(const QStringList &arguments);

private:
    struct Options {
        QString plugin = QStringLiteral("socketcan");
        QString interfaceName;
        QString log;
        QString logInterface;
        double speed = 1;
        bool yes = false;
    };

    int parse(const QStringList &arguments, Options &options);
    int usageError(const QString &message);

    QTextStream &m_out;
    QTextStream &m_err;
    LanguageTable m_language; // the built-in English texts
};
