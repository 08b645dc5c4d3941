#include "UpdateEnding.h"

namespace {

// The updater's exit codes.
enum ExitCode {
    Success = 0,
    Cancelled = 1,
    NothingRequested = 3,
    DeviceNotFound = 4,
    Firmware = 5,
    Image = 6
};

} // namespace

int UpdateEnding::textIndex(const UpdaterProcess::Result &run)
{
    // Not started is told by its own message; a program still running after the wait, or one
    // that crashed, gave no answer.
    if (run.outcome != UpdaterProcess::Outcome::Ended || run.exitCode < 0)
        return NoAnswer;
    switch (run.exitCode) {
    case Success:
        return Completed;
    case ExitCode::Cancelled:
        return Cancelled;
    case NothingRequested:
        return NothingToDo;
    case DeviceNotFound:
        return PortNotFound;
    case Firmware:
        return FirmwareFailed;
    case Image:
        return ConfigurationFailed;
    default:
        return OtherCode;
    }
}

bool UpdateEnding::succeeded(const UpdaterProcess::Result &run)
{
    return textIndex(run) == Completed;
}
