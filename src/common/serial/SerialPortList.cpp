#include "SerialPortList.h"

#include "NaturalOrder.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>

namespace {

QString describe(const QSerialPortInfo &info)
{
    QStringList parts;
    for (const QString &part : {info.manufacturer(), info.description(), info.serialNumber()}) {
        if (!part.trimmed().isEmpty() && !parts.contains(part.trimmed()))
            parts << part.trimmed();
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

QList<SerialPortEntry> SerialPortList::systemPorts()
{
    QList<SerialPortEntry> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos)
        ports.append({info.portName(), info.systemLocation(), describe(info)});
    return ports;
}

QList<SerialPortEntry> SerialPortList::withStableNames(const QList<SerialPortEntry> &ports,
                                                       const QString &byIdFolder)
{
    QList<SerialPortEntry> result = ports;
    const QFileInfoList links =
        QDir(byIdFolder).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &link : links) {
        if (!link.isSymLink())
            continue;
        const QString target = link.canonicalFilePath();
        const auto port = std::find_if(ports.begin(), ports.end(), [&target](const SerialPortEntry &entry) {
            return QFileInfo(entry.systemLocation).canonicalFilePath() == target;
        });
        if (port != ports.end())
            result.append({link.absoluteFilePath(), link.absoluteFilePath(), port->description});
    }
    return result;
}

QString SerialPortList::shownText(const SerialPortEntry &port)
{
    return port.description.isEmpty() ? port.portName
                                      : QStringLiteral("%1 (%2)").arg(port.portName, port.description);
}

QList<SerialPortEntry> SerialPortList::Enum_COM_Ports(const PortLister &lister)
{
    QList<SerialPortEntry> ports = lister ? lister() : QList<SerialPortEntry>();
    std::stable_sort(ports.begin(), ports.end(), [](const SerialPortEntry &a, const SerialPortEntry &b) {
        return NaturalOrder::less(a.portName, b.portName);
    });
    return ports;
}
