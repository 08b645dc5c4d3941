#pragma once

#include <QSerialPort>
#include <QString>

// Turns a failure to open a serial port into a message a person can act on, keeping the
// system's own reason.
class PortErrorText {
public:
    static QString openFailure(const QString &portName, QSerialPort::SerialPortError error,
                               const QString &systemReason);
};
