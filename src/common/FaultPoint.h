#pragma once

#include <QString>

// Lets a test stop a program at a named step of a save, as a crash or a power cut would: when
// the environment variable GATEWRIGHT_KILL_AT holds the step's name, the process kills itself
// there (SIGKILL, no clean-up). Without the variable nothing happens.
//
// A write can be made to fail the same way: when GATEWRIGHT_FAIL_AT holds "write:NAME" or
// "replace:NAME", writing or renaming into place the file named NAME fails as on a full disk,
// so that a test sees what a failure in the middle of a set of files leaves.
class FaultPoint {
public:
    static void reached(const char *step);
    // True when the test asked this step to fail.
    static bool fails(const QString &step);
};
