#pragma once

#include "UpdaterProcess.h"

// How the updater's run ended, as the update dialog tells it: a language-table entry chosen by
// the updater's exit code (or by its not having ended), and whether that is a success.
class UpdateEnding {
public:
    // The entry of the line; entry OtherCode takes the exit code as its %1.
    static int textIndex(const UpdaterProcess::Result &run);
    static bool succeeded(const UpdaterProcess::Result &run);

    static constexpr int Completed = 208;
    static constexpr int Cancelled = 209;
    static constexpr int NothingToDo = 210;
    static constexpr int PortNotFound = 211;
    static constexpr int FirmwareFailed = 212;
    static constexpr int ConfigurationFailed = 213;
    static constexpr int NoAnswer = 214;
    static constexpr int OtherCode = 215;
};
