#pragma once

#include <QString>

// A bus of Qt's virtualcan plugin of its own for a test program: the interface name carries a
// free TCP port on 127.0.0.1, so that test programs running at the same time (or another copy of
// the suite) never share a bus. The plugin runs one bus server per process, started by the first
// device opened: every test of one program therefore gets the same port, taken once, and the
// tests of a program run one after the other on it.
class VirtualCanBus {
public:
    VirtualCanBus();
    // "tcp://127.0.0.1:PORT/can0" for channel "can0".
    QString interfaceName(const QString &channel = QStringLiteral("can0")) const;
    quint16 port() const { return m_port; }

private:
    quint16 m_port = 0;
};
