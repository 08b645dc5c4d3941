#pragma once

#include "BusTrial.h"

#include <QStringList>

// A master on the simulated line that polls a configuration as the converter does (the trial's
// cyclic polling), with faults for the monitor to find: a row left out, a row polled at twice its
// Cyclic Time, a request that no row holds.
class FaultyMaster {
public:
    struct Faults {
        QList<int> skippedRows;
        QList<int> slowRows;
        QList<TrialRow> strangers;
    };

    // "--skip-row N", "--slow-row N", "--unknown SLAVE:ADDRESS:COUNT" (a holding-register read);
    // an empty text or what is wrong.
    static QString take(const QString &option, const QString &value, Faults &faults);
    static bool isOption(const QString &option);
    // The configuration's plan with the faults put in.
    static TrialPlan plan(const QString &folder, const Faults &faults);
};
