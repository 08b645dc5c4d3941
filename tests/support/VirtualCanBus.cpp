#include "VirtualCanBus.h"

#include <QHostAddress>
#include <QTcpServer>

namespace {

// The plugin's own port, which every program that names a bare "can0" shares.
constexpr quint16 defaultBusPort = 35468;

quint16 freeLocalPort()
{
    // A port the system just gave out is free; it is let go at once for the bus to take.
    for (int attempt = 0; attempt < 5; ++attempt) {
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, 0) && probe.serverPort() != defaultBusPort)
            return probe.serverPort();
    }
    qFatal("no free TCP port on 127.0.0.1 for the virtual CAN bus");
}

} // namespace

quint16 VirtualCanBus::port()
{
    static const quint16 chosen = freeLocalPort();
    return chosen;
}

QString VirtualCanBus::interfaceName(int channel)
{
    return QStringLiteral("tcp://127.0.0.1:%1/can%2").arg(port()).arg(channel);
}
