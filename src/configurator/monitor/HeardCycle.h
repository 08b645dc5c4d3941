#pragma once

#include "CycleBars.h"
#include "MonitorReport.h"

// One cycle of the line as heard, in the bars of the trial's picture: per cyclic row its request,
// the slave's mean response time, its answer and the rest of its slot up to the next request.
class HeardCycle {
public:
    static QList<CycleBar> bars(const MonitorReport &report);
};
