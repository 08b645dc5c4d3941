#pragma once

#include "Finding.h"

#include <QList>

class LanguageTable;

// Every finding of one check and the estimates of both buses.
struct CheckReport {
    QList<Finding> findings;
    double modbusCycleMs = 0;     // one pass over all cyclic reads, delays included
    double serialLoadPercent = 0; // line time the cyclic reads ask for at their Cyclic Times
    double canLoadPercent = 0;    // cyclic frames and the heartbeat against the CAN bit rate

    int count(Finding::Severity severity) const;
    bool hasErrorOrWarning() const;
    // The findings about one file (for an editor's marks).
    QList<Finding> findingsIn(Finding::File file) const;
    // "2 errors, 3 warnings — estimated Modbus cycle 412 ms (serial line 35 %), CAN load 18 %"
    QString summary(const LanguageTable &language) const;
    // "1 error", "3 errors"
    QString errorCountText(const LanguageTable &language) const;

    // Estimates are shown in whole units, rounded up.
    static QString roundedUp(double value);
    // A percentage as roundedUp gives it, but "< 1" for a share above 0 that rounding would make 1.
    static QString percentText(double percent);
};
