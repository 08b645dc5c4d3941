#include "SerialPortList.h"

#include "NaturalOrder.h"

#include <QSerialPortInfo>
#include <algorithm>

QList<SerialPortEntry> SerialPortList::systemPorts()
{
    QList<SerialPortEntry> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos)
        ports.append({info.portName(), info.systemLocation()});
    return ports;
}

QList<SerialPortEntry> SerialPortList::Enum_COM_Ports(const PortLister &lister)
{
    // Calling an empty std::function would throw, so no lister means no ports.
    QList<SerialPortEntry> ports = lister ? lister() : QList<SerialPortEntry>();
    std::stable_sort(ports.begin(), ports.end(), [](const SerialPortEntry &a, const SerialPortEntry &b) {
        return NaturalOrder::less(a.portName, b.portName);
    });
    return ports;
}
