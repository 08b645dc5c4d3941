#pragma once

#include "SerialPortEntry.h"

// The serial ports the update dialog offers.
class SerialPortList {
public:
    // Every serial port of the system, also those another program holds open. Nothing is opened
    // and nothing is sent.
    static QList<SerialPortEntry> systemPorts();

    // The ports the lister reports, sorted by name as a person reads them (COM2 before COM10).
    static QList<SerialPortEntry> Enum_COM_Ports(const PortLister &lister);
};
