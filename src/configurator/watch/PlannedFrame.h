#pragma once

#include <QString>
#include <QtGlobal>

// One identifier that the configuration names: a COB Request row, a COB Setting row or the
// heartbeat, with the period at which it should be on the bus.
struct PlannedFrame {
    enum class Source { Request, Setting, Heartbeat };

    Source source = Source::Request;
    int row = 0; // 1-based table row; 0 for the heartbeat
    QString mnemonic;
    quint32 cob = 0;
    bool extended = false;
    qint64 periodMs = 0;     // Cyclic Time or heartbeat time; 0 when the frame is not cyclic
    int settingQuantity = 0; // COB Setting rows: N° Register, for the data of a frame sent by hand
    bool settingRegisters = false;
    int slave = 0;

    bool isCyclic() const { return periodMs > 0; }
    // The data bytes a COB Setting row's frame carries: two per register, one bit per coil.
    int settingDataBytes() const
    {
        return settingRegisters ? settingQuantity * 2 : (settingQuantity + 7) / 8;
    }
    // The identifier as the configuration shows it: 0x181, or 0x18FF0001 for 29 bits.
    QString cobText() const;
    static QString cobText(quint32 cob, bool extended);
};
