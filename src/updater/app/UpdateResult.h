#pragma once

#include <QObject>
#include <QString>

// How an automatic update ended, and the exit code both front ends give for it.
class UpdateResult {
    Q_GADGET
public:
    enum Kind {
        Success,             // every requested part succeeded and the application was started
        NothingRequested,    // neither the firmware nor the configuration image was asked for
        DeviceNotFound,      // the port could not be opened, or was lost before the start frame
        FirmwareFailed,      // the firmware part failed (file missing, transfer, read-back)
        ConfigurationFailed, // the configuration image part failed
        Cancelled,           // stopped by the user
    };
    Q_ENUM(Kind)

    static constexpr int UsageErrorExitCode = 2;

    static int exitCode(Kind kind);
    static QString describe(Kind kind);
};
