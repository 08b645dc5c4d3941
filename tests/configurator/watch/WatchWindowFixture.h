#pragma once

#include "ShellFixture.h"

class TFWatch;

// The program folder of ShellFixture with the configuration "Plant" (0x181 read every 100 ms,
// "Tank"; 0x201 written, "Valve") open in the main window, for the watch window's tests.
class WatchWindowFixture : public ShellFixture {
public:
    // Starts the main window and returns its watch window with the plan loaded.
    TFWatch &openWatch();
};
