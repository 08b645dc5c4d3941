#pragma once

#include "SlaveSet.h"

#include <QString>
#include <QStringList>

// The simulator's command line: the line, the slaves with their values and faults, the log.
class SlaveSimOptions {
public:
    QString linkPath;
    int baud = 9600; // 0: bytes take no time
    int bitsPerCharacter = 11;
    QString logPath;
    SlaveSet slaves;
    bool helpRequested = false;

    // Reads the arguments that follow the program's name; returns an empty text or the problem.
    QString parse(const QStringList &arguments);

    static QString usage();

private:
    QString take(const QString &option, const QString &value);
    QString readFile(const QString &path);
    QString parity = QStringLiteral("N");
    int stopBits = 0; // 0: as Modbus RTU sets them
};
