#pragma once

#include "FloatWords.h"
#include "LineArguments.h"

#include <QList>
#include <QMap>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <optional>

// The arguments of "gatewright-bus try".
struct TryArguments {
    struct Write {
        int row = 0; // COB Setting row 1 …
        QString values;
    };

    QString port;
    QString folder;
    int cyclicSeconds = 0;
    bool json = false;
    bool help = false;
    QList<Write> writes;
    FloatWords::Order order = FloatWords::Order::HighWordFirst;
    QMap<int, FloatWords::Order> rowOrders; // COB Request row -> its own word order
    // Line settings that replace the configuration's for this trial, and the traffic log.
    LineArguments line;

    // Empty on success, otherwise the usage error.
    QString parse(const QStringList &arguments);

    static QString helpText();
};
