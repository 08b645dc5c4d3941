/*
 * Builds the message for a serial port that failed to open: the system's reason comes first, then
 * a hint picked by the error code. For a permission error outside Windows, the device's access
 * rights decide between advice about the user's groups and a note that the port is in use. That
 * note looks through the lock folders for a file naming the holder and stays general when none
 * does. No state is kept between calls.
 */
#include "PortErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// True when this user may not read and write the device (as opposed to it being busy).
bool accessDenied(const QString &device)
{
#ifdef Q_OS_UNIX
    // An empty path counts as not denied, so a caller that gives no device gets the "in use"
    // wording.
    return !device.isEmpty() && ::access(QFile::encodeName(device).constData(), R_OK | W_OK) != 0;
#else
    Q_UNUSED(device);
    return false;
#endif
}

QString inUse(const QString &device)
{
    const QString holder = PortErrorText::lockHolder(device);
    return holder.isEmpty() ? QStringLiteral(" (the port is in use by another program)")
                            : QStringLiteral(" (the port is in use by another program: %1)").arg(holder);
}

} // namespace

QString PortErrorText::openFailure(const QString &portName, QSerialPort::SerialPortError error,
                                   const QString &systemReason, const QString &device)
{
    QString text = QStringLiteral("Cannot open %1: %2").arg(portName, systemReason);
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        text += QStringLiteral(" (no such device: check the port name and that the device is connected)");
        break;
    case QSerialPort::PermissionError:
#ifdef Q_OS_WIN
        text += inUse(device);
#else
        // Missing rights and a port held by another program arrive as the same error code, so the
        // rights are tested to tell them apart.
        if (accessDenied(device))
            text +=
                QStringLiteral(" (your user may not use it: add it to the dialout group with \"sudo usermod "
                               "-aG dialout $USER\" and log in again)");
        else
            text += inUse(device);
#endif
        break;
    default:
        break;
    }
    return text;
}

bool PortErrorText::refusedBySystem(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::PermissionError;
}

QStringList PortErrorText::systemLockFolders()
{
    // Where serial lock files are kept, the temporary folder last, as the serial library does.
    return {QStringLiteral("/var/lock"), QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
            QStringLiteral("/var/spool/uucp"), QDir::tempPath()};
}

QString PortErrorText::lockHolder(const QString &device, const QStringList &lockFolders)
{
    if (device.isEmpty())
        return {};
    // LCK..ttyUSB0 for /dev/ttyUSB0, LCK.._tmp_ttySIM for /tmp/ttySIM: the process number, then
    // (when the locker wrote it) the program's name.
    QString name = device.startsWith(QLatin1String("/dev/")) ? device.mid(5) : device;
    // A lock name is a single file name, so slashes left in the path must go: /dev/pts/3 becomes
    // LCK..pts_3.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString lockName = QStringLiteral("LCK..") + name;
    for (const QString &folder : lockFolders) {
        QFile lock(QDir(folder).filePath(lockName));
        if (!lock.open(QIODevice::ReadOnly))
            continue;
        // value() gives an empty string for a line that is not there, so an empty or one-line file
        // needs no check of its own.
        const QStringList lines = QString::fromLocal8Bit(lock.read(4096)).split(QLatin1Char('\n'));
        bool isNumber = false;
        const qint64 process = lines.value(0).trimmed().toLongLong(&isNumber);
        // A file without a positive process number does not end the search; the next folder is
        // tried, and the first usable file wins.
        if (!isNumber || process <= 0)
            continue;
        const QString program = lines.value(1).trimmed();
        return program.isEmpty() ? QStringLiteral("process %1").arg(process)
                                 : QStringLiteral("%1, process %2").arg(program).arg(process);
    }
    return {};
}
