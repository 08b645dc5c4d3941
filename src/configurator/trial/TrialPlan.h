#pragma once

#include "ConfigurationData.h"
#include "TrialLine.h"
#include "TrialRow.h"

#include <QList>

class LanguageTable;

// Everything a trial needs from a configuration: the rows of both tables, requests first, each
// with the check's error when it has one, the line settings and the check's cycle estimate.
struct TrialPlan {
    QList<TrialRow> rows;
    TrialLine line;
    double estimatedCycleMs = 0; // the check's estimate of one pass over the cyclic reads
    QList<Finding> readFindings; // files that could not be read

    // Both plans send the same requests, with the same rows skipped and the same line settings.
    bool sameAs(const TrialPlan &other) const;
    // The estimate for other line settings than the configuration's (an override).
    double estimateFor(const TrialLine &line) const;

    static TrialPlan fromData(const ConfigurationData &data, const LanguageTable &language);
    static TrialPlan fromFolder(const QString &folder, const LanguageTable &language);
};
