#pragma once

#include <QString>

// Qt's virtual CAN bus on a port of this test process's own, so that the process sees only the
// frames it sends itself, whatever else runs on the machine (another copy of the suite, a CAN tool
// on the plugin's default port). The first virtualcan device that a process opens on a local
// address serves the bus for that process; its children given the same name use the same bus.
// A test may hold one (`const VirtualCanBus bus; bus.interfaceName()`) or call it statically.
class VirtualCanBus {
public:
    static constexpr const char *Plugin = "virtualcan";

    // "tcp://127.0.0.1:PORT/canN" for the port chosen once per process.
    static QString interfaceName(int channel = 0);
    // A port that was free on 127.0.0.1 when the process first asked.
    static quint16 port();
};
