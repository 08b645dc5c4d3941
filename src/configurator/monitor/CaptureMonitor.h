#pragma once

#include "CaptureReader.h"
#include "MonitorReport.h"
#include "TrialPlan.h"

// A capture read back at the desk: every block through the same listener as on the live line.
class CaptureMonitor {
public:
    static constexpr int KeptReadErrors = 10;

    struct Result {
        MonitorReport report;
        QString error; // the capture could not be read (to its end)
    };
    // The line of the capture's header, unless the user gives one (lineOverride).
    static Result analyse(const QString &path, const TrialPlan &plan,
                          const std::optional<TrialLine> &lineOverride,
                          const CaptureReader::Control &control);
    static Result analyse(const QString &path, const TrialPlan &plan,
                          const std::optional<TrialLine> &lineOverride = std::nullopt)
    {
        return analyse(path, plan, lineOverride, CaptureReader::Control());
    }
};
