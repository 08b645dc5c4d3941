#pragma once

#include "MonitorReport.h"

#include <QByteArray>

class LanguageTable;

// The monitor's report as JSON for scripts: one object per row, the requests that match no row,
// the delay, the cycle and the summary.
class MonitorJson {
public:
    static QByteArray document(const MonitorReport &report, const LanguageTable &language);
    // "COB_Request.xml:7" or "COB_Setting.xml:2".
    static QString placeText(const TrialRow &row);
};
