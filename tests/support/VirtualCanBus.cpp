#include "VirtualCanBus.h"

#include <QHostAddress>
#include <QTcpServer>

namespace {

quint16 freeLocalPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        qFatal("no free TCP port on 127.0.0.1 for the virtual CAN bus");
    return probe.serverPort();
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
