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

    // The ports followed by their stable names: each link in byIdFolder that leads to one of the
    // ports becomes an entry of its own, named by the link's path, with the port's description.
    static QList<SerialPortEntry> withStableNames(const QList<SerialPortEntry> &ports,
                                                  const QString &byIdFolder);
    static QString systemByIdFolder() { return QStringLiteral("/dev/serial/by-id"); }

    // What the list shows for an entry: its name, and its description in brackets.
    static QString shownText(const SerialPortEntry &port);
};
