#pragma once

#include "PlannedFrame.h"

#include <QList>

struct ConfigurationData;

// What the configuration plans for the CAN bus: every identifier it names, the bit rate and the
// check's estimate of the bus load.
struct WatchPlan {
    QList<PlannedFrame> frames;
    quint32 bitRate = 1000000;
    double estimatedLoadPercent = 0;
    // A gap longer than lateFactor planned periods is late; a mean period under tooOftenFactor
    // planned periods is too often.
    static constexpr double DefaultLateFactor = 1.5;
    static constexpr double DefaultTooOftenFactor = 0.5;
    double lateFactor = DefaultLateFactor;
    double tooOftenFactor = DefaultTooOftenFactor;
    // Rows whose COB-ID cannot be read, so that they cannot be watched: "COB_Request.xml row 4".
    QStringList unwatchedRows;

    static WatchPlan fromConfiguration(const ConfigurationData &data);
    // The plan of a configuration folder; error tells why a file of it could not be read.
    static WatchPlan readFolder(const QString &folder, QString &error);
};
