#pragma once

#include "CheckReport.h"
#include "ConfigurationData.h"
#include "FrameRow.h"

class LanguageTable;

// The timing budget of both buses: the Modbus poll cycle over all cyclic reads against each
// row's Cyclic Time, the serial line's utilisation, and the CAN bus load.
class BudgetRules {
public:
    static void apply(const ConfigurationData &data, const QList<FrameRow> &frames,
                      const LanguageTable &language, CheckReport &report);

    // Time of one pass over the cyclic reads: each read's line time plus the delay after it.
    static double modbusCycleMs(const QList<FrameRow> &frames, quint32 baud, int delayMs);
    // Line time the cyclic reads ask for per unit of time, in percent (delays not counted).
    static double serialLoadPercent(const QList<FrameRow> &frames, quint32 baud);
    // Bit times per second of the cyclic frames and the heartbeat against the bit rate, in percent.
    static double canLoadPercent(const QList<FrameRow> &frames, const ParGenData &parGen);
};
