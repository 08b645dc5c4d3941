#include "UpdateResult.h"

#include "UpdaterTexts.h"

int UpdateResult::exitCode(Kind kind)
{
    switch (kind) {
    case Success:
        return 0;
    case Cancelled:
        return 1;
    // 2 is left out here because UsageErrorExitCode holds it.
    case NothingRequested:
        return 3;
    case DeviceNotFound:
        return 4;
    case FirmwareFailed:
        return 5;
    case ConfigurationFailed:
        return 6;
    }
    // A value outside the enumeration counts as cancelled.
    return 1;
}

QString UpdateResult::describe(Kind kind)
{
    switch (kind) {
    case Success:
        return QStringLiteral("Update completed, the start command was sent to the device application");
    case NothingRequested:
        return UpdaterTexts::text(UpdaterTexts::NothingRequested);
    case DeviceNotFound:
        return QStringLiteral("Device not found");
    case FirmwareFailed:
        return QStringLiteral("Firmware update failed");
    case ConfigurationFailed:
        return QStringLiteral("Configuration update failed");
    case Cancelled:
        return QStringLiteral("Update cancelled");
    }
    return {};
}
