/*
 * Builds what the updater is started with, either as one command line by compose() or as a list by
 * arguments(). Both take the port and option words from UpdateOptions and the two paths from
 * firmwareFile() and imageFolder(), so a change to those helpers reaches both forms. The remaining
 * functions locate programs in the configurator's own folder.
 */
#include "BootCommandLine.h"

#include "UpdateOptions.h"
#include "WindowsCommandLine.h"

#include <QDir>

namespace {

const QChar quote = u'"';
const QChar blank = u' ';

QString quoted(const QString &text)
{
    return quote + text + quote;
}

} // namespace

QString BootCommandLine::noPortDevice()
{
#ifdef Q_OS_WIN
    return QStringLiteral("\\\\.\\");
#else
    return QStringLiteral("/dev/");
#endif
}

QString BootCommandLine::deviceArgument(const QString &systemLocation)
{
    return systemLocation.isEmpty() ? noPortDevice() : systemLocation;
}

QString BootCommandLine::firmwareFile(const QString &Path_Master)
{
    return QDir::toNativeSeparators(QDir(Path_Master).filePath(QStringLiteral("sim40723.sim")));
}

QString BootCommandLine::imageFolder(const QString &Path_Configuration)
{
    // filePath() gives no separator at the end, so it is added here.
    return QDir::toNativeSeparators(QDir(Path_Configuration).filePath(QStringLiteral("bin"))) +
           QDir::separator();
}

QString BootCommandLine::updaterProgram(const QString &Path_Exe)
{
    return programBeside(Path_Exe, QStringLiteral("SER_40723_Update"));
}

QString BootCommandLine::programBeside(const QString &Path_Exe, const QString &name)
{
#ifdef Q_OS_WIN
    const QString file = name + QStringLiteral(".exe");
#else
    const QString &file = name;
#endif
    return QDir::toNativeSeparators(QDir(Path_Exe).filePath(file));
}

QString BootCommandLine::compose(const QString &systemLocation, int option, bool readBack,
                                 const QString &Path_Master, const QString &Path_Configuration)
{
    // The blank belongs to the port text handed to Update_Options(); arguments() passes it the
    // same way, which keeps the two forms alike.
    const QString port = deviceArgument(systemLocation) + blank;
    return UpdateOptions::Update_Options(port, option, readBack) + quoted(firmwareFile(Path_Master)) + blank +
           quoted(imageFolder(Path_Configuration));
}

QStringList BootCommandLine::arguments(const QString &systemLocation, int option, bool readBack,
                                       const QString &Path_Master, const QString &Path_Configuration)
{
    // The port and the option words hold no quotes: split from the same text as compose().
    QStringList list = WindowsCommandLine::split(
        UpdateOptions::Update_Options(deviceArgument(systemLocation) + blank, option, readBack));
    // The paths are added after the split, so one with blanks, such as "/home/my files", stays a
    // single argument and needs no quotes.
    list << firmwareFile(Path_Master) << imageFolder(Path_Configuration);
    return list;
}
