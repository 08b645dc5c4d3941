#pragma once

#include "ConfigurationData.h"
#include "FrameRow.h"

class LanguageTable;

// What the device accepts but the network will not like: COB-IDs used twice, the heartbeat on a
// row's COB-ID, overlapping writes, addresses past 65535 and COB-IDs that CANopen reserves.
class NetworkRules {
public:
    static void apply(const ConfigurationData &data, const QList<FrameRow> &frames,
                      const LanguageTable &language, QList<Finding> &findings);

    // The CANopen use of an 11-bit COB-ID: nothing for a free identifier, otherwise the name of
    // its range and whether a frame of this table uses it the way CANopen means it.
    struct CanOpenRange {
        QString name;
        bool intended = false;
    };
    static std::optional<CanOpenRange> canOpenRange(quint32 cob, Finding::File table);
};
