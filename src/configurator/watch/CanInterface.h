#pragma once

#include <QList>
#include <QString>

// A CAN interface that one of the installed Qt CAN plugins offers: socketcan's can0 or vcan0,
// virtualcan's can0, an adapter of another plugin.
struct CanInterface {
    QString plugin;
    QString name;
    QString description;

    // "socketcan: can0"
    QString label() const { return plugin + QStringLiteral(": ") + name; }
    // Every interface of every installed plugin, socketcan first.
    static QList<CanInterface> available();
};
