/*
 * Lists the devices the Qt CAN plugins report, with socketcan moved to the front when it is
 * installed.
 */
#include "CanInterface.h"

#include <QCanBus>

QList<CanInterface> CanInterface::available()
{
    QStringList plugins = QCanBus::instance()->plugins();
    if (plugins.removeOne(QStringLiteral("socketcan")))
        plugins.prepend(QStringLiteral("socketcan"));
    QList<CanInterface> interfaces;
    for (const QString &plugin : plugins) {
        QString error;
        // A plugin without devices adds no entry, and the next one is still asked.
        const QList<QCanBusDeviceInfo> devices = QCanBus::instance()->availableDevices(plugin, &error);
        for (const QCanBusDeviceInfo &device : devices)
            interfaces.append({plugin, device.name(), device.description()});
    }
    return interfaces;
}
