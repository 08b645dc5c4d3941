/*
 * Maps each outcome of an image read to a process exit code and to a fixed text. Both switches
 * have no default, so a compiler can warn when a new outcome is left out.
 */
#include "ReadImageResult.h"

int ReadImageResult::exitCode(Kind kind)
{
    switch (kind) {
    case Success:
        return 0;
    case Cancelled:
        return 1;
    case DeviceNotFound:
        return 4;
    case ReadFailed:
        return 6;
    case NoConfiguration:
        return 7;
    }
    // Reached only by a value outside the enumeration, which ends like a cancelled read.
    return 1;
}

QString ReadImageResult::describe(Kind kind)
{
    switch (kind) {
    case Success:
        return QStringLiteral("Configuration image read");
    case Cancelled:
        return QStringLiteral("Reading cancelled");
    case DeviceNotFound:
        return QStringLiteral("Device not found");
    case ReadFailed:
        return QStringLiteral("Reading the configuration image failed");
    case NoConfiguration:
        return QStringLiteral("No configuration in the device");
    }
    return {};
}
