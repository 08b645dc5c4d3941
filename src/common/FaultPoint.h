#pragma once

// Lets a test stop a program at a named step of a save, as a crash or a power cut would: when
// the environment variable GATEWRIGHT_KILL_AT holds the step's name, the process kills itself
// there (SIGKILL, no clean-up). Without the variable nothing happens.
class FaultPoint {
public:
    static void reached(const char *step);
};
