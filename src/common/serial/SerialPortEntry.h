#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <utility>

// One serial port as the update dialog offers it: the name the user picks (COM3, ttyUSB0) and
// the device the updater opens (\\.\COM3, /dev/ttyUSB0), with what the system says of the
// device (maker, product, serial number), when it says anything.
struct SerialPortEntry {
    SerialPortEntry() = default;
    SerialPortEntry(QString name, QString location, QString about = {})
        : portName(std::move(name)), systemLocation(std::move(location)), description(std::move(about))
    {
    }

    QString portName;
    QString systemLocation;
    QString description;

    bool operator==(const SerialPortEntry &other) const
    {
        return portName == other.portName && systemLocation == other.systemLocation &&
               description == other.description;
    }
};

// Lists the ports that exist, in any order.
using PortLister = std::function<QList<SerialPortEntry>()>;
