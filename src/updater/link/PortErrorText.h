#pragma once

#include <QSerialPort>
#include <QString>
#include <QStringList>

// Turns a failure to open a serial port into a message a person can act on, keeping the
// system's own reason.
class PortErrorText {
public:
    // portName as the user gave it, device the path opened.
    static QString openFailure(const QString &portName, QSerialPort::SerialPortError error,
                               const QString &systemReason, const QString &device = {});

    // True when the system refused the port (the user may not open it, or another program holds
    // it): the device itself is not the question then.
    static bool refusedBySystem(QSerialPort::SerialPortError error);

    // The program that holds the device's lock file ("minicom, process 4711"), or empty when
    // no lock file names one. lockFolders: where lock files are kept.
    static QString lockHolder(const QString &device, const QStringList &lockFolders = systemLockFolders());
    static QStringList systemLockFolders();
};
