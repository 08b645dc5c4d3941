#pragma once

#include <QList>
#include <QString>
#include <functional>

// One serial port as the update dialog offers it: the name the user picks (COM3, ttyUSB0) and
// the device the updater opens (\\.\COM3, /dev/ttyUSB0).
struct SerialPortEntry {
    QString portName;
    QString systemLocation;

    bool operator==(const SerialPortEntry &other) const
    {
        return portName == other.portName && systemLocation == other.systemLocation;
    }
};

// Lists the ports that exist, in any order.
using PortLister = std::function<QList<SerialPortEntry>()>;
