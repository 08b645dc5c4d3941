#pragma once

#include "WatchReport.h"

#include <QByteArray>

class LanguageTable;

// The watch's report as JSON for scripts, and the texts the text output shares with it.
class WatchJson {
public:
    static QByteArray document(const WatchReport &report, const LanguageTable &language);
    // "COB_Request.xml:3", "COB_Setting.xml:1", "ParGen.xml:heartbeat"
    static QString placeText(const PlannedFrame &plan);
    // Seconds with microseconds, as in a CAN log: 1700000000.123456
    static QString timeText(qint64 timeUs);
};
