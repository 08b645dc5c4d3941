#include "VirtualCanBus.h"

#include <QTcpServer>

namespace {

// The plugin's own port, which every program that names a bare "can0" shares.
constexpr quint16 defaultBusPort = 35468;

quint16 freePort()
{
    // A port the system just gave out is free; it is let go at once for the bus to take.
    for (int attempt = 0; attempt < 5; ++attempt) {
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, 0) && probe.serverPort() != defaultBusPort)
            return probe.serverPort();
    }
    return 0;
}

} // namespace

VirtualCanBus::VirtualCanBus()
{
    static const quint16 processPort = freePort();
    m_port = processPort;
}

QString VirtualCanBus::interfaceName(const QString &channel) const
{
    return QStringLiteral("tcp://127.0.0.1:%1/%2").arg(m_port).arg(channel);
}
