/*
 * Builds the message for a port that would not open: the port name and the system's reason, then a
 * hint for a missing device or a refused permission.
 */
#include "PortErrorText.h"

QString PortErrorText::openFailure(const QString &portName, QSerialPort::SerialPortError error,
                                   const QString &systemReason)
{
    // Both texts go into one arg() call, so a "%2" inside the port name is not taken for a
    // placeholder.
    QString text = QStringLiteral("Cannot open %1: %2").arg(portName, systemReason);
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        text += QStringLiteral(" (no such device: check the port name and that the device is connected)");
        break;
    case QSerialPort::PermissionError:
#ifdef Q_OS_WIN
        text += QStringLiteral(" (the port is in use by another program)");
#else
        text +=
            QStringLiteral(" (the port is in use by another program, or your user may not use it: on Linux "
                           "add it to the dialout group with \"sudo usermod -aG dialout $USER\" and log "
                           "in again)");
#endif
        break;
    default:
        break;
    }
    return text;
}
