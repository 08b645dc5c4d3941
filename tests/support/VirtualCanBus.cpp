#include "VirtualCanBus.h"

#include <QTcpServer>

namespace {

quint16 freePort()
{
    // A port the system just gave out is free; it is let go at once for the bus to take.
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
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
