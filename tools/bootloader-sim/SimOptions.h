#pragma once

#include "FaultPlan.h"

#include <QString>
#include <QStringList>

// The simulator's command line.
class SimOptions {
public:
    QString linkPath;
    int baud = 0;
    int programMs = 0;
    int latencyMs = 0;
    FaultPlan faults;
    QString dumpFolder;
    bool helpRequested = false;

    // Reads the arguments that follow the program's name; returns an empty text or the problem.
    QString parse(const QStringList &arguments);

    static QString usage();
};
