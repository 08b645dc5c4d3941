/*
 * Saves the device's two memories and the frame log into one folder, creating it if needed.
 */
#include "SimDump.h"

#include "AtomicFile.h"
#include "BootloaderDevice.h"
#include "FrameLog.h"

#include <QDir>

QString SimDump::write(const QString &folder, const BootloaderDevice &device, const FrameLog &log)
{
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder));
    // Filling the array runs all three writes, so one failure does not keep the others from being
    // tried; the first error is returned.
    const QString errors[] = {
        AtomicFile::write(dir.filePath(QStringLiteral("program.bin")), device.programMemory()),
        AtomicFile::write(dir.filePath(QStringLiteral("external.bin")), device.externalMemory()),
        AtomicFile::write(dir.filePath(QStringLiteral("log.jsonl")), log.toJsonLines()),
    };
    for (const QString &error : errors) {
        if (!error.isEmpty())
            return error;
    }
    return {};
}
